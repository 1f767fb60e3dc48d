// The task's hero card: banner, photo strip, header with the status chip,
// category, description, the three terms rows, estimate and urgency.

#include "Tundo/TaskDetail/TaskHeroCard.h"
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

// Builds task documents by hand, puts each into a hero card and inspects the drawn views through a
// screen driver. Optional fields are left absent, set to empty or filled, since the card treats
// these three states differently. Views are found by text, by localisation key or by kind, and
// pictures are checked through the requests that reach the harness's server. The fixture gives
// each test its own theme and server, so only tests that loop over several cards need to clear the
// request log.
class TaskHeroCardTest : public ::testing::Test {
protected:
    ThemeScope theme;
    // Pictures are asked of its server.
    tundo::testing::AppHarness app;
};

} // namespace

// The banner depends on the first entry being usable, while the strip depends on the length of the
// list, so the two are checked separately.
TEST_F(TaskHeroCardTest, BannerIsTheFirstPhotoAndTheStripNeedsTwoPhotos) {
    const std::string a = "https://img.tundo.test/a.jpg", b = "https://img.tundo.test/b.jpg", c = "https://img.tundo.test/c.jpg";
    struct Case {
        const char* name;
        std::optional<std::vector<std::string>> photos;
        bool photoBanner;
        std::size_t thumbnails;
    };
    // In the case with an empty first entry the list still has two entries, so the strip appears
    // with one picture while the banner falls back to the emoji.
    const Case cases[] = {
        {"no photos", std::nullopt, false, 0},
        {"empty list", std::vector<std::string>{}, false, 0},
        {"one photo", std::vector<std::string>{a}, true, 0},
        {"three photos", std::vector<std::string>{a, b, c}, true, 3},
        {"empty first entry", std::vector<std::string>{"", b}, false, 1},
        {"unparsable entry in the strip", std::vector<std::string>{a, "bad url", c}, true, 2},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        TaskDocument task{};
        task.category = "Moving";
        task.photos = k.photos;
        // All cases share one server, so requests left from the previous card would be added to
        // this count.
        app.server->clearRequests();
        ScreenDriver ui{View(TaskHeroCard(task))};
        ui.settle();
        // The first photo is asked for twice when a strip is shown, once for the banner and once
        // as a thumbnail: three photos give 1 + 3 = 4 requests.
        EXPECT_EQ(tundo::testing::pictureRequests(*app.server).size(), (k.photoBanner ? 1u : 0u) + k.thumbnails);
        // With no category emoji set aside for it, the banner would be blank; the "Moving" emoji
        // therefore shows exactly when no photo is used.
        EXPECT_EQ(ui.exists(withText("\U0001F69A")), !k.photoBanner);
        EXPECT_EQ(ui.exists(ofKind(ViewKind::scrollView)), k.thumbnails > 0);
    }
}

// Neither case nor surrounding spaces are forgiven: "home repairs" and " Moving" both get the same
// sparkle as a task without a category.
TEST_F(TaskHeroCardTest, CategoryEmojiMatchesTheNameExactly) {
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {"Home Repairs", "\U0001F527"}, {"home repairs", "\u2728"}, {std::nullopt, "\u2728"},
        {"Errands", "\U0001F6CD\uFE0F"}, {"Rides", "\U0001F697"},     {"Assembly", "\U0001FA9B"},
        {" Moving", "\u2728"},
    };
    for (const auto& [category, emoji] : cases) {
        SCOPED_TRACE(category.value_or("(none)"));
        EXPECT_EQ(TaskHeroCard::categoryEmoji(category), emoji);
    }
    TaskDocument task{};
    task.category = "Painting";
    ScreenDriver ui{View(TaskHeroCard(task))};
    EXPECT_EQ(ui.find(withText("\U0001F3A8")).font(), Font::system(72));
}

