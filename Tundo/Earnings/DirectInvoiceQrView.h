#pragma once

// The page a helper holds up to the payer: one direct invoice with its amount
// and status and, while it is pending, the QR code of its pay link with the
// link written out and shared. It follows the invoice every 5 seconds until
// the status is final, cancels a pending invoice after a confirmation and
// retries the accounting of a payment not yet booked.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/InvoiceRecords.h"

#include <optional>
#include <string>

namespace tundo {

class AppServices;

struct DirectInvoiceQrView : platform::ui::Component {
    std::string invoiceId;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::State<std::optional<DirectInvoice>> invoice;
    platform::ui::State<std::optional<std::string>> payUrl;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<bool> showCancelConfirm{false};
    platform::ui::State<bool> isCancelling{false};
    platform::ui::State<bool> isRetryingAccounting{false};

    explicit DirectInvoiceQrView(std::string invoiceId) : invoiceId(std::move(invoiceId)) {}

    platform::ui::View body() override;

    static constexpr auto pollInterval = std::chrono::seconds(5);
    // One of the statuses that end the polling, compared in lower case.
    static bool isTerminal(const std::optional<std::string>& status);
    // Its `expiresAt` lies before the device clock's now; an absent or
    // unreadable expiry never expires.
    static bool isExpired(const DirectInvoice& invoice);

private:
    platform::Task<void> load();
    platform::Task<void> loadAndPoll();
    platform::Task<void> cancel();
    platform::Task<void> retryAccounting();

    platform::ui::View invoiceContent(const DirectInvoice& shown);
    platform::ui::View qrCard(const std::string& link);
};

} // namespace tundo
