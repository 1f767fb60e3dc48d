#pragma once

// The data side of the assistant sheet: for each of its five tabs the list
// (or, for the schedule, the day) it shows with its loading and error state,
// each tab's load, and the unread chat count of the floating button, kept
// current whenever a thread was marked read. One per showing of the sheet;
// main loop only. No load clears what is shown: a failure keeps the old
// records and sets the tab's error beside them.

#include "Platform/Runtime/Published.h"
#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/AgreementRecords.h"
#include "TundoCoreModel/ChatRecords.h"
#include "TundoCoreModel/ScheduleRecords.h"
#include "TundoCoreModel/TaskRecords.h"
#include "TundoCoreModel/TaskRequestRecords.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;
class AssistantController;
class TundoAgreementsApi;
class TundoChatApi;
class TundoScheduleApi;
class TundoTaskRequestsApi;
class TundoTasksApi;

// One list of the hub. Paging (hasMore, page, isLoadingMore) is the chats tab's only.
template <class T>
struct AssistantTabData {
    std::vector<T> items;
    bool isLoading = false;
    std::optional<std::string> error;
    bool hasMore = false;
    std::int64_t page = 1;
    bool isLoadingMore = false;

    friend bool operator==(const AssistantTabData&, const AssistantTabData&) = default;
};

struct AssistantScheduleState {
    std::optional<ScheduleDayResponse> response;
    bool isLoading = false;
    std::optional<std::string> error;

    friend bool operator==(const AssistantScheduleState&, const AssistantScheduleState&) = default;
};

class AssistantViewModel : public platform::ObservableObject, public std::enable_shared_from_this<AssistantViewModel> {
public:
    // Registers the observer of the unread notice, which holds the model weakly.
    static std::shared_ptr<AssistantViewModel> make(const std::shared_ptr<AppServices>& services);
    explicit AssistantViewModel(const AppServices& services);
    ~AssistantViewModel() override;

    const std::shared_ptr<AssistantController> controller;
    const std::shared_ptr<TundoChatApi> chatApi;
    const std::shared_ptr<TundoScheduleApi> scheduleApi;
    const std::shared_ptr<TundoAgreementsApi> agreementsApi;
    const std::shared_ptr<TundoTasksApi> tasksApi;
    const std::shared_ptr<TundoTaskRequestsApi> taskRequestsApi;

    platform::Published<AssistantTabData<ConversationDocument>> chats{this};
    platform::Published<AssistantScheduleState> schedule{this};
    platform::Published<AssistantTabData<AgreementDocument>> jobs{this};
    platform::Published<AssistantTabData<TaskRequestDocument>> bids{this};
    platform::Published<AssistantTabData<TaskDocument>> requests{this};

    static constexpr std::int64_t chatsPageSize = 50;
    static constexpr std::int64_t jobsLimit = 30;

    platform::Task<void> loadChats();
    // Nothing while a load runs or after the last page; repeats of shown
    // conversations are dropped.
    platform::Task<void> loadMoreChats();
    // Today on the device, in the device's time zone.
    platform::Task<void> loadSchedule();
    // The helper's scheduled and running agreements.
    platform::Task<void> loadJobs();
    // The user's own requests to do tasks.
    platform::Task<void> loadBids();
    // The user's own tasks still open.
    platform::Task<void> loadRequests();
    // Writes the server's count to the controller; a failure changes nothing.
    platform::Task<void> refreshUnreadCount();

    // "yyyy-MM-dd" in the time zone in force when it was first used.
    static std::string isoDateOnly(std::chrono::system_clock::time_point when);

private:
    platform::Subscription unreadObserver_;
};

} // namespace tundo
