// What the task detail screen shows each viewer: the sections by ownership,
// the task's status and the agreement's, the texts built for the person
// cards and the owner's links.

#include "tests/Tundo/TaskDetail/TaskDetailScreen.h"

#include "Tundo/Shell/Route.h"
#include "tests/Tundo/Agreements/FakeLocationDevice.h"
#include "Tundo/Theme/ThemeColors.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// One marker per section, in the screen's order.
const std::vector<std::pair<std::string, std::string>> kSections = {
    {"owner", "task.owner_controls"},        {"poster", "task.posted_by"},         {"helper", "task.your_helper"},
    {"authorize", "task.authorize_card"},    {"pay", "task.complete_payment"},     {"interested", "task.interested_helpers"},
    {"request", "helper_request"},           {"agreement", "agreement.title"},     {"review", "review.title"},
    {"myReview", "task.your_review"},        {"tip", "tip.title"},
};

// The request card in any of its sections.
bool requestCardShown(ScreenDriver& ui) {
    // The card's title changes with the viewer and the status, so finding any one of these keys
    // means the card is there.
    for (const char* key : {"task.interested", "task.no_longer_open", "task.youre_assigned", "task.in_progress", "task.waiting_review"})
        if (ui.exists(withKey(key))) return true;
    return false;
}

// Walks the table and not the screen, so the names come out in the table's order. Comparing with
// an expected list shows which sections are there and which are not, but not whether they sit in
// the right order.
std::vector<std::string> shownSections(ScreenDriver& ui) {
    std::vector<std::string> shown;
    for (const auto& [name, key] : kSections) {
        // The key "helper_request" is a marker of this table: it sends the lookup to
        // requestCardShown, because that card has no single title.
        const bool present = key == "helper_request" ? requestCardShown(ui) : ui.exists(withKey(key));
        if (present) shown.push_back(name);
    }
    return shown;
}

// The viewer text is a run of JSON members without a leading comma, while the agreement is a whole
// object. An empty string leaves its part out, so no null or empty object is sent in its place.
std::string taskJson(const std::string& taskStatus, const std::string& viewer, const std::string& agreement = "") {
    std::string json = R"({"task": {"id": "t1", "title": "Fix the fence", "status": ")" + taskStatus + R"("}, "poster": {"display_name": "Ana"})";
    if (!viewer.empty()) json += ", " + viewer;
    if (!agreement.empty()) json += R"(, "agreement": )" + agreement;
    return json + "}";
}

// Carries an assigned helper as well, which is why the "helper" section shows up in the owner's
// cases below.
const std::string kOwner = R"("is_owner": true, "current_user_id": "o1", "assigned_helper": {"display_name": "Hal"})";
// The same id as the helper_id built by agreement(), so this viewer counts as the agreement's own
// helper.
const std::string kHelper = R"("is_owner": false, "current_user_id": "h1")";
// Leaves is_owner out on purpose: a viewer with no such flag has to be treated as not the owner.
const std::string kOther = R"("current_user_id": "x9")";

// The terms are a fixed 80, a paid mode, which the tip section depends on. The extra text joins
// the agreement object and has to start with a comma.
std::string agreement(const std::string& status, const std::string& extra = "") {
    return R"({"id": "a1", "helper_id": "h1", "status": ")" + status + R"(", "terms": {"comp": {"mode": "fixed", "amount": 80}})" + extra + "}";
}

} // namespace

