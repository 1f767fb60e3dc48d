// The person card, the person row with its facts line, the avatar and the
// label-over-value row.

#include "Tundo/TaskDetail/TaskPersonCard.h"
#include "Tundo/Theme/ThemeColors.h"

#include "Platform/UI/Testing/ScreenDriver.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/ColorPrinting.h"
#include "tests/Tundo/Support/TestImages.h"
#include "tests/Tundo/Support/ThemeScope.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using tundo::testing::ThemeScope;

namespace {

// Checks the small views that present a person: the facts line, the inline row, the avatar, the
// card around them and the label-over-value row. People are built by a helper that sets just the
// two names, and each test adds the facts or photo it needs. Text rules are checked through the
// static function and again by counting the text views on screen, which shows that an empty string
// leaves no blank line. Avatar tests look at the requests reaching the harness's server, so the
// log is cleared between cases that share it.
TaskPersonSummary person(std::optional<std::string> displayName, std::optional<std::string> username = std::nullopt) {
    TaskPersonSummary p{};
    p.displayName = std::move(displayName);
    p.username = std::move(username);
    return p;
}

class TaskPersonCardTest : public ::testing::Test {
protected:
    // Declared before the harness, so it is set up first and outlives it; the colour checks below
    // read theme colours while it is in place.
    ThemeScope theme;
    // Pictures are asked of its server.
    tundo::testing::AppHarness app;
};

} // namespace

