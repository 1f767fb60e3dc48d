// The drawer controller's state machine, step by step, with the order in which
// its flags are announced (the drawer host animates from these).

#include "Tundo/Shell/DrawerController.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace tundo;
using namespace tundo::platform;

namespace {

// Drives a fresh DrawerController through one short sequence of calls per table row and compares
// the end state with the order in which the two flags were announced. The start value opens a
// drawer before the observers attach, so the setup's own announcements stay out of the record.
// Both flag observers append to one shared list, which is what makes the order between left and
// right visible.
enum class Start { closed, left, right };

struct DrawerCase {
    const char* name;
    Start start;
    std::function<void(DrawerController&)> action;
    bool left, right;
    // Records assignments, not changes: opening left from closed gives R0 then L1, although right
    // was false already.
    std::vector<std::string> announced;  // "L0" / "L1" / "R0" / "R1", in order
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DrawerCase; failures then print the row's name.
void PrintTo(const DrawerCase& c, std::ostream* os) { *os << c.name; }

class DrawerControllerTest : public ::testing::TestWithParam<DrawerCase> {};

} // namespace

TEST(DrawerController, StartsWithBothDrawersClosed) {
    DrawerController drawers;
    EXPECT_FALSE(*drawers.leftOpen);
    EXPECT_FALSE(*drawers.rightOpen);
    EXPECT_FALSE(drawers.anyOpen());
}

TEST_P(DrawerControllerTest, ActionLeadsToItsStateAnnouncingEachAssignment) {
    const DrawerCase& c = GetParam();
    DrawerController drawers;
    if (c.start == Start::left) drawers.toggleLeft();
    if (c.start == Start::right) drawers.toggleRight();

    std::vector<std::string> announced;
    int willChange = 0;
    Subscription l = drawers.leftOpen.subscribe([&](bool v) { announced.push_back(v ? "L1" : "L0"); });
    Subscription r = drawers.rightOpen.subscribe([&](bool v) { announced.push_back(v ? "R1" : "R0"); });
    Subscription o = drawers.objectWillChange.connect([&] { ++willChange; });

    c.action(drawers);
    EXPECT_EQ(*drawers.leftOpen, c.left);
    EXPECT_EQ(*drawers.rightOpen, c.right);
    EXPECT_EQ(drawers.anyOpen(), c.left || c.right);
    // Holds for the end state alone; the R0-before-L1 order in the list shows the other drawer
    // closing first.
    EXPECT_FALSE(*drawers.leftOpen && *drawers.rightOpen);
    EXPECT_EQ(announced, c.announced);
    // One objectWillChange goes with each flag assignment: leftTwice announces R0, L1, L0, so the
    // count must be 3.
    EXPECT_EQ(willChange, int(c.announced.size()));
}

// The last argument turns a row's name into part of the test name, so names must be unique and use
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Drawers, DrawerControllerTest,
    ::testing::Values(
        DrawerCase{"openLeft", Start::closed, [](DrawerController& d) { d.toggleLeft(); }, true, false, {"R0", "L1"}},
        DrawerCase{"closeLeft", Start::left, [](DrawerController& d) { d.toggleLeft(); }, false, false, {"L0"}},
        DrawerCase{"leftOverRight", Start::right, [](DrawerController& d) { d.toggleLeft(); }, true, false, {"R0", "L1"}},
        DrawerCase{"leftTwice", Start::closed, [](DrawerController& d) { d.toggleLeft(); d.toggleLeft(); }, false, false,
                   {"R0", "L1", "L0"}},
        DrawerCase{"openRight", Start::closed, [](DrawerController& d) { d.toggleRight(); }, false, true, {"L0", "R1"}},
        DrawerCase{"closeRight", Start::right, [](DrawerController& d) { d.toggleRight(); }, false, false, {"R0"}},
        DrawerCase{"rightOverLeft", Start::left, [](DrawerController& d) { d.toggleRight(); }, false, true, {"L0", "R1"}},
        DrawerCase{"closeWhenClosed", Start::closed, [](DrawerController& d) { d.close(); }, false, false, {"L0", "R0"}},
        DrawerCase{"closeLeftOpen", Start::left, [](DrawerController& d) { d.close(); }, false, false, {"L0", "R0"}},
        DrawerCase{"closeRightOpen", Start::right, [](DrawerController& d) { d.close(); }, false, false, {"L0", "R0"}}),
    [](const ::testing::TestParamInfo<DrawerCase>& info) { return std::string(info.param.name); });
