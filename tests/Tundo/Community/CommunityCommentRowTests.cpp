// One comment row: names and initials, the reply indent and actions, and the
// chips handing their slug to the screen.

#include "Tundo/Community/CommunityCommentRow.h"

#include "TundoCoreModel/Coding/TundoCoders.h"
#include "tests/Tundo/Community/CommunityTestPosts.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

TEST(CommunityCommentRow, NamesInitialsAndActionsFollowTheComment) {
    struct Case {
        std::string extra;
        bool owner;
        std::string name;
        std::string initial;  // empty: no letter on the circle
        std::string avatarLabel;
        std::vector<std::string> buttons;
    };
    // A missing author becomes "Tundoer", but a name the server sent as empty stays empty and has
    // no initial. A parent id removes "Reply" even when it is blank, and ownership swaps "Report"
    // for "Delete".
    const Case cases[] = {
        {"", false, "Tundoer", "T", "Tundoer's profile picture", {"Reply", "Report"}},
        {R"("author": {"display_name": "zoë"}, "parent_comment_id": "")", true, "zoë", "Z", "zoë's profile picture", {"Delete"}},
        {R"("author": {"display_name": ""}, "parent_comment_id": "c0")", false, "", "", "'s profile picture", {"Report"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra);
        // Created before the screen so that it is destroyed after it, and made anew for each case.
        tundo::platform::VirtualRuntime runtime;
        auto comment = TundoCoders::decode<CommunityComment>(communityCommentJson("c1", c.extra));
        // The callbacks write to this list by reference. It is declared before the screen and
        // therefore outlives it.
        std::vector<std::string> calls;
        ScreenDriver ui(View(CommunityCommentRow{comment, [&](const std::string& slug) { calls.push_back(slug); },
                                                 [&] { calls.push_back("reply"); }, [&] { calls.push_back("delete"); },
                                                 [&] { calls.push_back("report"); }, c.owner}));
        EXPECT_TRUE(ui.exists(withLabel(c.avatarLabel)));
        if (!c.name.empty()) EXPECT_TRUE(ui.exists(withText(c.name)));
        if (!c.initial.empty()) EXPECT_TRUE(ui.exists(withText(c.initial)));
        for (const char* button : {"Reply", "Delete", "Report"}) {
            // All three labels are checked against the case, so a button that should be missing is
            // tested as well as those that should be there.
            const bool shown = std::find(c.buttons.begin(), c.buttons.end(), button) != c.buttons.end();
            EXPECT_EQ(ui.exists(withText(button)), shown) << button;
        }
        // The last button is "Delete" for the owner and "Report" for others. Its word goes into
        // the list before the chip's slug, so the final entry must be the one from the chip.
        ui.tap(withText(c.buttons.back()));
        ui.tap(withText("\U0001F91D 0"));
        EXPECT_EQ(calls.back(), "thanks");
    }
}

TEST(CommunityCommentRow, SixChipsWithTheirCountsAndOnlyTheUsersOwnMarked) {
    struct Case {
        std::string extra;
        std::optional<std::string> marked;  // the chip shown as the user's own
    };
    // In the first case fire is both counted and chosen, so its chip reads 3 and is marked. The
    // nine for "wow" has no chip to stand on.
    const Case cases[] = {
        {R"("reaction_counts": {"fire": 3, "wow": 9}, "my_reaction": "fire")", "\U0001F525 3"},
        // A reaction that is not one of the six marks no chip.
        {R"("my_reaction": "wow")", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra);
        tundo::platform::VirtualRuntime runtime;
        auto comment = TundoCoders::decode<CommunityComment>(communityCommentJson("c1", c.extra));
        // The callbacks are null because nothing is tapped here. Drawing the row must not call
        // them.
        ScreenDriver ui(View(CommunityCommentRow{comment, nullptr, nullptr, nullptr, nullptr, false}));
        // Fire is left out because its count differs between the cases. The other five stand at
        // zero in both.
        for (const char* zero : {"\u2764\uFE0F 0", "\U0001F602 0", "\U0001F389 0", "\U0001F44F 0", "\U0001F91D 0"})
            EXPECT_TRUE(ui.exists(withText(zero))) << zero;
        EXPECT_FALSE(ui.exists(containingText("9")));
        int selected = 0;
        // Adds one for each selected button, so a second marked chip would fail the test even if
        // the right one is marked too.
        for (auto& button : ui.findAll(ofKind(ViewKind::button))) selected += button.isSelected();
        EXPECT_EQ(selected, c.marked ? 1 : 0);
        if (c.marked) EXPECT_TRUE(ui.find(ofKind(ViewKind::button) && withLabel(*c.marked)).isSelected());
    }
}

TEST(CommunityCommentRow, TheTimeReadsAsThePostsDoNotAsTheServersText) {
    // The first time has fractions of a second and must still be understood as a time. Only the
    // unit is compared, so the number of hours is left open. A text that is not a time is shown as
    // it is.
    const std::pair<std::string, std::string> cases[] = {
        {R"("created_at": "2026-06-15T09:00:00.487Z")", "hr. ago"},
        {R"("created_at": "yesterday")", "yesterday"},
    };
    for (const auto& [extra, shown] : cases) {
        SCOPED_TRACE(extra);
        tundo::platform::VirtualRuntime runtime;
        auto comment = TundoCoders::decode<CommunityComment>(communityCommentJson("c1", extra));
        ScreenDriver ui(View(CommunityCommentRow{comment, [](const std::string&) {}, [] {}, [] {}, [] {}, false}));
        EXPECT_TRUE(ui.exists(containingText(shown))) << ui.dump();
        EXPECT_FALSE(ui.exists(withText("2026-06-15T09:00:00.487Z")));
    }
}
