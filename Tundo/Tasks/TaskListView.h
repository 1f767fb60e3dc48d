#pragma once

// The "Tasks" screen: three tabs behind a segmented picker. Active holds the
// user's own open, scheduled and in-progress tasks; History the own finished
// tasks and the paid outside invoices; Available the marketplace's open
// tasks, narrowed on the server by a keyword, a city and a category. One load
// fetches all four lists at once and runs again for every tab, chip, pull and
// (after a short pause in typing) every change of the two text fields.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/InvoiceRecords.h"
#include "TundoCoreModel/TaskRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

struct TaskListView : platform::ui::Component {
    TaskListView(int initialTab, std::optional<std::string> initialCategory)
        : initialTab(initialTab), initialCategory(std::move(initialCategory)) {}

    int initialTab;
    std::optional<std::string> initialCategory;

    platform::ui::EnvironmentObject<AppServices> services;

    platform::ui::State<int> selectedTab{0};
    platform::ui::State<std::optional<std::string>> categoryFilter;
    platform::ui::State<std::string> keywordInput;
    platform::ui::State<std::string> cityInput;
    platform::ui::State<bool> cityInitialized{false};
    platform::ui::State<std::vector<TaskDocument>> activeItems;
    platform::ui::State<std::vector<TaskDocument>> historyTasks;
    platform::ui::State<std::vector<DirectInvoice>> historyInvoices;
    platform::ui::State<std::vector<TaskDocument>> availableItems;
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<bool> isLoading{false};
    // The pending delayed reload of the two text fields.
    platform::ui::State<platform::TaskHandle> cityDebounce;

    static const std::vector<std::string>& availableCategories();
    static constexpr auto fieldDebounce = std::chrono::milliseconds(350);

    platform::ui::View body() override;
    platform::Task<void> load();
    platform::ui::View list(int tab);

    // Newest created first, compared as text; absent dates last; stable.
    static std::vector<TaskDocument> newestCreatedFirst(std::vector<TaskDocument> tasks);
    // Newest paid (else created) first, compared as text; stable.
    static std::vector<DirectInvoice> newestPaidFirst(std::vector<DirectInvoice> invoices);
    // The key of the load bound to the screen: "2|Pet Care", "0|".
    std::string loadKey() const;

    // The Available tab's filters.
    platform::ui::View availableFilters();
    platform::ui::View keywordFilterBar();
    platform::ui::View cityFilterBar();
    platform::ui::View categoryChips();
    platform::ui::View categoryChip(const std::optional<std::string>& value, const platform::ui::LocalizedString& label);
    // Cancels the pending delayed reload and starts another.
    void scheduleFieldReload();

    // The History tab.
    platform::ui::View historyList();
    static platform::ui::View invoiceRow(const DirectInvoice& invoice);

private:
    platform::ui::View content();
    platform::ui::View taskRows(const std::vector<TaskDocument>& tasks);
    platform::ui::View emptyTab(int tab);
};

} // namespace tundo
