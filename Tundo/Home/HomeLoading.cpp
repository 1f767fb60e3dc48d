// The home screen's one load: the profile, then at once the local context,
// seven fetches and the nearby tasks, numbered so that an overtaken load
// changes nothing (a cancelled one only ends its spinner).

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
        auto looks = firstLooks.get();
        auto users = services->usersApi;
        auto profile = looks ? looks->profile.ask(ShellFirstLooks::home, "", [users] { return users->getMe(); }) : users->getMe();
        if (auto me = co_await screenCall(std::move(profile),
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

    // The lists are filtered by the profile's place alone, so they go out
    // with the neighbourhood's request (the label's) rather than after it.
    Place place;
    if (user) {
        userName = user->displayName ? *user->displayName : user->username.value_or("");
        place = placeOf(*user);
    }
    // Without a place there is no nearby list to ask for.
    const bool nearbyWanted = place.city || place.lat || place.lng;

    Outcome<std::vector<TaskDocument>> recent, active, regional;
    Outcome<std::vector<UserDocument>> helpers;
    Outcome<std::vector<CommunityPost>> posts, events;
    Outcome<std::int64_t> unread;
    Outcome<std::vector<EmailMessage>> inbox;
    {
        std::vector<Task<void>> fetches;
        if (user) fetches.push_back(applyLocalContext(*user, place, stale));
        fetches.push_back(into(loadRecentTasks(place), &recent));
        fetches.push_back(into(loadActiveItems(), &active));
        fetches.push_back(into(loadTopHelpers(place), &helpers));
        const bool community = user && showsCommunity(*user);
        fetches.push_back(into(loadCommunityPosts(false, community), &posts));
        fetches.push_back(into(loadCommunityPosts(true, community), &events));
        fetches.push_back(into(loadEmailUnreadCount(), &unread));
        fetches.push_back(into(loadEmailInbox(), &inbox));
        if (nearbyWanted) fetches.push_back(into(loadRegionalTasks(), &regional));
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

    if (!nearbyWanted) {
        nearbyTasks = std::vector<TaskDocument>{};
    } else {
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

HomeView::Place HomeView::placeOf(const UserDocument& user) {
    Place place;
    place.city = firstTrimmed(user.localContext ? user.localContext->city : std::nullopt, user.activeNeighborhoodCity,
                              user.homeNeighborhoodCity, user.city);
    place.neighborhoodId = firstTrimmed(user.activeNeighborhoodId, user.homeNeighborhoodId);
    // A known city is the only filter; coordinates stand in without one.
    if (!place.city && user.currentLocation && user.currentLocation->coordinates &&
        user.currentLocation->coordinates->size() == 2) {
        place.lng = (*user.currentLocation->coordinates)[0];
        place.lat = (*user.currentLocation->coordinates)[1];
    }
    return place;
}

Task<void> HomeView::applyLocalContext(UserDocument user, Place place, std::function<bool()> stale) {
    const bool community = showsCommunity(user);
    auto label = co_await resolveLocalContext(std::move(user));
    if (stale()) co_return;
    localContextLabel = label;
    userCity = place.city;
    userNeighborhoodId = place.neighborhoodId;
    userLat = place.lat;
    userLng = place.lng;
    communityShouldShow = community;
}

void HomeView::startLoad() {
    runTask([this] { return load(); });
}

} // namespace tundo