TEST_F(TaskHeroCardTest, HeaderShowsTheTitleOrItsFallbackAndTheChipOnlyWithAStatus) {
    struct Case {
        const char* name;
        std::optional<std::string> title, status;
        bool untitled;
    };
    // An empty title is still a title, so it does not bring up the untitled text; only an absent
    // one does.
    const Case cases[] = {
        {"titled and open", "Move a sofa", "open", false},
        {"no title", std::nullopt, "in_progress", true},
        {"empty title", "", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TaskDocument task{};
        task.title = c.title;
        task.status = c.status;
        ScreenDriver ui{View(TaskHeroCard(task))};
        ui.settle();
        EXPECT_EQ(ui.exists(withKey("task.untitled")), c.untitled);
        if (c.title) EXPECT_TRUE(ui.exists(withText(*c.title)));
        if (c.status == "open") EXPECT_TRUE(ui.exists(withText("OPEN")));
        if (c.status == "in_progress") EXPECT_TRUE(ui.exists(withText("IN PROGRESS")));
        // Counting every text view catches stray empty rows. The open task has 1 + 6 + 1 + 1 = 9,
        // the one without a status 8.
        EXPECT_EQ(ui.count(ofKind(ViewKind::text)), 1u /*title*/ + 6 /*three rows*/ + 1 /*emoji*/ + (c.status ? 1 : 0));
    }
}

// An entirely empty document must still give three filled rows, while estimate and urgency leave
// no trace.
TEST_F(TaskHeroCardTest, TermsRowsAlwaysShowWithTheirFallbacks) {
    ScreenDriver ui{View(TaskHeroCard(TaskDocument{}))};
    EXPECT_TRUE(ui.exists(withKey("task.compensation")));
    EXPECT_TRUE(ui.exists(withText("Compensation TBD")));
    EXPECT_TRUE(ui.exists(withText("Location flexible")));
    EXPECT_TRUE(ui.exists(withText("Flexible")));
    EXPECT_FALSE(ui.exists(withKey("task.estimated_time")));
    EXPECT_FALSE(ui.exists(withKey("task.urgent")));
}

TEST_F(TaskHeroCardTest, CategoryDescriptionEstimateAndUrgencyShowOnlyWhenGiven) {
    TaskDocument task{};
    task.title = "Fix a tap";
    task.category = "Handyman";
    task.description = "The kitchen tap drips.";
    task.time = TaskTime{};
    task.time->window = "this_week";
    // Zero minutes is a given value, so the estimate row appears as "~0 min" instead of being
    // treated as missing.
    task.time->estimatedMinutes = 0;
    task.urgent = true;
    task.location = TaskLocation{};
    task.location->approxArea = "Leslieville";
    ScreenDriver ui{View(TaskHeroCard(task))};
    auto category = ui.find(withText("Handyman"));
    EXPECT_EQ(category.foregroundStyle(), ShapeStyle(tundoPrimary()));
    EXPECT_EQ(category.font().weight, FontWeight::heavy);
    EXPECT_TRUE(ui.exists(withText("The kitchen tap drips.")));
    EXPECT_TRUE(ui.exists(withText("~0 min")));
    EXPECT_TRUE(ui.exists(withText("This week")));
    EXPECT_TRUE(ui.exists(withText("Leslieville")));
    EXPECT_EQ(ui.find(withKey("task.urgent")).foregroundStyle(), ShapeStyle(tundoError()));

    // Category and description are now empty strings, not absent, and must be hidden all the same.
    // The time window stays set while its estimate is cleared.
    for (bool urgent : {false}) {
        task.urgent = urgent;
        task.category = "";
        task.description = "";
        task.time->estimatedMinutes.reset();
        ScreenDriver plain{View(TaskHeroCard(task))};
        EXPECT_FALSE(plain.exists(withKey("task.urgent")));
        EXPECT_FALSE(plain.exists(withKey("task.estimated_time")));
        // The title is still "Fix a tap", so an empty text view here could come only from a row
        // that should have been left out.
        EXPECT_FALSE(plain.exists(withText("")));
    }
}

// Without photos or a category the banner holds the sparkle, whose centre gives the banner's
// height: 180 / 2 = 90 points below the card's top.
TEST_F(TaskHeroCardTest, BannerIs180PointsTallAcrossTheCard) {
    TaskDocument task{};
    task.title = "Walk the dog";
    ScreenDriver ui{View(TaskHeroCard(task)).accessibilityIdentifier("hero")};
    auto emoji = ui.find(withText("\u2728"));
    auto card = ui.find(withIdentifier("hero")).frame();
    EXPECT_EQ(card.width, 390);
    // The emoji is centred in the banner at the top of the card.
    EXPECT_DOUBLE_EQ(emoji.frame().center().y, card.y + 90);
}
