// Loading, empty and error states, and the list section that picks one.

#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Theme/ThemeColors.h"

#include "Platform/Runtime/Completion.h"
#include "Platform/UI/Testing/ScreenDriver.h"
#include "tests/Tundo/Support/ColorPrinting.h"
#include "tests/Tundo/Support/DrawQueries.h"
#include "tests/Tundo/Support/ThemeScope.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using tundo::testing::drawn;
using tundo::testing::ThemeScope;

namespace {

// Each test draws one state view with a ScreenDriver and checks it in two ways: through the
// element tree for texts, symbols and buttons, and through the draw list for shapes that are not
// elements of their own, such as the badge circle and the card's edge.
class StateViewsTest : public ::testing::Test {
protected:
    VirtualRuntime rt;
    ThemeScope theme;

    // Filled circles in drawing order; stroked ones are left out. The tests take the first as the
    // badge behind the icon.
    static std::vector<DrawCommand> circles(ScreenDriver& ui) {
        return drawn(ui.drawList(), DrawCommand::Kind::fill, [](const DrawCommand& c) { return c.shape.kind == ShapeKind::circle; });
    }
    // Reads the style from the environment recorded with the element, so it also sees a style set
    // on a parent.
    static ButtonStyle styleOf(Element e) { return e.record().env->buttonStyle; }
};

} // namespace

TEST_F(StateViewsTest, LoadingShowsTheSpinnerWithACaptionOnlyWhenThereIsOne) {
    // A missing title and an empty one must behave alike.
    const std::pair<std::optional<std::string>, bool> cases[] = {
        {std::nullopt, false}, {"", false}, {"Loading your tasks", true}};
    for (const auto& [title, captioned] : cases) {
        SCOPED_TRACE(title.value_or("(none)"));
        ScreenDriver ui{VStack({View(TundoLoadingState(title)).accessibilityIdentifier("loading")})};
        EXPECT_TRUE(ui.exists(ofKind(ViewKind::progress)));
        // Counts text views of any content, so an empty caption that still took up a line would
        // fail here.
        EXPECT_EQ(ui.count(ofKind(ViewKind::text)), captioned ? 1u : 0u);
        Rect frame = ui.find(withIdentifier("loading")).frame();
        // No window size is passed, so 390 is the driver's default width: the view stretches
        // across it even with nothing but a spinner to show.
        EXPECT_EQ(frame.width, 390);
        EXPECT_EQ(frame.height, 200 + 2 * 40);  // the minimum height, however little it shows
        if (captioned) {
            auto caption = ui.find(withText(*title));
            EXPECT_EQ(caption.foregroundStyle(), ShapeStyle(tundoInkSoft()));
            EXPECT_EQ(caption.font().style, TextStyle::callout);
        }
    }
}

