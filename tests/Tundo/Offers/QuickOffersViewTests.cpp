// The quick offers inbox over the scripted server: two lists fetched apart,
// their failures, the answers and the withdraw confirmation.

#include "Tundo/Offers/QuickOffersView.h"

#include "Platform/Runtime/Spawn.h"
#include "Platform/Text/Formatting.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/LocaleScope.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

const char* incomingPath = "/api/quick-offers/incoming";
const char* outgoingPath = "/api/quick-offers/outgoing";

// Wraps zero or more comma-separated offer objects in the envelope both endpoints answer with.
// list("") gives an empty offers array, which is a successful fetch with nothing in it, not a
// failure.
std::string list(const std::string& offers) { return R"({"offers": [)" + offers + "]}"; }

// Each test scripts the server answers first and then calls show(), because opening the screen
// already fetches both lists. ui stays null until show() has run, so nothing may use it earlier.
class QuickOffersViewTest : public ::testing::Test {
protected:
    // The tests match literal English such as "Outgoing" and "Withdraw this offer?", so the locale
    // is pinned. Members are built in declaration order, which puts this in place before the
    // harness is constructed.
    LocaleScope locale{"en_US"};
    AppHarness app;
    std::unique_ptr<ScreenDriver> ui;

    void SetUp() override { app.signIn(); }
    void show() {
        ui = app.show(NavigationStack(View(QuickOffersView{}).navigationDestination<Route>(
            [](const Route& route) { return Text("task screen " + route.taskId()); })));
        // Lets the opening fetches finish. A request that a test has put on hold stays pending
        // through this call.
        ui->settle();
    }
    // Counts the incoming fetches only. A test that must know the outgoing list was fetched again
    // counts that path itself.
    int loads() const { return app.server->count("GET", incomingPath); }
};

} // namespace

TEST_F(QuickOffersViewTest, BothListsAreFetchedWithoutAStatusAndShownPerTab) {
    // The two answers carry the title in different shapes, a flat task_title here and a nested
    // task.title in the outgoing one, and both must end up as the row's title.
    app.server->onData("GET", incomingPath, list(R"({"_id": "i1", "task_title": "Rake leaves", "other_user_name": "Ann", "status": "pending"})"));
    app.server->onData("GET", outgoingPath, list(R"({"_id": "o1", "task": {"title": "Walk Rex"}, "status": "pending"})"));
    // Holding just the incoming answer is enough to keep the spinner up, and it gives the test a
    // moment in which to see it.
    app.server->hold("GET", incomingPath);
    show();
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", incomingPath);
    ui->settle();
    // An empty query means no status filter was sent for either list.
    EXPECT_TRUE(app.server->last("GET", incomingPath).query.empty());
    EXPECT_TRUE(app.server->last("GET", outgoingPath).query.empty());
    EXPECT_EQ(ui->navigation().titleKey, "settings.quick_offers");
    EXPECT_TRUE(ui->exists(withText("Rake leaves")));
    EXPECT_TRUE(ui->exists(withText("Ann")));
    EXPECT_TRUE(ui->exists(withKey("friends.accept")));
    EXPECT_FALSE(ui->exists(withKey("quick_offers.cancel")));
    // The picker is found by the key of its incoming segment, while the choice itself is made by
    // the visible English text.
    ui->pick(withKey("quick_offers.incoming").first(), "Outgoing");
    EXPECT_TRUE(ui->exists(withText("Walk Rex")));
    EXPECT_TRUE(ui->exists(withKey("quick_offers.cancel")));
    EXPECT_FALSE(ui->exists(withKey("friends.accept")));
    EXPECT_EQ(loads(), 1);  // switching tabs fetches nothing
}

