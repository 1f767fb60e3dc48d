#include "Tundo/People/BlockedUsersViewModel.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/FailureMessage.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

namespace tundo {

using platform::Task;

Task<void> BlockedUsersViewModel::load() {
    const auto context = co_await platform::currentContext();
    isLoading = true;
    auto api = services;
    try {
        auto answer = co_await api->usersApi->listBlockedUsers();
        blocked = answer.blocked.value_or(std::vector<BlockedUserDoc>{});
        errorMessage = std::nullopt;
    } catch (...) {
        errorMessage = failureMessage(std::current_exception(), context);
    }
    isLoading = false;
}

Task<void> BlockedUsersViewModel::unblock(BlockedUserDoc user) {
    const auto context = co_await platform::currentContext();
    if (!user.id || unblockingIds->count(*user.id)) co_return;
    const std::string id = *user.id;
    unblockingIds.mutate([&](std::set<std::string>& ids) { ids.insert(id); });
    auto api = services;
    bool unblocked = false;
    try {
        co_await api->usersApi->unblockUser(id);
        unblocked = true;
    } catch (...) {
        errorMessage = failureMessage(std::current_exception(), context);
    }
    if (unblocked) co_await load();
    unblockingIds.mutate([&](std::set<std::string>& ids) { ids.erase(id); });
}

bool BlockedUsersViewModel::isUnblocking(const BlockedUserDoc& user) const {
    return user.id && unblockingIds->count(*user.id);
}

} // namespace tundo
