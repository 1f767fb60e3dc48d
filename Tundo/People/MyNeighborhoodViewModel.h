#pragma once

// The state and calls of my neighbourhood: the active (else home)
// neighbourhood of the signed-in user with its figures and top helpers, and
// leaving it. A successful leave posts tundoNeighborhoodChanged.

#include "Platform/Runtime/Published.h"
#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/NeighborhoodRecords.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

class MyNeighborhoodViewModel : public platform::ObservableObject {
public:
    MyNeighborhoodViewModel() = default;
    explicit MyNeighborhoodViewModel(std::shared_ptr<AppServices> services) : services(std::move(services)) {}

    // Set by the screen before the first call.
    std::shared_ptr<AppServices> services;

    platform::Published<std::optional<NeighborhoodDocument>> neighborhood{this};
    platform::Published<std::optional<NeighborhoodStatsDoc>> stats{this};
    platform::Published<std::vector<NeighborhoodLeaderDoc>> leaders{this};
    platform::Published<bool> isLoading{this, true};
    platform::Published<std::optional<std::string>> errorMessage{this};
    platform::Published<std::optional<std::string>> actionMessage{this};
    platform::Published<bool> isActing{this, false};
    platform::Published<bool> showLeaveConfirm{this, false};

    // The user first, then the neighbourhood, its figures and its leaders at
    // once; a failure of those three only means "nothing arrived". Loads are
    // not ordered: the last write wins.
    platform::Task<void> load();
    platform::Task<void> leave();

    // The leader's name before shortening: display name, else user name, else "Helper".
    static std::string leaderName(const NeighborhoodLeaderDoc& leader);

private:
    // The reload that follows this model's own leave keeps its confirmation.
    bool keepActionMessage_ = false;
};

} // namespace tundo
