#pragma once

// The task searches the user keeps on the server: each with its keywords,
// its count of new matches and whether alerts are on. A search is created in
// CreateSavedSearchSheet, run on the server (its matches shown in
// SavedSearchResultsSheet) or deleted after a confirmation. Loads are
// numbered: only the latest one's answer is applied.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/SavedSearchRecords.h"
#include "TundoCoreModel/TaskRecords.h"
#include "TundoCoreModel/UserRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

struct SavedSearchesView : platform::ui::Component {
    // One run's matches; a fresh id per run presents a new results sheet.
    struct RunResult {
        std::string id;
        std::string name;
        std::vector<TaskDocument> tasks;
        std::vector<UserDocument> helpers;
    };

    platform::ui::EnvironmentObject<AppServices> services;

    platform::ui::State<std::vector<SavedSearchDocument>> searches;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<bool> showCreate{false};
    platform::ui::State<std::optional<RunResult>> runResult;
    platform::ui::State<std::optional<std::string>> runningId;
    platform::ui::State<int> loadGeneration{0};
    platform::ui::State<std::optional<SavedSearchDocument>> pendingDelete;
    platform::ui::State<std::optional<std::string>> deletingId;

    platform::ui::View body() override;
    platform::Task<void> load();
    platform::Task<void> run(SavedSearchDocument search);
    platform::Task<void> remove(SavedSearchDocument search);

private:
    // Drops the answer of every load in flight, then loads.
    platform::Task<void> reload();
    platform::ui::View list();
    platform::ui::View row(const SavedSearchDocument& search);
};

} // namespace tundo
