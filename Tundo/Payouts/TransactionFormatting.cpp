/*
 * Turns the raw fields of a wallet transaction into filter decisions, labels, amounts, dates and
 * colours for display. Type texts are trimmed and lowercased before they are compared, but the
 * filter works by prefix or substring while the labels need a whole match, so the two can treat a
 * new type differently. Amounts split into whole credit counts and ordinary money, which is passed
 * on to the task detail formatting. Nothing here changes a transaction; the only lasting objects
 * are constant tables and formatters, each built once.
 */
#include "Tundo/Payouts/TransactionFormatting.h"

#include "Platform/Text/Formatting.h"
#include "Tundo/Components/ISO8601DateParsing.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreModel/WalletRecords.h"

#include <cmath>
#include <initializer_list>

namespace tundo {

using platform::ui::L;
using platform::ui::LocalizedString;

namespace {

// A missing type becomes an empty string, the same as one of blanks, so callers have a single case
// to handle.
std::string normalisedType(const std::optional<std::string>& type) {
    if (!type) return {};
    return lowercased(trimmingSpacesAndTabs(*type));
}

// substr stops at the end of the text, so a text shorter than the prefix simply compares unequal:
// "pay" does not start with "payment".
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }
bool isOneOf(std::string_view text, std::initializer_list<std::string_view> options) {
    for (auto option : options)
        if (text == option) return true;
    return false;
}

} // namespace

// ---- the filter -----------------------------------------------------------------

const std::array<TransactionTypeFilter, 6>& TransactionTypeFilter::allCases() {
    // fromRawValue searches this list, so a filter left out of it could not be read back from its
    // raw value.
    static const std::array<TransactionTypeFilter, 6> cases{all, earning, payout, payment, credit, refund};
    return cases;
}

std::optional<TransactionTypeFilter> TransactionTypeFilter::fromRawValue(std::string_view raw) {
    // The match is exact, unlike that of transaction types: "payout" is found, "Payout" gives
    // nothing.
    for (auto filter : allCases())
        if (filter.rawValue() == raw) return filter;
    return std::nullopt;
}

std::string_view TransactionTypeFilter::rawValue() const {
    switch (case_) {
    case Case::all: return "all";
    case Case::earning: return "earning";
    case Case::payout: return "payout";
    case Case::payment: return "payment";
    case Case::credit: return "credit";
    case Case::refund: return "refund";
    }
    // Reached only if case_ holds none of the listed values. The label falls back to "All" in the
    // same way, whereas matches answers false.
    return "all";
}

LocalizedString TransactionTypeFilter::label() const {
    switch (case_) {
    case Case::all: return L("common.all", "All");
    case Case::earning: return L("transactions.filter_earnings", "Earnings");
    case Case::payout: return L("transactions.filter_payouts", "Payouts");
    case Case::payment: return L("transactions.filter_payments", "Payments");
    case Case::credit: return L("transactions.filter_credits", "Credits");
    case Case::refund: return L("transactions.filter_refunds", "Refunds");
    }
    return L("common.all", "All");
}

bool TransactionTypeFilter::matches(const TransactionDoc& txn) const {
    // Answered before the type is looked at, so transactions without a type are listed under
    // "All". An empty type matches none of the other filters.
    if (case_ == Case::all) return true;
    const std::string t = normalisedType(txn.type);
    switch (case_) {
    case Case::all: return true;
    // "tip_earning" and "cancellation_fee_earning" match through the substring. The three types
    // listed by name do not contain "earning" and would be missed without the list. A "tip_refund"
    // is not an earning, because "tip" has to match whole.
    case Case::earning: return contains(t, "earning") || isOneOf(t, {"tip", "cancellation_fee", "referral_reward"});
    case Case::payout: return startsWith(t, "payout");
    // Filters are tested independently, so one type may pass two of them: "payment_refund" would
    // count as a payment and, by the substring below, as a refund.
    case Case::payment: return startsWith(t, "payment") || startsWith(t, "subscription");
    case Case::credit: return startsWith(t, "credit");
    case Case::refund: return contains(t, "refund") || contains(t, "chargeback");
    }
    return false;
}

// ---- labels and amounts -----------------------------------------------------------