TEST(TaskDetailContent, EachViewerSeesTheSectionsOfTheirRoleAndTheStatus) {
    using Sections = std::vector<std::string>;
    struct Case {
        std::string name, json;
        Sections expected;
    };
    // Two payment states bring up different owner cards: pending_payment gives "authorize" and
    // completion_payment_pending gives "pay"; the helper's pending_payment case shows neither. The
    // tip form needs the owner, a completed agreement, a paid mode and no tip yet, so an existing
    // tip or a trade removes it while the review form stays.
    const std::vector<Case> cases = {
        {"owner of an open task", taskJson("open", kOwner), {"owner", "helper", "interested"}},
        {"owner of a closed task", taskJson("closed", kOwner), {"owner", "helper", "request"}},
        {"non-owner without agreement", taskJson("open", kHelper), {"poster", "request"}},
        {"absent isOwner", taskJson("open", kOther), {"poster", "request"}},
        {"helper of the agreement", taskJson("in_progress", kHelper, agreement("scheduled")), {"poster", "agreement"}},
        {"another helper", taskJson("in_progress", kOther, agreement("scheduled")), {"poster", "request", "agreement"}},
        // At work, an empty list of requests would read "No helpers yet".
        {"owner, payment pending", taskJson("in_progress", kOwner, agreement("pending_payment")),
         {"owner", "helper", "authorize", "agreement"}},
        {"owner at work with a request listed",
         taskJson("in_progress", kOwner + R"(, "interested": [{"id": "r1", "helper": {"display_name": "Kim"}}])", agreement("scheduled")),
         {"owner", "helper", "interested", "agreement"}},
        {"helper, payment pending", taskJson("in_progress", kHelper, agreement("pending_payment")), {"poster", "agreement"}},
        {"owner, completion payment", taskJson("in_progress", kOwner, agreement("completion_payment_pending")),
         {"owner", "helper", "pay", "agreement"}},
        {"owner, completed", taskJson("completed", kOwner, agreement("completed")), {"owner", "helper", "request", "agreement", "review", "tip"}},
        {"helper, completed", taskJson("completed", kHelper, agreement("completed")), {"poster", "agreement", "review"}},
        {"owner, completed and tipped", taskJson("completed", kOwner, agreement("completed", R"(, "tip": {"amount": 5})")),
         {"owner", "helper", "request", "agreement", "review"}},
        {"owner, completed, unpaid mode",
         taskJson("completed", kOwner, R"({"id": "a1", "status": "completed", "terms": {"comp": {"mode": "trade"}}})"),
         {"owner", "helper", "request", "agreement", "review"}},
        {"owner, cancelled", taskJson("cancelled", kOwner, agreement("cancelled")), {"owner", "helper", "request", "agreement"}},
        {"agreement without status", taskJson("in_progress", kHelper, R"({"id": "a1", "helper_id": "h1"})"), {"poster", "agreement"}},
    };
    for (const Case& c : cases) {
        TaskDetailScreen screen;
        screen.show(c.json);
        EXPECT_EQ(shownSections(*screen.ui), c.expected) << c.name;
        EXPECT_TRUE(screen.ui->exists(withText("Fix the fence").inside(anything()))) << c.name;
    }

    // Once the viewer has written a review, the form gives way to that review.
    TaskDetailScreen reviewed;
    reviewed.show(taskJson("completed", kHelper + R"(, "my_review": {"rating": 4, "comment": "Great"})", agreement("completed")));
    EXPECT_EQ(shownSections(*reviewed.ui), (Sections{"poster", "agreement", "myReview"}));
}

TEST(TaskDetailContent, WithoutAPosterANonOwnerStillSeesThePosterCardForAnUnknownUser) {
    // Left open at the end; the members added by the two uses below close the object.
    const std::string noPoster = R"({"task": {"id": "t1", "title": "Fix the fence", "status": "open"}, )";
    TaskDetailScreen other;
    other.show(noPoster + R"("current_user_id": "x9"})");
    EXPECT_EQ(shownSections(*other.ui), (std::vector<std::string>{"poster", "request"}));
    EXPECT_TRUE(other.ui->exists(withText("Unknown user")));
    // The card is drawn for an unknown user, but with no trust data there is no vouches line, not
    // even one with a zero.
    EXPECT_FALSE(other.ui->exists(withKey("task.vouches_count")));

    TaskDetailScreen owner;
    owner.show(noPoster + R"("is_owner": true, "current_user_id": "o1"})");
    // The owner does not get the card for a missing poster; it belongs to the other viewers.
    EXPECT_FALSE(owner.ui->exists(withKey("task.posted_by")));
}

// Neither the viewer's id nor the helper's is in the detail. The two absent ids count as equal, so
// the viewer is taken for the agreement's helper and gets no request card. With x9 against h1, in
// the table above, the card does show.
TEST(TaskDetailContent, TheAgreementsOwnHelperIsFoundAlsoWhenBothIdsAreAbsent) {
    TaskDetailScreen screen;
    screen.show(R"({"task": {"id": "t1", "status": "in_progress"}, "agreement": {"id": "a1", "status": "scheduled"}})");
    EXPECT_FALSE(requestCardShown(*screen.ui));
    EXPECT_TRUE(screen.ui->exists(withKey("agreement.title")));
}

