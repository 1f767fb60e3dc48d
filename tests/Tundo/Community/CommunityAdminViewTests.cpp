// The moderation queue: access from the server's answer only, the one page
// of pending reports, and the four actions, one at a time.

#include "Tundo/Community/CommunityAdminView.h"

#include "TundoCoreModel/Coding/TundoCoders.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

constexpr const char* mePath = "/api/users/me";
constexpr const char* reportsPath = "/api/admin/reports";

// r1 fills every line a row can show in these tests. r2 has nothing but an id, which brings out
// the placeholders and gives the tests a second row to leave untouched.
constexpr const char* twoReports = R"({"reports": [
    {"id": "r1", "reason": "spam", "reporter": {"display_name": "Mia"}, "details": "Third time this week",
     "target_snapshot": {"type": "community_post", "body_text": "Cheap watches, DM me", "author": {"display_name": "Sam"}}},
    {"id": "r2"}]})";

class CommunityAdminViewTest : public ::testing::Test {
protected:
    CommunityAdminViewTest() {
        app.signIn();
        // Signing in does not open the queue. Access comes from this flag, and the reports are
        // requested only when it is true.
        app.server->onData("GET", mePath, R"({"user": {"id": "u1", "can_moderate_community": true}})");
        app.server->onData("GET", reportsPath, twoReports);
        // Three endpoints serve four buttons, since "Remove" posts to the hide endpoint as well.
        for (const char* action : {"hide", "warn", "dismiss"}) app.server->onData("POST", std::string("/api/admin/reports/*/") + action, "{}");
    }
    void show() {
        ui = app.showInStack(CommunityAdminView{}, {390, 2000});
        ui->settle();
    }

    AppHarness app;
    std::unique_ptr<ScreenDriver> ui;
};

} // namespace

TEST_F(CommunityAdminViewTest, AModeratorSeesThePendingReports) {
    show();
    EXPECT_EQ(ui->navigation().title, "Community moderation");
    // The whole query map is compared, so an added, missing or changed parameter fails here. Both
    // target types travel in one value, joined by a comma.
    EXPECT_EQ(app.server->last("GET", reportsPath).query,
              (std::map<std::string, std::string>{{"status", "pending"}, {"target_type", "community_post,community_comment"},
                                                  {"min_distinct_reporters", "0"}, {"page", "1"}, {"per_page", "100"}}));
    EXPECT_TRUE(ui->exists(withText("Post \u2014 Spam")));
    EXPECT_TRUE(ui->exists(withText("Cheap watches, DM me")));
    EXPECT_TRUE(ui->exists(withText("Reporter: Mia")));
    EXPECT_TRUE(ui->exists(withText("By Sam")));
    EXPECT_TRUE(ui->exists(withText("Reporter's note: Third time this week")));
    // r2 has neither kind nor reason, so each half of its heading becomes a question mark.
    EXPECT_TRUE(ui->exists(withText("? \u2014 ?")));
    // A row without a reporter leaves the line out instead of printing an empty name. "Reporter's
    // note:" does not contain "Reporter:" and so does not add to the count.
    EXPECT_EQ(ui->count(containingText("Reporter:")), 1u);
}

TEST_F(CommunityAdminViewTest, OnlyTheServersTrueGrantsAccess) {
    // A missing flag and an explicit false must end the same way: access is refused unless the
    // server says true.
    for (const char* user : {R"({"id": "u1"})", R"({"id": "u1", "can_moderate_community": false})"}) {
        SCOPED_TRACE(user);
        app.server->onData("GET", mePath, std::string(R"({"user": )") + user + "}");
        show();
        EXPECT_TRUE(ui->exists(withText("You do not have access to community moderation.")));
        // A refused user must not be told that the queue is empty, which would be a statement
        // about reports that were never loaded.
        EXPECT_FALSE(ui->exists(withText("No reports")));
        // The count covers both passes of the loop, because they share one server. Neither pass
        // may have asked for the reports.
        EXPECT_EQ(app.server->count("GET", reportsPath), 0);
    }
}

TEST_F(CommunityAdminViewTest, LoadsShowTheirStatesAndOnlyTextsOfTheirOwn) {
    app.server->onData("GET", reportsPath, R"({"reports": []})");
    show();
    EXPECT_TRUE(ui->exists(withText("No reports")));
    EXPECT_TRUE(ui->exists(withText("There are no community reports waiting for review.")));

    // The server's text must not reach the moderator. The screen replaces it with a sentence of
    // its own, and the "Internal" check below would catch a leak of any part of it that holds that
    // word.
    app.server->onError("GET", reportsPath, 500, "server_error", "Internal details");
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("Could not load moderation reports.")));
    // The error takes the place of the empty state. Showing both would claim that there are no
    // reports when that is not known.
    EXPECT_FALSE(ui->exists(withText("No reports")));
    EXPECT_FALSE(ui->exists(containingText("Internal")));

    app.server->onData("GET", reportsPath, twoReports);
    ui->pullToRefresh();
    EXPECT_FALSE(ui->exists(withText("Could not load moderation reports.")));
    EXPECT_TRUE(ui->exists(withText("Post \u2014 Spam")));
}

