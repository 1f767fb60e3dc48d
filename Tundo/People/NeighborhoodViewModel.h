#pragma once

// The state and calls of the pick-neighbourhood screen: the server's list (at
// most 50), a search of what was typed (at most 20) that waits 300 ms and
// drops its answer once a newer keystroke came, "Use my location", and
// making a neighbourhood active. Each confirmed choice posts
// tundoNeighborhoodChanged and closes the screen.

#include "Platform/Runtime/Published.h"
#include "Platform/Runtime/Spawn.h"
#include "Platform/Runtime/Task.h"
#include "Tundo/People/OneShotLocation.h"
#include "TundoCoreModel/NeighborhoodRecords.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

class NeighborhoodViewModel : public platform::ObservableObject, public std::enable_shared_from_this<NeighborhoodViewModel> {
public:
    static constexpr auto debounce = std::chrono::milliseconds(300);

    // Made with std::make_shared: a running search or save keeps its model.
    NeighborhoodViewModel() = default;

    // Set by the screen before the first call.
    std::shared_ptr<AppServices> services;
    // Closes the screen; set by the screen.
    std::function<void()> dismiss;

    platform::Published<std::string> query{this};
    platform::Published<std::vector<NeighborhoodDocument>> results{this};
    platform::Published<std::optional<std::string>> message{this};
    platform::Published<bool> isLoading{this, false};
    platform::Published<bool> isSaving{this, false};
    platform::Published<bool> isLocating{this, false};

    platform::Task<void> loadAll();
    // Each change of the field cancels the pending search and starts search(text).
    void queryChanged(std::string text);
    // Waits, then lists (under 2 characters) or searches the text as typed.
    platform::Task<void> search(std::string text);
    platform::Task<void> locateMe();
    // Choices are not serialised: each one is sent.
    platform::Task<void> select(NeighborhoodDocument neighborhood);

private:
    OneShotLocation oneShotLocation_;
    platform::TaskHandle searchTask_;
};

} // namespace tundo
