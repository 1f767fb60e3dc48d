#pragma once

// The helper's own direct invoices, the first 50 in the server's order, each
// a card that opens its QR pay page; new invoices start from the top bar or
// the empty state.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/InvoiceRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

struct DirectInvoicesView : platform::ui::Component {
    static constexpr std::int64_t pageLimit = 50;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::State<std::vector<DirectInvoice>> invoices;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> errorMessage;

    platform::ui::View body() override;

private:
    platform::Task<void> load();
    static platform::ui::View invoiceRow(const DirectInvoice& invoice);
};

} // namespace tundo
