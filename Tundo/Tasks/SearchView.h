#pragma once

// Keyword search over open tasks: a search field and a row of category chips
// narrow the open tasks on the server; the Recommended tab lists the tasks the
// server matches to the user. Every task opens its page. A finished search
// applies its answer only while the field (trimmed) and the category are
// still what it started with.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/TaskRecords.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

struct SearchView : platform::ui::Component {
    enum class SearchTab { results, recommended };

    // The chips in order; the empty entry is "All".
    static const std::vector<std::string>& categories();

    platform::ui::EnvironmentObject<AppServices> services;

    platform::ui::State<std::string> query;
    platform::ui::State<std::string> category;
    platform::ui::State<std::vector<TaskDocument>> results;
    platform::ui::State<std::vector<TaskDocument>> recommended;
    platform::ui::State<bool> isLoading{false};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<SearchTab> tab{SearchTab::results};

    platform::ui::View body() override;
    platform::Task<void> loadRecommended();
    platform::Task<void> runSearch();

    // The chip's label: its category's translation when the tables have one.
    static std::string localizedCategory(const std::string& category);

private:
    platform::ui::View searchBar();
    platform::ui::View content();
    platform::ui::View resultsList(const std::vector<TaskDocument>& tasks, const platform::ui::LocalizedString& emptyText,
                                   std::function<platform::Task<void>()> retry);
    platform::ui::View errorState(const std::string& message, std::function<platform::Task<void>()> retry);
};

} // namespace tundo