TEST(TaskDetailContent, TheHourlySectionLoadsOnlyForAnAgreementUnderWayOrDone) {
    const std::string billing = "/api/agreements/a1/billing-view";
    // The task stays in_progress throughout, so the agreement's status alone decides whether the
    // billing view is asked for.
    for (const char* status : {"scheduled", "in_progress", "completion_payment_pending", "completed"}) {
        TaskDetailScreen screen;
        screen.show(taskJson("in_progress", kHelper, agreement(status)));
        EXPECT_EQ(screen.app.server->count("GET", billing), 1) << status;
    }
    for (const char* status : {"pending_payment", "cancelled", "no_show"}) {
        TaskDetailScreen screen;
        screen.show(taskJson("in_progress", kHelper, agreement(status)));
        EXPECT_EQ(screen.app.server->count("GET", billing), 0) << status;
    }
    TaskDetailScreen noId;
    // The status is one that would load the billing view, but without an agreement id there is no
    // path to ask.
    noId.show(taskJson("in_progress", kHelper, R"({"helper_id": "h1", "status": "scheduled"})"));
    EXPECT_EQ(noId.app.server->count("GET", "/api/agreements/*/billing-view"), 0);
}

TEST(TaskDetailContent, TheHourlySectionOfAnAgreementNotBilledHourlyTakesNoRoom) {
    // The agreement section sits where it does without the hourly section.
    auto agreementTop = [](const std::string& status) {
        TaskDetailScreen screen;
        // A fixed price paid upfront: the billing view is loaded, yet the hourly section has
        // nothing to draw from it.
        screen.app.server->onData("GET", "/api/agreements/a1/billing-view",
                                  R"({"agreement": {"id": "a1", "billing_mode": "upfront", "pricing_type": "fixed"}})");
        screen.show(taskJson("in_progress", kHelper, agreement(status)));
        // Makes sure the comparison below means something: with "scheduled" the section did load,
        // with "pending_payment" it did not.
        EXPECT_EQ(screen.app.server->count("GET", "/api/agreements/a1/billing-view"), status == "scheduled" ? 1 : 0);
        return screen.ui->find(withKey("agreement.title")).frame().y;
    };
    // The title has to be at the same height in both. An empty section that still added its
    // spacing to the stack would push it down and fail here.
    EXPECT_DOUBLE_EQ(agreementTop("scheduled"), agreementTop("pending_payment"));
}

TEST(TaskDetailContent, TheHourlySectionLoadsAgainWhenTheAgreementsStatusChanges) {
    const std::string billing = "/api/agreements/a1/billing-view";
    // Stops in the middle of the status string. Each use adds the status, the closing quote, any
    // further members and the two closing braces.
    const std::string hourly = R"({"agreement": {"id": "a1", "billing_mode": "post_completion", "pricing_type": "hourly",
                                   "hourly_rate": 40, "currency": "CAD", "status": ")";
    TaskDetailScreen screen;
    screen.app.server->onData("GET", "/api/checkins/a1/quote", "{}");
    screen.app.server->onData("GET", billing, hourly + R"(completion_payment_pending"}})");
    screen.show(taskJson("in_progress", kOwner, agreement("completion_payment_pending")));
    EXPECT_EQ(screen.app.server->count("GET", billing), 1);
    EXPECT_FALSE(screen.ui->exists(withText("Final charge")));

    screen.ui->pullToRefresh();
    // The detail was fetched again with the same status, and that alone is no reason to fetch the
    // billing view again.
    EXPECT_EQ(screen.app.server->count("GET", billing), 1) << "the same status keeps the billing view it has";

    // The completion payment went through: the reloaded detail says so, and
    // the section shows the charge the server captured.
    screen.app.server->onData("GET", billing, hourly + R"(completed", "charge_status": "captured",
                                                   "fee_breakdown": {"total": 84, "currency": "CAD"}}})");
    // Changes what the next load of the detail returns. The new billing view is already set,
    // because one pull brings both: the detail with its new status, and then the billing view
    // because of that status.
    screen.answer(taskJson("completed", kOwner, agreement("completed")));
    screen.ui->pullToRefresh();
    // One load for the first status and one for the new one; the pull in between added none.
    EXPECT_EQ(screen.app.server->count("GET", billing), 2);
    EXPECT_TRUE(screen.ui->exists(withText("Final charge")));
}

