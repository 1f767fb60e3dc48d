// The mailbox screen with its rows, message pane and compose sheet.

#include "Tundo/Email/EmailView.h"

#include "Tundo/Email/EmailTimeFormat.h"
#include "Tundo/Theme/ThemeColors.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/LocaleScope.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Drives EmailView through a scripted server and a screen driver, checking both what appears and
// which requests went out. The fixture signs in and registers replies; a test may then replace or
// hold a reply before show() puts the view in a navigation stack and settles it. A reply
// registered later for the same route takes over from the fixture's, so a test can change the
// server's state midway and then trigger a reload. Tests that look for a reload read the request
// count just before the action, which keeps the first load out of the comparison.
constexpr const char* kAccount = R"({"success": true, "account": {"id": "a1"}})";
// The two rows differ on purpose. m1 is explicitly unread and has a name, a subject and a plain
// text; m2 has no is_read, an address instead of a name, an empty subject, an HTML body and
// sent_at instead of received_at, so it exercises the fallbacks.
constexpr const char* kInbox = R"({"success": true, "emails": [
    {"id": "m1", "from_name": "mia chen", "from": "mia", "subject": "Lunch?", "body_text": "Are you free at noon",
     "is_read": false, "received_at": "2026-06-15T10:30:00Z"},
    {"id": "m2", "from_email": "bob@x.ca", "subject": "", "body_html": "<p>Invoice</p>", "sent_at": "2020-10-17T20:29:00Z"}]})";

class EmailViewTest : public ::testing::Test {
protected:
    EmailViewTest() {
        app.signIn();
        app.server->on("GET", "/api/email/account", 200, kAccount);
        app.server->on("GET", "/api/email/inbox", 200, kInbox);
        app.server->on("GET", "/api/email/unread-count", 200, R"({"count": 3})");
        // The full message differs from its inbox row: "Mia Chen" against "mia chen", a longer
        // text and an older date. An assertion can therefore tell the open pane from the list.
        app.server->on("GET", "/api/email/messages/m1", 200,
                       R"({"id": "m1", "from_name": "Mia Chen", "from": "mia", "subject": "Lunch?", "to": "me@tundo.ca",
                           "body_text": "Are you free at noon?\nSay yes", "received_at": "2020-10-17T20:29:00Z"})");
        app.server->on("POST", "/api/email/messages/m1/read", 200, R"({"success": true})");
    }

    // Without an id the mailbox opens on its list; with one, the view is asked to open that
    // message. A request on hold does not block settle(), so a test can hold a route first and
    // inspect the loading state afterwards.
    std::unique_ptr<ScreenDriver> show(std::optional<std::string> emailId = std::nullopt) {
        auto ui = app.showInStack(EmailView(std::move(emailId)));
        ui->settle();
        return ui;
    }
    // Folders share one path and differ in the query, so the last request's folder parameter tells
    // which one was loaded. Needs at least one inbox request before the call.
    std::string lastFolder() const { return app.server->last("GET", "/api/email/inbox").query.at("folder"); }

    // Declared before the harness, so the locale and time zone are set before the app is built and
    // outlast it. Expected times depend on them: 10:30 UTC in June is 6:30 AM in Toronto, four
    // hours behind.
    LocaleScope locale{"en_US", "America/Toronto"};
    AppHarness app;
};

std::string plain(std::string text) {
    for (std::size_t at; (at = text.find("\u202F")) != std::string::npos;) text.replace(at, 3, " ");
    return text;
}

} // namespace

