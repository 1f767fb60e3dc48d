// The join sheet: the token goes out exactly as typed, a failure stays in the
// form, a success reports back and then closes.

#include "Tundo/Circles/JoinCircleSheet.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Theme/ThemeColors.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/SheetHost.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Shows the join sheet in a host, drives it against scripted server replies and records what it
// calls back. The sheet's success callback and the host's close callback append to one shared log,
// so a test can check their order as well as the request and the form. The constructor signs in
// before a test body shows the sheet.
class JoinCircleSheetTest : public ::testing::Test {
protected:
    JoinCircleSheetTest() { app.signIn(); }
    AppHarness app;
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();

    View joinSheet() {
        // Capturing this shared_ptr copy lets both callbacks keep the vector alive without holding
        // the fixture itself.
        auto events = log;
        return SheetHost([events] { return View(JoinCircleSheet([events] { events->push_back("joined"); })); },
                         [events] { events->push_back("closed"); });
    }
};

} // namespace

TEST_F(JoinCircleSheetTest, JoinIsEnabledByAnyTextAndSendsItUnchanged) {
    app.server->onData("POST", "/api/circles/join", R"({"circle_id": "c1"})");
    auto ui = app.show(joinSheet());
    ui->settle();
    EXPECT_FALSE(ui->find(withKey("circle.join")).isEnabled());
    // A single space is enough to enable the button, so the check must not trim the text.
    ui->typeText(withKey("circle.token_placeholder"), " ");
    EXPECT_TRUE(ui->find(withKey("circle.join")).isEnabled());
    // Both the outer spaces and the whole link must reach the body, so the sheet may not extract
    // the token from it.
    ui->replaceText(withKey("circle.token_placeholder"), " https://tundo.ca/circles/join/tok ");
    ui->tap(withKey("circle.join"));
    EXPECT_EQ(app.server->last("POST", "/api/circles/join").body, R"({"token":" https://tundo.ca/circles/join/tok "})");
    EXPECT_EQ(*log, (std::vector<std::string>{"joined", "closed"}));
    EXPECT_TRUE(ui->presentations().empty());
}

TEST_F(JoinCircleSheetTest, AFailureStaysInTheFormWithTheToken) {
    app.server->onError("POST", "/api/circles/join", 404, "not_found", "Unknown invite");
    auto ui = app.show(joinSheet());
    ui->settle();
    ui->typeText(withKey("circle.token_placeholder"), "nope");
    ui->tap(withKey("circle.join"));
    EXPECT_EQ(ui->find(withText("Unknown invite")).foregroundStyle(), ShapeStyle(tundoError()));
    EXPECT_EQ(ui->find(withKey("circle.token_placeholder")).value(), "nope");
    EXPECT_TRUE(ui->find(withKey("circle.join")).isEnabled());
    EXPECT_TRUE(log->empty());

    // Cancelling logs "closed" without "joined", and the request count stays at the one failed
    // attempt.
    ui->tap(withKey("common.cancel"));
    EXPECT_EQ(*log, (std::vector<std::string>{"closed"}));
    EXPECT_EQ(app.server->count("POST", "/api/circles/join"), 1);
}