TEST(TaskDetailContent, HourlyWorkThatMovesTheAgreementOnReloadsTheDetail) {
    const std::string billing = "/api/agreements/a1/billing-view";
    // Builds a whole billing view. The extra members go inside the agreement object after the
    // status, so they have to begin with a comma.
    auto hourly = [](const std::string& status, const std::string& extra = "") {
        return R"({"agreement": {"id": "a1", "billing_mode": "post_completion", "pricing_type": "hourly", "hourly_rate": 40,
                  "currency": "CAD", "status": ")" + status + "\"" + extra + "}}";
    };
    // A session without a check-out time is one still running, which makes the card offer "Pause
    // session".
    const std::string open = R"(, "sessions": [{"checked_in_at": "2026-06-15T11:00:00Z"}])";
    // Declared before the screen, so the fake device is in place when the screen asks for a
    // position and is destroyed after the screen.
    LocationDeviceScope device;
    TaskDetailScreen screen;
    screen.app.server->onData("GET", "/api/checkins/a1/quote", "{}");
    screen.app.server->onData("GET", billing, hourly("scheduled"));
    screen.show(taskJson("scheduled", kHelper, agreement("scheduled")));
    // Stops here if the starting state is wrong, since the later counts of two pills would then
    // say nothing about the change.
    ASSERT_EQ(screen.ui->count(withText("SCHEDULED")), 2u) << "the task's pill and the agreement's";

    // The check-in starts the work: both pills say so without a pull.
    screen.app.server->onData("POST", "/api/checkins/a1/checkin", hourly("in_progress", open));
    screen.app.server->onData("GET", billing, hourly("in_progress", open));
    // The detail's next answer has to be set before the check-in, because the reload follows from
    // it without any further step in the test.
    screen.answer(taskJson("in_progress", kHelper, agreement("in_progress")));
    screen.ui->tap(withText("Check in (start timer)"));
    // The check-in goes with a position. Delivering one, and then settling, lets the call go out
    // and its answer reach the screen.
    device->latest()->deliver({{45.5, -73.5}});
    screen.ui->settle();
    // One load from showing the screen and one caused by the move from scheduled to in_progress.
    EXPECT_EQ(screen.loads(), 2);
    EXPECT_EQ(screen.ui->count(withText("IN PROGRESS")), 2u);
    EXPECT_TRUE(screen.ui->exists(withText("Pause session"))) << "the card keeps the check-in's billing view";

    // A pause leaves the agreement in progress: nothing to reload.
    screen.app.server->onData("POST", "/api/checkins/a1/checkout",
                              hourly("in_progress", R"(, "sessions": [{"checked_in_at": "2026-06-15T11:00:00Z", "checked_out_at": "2026-06-15T11:30:00Z"}])"));
    // A pause goes to the same checkout path as the final check-out. What sets them apart for the
    // screen is the status in the answer, here still in_progress.
    screen.ui->tap(withText("Pause session"));
    device->latest()->deliver({{45.5, -73.5}});
    screen.ui->settle();
    // The status did not change, so the count stays where the check-in left it.
    EXPECT_EQ(screen.loads(), 2);

    // The final check-out ends it.
    screen.app.server->onData("POST", "/api/checkins/a1/checkout", hourly("completed", R"(, "charge_status": "captured")"));
    screen.app.server->onData("GET", billing, hourly("completed", R"(, "charge_status": "captured")"));
    screen.answer(taskJson("completed", kHelper, agreement("completed")));
    // The pause closed the session, so another check-in is needed before the final check-out can
    // be offered. Its answer keeps in_progress, which gives the screen no cause to reload,
    // although the detail's next answer already says completed.
    screen.app.server->onData("POST", "/api/checkins/a1/checkin", hourly("in_progress", open));
    screen.ui->tap(withText("Check in (start timer)"));
    device->latest()->deliver({{45.5, -73.5}});
    screen.ui->settle();
    screen.ui->tap(withText("Check out \u2014 final charge"));
    // The final check-out asks for a position of its own; the one given for the check-in does not
    // serve it.
    device->latest()->deliver({{45.5, -73.5}});
    screen.ui->settle();
    // Both pills changed without a pull, so the detail was loaded again after the final check-out,
    // and the review form came with it.
    EXPECT_EQ(screen.ui->count(withText("COMPLETED")), 2u);
    EXPECT_TRUE(screen.ui->exists(withKey("review.title")));
}

