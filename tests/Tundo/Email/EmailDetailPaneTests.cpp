// The message pane: its fallbacks for subject, sender, recipients and text.

#include "Tundo/Email/EmailDetailPane.h"

#include "Platform/Runtime/EventLoops.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Renders the message pane for one message per case and checks which texts are on screen and which
// are not. A case's fill function changes a default EmailMessage, so the fields it leaves alone
// stay unset. The second test taps the pane's two buttons and counts the callbacks.
struct PaneCase {
    const char* name;
    std::function<void(EmailMessage&)> fill;
    std::vector<std::string> shown;
    std::vector<std::string> absent;
};

} // namespace

TEST(EmailDetailPane, FallbacksOfEachLine) {
    // A sender name or text that is set but empty still wins over the next candidate: fromName ""
    // gives "From: " rather than "From: mia", and bodyText "" hides the body "plain". Recipients
    // work differently: an empty list gives way to toEmail, and a filled one hides it.
    const PaneCase cases[] = {
        {"bare message", [](EmailMessage&) {}, {"(no subject)", "From: Unknown", "(empty)"}, {"To: "}},
        {"empty subject and empty name", [](EmailMessage& e) {
             e.subject = "";
             e.fromName = "";
             e.from = "mia";
         },
         {"", "From: "},
         {"(no subject)", "From: mia"}},
        {"address only", [](EmailMessage& e) { e.fromEmail = "x@y.z"; }, {"From: x@y.z"}, {}},
        {"recipients listed", [](EmailMessage& e) {
             e.to = EmailRecipients{{"a@x.ca", "b@x.ca"}};
             e.toEmail = "ignored@x.ca";
         },
         {"To: a@x.ca, b@x.ca"},
         {"To: ignored@x.ca"}},
        {"an empty list falls back", [](EmailMessage& e) {
             e.to = EmailRecipients{{}};
             e.toEmail = "c@x.ca";
         },
         {"To: c@x.ca"},
         {}},
        {"empty text does not fall back", [](EmailMessage& e) {
             e.bodyText = "";
             e.body = "plain";
         },
         {""},
         {"plain", "(empty)"}},
        {"html shown as written", [](EmailMessage& e) { e.bodyHtml = "<b>Hi</b>"; }, {"<b>Hi</b>"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::VirtualRuntime runtime;
        EmailMessage email;
        c.fill(email);
        // Both callbacks are empty because these cases never tap a button.
        ScreenDriver ui{View(EmailDetailPane{email, EmailFolder::inbox, {}, {}})};
        for (const auto& text : c.shown) EXPECT_TRUE(ui.exists(withText(text))) << text;
        for (const auto& text : c.absent) EXPECT_FALSE(ui.exists(withText(text))) << text;
    }
}

TEST(EmailDetailPane, TheBackButtonNamesTheFolderAndBothButtonsReport) {
    platform::VirtualRuntime runtime;
    // The callbacks capture these by reference, so they are declared before the driver and outlive
    // it.
    int backs = 0, replies = 0;
    ScreenDriver ui{View(EmailDetailPane{EmailMessage{}, EmailFolder::sent, [&] { ++backs; }, [&] { ++replies; }})};
    EXPECT_TRUE(ui.exists(withKey("email.folder_sent")));
    // The handler only counts and does not navigate, so the pane is still there for the Reply tap.
    ui.tap(withLabel("Back to sent"));
    ui.tap(withLabel("Reply to email"));
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(replies, 1);
}
