// Animation: the timing curves, and frames, offsets, opacities and shadows
// shown between their old and new values on the virtual clock, for explicit
// (withAnimation) and value-bound (.animation) changes; views fading in and
// out; the driver finishing everything at once unless told otherwise.

#include "Platform/UI/Testing/ScreenDriver.h"
#include "Platform/UI/UI.h"

#include <gtest/gtest.h>

using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

TEST(AnimationCurves, EachCurveRunsFromZeroToOneInItsDuration) {
    struct Case {
        Animation animation;
        double atHalf;  // progress halfway through
    };
    const Case cases[] = {
        {Animation::linear(0.4), 0.5},
        {Animation::easeInOut(0.22), 0.5},  // symmetric
        {Animation::easeIn(1), 0.3153},
        {Animation::easeOut(1), 0.6847},
    };
    for (const Case& c : cases) {
        double d = c.animation.duration;
        EXPECT_DOUBLE_EQ(c.animation.progress(0), 0);
        EXPECT_NEAR(c.animation.progress(d / 2), c.atHalf, 1e-3);
        EXPECT_DOUBLE_EQ(c.animation.progress(d), 1);
        EXPECT_DOUBLE_EQ(c.animation.totalDuration(), d);
    }
    // Ease-in-out starts and ends slowly.
    Animation e = Animation::easeInOut(1);
    EXPECT_LT(e.progress(0.1), 0.1);
    EXPECT_GT(e.progress(0.9), 0.9);
    // A delay holds the start back.
    EXPECT_DOUBLE_EQ(Animation::linear(1).delayed(0.5).progress(0.5), 0);
    EXPECT_NEAR(Animation::linear(1).delayed(0.5).progress(1), 0.5, 1e-9);
    // An underdamped spring swings past its end and comes to rest there.
    Animation spring = Animation::spring(0.5, 0.5);
    double peak = 0;
    for (double t = 0; t < spring.totalDuration(); t += 0.005) peak = std::max(peak, spring.progress(t));
    EXPECT_GT(peak, 1.05);
    EXPECT_DOUBLE_EQ(spring.progress(spring.totalDuration()), 1);
    Animation critical = Animation::spring(0.5, 1);
    for (double t = 0; t < critical.totalDuration(); t += 0.005) EXPECT_LE(critical.progress(t), 1.0 + 1e-9);
}

namespace {

// A box that moves, fades, grows and casts a shadow with one flag; a second
// flag that only .animation watches; a label that comes and goes.
struct Mover : Component {
    Mover(std::shared_ptr<bool> m, std::shared_ptr<bool> w) : moved(std::move(m)), watched(std::move(w)) {}
    std::shared_ptr<bool> moved;
    std::shared_ptr<bool> watched;
    View body() override {
        bool m = *moved, w = *watched;
        return VStack({.alignment = HorizontalAlignment::leading, .spacing = 0}, {
                   View(Color::red).frame({.width = m ? 200.0 : 100.0, .height = 20})
                       .opacity(m ? 0.2 : 1.0)
                       .shadow(Color::black, m ? 10 : 0)
                       .offset(m ? 100 : 0)
                       .accessibilityIdentifier("box"),
                   View(Color::blue).frame({.width = 50, .height = 20}).offset(w ? 200 : 0).animation(Animation::linear(1), w)
                       .accessibilityIdentifier("watched"),
                   when(m, [] { return Text("Here").accessibilityIdentifier("label"); }),
                   Spacer(),
               })
            .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading});
    }
};

struct AnimationTest : ::testing::Test {
    VirtualRuntime rt;
    std::shared_ptr<bool> moved = std::make_shared<bool>(false);
    std::shared_ptr<bool> watched = std::make_shared<bool>(false);
    ScreenDriver ui{Mover(moved, watched), {400, 300}};

    void SetUp() override { ui.setAnimationsEnabled(true); }
    void change(bool& flag, bool value, std::optional<Animation> animation = {}) {
        if (animation) withAnimation(*animation, [&] {
                flag = value;
                ui.host().invalidate();
            });
        else {
            flag = value;
            ui.host().invalidate();
        }
        ui.settle();
    }
    const DrawCommand* fillOf(const Color& color) {
        list = ui.drawList();
        for (const DrawCommand& d : list)
            if (d.kind == DrawCommand::Kind::fill && d.style == ShapeStyle(color)) return &d;
        return nullptr;
    }
    double boxX() { return fillOf(Color::red)->rect.x; }
    std::vector<DrawCommand> list;
};

} // namespace

