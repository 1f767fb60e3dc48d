// The offers inbox over the scripted server: the load and its tabs, the
// answers of a card, and the counter-offer sent as a new offer.

#include "Tundo/Offers/OffersView.h"

#include "Platform/Runtime/Spawn.h"
#include "Tundo/Shell/NavigationPathHolder.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// `extra` holds further members without braces or a leading comma. offerJson("a", "u2", "me")
// alone gives an offer with just its id, sender and receiver, which is enough for the split into
// tabs.
std::string offerJson(const std::string& id, const std::string& from, const std::string& to, const std::string& extra = "") {
    return R"({"_id": ")" + id + R"(", "from_user_id": ")" + from + R"(", "to_user_id": ")" + to + R"(")" +
           (extra.empty() ? "" : ", " + extra) + "}";
}

std::string offersData(const std::vector<std::string>& offers) {
    std::string list;
    for (const auto& o : offers) list += (list.empty() ? "" : ", ") + o;
    return R"({"offers": [)" + list + "]}";
}

// A fragment for offerJson's `extra`, not a whole object. Its status, direction and task_id
// together make the accept, decline, counter and revision buttons appear on an incoming offer, and
// its proposal supplies the 50 and the EUR that the counter-offer tests expect to find.
const std::string pendingCounterable =
    R"("task_id": "t1", "status": "pending", "direction": "helper_to_buyer", "task": {"title": "Fix the fence"},)"
    R"( "proposal": {"comp": {"mode": "fixed", "amount": 50, "currency": "EUR"}})";

class OffersViewTest : public ::testing::Test {
protected:
    AppHarness app;
    // Declared after the harness, so the screen is destroyed before the services it uses.
    std::unique_ptr<ScreenDriver> ui;

    void SetUp() override {
        app.signIn();
        // The inbox compares each offer's two user ids with this one, so "me" in the offers below
        // stands for the signed-in user. A test that wants the identity to fail puts a single-use
        // error in front of this standing answer.
        app.server->onData("GET", "/api/auth/me", R"({"user_id": "me"})");
    }
    void show() {
        // The destination shows the task id of the route it was given, so a test can read from the
        // screen which task was opened.
        ui = app.show(NavigationStack(View(OffersView{}).navigationDestination<Route>(
            [](const Route& route) { return Text("task screen " + route.taskId()); })));
        ui->settle();
    }
    void showTask(const std::string& taskId) {
        ui = app.show(NavigationStack(View(OffersView(taskId))));
        ui->settle();
    }
    // A standing answer, used for every load until it is replaced. A single-use answer or error
    // registered for the same path is consumed first, which is how tests make one load fail and
    // the next succeed.
    void serve(const std::vector<std::string>& offers) { app.server->onData("GET", "/api/offers", offersData(offers)); }
    // Counts GET requests alone: counter-offers are posted to the same path and must not be
    // mistaken for reloads.
    int offerLoads() const { return app.server->count("GET", "/api/offers"); }
};

} // namespace

// A task's page opens the offers of that task, in both directions, and no other.
TEST_F(OffersViewTest, OpenedForATaskItListsThatTasksOffersOnly) {
    // Offer a names its task by task_id and b by the embedded task's _id; both have to match.
    // Offer c belongs to another task, and d names none, so it must be left out, not treated as a
    // match.
    serve({offerJson("a", "u2", "me", R"("task_id": "t1", "task_title": "Paint the shed")"),
           offerJson("b", "me", "u2", R"("task": {"_id": "t1"}, "task_title": "Paint the shed again")"),
           offerJson("c", "u4", "me", R"("task_id": "t2", "task_title": "Mow")"), offerJson("d", "u5", "me", R"("task_title": "No task")")});
    showTask("t1");
    // The counts are taken after the filter: without it, c and d would raise the incoming count to
    // 3.
    EXPECT_TRUE(ui->exists(withText("Incoming (1)")));
    EXPECT_TRUE(ui->exists(withText("Outgoing (1)")));
    EXPECT_TRUE(ui->exists(withText("Paint the shed")));
    EXPECT_FALSE(ui->exists(withText("Mow")));
    EXPECT_FALSE(ui->exists(withText("No task")));
}

