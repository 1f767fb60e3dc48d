// The drawer host: the scrim over everything while a drawer is open, the
// swipe that closes a drawer, and drawers that keep their state while out of
// sight.

#include "Tundo/Shell/TundoRootDrawerHost.h"

#include "Platform/UI/Accessibility.h"
#include "Platform/UI/HostInput.h"
#include "Tundo/Shell/DrawerController.h"
#include "Tundo/Shell/NavigationPathHolder.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/RouteStack.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

class DrawerHostTest : public ::testing::Test {
public:
    DrawerHostTest() {
        app.signIn();
        app.server->onData("GET", "/api/users/me", R"({"user": {"city": "Halifax"}})");
        ui = app.show(TundoRootDrawerHost(HStack({Button("Edge L", [this] { ++taps; }), Spacer(),
                                                  Button("Edge R", [this] { ++taps; })})
                                              .frame({.maxWidth = infinity, .maxHeight = infinity})));
        ui->settle();
    }
    DrawerController& drawers() { return *app.drawerController; }
    // A point of the scrim that the left panel does not cover.
    Point besideThePanel() {
        const Rect scrim = ui->find(withIdentifier("drawer.scrim")).frame();
        return {(TundoRootDrawerHost::drawerWidth + scrim.maxX()) / 2, scrim.midY()};
    }

    AppHarness app;
    int taps = 0;
    std::unique_ptr<ScreenDriver> ui;
};

} // namespace

TEST_F(DrawerHostTest, ClosedDrawersLeaveTheContentWithinReach) {
    EXPECT_FALSE(ui->exists(withIdentifier("drawer.scrim")));
    EXPECT_TRUE(ui->tap(withText("Edge L")));
    EXPECT_TRUE(ui->tap(withText("Edge R")));
    EXPECT_EQ(taps, 2);
    EXPECT_FALSE(ui->find(withKey("nav.log_out")).isVisible());
}

// A screen reader reads a drawer while it is open, as a panel of its rows,
// and nothing of it while it is closed, out of sight.
TEST_F(DrawerHostTest, AScreenReaderReadsADrawerOnlyWhileItIsOpen) {
    auto read = [&] {
        ui->settle();
        return accessibilitySnapshot(ui->host(), "Tundo");
    };
    auto named = [](const AccessibilitySnapshot& s, const std::string& name) -> const AccessibleNode* {
        auto it = std::find_if(s.nodes.begin(), s.nodes.end(), [&](const AccessibleNode& n) { return n.name == name; });
        return it == s.nodes.end() ? nullptr : &*it;
    };
    auto closed = read();
    for (const char* row : {"Balance", "Log out", "Earnings"}) EXPECT_FALSE(named(closed, row)) << row;
    EXPECT_EQ(closed.nodes.size(), 3u) << "the window and the content's two buttons";
    for (bool left : {true, false}) {
        SCOPED_TRACE(left ? "left" : "right");
        left ? drawers().toggleLeft() : drawers().toggleRight();
        const auto open = read();
        const auto row = named(open, left ? "Balance" : "Earnings");
        ASSERT_TRUE(row);
        EXPECT_EQ(row->role, AccessibleRole::menuItem) << "a menu's item";
        EXPECT_FALSE(named(open, left ? "Earnings" : "Balance")) << "the closed drawer beside it";
        for (const auto& n : open.nodes)
            EXPECT_FALSE(n.role == AccessibleRole::pushButton && n.name != row->name && n.name.find(row->name) != std::string::npos)
                << "the panel is read as a button: " << n.name;
        drawers().close();
    }
}

TEST_F(DrawerHostTest, TheScrimCoversTheContentAndATapOnItCloses) {
    for (bool left : {true, false}) {
        SCOPED_TRACE(left ? "left" : "right");
        left ? drawers().toggleLeft() : drawers().toggleRight();
        ui->settle();
        EXPECT_TRUE(ui->exists(withIdentifier("drawer.scrim")));
        EXPECT_TRUE(ui->find(withText(left ? "Balance" : "Earnings")).isVisible());
        // The content button the panel does not cover lies under the scrim.
        ui->tap(withText(left ? "Edge R" : "Edge L"));
        EXPECT_EQ(taps, 0);
        EXPECT_FALSE(drawers().anyOpen());
        EXPECT_FALSE(ui->exists(withIdentifier("drawer.scrim")));
    }
}

