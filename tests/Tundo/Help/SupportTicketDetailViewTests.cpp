// The support request thread: what it shows of the request and its replies,
// the 30-second reload while visible, and sending follow-ups.

#include "Tundo/Help/SupportTicketDetailView.h"

#include "Platform/Text/Formatting.h"
#include "Tundo/Theme/ThemeColors.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/ColorPrinting.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;
using UIQuery = tundo::platform::ui::testing::Query;

namespace {

// Both paths carry the id t1, which show() uses by default. A test with another id must match its
// requests by the wildcard.
constexpr const char* threadPath = "/api/support/tickets/t1";
constexpr const char* replyPath = "/api/support/tickets/t1/reply";

// Against a clock at 12:00, the times 10:00, 11:00 and 11:30 read as 2 hours, 1 hour and 30
// minutes ago. One reply comes from support and one from the user, so both sides of the thread are
// drawn.
constexpr const char* thread = R"({
  "ticket": {"id": "t1", "subject": "Payout missing", "status": "open", "message": "Where is my payout?",
             "created_at": "2026-06-15T10:00:00Z"},
  "replies": [
    {"id": "r1", "author": "Support", "message": "We are looking into it.", "created_at": "2026-06-15T11:00:00Z"},
    {"id": "r2", "author": "me", "message": "Thanks!", "created_at": "2026-06-15T11:30:00Z"}
  ]})";

// The harness's clock reads 2026-06-15 12:00 UTC.
class SupportTicketDetailViewTest : public ::testing::Test {
protected:
    // Fixes locale and time zone before any screen exists, because the expected texts, such as "2
    // hr. ago", depend on the locale. Without this the results would vary with the machine.
    SupportTicketDetailViewTest() {
        tundo::platform::setCurrentLocaleOverride("en_US");
        tundo::platform::setCurrentTimeZoneOverride("UTC");
        app.signIn();
        // Replies succeed unless a test sets another answer for this path.
        app.server->onData("POST", replyPath, R"({"ok": true})");
    }
    // The overrides are set through free functions and would outlast the fixture, so they are
    // taken back for the tests that run after it in the same process.
    ~SupportTicketDetailViewTest() override {
        tundo::platform::setCurrentLocaleOverride(std::nullopt);
        tundo::platform::setCurrentTimeZoneOverride(std::nullopt);
    }
    // Sets the answer for whatever id is asked for, shows the screen and settles. If a test has
    // held the path beforehand, this returns with the load still pending.
    void show(const std::string& answer, const std::string& id = "t1") {
        app.server->onData("GET", "/api/support/tickets/*", answer);
        ui = app.showInStack(SupportTicketDetailView(id), {390, 2000});
        ui->settle();
    }
    UIQuery field() const { return withKey("support_ticket.reply_placeholder"); }
    UIQuery sendButton() const { return withLabel("Send"); }
    // Counts first, periodic and repeated loads alike. Sent replies are left out, as they go by
    // POST.
    int loads() const { return app.server->count("GET", "/api/support/tickets/*"); }

    // Must stay above the screen: members are destroyed in reverse order, so the screen goes first
    // while its harness still exists.
    AppHarness app;
    std::unique_ptr<ScreenDriver> ui;
};

} // namespace

