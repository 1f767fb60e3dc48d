#pragma once

// The state and the calls of the preferred helpers screen: the user's
// preferred helpers beside the server's suggestions, adding a suggestion and
// removing a preferred helper. The lists change only after the server has
// accepted a change.

#include "Platform/Runtime/Published.h"
#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/UserRecords.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

class PreferredHelpersViewModel : public platform::ObservableObject {
public:
    PreferredHelpersViewModel() = default;
    explicit PreferredHelpersViewModel(std::shared_ptr<AppServices> services) : services(std::move(services)) {}

    // Set by the screen before the first call.
    std::shared_ptr<AppServices> services;

    platform::Published<std::vector<UserDocument>> preferred{this};
    platform::Published<std::vector<UserDocument>> suggestions{this};
    platform::Published<bool> isLoading{this, true};
    platform::Published<std::optional<std::string>> errorMessage{this};
    platform::Published<std::optional<std::string>> statusMessage{this};

    // Both lists read at once; applied together only when both arrive.
    platform::Task<void> load();
    platform::Task<void> promote(std::string helperKey);
    platform::Task<void> demote(std::string helperKey);
};

} // namespace tundo
