#include "Tundo/People/MyNeighborhoodViewModel.h"

#include "Platform/Runtime/WhenAll.h"
#include "Platform/UI/Localization.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/FailureMessage.h"
#include "Tundo/People/NeighborhoodChanged.h"
#include "Tundo/Trust/AnswerOrNothing.h"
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
    const auto context = co_await platform::currentContext();
    isLoading = true;
    if (!keepActionMessage_) actionMessage = std::nullopt;
    keepActionMessage_ = false;
    errorMessage = std::nullopt;
    auto api = services;
    UserDocument user;
    try {
        user = (co_await api->usersApi->getMe()).user;
    } catch (...) {
        errorMessage = failureMessage(std::current_exception(), context);
        isLoading = false;
        co_return;
    }
    const auto id = user.activeNeighborhoodId ? user.activeNeighborhoodId : user.homeNeighborhoodId;
    if (!id) {
        neighborhood = std::nullopt;
        stats = std::nullopt;
        leaders = std::vector<NeighborhoodLeaderDoc>{};
        isLoading = false;
        co_return;
    }
    if (const auto& local = user.localContext; local && local->neighborhoodName && !local->neighborhoodName->empty())
        neighborhood = NeighborhoodDocument{id, local->neighborhoodName, local->city, local->region, local->country};

    auto [place, figures, top] = co_await platform::whenAll(answerOrNothing(api->neighborhoodsApi->getNeighborhood(*id)),
                                                             answerOrNothing(api->neighborhoodsApi->getNeighborhoodStats(*id)),
                                                             answerOrNothing(api->neighborhoodsApi->getNeighborhoodLeaders(*id)));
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
    auto api = services;
    try {
        co_await api->usersApi->leaveNeighborhood(id);
    } catch (...) {
        actionMessage = failureMessage(std::current_exception(), context);
        isActing = false;
        co_return;
    }
    neighborhood = std::nullopt;
    stats = std::nullopt;
    leaders = std::vector<NeighborhoodLeaderDoc>{};
    actionMessage = L("my_neighborhood.cleared", "Local context cleared").resolve();
    keepActionMessage_ = true;
    postNeighborhoodChanged();
    isActing = false;
}

} // namespace tundo