TEST_F(SupportTicketDetailViewTest, ShowsTheRequestAndItsRepliesAfterTheSpinner) {
    app.server->hold("GET", "/api/support/tickets/*");
    // The slash in the id is deliberate input: it must reach the server as %2F, or "t/1" would
    // split into two path segments.
    show(thread, "t/1");
    EXPECT_EQ(ui->navigation().title, "Support request");
    EXPECT_EQ(ui->count(ofKind(ViewKind::progress)), 1u);
    // The reply field is there before the thread has arrived.
    EXPECT_TRUE(ui->exists(field()));
    app.server->release("GET", "/api/support/tickets/*");
    ui->settle();
    // front() is the first request of all, so signing in has recorded none before it.
    EXPECT_EQ(app.server->requests().front().path, "/api/support/tickets/t%2F1");

    EXPECT_TRUE(ui->exists(withText("Payout missing")));
    EXPECT_TRUE(ui->exists(withText("Open")));
    EXPECT_TRUE(ui->exists(withText("Opened 2 hr. ago")));
    EXPECT_TRUE(ui->exists(withText("Your request")));
    EXPECT_TRUE(ui->exists(withText("Where is my payout?")));
    EXPECT_TRUE(ui->exists(withText("1 hr. ago")));
    EXPECT_TRUE(ui->exists(withText("30 min. ago")));
    // The request has no resolution, so there is no banner.
    EXPECT_FALSE(ui->exists(withKey("support_ticket.resolved")));
    // The replies are drawn from top to bottom in the order of the answer.
    EXPECT_LT(ui->find(withText("We are looking into it.")).frame().y, ui->find(withText("Thanks!")).frame().y);
}

// The author must equal "support" apart from case. "supportive" and " support" with its leading
// space do not match, and an empty or missing author counts as the user too.
TEST_F(SupportTicketDetailViewTest, OnlyTheAuthorSupportInAnyCaseSitsOnTheSupportSide) {
    show(R"({"ticket": {"id": "t1"}, "replies": [
        {"id": "a", "author": "support", "message": "m-a"}, {"id": "b", "author": "SuPPorT", "message": "m-b"},
        {"id": "c", "author": "supportive", "message": "m-c"}, {"id": "d", "author": " support", "message": "m-d"},
        {"id": "e", "author": "", "message": "m-e"}, {"id": "f", "message": "m-f"}]})");
    const std::vector<std::pair<std::string, bool>> sides = {{"m-a", true},  {"m-b", true},  {"m-c", false},
                                                             {"m-d", false}, {"m-e", false}, {"m-f", false}};
    for (const auto& [message, fromSupport] : sides) {
        auto text = ui->find(withText(message));
        if (fromSupport) {
            // On a screen 390 wide, support's texts begin near the left edge, and the user's end
            // near the right edge. Text length does not disturb this, since each side is measured
            // at its own edge.
            EXPECT_LT(text.frame().x, 40) << message;
            EXPECT_EQ(text.foregroundStyle(), ShapeStyle(tundoInk())) << message;
        } else {
            EXPECT_GT(text.frame().maxX(), 340) << message;
            EXPECT_EQ(text.foregroundStyle(), ShapeStyle(tundoOnPrimary())) << message;
        }
    }
    // The name shown is chosen by side, not copied from the answer: "SuPPorT" reads "Support", and
    // the four others, blank ones included, read "You".
    EXPECT_EQ(ui->count(withText("Support")), 2u);
    EXPECT_EQ(ui->count(withText("You")), 4u);
}

TEST_F(SupportTicketDetailViewTest, TheResolutionBannerFollowsItsTextAlone) {
    // The status has no say. Spaces and a tab count as no text even when the status is resolved, a
    // real text shows while it is still open, and the status resolved alone brings no banner.
    const std::vector<std::pair<std::string, bool>> cases = {
        {R"("resolution": "  \t ", "status": "resolved")", false},
        {R"("resolution": "Refund sent.", "status": "open")", true},
        {R"("status": "resolved")", false},
    };
    for (const auto& [fields, shown] : cases) {
        // Each case gets its own harness; from the fixture it uses just the locale and time zone
        // set in the constructor.
        AppHarness other;
        other.signIn();
        other.server->onData("GET", threadPath, R"({"ticket": {"id": "t1", )" + fields + "}}");
        auto screen = other.showInStack(SupportTicketDetailView("t1"), {390, 2000});
        screen->settle();
        EXPECT_EQ(screen->exists(withKey("support_ticket.resolved")), shown) << fields;
        if (shown) EXPECT_TRUE(screen->exists(withText("Refund sent.")));
    }
}