TEST_F(DrawerHostTest, ATapOnThePanelOutsideItsRowsKeepsTheDrawerOpen) {
    // A section title is no row: the panel keeps the tap from the scrim and the content beneath.
    for (bool left : {true, false}) {
        SCOPED_TRACE(left ? "left" : "right");
        left ? drawers().toggleLeft() : drawers().toggleRight();
        ui->settle();
        const Rect title = ui->find(withKey(left ? "Need Help" : "Find Work")).frame();
        ui->tapAt({title.midX(), title.midY()});
        EXPECT_TRUE(left ? *drawers().leftOpen : *drawers().rightOpen);
        EXPECT_EQ(taps, 0);
        drawers().close();
        ui->settle();
    }
}

TEST_F(DrawerHostTest, ASwipeOfMoreThanFortyPointsTowardsItsEdgeClosesADrawer) {
    struct Case {
        bool left;
        double dx;
        double dy;
        bool closes;
    };
    const Case cases[] = {
        {true, -40, 0, false}, {true, -40.5, 0, true}, {true, 80, 0, false}, {true, -5, 0, false},
        {true, -45, 120, true},  // mostly down the list, but far enough sideways
        {false, 40.5, 0, true},  {false, -80, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + (c.left ? " on the left" : " on the right"));
        drawers().close();
        c.left ? drawers().toggleLeft() : drawers().toggleRight();
        ui->settle();
        ui->drag(withText(c.left ? "Balance" : "Earnings"), {c.dx, c.dy});
        EXPECT_EQ(!drawers().anyOpen(), c.closes);
    }
}

TEST_F(DrawerHostTest, DrawersKeepTheirStateWhileOutOfSight) {
    for (int i = 0; i < 3; ++i) {
        drawers().toggleLeft();
        ui->settle();
        drawers().close();
        ui->settle();
    }
    EXPECT_EQ(app.server->count("GET", "/api/users/me"), 1);
    EXPECT_TRUE(ui->exists(withText("Halifax")));
}

TEST_F(DrawerHostTest, AHiddenPanelTakesNoTouchesFromTheOpenOne) {
    drawers().toggleLeft();
    ui->settle();
    ui->tap(withText("Balance"));
    EXPECT_EQ(*app.navigationPath->path, (std::vector<Route>{Route::wallet()}));
    EXPECT_FALSE(drawers().anyOpen());
}

TEST_F(DrawerHostTest, APanelSlidesWhileTheScrimFadesWithTheChangeThatMovedIt) {
    ui->setAnimationsEnabled(true);
    auto panelX = [&] { return ui->find(withText("Balance")).frame().x; };
    auto scrimOpacity = [&]() -> std::optional<double> {
        for (const DrawCommand& d : ui->drawList())
            if (d.kind == DrawCommand::Kind::fill && d.style == ShapeStyle(platform::ui::Color::black) && d.rect.width > 300)
                return d.opacity;
        return std::nullopt;
    };
    const double closedX = panelX();
    // As the top bar's menu button opens it.
    withAnimation(Animation::easeInOut(0.22), [&] { drawers().toggleLeft(); });
    ui->settle();
    EXPECT_DOUBLE_EQ(panelX(), closedX);
    ui->advance(110ms);
    double halfway = panelX();
    EXPECT_NEAR(halfway, closedX + 150, 30);
    EXPECT_GT(*scrimOpacity(), 0.1);
    EXPECT_LT(*scrimOpacity(), 0.25);
    ui->advance(150ms);
    const double openX = panelX();
    EXPECT_DOUBLE_EQ(openX, closedX + TundoRootDrawerHost::drawerWidth);
    EXPECT_DOUBLE_EQ(*scrimOpacity(), TundoRootDrawerHost::scrimOpacity);

    // A tap on the scrim: it fades out over 0.2 s, the panel slides for 0.22 s.
    ui->tapAt(besideThePanel());
    EXPECT_FALSE(drawers().anyOpen());
    EXPECT_FALSE(ui->exists(withIdentifier("drawer.scrim")));
    ui->advance(100ms);
    EXPECT_GT(scrimOpacity().value_or(0), 0.05);
    EXPECT_LT(panelX(), openX);
    ui->advance(105ms);
    EXPECT_FALSE(scrimOpacity().has_value());
    EXPECT_GT(panelX(), closedX) << "still sliding after the scrim is gone";
    ui->advance(50ms);
    EXPECT_DOUBLE_EQ(panelX(), closedX);

    // A link chosen in a drawer closes it without an animation: the scrim
    // goes at once, the panel still slides out.
    drawers().toggleLeft();
    ui->settle();
    ui->finishAnimations();
    drawers().close();
    ui->settle();
    EXPECT_FALSE(scrimOpacity().has_value());
    ui->advance(100ms);
    EXPECT_GT(panelX(), closedX);
    ui->advance(200ms);
    EXPECT_DOUBLE_EQ(panelX(), closedX);
}

