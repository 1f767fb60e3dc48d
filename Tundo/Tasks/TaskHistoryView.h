#pragma once

// The poster's finished tasks (completed, cancelled, closed, expired or
// archived), each opening its page, then the paid invoices issued for work
// outside the marketplace. Tasks can be filtered by outcome. Only reads.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/InvoiceRecords.h"
#include "TundoCoreModel/TaskRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

struct TaskHistoryView : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;

    platform::ui::State<std::vector<TaskDocument>> allTasks;
    platform::ui::State<std::vector<DirectInvoice>> allInvoices;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> errorMessage;
    // "all", "completed", "cancelled" or "expired".
    platform::ui::State<std::string> filter{"all"};

    platform::ui::View body() override;
    platform::Task<void> load();

    // What the filter leaves of the loaded lists.
    static std::vector<TaskDocument> tasksFor(const std::vector<TaskDocument>& all, const std::string& filter);
    static std::vector<DirectInvoice> invoicesFor(const std::vector<DirectInvoice>& all, const std::string& filter);
    // Titled tasks, newest created first (as text; equal keys keep their order).
    static std::vector<TaskDocument> historyOrder(std::vector<TaskDocument> tasks);

private:
    platform::ui::View mainBlock();
    platform::ui::View filterBar();
    platform::ui::View filterChip(const std::string& value, const platform::ui::LocalizedString& label);
};

} // namespace tundo
