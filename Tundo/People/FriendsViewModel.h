#pragma once

// The state and calls of the People screen: the friends and the friend
// requests, reloaded on realtime friendship events; the row actions, each
// behind one guard per action key; the people search with each hit's
// friendship status; and the short-lived message bar. Nothing changes in a
// list before the server has answered.

#include "Platform/Runtime/Published.h"
#include "Platform/Runtime/Task.h"
#include "Tundo/Shell/Route.h"
#include "TundoCoreModel/FriendRecords.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

class FriendsViewModel : public platform::ObservableObject, public std::enable_shared_from_this<FriendsViewModel> {
public:
    // One person of the find-people results with their friendship status:
    // "resolving" until the status answer arrives, "unknown" when it failed,
    // else the server's token.
    struct SearchUser {
        std::string id;
        std::optional<std::string> displayName;
        std::optional<std::string> username;
        std::optional<std::string> photoUrl;
        std::string status;
        std::optional<std::string> requestId;
        friend bool operator==(const SearchUser&, const SearchUser&) = default;
    };

    static constexpr auto snackbarDuration = std::chrono::milliseconds(2500);
    static constexpr std::int64_t searchLimit = 20;
    static constexpr std::size_t maxStatusRequests = 6;

    // Made with std::make_shared (actions keep the model alive until they end).
    explicit FriendsViewModel(FriendsTab initialTab = FriendsTab::friends) : tab(this, initialTab) {}

    // Set by the screen before the first call.
    std::shared_ptr<AppServices> services;

    platform::Published<FriendsTab> tab;
    platform::Published<std::vector<FriendRow>> friends{this};
    platform::Published<bool> familyOnly{this, false};
    platform::Published<FriendRequestsEnvelope> requests{this};
    platform::Published<std::string> searchQuery{this};
    platform::Published<std::vector<SearchUser>> searchResults{this};
    platform::Published<std::int64_t> searchGeneration{this, 0};
    platform::Published<std::int64_t> friendsLoadGeneration{this, 0};
    platform::Published<bool> isSearching{this, false};
    platform::Published<bool> initialLoading{this, true};
    platform::Published<bool> loadError{this, false};
    platform::Published<std::optional<std::string>> snackbar{this};
    platform::Published<std::optional<FriendRow>> friendPendingRemoval{this};
    platform::Published<std::set<std::string>> inFlight{this};

    // ---- loading
    // False only when this load is still the newest for the current filter and failed.
    platform::Task<bool> loadFriends();
    platform::Task<bool> loadRequests();
    // Friends, then requests; settles initialLoading and loadError.
    platform::Task<void> loadAll();
    // The error view's retry: the loading view again, then loadAll().
    void retry();
    // The screen's visible life: loadAll(), then a reload for each realtime
    // friendship event, one at a time, until cancelled.
    platform::Task<void> followFriendEvents();

    // ---- actions
    // Runs `work` unless an action with the same key is running.
    void runGuarded(const std::string& key, std::function<platform::Task<void>()> work);
    bool isInFlight(const std::string& key) const { return inFlight->count(key) > 0; }
    // The chips of the friends tab; the chosen list is reloaded at once.
    void selectFamilyOnly(bool value);
    void toggleFamily(const FriendRow& row);
    void performRemove(const FriendRow& row);
    void respond(const std::string& requestId, bool accept);
    void cancelRequest(const std::string& requestId);
    // Writes the message bar; the bar coming into view starts its one timer.
    void showSnackbar(std::string text);

    // ---- find people
    platform::Task<void> runSearch();
    platform::Task<void> resolveStatuses(std::vector<std::string> ids, std::int64_t generation);
    platform::Task<void> sendRequest(std::string targetId);
    // The Accept of a hit whose request is pending towards the user.
    void acceptHit(const SearchUser& hit);

    // The display name, else the user name, else "User".
    static std::string shownName(const std::optional<FriendUserCard>& user);

private:
    void setHitStatus(const std::string& id, const std::string& status, std::optional<std::string> requestId);
};

} // namespace tundo