TEST_F(TaskPersonCardTest, FactsLineNamesOnlyTheKnownFactsInOrder) {
    struct Case {
        const char* name;
        std::optional<std::int64_t> completion, tenure, vouches;
        std::string expected;
    };
    // An absent fact drops out together with its separator, while zero is kept as a known value.
    // Months have a singular form, vouches do not: 1 gives "1 month" but "1 vouches".
    const Case cases[] = {
        {"all three", 95, 14, 3, "Completion 95% · 14 months on Tundo · 3 vouches"},
        {"zero still counts", 0, std::nullopt, 2, "Completion 0% · 2 vouches"},
        {"one vouch reads the same", std::nullopt, std::nullopt, 1, "1 vouches"},
        {"tenure alone", std::nullopt, 14, std::nullopt, "14 months on Tundo"},
        {"one month", std::nullopt, 1, std::nullopt, "1 month on Tundo"},
        {"nothing known", std::nullopt, std::nullopt, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = person("Sam");
        p.completionRate = c.completion;
        p.tenureMonths = c.tenure;
        p.vouches = c.vouches;
        EXPECT_EQ(TaskPersonInline::factsLine(p), c.expected);
        ScreenDriver ui{View(TaskPersonInline(p))};
        // The exact match finds the name alone, which shows that the facts are not joined onto it.
        EXPECT_TRUE(ui.exists(withText("Sam")));
        // No empty second line when nothing is known.
        EXPECT_EQ(ui.count(ofKind(ViewKind::text)), c.expected.empty() ? 2u : 3u);
    }
    // A missing person is accepted too and gives the same empty line as a person without facts.
    EXPECT_EQ(TaskPersonInline::factsLine(std::nullopt), "");
}

TEST_F(TaskPersonCardTest, NameAndInitialFallBackToTheUsernameThenUnknownUser) {
    struct Case {
        const char* name;
        std::optional<TaskPersonSummary> person;
        std::string shownName, initial;
    };
    // The initial comes from whichever name is shown, so the fallback "Unknown user" gives "U".
    // Its case is left as it is, and "é" takes more than one byte in UTF-8, so it must be cut by
    // character and not by byte.
    const Case cases[] = {
        {"display name", person("Mia Chen", "mia"), "Mia Chen", "M"},
        {"empty display name", person("", "sam"), "sam", "s"},
        {"both empty", person("", ""), "Unknown user", "U"},
        {"no person", std::nullopt, "Unknown user", "U"},
        {"lower-case initial is kept", person("élodie"), "élodie", "é"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenDriver ui{View(TaskPersonInline(c.person))};
        EXPECT_EQ(ui.find(withText(c.shownName)).font(), Font::subheadline.bold());
        // The initial is a text view of its own, so it can be found by exact text next to the full
        // name.
        auto initial = ui.find(withText(c.initial));
        EXPECT_EQ(initial.foregroundStyle(), ShapeStyle(tundoPrimary()));
        EXPECT_EQ(initial.font().style, TextStyle::headline);
    }
}

TEST_F(TaskPersonCardTest, AvatarLoadsOnlyAPhotoURLThatParses) {
    struct Case {
        const char* name;
        std::optional<std::string> photo;
        bool loads;
    };
    // An empty, malformed or absent address must cause no request at all, not a request that
    // fails.
    const Case cases[] = {
        {"absolute URL", "https://img.tundo.test/p/1.jpg", true},
        {"empty", "", false},
        {"not a URL", "not a url", false},
        {"absent", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = person("Ada");
        p.photoUrl = c.photo;
        // The server is shared by the loop, so an earlier avatar's request would otherwise count
        // here.
        app.server->clearRequests();
        ScreenDriver ui{View(TaskPersonAvatar(p)).accessibilityIdentifier("avatar")};
        ui.settle();
        EXPECT_EQ(tundo::testing::pictureRequests(*app.server).size(), c.loads ? 1u : 0u);
        // While no picture is there (the server has none) the initial shows.
        EXPECT_TRUE(ui.exists(withText("A")));
        // The frame is the same 48 by 48 with or without a photo address, so rows do not shift
        // with the picture.
        EXPECT_EQ(ui.find(withIdentifier("avatar")).frame().size(), (Size{48, 48}));
        EXPECT_FALSE(ui.exists(withLabel("A")));  // hidden from accessibility
    }
}

TEST_F(TaskPersonCardTest, ALoadedPhotoTakesThePlaceOfTheInitial) {
    // The reply must be registered before the avatar is shown, because showing it starts the
    // request. The picture is 96 pixels square, larger than the 48-point avatar.
    app.server->on("GET", "https://img.tundo.test/p/1.png", 200, tundo::testing::pngImage(96, 96));
    auto p = person("Ada");
    p.photoUrl = "https://img.tundo.test/p/1.png";
    ScreenDriver ui{View(TaskPersonAvatar(p))};
    ui.settle();
    // Both halves matter: the image has to be there and the initial gone, so that they are not
    // drawn over each other.
    EXPECT_FALSE(ui.exists(withText("A")));
    EXPECT_TRUE(ui.exists(ofKind(ViewKind::image)));
}

TEST_F(TaskPersonCardTest, CardWithoutAPersonTakesNoSpace) {
    // Spacing is zero so that the stack adds no gap of its own, and the supporting text is given
    // to show that it does not bring the card up without a person.
    ScreenDriver ui{VStack({.spacing = 0},
                           {View(TaskPersonCard(L("task.poster", "Posted by"), std::nullopt, std::string("12 vouches")))
                                .accessibilityIdentifier("card"),
                            Text("below")})};
    EXPECT_FALSE(ui.exists(withKey("task.poster")));
    EXPECT_FALSE(ui.exists(withText("12 vouches")));
    EXPECT_EQ(ui.find(withIdentifier("card")).frame().height, 0);
}

TEST_F(TaskPersonCardTest, SupportingTextShowsUnlessEmpty) {
    // Only absent and empty text are left out. Two spaces count as text, since nothing is trimmed
    // here.
    const std::pair<std::optional<std::string>, bool> cases[] = {
        {std::nullopt, false}, {std::string(""), false}, {std::string("  "), true}, {std::string("95% completion"), true}};
    for (const auto& [text, shown] : cases) {
        SCOPED_TRACE(text.value_or("(none)"));
        ScreenDriver ui{View(TaskPersonCard(L("task.helper", "Helper"), person("Ada"), text))};
        EXPECT_EQ(ui.find(withKey("task.helper")).font().style, TextStyle::headline);
        // Without support there are three texts; a fourth appears for "95% completion" and for the
        // blank one alike.
        EXPECT_EQ(ui.count(ofKind(ViewKind::text)), shown ? 4u : 3u);  // title, initial, name, support
        if (shown) EXPECT_EQ(ui.find(withText(*text)).foregroundStyle(), ShapeStyle(tundoInkSoft()));
    }
}

TEST_F(TaskPersonCardTest, OnlyACardWithATapActionIsAButton) {
    // The counter lives outside the inner block, so it outlives the screen whose callback refers
    // to it.
    int taps = 0;
    {
        ScreenDriver ui{View(TaskPersonCard(L("task.poster", "Posted by"), person("Ada"), std::nullopt, [&taps] { ++taps; }))};
        ASSERT_EQ(ui.count(ofKind(ViewKind::button)), 1u);
        // Title and name are tapped in turn to show that the whole card is one button: each tap
        // must reach the same action, giving 2.
        EXPECT_TRUE(ui.tap(withKey("task.poster")));
        EXPECT_TRUE(ui.tap(withText("Ada")));
        EXPECT_EQ(taps, 2);
    }
    // Leaving out the action gives a plain card, so assistive technology is not offered a button
    // that does nothing.
    ScreenDriver ui{View(TaskPersonCard(L("task.poster", "Posted by"), person("Ada")))};
    EXPECT_EQ(ui.count(ofKind(ViewKind::button)), 0u);
}

TEST_F(TaskPersonCardTest, KeyValueRowPutsTheLabelAboveTheValueAcrossTheWidth) {
    ScreenDriver ui{View(TaskKeyValueRow(L("task.timing", "Timing"), "This week")).accessibilityIdentifier("row")};
    auto label = ui.find(withKey("task.timing"));
    auto value = ui.find(withText("This week"));
    EXPECT_EQ(label.font().style, TextStyle::caption);
    EXPECT_EQ(label.foregroundStyle(), ShapeStyle(tundoInkSoft()));
    EXPECT_EQ(value.font().style, TextStyle::subheadline);
    // The label lies above the value and both start at the same left edge, while the row itself
    // takes the full 390 points.
    EXPECT_LT(label.frame().y, value.frame().y);
    EXPECT_EQ(label.frame().x, value.frame().x);
    EXPECT_EQ(ui.find(withIdentifier("row")).frame().width, 390);
}