TEST_F(SupportTicketDetailViewTest, AnUnreadableTimeHidesOnlyItsOwnLine) {
    show(R"({"ticket": {"id": "t1", "subject": "S", "created_at": "soon"},
             "replies": [{"id": "r1", "author": "support", "message": "Hi", "created_at": "later"}]})");
    // "soon" cannot be read as a time, so the opened line is left out altogether, while the
    // subject and the reply stay.
    EXPECT_FALSE(ui->exists(withKey("support_ticket.opened")));
    EXPECT_TRUE(ui->exists(withText("Hi")));
    EXPECT_TRUE(ui->exists(withText("S")));
}

TEST_F(SupportTicketDetailViewTest, ReloadsEveryThirtySecondsWhileVisibleOnly) {
    show(thread);
    EXPECT_EQ(loads(), 1);
    // One second short of the interval nothing may load; the next second completes the 30 and
    // brings the second load.
    ui->advance(29s);
    EXPECT_EQ(loads(), 1);
    ui->advance(1s);
    EXPECT_EQ(loads(), 2);
    // A failed periodic load keeps the thread and adds the message under it.
    app.server->onError("GET", threadPath, 500, "server_error", "Support is down", 1);
    ui->advance(30s);
    EXPECT_EQ(loads(), 3);
    EXPECT_TRUE(ui->exists(withText("Where is my payout?")));
    EXPECT_EQ(ui->find(withText("Support is down")).foregroundStyle(), ShapeStyle(tundoError()));
    // The message stands below the last reply, so it does not push the thread down.
    EXPECT_GT(ui->find(withText("Support is down")).frame().y, ui->find(withText("Thanks!")).frame().y);
    // The error was set for one request, so this fourth load gets the thread again and takes the
    // message away.
    ui->advance(30s);
    EXPECT_FALSE(ui->exists(withText("Support is down")));

    // Destroying the driver takes the screen away. If the loop ran on, the five minutes below
    // would add ten loads to the four.
    ui.reset();
    app.runtime.advance(5min);
    EXPECT_EQ(loads(), 4);
}

TEST_F(SupportTicketDetailViewTest, AFailedFirstLoadIsRetriedByTheLoopAndTheButton) {
    // Set without a count, so it answers every load until the thread replaces it below.
    app.server->onError("GET", threadPath, 404, "not_found", "No such request");
    ui = app.showInStack(SupportTicketDetailView("t1"), {390, 2000});
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("No such request")));
    EXPECT_TRUE(ui->exists(field()));

    app.server->onData("GET", threadPath, thread);
    app.server->hold("GET", threadPath);
    // Nobody taps here: the 30-second loop also runs after a failed first load. As there is no
    // thread to keep yet, this load shows the spinner.
    ui->advance(30s);
    EXPECT_EQ(ui->count(ofKind(ViewKind::progress)), 1u);
    app.server->release("GET", threadPath);
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Payout missing")));
}

TEST_F(SupportTicketDetailViewTest, RetryAfterAFailedFirstLoadLoadsAtOnce) {
    app.server->onData("GET", threadPath, thread);
    // Set after the good answer and for one request, so the first load fails and the next one gets
    // the thread.
    app.server->onError("GET", threadPath, 500, "server_error", "Down", 1);
    ui = app.showInStack(SupportTicketDetailView("t1"), {390, 2000});
    ui->settle();
    // No time is advanced between the failure and the second load, so it comes from the button and
    // not from the loop.
    ui->tap(withText("Retry"));
    EXPECT_EQ(loads(), 2);
    EXPECT_TRUE(ui->exists(withText("Payout missing")));
}

TEST_F(SupportTicketDetailViewTest, AnAnswerWithoutATicketShowsAnEmptyThreadWithAWorkingComposer) {
    // A missing ticket is a loaded answer and not a failure, hence no spinner and no Retry.
    show(R"({"replies": []})");
    EXPECT_EQ(ui->count(ofKind(ViewKind::progress)), 0u);
    EXPECT_FALSE(ui->exists(withText("Retry")));
    ui->typeText(field(), "Hello?");
    ui->tap(sendButton());
    // The answer held no id, so the reply's path must come from the id that the view was given.
    EXPECT_EQ(app.server->count("POST", replyPath), 1);
}

