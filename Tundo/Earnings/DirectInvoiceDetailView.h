#pragma once

// The read-only record of one direct invoice (amount, description, status,
// dates, payout, fee, payer's address). Its one action asks the server to
// book again a payment that was received but not yet recorded in accounting.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/InvoiceRecords.h"

#include <optional>
#include <string>

namespace tundo {

class AppServices;

struct DirectInvoiceDetailView : platform::ui::Component {
    std::string invoiceId;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::State<std::optional<DirectInvoice>> invoice;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<bool> isRetrying{false};
    platform::ui::State<std::optional<std::string>> errorMessage;

    explicit DirectInvoiceDetailView(std::string invoiceId) : invoiceId(std::move(invoiceId)) {}

    platform::ui::View body() override;

    // A timestamp as a medium date, else its first 10 characters.
    static std::string dateText(const std::string& timestamp);

private:
    platform::Task<void> load();
    platform::Task<void> retryAccounting();
    platform::ui::View invoiceContent(const DirectInvoice& shown);
};

} // namespace tundo