// A tap on the scrim fades it out over 0.2 s, however the drawer was opened.
TEST_F(DrawerHostTest, TheScrimFadesOutAfterATapOnIt) {
    ui->setAnimationsEnabled(true);
    auto scrimOpacity = [&]() -> std::optional<double> {
        for (const DrawCommand& d : ui->drawList())
            if (d.kind == DrawCommand::Kind::fill && d.style == ShapeStyle(platform::ui::Color::black) && d.rect.width > 300)
                return d.opacity;
        return std::nullopt;
    };
    for (bool animatedOpen : {false, true}) {
        SCOPED_TRACE(animatedOpen ? "opened by the menu button" : "opened at once");
        if (animatedOpen) withAnimation(Animation::easeInOut(TundoRootDrawerHost::slideDuration), [&] { drawers().toggleLeft(); });
        else drawers().toggleLeft();
        ui->settle();
        ui->advance(300ms);
        ASSERT_DOUBLE_EQ(scrimOpacity().value_or(0), TundoRootDrawerHost::scrimOpacity);
        // Beside the panel: the scrim's middle lies under the panel's links.
        ui->tapAt(besideThePanel());
        EXPECT_FALSE(drawers().anyOpen());
        ui->advance(100ms);
        EXPECT_GT(scrimOpacity().value_or(0), 0.05);
        EXPECT_LT(scrimOpacity().value_or(1), TundoRootDrawerHost::scrimOpacity);
        ui->advance(150ms);
        EXPECT_FALSE(scrimOpacity().has_value());
    }
}

// Escape in the window closes an open drawer and leaves the screen beneath
// where it was; with the drawers closed it goes back.
TEST(DrawerHostEscape, EscapeClosesTheOpenDrawerBeforeTheStackGoesBack) {
    AppHarness app;
    app.signIn();
    app.server->onData("GET", "/api/users/me", R"({"user": {"city": "Halifax"}})");
    auto ui = app.show(TundoRootDrawerHost(inRouteStack(Text("home"), app.navigationPath)));
    app.navigationPath->push(Route::wallet());
    ui->settle();
    HostInput input(ui->host());
    for (bool left : {true, false}) {
        SCOPED_TRACE(left ? "left" : "right");
        left ? app.drawerController->toggleLeft() : app.drawerController->toggleRight();
        ui->settle();
        EXPECT_TRUE(input.cancel());
        ui->settle();
        EXPECT_FALSE(app.drawerController->anyOpen());
        EXPECT_EQ(*app.navigationPath->path, std::vector<Route>{Route::wallet()}) << "the screen beneath stays";
    }
    EXPECT_TRUE(input.cancel());
    ui->settle();
    EXPECT_TRUE(app.navigationPath->path->empty());
    // At the root an open drawer still closes.
    app.drawerController->toggleLeft();
    ui->settle();
    EXPECT_TRUE(input.cancel());
    ui->settle();
    EXPECT_FALSE(app.drawerController->anyOpen());
}

TEST_F(DrawerHostTest, TabGoesThroughTheOpenDrawerAloneAndEscapeClosesIt) {
    drawers().toggleLeft();
    ui->settle();
    std::vector<std::string> reached;
    for (int i = 0; i < 40; ++i) {
        ui->pressKey(HostInput::Key::tab);
        auto focused = ui->focusedControl();
        ASSERT_TRUE(focused) << i;
        reached.push_back(focused->text());
    }
    EXPECT_NE(std::find(reached.begin(), reached.end(), "My Tasks"), reached.end()) << ::testing::PrintToString(reached);
    EXPECT_NE(std::find(reached.begin(), reached.end(), "Log out"), reached.end()) << ::testing::PrintToString(reached);
    EXPECT_EQ(std::find(reached.begin(), reached.end(), "Edge R"), reached.end()) << "the scrim covers it";
    ui->pressKey(HostInput::Key::escape);
    EXPECT_FALSE(drawers().anyOpen());
}
