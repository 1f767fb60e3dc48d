/*
 * Keeps the list, the unread count and the local read marks in step with the server. User actions
 * change the published state first, then ask, and undo the change on a refusal. Realtime events go
 * from listen() to realtimeNotificationArrived(), which keeps at most one refreshWhileWanted()
 * loop running. The long-lived tasks hold the model weakly, so it must be owned by a shared_ptr
 * for weak_from_this() to work.
 */
#include "Tundo/Notifications/NotificationCenterViewModel.h"

#include "Platform/Runtime/Completion.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/ScreenCall.h"
#include "TundoCoreNetwork/TundoSocketClient.h"

#include <algorithm>

namespace tundo {

using platform::Task;

namespace {

// Follows "notification" events for as long as the stream lasts; holds the
// model only while it handles one.
Task<void> listen(std::weak_ptr<NotificationCenterViewModel> weakModel, std::shared_ptr<AppServices> services) {
    auto stream = services->socketClient.events();
    while (auto event = co_await stream.next()) {
        auto model = weakModel.lock();
        if (!model) co_return;
        if (event->name == "notification") model->realtimeNotificationArrived(services);
    }
}

} // namespace

NotificationCenterViewModel::~NotificationCenterViewModel() {
    realtimeTask_.cancel();
    refreshTask_.cancel();
}

void NotificationCenterViewModel::realtimeNotificationArrived(std::shared_ptr<AppServices> services) {
    refreshWanted_ = true;
    // While the loop runs, its interval included, raising the flag is enough: the loop looks at it
    // again on its next round.
    if (refreshing_) return;
    refreshing_ = true;
    refreshTask_ = platform::spawn(refreshWhileWanted(weak_from_this(), std::move(services)));
}

// One refresh for every event since the last, then the interval before the
// next: a flood of events costs a request per interval, not one each.
Task<void> NotificationCenterViewModel::refreshWhileWanted(std::weak_ptr<NotificationCenterViewModel> weakModel,
                                                           std::shared_ptr<AppServices> services) {
    // The inner block ends before the sleep so that the strong reference is dropped; held across
    // it, the model couldn't be destroyed during the interval.
    while (true) {
        {
            auto model = weakModel.lock();
            if (!model) co_return;
            if (!model->refreshWanted_) {
                model->refreshing_ = false;
                co_return;
            }
            // Lowered before the requests, so an event that arrives during them raises it again
            // and earns another round. With an event at 0 s, the answers in at 0.5 s and more
            // events at 0.3 s and 1 s, the one further refresh starts at about 2.5 s.
            model->refreshWanted_ = false;
            co_await model->refreshUnreadCount(services);
            if (*model->isPresented) co_await model->loadList(services);
        }
        co_await platform::sleepFor(realtimeRefreshInterval);
    }
}

// The local "minus one" steps may run ahead of the server's count: 0 - 1 is stored as 0.
void NotificationCenterViewModel::setUnreadCount(std::int64_t count) { unreadCount = std::max<std::int64_t>(count, 0); }

Task<void> NotificationCenterViewModel::start(std::shared_ptr<AppServices> services) {
    if (!didStartRealtime_) {
        didStartRealtime_ = true;
        startRealtime(services);
    }
    // The first start keeps the pair, since the badge may already have asked through it; each
    // later one replaces it before asking, so it doesn't get the old answer.
    if (std::exchange(didStart_, true)) countLooks_ = {};
    if (auto answer = co_await screenCall(unreadCountLook(services, centre))) setUnreadCount(answer->unreadCount);
}

Task<UnreadCountEnvelope> NotificationCenterViewModel::unreadCountLook(std::shared_ptr<AppServices> services, CountLook side) {
    auto api = services->notificationsApi;
    return countLooks_.ask(side, "", [api] { return api->unreadCount(); });
}

void NotificationCenterViewModel::startRealtime(std::shared_ptr<AppServices> services) {
    services->socketClient.connect();
    realtimeTask_ = platform::spawn(listen(weak_from_this(), services));
}

Task<void> NotificationCenterViewModel::refreshUnreadCount(std::shared_ptr<AppServices> services) {
    if (auto answer = co_await screenCall(services->notificationsApi->unreadCount())) setUnreadCount(answer->unreadCount);
}


Task<void> NotificationCenterViewModel::loadList(std::shared_ptr<AppServices> services) {
    errorMessage = std::nullopt;
    // On a failure the earlier items stay, and the message lands in errorMessage, which was
    // cleared just before.
    auto page = co_await screenCall(services->notificationsApi->listNotifications(false, pageSize),
                                    {.busy = isLoading, .failure = errorMessage});
    if (!page) co_return;
    std::vector<NotificationSummary> shown;
    // The server may still list an item whose archive is under way; without this filter a reload
    // would bring the removed row back.
    for (auto& item : page->notifications)
        if (!archivingIds_.contains(item.id)) shown.push_back(std::move(item));
    items = std::move(shown);
}


void NotificationCenterViewModel::open(std::shared_ptr<AppServices> services) {
    isPresented = true;
    std::weak_ptr<NotificationCenterViewModel> weak = weak_from_this();
    platform::spawn([weak, services]() -> Task<void> {
        // The model is locked anew for each step, so the task doesn't keep it alive between the
        // two.
        if (auto model = weak.lock()) co_await model->loadList(services);
        if (auto model = weak.lock()) co_await model->refreshUnreadCount(services);
    });
}

bool NotificationCenterViewModel::isRead(const NotificationSummary& item) const {
    return item.read == true || locallyReadIds->contains(item.id);
}

Task<void> NotificationCenterViewModel::markRead(NotificationSummary item, std::shared_ptr<AppServices> services) {
    if (isRead(item)) co_return;
    locallyReadIds.mutate([&](auto& ids) { ids.insert(item.id); });
    setUnreadCount(*unreadCount - 1);
    // A refusal takes back the local mark only; the count is then asked for again in either case,
    // replacing the guess made above.
    if (!co_await screenCall(services->notificationsApi->markRead(item.id)))
        locallyReadIds.mutate([&](auto& ids) { ids.erase(item.id); });
    co_await refreshUnreadCount(services);
}


Task<void> NotificationCenterViewModel::archive(NotificationSummary item, std::shared_ptr<AppServices> services) {
    const auto& list = *items;
    auto found = std::find_if(list.begin(), list.end(), [&](const auto& n) { return n.id == item.id; });
    if (found == list.end()) co_return;
    if (archivingIds_.contains(item.id)) co_return;
    // Taken as a number before the list changes, because erasing invalidates the iterator.
    const std::size_t oldIndex = std::size_t(found - list.begin());
    const bool wasRead = isRead(item);
    const std::int64_t savedCount = *unreadCount;

    archivingIds_.insert(item.id);
    items.mutate([&](auto& v) { std::erase_if(v, [&](const auto& n) { return n.id == item.id; }); });
    if (!wasRead) setUnreadCount(*unreadCount - 1);

    std::optional<std::string> failure;
    const bool archived = (co_await screenCall(services->notificationsApi->archive(item.id),
                                               {.failure = failure, .whenCancelled = WhenCancelled::carryOn}))
                              .has_value();
    archivingIds_.erase(item.id);
    // Cancelled, the archive ends here: what follows is for a refusal.
    if (!archived && !failure) throw platform::CancellationError();
    if (archived) {
        errorMessage = std::nullopt;
        co_return;
    }
    // A reload meanwhile may have brought it back already.
    bool present = std::any_of(items->begin(), items->end(), [&](const auto& n) { return n.id == item.id; });
    if (!present) {
        // The list may have become shorter meanwhile: a row once at index 4 goes to the end, index
        // 3, of a list that now has three.
        items.mutate([&](auto& v) { v.insert(v.begin() + std::ptrdiff_t(std::min(oldIndex, v.size())), item); });
    }
    unreadCount = savedCount;
    errorMessage = failure;
}

Task<void> NotificationCenterViewModel::markAllRead(std::shared_ptr<AppServices> services) {
    auto savedIds = *locallyReadIds;
    auto savedCount = *unreadCount;
    // Only the loaded page can be marked here, but the count goes to 0 because the request covers
    // all notifications. The copies taken above put both back on a refusal.
    locallyReadIds.mutate([&](auto& ids) {
        for (const auto& item : *items) ids.insert(item.id);
    });
    unreadCount = 0;
    if (!co_await screenCall(services->notificationsApi->markAllRead())) {
        locallyReadIds = std::move(savedIds);
        unreadCount = savedCount;
    }
    co_await refreshUnreadCount(services);
}


} // namespace tundo
