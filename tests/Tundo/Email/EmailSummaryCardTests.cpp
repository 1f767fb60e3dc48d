// The home screen's e-mail card: the badge, the rows, their labels and links.

#include "Tundo/Email/EmailSummaryCard.h"

#include "Platform/Runtime/EventLoops.h"
#include "Tundo/Email/EmailTimeFormat.h"
#include "tests/Tundo/Support/RouteStack.h"

#include "tests/Tundo/Support/LocaleScope.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Shows the home card inside a route stack, with an unread count and a list of messages passed in
// separately, and checks the rows and where the links lead. message() builds a message by letting
// a lambda set fields on an empty one, so whatever it does not set stays unset. Taps are checked
// by the route description that appears on the stack.
EmailMessage message(std::function<void(EmailMessage&)> fill) {
    EmailMessage m;
    fill(m);
    return m;
}

class EmailSummaryCardTest : public ::testing::Test {
protected:
    LocaleScope locale{"en_US", "UTC"};

    // The route stack gives the card's links somewhere to push; the text of the opened route then
    // shows up in the same driver.
    ScreenDriver show(std::int64_t unread, std::vector<EmailMessage> messages) {
        return ScreenDriver{inRouteStack(EmailSummaryCard{unread, std::move(messages)})};
    }

    platform::VirtualRuntime runtime;
};

} // namespace

TEST_F(EmailSummaryCardTest, TheBadgeFollowsOnlyTheCount) {
    // This message has no read flag and so looks unread in its row, but the count is 0 and no
    // badge appears. The next card is the reverse: a count of 1 with no rows.
    auto none = show(0, {message([](auto& e) { e.id = "1"; })});
    EXPECT_FALSE(none.exists(withKey("home.email_unread_badge")));
    auto one = show(1, {});
    EXPECT_TRUE(one.exists(withText("1 unread")));
}

TEST_F(EmailSummaryCardTest, WithoutMessagesBothLinksOpenTheMailbox) {
    for (const char* link : {"home.view_all", "home.email_open"}) {
        SCOPED_TRACE(link);
        // A tap leaves the card, so each link gets its own screen.
        auto ui = show(0, {});
        EXPECT_TRUE(ui.exists(withKey("home.email_empty_title")));
        ui.tap(withKey(link));
        EXPECT_TRUE(ui.exists(withText(describe(Route::email()))));
    }
}

TEST_F(EmailSummaryCardTest, ShowsTheFirstThreeMessagesInOrder) {
    std::vector<EmailMessage> five;
    for (int i = 1; i <= 5; ++i) five.push_back(message([i](auto& e) {
        e.id = std::to_string(i);
        e.subject = "S" + std::to_string(i);
    }));
    auto ui = show(2, five);
    EXPECT_TRUE(ui.exists(withText("S1")));
    EXPECT_TRUE(ui.exists(withText("S3")));
    EXPECT_FALSE(ui.exists(withText("S4")));
    // A smaller y is higher on the screen, so S1 stands above S2.
    EXPECT_LT(ui.find(withText("S1")).frame().y, ui.find(withText("S2")).frame().y);
    EXPECT_TRUE(ui.exists(withKey("home.view_all")));
}

TEST_F(EmailSummaryCardTest, RowLabelsAndReadState) {
    // An empty name or subject is skipped here: "mia" comes from the next field, and the subject
    // reads "(no subject)". The sender's address is never used, so the second message, which has
    // nothing else, is from "Unknown sender". Timestamps go by the first one that is set, even an
    // empty one; the second message has just createdAt, and its row shows that.
    auto ui = show(0, {message([](auto& e) {
                           e.id = "a";
                           e.fromName = "";
                           e.from = "mia";
                           e.fromEmail = "never@x.ca";
                           e.subject = "";
                           e.receivedAt = "";
                           e.sentAt = "2026-06-15T09:15:00Z";
                       }),
                       message([](auto& e) {
                           e.id = "b";
                           e.fromEmail = "never@x.ca";
                           e.isRead = true;
                           e.subject = "Paid";
                           e.createdAt = "2020-10-17T20:29:00Z";
                       })});
    EXPECT_TRUE(ui.exists(withText("mia")));
    // Rows that are not marked as read use the heaviest weight and read ones semibold.
    EXPECT_EQ(ui.find(withText("mia")).font().weight, FontWeight::black);
    EXPECT_TRUE(ui.exists(withText("(no subject)")));
    EXPECT_TRUE(ui.exists(withText("Unknown sender")));
    EXPECT_EQ(ui.find(withText("Unknown sender")).font().weight, FontWeight::semibold);
    EXPECT_FALSE(ui.exists(withText("never@x.ca")));
    // An empty first timestamp gives no label, even with a later one present.
    EXPECT_FALSE(ui.exists(containingText("9:15")));
    EXPECT_TRUE(ui.exists(withText("Oct 17, 2020")));
    // One unread dot, for the message without a read flag.
    EXPECT_EQ(ui.count(ofKind(ViewKind::shape) && Query("8 points wide", [](const auto& r) { return r.frame.width == 8; })), 1u);
}

TEST_F(EmailSummaryCardTest, ARowOpensItsMessageOrTheMailbox) {
    auto withId = show(0, {message([](auto& e) {
                               e.id = "m7";
                               e.subject = "Has id";
                           })});
    withId.tap(withText("Has id"));
    EXPECT_TRUE(withId.exists(withText(describe(Route::emailDetail("m7")))));

    // Without an id there is no detail route to build, so the row opens the mailbox.
    auto withoutId = show(0, {message([](auto& e) { e.subject = "No id"; })});
    withoutId.tap(withText("No id"));
    EXPECT_TRUE(withoutId.exists(withText(describe(Route::email()))));
}
