// The thread screens (a chat, a post's comments, a support request) keep
// their composer at the window's bottom and the newest message just above
// it, at a desktop window's sizes, painted as the window paints them.

#include "tests/EndToEnd/Journey.h"

#include "Platform/Desktop/Canvas.h"
#include "Platform/Desktop/PangoTextMeasurer.h"
#include "Platform/Desktop/Renderer.h"

#include <cmath>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui::testing;
namespace desktop = tundo::platform::desktop;
namespace ui = tundo::platform::ui;

namespace {

struct Thread {
    const char* name;
    Route route;
    Query composer;
    std::string newest;
};

std::string describe(desktop::Canvas::Pixel p) {
    return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
}

class ThreadScreens : public Journey {
protected:
    std::shared_ptr<desktop::PangoTextMeasurer> text = std::make_shared<desktop::PangoTextMeasurer>();

    // Takes the first visible match in findAll's order. With none it records a failure without
    // ending the test and returns an empty rect, so the caller goes on measuring from zeros.
    ui::Rect visibleFrame(const Query& query) {
        for (auto& e : ui.findAll(query))
            if (e.isVisible()) return e.frame();
        ADD_FAILURE() << "nothing visible: " << query.describe();
        return {};
    }
};

TEST_F(ThreadScreens, DockTheComposerAtTheWindowsBottomWithTheNewestMessageJustAboveIt) {
    // Layout has to measure text with the same measurer the renderer paints with, or the frames
    // compared below would not line up with the pixels.
    ui.host().setTextMeasurer(text);
    logInToHome("paula@tundo.test", "poster-pass-1");
    const Thread threads[] = {
        {"chat", Route::chat("conv_s_leaves"), withKey("chat.message_placeholder"), "I can do Saturday morning if that suits you."},
        {"comments", Route::communityPostDetail("post_ladder"), withKey("community.write_comment"), "Thank you!"},
        {"support", Route::supportTicketDetail("tkt_poster"), withKey("support_ticket.reply_placeholder"),
         "Where is the button to share the address with my helper?"},
    };
    desktop::Renderer renderer(text);
    for (const ui::Size size : {ui::Size{800, 600}, ui::Size{1280, 800}, ui::Size{1920, 1080}}) {
        ui.resizeWindow(size);
        for (const Thread& thread : threads) {
            SCOPED_TRACE(std::string(thread.name) + " at " + std::to_string(int(size.width)) + "x" + std::to_string(int(size.height)));
            open(thread.route);
            waitFor(thread.composer);
            waitFor(withText(thread.newest));
            // The frames and the draw list are both read after this, so they describe one settled
            // layout.
            ui.waitUntilIdle();
            desktop::Canvas canvas(int(size.width), int(size.height));
            // At scale 1 a point is a pixel, which lets frame coordinates index the canvas
            // directly.
            renderer.paint(ui.drawList(), canvas, 1, ui.host().backgroundColor());

            // Below the field only the composer's own band, one colour down
            // to the window's last row.
            const ui::Rect field = visibleFrame(thread.composer);
            // In a window 600 high the field has to end at 584 or lower.
            EXPECT_LE(size.height - field.maxY(), 16) << "the composer's field ends at the window's bottom";
            const int x = int(field.x) + 4, last = int(size.height) - 1;
            const auto band = canvas.pixel(x, last);
            // Starts a row past the rounded-up edge, clear of a partly covered row: a field ending
            // at 587.5 in a 600-high window has rows 589 to 598 compared with row 599. The first
            // mismatch ends the whole test.
            for (int y = int(std::ceil(field.maxY())) + 1; y < last; ++y)
                ASSERT_EQ(canvas.pixel(x, y), band) << "row " << y << ": " << describe(canvas.pixel(x, y)) << " under the field, "
                                                    << describe(band) << " at the bottom";

            const ui::Rect newest = visibleFrame(withText(thread.newest));
            EXPECT_GT(field.y - newest.maxY(), 0) << "above the composer";
            EXPECT_LT(field.y - newest.maxY(), 80) << "just above it, not across the window";
        }
    }
}

} // namespace
