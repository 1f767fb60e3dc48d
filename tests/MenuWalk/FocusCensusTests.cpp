// The census itself, on a screen made to fail it: what a reader would miss
// is reported as read over the bus, and a screen without faults passes.

#include "tests/MenuWalk/FocusCensus.h"

#include "Platform/Runtime/EventLoops.h"
#include "Platform/UI/Testing/ScreenDriver.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

bool says(const std::vector<std::string>& problems, const std::string& part) {
    return std::any_of(problems.begin(), problems.end(), [&](const std::string& p) { return p.find(part) != std::string::npos; });
}

TEST(FocusCensus, ReportsOverTheBusWhatAReaderMissesAndPassesASoundScreen) {
    tundo::platform::VirtualRuntime rt;
    // A nameless button, then the screen mended.
    struct Screen : Component {
        State<bool> broken{true};
        View body() override {
            if (!*broken) return VStack({Button("Save", [] {}), Button("Cancel", [] {})});
            return VStack({Button("Mend", [this] { broken = false; }), Button("", [] {}).accessibilityIdentifier("nameless")});
        }
    };
    ScreenDriver ui{Screen{}};
    tundo::testing::FocusCensus census{ui};
    const auto problems = census();
    EXPECT_TRUE(says(problems, "an actionable element without a name: push button [nameless]")) << ::testing::PrintToString(problems);
    EXPECT_TRUE(says(problems, "a focus stop without a name")) << ::testing::PrintToString(problems);
    ui.tap(withText("Mend"));
    ui.settle();
    EXPECT_EQ(census(), std::vector<std::string>{});
}

// Controls below the screen in a row across, as a carousel low on a page:
// the reader's whole screen, so Tab must reach them all.
TEST(FocusCensus, CountsEveryControlOfAPageNotOnlyThoseInView) {
    tundo::platform::VirtualRuntime rt;
    View cards = HStack({Button("First card", [] {}), Button("Second card", [] {}), Button("Third card", [] {})});
    ScreenDriver ui{ScrollView(VStack({Button("Top", [] {}), Rectangle().fill(Color::black.opacity(0.3)).frame({.height = 1200}),
                                       ScrollView(Axis::horizontal, cards), Button("Bottom", [] {})}))};
    tundo::testing::FocusCensus census{ui};
    EXPECT_EQ(census(), std::vector<std::string>{});
}

} // namespace