TEST_F(OffersViewTest, TheFirstDisplayWaitsThenSplitsTheOffersIntoTabs) {
    serve({offerJson("a", "u2", "me", R"("task_title": "Paint the shed")"), offerJson("b", "me", "u3", R"("task_title": "Walk Rex")"),
           offerJson("c", "u4", "me", R"("task_title": "Mow")")});
    // Held before the screen opens; otherwise settling would finish the load and the spinner could
    // not be seen.
    app.server->hold("GET", "/api/offers");
    show();
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", "/api/offers");
    ui->settle();

    // This limit is also the number at which the tab titles begin to mark their counts as
    // incomplete.
    EXPECT_EQ(app.server->last("GET", "/api/offers").query.at("limit"), "100");
    EXPECT_EQ(ui->navigation().titleKey, "offers.title");
    EXPECT_TRUE(ui->exists(withText("Incoming (2)")));
    EXPECT_TRUE(ui->exists(withText("Outgoing (1)")));
    EXPECT_TRUE(ui->exists(withText("Paint the shed")));
    EXPECT_TRUE(ui->exists(withText("Mow")));
    EXPECT_FALSE(ui->exists(withText("Walk Rex")));
    ui->pick(withKey("offers.tab"), "Outgoing (1)");
    EXPECT_TRUE(ui->exists(withText("Walk Rex")));
    EXPECT_FALSE(ui->exists(withText("Mow")));
}

TEST_F(OffersViewTest, TabTitlesMarkAFullFetchAndTheSplitIsByTheTwoIdsAlone) {
    struct Case {
        const char* name;
        int fetched;
        const char* incoming;
        const char* outgoing;
    };
    // One offer to and from the user, one naming neither, the rest to others.
    const Case cases[] = {{"99 fetched", 99, "Incoming (1)", "Outgoing (1)"}, {"100 fetched", 100, "Incoming (1+)", "Outgoing (1+)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> offers{offerJson("self", "me", "me"), offerJson("none", "x", "y")};
        // Starts at 2 because two offers are already in the list, so its size ends up exactly
        // c.fetched.
        for (int i = 2; i < c.fetched; ++i) offers.push_back(offerJson("o" + std::to_string(i), "x", "z"));
        serve(offers);
        show();
        EXPECT_TRUE(ui->exists(withText(c.incoming)));
        EXPECT_TRUE(ui->exists(withText(c.outgoing)));
    }
}

TEST_F(OffersViewTest, AFailedIdentityWithoutAKnownUserAsksForARetry) {
    serve({offerJson("a", "u2", "me", R"("task_title": "Paint")")});
    // Fails once; the retry then reaches the standing identity answer.
    app.server->onError("GET", "/api/auth/me", 500, "server_error", "Down", 1);
    show();
    // The offers did arrive, but without the user's id they cannot be divided into incoming and
    // outgoing, so the retry prompt takes the place of the list.
    EXPECT_TRUE(ui->exists(withKey("offers.identity_failed")));
    EXPECT_FALSE(ui->exists(withText("Paint")));
    ui->tap(withKey("common.retry"));
    EXPECT_TRUE(ui->exists(withText("Paint")));

    // Once the user is known, a failed identity keeps the lists working.
    app.server->onError("GET", "/api/auth/me", 500, "server_error", "Down", 1);
    ui->pullToRefresh();
    // Opening, the retry and the pull make three: the retry fetches the offers again as well as
    // the identity.
    EXPECT_EQ(offerLoads(), 3);
    EXPECT_TRUE(ui->exists(withText("Paint")));
    EXPECT_FALSE(ui->exists(withKey("offers.identity_failed")));
}

TEST_F(OffersViewTest, AFailedLoadShowsItsTextOnlyWhileNoOffersAreHeld) {
    app.server->onError("GET", "/api/offers", 503, "server_error", "Offers are resting", 1);
    show();
    EXPECT_TRUE(ui->exists(withText("Offers are resting")));
    serve({offerJson("a", "u2", "me", R"("task_title": "Paint")")});
    ui->tap(withKey("common.retry"));
    EXPECT_TRUE(ui->exists(withText("Paint")));

    // Offers are held now, so a failed refresh leaves them on the screen and its error text is not
    // shown.
    app.server->onError("GET", "/api/offers", 503, "server_error", "Offers are resting", 1);
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("Paint")));
    EXPECT_FALSE(ui->exists(withText("Offers are resting")));
}

