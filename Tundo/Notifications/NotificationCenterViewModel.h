#pragma once

// The one shared state of the in-app notification centre: the loaded page of
// notifications, the server's unread count, the list's loading flag and
// error, whether the centre sheet is shown, and the local marks that let the
// list change on screen before the server confirms (rolled back when it
// refuses). One instance per process, main loop only. It also follows the
// realtime "notification" event, from the first start() on: the first event
// refreshes at once, and however many more come while that refresh runs and
// for `realtimeRefreshInterval` after it, they make one refresh together.
//
// No operation throws: every failure is absorbed (the list's and an
// archive's show in `errorMessage`; the others only restore the state).

#include "Platform/Runtime/Published.h"
#include "Platform/Runtime/Spawn.h"
#include "Platform/Runtime/Task.h"
#include "Tundo/Shell/FirstLooks.h"
#include "TundoCoreNetwork/TundoNotificationsApi.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

class NotificationCenterViewModel : public platform::ObservableObject,
                                    public std::enable_shared_from_this<NotificationCenterViewModel> {
public:
    static constexpr std::int64_t pageSize = 20;
    static constexpr std::chrono::seconds realtimeRefreshInterval{2};

    // The last page, in the server's order, without those being archived.
    platform::Published<std::vector<NotificationSummary>> items{this};
    // Never below 0.
    platform::Published<std::int64_t> unreadCount{this, 0};
    platform::Published<bool> isLoading{this, false};
    platform::Published<std::optional<std::string>> errorMessage{this, std::nullopt};
    platform::Published<bool> isPresented{this, false};
    // Marked read here; their records may still say unread.
    platform::Published<std::set<std::string>> locallyReadIds{this};

    NotificationCenterViewModel() = default;
    ~NotificationCenterViewModel() override;

    // The first call starts the realtime listener; every call refreshes the count.
    platform::Task<void> start(std::shared_ptr<AppServices> services);
    // The server's unread count for the start's look (`centre`) and the
    // badge's at the window's activation (`badge`): as the app starts the two
    // take one answer between them (FirstLookPair). Every later start makes a
    // new pair, with the badge's next look; the other refreshes always ask.
    enum CountLook { centre = 0, badge = 1 };
    platform::Task<UnreadCountEnvelope> unreadCountLook(std::shared_ptr<AppServices> services, CountLook side);
    platform::Task<void> refreshUnreadCount(std::shared_ptr<AppServices> services);
    platform::Task<void> loadList(std::shared_ptr<AppServices> services);
    // Presents the centre at once, then reloads the list and the count in a
    // task of its own.
    void open(std::shared_ptr<AppServices> services);
    platform::Task<void> markRead(NotificationSummary item, std::shared_ptr<AppServices> services);
    platform::Task<void> archive(NotificationSummary item, std::shared_ptr<AppServices> services);
    platform::Task<void> markAllRead(std::shared_ptr<AppServices> services);
    bool isRead(const NotificationSummary& item) const;

    bool didStartRealtime() const { return didStartRealtime_; }

    // A realtime "notification" event: a refresh now, or one more once the
    // current one and its interval are over.
    void realtimeNotificationArrived(std::shared_ptr<AppServices> services);

private:
    static platform::Task<void> refreshWhileWanted(std::weak_ptr<NotificationCenterViewModel> weakModel,
                                                   std::shared_ptr<AppServices> services);
    void startRealtime(std::shared_ptr<AppServices> services);
    void setUnreadCount(std::int64_t count);

    std::set<std::string> archivingIds_;
    FirstLookPair<UnreadCountEnvelope> countLooks_;
    bool didStart_ = false;
    bool didStartRealtime_ = false;
    platform::TaskHandle realtimeTask_;
    bool refreshWanted_ = false;
    bool refreshing_ = false;
    platform::TaskHandle refreshTask_;
};

} // namespace tundo
