#include "Platform/UI/Testing/ScreenDriver.h"

#include <gtest/gtest.h>

using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Text metrics of the fixed measurer at size 10: 5 pt per character, 12 pt per line.
const Font kSmall = Font::system(10);

View box(double w, double h, const std::string& id) { return View(Color::red).frame({.width = w, .height = h}).accessibilityIdentifier(id); }

Rect frameOf(ScreenDriver& ui, const std::string& id) { return ui.find(withIdentifier(id)).frame(); }

} // namespace

TEST(Layout, VStackCentresChildrenAndAddsSpacing) {
    VirtualRuntime rt;
    ScreenDriver ui(VStack({.spacing = 10}, {box(100, 20, "a"), box(50, 30, "b")}), {200, 200});
    // The stack is 100 x 60, centred in the window.
    EXPECT_EQ(frameOf(ui, "a"), (Rect{50, 70, 100, 20}));
    EXPECT_EQ(frameOf(ui, "b"), (Rect{75, 100, 50, 30}));
}

TEST(Layout, HStackSpacerPushesToTheEdges) {
    VirtualRuntime rt;
    ScreenDriver ui(HStack({.spacing = 0}, {box(40, 20, "a"), Spacer(), box(60, 20, "b")}).frame({.maxWidth = infinity}), {300, 100});
    EXPECT_EQ(frameOf(ui, "a"), (Rect{0, 40, 40, 20}));
    EXPECT_EQ(frameOf(ui, "b"), (Rect{240, 40, 60, 20}));
}

TEST(Layout, TextWrapsWithinItsProposal) {
    VirtualRuntime rt;
    ScreenDriver ui(Text("aaaa bbbb cccc").font(kSmall).frame({.width = 50}).accessibilityIdentifier("t"), {300, 300});
    auto t = ui.find(withText("aaaa bbbb cccc"));
    EXPECT_EQ(t.contentFrame().width, 45);
    EXPECT_EQ(t.contentFrame().height, 24);
}
