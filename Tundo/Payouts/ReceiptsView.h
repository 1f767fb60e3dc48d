#pragma once

// The signed-in user's receipts as the server lists them, one card each,
// opening the receipt's detail; and the texts both receipt screens write from
// a receipt: kind labels, the party's shortened name, the issue date and the
// line-item captions.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/ReceiptRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

struct ReceiptsView : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;

    platform::ui::State<std::vector<ReceiptDoc>> receipts;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> errorMessage;

    platform::ui::View body() override;
    platform::Task<void> load();
    platform::ui::View receiptRow(const ReceiptDoc& receipt);

    // The kind as lists name it ("Service", "Refund", ..., "Receipt").
    static std::string localizedKind(const std::optional<std::string>& kind);
    // The detail's title ("Refund Receipt", "Tip Receipt", "Service Receipt").
    static std::string receiptKindLabel(const std::optional<std::string>& kind);
    static std::string receiptTotalLabel(const std::optional<std::string>& kind);
    static std::string receiptProviderLabel(const std::optional<std::string>& kind);
    static std::string receiptThankYou(const std::optional<std::string>& kind, const std::string& seller);
    // The seller's (else the other party's) display name as first name and
    // last initial; none when it is blank.
    static std::optional<std::string> receiptPrivacyName(const ReceiptDoc& receipt);
    // "—" without a date; an unreadable one as it came.
    static std::string receiptIssuedDisplay(const ReceiptDoc& receipt);
    // The server's English captions of the known fees, translated.
    static std::string localizedLineItemLabel(const std::optional<std::string>& label);

    // The card's second line: kind · provider name · issue day.
    static std::string receiptSubtitle(const ReceiptDoc& receipt);
};

// A voided amount: the text with a line through it.
platform::ui::View receiptStruckThrough(const platform::ui::View& text, const platform::ui::Color& color);

// One receipt as a document, with a button that has it e-mailed again.
struct ReceiptDetailView : platform::ui::Component {
    explicit ReceiptDetailView(std::string receiptId) : receiptId(std::move(receiptId)) {}

    std::string receiptId;

    platform::ui::EnvironmentObject<AppServices> services;

    platform::ui::State<std::optional<ReceiptDoc>> receipt;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<bool> resending{false};
    platform::ui::State<bool> resendSucceeded{false};

    platform::ui::View body() override;
    platform::Task<void> load();
    platform::Task<void> resend();

    // A line item: the magnitude's money text, "-" in front when negative.
    static std::string lineItemMoney(std::optional<std::int64_t> cents, const std::string& currency);
    // Subtotal, fees and total: the signed amount as the money text writes it.
    static std::string signedMoney(std::optional<std::int64_t> cents, const std::string& currency);

private:
    std::vector<platform::ui::View> elements(const ReceiptDoc& receipt);
    platform::ui::View infoRow(const platform::ui::LocalizedString& label, const std::string& value);
    platform::ui::View infoRow(const std::string& label, const std::string& value);
    platform::ui::View row(const std::string& label, std::optional<std::int64_t> cents, const std::string& currency, bool bold,
                           bool voided);
    platform::ui::View resendButton();
};

} // namespace tundo