TEST_F(CommunityAdminViewTest, EachActionSendsItsRequestAndRemovesTheRow) {
    // "Hide" and "Remove" expect the same path, so the two differ on screen but not in the
    // request.
    const std::pair<const char*, const char*> actions[] = {
        {"Hide", "/api/admin/reports/r1/hide"},
        {"Remove", "/api/admin/reports/r1/hide"},
        {"Warn", "/api/admin/reports/r1/warn"},
        {"Dismiss", "/api/admin/reports/r1/dismiss"},
    };
    for (const auto& [button, path] : actions) {
        SCOPED_TRACE(button);
        // The harness lives through all four passes. Clearing the log makes the counts of one
        // below apply to the current button only.
        app.server->clearRequests();
        // A new screen loads both reports again, since the server's answer still holds r1 after
        // the previous pass removed its row.
        show();
        ui->tap(withText(button).first());
        EXPECT_EQ(app.server->count("POST", path), 1);
        // The actions take no parameters, yet they send an empty JSON object and not an empty
        // body.
        EXPECT_EQ(*app.server->last("POST", path).body, "{}");
        EXPECT_FALSE(ui->exists(withText("Post \u2014 Spam")));
        EXPECT_TRUE(ui->exists(withText("? \u2014 ?")));
        // The one request is the first load. The row is taken out locally after the action and the
        // list is not fetched again.
        EXPECT_EQ(app.server->count("GET", reportsPath), 1);
    }
}

TEST_F(CommunityAdminViewTest, OneActionAtATimeAndAFailureKeepsTheRow) {
    show();
    // Keeps the action running so that the disabled buttons can be seen. The lock covers both
    // rows, not only the one being acted on.
    app.server->hold("POST", "/api/admin/reports/r1/warn");
    ui->tap(withText("Warn").first());
    for (const char* button : {"Hide", "Remove", "Warn", "Dismiss"})
        for (auto& element : ui->findAll(withText(button))) EXPECT_FALSE(element.isEnabled()) << button;
    // Set while the request is still held, so releasing it delivers the refusal.
    app.server->onError("POST", "/api/admin/reports/r1/warn", 500, "server_error", "Nope");
    app.server->release("POST", "/api/admin/reports/r1/warn");
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Couldn't complete this moderation action. Please try again.")));
    EXPECT_TRUE(ui->exists(withText("Post \u2014 Spam")));
    EXPECT_TRUE(ui->find(withText("Warn").first()).isEnabled());
    // A smaller y is higher on the screen: the message stands above the rows and not inside the
    // one that failed.
    EXPECT_LT(ui->find(withText("Couldn't complete this moderation action. Please try again.")).frame().y,
              ui->find(withText("Post \u2014 Spam")).frame().y);

    // Index 1 is the button of r2, since the failed r1 is still the first row. A new action that
    // succeeds clears the old message.
    ui->tap(withText("Dismiss").nth(1));
    EXPECT_FALSE(ui->exists(withText("Couldn't complete this moderation action. Please try again.")));
    EXPECT_FALSE(ui->exists(withText("? \u2014 ?")));
}

// Kinds and reasons in the moderator's words; ones this app does not know
// stand as the server sent them.
TEST(CommunityAdminHeading, NamesTheKindAndTheReason) {
    // "community_post" in the queue above and the plain "post" here both read "Post". "task" and
    // "scam" are not known and pass through unchanged, while absent values become question marks.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"id": "r", "reason": "off_topic", "target_snapshot": {"type": "community_comment"}})", "Comment \u2014 Off-topic"},
        {R"({"id": "r", "reason": "hate", "target_snapshot": {"type": "post"}})", "Post \u2014 Hate speech"},
        {R"({"id": "r", "reason": "scam", "target_snapshot": {"type": "task"}})", "task \u2014 scam"},
        {R"({"id": "r"})", "? \u2014 ?"},
    };
    for (const auto& [json, heading] : cases)
        EXPECT_EQ(CommunityAdminView::reportHeading(TundoCoders::decode<CommunityReportRow>(json)), heading) << json;
}
