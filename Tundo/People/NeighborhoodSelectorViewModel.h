#pragma once

// The state and calls of the neighbourhood selector: the server's list or a
// debounced search, "Use my location" (one fix, then the nearest
// neighbourhood is chosen), and making a neighbourhood active on the server.
// A confirmed choice posts tundoNeighborhoodChanged and sets didSelect once.

#include "Platform/Runtime/Published.h"
#include "Platform/Runtime/Spawn.h"
#include "Platform/Runtime/Task.h"
#include "Tundo/People/OneShotLocation.h"
#include "TundoCoreModel/NeighborhoodRecords.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

class NeighborhoodSelectorViewModel : public platform::ObservableObject,
                                      public std::enable_shared_from_this<NeighborhoodSelectorViewModel> {
public:
    static constexpr auto debounce = std::chrono::milliseconds(300);

    // Made with std::make_shared: a pending search keeps its model.
    NeighborhoodSelectorViewModel() = default;

    // Set by the screen before the first call.
    std::shared_ptr<AppServices> services;

    platform::Published<std::string> query{this};
    platform::Published<std::vector<NeighborhoodDocument>> results{this};
    platform::Published<std::optional<std::string>> errorMessage{this};
    platform::Published<bool> isLoading{this, false};
    platform::Published<bool> isSaving{this, false};
    platform::Published<bool> isLocating{this, false};
    platform::Published<bool> didSelect{this, false};

    // Under 2 characters after trimming the whole list (100), else a search
    // for the trimmed text (50). Answers are not numbered: the last one wins.
    platform::Task<void> performSearch(std::string text);
    // Each change of the field: the previous wait is cancelled, and the new
    // text is searched once 300 ms pass without another change.
    void queryChanged(std::string text);
    platform::Task<void> locateMe();
    // One choice at a time; a document without an id is ignored.
    platform::Task<void> select(NeighborhoodDocument neighborhood);

private:
    OneShotLocation oneShotLocation_;
    platform::TaskHandle searchTask_;
};

} // namespace tundo
