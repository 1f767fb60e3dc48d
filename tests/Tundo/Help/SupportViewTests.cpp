// The support hub: six rows in two sections, each pushing its route.

#include "Tundo/Help/SupportView.h"

#include "Tundo/Shell/Route.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

// Checks the hub of a signed-in user against one table of titles, symbols and routes: first what
// is drawn, in table order, then the path each tap leaves behind.
TEST(SupportView, ListsItsRowsInOrderAndEachPushesItsRoute) {
    struct Row {
        const char* title;
        const char* symbol;
        Route route;
    };
    const std::vector<Row> rows = {
        {"Help center & FAQ", "questionmark.circle", Route::help()},
        {"Send feedback", "bubble.left.and.bubble.right", Route::feedback()},
        {"My support requests", "lifepreserver", Route::supportTickets()},
        {"Terms of service", "doc.text", Route::terms()},
        {"Privacy policy", "lock.shield", Route::privacyPolicy()},
        {"Payments policy", "creditcard", Route::paymentsPolicy()},
    };
    AppHarness app;
    app.signIn();
    auto ui = app.showInStack(SupportView{}, {390, 2000});
    ui->settle();
    EXPECT_EQ(ui->navigation().title, "Support");
    auto links = ui->findAll(ofKind(ViewKind::navigationLink));
    // The loop below indexes links up to rows.size(), so a shorter list has to stop the test here
    // instead of being read past its end.
    ASSERT_EQ(links.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(links[i].text(), rows[i].title);
        // The symbol is searched inside the element labelled with the row's title, so a symbol
        // drawn on the wrong row fails.
        EXPECT_TRUE(ui->exists(withSystemImage(rows[i].symbol).inside(withLabel(rows[i].title)))) << rows[i].title;
    }
    // The legal rows sit in the second section.
    EXPECT_LT(ui->find(withText("My support requests")).frame().y, ui->find(withText("Resources")).frame().y);
    EXPECT_LT(ui->find(withText("Resources")).frame().y, ui->find(withText("Terms of service")).frame().y);

    for (const auto& row : rows) {
        ASSERT_TRUE(ui->tap(withText(row.title))) << row.title;
        // The whole path is compared, so a tap that pushed twice, or a pop that left an entry
        // behind, fails too.
        EXPECT_EQ(*app.navigationPath->path, std::vector<Route>{row.route}) << row.title;
        app.navigationPath->popToRoot();
        ui->settle();
    }
    // Signing in, showing the hub and pushing its routes must all have happened without a request.
    EXPECT_TRUE(app.server->requests().empty());
}