TEST_F(OffersViewTest, AFailedOffersCallDoesNotWaitForTheIdentity) {
    app.server->onError("GET", "/api/offers", 503, "server_error", "Offers are resting");
    // Only the identity is held back. If the screen waited for both calls before looking at either
    // result, it would still show the spinner here, not the error.
    app.server->hold("GET", "/api/auth/me");
    show();
    EXPECT_TRUE(ui->exists(withText("Offers are resting")));
    EXPECT_FALSE(ui->exists(ofKind(ViewKind::progress)));
    // Lets the held identity call finish before the test ends.
    app.server->release("GET", "/api/auth/me");
    ui->settle();
}

TEST_F(OffersViewTest, AnAnswerIsSentThenTheInboxReloads) {
    const std::pair<const char*, const char*> answers[] = {
        {"friends.accept", "/api/offers/o1/accept"},
        {"friends.decline", "/api/offers/o1/decline"},
        {"offers.request_revision", "/api/offers/o1/request-revision"},
    };
    // The server goes on returning the offer as pending, so after each reload the buttons are
    // there again for the next answer in the loop.
    serve({offerJson("o1", "u2", "me", pendingCounterable)});
    show();
    for (const auto& [button, path] : answers) {
        SCOPED_TRACE(button);
        app.server->onData("POST", path, "{}");
        const int loadsBefore = offerLoads();
        ui->tap(withKey(button));
        EXPECT_EQ(app.server->count("POST", path), 1);
        EXPECT_FALSE(app.server->last("POST", path).body.has_value());
        EXPECT_EQ(offerLoads(), loadsBefore + 1);
        EXPECT_FALSE(ui->alert().has_value());
    }
    // The plain accept path is the one used here; the helper's variant must not be called for an
    // offer from a helper to a buyer.
    EXPECT_EQ(app.server->count("POST", "/api/offers/o1/accept-by-helper"), 0);
}

TEST_F(OffersViewTest, AFailedAnswerShowsTheAlertAndDoesNotReload) {
    serve({offerJson("o1", "u2", "me", pendingCounterable)});
    app.server->onError("POST", "/api/offers/o1/accept", 409, "conflict", "Already taken");
    show();
    // Held so that the state between the tap and the reply can be observed; without it the reply
    // would already be in.
    app.server->hold("POST", "/api/offers/o1/accept");
    ui->tap(withKey("friends.accept"));
    // While the answer is in flight every answer of the card waits.
    EXPECT_FALSE(ui->find(withKey("friends.decline")).isEnabled());
    EXPECT_FALSE(ui->find(withKey("offers.counter")).isEnabled());
    app.server->release("POST", "/api/offers/o1/accept");
    ui->settle();
    auto alert = ui->alert();
    ASSERT_TRUE(alert.has_value());
    EXPECT_EQ(alert->title, "Error");
    EXPECT_EQ(alert->message, "Already taken");
    // Still the single load from opening: a reload follows a successful answer, not a failed one.
    EXPECT_EQ(offerLoads(), 1);
    ui->chooseAlertAction("OK");
    EXPECT_FALSE(ui->alert().has_value());
    // Acting ends with the failure, so the user can choose another answer.
    EXPECT_TRUE(ui->find(withKey("friends.decline")).isEnabled());
}