TEST_F(StateViewsTest, EmptyStateShowsItsButtonOnlyWithBothLabelAndAction) {
    int taps = 0;
    // The counter is shared by all the cases below. Only the last one shows a button, which is why
    // one tap in total is expected; a second case with a button would need the count reset.
    auto act = [&taps] { ++taps; };
    struct Case {
        const char* name;
        TundoEmptyState state;
        bool subtitle, button;
    };
    // The label and the action are each tried alone. Neither is enough for a button, since one
    // would do nothing when tapped and the other would have no text.
    const Case cases[] = {
        {"title only", {.icon = "tray", .title = L("tasks.empty", "No tasks yet")}, false, false},
        {"subtitle", {.icon = "tray", .title = L("tasks.empty", "No tasks yet"), .subtitle = L("tasks.empty_hint", "Post one")},
         true, false},
        {"label without action",
         {.icon = "tray", .title = L("tasks.empty", "No tasks yet"), .actionLabel = L("tasks.post", "Post a task")}, false,
         false},
        {"action without label", {.icon = "tray", .title = L("tasks.empty", "No tasks yet"), .onAction = act}, false, false},
        {"both",
         {.icon = "tray",
          .title = L("tasks.empty", "No tasks yet"),
          .subtitle = L("tasks.empty_hint", "Post one"),
          .actionLabel = L("tasks.post", "Post a task"),
          .onAction = act},
         true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenDriver ui{View(c.state)};
        // Found by localization key, so the check does not depend on the wording.
        EXPECT_EQ(ui.find(withKey("tasks.empty")).font().style, TextStyle::headline);
        EXPECT_EQ(ui.exists(withKey("tasks.empty_hint")), c.subtitle);
        EXPECT_EQ(ui.exists(ofKind(ViewKind::button)), c.button);
        if (c.subtitle) EXPECT_EQ(ui.find(withKey("tasks.empty_hint")).foregroundStyle(), ShapeStyle(tundoInkMuted()));
        if (c.button) {
            EXPECT_EQ(styleOf(ui.find(ofKind(ViewKind::button))), ButtonStyle::borderedProminent);
            // Tapping the label's text must reach the button around it.
            ui.tap(withKey("tasks.post"));
            EXPECT_EQ(taps, 1);
        }
    }
}

TEST_F(StateViewsTest, EmptyStateIsAThemedCardOfAtMost360PointsWithAQuietBadge) {
    ThemeScope::use("theme-14");
    // The window is wider than the card's 396 points, otherwise the window and not the card's own
    // maximum would set the width.
    ScreenDriver ui{View(TundoEmptyState{.icon = "tray", .title = L("tasks.empty", "No tasks yet")}), {600, 800}};
    auto badge = circles(ui).at(0);
    EXPECT_EQ(badge.rect.size(), (Size{72, 72}));
    EXPECT_EQ(badge.style, ShapeStyle(tundoPrimary()));
    auto symbol = ui.find(withSystemImage("tray"));
    EXPECT_EQ(symbol.foregroundStyle(), ShapeStyle(tundoOnPrimary()));
    // Compares centres, because the symbol's own size differs from the 72-point circle.
    EXPECT_EQ(symbol.contentFrame().center(), badge.rect.center());
    EXPECT_FALSE(ui.exists(withLabel("tray")));  // hidden from accessibility

    auto list = ui.drawList();
    // The badge is a fill as well, so the gradient is what tells the card's background apart.
    auto background = drawn(list, DrawCommand::Kind::fill, [](const DrawCommand& c) {
        return std::holds_alternative<LinearGradient>(c.style);
    }).at(0);
    EXPECT_EQ(std::get<LinearGradient>(background.style),
              LinearGradient::of({tundoSurface(), tundoPrimary().opacity(0.1)}, UnitPoint::topLeading, UnitPoint::bottomTrailing));
    // 360 points of content, 18 on each side, centred in the window.
    EXPECT_EQ(background.rect.width, 360 + 2 * 18);
    // (600 - 396) / 2 leaves 102 points on either side.
    EXPECT_EQ(background.rect.x, (600 - 396) / 2);
    // The clip has the background's exact rectangle and corners, so content cannot stick out at
    // the rounded corners.
    auto clip = drawn(list, DrawCommand::Kind::pushClip).at(0);
    EXPECT_EQ(clip.rect, background.rect);
    EXPECT_EQ(clip.shape, RoundedRectangle(16, RoundedCornerStyle::continuous));
    // The 1-point edge lies inside the card.
    auto edge = drawn(list, DrawCommand::Kind::stroke).at(0);
    // A stroke is centred on its path, so the path is moved in by half the line width: the line
    // then covers 0 to 1 point from the card's edge, and the width shrinks from 396 to 395.
    EXPECT_EQ(edge.rect, (Rect{background.rect.x + 0.5, background.rect.y + 0.5, 395, background.rect.height - 1}));
    EXPECT_EQ(edge.shape, RoundedRectangle(16, RoundedCornerStyle::continuous));
    EXPECT_EQ(edge.style, ShapeStyle(tundoBorder()));
    EXPECT_EQ(edge.lineWidth, 1);
}

TEST_F(StateViewsTest, ErrorStateOffersRetryOnlyWhenGivenOne) {
    ThemeScope::use("theme-02");
    int retries = 0;
    for (bool withRetry : {true, false}) {
        SCOPED_TRACE(withRetry);
        // Left empty in the second round; an empty function means there is nothing to retry.
        std::function<void()> retry;
        if (withRetry) retry = [&retries] { ++retries; };
        ScreenDriver ui{View(TundoErrorState("The network is offline.", retry))};
        auto message = ui.find(withText("The network is offline."));
        EXPECT_EQ(message.foregroundStyle(), ShapeStyle(tundoError()));
        // The badge takes the error colour at a tenth of its strength, so the symbol in the full
        // colour stands out on it.
        EXPECT_EQ(circles(ui).at(0).style, ShapeStyle(tundoError().opacity(0.1)));
        EXPECT_EQ(ui.find(withSystemImage("exclamationmark.triangle")).foregroundStyle(), ShapeStyle(tundoError()));
        EXPECT_EQ(ui.exists(withKey("common.retry")), withRetry);
        if (withRetry) {
            EXPECT_EQ(styleOf(ui.find(ofKind(ViewKind::button))), ButtonStyle::bordered);
            ui.tap(withKey("common.retry"));
            // The count is shared by both rounds, but just the first has a button to tap.
            EXPECT_EQ(retries, 1);
        }
    }
}

namespace {

// A reload that ends when the test says so.
struct Reloads {
    // Completers stay in the list after they finish, so its size is the number of reloads ever
    // started.
    std::vector<Completer<bool>> pending;
    // The returned function adds a completer and then suspends until finishAll resolves it. It
    // keeps a pointer to this object, so the object must outlive the screen that holds the
    // function.
    std::function<Task<void>()> retry() {
        return [this]() -> Task<void> {
            co_await awaitCompletion<bool>([this](Completer<bool> c) { pending.push_back(c); });
        };
    }
    // Skipping completed entries allows repeated calls, as a completer is resolved once.
    void finishAll() {
        for (auto& c : pending)
            if (!c.isCompleted()) c.resolve(true);
    }
};

} // namespace

TEST_F(StateViewsTest, ListSectionShowsLoadingThenErrorThenEmptyText) {
    struct Case {
        const char* name;
        bool isLoading;
        std::optional<std::string> error;
        bool spinner, errorBlock, emptyText;
    };
    // Loading is checked first, then the error, then the empty text. An error that is present but
    // empty still counts as an error, so the test is whether the optional is set and not whether
    // it has text.
    const Case cases[] = {
        {"loading wins over an error", true, "Offline", true, false, false},
        {"loading", true, std::nullopt, true, false, false},
        {"error", false, "Offline", false, true, false},
        {"empty error text", false, "", false, true, false},
        {"nothing to show", false, std::nullopt, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenDriver ui{List({TundoListStateSection(c.isLoading, c.error, "No receipts yet", nullptr)})};
        EXPECT_EQ(ui.exists(ofKind(ViewKind::progress)), c.spinner);
        EXPECT_EQ(ui.exists(withLabel("Error")), c.errorBlock);
        EXPECT_EQ(ui.exists(withText("No receipts yet")), c.emptyText);
        EXPECT_FALSE(ui.exists(withKey("common.retry")));  // nothing to retry
        if (c.errorBlock) {
            // In a list the message uses the soft ink and its heading the muted one, unlike the
            // standalone error state, which draws its message in the error colour.
            EXPECT_EQ(ui.find(withText(*c.error)).foregroundStyle(), ShapeStyle(tundoInkSoft()));
            EXPECT_EQ(ui.find(withLabel("Error")).foregroundStyle(), ShapeStyle(tundoInkMuted()));
        }
        if (c.emptyText) EXPECT_EQ(ui.find(withText("No receipts yet")).foregroundStyle(), ShapeStyle(tundoInkSoft()));
    }
}

TEST_F(StateViewsTest, EachRetryTapStartsOneMoreReloadWithoutWaiting) {
    // Declared before the driver and so destroyed after it, because the retry function points back
    // into this object.
    Reloads reloads;
    ScreenDriver ui{List({TundoListStateSection(false, "Offline", "No receipts yet", reloads.retry())})};
    auto button = ui.find(withKey("common.retry"));
    EXPECT_EQ(styleOf(button), ButtonStyle::borderedProminent);
    EXPECT_EQ(button.record().env->tint, tundoPrimary());
    ui.tap(withKey("common.retry"));
    EXPECT_EQ(reloads.pending.size(), 1u);
    // The first reload is still pending here, and the button must stay usable meanwhile.
    EXPECT_TRUE(ui.find(withKey("common.retry")).isEnabled());
    ui.tap(withKey("common.retry"));
    EXPECT_EQ(reloads.pending.size(), 2u);
    // Resolving alone is not the end of it: settle() then lets both suspended reloads run to
    // completion before the test's objects go away.
    reloads.finishAll();
    ui.settle();
}
