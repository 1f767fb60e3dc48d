/*
 * Checks how a window's size and place are written to a state store, read back with unusable
 * values thrown out, and fitted to the displays at hand. Loading judges only the stored values,
 * while fitting divides display rectangles by the units per point and works in points. The last
 * test sizes a window that has nothing kept to go by.
 */
#include "Platform/Desktop/WindowGeometry.h"
#include "Platform/Preferences/UserDefaults.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tundo::platform;
using namespace tundo::platform::desktop;
using tundo::platform::ui::Point;
using tundo::platform::ui::Rect;
using tundo::platform::ui::Size;

TEST(WindowGeometry, IsKeptInTheStateStoreAndABrokenOneIsNone) {
    UserDefaults state;
    EXPECT_EQ(loadWindowGeometry(state), std::nullopt);
    saveWindowGeometry(state, {{1024, 700.5}, Point{-40, 30}});
    EXPECT_EQ(loadWindowGeometry(state), (WindowGeometry{{1024, 700.5}, Point{-40, 30}}));
    // Saving without a place has to clear the one saved before, or this load would still give the
    // point at -40, 30.
    saveWindowGeometry(state, {{390, 844}, std::nullopt});
    EXPECT_EQ(loadWindowGeometry(state), (WindowGeometry{{390, 844}, std::nullopt}));

    struct Case {
        const char* what;
        double width, height;
    };
    // Each row writes both keys directly, so the good 390 by 844 saved above cannot show through.
    for (const Case& c : {Case{"no width", 0, 844}, Case{"a negative height", 390, -1},
                          Case{"not finite", std::numeric_limits<double>::infinity(), 844}, Case{"absurd", 1e9, 844}}) {
        state.setNumber("window.width", c.width);
        state.setNumber("window.height", c.height);
        EXPECT_EQ(loadWindowGeometry(state), std::nullopt) << c.what;
    }
    state.setNumber("window.width", 500);
    state.setNumber("window.height", 600);
    // Size and place are judged apart: 500 by 600 survives an x that is no number, but the good y
    // of 10 is dropped with it.
    state.setString("window.x", "left");
    state.setNumber("window.y", 10);
    EXPECT_EQ(loadWindowGeometry(state), (WindowGeometry{{500, 600}, std::nullopt})) << "a broken place is dropped";
}

TEST(WindowGeometry, AKeptOneIsFittedToTheDisplaysThereAreNow) {
    const Size minimum{320, 568};
    const std::vector<Rect> two{{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}};
    struct Case {
        const char* what;
        WindowGeometry kept;
        std::vector<Rect> displays;
        double unitsPerPoint;
        WindowGeometry fitted;
    };
    // An 800 wide window at x 1800 has 680 of its width on the second display, so it moves to
    // 1920. One 844 high on a 1040 high display can start no lower than 196. At two pixels a
    // point, 2560 pixels are 1280 points. The minimum wins over a smaller display.
    const Case cases[] = {
        {"as it was", {{390, 844}, Point{100, 50}}, two, 1, {{390, 844}, Point{100, 50}}},
        {"on the second display", {{800, 600}, Point{2000, 100}}, two, 1, {{800, 600}, Point{2000, 100}}},
        {"mostly on the second: moved onto it", {{800, 600}, Point{1800, 100}}, two, 1, {{800, 600}, Point{1920, 100}}},
        {"below the bottom edge: moved up", {{390, 844}, Point{100, 900}}, two, 1, {{390, 844}, Point{100, 196}}},
        {"a display that is gone: placed anew", {{390, 844}, Point{4000, 100}}, two, 1, {{390, 844}, std::nullopt}},
        {"larger than its display", {{3000, 2000}, Point{0, 0}}, two, 1, {{1920, 1040}, Point{0, 0}}},
        {"no place, taller than the first display", {{390, 1200}, std::nullopt}, two, 1, {{390, 1040}, std::nullopt}},
        {"at two pixels a point", {{1500, 700}, Point{100, 50}}, {{0, 0, 2560, 1600}}, 2, {{1280, 700}, Point{0, 50}}},
        {"smaller than the smallest phone", {{100, 100}, Point{10, 10}}, two, 1, {{320, 568}, Point{10, 10}}},
        {"a display smaller than the minimum", {{390, 844}, std::nullopt}, {{0, 0, 300, 500}}, 1, {{320, 568}, std::nullopt}},
        {"no displays known", {{390, 844}, Point{5, 5}}, {}, 1, {{390, 844}, Point{5, 5}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitToDisplays(c.kept, c.displays, c.unitsPerPoint, minimum), c.fitted) << c.what;
}

TEST(WindowGeometry, AFirstWindowLeavesRoomAroundItOnItsDisplay) {
    const Size minimum{320, 568};
    struct Case {
        const char* what;
        std::vector<Rect> displays;
        double unitsPerPoint;
        Size opened;
    };
    // Each side is held to nine tenths of the first display: 740 gives 666, and 1920 pixels at two
    // a point give 864. There the height, 540 points, would come to 486 and is raised to the
    // minimum of 568.
    const Case cases[] = {
        {"room enough", {{0, 0, 1920, 1040}}, 1, firstWindowSize},
        {"a laptop's display", {{0, 0, 1366, 740}}, 1, {1120, 666}},
        {"at two pixels a point", {{0, 0, 1920, 1080}}, 2, {864, 568}},
        {"the first display, where the window manager opens it", {{0, 0, 1280, 700}, {1280, 0, 2560, 1440}}, 1, {1120, 630}},
        {"a display smaller than the minimum", {{0, 0, 300, 500}}, 1, minimum},
        {"no displays known", {}, 1, firstWindowSize},
    };
    for (const Case& c : cases) EXPECT_EQ(firstWindowSizeOn(firstWindowSize, c.displays, c.unitsPerPoint, minimum), c.opened) << c.what;
}
