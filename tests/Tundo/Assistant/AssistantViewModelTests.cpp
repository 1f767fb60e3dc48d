// The assistant hub's view model: each tab's load, paging of the chats, and
// the unread count.

#include "Tundo/Assistant/AssistantViewModel.h"

#include "Platform/Runtime/NotificationCenter.h"
#include "Platform/Text/Formatting.h"
#include "Tundo/Assistant/AssistantController.h"
#include "Tundo/Chat/ChatThreadModel.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace std::chrono_literals;

namespace {

// The test server keeps answers, holds and counts by method and path alone. One stub therefore
// serves each page of the chats, and the page asked for has to be read from the recorded query.
constexpr const char* chatsPath = "/api/chat/conversations";
constexpr const char* unreadPath = "/api/chat/unread-count";

// Builds a chats answer. An empty id makes an object without an id, and the tail is raw JSON for
// further members: {"c1", ""} with the tail "page":2 gives
// {"conversations":[{"id":"c1"},{}],"page":2}.
std::string conversations(std::initializer_list<const char*> ids, const std::string& tail = "") {
    std::string list;
    for (const char* id : ids) list += std::string(list.empty() ? "" : ",") + (*id ? R"({"id":")" + std::string(id) + "\"}" : "{}");
    return R"({"conversations":[)" + list + "]" + (tail.empty() ? "" : "," + tail) + "}";
}

// Keeps the ids optional, so that a conversation without one still shows in the compared list.
std::vector<std::optional<std::string>> ids(const AssistantTabData<ConversationDocument>& tab) {
    std::vector<std::optional<std::string>> out;
    for (const auto& c : tab.items) out.push_back(c.id);
    return out;
}

// Tests the model without a screen: a test sets the server's answer, runs a load and reads the
// published state.
class AssistantViewModelTest : public ::testing::Test {
protected:
    AppHarness app;
    std::shared_ptr<AssistantViewModel> vm;

    // The zone is pinned before the model exists, because the schedule load sends both a zone and
    // a date worked out in one.
    void SetUp() override {
        platform::setCurrentTimeZoneOverride("UTC");
        app.signIn();
        vm = AssistantViewModel::make(app.services);
    }
    void TearDown() override { platform::setCurrentTimeZoneOverride(std::nullopt); }

    void run(platform::Task<void> task) { platform::runBlocking(std::move(task)); }
    // Starts without waiting, for loads that are held.
    void start(std::function<platform::Task<void>()> task) {
        platform::spawn(std::move(task));
        // Lets the task run until it waits for its held answer. By then the request has been
        // counted and the loading flag is set, which the tests rely on next.
        app.runtime.runUntilIdle();
    }
};

} // namespace

TEST_F(AssistantViewModelTest, StartsWithEveryTabEmpty) {
    const AssistantTabData<ConversationDocument> fresh{};
    EXPECT_EQ(*vm->chats, fresh);
    EXPECT_TRUE(vm->jobs->items.empty() && vm->bids->items.empty() && vm->requests->items.empty());
    // Pages count from 1, so even a tab that never loaded stands at page 1.
    EXPECT_EQ(vm->jobs->page, 1);
    EXPECT_FALSE(vm->jobs->isLoading || vm->jobs->hasMore || vm->jobs->isLoadingMore || vm->jobs->error);
    EXPECT_EQ(*vm->schedule, AssistantScheduleState{});
}

// With neither page nor has_more in the answer, the model stays at page 1 and takes the list as
// complete. Asking for more then returns without a request, and the count stays at 1.
TEST_F(AssistantViewModelTest, AChatsAnswerWithoutPagingIsTheLastPage) {
    app.server->onData("GET", chatsPath, conversations({"c1", "c2"}));
    run(vm->loadChats());
    EXPECT_EQ(ids(*vm->chats), (std::vector<std::optional<std::string>>{"c1", "c2"}));
    EXPECT_FALSE(vm->chats->hasMore);
    EXPECT_EQ(vm->chats->page, 1);
    EXPECT_EQ(app.server->last("GET", chatsPath).query, (std::map<std::string, std::string>{{"limit", "50"}, {"page", "1"}}));
    run(vm->loadMoreChats());
    EXPECT_EQ(app.server->count("GET", chatsPath), 1);
}