TEST_F(QuickOffersViewTest, EachListShowsItsOwnFailureAndRetryFetchesBoth) {
    app.server->onData("GET", incomingPath, list(""));
    app.server->onData("GET", outgoingPath, list(R"({"_id": "o1", "task_title": "Walk Rex"})"));
    // The last argument limits the error to one answer. The list scripted just before it then
    // serves the retry.
    app.server->onError("GET", outgoingPath, 500, "server_error", "Down", 1);
    show();
    // The incoming fetch worked and was empty, so its tab says so and shows nothing of the
    // outgoing failure.
    EXPECT_TRUE(ui->exists(withKey("quick_offers.empty")));
    ui->pick(withKey("quick_offers.incoming").first(), "Outgoing");
    EXPECT_TRUE(ui->exists(withKey("quick_offers.load_error")));
    // A failed list shows the screen's own text, not the message the server sent.
    EXPECT_FALSE(ui->exists(withText("Down")));
    ui->tap(withKey("common.retry"));
    // Retry was tapped on the outgoing tab, yet the incoming count goes from 1 to 2, so one retry
    // reloads both lists.
    EXPECT_EQ(loads(), 2);
    EXPECT_TRUE(ui->exists(withText("Walk Rex")));

    // A later failure keeps the rows of the last good fetch, without a notice.
    app.server->onError("GET", outgoingPath, 500, "server_error", "Down", 1);
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("Walk Rex")));
    EXPECT_FALSE(ui->exists(withKey("quick_offers.load_error")));
}

TEST_F(QuickOffersViewTest, AnActionDisablesEveryRowThenReloadsBothLists) {
    app.server->onData("GET", incomingPath,
                       list(R"({"_id": "i1", "task_title": "A", "status": "pending"}, {"_id": "i2", "task_title": "B", "status": "pending"})"));
    app.server->onData("GET", outgoingPath, list(""));
    app.server->onData("POST", "/api/quick-offers/i1/accept", "{}");
    show();
    // The hold keeps the accept in flight while the second row is examined.
    app.server->hold("POST", "/api/quick-offers/i1/accept");
    ui->tap(withKey("friends.accept").first());
    // nth counts from zero, so nth(1) is the decline button of i2, a row the running action does
    // not belong to.
    auto second = ui->find(withKey("quick_offers.decline").nth(1));
    EXPECT_FALSE(second.isEnabled());
    // Tapping the disabled button must send nothing, which the count of 0 for i2 confirms once
    // everything has settled.
    ui->tap(withKey("quick_offers.decline").nth(1));
    app.server->release("POST", "/api/quick-offers/i1/accept");
    ui->settle();
    EXPECT_EQ(app.server->count("POST", "/api/quick-offers/i1/accept"), 1);
    EXPECT_EQ(app.server->count("POST", "/api/quick-offers/i2/decline"), 0);
    // One fetch from opening the screen and one after the accept. The outgoing list is checked for
    // the same two.
    EXPECT_EQ(loads(), 2);
    EXPECT_EQ(app.server->count("GET", outgoingPath), 2);
    // The buttons must come back after the reload. There are still two rows because the scripted
    // incoming list has not changed.
    EXPECT_TRUE(ui->find(withKey("quick_offers.decline").nth(1)).isEnabled());
}

TEST_F(QuickOffersViewTest, AFailedActionLeavesItsTextUnderTheListUntilTheNextFailure) {
    app.server->onData("GET", incomingPath, list(R"({"_id": "i1", "task_title": "A", "status": "pending"})"));
    app.server->onData("GET", outgoingPath, list(""));
    app.server->onError("POST", "/api/quick-offers/i1/decline", 409, "conflict", "Already answered");
    app.server->onData("POST", "/api/quick-offers/i1/accept", "{}");
    show();
    ui->tap(withKey("quick_offers.decline"));
    EXPECT_TRUE(ui->exists(withText("Already answered")));
    // Only the opening fetch is counted: a failed action does not reload the lists.
    EXPECT_EQ(loads(), 1);
    ui->tap(withKey("friends.accept"));
    ui->pullToRefresh();
    // The text outlives both a successful accept and a manual refresh, so a change to when it is
    // cleared shows up here.
    EXPECT_TRUE(ui->exists(withText("Already answered")));
}

TEST_F(QuickOffersViewTest, WithdrawAsksFirstAndOnlyTheDestructiveChoiceSendsTheDelete) {
    app.server->onData("GET", incomingPath, list(""));
    app.server->onData("GET", outgoingPath, list(R"({"_id": "o1", "task_title": "Walk Rex", "status": "pending"})"));
    app.server->onData("DELETE", "/api/quick-offers/o1", "{}");
    show();
    ui->pick(withKey("quick_offers.incoming").first(), "Outgoing");
    ui->tap(withKey("quick_offers.cancel"));
    auto dialog = ui->alert();
    // ASSERT rather than EXPECT, because the following lines dereference the optional. The size
    // check guards the two index accesses in the same way.
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->title, "Withdraw this offer?");
    EXPECT_EQ(dialog->message, "This withdraws your pending offer from the task owner.");
    ASSERT_EQ(dialog->actions.size(), 2u);
    EXPECT_EQ(dialog->actions[0].role, ButtonRole::destructive);
    EXPECT_EQ(dialog->actions[1].role, ButtonRole::cancel);
    // Closing the dialog without a choice must leave the offer alone, so the DELETE count is still
    // 0.
    EXPECT_TRUE(ui->dismissDialog());
    EXPECT_EQ(app.server->count("DELETE", "/api/quick-offers/o1"), 0);

    ui->tap(withKey("quick_offers.cancel"));
    // The action is chosen by its label and lands on the destructive one at index 0, as the DELETE
    // count of 1 shows.
    ui->chooseAlertAction("Cancel");  // the first: withdraw
    EXPECT_FALSE(ui->alert().has_value());
    EXPECT_EQ(app.server->count("DELETE", "/api/quick-offers/o1"), 1);
}