TEST_F(EmailViewTest, ListsTheInboxWithReadAndUnreadRows) {
    // Holding the account reply freezes the screen in its first loading state, so the progress
    // view can be seen before the list replaces it.
    app.server->hold("GET", "/api/email/account");
    auto ui = show();
    EXPECT_EQ(ui->navigation().titleKey, "email.title");
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", "/api/email/account");
    ui->settle();

    EXPECT_TRUE(ui->exists(withText("mia chen")));
    // The avatar letter is the upper-cased first letter of the sender, here from the lower-case
    // "mia chen".
    EXPECT_TRUE(ui->exists(withText("M")));
    EXPECT_TRUE(ui->exists(withText("Lunch?")));
    EXPECT_TRUE(ui->exists(withText("Are you free at noon")));
    EXPECT_EQ(ui->find(withText("mia chen")).font().weight, FontWeight::bold);
    // An exact text query would miss the time because of its narrow space, so the texts are walked
    // and compared through plain(). The flag makes the test fail if no text matched and the colour
    // check never ran.
    auto time = ui->findAll(ofKind(ViewKind::text));
    bool sawTime = false;
    for (auto& t : time)
        if (plain(t.text()) == "6:30 AM") {
            sawTime = true;
            EXPECT_EQ(t.foregroundStyle(), ShapeStyle(tundoPrimary()));
        }
    EXPECT_TRUE(sawTime);

    // No isRead counts as read; the address stands in for the name; markup is shown raw.
    EXPECT_TRUE(ui->exists(withText("bob@x.ca")));
    EXPECT_EQ(ui->find(withText("bob@x.ca")).font().weight, FontWeight::regular);
    EXPECT_TRUE(ui->exists(withText("B")));
    EXPECT_TRUE(ui->exists(withText("(no subject)")));
    EXPECT_TRUE(ui->exists(withText("<p>Invoice</p>")));
    EXPECT_TRUE(ui->exists(withText("Oct 17, 2020")));

    // The unread badge sits on the Inbox chip.
    EXPECT_TRUE(ui->exists(withText("3")));
}

// Row a shows that an empty string is a value, not a gap: its empty name gives the avatar "?"
// instead of "Unknown", and its empty body_text keeps "ignored" off the screen. Rows b and c have
// no sender at all, which accounts for the two "Unknown" and two "U". A date that can't be parsed
// is shown as received, and the 130 letters of row c are cut to 120.
TEST_F(EmailViewTest, RowsFallBackForMissingSendersSubjectsAndTexts) {
    app.server->on("GET", "/api/email/inbox", 200, R"({"success": true, "emails": [
        {"id": "a", "from_name": "", "from": "x", "body_text": "", "body": "ignored"},
        {"id": "b", "subject": "S", "created_at": "not a date"},
        {"id": "c", "body": ")" + std::string(130, 'z') + R"("}]})");
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("?")));
    EXPECT_FALSE(ui->exists(withText("ignored")));
    EXPECT_EQ(ui->count(withText("Unknown")), 2u);
    EXPECT_EQ(ui->count(withText("U")), 2u);
    EXPECT_TRUE(ui->exists(withText("not a date")));
    EXPECT_TRUE(ui->exists(withText(std::string(120, 'z'))));
}

TEST_F(EmailViewTest, FolderChipsSwitchReloadAndCloseAnOpenMessage) {
    auto ui = show();
    ui->tap(withKey("email.folder_sent"));
    EXPECT_EQ(lastFolder(), "sent");
    EXPECT_EQ(ui->find(withKey("email.folder_sent")).foregroundStyle(), ShapeStyle(tundoOnPrimary()));
    EXPECT_EQ(ui->find(withKey("email.folder_inbox")).foregroundStyle(), ShapeStyle(tundoInk()));
    EXPECT_TRUE(ui->exists(withText("3")));  // the inbox badge stays

    // The server gives the same rows for the sent folder, so m1 can be opened from there too.
    ui->tap(withText("mia chen"));
    EXPECT_TRUE(ui->exists(withText("From: Mia Chen")));
    const int loads = app.server->count("GET", "/api/email/inbox");
    // Sent is already the selected folder. Tapping it again must still load once more and close
    // the open message.
    ui->tap(withKey("email.folder_sent").first());
    EXPECT_EQ(app.server->count("GET", "/api/email/inbox"), loads + 1);
    EXPECT_FALSE(ui->exists(withText("From: Mia Chen")));
}

TEST_F(EmailViewTest, TheBadgeHidesAtZeroAndRefreshReloadsFolderAndCount) {
    app.server->on("GET", "/api/email/unread-count", 200, R"({"count": 0})");
    auto ui = show();
    EXPECT_FALSE(ui->exists(withText("0")));
    // Both counts are taken after the first load, so a difference of one belongs to the Refresh
    // tap.
    const int loads = app.server->count("GET", "/api/email/inbox");
    const int counts = app.server->count("GET", "/api/email/unread-count");
    ui->tap(withLabel("Refresh"));
    EXPECT_EQ(app.server->count("GET", "/api/email/inbox"), loads + 1);
    EXPECT_EQ(app.server->count("GET", "/api/email/unread-count"), counts + 1);
}