// The first answer calls itself page 3, and the model believes it over the page it asked for, so
// the next request is for page 4.
TEST_F(AssistantViewModelTest, NextPagesDropRepeatsOfShownConversationsOnly) {
    app.server->onData("GET", chatsPath, conversations({"c1", "c2"}, R"("page":3,"has_more":true)"));
    run(vm->loadChats());
    app.server->onData("GET", chatsPath, conversations({"c2", "c3", "", "c1", "c3"}, R"("has_more":true)"));
    run(vm->loadMoreChats());
    EXPECT_EQ(app.server->last("GET", chatsPath).query.at("page"), "4");
    // Shown were c1 and c2, so both are dropped from the new page. The one without an id cannot be
    // matched and stays. c3 stays twice, because new entries are compared with those already shown
    // and not with each other.
    EXPECT_EQ(ids(*vm->chats), (std::vector<std::optional<std::string>>{"c1", "c2", "c3", std::nullopt, "c3"}));
    EXPECT_EQ(vm->chats->page, 4);  // the answer named none
    EXPECT_TRUE(vm->chats->hasMore);
}

TEST_F(AssistantViewModelTest, ANextPageIsNotAskedForWhileALoadRunsOrAfterTheLast) {
    app.server->onData("GET", chatsPath, conversations({"c1"}, R"("page":1,"has_more":true)"));
    run(vm->loadChats());

    app.server->hold("GET", chatsPath);
    start([this] { return vm->loadChats(); });
    // Returns at once without a request, since a full load would replace the list that the next
    // page belongs to.
    run(vm->loadMoreChats());  // a full load is running
    EXPECT_EQ(app.server->count("GET", chatsPath), 2);
    app.server->release("GET", chatsPath);
    app.runtime.runUntilIdle();

    // The reload above got the same answer with has_more set, so a next page is still open to be
    // asked for. The hold has to be set again after the release.
    app.server->hold("GET", chatsPath);
    start([this] { return vm->loadMoreChats(); });
    // The second call finds the first one still running and sends nothing. The count of 3 is the
    // first load, the reload and one next page.
    start([this] { return vm->loadMoreChats(); });
    EXPECT_EQ(app.server->count("GET", chatsPath), 3);
    app.server->release("GET", chatsPath);
    app.runtime.runUntilIdle();
    EXPECT_FALSE(vm->chats->isLoadingMore);
}

TEST_F(AssistantViewModelTest, AFailedNextPageChangesNothingAndIsAskedForAgain) {
    app.server->onData("GET", chatsPath, conversations({"c1"}, R"("page":2,"has_more":true)"));
    run(vm->loadChats());
    const auto before = *vm->chats;
    app.server->onError("GET", chatsPath, 500, "server_error", "Nope");
    run(vm->loadMoreChats());
    // Compares the whole state, so a failed next page may not even set the error, unlike a failed
    // full load. The page also stays at 2, which is why the next try asks for 3 again.
    EXPECT_EQ(*vm->chats, before);
    run(vm->loadMoreChats());
    EXPECT_EQ(app.server->last("GET", chatsPath).query.at("page"), "3");
}

// A failed full load keeps the items and ends the loading state, but publishes the server's
// message, so a tab can show the old list with a notice.
TEST_F(AssistantViewModelTest, FailedListLoadsKeepWhatIsShownAndSetTheError) {
    app.server->onData("GET", "/api/agreements", R"({"agreements":[{"id":"a1"}]})");
    run(vm->loadJobs());
    EXPECT_EQ(app.server->last("GET", "/api/agreements").query,
              (std::map<std::string, std::string>{{"role", "helper"}, {"status", "scheduled,in_progress"}, {"limit", "30"}}));
    app.server->onError("GET", "/api/agreements", 500, "server_error", "");
    run(vm->loadJobs());
    ASSERT_EQ(vm->jobs->items.size(), 1u);
    // The error has to be present though its text is empty, because the tabs go by its presence.
    EXPECT_EQ(vm->jobs->error, "");  // an empty message, not none
    EXPECT_FALSE(vm->jobs->isLoading);
    EXPECT_FALSE(vm->jobs->hasMore);
    EXPECT_EQ(vm->jobs->page, 1);

    app.server->onError("GET", chatsPath, 500, "server_error", "Chats down");
    run(vm->loadChats());
    EXPECT_EQ(vm->chats->error, "Chats down");
}

