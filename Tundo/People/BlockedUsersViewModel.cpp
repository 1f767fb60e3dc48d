/*
 * Runs the blocked users' list and unblock calls through screenCall; a failed load keeps the
 * earlier list, and unblockingIds guards each user against a second call.
 */
#include "Tundo/People/BlockedUsersViewModel.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/ScreenCall.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

namespace tundo {

using platform::Task;

Task<void> BlockedUsersViewModel::load() {
    auto answer = co_await screenCall(services->usersApi->listBlockedUsers(),
                                      {.busy = isLoading, .failure = errorMessage, .whenCancelled = WhenCancelled::carryOn});
    if (!answer) co_return;
    blocked = answer->blocked.value_or(std::vector<BlockedUserDoc>{});
    errorMessage = std::nullopt;
}


Task<void> BlockedUsersViewModel::unblock(BlockedUserDoc user) {
    // An id already in the set means a call for that user is still running, so a second one ends
    // here.
    if (!user.id || unblockingIds->count(*user.id)) co_return;
    const std::string id = *user.id;
    unblockingIds.mutate([&](std::set<std::string>& ids) { ids.insert(id); });
    if (co_await screenCall(services->usersApi->unblockUser(id),
                            {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn}))
        co_await load();
    // Erased after the reload, not before it, so the row stays marked while the old list still
    // shows it. A failed call gets here too, which frees the user for another try.
    unblockingIds.mutate([&](std::set<std::string>& ids) { ids.erase(id); });
}


bool BlockedUsersViewModel::isUnblocking(const BlockedUserDoc& user) const {
    return user.id && unblockingIds->count(*user.id);
}

} // namespace tundo