TEST_F(EmailViewTest, ErrorsShowAsAPageWithoutMessagesAndAsARowWithThem) {
    // A status of 200 with success false still counts as a failure. The account check comes first,
    // so the inbox must not be requested after it fails.
    app.server->on("GET", "/api/email/account", 200, R"({"success": false})");
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("Could not open mailbox")));
    EXPECT_EQ(app.server->count("GET", "/api/email/inbox"), 0);
    // Retry loads the folder without a second account check.
    ui->tap(withKey("common.retry"));
    EXPECT_EQ(app.server->count("GET", "/api/email/account"), 1);
    EXPECT_TRUE(ui->exists(withText("mia chen")));
    EXPECT_FALSE(ui->exists(withText("Could not open mailbox")));

    // With rows already loaded a failed refresh keeps them and adds the error in caption type. The
    // reply carries no message, so the view's own text appears.
    app.server->on("GET", "/api/email/inbox", 200, R"({"success": false})");
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("mia chen")));
    EXPECT_EQ(ui->find(withText("Mailbox is unavailable")).font(), Font::caption);
}

// Walks one screen from empty to failed to filled, pulling to refresh at each step. The gesture
// has to work without rows, otherwise a user could not leave the empty or error state this way.
TEST_F(EmailViewTest, PullToRefreshWorksInTheLoadingErrorAndEmptyStates) {
    app.server->on("GET", "/api/email/inbox", 200, R"({"success": true, "emails": []})");
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("No emails in inbox.")));
    EXPECT_TRUE(ui->exists(withLabel("Empty mailbox")));
    ui->tap(withKey("email.folder_drafts"));
    EXPECT_TRUE(ui->exists(withText("No emails in drafts.")));
    const int loads = app.server->count("GET", "/api/email/inbox");
    ui->pullToRefresh();
    EXPECT_EQ(app.server->count("GET", "/api/email/inbox"), loads + 1);

    // Here the reply has a detail, and that text is shown instead of a general one.
    app.server->on("GET", "/api/email/inbox", 500, R"({"detail": "Mail store offline"})");
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("Mail store offline")));
    app.server->on("GET", "/api/email/inbox", 200, kInbox);
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("mia chen")));
}

TEST_F(EmailViewTest, ARowOpensThePaneAndBackReturnsToTheList) {
    auto ui = show();
    ui->tap(withText("Are you free at noon"));
    EXPECT_TRUE(ui->exists(withText("From: Mia Chen")));
    EXPECT_TRUE(ui->exists(withText("To: me@tundo.ca")));
    EXPECT_TRUE(ui->exists(withText("Are you free at noon?\nSay yes")));
    EXPECT_TRUE(ui->exists(withKey("email.folder_inbox")));  // the folder bar stays
    // The second row's sender is gone while the pane is open, which shows that the pane replaces
    // the list instead of lying beside it.
    EXPECT_FALSE(ui->exists(withText("bob@x.ca")));
    ui->tap(withLabel("Back to inbox"));
    EXPECT_TRUE(ui->exists(withText("bob@x.ca")));
}

TEST_F(EmailViewTest, AnInitialMessageOpensOnEveryAppearance) {
    auto ui = show("m1");
    EXPECT_TRUE(ui->exists(withText("From: Mia Chen")));
    EXPECT_EQ(app.server->count("GET", "/api/email/messages/m1"), 1);

    app.server->on("GET", "/api/email/messages/gone", 404, R"({"detail": "Message not found"})");
    // A second harness has its own server and session, so the first screen's requests can't mix
    // with those of the message that doesn't exist. It is declared before the screen and so
    // outlives it.
    AppHarness other;
    other.signIn();
    other.server->on("GET", "/api/email/account", 200, kAccount);
    other.server->on("GET", "/api/email/inbox", 200, kInbox);
    other.server->on("GET", "/api/email/messages/gone", 404, R"({"detail": "Message not found"})");
    auto missing = other.showInStack(EmailView(std::string("gone")));
    missing->settle();
    // A message that can't be opened leaves the user on the loaded list with the error, not on an
    // empty pane.
    EXPECT_TRUE(missing->exists(withText("mia chen")));
    EXPECT_TRUE(missing->exists(withText("Message not found")));
}

TEST_F(EmailViewTest, AFullSwipeDeletesAtOnce) {
    app.server->on("DELETE", "/api/email/messages/m2", 200, R"({"success": true})");
    auto ui = show();
    EXPECT_EQ(ui->swipeActions(withText("bob@x.ca")), (std::vector<std::string>{"Delete"}));
    ui->fullSwipe(withText("bob@x.ca"));
    EXPECT_EQ(app.server->count("DELETE", "/api/email/messages/m2"), 1);
    // The scripted inbox still contains m2, so the row's absence comes from the view dropping it,
    // not from a new list. No confirmation is asked.
    EXPECT_FALSE(ui->exists(withText("bob@x.ca")));
    EXPECT_FALSE(ui->alert());
}

