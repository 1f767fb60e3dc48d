#pragma once

// The state and calls of the blocked users screen: the list as the server
// has it, and unblocking one user at a time per user. A row leaves the list
// only through the reload that follows a successful unblock.

#include "Platform/Runtime/Published.h"
#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/PaymentRecords.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

class BlockedUsersViewModel : public platform::ObservableObject {
public:
    BlockedUsersViewModel() = default;
    explicit BlockedUsersViewModel(std::shared_ptr<AppServices> services) : services(std::move(services)) {}

    // Set by the screen before the first call.
    std::shared_ptr<AppServices> services;

    platform::Published<std::vector<BlockedUserDoc>> blocked{this};
    platform::Published<bool> isLoading{this, true};
    platform::Published<std::optional<std::string>> errorMessage{this};
    // While set, the confirmation dialog is shown.
    platform::Published<std::optional<BlockedUserDoc>> pendingUnblock{this};
    platform::Published<std::set<std::string>> unblockingIds{this};

    // Overlapping loads are not ordered: the last one to end wins.
    platform::Task<void> load();
    platform::Task<void> unblock(BlockedUserDoc user);

    bool isUnblocking(const BlockedUserDoc& user) const;
};

} // namespace tundo
