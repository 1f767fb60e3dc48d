// The home screen's one load: profile, local context, seven fetches at once,
// then the nearby tasks, numbered so that an overtaken load changes nothing
// (a cancelled one only ends its spinner).

#include "Tundo/Home/HomeView.h"
#include "Tundo/Home/HomeText.h"

#include "Platform/Runtime/WhenAll.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"
#include "TundoCoreNetwork/ApiException.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

#include <set>

namespace tundo {

using namespace platform::ui;
using platform::Task;

using namespace hometext;

namespace {

// Awaits one fetch into its slot, so the seven can be joined as one list.
template <class T>
Task<void> into(Task<HomeView::Outcome<T>> fetch, HomeView::Outcome<T>* slot) {
    *slot = co_await std::move(fetch);
}

} // namespace

Task<void> HomeView::load() {
    const auto context = co_await platform::currentContext();
    const std::int64_t generation = *refreshGeneration + 1;
    *refreshGeneration = generation;
    isLoading = true;
    errorMessage = std::nullopt;
    auto current = [this, generation] { return *refreshGeneration == generation; };
    auto finish = [this, current] {
        if (current()) isLoading = false;
    };
    // A newer load speaks for the screen; one cut by leaving it tells nothing.
    auto stale = [&context, current] { return !current() || context.isCancelled(); };

    std::vector<std::string> errors;
    std::optional<UserDocument> user;
    {
        std::optional<std::string> profileFailure;
        // A cancelled call ends the load below, as a stale one does.
        if (auto me = co_await screenCall(services->usersApi->getMe(),
                                          {.failure = profileFailure, .whenCancelled = WhenCancelled::carryOn}))
            user = std::move(me->user);
        if (stale()) co_return finish();
        if (profileFailure) {
            localContextLabel = std::nullopt;
            userCity = std::nullopt;
            userLat = std::nullopt;
            userLng = std::nullopt;
            userNeighborhoodId = std::nullopt;
            errors.push_back(*profileFailure);
        }
    }

    if (user) {
        userName = user->displayName ? *user->displayName : user->username.value_or("");
        auto label = co_await resolveLocalContext(*user);
        if (stale()) co_return finish();
        localContextLabel = label;
        userCity = firstTrimmed(user->localContext ? user->localContext->city : std::nullopt, user->activeNeighborhoodCity,
                                user->homeNeighborhoodCity, user->city);
        userNeighborhoodId = firstTrimmed(user->activeNeighborhoodId, user->homeNeighborhoodId);
        userLat = std::nullopt;
        userLng = std::nullopt;
        // A known city is the only filter; coordinates stand in without one.
        if (!*userCity && user->currentLocation && user->currentLocation->coordinates &&
            user->currentLocation->coordinates->size() == 2) {
            userLng = (*user->currentLocation->coordinates)[0];
            userLat = (*user->currentLocation->coordinates)[1];
        }
        communityShouldShow = (user->activeNeighborhoodId && !user->activeNeighborhoodId->empty()) ||
                              (user->homeNeighborhoodId && !user->homeNeighborhoodId->empty());
    }

    Outcome<std::vector<TaskDocument>> recent, active;
    Outcome<std::vector<UserDocument>> helpers;
    Outcome<std::vector<CommunityPost>> posts, events;
    Outcome<std::int64_t> unread;
    Outcome<std::vector<EmailMessage>> inbox;
    {
        std::vector<Task<void>> fetches;
        fetches.push_back(into(loadRecentTasks(), &recent));
        fetches.push_back(into(loadActiveItems(), &active));
        fetches.push_back(into(loadTopHelpers(), &helpers));
        fetches.push_back(into(loadCommunityPosts(false), &posts));
        fetches.push_back(into(loadCommunityPosts(true), &events));
        fetches.push_back(into(loadEmailUnreadCount(), &unread));
        fetches.push_back(into(loadEmailInbox(), &inbox));
        co_await platform::whenAll(std::move(fetches));
    }
    if (stale()) co_return finish();

    auto applyList = [&errors](auto& outcome, auto& state) {
        using List = std::decay_t<decltype(*state)>;
        if (auto* value = std::get_if<List>(&outcome)) state = std::move(*value);
        else errors.push_back(std::get<std::string>(outcome));
    };
    applyList(recent, recentTasks);
    applyList(active, activeItems);
    applyList(helpers, topHelpers);

    if (!*userLat && !*userLng && !*userCity) {
        nearbyTasks = std::vector<TaskDocument>{};
    } else {
        auto regional = co_await loadRegionalTasks();
        if (stale()) co_return finish();
        std::vector<TaskDocument> nearby;
        if (auto* fetched = std::get_if<std::vector<TaskDocument>>(&regional)) {
            std::set<std::string> shown;
            for (const auto& task : *recentTasks)
                if (task.id) shown.insert(*task.id);
            for (auto& task : *fetched) {
                if (nearby.size() == 10) break;
                if (!task.id || !shown.count(*task.id)) nearby.push_back(std::move(task));
            }
        }
        nearbyTasks = std::move(nearby);
    }

    auto* postList = std::get_if<std::vector<CommunityPost>>(&posts);
    communityPreview = postList ? std::move(*postList) : std::vector<CommunityPost>{};
    auto* eventList = std::get_if<std::vector<CommunityPost>>(&events);
    communityEvents = eventList ? std::move(*eventList) : std::vector<CommunityPost>{};
    if (auto* count = std::get_if<std::int64_t>(&unread)) emailUnreadCount = *count;
    if (auto* messages = std::get_if<std::vector<EmailMessage>>(&inbox)) emailMessages = std::move(*messages);

    if (!errors.empty()) errorMessage = errors.front();
    finish();
}

void HomeView::startLoad() {
    runTask([this] { return load(); });
}

} // namespace tundo
