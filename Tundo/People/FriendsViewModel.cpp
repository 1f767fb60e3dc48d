/*
 * Holds the state of the People screen and makes its calls. Loads replace whole lists, and the
 * guarded actions end in a reload on success instead of editing the lists themselves. A search
 * publishes its hits first and then fills in each one's friendship status. The two generation
 * counters let a late answer notice that a newer load or search has overtaken it. services must be
 * set before any call, and the model must be owned by a shared_ptr, since background work keeps it
 * alive through shared_from_this().
 */
#include "Tundo/People/FriendsViewModel.h"

#include "Platform/Runtime/Completion.h"
#include "Platform/Runtime/Spawn.h"
#include "Platform/Runtime/WhenAll.h"
#include "Platform/UI/Localization.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"
#include "TundoCoreNetwork/TundoFriendsApi.h"
#include "TundoCoreNetwork/TundoSocketClient.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

namespace tundo {

using platform::Task;
using platform::ui::L;

std::string FriendsViewModel::shownName(const std::optional<FriendUserCard>& user) {
    if (user && user->displayName) return *user->displayName;
    if (user && user->username) return *user->username;
    return L("friends.default_name", "User").resolve();
}

void FriendsViewModel::showSnackbar(std::string text) {
    // Read before the assignment, to tell a new bar from a changed text. Only a new bar starts a
    // timer; a text that replaces a visible one goes when the running timer ends. A timer for each
    // text would let an older one clear a newer message early.
    const bool appears = !snackbar->has_value();
    snackbar = std::move(text);
    if (!appears) return;
    platform::spawn([self = shared_from_this()]() -> Task<void> {
        co_await platform::sleepFor(snackbarDuration);
        self->snackbar = std::nullopt;
    });
}

// ---- loading ---------------------------------------------------------------------------

Task<bool> FriendsViewModel::loadFriends() {
    // Takes the next number for this load and remembers the filter it asked with, for comparison
    // after the wait.
    const std::int64_t number = *friendsLoadGeneration + 1;
    friendsLoadGeneration = number;
    const bool filter = *familyOnly;
    auto answer = co_await screenCall(services->friendsApi->listFriends(filter), {.whenCancelled = WhenCancelled::carryOn});
    // Both must still hold for the answer to count. If load 4 is waiting when the user picks
    // Family and load 5 starts, the answer to 4 finds 4 != 5 and is dropped, so unfiltered friends
    // can't land under the family filter.
    const bool current = number == *friendsLoadGeneration && filter == *familyOnly;
    if (answer && current) friends = std::move(answer->friends);
    // An overtaken load counts as a success even when it failed: the newer one reports its own
    // outcome, and loadAll shouldn't set loadError for this one.
    if (answer || !current) co_return true;
    showSnackbar(L("friends.error_load_friends", "Could not load friends").resolve());
    co_return false;
}


Task<bool> FriendsViewModel::loadRequests() {
    if (auto answer = co_await screenCall(services->friendsApi->listRequests(), {.whenCancelled = WhenCancelled::carryOn})) {
        requests = std::move(*answer);
        co_return true;
    }
    // The earlier requests stay in place after a failure.
    showSnackbar(L("friends.error_load_requests", "Could not load requests").resolve());
    co_return false;
}


Task<void> FriendsViewModel::loadAll() {
    const bool friendsLoaded = co_await loadFriends();
    // Awaited on its own line, so the requests are loaded even when the friends failed; joining
    // the calls with && would skip the second.
    const bool requestsLoaded = co_await loadRequests();
    initialLoading = false;
    loadError = !(friendsLoaded && requestsLoaded);
}

void FriendsViewModel::retry() {
    platform::spawn([self = shared_from_this()]() -> Task<void> {
        // Set together with clearing loadError, so that an empty tab changes from the error to the
        // loading state. loadAll sets both again at its end.
        self->initialLoading = true;
        self->loadError = false;
        co_await self->loadAll();
    });
}

Task<void> FriendsViewModel::followFriendEvents() {
    co_await loadAll();
    // This copy keeps the services, and the socket client the stream came from, alive while the
    // loop waits.
    auto api = services;
    auto stream = api->socketClient.events();
    // Runs until the stream has no further event. The reload is awaited before the next event is
    // asked for, so this loop never has two loads going.
    while (auto event = co_await stream.next()) {
        if (event->name == "friend_request_received" || event->name == "friend_request_accepted" || event->name == "friend_removed")
            co_await loadAll();
    }
}

// ---- actions ---------------------------------------------------------------------------

void FriendsViewModel::runGuarded(const std::string& key, std::function<Task<void>()> work) {
    // Check and insert both happen before the work is spawned, so a second tap already finds the
    // key and is dropped rather than queued.
    if (isInFlight(key)) return;
    inFlight.mutate([&](std::set<std::string>& keys) { keys.insert(key); });
    platform::spawn([self = shared_from_this(), key, work = std::move(work)]() -> Task<void> {
        co_await screenCall(work(), {.whenCancelled = WhenCancelled::carryOn});
        // Reached after all of the work, including its reload, so the button that tests the key
        // stays disabled until the list is up to date.
        self->inFlight.mutate([&](std::set<std::string>& keys) { keys.erase(key); });
    });
}


void FriendsViewModel::selectFamilyOnly(bool value) {
    // Set before the load is spawned, because loadFriends reads the filter when it starts.
    familyOnly = value;
    platform::spawn([self = shared_from_this()]() -> Task<void> { co_await self->loadFriends(); });
}

void FriendsViewModel::toggleFamily(const FriendRow& row) {
    if (!row.user.id) return;
    const std::string userId = *row.user.id;
    // The wanted value is fixed at the tap, as the opposite of what the row showed: a marked
    // friend sends false. The work captures copies, since the row may be gone when it runs.
    const bool isFamily = !row.isFamily;
    runGuarded("family-" + userId, [self = shared_from_this(), userId, isFamily]() -> Task<void> {
        if (!co_await screenCall(self->services->friendsApi->setFamily(userId, isFamily),
                                 {.whenCancelled = WhenCancelled::carryOn})) {
            self->showSnackbar(L("friends.error_update", "Could not update friend").resolve());
            co_return;
        }
        // With the family filter on, this reload is what takes an unmarked friend off the list.
        co_await self->loadFriends();
    });
}


void FriendsViewModel::performRemove(const FriendRow& row) {
    if (!row.user.id) return;
    const std::string userId = *row.user.id;
    runGuarded("remove-" + userId, [self = shared_from_this(), userId]() -> Task<void> {
        if (!co_await screenCall(self->services->friendsApi->remove(userId), {.whenCancelled = WhenCancelled::carryOn})) {
            self->showSnackbar(L("friends.error_remove", "Could not remove friend").resolve());
            co_return;
        }
        self->showSnackbar(L("friends.removed", "Friend removed").resolve());
        co_await self->loadFriends();
    });
}


void FriendsViewModel::respond(const std::string& requestId, bool accept) {
    runGuarded("respond-" + requestId, [self = shared_from_this(), requestId, accept]() -> Task<void> {
        if (!co_await screenCall(self->services->friendsApi->respond(requestId, accept),
                                 {.whenCancelled = WhenCancelled::carryOn})) {
            self->showSnackbar(L("friends.error_respond", "Could not respond").resolve());
            co_return;
        }
        self->showSnackbar(accept ? L("friends.now_friends", "You're now friends").resolve()
                                  : L("friends.request_declined", "Request declined").resolve());
        // Loads both lists, as an accepted request leaves one and adds a friend to the other.
        co_await self->loadAll();
    });
}


void FriendsViewModel::cancelRequest(const std::string& requestId) {
    runGuarded("cancel-" + requestId, [self = shared_from_this(), requestId]() -> Task<void> {
        const bool cancelled = (co_await screenCall(self->services->friendsApi->cancel(requestId),
                                                    {.whenCancelled = WhenCancelled::carryOn}))
                                   .has_value();
        self->showSnackbar(cancelled ? L("friends.request_canceled", "Request canceled").resolve()
                                     : L("friends.error_cancel", "Could not cancel request").resolve());
        // Also done after a failure, unlike in the other actions, so that a request which no
        // longer exists on the server leaves the list.
        co_await self->loadRequests();
    });
}


// ---- find people ---------------------------------------------------------------------

Task<void> FriendsViewModel::runSearch() {
    // Keeps the model alive across the waits below, after which its members are used again.
    auto self = shared_from_this();
    const std::string trimmed(trimmingWhitespaceAndNewlines(*searchQuery));
    // Raised before the test for empty text, so an empty search also overtakes one under way: with
    // 7 waiting, it makes the counter 8 and the hits of 7 are dropped.
    const std::int64_t generation = *searchGeneration + 1;
    searchGeneration = generation;
    if (trimmed.empty()) {
        searchResults = std::vector<SearchUser>{};
        isSearching = false;
        co_return;
    }
    isSearching = true;
    auto answer =
        co_await screenCall(services->usersApi->searchUsers(trimmed, searchLimit), {.whenCancelled = WhenCancelled::carryOn});
    // Leaves isSearching alone, because by now it belongs to the newer search.
    if (generation != *searchGeneration) co_return;
    if (!answer) {
        isSearching = false;
        showSnackbar(L("friends.error_search", "Search failed").resolve());
        co_return;
    }
    std::vector<SearchUser> hits;
    for (const auto& user : answer->users.value_or(std::vector<UserDocument>{})) {
        // The id is needed for the status call and as the row's identity in the list.
        if (!user.id) continue;
        hits.push_back(SearchUser{*user.id, user.displayName, user.username, user.photoUrl, "resolving", std::nullopt});
    }
    std::vector<std::string> ids;
    // Collected before the hits are moved into the published list.
    for (const auto& hit : hits) ids.push_back(hit.id);
    searchResults = std::move(hits);
    // Cleared before the statuses are known, so the rows appear at once.
    isSearching = false;
    co_await resolveStatuses(std::move(ids), generation);
}

// Changes a copy and assigns the whole list back. An id that is no longer among the hits changes
// nothing, which covers a newer search having replaced them.
void FriendsViewModel::setHitStatus(const std::string& id, const std::string& status, std::optional<std::string> requestId) {
    auto list = *searchResults;
    for (auto& hit : list) {
        if (hit.id != id) continue;
        hit.status = status;
        hit.requestId = std::move(requestId);
        // hit refers into the list being moved, so the loop must not go on after this.
        searchResults = std::move(list);
        return;
    }
}

Task<void> FriendsViewModel::resolveStatuses(std::vector<std::string> ids, std::int64_t generation) {
    if (ids.empty()) co_return;
    // Each lane asks for the next id once its previous answer is delivered, so
    // at most maxStatusRequests are in flight and answers land in completion order.
    auto next = std::make_shared<std::size_t>(0);
    auto shared = std::make_shared<const std::vector<std::string>>(std::move(ids));
    // All it needs comes in as parameters, which are copied into each coroutine's own frame;
    // captures would stay in the lambda object.
    auto lane = [](std::shared_ptr<FriendsViewModel> self, std::shared_ptr<const std::vector<std::string>> ids,
                   std::shared_ptr<std::size_t> next, std::int64_t generation) -> Task<void> {
        while (*next < ids->size()) {
            // No wait stands between the test and the increment, so lanes on one thread can't take
            // the same id.
            const std::string id = (*ids)[(*next)++];
            // Stays when the call fails, and the row then offers Retry.
            std::string status = "unknown";
            std::optional<std::string> requestId;
            if (auto answer = co_await screenCall(self->services->friendsApi->status(id),
                                                  {.whenCancelled = WhenCancelled::carryOn})) {
                status = answer->status;
                requestId = answer->requestId;
            }
            // The same user may be among a newer search's hits, so an overtaken answer must not
            // write there.
            if (generation == *self->searchGeneration) self->setHitStatus(id, status, requestId);
        }
    };
    std::vector<Task<void>> lanes;
    // Never more lanes than ids: two hits start two at most.
    for (std::size_t i = 0; i < std::min(maxStatusRequests, shared->size()); ++i)
        lanes.push_back(lane(shared_from_this(), shared, next, generation));
    co_await platform::whenAll(std::move(lanes));
}

Task<void> FriendsViewModel::sendRequest(std::string targetId) {
    auto self = shared_from_this();
    auto created = co_await screenCall(services->friendsApi->sendRequest(targetId, std::nullopt),
                                       {.whenCancelled = WhenCancelled::carryOn});
    if (!created) {
        showSnackbar(L("friends.error_send_request", "Could not send request").resolve());
        co_return;
    }
    showSnackbar(L("friends.request_sent", "Request sent").resolve());
    // Turns Add into Pending without a new search; the reload below brings the request into the
    // outgoing list.
    setHitStatus(targetId, "pending_outgoing", created->requestId);
    co_await loadRequests();
}


void FriendsViewModel::acceptHit(const SearchUser& hit) {
    // Goes through respond(), so the key is shared with the requests tab and the same request
    // can't be answered from both at once.
    if (hit.requestId) respond(*hit.requestId, true);
}

} // namespace tundo