TEST(TaskDetailContent, TheBuyersRetryThatGoesThroughReloadsTheDetail) {
    const std::string billing = "/api/agreements/a1/billing-view";
    const std::string hourly = R"({"agreement": {"id": "a1", "billing_mode": "post_completion", "pricing_type": "hourly",
                                   "hourly_rate": 40, "currency": "CAD", "status": ")";
    TaskDetailScreen screen;
    screen.app.server->onData("GET", "/api/checkins/a1/quote", "{}");
    // A declined charge on an agreement still waiting for its payment is what puts "Retry payment"
    // in front of the owner.
    screen.app.server->onData("GET", billing, hourly + R"(completion_payment_pending", "charge_status": "declined"}})");
    screen.show(taskJson("in_progress", kOwner, agreement("completion_payment_pending")));
    ASSERT_TRUE(screen.ui->exists(withKey("task.complete_payment")));

    // The answer to the retry holds an outcome and no agreement status. The new status has to come
    // from the billing view and the detail set below, so both must be ready before the tap.
    screen.app.server->onData("POST", "/api/payments/agreement/a1/retry-charge", R"({"outcome": "captured"})");
    screen.app.server->onData("GET", billing, hourly + R"(completed", "charge_status": "captured"}})");
    screen.answer(taskJson("completed", kOwner, agreement("completed")));
    screen.ui->tap(withText("Retry payment"));
    screen.ui->settle();
    // One load from showing the screen and one after the retry went through.
    EXPECT_EQ(screen.loads(), 2);
    // The payment card goes and the review form comes from the same reload, so the screen does not
    // go on asking for money already taken.
    EXPECT_FALSE(screen.ui->exists(withKey("task.complete_payment")));
    EXPECT_TRUE(screen.ui->exists(withKey("review.title")));
}

TEST(TaskDetailContent, PersonCardsCarryTheVouchAndCompletionLines) {
    struct Case {
        std::string trust;
        std::optional<std::string> line;
    };
    // The line shows yes minus no, and a missing count is taken as 0: 3 - 5 gives -2, 4 alone
    // gives 4, and an empty trust object gives 0. A negative result is shown as it is.
    for (const Case& c : std::vector<Case>{{R"({"vouch_yes": 3, "vouch_no": 5})", "Vouches -2"},
                                           {R"({"vouch_yes": 4})", "Vouches 4"},
                                           {"{}", "Vouches 0"}}) {
        TaskDetailScreen screen;
        screen.show(R"({"task": {"id": "t1", "status": "open"}, "poster": {"display_name": "Ana", "trust": )" + c.trust + "}}");
        EXPECT_TRUE(screen.ui->exists(withText(*c.line))) << c.trust;
    }
    // No trust object at all is not the same as an empty one: here the line is left out, where
    // "{}" above gave "Vouches 0".
    TaskDetailScreen noTrust;
    noTrust.show(R"({"task": {"id": "t1", "status": "open"}, "poster": {"display_name": "Ana"}})");
    EXPECT_FALSE(noTrust.ui->exists(withKey("task.vouches_count")));

    TaskDetailScreen owner;
    // The completion rate is a whole percentage already, so 95 is shown as 95% and not multiplied.
    owner.show(R"({"task": {"id": "t1", "status": "open"}, "is_owner": true, "assigned_helper": {"display_name": "Hal", "completion_rate": 95}})");
    EXPECT_TRUE(owner.ui->exists(withText("Completion rate 95%")));
    EXPECT_TRUE(owner.ui->exists(withText("Hal")));
}