std::string TransactionTypeFormatting::label(const std::optional<std::string>& type) {
    const std::string t = normalisedType(type);
    // Covers a missing type as well as a blank one, which is what makes the dereference of type
    // further down valid.
    if (t.empty()) return "—";
    struct Row {
        std::initializer_list<std::string_view> types;
        const char* key;
        const char* english;
    };
    // Entries have to be in lower case, since they are compared with the normalised type. The
    // whole type has to match: an unlisted "payment_late" passes the payments filter but gets no
    // "Payment" label here.
    static const Row rows[] = {
        {{"payment", "payment_received"}, "transaction_type_payment", "Payment"},
        {{"payout", "payout_processed"}, "transaction_type_payout", "Payout"},
        {{"refund", "tip_refund", "refund_settled_externally"}, "transaction_type_refund", "Refund"},
        {{"earning", "direct_invoice_earnings"}, "transaction_type_earning", "Earning"},
        {{"tip", "tip_earning"}, "transaction_type_tip", "Tip"},
        {{"cancellation_fee", "cancellation_fee_earning"}, "transaction_type_cancellation_fee", "Cancellation fee"},
        {{"credits_purchase"}, "transaction_type_credits_purchase", "Credits purchase"},
        {{"subscription", "subscription_payment"}, "transaction_type_subscription", "Subscription"},
        {{"referral_reward"}, "transaction_type_referral_reward", "Referral reward"},
        {{"chargeback", "chargeback_reversal"}, "transaction_type_chargeback", "Chargeback"},
    };
    for (const auto& row : rows)
        if (isOneOf(t, row.types)) return L(row.key, row.english).resolve();

    // Unknown types are shown as the server wrote them, humanised.
    std::string shown(trimmingSpacesAndTabs(*type));
    // Works on the trimmed original, not the lowercased copy, so inner capitals survive: "
    // bonus_Credit " is shown as "Bonus Credit".
    for (char& c : shown)
        if (c == '_') c = ' ';
    return capitalizingFirstCharacter(shown);
}

// Despite the name, no sign is removed here. Callers that write their own sign pass an absolute
// value, and the balance row passes the number as it is.
std::string TransactionAmountFormatting::magnitude(double amount, const std::optional<std::string>& currency) {
    const std::string code = currency.value_or(TaskDetailFormatting::defaultCurrency);
    // Only this comparison ignores case; the code handed to formatMoney below keeps its original
    // spelling.
    if (lowercased(code) == "credits") {
        const double whole = std::round(amount);  // halves away from zero
        // A count past what a 64-bit whole number holds has no sensible text.
        constexpr double limit = 9223372036854775808.0;  // 2^63
        // Written as a negated range so that NaN, for which both comparisons are false, also gets
        // the dash. The check has to come before the cast, because converting a double outside the
        // range is undefined. The lower bound itself fits in 64 bits and the upper one does not,
        // hence >= and <.
        if (!(whole >= -limit && whole < limit)) return "— cr";
        return L("transactions.credits_amount", "%lld cr", static_cast<std::int64_t>(whole)).resolve();
    }
    return TaskDetailFormatting::formatMoney(amount, code);
}

std::string WalletActivityFormatting::signedAmount(const TransactionDoc& txn) {
    const double amount = txn.amount.value_or(0);
    // Zero and a missing amount take the plus, so an amount of 0 in "credits" reads "+0 cr". The
    // sign is decided before fabs removes it, so -5 in "credits" reads "-5 cr".
    const char* sign = amount < 0 ? "-" : "+";
    return sign + TransactionAmountFormatting::magnitude(std::fabs(amount), txn.currency);
}

// ---- dates ------------------------------------------------------------------------

std::string TransactionDisplayDateFormatter::string(std::chrono::system_clock::time_point when) const {
    return platform::formatDate(when, platform::DateStyle::medium, platform::DateStyle::shortStyle);
}

const TransactionDisplayDateFormatter& TransactionDateFormatting::display() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. The language makes this first construction safe across threads.
    static const TransactionDisplayDateFormatter formatter;
    return formatter;
}

const TransactionDisplayDateFormatter& WalletActivityFormatting::display() {
    // A separate object from the one above but of the same type, so both write a date in the same
    // way.
    static const TransactionDisplayDateFormatter formatter;
    return formatter;
}

// ---- the row texts ----------------------------------------------------------------

std::string transactionTitle(const TransactionDoc& txn) {
    // A description that is present is used even when empty; the type's label stands in only when
    // there is none.
    if (txn.description) return *txn.description;
    return TransactionTypeFormatting::label(txn.type);
}

std::optional<std::string> transactionDateText(const TransactionDoc& txn, const TransactionDisplayDateFormatter& formatter) {
    // Nothing is returned for a missing or empty date, which lets the caller leave the row out
    // instead of showing a placeholder.
    if (!txn.createdAt || txn.createdAt->empty()) return std::nullopt;
    // A date that cannot be parsed falls through to the raw text, so the reader still sees what
    // the server sent.
    if (auto date = parseISO8601Date(*txn.createdAt)) return formatter.string(*date);
    return *txn.createdAt;
}

platform::ui::Color transactionAmountColor(const TransactionDoc& txn) {
    // Uses the same below-zero test as the signs, so colour and minus agree. Zero and missing
    // amounts take the success colour.
    return txn.amount && *txn.amount < 0 ? tundoError() : tundoSuccess();
}

} // namespace tundo
