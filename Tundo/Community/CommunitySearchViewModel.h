#pragma once

// The state and calls of community search: a first page of posts for the
// typed text (debounced, or at once on submit), further pages on request and
// a one-post refresh. Searches are numbered, and only the newest one's
// answers (first page and further pages) change the list.

#include "Platform/Runtime/Published.h"
#include "Platform/Runtime/Spawn.h"
#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/CommunityRecords.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

class CommunitySearchViewModel : public platform::ObservableObject, public std::enable_shared_from_this<CommunitySearchViewModel> {
public:
    static constexpr auto debounce = std::chrono::milliseconds(400);
    static constexpr std::int64_t pageSize = 30;

    // Made with std::make_shared: a running search keeps its model.
    CommunitySearchViewModel() = default;
    explicit CommunitySearchViewModel(std::shared_ptr<AppServices> services) : services(std::move(services)) {}

    // Set by the screen before the first call.
    std::shared_ptr<AppServices> services;

    platform::Published<std::string> q{this};
    platform::Published<std::vector<CommunityPost>> posts{this};
    platform::Published<std::optional<std::string>> nextCursor{this};
    platform::Published<bool> isSearching{this, false};
    platform::Published<std::optional<std::string>> errorMessage{this};
    std::int64_t loadGeneration = 0;

    // Each change of the field: the previous search is cancelled and a new
    // one starts once 400 ms pass without another change.
    void queryChanged();
    // Submit, Search and Retry: the previous search is cancelled and a new one starts at once.
    void runSearch();
    platform::Task<void> search(bool reset);
    // The next page for the current text; a tap while the newest search's
    // page is on its way is ignored.
    platform::Task<void> loadMore();
    platform::Task<void> refreshOne(std::string postId);

private:
    platform::TaskHandle searchTask_;
    std::optional<std::int64_t> pageInFlight_;
};

} // namespace tundo