TEST_F(QuickOffersViewTest, TitleLinkAndStatusRules) {
    // Offer a has empty strings where b leaves the fields out. Tapping the fallback title ends at
    // b's nested task id t2, not at a's t1. The capital in "Pending" is enough to keep the accept
    // button away.
    app.server->onData("GET", incomingPath,
                       list(R"({"_id": "a", "task_title": "", "task_id": "", "task": {"_id": "t1"}, "status": "Pending"},)"
                            R"({"_id": "b", "task": {"_id": "t2"}, "status": "declined"})"));
    app.server->onData("GET", outgoingPath, list(""));
    show();
    EXPECT_TRUE(ui->exists(withKey("quick_offers.fallback_title")));
    EXPECT_FALSE(ui->exists(withKey("friends.accept")));  // neither is exactly "pending"
    ui->tap(withKey("quick_offers.fallback_title"));
    EXPECT_TRUE(ui->exists(withText("task screen t2")));
}

TEST(QuickOffersAmount, MoneyHourlyAndTheCap) {
    LocaleScope locale{"en_US"};
    // With hourly pricing, 25 reads "$25 CAD/hr" and a max_spend of 200 adds the cap after a
    // middle dot. A missing currency reads as CAD. "Hourly" with a capital is not hourly, so the
    // suffix goes. A budget without an amount gives no text at all, even with a min of 5.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {R"({"proposal": {"comp": {"amount": 25, "currency": "CAD", "pricing_type": "hourly", "max_spend": 200}}})",
         "$25 CAD/hr \u00B7 max $200 CAD"},
        {R"({"proposal": {"comp": {"amount": 25, "pricing_type": "hourly"}}})", "$25 CAD/hr"},
        {R"({"proposal": {"comp": {"amount": 25, "pricing_type": "Hourly", "mode": "budget"}}})", "$25 CAD"},
        {R"({"proposal": {"comp": {"mode": "budget", "budget": {"min": 5}}}})", std::nullopt},
    };
    for (const auto& [json, text] : cases) {
        SCOPED_TRACE(json);
        EXPECT_EQ(QuickOffersView::amountText(TundoCoders::decode<OfferDocument>(json)), text);
    }
}

TEST(QuickOffersViewModel, AnOvertakenLoadIsDiscardedWhole) {
    AppHarness app;
    app.signIn();
    app.server->onData("GET", incomingPath, list(R"({"_id": "new"})"));
    app.server->onData("GET", outgoingPath, list(""));
    // The single error goes to the first load's request, and the second load's request gets the
    // list with "new".
    app.server->onError("GET", incomingPath, 500, "server_error", "Down", 1);
    app.server->hold("GET", incomingPath);
    auto m = std::make_shared<QuickOffersViewModel>(app.services);
    platform::spawn(m->load());
    // Running until idle here makes the first load reach the held request before the second one
    // starts, which fixes the order the test depends on.
    app.runtime.runUntilIdle();
    platform::spawn(m->load());
    app.runtime.runUntilIdle();
    // Both loads finish after this release. Had the first one's 500 been applied,
    // incomingLoadFailed would be true.
    app.server->release("GET", incomingPath);
    app.runtime.runUntilIdle();
    // The first load's failure is not applied; the second's list is.
    EXPECT_FALSE(*m->incomingLoadFailed);
    ASSERT_EQ(m->incoming->size(), 1u);
    EXPECT_EQ(m->incoming->front().id, "new");
    // Discarding the first load must not leave the loading flag stuck on.
    EXPECT_FALSE(*m->isLoading);
}