TEST_F(SupportTicketDetailViewTest, SendsTheTrimmedDraftThenClearsItAndReloads) {
    show(thread);
    EXPECT_FALSE(ui->find(sendButton()).isEnabled());
    // A draft of spaces and line breaks is as good as empty, and the button stays off.
    ui->typeText(field(), " \n ");
    EXPECT_FALSE(ui->find(sendButton()).isEnabled());
    ui->replaceText(field(), "  first line\nsecond line \n");
    EXPECT_TRUE(ui->find(sendButton()).isEnabled());
    ui->tap(sendButton());
    ASSERT_EQ(app.server->count("POST", replyPath), 1);
    // Trimming takes the outer spaces and the last line break but keeps the break between the
    // lines, written as \n in the JSON.
    EXPECT_EQ(app.server->last("POST", replyPath).body, R"({"message":"first line\nsecond line"})");
    EXPECT_EQ(ui->find(field()).value(), "");
    // One load from showing the screen and one from the successful send, with no time advanced.
    EXPECT_EQ(loads(), 2);
}

TEST_F(SupportTicketDetailViewTest, TwoQuickTapsSendOneReplyAndTextTypedMeanwhileStaysInTheField) {
    show(thread);
    // Holding the answer keeps the first send under way, so the second tap meets a button that is
    // already off.
    app.server->hold("POST", replyPath);
    ui->typeText(field(), "Any news?");
    ui->tap(sendButton());
    ui->tap(sendButton());
    EXPECT_FALSE(ui->find(sendButton()).isEnabled());
    EXPECT_TRUE(ui->find(field()).isEnabled());
    // Typing adds to the field, which now reads "Any news? more", while the request already sent
    // holds "Any news?".
    ui->typeText(field(), " more");
    app.server->release("POST", replyPath);
    ui->settle();
    EXPECT_EQ(app.server->count("POST", replyPath), 1);
    EXPECT_EQ(app.server->last("POST", replyPath).body, R"({"message":"Any news?"})");
    // A finished send removes what was sent from the start of the field and leaves the rest, so
    // later typing is not lost.
    EXPECT_EQ(ui->find(field()).value(), " more");

    // An edit inside the sent text keeps the whole field as it is.
    app.server->hold("POST", replyPath);
    ui->replaceText(field(), "Hello");
    ui->tap(sendButton());
    // The sent "Hello" is no longer the start of "Help", so there is nothing to remove, and the
    // field must not be emptied.
    ui->replaceText(field(), "Help");
    app.server->release("POST", replyPath);
    ui->settle();
    EXPECT_EQ(ui->find(field()).value(), "Help");
}

TEST_F(SupportTicketDetailViewTest, AFailedSendKeepsTheDraftAndAFailedReloadAfterASendLeavesNoMessage) {
    // A resolved request can still be replied to.
    show(R"({"ticket": {"id": "t1", "status": "resolved", "subject": "Done"}})");
    // Refuses one send; the second tap falls back to the fixture's successful answer.
    app.server->onError("POST", replyPath, 409, "closed", "This request is closed", 1);
    ui->typeText(field(), "  One more thing ");
    ui->tap(sendButton());
    EXPECT_TRUE(ui->exists(withText("This request is closed")));
    // The draft comes through as typed, outer spaces included. Trimming applies to the message
    // sent, not to the field.
    EXPECT_EQ(ui->find(field()).value(), "  One more thing ");

    app.server->onError("GET", threadPath, 500, "server_error", "Reload failed", 1);
    ui->tap(sendButton());
    EXPECT_EQ(app.server->count("POST", replyPath), 2);
    EXPECT_EQ(ui->find(field()).value(), "");
    // The reply did arrive, so a failed reload after it stays silent. A failed periodic load, by
    // contrast, shows its message.
    EXPECT_FALSE(ui->exists(withText("Reload failed")));
    // The successful send also clears the message left by the refused one.
    EXPECT_FALSE(ui->exists(withText("This request is closed")));
}