TEST_F(EmailViewTest, ComposeOpensEmptyAndReplyOpensPrefilled) {
    auto ui = show();
    ui->tap(withText("mia chen"));
    ui->tap(withLabel("Reply to email"));
    // The recipient comes from the message's "from", not from its display name.
    EXPECT_EQ(ui->find(withKey("email.address_placeholder")).value(), "mia");
    EXPECT_EQ(ui->find(withKey("email.subject_placeholder")).value(), "Re: Lunch?");
    // The quote uses the opened message's date, 20:29 UTC or 4:29 PM in Toronto, and puts "> "
    // before both lines of its text. The two leading line breaks leave room for the answer above
    // it.
    EXPECT_EQ(plain(ui->find(withKey("email.message_placeholder")).value()),
              "\n\nOn Oct 17, 2020, 4:29 PM, Mia Chen wrote:\n> Are you free at noon?\n> Say yes");
    ui->tap(withKey("common.cancel"));
    EXPECT_TRUE(ui->presentations().empty());

    // The compose button forgets the reply.
    ui->tap(withLabel("Compose email"));
    EXPECT_EQ(ui->find(withKey("email.address_placeholder")).value(), "");
    EXPECT_FALSE(ui->find(withKey("common.send")).isEnabled());
}

TEST_F(EmailViewTest, SendingFromTheSheetClosesItOnSuccess) {
    app.server->on("POST", "/api/email/send", 200, R"({"success": true})");
    // The trailing 1 limits this reply to one request. The first send is refused, and the next one
    // gets the success registered above.
    app.server->on("POST", "/api/email/send", 200, R"({"success": false, "message": "Recipient unknown"})", 1);
    auto ui = show();
    ui->tap(withLabel("Compose email"));
    ui->typeText(withKey("email.address_placeholder"), " sam ");
    ui->typeText(withKey("email.subject_placeholder"), "Hi");
    ui->typeText(withKey("email.message_placeholder"), "\n Body \n");
    ui->tap(withKey("common.send"));
    // Values are trimmed in the request, but the field checked below keeps what was typed, so a
    // refused send loses nothing.
    EXPECT_EQ(app.server->last("POST", "/api/email/send").body, R"({"to":"sam","subject":"Hi","body":"Body"})");
    EXPECT_EQ(ui->find(withText("Recipient unknown")).foregroundStyle(), ShapeStyle(tundoError()));
    EXPECT_EQ(ui->find(withKey("email.message_placeholder")).value(), "\n Body \n");

    // While the second send waits, the button gives way to a progress label and the earlier error
    // stays. The sheet closes once the success arrives.
    app.server->hold("POST", "/api/email/send");
    ui->tap(withKey("common.send"));
    EXPECT_TRUE(ui->exists(withLabel("Sending…")));
    EXPECT_FALSE(ui->exists(withKey("common.send")));
    EXPECT_TRUE(ui->exists(withText("Recipient unknown")));
    app.server->release("POST", "/api/email/send");
    ui->settle();
    EXPECT_TRUE(ui->presentations().empty());
}

TEST_F(EmailViewTest, TheSheetsFolderStripSwitchesTheMailboxAndCloses) {
    auto ui = show();
    ui->tap(withLabel("Compose email"));
    ui->typeText(withKey("email.subject_placeholder"), "draft");
    const int loads = app.server->count("GET", "/api/email/inbox");
    const int counts = app.server->count("GET", "/api/email/unread-count");
    // The mailbox behind the sheet has a Refresh button too, so the query is narrowed to the top
    // layer. Refreshing from the sheet must leave both the sheet and the draft alone.
    ui->tap(withLabel("Refresh").inTopLayer());
    EXPECT_EQ(app.server->count("GET", "/api/email/inbox"), loads + 1);
    EXPECT_EQ(app.server->count("GET", "/api/email/unread-count"), counts + 1);
    EXPECT_EQ(ui->find(withKey("email.subject_placeholder")).value(), "draft");

    ui->tap(withKey("email.folder_sent").inTopLayer());
    EXPECT_TRUE(ui->presentations().empty());
    EXPECT_EQ(lastFolder(), "sent");

    // The mailbox is already on Sent this time; choosing the current folder must close the sheet
    // as well.
    ui->tap(withLabel("Compose email"));
    ui->tap(withKey("email.folder_sent").inTopLayer());
    EXPECT_TRUE(ui->presentations().empty());
}