TEST_F(OffersViewTest, ACounterOfferIsPrefilledAndSentAsANewOfferToTheSender) {
    serve({offerJson("o1", "u2", "me", pendingCounterable)});
    app.server->onData("POST", "/api/offers", "{}");
    show();
    ui->tap(withKey("offers.counter"));
    // Looked up in the top layer, so the field has to be on the sheet and not on the inbox beneath
    // it.
    EXPECT_EQ(ui->find(withKey("direct_invoice.amount").inTopLayer()).value(), "50");
    EXPECT_TRUE(ui->exists(withText("Currency: EUR").inTopLayer()));
    // A decimal comma is accepted as well as a point: "62,5" is sent as 62.5.
    ui->replaceText(withKey("direct_invoice.amount"), "62,5");
    ui->typeText(withKey("offers.note_placeholder"), "  Can do Friday \n");
    ui->tap(withKey("common.send"));

    const auto& sent = app.server->last("POST", "/api/offers");
    // The receiver is the sender of the original offer, u2, and the currency comes from its
    // proposal. The note goes out without its surrounding spaces and line break.
    EXPECT_EQ(sent.body, R"({"task_id":"t1","to_user_id":"u2","message":"Can do Friday","comp":{"mode":"fixed","amount":62.5,"currency":"EUR"}})");
    const auto key = sent.headers.value("Idempotency-Key");
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->size(), 36u);
    EXPECT_TRUE(ui->presentations().empty());
    // One load from opening and one after the successful send.
    EXPECT_EQ(offerLoads(), 2);

    // The next counter-offer starts from the offer again, not from the texts sent.
    ui->tap(withKey("offers.counter"));
    EXPECT_EQ(ui->find(withKey("direct_invoice.amount")).value(), "50");
    EXPECT_EQ(ui->find(withKey("offers.note_placeholder")).value(), "");
}

TEST_F(OffersViewTest, AFailedCounterOfferKeepsTheSheetAndShowsTheAlertOnIt) {
    serve({offerJson("o1", "u2", "me", pendingCounterable)});
    app.server->onError("POST", "/api/offers", 422, "invalid", "Amount too low");
    show();
    ui->tap(withKey("offers.counter"));
    ui->typeText(withKey("offers.note_placeholder"), "Hi");
    ui->tap(withKey("common.send"));
    ASSERT_TRUE(ui->alert().has_value());
    EXPECT_EQ(ui->alert()->message, "Amount too low");
    ui->chooseAlertAction("OK");
    // Closing the alert must not close the sheet, and the typed note has to survive so the user
    // can correct the amount and send again.
    EXPECT_EQ(ui->presentations().size(), 1u);
    EXPECT_EQ(ui->find(withKey("offers.note_placeholder")).value(), "Hi");
    // A second send is a new request with a key of its own.
    ui->tap(withKey("common.send"));
    auto sends = app.server->requestsTo("POST", "/api/offers");
    ASSERT_EQ(sends.size(), 2u);
    EXPECT_NE(sends[0].headers.value("Idempotency-Key"), sends[1].headers.value("Idempotency-Key"));
}

TEST_F(OffersViewTest, SendIsEnabledOnlyForAPositiveAmount) {
    serve({offerJson("o1", "u2", "me", pendingCounterable)});
    show();
    ui->tap(withKey("offers.counter"));
    // Text that is no number, an empty field, zero and a negative amount all keep the button
    // disabled; a positive decimal enables it.
    const std::pair<const char*, bool> amounts[] = {{"", false}, {"0", false}, {"-5", false}, {"abc", false}, {"12.50", true}};
    for (const auto& [text, enabled] : amounts) {
        SCOPED_TRACE(text);
        ui->replaceText(withKey("direct_invoice.amount"), text);
        EXPECT_EQ(ui->find(withKey("common.send")).isEnabled(), enabled);
    }
    // Cancel closes without sending and keeps the typed texts in the inbox.
    ui->tap(withKey("common.cancel"));
    EXPECT_TRUE(ui->presentations().empty());
    EXPECT_EQ(app.server->count("POST", "/api/offers"), 0);
}

