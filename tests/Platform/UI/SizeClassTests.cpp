// The window's width gives the horizontal size class, and sheets and dialogs
// take a tablet's shape at a regular width.

#include "Platform/UI/Testing/ScreenDriver.h"

#include <gtest/gtest.h>

using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

struct SizeClassScreen : Component {
    Environment<HorizontalSizeClassKey> sizeClass;
    State<bool> sheetShown{false};
    State<bool> dialogShown{false};
    bool dismissible = true;

    View body() override {
        const bool regular = sizeClass.get() == UserInterfaceSizeClass::regular;
        const bool locked = !dismissible;
        return VStack({Text(regular ? "regular" : "compact"), Button("sheet", [this] { sheetShown = true; }),
                       Button("dialog", [this] { dialogShown = true; })})
            .frame({.maxWidth = infinity, .maxHeight = infinity})
            .sheet(sheetShown.binding(),
                   [locked] {
                       return Text("In the sheet").presentationDetents({PresentationDetent::medium()}).interactiveDismissDisabled(locked);
                   })
            .confirmationDialog(Text("Remove?"), dialogShown.binding(), Visibility::visible,
                                {Button("Remove", [] {}, ButtonRole::destructive), Button("Cancel", [] {}, ButtonRole::cancel)});
    }
};

} // namespace

// Resized back and forth, one screen sees each width's class at once.
TEST(SizeClass, FollowsTheWindowsWidthWhileItIsResized) {
    VirtualRuntime rt;
    ScreenDriver ui{SizeClassScreen{}};
    EXPECT_TRUE(ui.exists(withText("compact")));
    struct Case {
        double width;
        const char* shown;
    };
    const Case cases[] = {
        {1280, "regular"}, {320, "compact"}, {regularWidthMinimum, "regular"}, {regularWidthMinimum - 1, "compact"},
        {390, "compact"},  {820, "regular"}, {500, "compact"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        ui.resizeWindow({c.width, 800});
        EXPECT_TRUE(ui.exists(withText(c.shown)));
    }
}

// At a regular width a sheet is a card in the middle of the window (its
// detents are for phones) and a dialog keeps a phone's width; compact, the
// sheet rises from the bottom at its detent and the dialog spans the width.
TEST(SizeClass, SheetsAndDialogsTakeATabletsShapeAtARegularWidth) {
    struct Case {
        Size window;
        Rect sheet;
        double dialogWidth;
    };
    const Case cases[] = {
        {{390, 844}, {0, 422, 390, 422}, 374},
        {{1280, 900}, {370, 140, 540, 620}, 320},
        // Room for less than the card: it keeps off the window's edges.
        {{700, 600}, {80, 20, 540, 560}, 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.width) + "x" + std::to_string(c.window.height));
        VirtualRuntime rt;
        ScreenDriver ui{SizeClassScreen{}};
        ui.resizeWindow(c.window);
        ui.tap(withText("sheet"));
        auto shown = ui.presentations();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].frame, c.sheet);
        // A card's content is cut to its rounded corners.
        const bool card = c.window.width >= regularWidthMinimum;
        bool clipped = false;
        for (const DrawCommand& d : ui.drawList())
            clipped = clipped || (d.kind == DrawCommand::Kind::pushClip && d.rect == c.sheet && d.shape.kind == ShapeKind::roundedRectangle);
        EXPECT_EQ(clipped, card);
        ui.dismissSheet();
        ui.tap(withText("dialog"));
        shown = ui.presentations();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_DOUBLE_EQ(shown[0].frame.width, c.dialogWidth);
        EXPECT_DOUBLE_EQ(shown[0].frame.midX(), c.window.width / 2);
    }
}

// A form sheet closes on a tap beside it, as a tablet's does, unless it
// may not be dismissed; a tap inside it does not close it.
TEST(SizeClass, ATapBesideAFormSheetClosesItWhenItMayBeDismissed) {
    for (bool dismissible : {true, false}) {
        SCOPED_TRACE(dismissible ? "dismissible" : "dismissal disabled");
        VirtualRuntime rt;
        SizeClassScreen screen;
        screen.dismissible = dismissible;
        ScreenDriver ui{screen};
        ui.resizeWindow({1280, 900});
        ui.tap(withText("sheet"));
        ASSERT_EQ(ui.presentations().size(), 1u);
        ui.tapAt({640, 450});
        EXPECT_EQ(ui.presentations().size(), 1u) << "inside the card";
        ui.tapAt({100, 450});
        EXPECT_EQ(ui.presentations().size(), dismissible ? 0u : 1u);
    }
}