TEST_F(AssistantViewModelTest, BidsAndRequestsComeFromTheUsersOwnLists) {
    app.server->onData("GET", "/api/task-requests/mine", R"({"requests":[{"id":"r1","task_id":"t1"}]})");
    // An answer without the list counts as an empty list and not as a failure.
    app.server->onData("GET", "/api/tasks/mine", "{}");
    run(vm->loadBids());
    run(vm->loadRequests());
    EXPECT_EQ(vm->bids->items.size(), 1u);
    EXPECT_TRUE(vm->requests->items.empty());
    EXPECT_FALSE(vm->requests->error);
    EXPECT_EQ(app.server->last("GET", "/api/tasks/mine").query, (std::map<std::string, std::string>{{"status", "open"}}));
}

// The expected date comes from the virtual clock, not from the day the test is run.
TEST_F(AssistantViewModelTest, TheScheduleAsksForTodayAndKeepsTheDayWhenAReloadFails) {
    app.server->onData("GET", "/api/schedule/my/day", R"({"date":"2026-06-15"})");
    run(vm->loadSchedule());
    EXPECT_EQ(app.server->last("GET", "/api/schedule/my/day").query,
              (std::map<std::string, std::string>{{"date", "2026-06-15"}, {"tz", "UTC"}}));
    app.server->onError("GET", "/api/schedule/my/day", 500, "server_error", "Schedule down");
    run(vm->loadSchedule());
    ASSERT_TRUE(vm->schedule->response);
    EXPECT_EQ(vm->schedule->response->date, "2026-06-15");
    EXPECT_EQ(vm->schedule->error, "Schedule down");

    // A new zone goes out at once; the date keeps the zone the formatter began with.
    app.runtime.loop().setWallTime(std::chrono::sys_days{std::chrono::year{2026} / 6 / 16} + 2h);
    // The clock now stands at 02:00 UTC on 16 June, which is 22:00 on 15 June in Toronto. The two
    // zones give different dates, so the expected 2026-06-16 shows that the date still follows UTC
    // while tz already names the new zone.
    platform::setCurrentTimeZoneOverride("America/Toronto");
    app.server->onData("GET", "/api/schedule/my/day", "{}");
    run(vm->loadSchedule());
    EXPECT_EQ(app.server->last("GET", "/api/schedule/my/day").query,
              (std::map<std::string, std::string>{{"date", "2026-06-16"}, {"tz", "America/Toronto"}}));
}

TEST_F(AssistantViewModelTest, TheUnreadCountFollowsTheServerAndTheNotice) {
    auto& hub = *app.services->assistantController;
    app.server->onData("GET", unreadPath, R"({"count":4})");
    run(vm->refreshUnreadCount());
    EXPECT_EQ(*hub.unreadCount, 4);
    app.server->onError("GET", unreadPath, 500, "server_error", "Down");
    run(vm->refreshUnreadCount());
    // A failed refresh leaves the last known count standing and does not reset it to zero.
    EXPECT_EQ(*hub.unreadCount, 4);
    // An answer without a count means 0, so the fall from 4 to 0 proves that the notice led to a
    // new request.
    app.server->onData("GET", unreadPath, "{}");
    platform::NotificationCenter::defaultCenter().post(chatUnreadChanged);
    // The notice only starts the refresh; the loop has to run before its answer can reach the
    // controller.
    app.runtime.runUntilIdle();
    EXPECT_EQ(*hub.unreadCount, 0);

    const int asked = app.server->count("GET", unreadPath);
    // Drops the fixture's hold on the model. If the notice's observer kept the model alive, the
    // second post would send another request and raise the count.
    vm.reset();
    platform::NotificationCenter::defaultCenter().post(chatUnreadChanged);
    app.runtime.runUntilIdle();
    EXPECT_EQ(app.server->count("GET", unreadPath), asked);
}