TEST(TaskDetailContent, TheOwnersLinksOpenTheEditorAndTheAgreements) {
    struct Case {
        std::string agreements;
        std::optional<std::string> label;
    };
    // One agreement takes the singular, two take the plural, and an empty list shows no link at
    // all.
    for (const Case& c : std::vector<Case>{{R"([{"id": "a1"}])", "View 1 agreement"},
                                           {R"([{"id": "a1"}, {"id": "a2"}])", "View 2 agreements"},
                                           {"[]", std::nullopt}}) {
        TaskDetailScreen screen;
        // The detail's task carries another id: the link edits the screen's own task.
        screen.show(R"({"task": {"id": "other", "status": "open"}, "is_owner": true, "agreements": )" + c.agreements + "}");
        EXPECT_EQ(screen.ui->exists(withKey("task.view_agreements")), c.label.has_value()) << c.agreements;
        if (c.label) EXPECT_TRUE(screen.ui->exists(withText(*c.label)));
    }

    TaskDetailScreen screen;
    screen.show(R"({"task": {"id": "other", "status": "open"}, "is_owner": true, "agreements": [{"id": "a1"}]})");
    // Keeps the close call waiting, so the links below are tried while an action is running.
    screen.app.server->hold("POST", "/api/tasks/t1/close");
    screen.app.server->onData("POST", "/api/tasks/t1/close", "{}");
    screen.ui->tap(withText("Close task"));
    EXPECT_TRUE(screen.ui->find(withKey("task.edit")).isEnabled()) << "links stay enabled during an action";
    EXPECT_FALSE(screen.ui->find(withText("Close task")).isEnabled());
    screen.ui->tap(withKey("task.edit"));
    // The route carries t1, the id the screen was opened with, although the loaded task calls
    // itself "other".
    EXPECT_EQ(*screen.app.navigationPath->path, (std::vector<Route>{Route::editTask("t1")}));
    // Takes the editor off the path again; otherwise the next check would find two routes in it.
    screen.ui->back();
    screen.ui->tap(withText("View 1 agreement"));
    // The link leads to the list of agreements, without an id, even when there is just one.
    EXPECT_EQ(*screen.app.navigationPath->path, (std::vector<Route>{Route::agreements()}));
    // Held until now, so both links were followed before the close call had its answer.
    screen.app.server->release("POST", "/api/tasks/t1/close");
}

TEST(TaskDetailContent, TheNoticeLineFollowsTheScreensNotice) {
    TaskDetailScreen screen;
    screen.show(R"({"task": {"id": "t1", "status": "open"}, "is_owner": true})");
    screen.app.server->onError("POST", "/api/tasks/t1/close", 409, "conflict", "Already closed");
    screen.ui->tap(withText("Close task"));
    // The alert shows the same message, so the search is limited to the scroll view to find the
    // line on the screen itself.
    auto line = screen.ui->find(withText("Already closed").inside(ofKind(ViewKind::scrollView)));
    // Reading the style as a Color throws if it is something else, which fails the test as a wrong
    // colour would.
    EXPECT_EQ(std::get<Color>(line.foregroundStyle()), tundoError());
}

// The poster's "View offers" opens the offers on this task, not the whole inbox.
TEST(TaskDetailContent, ViewOffersOpensTheOffersOfThisTask) {
    TaskDetailScreen screen;
    // Names the signed-in user as o1, the same id as in kOwner. Both offers below are addressed to
    // o1 and so count as incoming.
    screen.app.server->onData("GET", "/api/auth/me", R"({"user_id": "o1"})");
    // The offers differ in their task: one belongs to t1, the task on the screen, the other to t2.
    // The messages are what the checks below look for.
    screen.app.server->onData("GET", "/api/offers", R"({"offers": [
        {"_id": "a", "from_user_id": "h1", "to_user_id": "o1", "task_id": "t1", "task_title": "Fix the fence", "message": "Mine"},
        {"_id": "b", "from_user_id": "h2", "to_user_id": "o1", "task_id": "t2", "task_title": "Walk Rex", "message": "Another task"}]})");
    screen.show(taskJson("open", kOwner));
    // Brings the button into view before the tap. The tap itself is asserted, since the checks
    // after it would otherwise be made on the wrong screen.
    screen.ui->scrollTo(withKey("task.view_offers"));
    ASSERT_TRUE(screen.ui->tap(withKey("task.view_offers")));
    screen.ui->settle();
    EXPECT_EQ(screen.ui->navigation().titleKey, "offers.title");
    EXPECT_TRUE(screen.ui->exists(withText("Mine")));
    EXPECT_FALSE(screen.ui->exists(withText("Another task")));
    // The count follows the filter as well: two offers came in for o1, but one of them is for this
    // task.
    EXPECT_TRUE(screen.ui->exists(withText("Incoming (1)")));
}