TEST_F(OffersViewTest, ViewTaskPushesTheTaskDetailRoute) {
    serve({offerJson("o1", "u2", "me", pendingCounterable)});
    show();
    ui->tap(withKey("receipts.view_task"));
    EXPECT_EQ(ui->navigation().depth, 1u);
    EXPECT_TRUE(ui->exists(withText("task screen t1")));
}

TEST_F(OffersViewTest, EmptyTabsExplainThemselves) {
    serve({});
    show();
    EXPECT_TRUE(ui->exists(withKey("offers.empty_incoming")));
    EXPECT_TRUE(ui->exists(withLabel("No offers")));
    // The tab is chosen by its full title, count included, so this also checks that the outgoing
    // count is 0.
    ui->pick(withKey("offers.tab"), "Outgoing (0)");
    EXPECT_TRUE(ui->exists(withKey("offers.empty_outgoing_body")));
}

// ---- the view model -----------------------------------------------------------

namespace {

class OffersViewModelTest : public ::testing::Test {
protected:
    AppHarness app;
    // Built from the harness's services, so it must be declared after `app`: members are
    // initialised in the order of their declaration. The tests drive the model directly, with no
    // screen.
    std::shared_ptr<OffersViewModel> model = std::make_shared<OffersViewModel>(app.services);

    void SetUp() override {
        app.signIn();
        app.server->onData("GET", "/api/auth/me", R"({"user_id": "me"})");
    }
    // Waits until the task has finished, so results can be checked on the next line. The test of
    // overlapping loads uses spawn instead, because it needs two tasks in flight together.
    void run(platform::Task<void> task) { platform::runBlocking(std::move(task)); }
    OfferDocument counterable(std::string extraJson) const {
        return TundoCoders::decode<OfferDocument>(offerJson("o1", "u2", "me", extraJson));
    }
};

} // namespace

TEST_F(OffersViewModelTest, AnOvertakenLoadIsDroppedAndOnlyTheLatestEndsTheSpinner) {
    app.server->onData("GET", "/api/offers", offersData({offerJson("new", "u2", "me")}));
    // The single-use answer goes to the first load, so "old" belongs to the load that gets
    // overtaken and "new" to the one after it.
    app.server->onData("GET", "/api/offers", offersData({offerJson("old", "u2", "me")}), 1);
    app.server->hold("GET", "/api/offers");
    platform::spawn(model->load());
    // Lets the first request reach the server before the second load starts; this fixes which load
    // receives which answer.
    app.runtime.runUntilIdle();
    platform::spawn(model->load());
    app.runtime.runUntilIdle();
    app.server->release("GET", "/api/offers");
    app.runtime.runUntilIdle();
    // Both answers have come in by now. The list is neither "old" nor a mix of the two, and the
    // loading flag is down although two loads were started.
    ASSERT_EQ(model->offers->size(), 1u);
    EXPECT_EQ(model->offers->front().id, "new");
    EXPECT_FALSE(*model->isLoading);
}

