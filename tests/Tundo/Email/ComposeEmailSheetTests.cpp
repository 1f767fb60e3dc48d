// The compose sheet on its own: when Send is enabled, what it hands over,
// and the folder strip's callbacks.

#include "Tundo/Email/ComposeEmailSheet.h"

#include "Platform/Runtime/Completion.h"
#include "Platform/Runtime/EventLoops.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using tundo::platform::Task;

namespace {

// Builds the compose sheet alone through sheet(), whose callbacks write into a shared Calls
// record, and drives it with a ScreenDriver that finds fields and buttons by text key. The texts
// sent, the folders chosen and the refreshes are read back from that record. The answer field runs
// the other way: the send callback returns it to the sheet, which shows a text it gets back.
struct Calls {
    std::vector<std::vector<std::string>> sent;
    std::vector<EmailFolder> switched;
    int refreshes = 0;
    std::optional<std::string> answer;
};

// Each callback holds its own copy of the shared pointer, so the record lives as long as either
// the sheet or the test needs it.
ComposeEmailSheet sheet(const std::shared_ptr<Calls>& calls, std::optional<EmailReplyDraft> draft = std::nullopt,
                        std::int64_t unread = 0) {
    return ComposeEmailSheet(
        std::move(draft), EmailFolder::inbox, unread, [calls](EmailFolder f) { calls->switched.push_back(f); },
        [calls] { ++calls->refreshes; },
        [calls](std::string to, std::string subject, std::string body) -> Task<std::optional<std::string>> {
            calls->sent.push_back({to, subject, body});
            co_return calls->answer;
        });
}

class ComposeEmailSheetTest : public ::testing::Test {
protected:
    platform::VirtualRuntime runtime;
    std::shared_ptr<Calls> calls = std::make_shared<Calls>();
};

} // namespace

TEST_F(ComposeEmailSheetTest, SendNeedsThreeFieldsAndAValidRecipient) {
    struct Case {
        const char* to;
        const char* subject;
        const char* body;
        bool enabled;
    };
    // Outer spaces are trimmed before the recipient is checked, so " sam " passes while the inner
    // space of "sam lee" fails. With an @ the domain needs a dot and an ending longer than one
    // letter: example.c fails, Example.COM passes. Subject and body count as empty when they hold
    // only whitespace.
    const Case cases[] = {
        {" sam ", "Hi", "Body", true},
        {"sam lee", "Hi", "Body", false},
        {"Mia@Example.COM", "Hi", "Body", true},
        {"mia@example.c", "Hi", "Body", false},
        {"mia@example", "Hi", "Body", false},
        {"sam", " \n ", "Body", false},
        {"sam", "Hi", "\n\n  ", false},
        {"", "Hi", "Body", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.to) + " / " + c.subject + " / " + c.body);
        // A new sheet per case, so nothing typed for one case is left for the next.
        ScreenDriver ui{sheet(calls)};
        ui.typeText(withKey("email.address_placeholder"), c.to);
        ui.typeText(withKey("email.subject_placeholder"), c.subject);
        ui.replaceText(withKey("email.message_placeholder"), c.body);
        EXPECT_EQ(ui.find(withKey("common.send")).isEnabled(), c.enabled);
    }
}

TEST_F(ComposeEmailSheetTest, AReplyDraftFillsTheFieldsAndSendingHandsOverTrimmedTexts) {
    ScreenDriver ui{sheet(calls, EmailReplyDraft{" mia ", "Re: Hi ", "\n\nOn ...:\n> Hi"})};
    EXPECT_EQ(ui.find(withKey("email.address_placeholder")).value(), " mia ");
    EXPECT_EQ(ui.find(withKey("email.subject_placeholder")).value(), "Re: Hi ");

    // The callback reads the answer when it runs, so it has to be set before the tap.
    calls->answer = "Mailbox full";
    ui.tap(withKey("common.send"));
    ASSERT_EQ(calls->sent.size(), 1u);
    EXPECT_EQ(calls->sent[0], (std::vector<std::string>{"mia", "Re: Hi", "On ...:\n> Hi"}));
    EXPECT_TRUE(ui.exists(withText("Mailbox full")));
    // Trimming applies to what is handed over; after a failed send the field still holds the text
    // as typed.
    EXPECT_EQ(ui.find(withKey("email.address_placeholder")).value(), " mia ");

    calls->answer = "Still full";
    ui.tap(withKey("common.send"));
    EXPECT_TRUE(ui.exists(withText("Still full")));
    EXPECT_FALSE(ui.exists(withText("Mailbox full")));
}

TEST_F(ComposeEmailSheetTest, TheStripReportsChipsAndRefreshAndShowsTheBadge) {
    ScreenDriver ui{sheet(calls, std::nullopt, 5)};
    EXPECT_TRUE(ui.exists(withText("5")));
    // Typed before the refresh, to show that refreshing does not clear a half-written message.
    ui.typeText(withKey("email.subject_placeholder"), "keep");
    ui.tap(withLabel("Refresh"));
    EXPECT_EQ(calls->refreshes, 1);
    EXPECT_EQ(ui.find(withKey("email.subject_placeholder")).value(), "keep");
    ui.tap(withKey("email.folder_drafts"));
    EXPECT_EQ(calls->switched, (std::vector<EmailFolder>{EmailFolder::drafts}));

    ScreenDriver none{sheet(calls, std::nullopt, 0)};
    EXPECT_FALSE(none.exists(withText("0")));
}
