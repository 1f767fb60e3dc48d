// Painted offscreen with real fonts: the caret and selection of a field being
// edited, and a frame in the middle of an animation.

#include "Offscreen.h"

#include "Platform/UI/HostInput.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::desktop;
using namespace tundo::platform::desktop::testing;

namespace {

// A host on virtual time with the real measurer, painted on demand.
struct Painted {
    VirtualRuntime runtime;
    ViewHost host;
    Size size;

    Painted(View root, Size s) : host(std::move(root), s), size(s) {
        host.setTextMeasurer(sharedMeasurer());
        settle();
    }
    void settle() {
        runtime.runUntilIdle();
        while (host.needsRender()) {
            host.render();
            runtime.runUntilIdle();
        }
    }
    std::unique_ptr<Canvas> paint() { return paintCommands(host.drawList(), size); }
};

int countNear(const Canvas& c, const Color& color, int x0, int y0, int x1, int y1, int tolerance = 12) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += near(c.pixel(x, y), color, tolerance);
    return n;
}

} // namespace

TEST(EditingPainting, TheCaretStandsAfterTheTextAndTheSelectionIsHighlightedBehindIt) {
    auto text = std::make_shared<std::string>("Harbour road");
    Painted p(VStack({TextField(L("f", "Street"), Binding<std::string>([text] { return *text; }, [text](const std::string& v) { *text = v; }))
                          .tint(Color::rgb(1, 0, 0))
                          .frame({.width = 240}),
                      Spacer()})
                  .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading}),
              {260, 80});
    HostInput input(p.host);
    ASSERT_TRUE(input.pressInField({5, 10}));  // near the start: the caret goes before "H"
    p.settle();
    auto canvas = p.paint();
    auto caret = input.caretRect();
    ASSERT_TRUE(caret.has_value());
    // The caret: a red bar at its rectangle, nothing red elsewhere.
    int cx = int(caret->x + 1), cy = int(caret->midY());
    EXPECT_TRUE(near(canvas->pixel(cx, cy), Color::rgb(1, 0, 0), 12));
    EXPECT_EQ(countNear(*canvas, Color::rgb(1, 0, 0), int(caret->maxX()) + 2, 0, 260, 80), 0);

    // "Harbour" selected: a light red band behind the word, the text over it.
    input.moveCaret(HostInput::CaretMove::wordRight, true);
    p.settle();
    canvas = p.paint();
    auto end = input.caretRect();
    ASSERT_TRUE(end.has_value());
    Color band = Color::rgb(1, 0.7, 0.7);  // red at 0.3 over white
    int highlighted = countNear(*canvas, band, int(caret->x) + 2, int(caret->y), int(end->x) - 1, int(caret->maxY()), 20);
    int area = (int(end->x) - 1 - int(caret->x) - 2) * int(caret->height);
    EXPECT_GT(highlighted, area / 3) << "the band shows between the letters";
    EXPECT_FALSE(inkIn(*canvas, int(caret->x) + 2, int(caret->y), int(end->x) - 1, int(caret->maxY())).empty()) << "the word is drawn over it";
    // Past the selection there is no band.
    EXPECT_EQ(countNear(*canvas, band, int(end->maxX()) + 3, int(caret->y), 240, int(caret->maxY()), 20), 0);
}

TEST(AnimationPainting, AFrameMidwayShowsTheBoxHalfwayAndTheScrimHalfFaded) {
    auto moved = std::make_shared<bool>(false);
    struct Scene : Component {
        explicit Scene(std::shared_ptr<bool> m) : moved(std::move(m)) {}
        std::shared_ptr<bool> moved;
        View body() override {
            return ZStack(Alignment::topLeading,
                          {View(Rectangle().fill(Color::rgb(0, 0, 1))).frame({.width = 40, .height = 40}).offset(*moved ? 160 : 0, 0),
                           when(*moved, [] { return View(Color::black).opacity(0.5).frame({.width = 200, .height = 40}).offset(0, 50); })})
                .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading});
        }
    };
    Painted p(Scene(moved), {200, 100});
    withAnimation(Animation::linear(1), [&] {
        *moved = true;
        p.host.invalidate();
    });
    p.settle();
    p.runtime.advance(500ms);
    p.settle();
    auto canvas = p.paint();
    // The box left x = 0 and has not reached x = 160: it is about at 80.
    InkBox blue;
    for (int x = 0; x < 200; ++x)
        if (near(canvas->pixel(x, 20), Color::rgb(0, 0, 1), 20)) {
            blue.minX = std::min(blue.minX, x);
            blue.maxX = std::max(blue.maxX, x);
            ++blue.count;
        }
    ASSERT_FALSE(blue.empty());
    EXPECT_NEAR(blue.minX, 80, 3);
    EXPECT_NEAR(blue.maxX, 119, 3);
    // The scrim fades in: black at a quarter (half of its 0.5) over white.
    Canvas::Pixel scrim = canvas->pixel(100, 70);
    EXPECT_NEAR(scrim.r, 191, 6);
    p.runtime.advance(600ms);
    p.settle();
    canvas = p.paint();
    EXPECT_TRUE(near(canvas->pixel(170, 20), Color::rgb(0, 0, 1), 20));
    EXPECT_NEAR(canvas->pixel(100, 70).r, 128, 4);
}