TEST_F(OffersViewModelTest, CounterOfferChecksComeBeforeAnythingIsSent) {
    struct Case {
        const char* name;
        std::string offer;
        const char* amount;
        const char* alert;
    };
    // The first case has a valid amount, so its alert can come only from the missing task. The
    // others name a task and fail on the amount, where unreadable text is treated like zero or
    // less.
    const Case cases[] = {
        {"no task at all", R"("status": "pending")", "20", "This offer is missing the underlying task." },
        {"zero", R"("task_id": "t1")", "0", "Enter the amount you're countering with."},
        {"negative", R"("task_id": "t1")", "-3", "Enter the amount you're countering with."},
        {"unreadable", R"("task_id": "t1")", "lots", "Enter the amount you're countering with."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so an alert left by the previous one cannot make this one pass.
        model->actionMessage = std::nullopt;
        model->counterAmount = c.amount;
        run(model->sendCounter(counterable(c.offer)));
        EXPECT_EQ(model->actionMessage->value_or(""), c.alert);
        EXPECT_FALSE(*model->isActing);
    }
    EXPECT_EQ(app.server->count("POST", "/api/offers"), 0);
}

TEST_F(OffersViewModelTest, CounterOfferBodyFallsBackToTheEmbeddedTaskAndCADAndKeepsHourlyTerms) {
    struct Case {
        const char* name;
        std::string offer;
        const char* message;
        const char* body;
    };
    // The currency is taken from the proposal, then from the task's comp, and is CAD when neither
    // has one. A note that is empty or made of spaces is left out of the body, not sent as an
    // empty text. For the hourly offer the new rate of 40 replaces 32, while the billing mode, the
    // 5 hours and the max_spend of 160 are carried over unchanged.
    const Case cases[] = {
        {"embedded task id, no currency anywhere", R"("task": {"_id": "t9"})", "",
         R"({"task_id":"t9","to_user_id":"u2","comp":{"mode":"fixed","amount":40,"currency":"CAD"}})"},
        {"task currency, note of spaces", R"("task_id": "t1", "task": {"comp": {"currency": "USD"}})", " \n ",
         R"({"task_id":"t1","to_user_id":"u2","comp":{"mode":"fixed","amount":40,"currency":"USD"}})"},
        // A counter to an hourly offer is another rate for the same hours.
        {"hourly offer keeps its terms",
         R"("task_id": "t1", "proposal": {"comp": {"mode": "fixed", "amount": 32, "currency": "USD", "pricing_type": "hourly",
             "billing_mode": "post_completion", "max_spend": 160, "max_billable_hours": 5}})",
         "", R"({"task_id":"t1","to_user_id":"u2","comp":{"mode":"fixed","amount":40,"currency":"USD","pricing_type":"hourly","billing_mode":"post_completion","max_billable_hours":5,"max_spend":160}})"},
    };
    app.server->onData("POST", "/api/offers", "{}");
    // A successful send reloads the inbox, so the offers need an answer too.
    app.server->onData("GET", "/api/offers", offersData({}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model->counterAmount = "40";
        model->counterMessage = c.message;
        run(model->sendCounter(counterable(c.offer)));
        EXPECT_EQ(app.server->last("POST", "/api/offers").body, c.body);
        // The amount is emptied after a successful send, which is why the loop sets it again for
        // every case.
        EXPECT_EQ(*model->counterAmount, "");
    }
}

TEST_F(OffersViewModelTest, StartingACounterPrefillsTheProposedAmount) {
    // A whole amount is filled in without decimals and any other with two, so 49.5 becomes
    // "49.50". Without a proposed amount the field starts empty, but the counter-offer is still
    // opened.
    const std::pair<std::string, const char*> cases[] = {
        {R"("proposal": {"comp": {"amount": 50}})", "50"},
        {R"("proposal": {"comp": {"amount": 49.5}})", "49.50"},
        {R"("proposal": {"comp": {"mode": "trade"}})", ""},
        {R"("task_id": "t1")", ""},
    };
    for (const auto& [offer, amount] : cases) {
        SCOPED_TRACE(offer);
        // Left over from an earlier counter-offer; starting a new one has to clear it.
        model->counterMessage = "old note";
        model->startCounter(counterable(offer));
        EXPECT_EQ(*model->counterAmount, amount);
        EXPECT_EQ(*model->counterMessage, "");
        EXPECT_TRUE(model->counterTarget->has_value());
    }
}
