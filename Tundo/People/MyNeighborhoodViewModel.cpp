/*
 * Loads the user's neighbourhood in two stages and leaves it on request, publishing each step for
 * the view. load() needs the user document first, because the id for the three later calls comes
 * from it. leave() empties the fields and posts the change notice, and the listening screen
 * answers with a new load(). The two share keepActionMessage_, which carries the confirmation
 * through that one reload.
 */
#include "Tundo/People/MyNeighborhoodViewModel.h"

#include "Platform/Runtime/WhenAll.h"
#include "Platform/UI/Localization.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/People/NeighborhoodChanged.h"
#include "TundoCoreNetwork/TundoNeighborhoodsApi.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

namespace tundo {

using platform::Task;
using platform::ui::L;

std::string MyNeighborhoodViewModel::leaderName(const NeighborhoodLeaderDoc& leader) {
    if (leader.displayName) return *leader.displayName;
    if (leader.username) return *leader.username;
    return L("neighborhood.helper_fallback", "Helper").resolve();
}

Task<void> MyNeighborhoodViewModel::load() {
    isLoading = true;
    // The flag is used up by the first load after a leave, so the next one clears the message as
    // usual.
    if (!keepActionMessage_) actionMessage = std::nullopt;
    keepActionMessage_ = false;
    errorMessage = std::nullopt;
    auto api = services;
    auto me = co_await screenCall(api->usersApi->getMe(), {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn});
    if (!me) {
        isLoading = false;
        co_return;
    }
    const UserDocument user = std::move(me->user);
    // The active id wins: active "n7" with home "n2" loads "n7", and "n2" is used only when no
    // active id is set.
    const auto id = user.activeNeighborhoodId ? user.activeNeighborhoodId : user.homeNeighborhoodId;
    if (!id) {
        neighborhood = std::nullopt;
        stats = std::nullopt;
        leaders = std::vector<NeighborhoodLeaderDoc>{};
        isLoading = false;
        co_return;
    }
    // Gives the screen a name and place from the user document while the three calls are still
    // running.
    if (const auto& local = user.localContext; local && local->neighborhoodName && !local->neighborhoodName->empty())
        neighborhood = NeighborhoodDocument{id, local->neighborhoodName, local->city, local->region, local->country};

    const ScreenCallRules silently{.whenCancelled = WhenCancelled::carryOn};
    auto [place, figures, top] = co_await platform::whenAll(screenCall(api->neighborhoodsApi->getNeighborhood(*id), silently),
                                                             screenCall(api->neighborhoodsApi->getNeighborhoodStats(*id), silently),
                                                             screenCall(api->neighborhoodsApi->getNeighborhoodLeaders(*id), silently));
    // Replaced only when the call answered, so a failure keeps what was published above. Figures
    // and leaders are overwritten either way.
    if (place) neighborhood = place->neighborhood;
    stats = figures;
    leaders = top && top->leaders ? *top->leaders : std::vector<NeighborhoodLeaderDoc>{};
    isLoading = false;
}

Task<void> MyNeighborhoodViewModel::leave() {
    const auto context = co_await platform::currentContext();
    if (!neighborhood->has_value() || !(*neighborhood)->id) co_return;
    const std::string id = *(*neighborhood)->id;
    isActing = true;
    if (!co_await screenCall(services->usersApi->leaveNeighborhood(id),
                             {.failure = actionMessage, .whenCancelled = WhenCancelled::carryOn})) {
        isActing = false;
        co_return;
    }
    neighborhood = std::nullopt;
    stats = std::nullopt;
    leaders = std::vector<NeighborhoodLeaderDoc>{};
    actionMessage = L("my_neighborhood.cleared", "Local context cleared").resolve();
    // Must be set before the notice is posted, since the load that the notice starts would
    // otherwise wipe the confirmation.
    keepActionMessage_ = true;
    postNeighborhoodChanged();
    isActing = false;
}

} // namespace tundo
