// The texts of a receipt that the list and the detail share.

#include "Tundo/Payouts/ReceiptsView.h"

#include "Platform/Text/Formatting.h"
#include "Tundo/Components/ISO8601DateParsing.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/PersonName.h"

#include <array>
#include <utility>

namespace tundo {

using namespace platform::ui;

namespace {

// The kinds with texts of their own, compared exactly (case included).
enum class Kind { payment, refund, tip, subscription, extensionPayment, other };

// Matching is exact, with no trimming or lowercasing, so "refund" gives Kind::refund while
// "Refund" or " refund" gives Kind::other. A missing kind and an empty one end there too. The text
// methods below switch on this result, so a new kind has to be recognised here before it can have
// a wording of its own.
Kind kindOf(const std::optional<std::string>& kind) {
    if (!kind) return Kind::other;
    if (*kind == "payment") return Kind::payment;
    if (*kind == "refund") return Kind::refund;
    if (*kind == "tip") return Kind::tip;
    if (*kind == "subscription") return Kind::subscription;
    if (*kind == "extension_payment") return Kind::extensionPayment;
    return Kind::other;
}

} // namespace

std::string ReceiptsView::localizedKind(const std::optional<std::string>& kind) {
    // Each enumerator has its own case and there is no default, which lets a compiler that checks
    // switches point out a kind added later. Kind::other leaves the switch for the "Receipt"
    // fallback.
    switch (kindOf(kind)) {
    case Kind::payment: return L("receipts.kind_payment", "Service").resolve();
    case Kind::refund: return L("receipts.kind_refund", "Refund").resolve();
    case Kind::tip: return L("receipts.kind_tip", "Tip").resolve();
    case Kind::subscription: return L("receipts.kind_subscription", "Subscription").resolve();
    case Kind::extensionPayment: return L("receipts.kind_extension_payment", "Extension payment").resolve();
    case Kind::other: break;
    }
    return L("receipts.kind_unknown", "Receipt").resolve();
}

std::string ReceiptsView::receiptKindLabel(const std::optional<std::string>& kind) {
    switch (kindOf(kind)) {
    case Kind::refund: return L("receipts.kind_receipt_refund", "Refund Receipt").resolve();
    case Kind::tip: return L("receipts.kind_receipt_tip", "Tip Receipt").resolve();
    // Payment, subscription, extension payment and unknown kinds share this wording. Only refunds
    // and tips differ, as in the total, provider and thank-you texts.
    default: return L("receipts.kind_receipt_service", "Service Receipt").resolve();
    }
}

std::string ReceiptsView::receiptTotalLabel(const std::optional<std::string>& kind) {
    switch (kindOf(kind)) {
    case Kind::refund: return L("receipts.total_refunded", "Total refunded").resolve();
    case Kind::tip: return L("receipts.total_tipped", "Total tipped").resolve();
    default: return L("receipts.total_paid", "Total paid").resolve();
    }
}

// The text is written to stand before a name: receiptSubtitle joins the two with a space, as in
// "Tipped to" and "Alpha B." giving "Tipped to Alpha B.".
std::string ReceiptsView::receiptProviderLabel(const std::optional<std::string>& kind) {
    switch (kindOf(kind)) {
    case Kind::refund: return L("receipts.provider_refund", "Original service provider").resolve();
    case Kind::tip: return L("receipts.provider_tip", "Tipped to").resolve();
    default: return L("receipts.provider_default", "Service provided by").resolve();
    }
}

// The seller goes into the sentence exactly as passed in; nothing is shortened or trimmed here.
std::string ReceiptsView::receiptThankYou(const std::optional<std::string>& kind, const std::string& seller) {
    switch (kindOf(kind)) {
    case Kind::tip: return L("receipts.thank_you_tip", "Thank you for tipping %@.", seller).resolve();
    case Kind::refund:
        return L("receipts.thank_you_refund", "This confirms a refund of a prior payment for services by %@.", seller).resolve();
    default:
        return L("receipts.thank_you_default", "Thank you. This confirms payment for services provided by %@.", seller).resolve();
    }
}

std::optional<std::string> ReceiptsView::receiptPrivacyName(const ReceiptDoc& receipt) {
    std::optional<std::string> name;
    // The choice rests on a display name being present, not on its content. A seller name of
    // blanks is still chosen, and the result is then none without the other party being tried.
    if (receipt.seller && receipt.seller->displayName) name = receipt.seller->displayName;
    else if (receipt.otherUser && receipt.otherUser->displayName) name = receipt.otherUser->displayName;
    if (!name) return std::nullopt;
    // The view points into name, so name has to stay alive and unchanged until the return below
    // has copied the text.
    const std::string_view trimmed = trimmingSpacesAndTabs(*name);
    if (trimmed.empty()) return std::nullopt;
    // When no first word and initial can be formed, the whole trimmed name is returned instead.
    return firstWordAndInitial(trimmed).value_or(std::string(trimmed));
}

std::string ReceiptsView::receiptIssuedDisplay(const ReceiptDoc& receipt) {
    if (!receipt.issuedAt) return "\u2014";
    // Date and time are both written here, while receiptSubtitle writes the day alone.
    if (auto date = parseISO8601Date(*receipt.issuedAt))
        return platform::formatDate(*date, platform::DateStyle::medium, platform::DateStyle::shortStyle);
    return *receipt.issuedAt;
}

std::string ReceiptsView::localizedLineItemLabel(const std::optional<std::string>& label) {
    if (!label) return "\u2014";
    // The English caption does two jobs: it is the text to match and the default for the
    // translation. Changing its spelling here stops the server's caption from matching, and the
    // line then appears untranslated.
    static const std::array<std::pair<const char*, const char*>, 9> known{{
        {"Platform fee", "receipts.line_platform_fee"},
        {"Guarantee fee", "receipts.line_guarantee_fee"},
        {"Community fund fee", "receipts.line_community_fund_fee"},
        {"Processing fee", "receipts.line_processing_fee"},
        {"Tax", "receipts.line_tax"},
        {"Subscription discount", "receipts.line_subscription_discount"},
        {"Promo credits applied", "receipts.line_promo_credits"},
        {"Guarantee credits applied", "receipts.line_guarantee_credits"},
        {"Service fees", "receipts.line_service_fees"},
    }};
    // The comparison is exact, so "Tax" is translated and "tax" falls through to be shown as it
    // came.
    for (const auto& [english, key] : known)
        if (*label == english) return L(key, english).resolve();
    return *label;
}

std::string ReceiptsView::receiptSubtitle(const ReceiptDoc& receipt) {
    // The kind goes in first and unconditionally, so the list has at least one part even when the
    // name and the date are missing.
    std::vector<std::string> parts{localizedKind(receipt.kind)};
    if (auto name = receiptPrivacyName(receipt)) parts.push_back(receiptProviderLabel(receipt.kind) + " " + *name);
    // An unreadable date is left out here, unlike in receiptIssuedDisplay, which shows its raw
    // text.
    if (receipt.issuedAt)
        if (auto date = parseISO8601Date(*receipt.issuedAt))
            parts.push_back(platform::formatDate(*date, platform::DateStyle::medium, platform::DateStyle::none));
    std::string out;
    // The separator goes before each part except the first, so absent parts leave no stray dots. A
    // tip to "Alpha B." without a date reads "Tip · Tipped to Alpha B.".
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? " \u00B7 " : "") + parts[i];
    return out;
}

} // namespace tundo
