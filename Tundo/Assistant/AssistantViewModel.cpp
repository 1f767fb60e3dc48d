/*
 * Loads the assistant's lists and the unread count through the API objects and publishes the
 * results. Each tab load follows the same path: mark the tab as loading and clear its error, await
 * the call, then write either the new records or the failure beside the old ones. The loads hold a
 * strong reference to the model while they wait, because the sheet may drop it before the answer
 * arrives. The unread count goes to the shared controller instead, so it outlasts this model.
 */
#include "Tundo/Assistant/AssistantViewModel.h"

#include "Platform/Runtime/NotificationCenter.h"
#include "Platform/Runtime/Spawn.h"
#include "Platform/Text/Formatting.h"
#include "Platform/UI/Localization.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Assistant/AssistantController.h"
#include "Tundo/Chat/ChatThreadModel.h"
#include "Tundo/Components/ScreenCall.h"
#include "TundoCoreNetwork/TundoAgreementsApi.h"
#include "TundoCoreNetwork/TundoChatApi.h"
#include "TundoCoreNetwork/TundoScheduleApi.h"
#include "TundoCoreNetwork/TundoTaskRequestsApi.h"
#include "TundoCoreNetwork/TundoTasksApi.h"

#include <unordered_set>

namespace tundo {

using namespace platform;

namespace {

// The jobs, bids and requests tabs: one call, its whole list, no paging.
template <class T, class Call>
Task<void> loadList(Published<AssistantTabData<T>>& tab, Call call) {
    // Changes the flags in place so that the items stay listed during the load. The tab is a
    // reference into the model, so the caller must keep the model alive until this coroutine ends.
    tab.mutate([](AssistantTabData<T>& t) {
        t.isLoading = true;
        t.error = std::nullopt;
    });
    std::optional<std::string> failure;
    // The call object is a by-value parameter and so lives in this coroutine's frame. That matters
    // because the callers pass coroutine lambdas that read their captured this from the object
    // while they run.
    auto items = co_await screenCall(call(), {.failure = failure, .whenCancelled = WhenCancelled::carryOn});
    // The positional values are items, isLoading, error, hasMore, page and isLoadingMore. An empty
    // answer is a success and clears the list; only a missing answer keeps the old items, together
    // with the failure text.
    if (items) tab = AssistantTabData<T>{std::move(*items), false, std::nullopt, false, 1, false};
    else tab = AssistantTabData<T>{tab->items, false, failure, false, 1, false};
}

} // namespace

AssistantViewModel::AssistantViewModel(const AppServices& services)
    : controller(services.assistantController),
      chatApi(services.chatApi),
      scheduleApi(services.scheduleApi),
      agreementsApi(services.agreementsApi),
      tasksApi(services.tasksApi),
      taskRequestsApi(services.taskRequestsApi) {}

// Registration happens here and not in the constructor because the weak pointer can only be taken
// once a shared pointer owns the model. A strong capture would form a cycle, as the model holds
// the subscription that holds the callback.
std::shared_ptr<AssistantViewModel> AssistantViewModel::make(const std::shared_ptr<AppServices>& services) {
    auto model = std::make_shared<AssistantViewModel>(*services);
    std::weak_ptr<AssistantViewModel> weak = model;
    model->unreadObserver_ = NotificationCenter::defaultCenter().observe(chatUnreadChanged, [weak](const Notification&) {
        spawn([weak]() -> Task<void> {
            if (auto self = weak.lock()) co_await self->refreshUnreadCount();
        });
    });
    return model;
}

AssistantViewModel::~AssistantViewModel() = default;

std::string AssistantViewModel::isoDateOnly(std::chrono::system_clock::time_point when) {
    static const std::string zone = currentTimeZone();
    // The fixed POSIX locale keeps the digits and calendar independent of the user's regional
    // settings, for example 2024-03-05.
    return formatDate(when, "yyyy-MM-dd", "en_US_POSIX", zone);
}

Task<void> AssistantViewModel::loadChats() {
    auto keep = shared_from_this();
    chats.mutate([](auto& c) {
        c.isLoading = true;
        c.error = std::nullopt;
    });
    std::optional<std::string> failure;
    auto answer = co_await screenCall(chatApi->listConversations(chatsPageSize, 1),
                                      {.failure = failure, .whenCancelled = WhenCancelled::carryOn});
    if (!answer) {
        // Items, page and hasMore are left alone, so the list stays visible and can still be paged
        // from where it stood.
        chats.mutate([&](auto& c) {
            c.isLoading = false;
            c.isLoadingMore = false;
            c.error = failure;
        });
        co_return;
    }
    // A success replaces the whole list with the first page, dropping later pages loaded before.
    // An answer without hasMore ends the paging, and one without a page number counts as page 1.
    chats = AssistantTabData<ConversationDocument>{answer->conversations.value_or(std::vector<ConversationDocument>{}),
                                                   false,
                                                   std::nullopt,
                                                   answer->hasMore.value_or(false),
                                                   answer->page.value_or(1),
                                                   false};
}

Task<void> AssistantViewModel::loadMoreChats() {
    auto keep = shared_from_this();
    if (!chats->hasMore || chats->isLoadingMore || chats->isLoading) co_return;
    // Set before the wait, so that a second call arriving while this one is suspended stops at the
    // check above.
    chats.mutate([](auto& c) { c.isLoadingMore = true; });
    const std::int64_t next = chats->page + 1;
    auto answer = co_await screenCall(chatApi->listConversations(chatsPageSize, next), {.whenCancelled = WhenCancelled::carryOn});
    if (!answer) {
        // Silent: the next time the end of the list shows, the same page is asked for.
        chats.mutate([](auto& c) { c.isLoadingMore = false; });
        co_return;
    }
    chats.mutate([&](AssistantTabData<ConversationDocument>& c) {
        // Pages can overlap when conversations move between two calls. With a and b shown and an
        // answer of b and c, only c is appended. A conversation without an id cannot be compared
        // and is always appended.
        std::unordered_set<std::string> shown;
        for (const auto& conversation : c.items)
            if (conversation.id) shown.insert(*conversation.id);
        for (auto& conversation : answer->conversations.value_or(std::vector<ConversationDocument>{}))
            if (!conversation.id || !shown.contains(*conversation.id)) c.items.push_back(std::move(conversation));
        c.hasMore = answer->hasMore.value_or(false);
        // The server's page number is preferred; without one, the number just asked for is stored,
        // so after page 1 it becomes 2 and the next call asks for 3.
        c.page = answer->page.value_or(next);
        c.isLoadingMore = false;
    });
}

Task<void> AssistantViewModel::loadSchedule() {
    auto keep = shared_from_this();
    schedule.mutate([](AssistantScheduleState& s) {
        s.isLoading = true;
        s.error = std::nullopt;
    });
    const std::string date = isoDateOnly(mainLoop().wallNow());
    const std::string tz = currentTimeZone();
    std::optional<std::string> failure;
    auto day = co_await screenCall(scheduleApi->getMyDaySchedule(date, tz), {.failure = failure, .whenCancelled = WhenCancelled::carryOn});
    // The day is replaced as a whole on success; on failure the earlier response, if there is one,
    // is carried over beside the error.
    if (day) schedule = AssistantScheduleState{std::move(*day), false, std::nullopt};
    else schedule = AssistantScheduleState{schedule->response, false, failure};
}

Task<void> AssistantViewModel::loadJobs() {
    auto keep = shared_from_this();
    co_await loadList(jobs, [this]() -> Task<std::vector<AgreementDocument>> {
        auto answer = co_await agreementsApi->listAgreements(std::string("helper"), std::string("scheduled,in_progress"), jobsLimit);
        // A missing list in an answer that did arrive is read as an empty one, so the tab shows
        // its empty block and not an error. Bids and requests do the same.
        co_return answer.agreements.value_or(std::vector<AgreementDocument>{});
    });
}

Task<void> AssistantViewModel::loadBids() {
    auto keep = shared_from_this();
    co_await loadList(bids, [this]() -> Task<std::vector<TaskRequestDocument>> {
        auto answer = co_await taskRequestsApi->listMyRequests();
        co_return answer.requests.value_or(std::vector<TaskRequestDocument>{});
    });
}

Task<void> AssistantViewModel::loadRequests() {
    auto keep = shared_from_this();
    co_await loadList(requests, [this]() -> Task<std::vector<TaskDocument>> {
        auto answer = co_await tasksApi->listMyTasks("open");
        co_return answer.tasks.value_or(std::vector<TaskDocument>{});
    });
}

// Runs on each unread notice and from the thread pane's callback. An answer without a count sets
// 0, whereas no answer leaves the last known number.
Task<void> AssistantViewModel::refreshUnreadCount() {
    auto keep = shared_from_this();
    auto answer = co_await screenCall(chatApi->getUnreadCount(), {.whenCancelled = WhenCancelled::carryOn});
    if (answer) controller->unreadCount = answer->count.value_or(0);
}

} // namespace tundo