TEST_F(AnimationTest, AnExplicitAnimationCarriesOffsetFrameOpacityAndShadowAlongItsCurve) {
    change(*moved, true, Animation::linear(1));
    // Nothing has moved yet.
    EXPECT_DOUBLE_EQ(boxX(), 0);
    EXPECT_TRUE(ui.host().isAnimating());
    ui.advance(500ms);
    const DrawCommand* box = fillOf(Color::red);
    ASSERT_NE(box, nullptr);
    // Halfway (the last frame ran at most one frame before the half second).
    EXPECT_NEAR(box->rect.x, 50, 2);
    EXPECT_NEAR(box->rect.width, 150, 2);
    EXPECT_NEAR(box->opacity, 0.6, 0.02);
    ASSERT_TRUE(box->shadow.has_value());
    EXPECT_NEAR(box->shadow->radius, 5, 0.2);
    // The hit area moves with it.
    EXPECT_NEAR(ui.find(withIdentifier("box")).frame().x, 50, 2);
    ui.advance(600ms);
    box = fillOf(Color::red);
    EXPECT_DOUBLE_EQ(box->rect.x, 100);
    EXPECT_DOUBLE_EQ(box->rect.width, 200);
    EXPECT_DOUBLE_EQ(box->opacity, 0.2);
    EXPECT_FALSE(ui.host().isAnimating());
}

TEST_F(AnimationTest, AChangeWithoutAnAnimationShowsAtOnceAndInterruptsARunningOne) {
    change(*moved, true);
    EXPECT_DOUBLE_EQ(boxX(), 100);
    EXPECT_FALSE(ui.host().isAnimating());
    change(*moved, false, Animation::easeInOut(1));
    ui.advance(300ms);
    double partway = boxX();
    EXPECT_GT(partway, 50);
    EXPECT_LT(partway, 100);
    // Turned back midway, it goes back from where it is (the last frame was
    // drawn up to one frame earlier), not from the end.
    change(*moved, true, Animation::linear(1));
    EXPECT_NEAR(boxX(), partway, 3);
    ui.advance(1100ms);
    EXPECT_DOUBLE_EQ(boxX(), 100);
}

TEST_F(AnimationTest, TheAnimationModifierAnimatesOnlyWhenItsValueChanges) {
    change(*watched, true);
    EXPECT_DOUBLE_EQ(fillOf(Color::blue)->rect.x, 0);
    ui.advance(250ms);
    EXPECT_NEAR(fillOf(Color::blue)->rect.x, 50, 4);
    ui.advance(1s);
    EXPECT_DOUBLE_EQ(fillOf(Color::blue)->rect.x, 200);
    // The other flag is not its value: it changes at once.
    change(*moved, true);
    EXPECT_DOUBLE_EQ(boxX(), 100);
}

TEST_F(AnimationTest, AViewThatComesFadesInAndOneThatGoesFadesOutInItsPlace) {
    change(*moved, true, Animation::linear(1));
    ui.advance(500ms);
    auto textOpacity = [&]() -> std::optional<double> {
        for (const DrawCommand& d : ui.drawList())
            if (d.kind == DrawCommand::Kind::text && d.text == "Here") return d.opacity;
        return std::nullopt;
    };
    EXPECT_NEAR(textOpacity().value_or(-1), 0.5, 0.02);
    ui.advance(600ms);
    EXPECT_DOUBLE_EQ(textOpacity().value_or(-1), 1);
    change(*moved, false, Animation::linear(1));
    // Gone from the tree at once, still drawn while it fades.
    EXPECT_FALSE(ui.exists(withIdentifier("label")));
    ui.advance(250ms);
    EXPECT_NEAR(textOpacity().value_or(-1), 0.75, 0.02);
    ui.advance(800ms);
    EXPECT_FALSE(textOpacity().has_value());
    EXPECT_FALSE(ui.host().isAnimating());
    // Without an animation it goes at once.
    change(*moved, true);
    change(*moved, false);
    EXPECT_FALSE(textOpacity().has_value());
}

TEST_F(AnimationTest, TheDriverFinishesAnimationsAtOnceUnlessTurnedOn) {
    change(*moved, true, Animation::linear(1));
    ui.finishAnimations();
    EXPECT_DOUBLE_EQ(boxX(), 100);
    ui.setAnimationsEnabled(false);
    change(*moved, false, Animation::linear(1));
    EXPECT_DOUBLE_EQ(boxX(), 0);
    EXPECT_FALSE(ui.host().isAnimating());
}

TEST(AnimationFrames, AnAnimationRendersAgainEachFrameUntilItEnds) {
    VirtualRuntime rt;
    auto moved = std::make_shared<bool>(false);
    auto watched = std::make_shared<bool>(false);
    ScreenDriver ui(Mover(moved, watched), {400, 300});
    ui.setAnimationsEnabled(true);
    withAnimation(Animation::easeInOut(0.22), [&] {
        *moved = true;
        ui.host().invalidate();
    });
    ui.settle();
    auto before = ui.host().renderCount();
    ui.advance(1s);
    auto frames = ui.host().renderCount() - before;
    // About 60 a second while it runs (0.22 s), then none.
    EXPECT_GE(frames, 12u);
    EXPECT_LE(frames, 15u);
    ui.advance(1s);
    EXPECT_EQ(ui.host().renderCount() - before, frames);
}
