// Service packages: the create button's rules, the request a create sends,
// the task rows, the list states and deleting by swipe.

#include "Tundo/HelperProfile/PackagesView.h"

#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/LocaleScope.h"
#include "tests/Tundo/Support/RouteStack.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Listing and creating share this path and differ only in the method; a delete adds the package id
// to it.
constexpr const char* kPath = "/api/packages";

class PackagesViewTest : public ::testing::Test {
protected:
    PackagesViewTest() : locale("en_US", "UTC") {
        app.signIn();
        // One complete package, one without name and currency, and one without a price, so the row
        // test can check what stands in for missing values.
        app.server->onData("GET", kPath, R"({"packages": [
            {"id": "p1", "name": "Spring clean", "total_price": 120, "currency": "USD"},
            {"id": "p2", "total_price": 80.5},
            {"id": "p3", "name": "No price"}]})");
        app.server->onData("POST", kPath, R"({"package": {"id": "p9"}})");
    }

    // Settling lets the list arrive before a test looks at it. When the reply is held, this
    // returns with the screen still loading.
    std::unique_ptr<ScreenDriver> show() {
        auto ui = app.show(inRouteStack(PackagesView{}));
        ui->settle();
        return ui;
    }

    // Task rows are numbered from 1, while the vector passed to fill counts from 0.
    static platform::ui::testing::Query taskRow(int n) { return withKey("Task title " + std::to_string(n)); }

    // Only writes into rows that already exist. The form opens with two, so a test with three
    // tasks must tap the add button first.
    void fill(ScreenDriver& ui, const std::string& name, const std::string& price, std::vector<std::string> tasks) {
        ui.replaceText(withKey("packages.name_label"), name);
        ui.replaceText(withKey("packages.price_label"), price);
        for (std::size_t i = 0; i < tasks.size(); ++i) ui.replaceText(taskRow(int(i) + 1), tasks[i]);
    }

    // Members are built in the order they are declared, so the locale is in force before the app
    // is created and is put back only after the app is gone.
    LocaleScope locale;
    AppHarness app;
};

} // namespace

TEST_F(PackagesViewTest, CreateNeedsANamePositivePriceAndTwoTasks) {
    struct Case {
        const char* name;
        const char* price;
        std::vector<std::string> tasks;
        bool enabled;
    };
    // A name made of blanks counts as missing, and the price must read as a number above zero. A
    // blank task does not count towards the two but does no harm either: "Mow", blank and "Rake"
    // still pass.
    const Case cases[] = {
        {"Spring", "100", {"Mow", "Rake"}, true},
        {" \t", "100", {"Mow", "Rake"}, false},
        {"Spring", "0", {"Mow", "Rake"}, false},
        {"Spring", "-5", {"Mow", "Rake"}, false},
        {"Spring", "abc", {"Mow", "Rake"}, false},
        {"Spring", "100", {"Mow", "  "}, false},
        {"Spring", "100", {"Mow", "  ", "Rake"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "|" + c.price);
        EXPECT_EQ(PackagesView::canCreate(false, c.name, c.price, c.tasks), c.enabled);
    }
    // These are the values of the first case above, which was accepted, so the first argument
    // alone is what refuses them.
    EXPECT_FALSE(PackagesView::canCreate(true, "Spring", "100", {"Mow", "Rake"}));
}

TEST_F(PackagesViewTest, CreatingSendsTrimmedFieldsAndResetsTheForm) {
    auto ui = show();
    ui->pick(withKey("packages.currency_label"), "EUR");
    ui->tap(withKey("packages.add_task"));
    // In the price the dot is taken as grouping and the comma as the decimal sign, giving 1250.5
    // although the locale is en_US. The blank middle task is there to be dropped.
    fill(*ui, "  Garden day ", "1.250,50", {" Mow ", "   ", "Rake\t"});
    ui->replaceText(withKey("packages.description_label"), "  Lawn and leaves ");
    // Counting first lets the test ask for exactly one more load after the create, however many
    // the opening made.
    const int loads = app.server->count("GET", kPath);
    ui->tap(withKey("packages.create_button"));

    EXPECT_EQ(*app.server->last("POST", kPath).body,
              R"({"name":"Garden day","description":"Lawn and leaves","tasks":[{"title":"Mow"},{"title":"Rake"}],)"
              R"("total_price":1250.5,"currency":"EUR","is_public":true})");
    EXPECT_EQ(app.server->count("GET", kPath), loads + 1);
    EXPECT_EQ(ui->find(withKey("packages.name_label")).value(), "");
    EXPECT_EQ(ui->find(withKey("packages.price_label")).value(), "");
    // The reset goes back to two rows, so the third one is gone. The chosen currency is the
    // exception and stays at EUR for the next package.
    EXPECT_TRUE(ui->exists(taskRow(2)));
    EXPECT_FALSE(ui->exists(taskRow(3)));
    EXPECT_EQ(ui->find(ofKind(ViewKind::picker)).value(), "EUR");
}

TEST_F(PackagesViewTest, ABlankDescriptionIsLeftOut) {
    auto ui = show();
    fill(*ui, "Spring", "100", {"Mow", "Rake"});
    ui->replaceText(withKey("packages.description_label"), "   ");
    ui->tap(withKey("packages.create_button"));
    // The description key is absent, not sent as an empty string. With no currency picked the
    // request says CAD.
    EXPECT_EQ(*app.server->last("POST", kPath).body,
              R"({"name":"Spring","tasks":[{"title":"Mow"},{"title":"Rake"}],"total_price":100,"currency":"CAD","is_public":true})");
}

TEST_F(PackagesViewTest, AtMostTenTaskRows) {
    auto ui = show();
    // Two starting rows and eight added ones make ten, and then the add button disappears. Each
    // new row pushes the button down, hence the scroll before every tap.
    for (int i = 0; i < 8; ++i) {
        ui->scrollTo(withKey("packages.add_task"));
        ui->tap(withKey("packages.add_task"));
    }
    EXPECT_TRUE(ui->exists(taskRow(10)));
    EXPECT_FALSE(ui->exists(withKey("packages.add_task")));
}

TEST_F(PackagesViewTest, AFailedCreateKeepsEverythingTyped) {
    app.server->onError("POST", kPath, 422, "invalid", "Price too low");
    auto ui = show();
    fill(*ui, "Spring", "100", {"Mow", "Rake"});
    ui->tap(withKey("packages.create_button"));
    EXPECT_TRUE(ui->exists(withText("Price too low")));
    // A successful create clears these fields, so finding them filled shows that the reset waits
    // for the server's answer.
    EXPECT_EQ(ui->find(withKey("packages.name_label")).value(), "Spring");
    EXPECT_EQ(ui->find(taskRow(2)).value(), "Rake");
    EXPECT_TRUE(ui->find(withKey("packages.create_button")).isEnabled());
}

TEST_F(PackagesViewTest, RowsShowNameAndPrice) {
    app.server->hold("GET", kPath);
    auto ui = show();
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", kPath);
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Spring clean")));
    // A whole amount prints without decimals and 80.5 with two. The second package has no currency
    // and is shown in CAD.
    EXPECT_TRUE(ui->exists(withText("$120 USD")));
    EXPECT_TRUE(ui->exists(withText("—")));
    EXPECT_TRUE(ui->exists(withText("$80.50 CAD")));
    EXPECT_TRUE(ui->exists(withText("No price")));
}

// The two deletes also take different routes: a full swipe deletes at once, while the other opens
// the swipe actions and picks Delete.
TEST_F(PackagesViewTest, SwipingDeletesAndReloadsAFailureShowsUnderTheForm) {
    app.server->onData("DELETE", "/api/packages/p1", R"({"success": true})");
    app.server->onError("DELETE", "/api/packages/p3", 409, "conflict", "Package has bookings");
    auto ui = show();
    const int loads = app.server->count("GET", kPath);
    ui->scrollTo(withText("Spring clean"));
    ui->fullSwipe(withText("Spring clean"));
    EXPECT_EQ(app.server->count("DELETE", "/api/packages/p1"), 1);
    // The scripted list still contains the deleted package, so the reload is proved by the request
    // count and not by the row going away.
    EXPECT_EQ(app.server->count("GET", kPath), loads + 1);

    ui->scrollTo(withText("No price"));
    ui->chooseSwipeAction(withText("No price"), "Delete");
    EXPECT_TRUE(ui->exists(withText("Package has bookings")));
    EXPECT_TRUE(ui->exists(withText("No price")));
    // The count has not moved since the first delete: a refused delete leaves the list as it was
    // and does not load it again.
    EXPECT_EQ(app.server->count("GET", kPath), loads + 1);
}

TEST_F(PackagesViewTest, EmptyAndFailedLists) {
    app.server->onData("GET", kPath, R"({"packages": []})");
    {
        // The inner block ends this first screen before the script changes, so the second screen
        // starts with a load of its own.
        auto ui = show();
        EXPECT_TRUE(ui->exists(withKey("packages.empty")));
    }
    app.server->onData("GET", kPath, R"({"packages": [{"id": "p1", "name": "Spring clean"}]})");
    // The error answers a single request. The first load fails, and the retry then receives the
    // package scripted on the line above.
    app.server->onError("GET", kPath, 503, "unavailable", "Packages are resting", 1);
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("Packages are resting")));
    // The list sits below the form, so its retry button has to be scrolled into view before it can
    // be tapped.
    ui->scrollTo(withKey("common.retry"));
    ui->tap(withKey("common.retry"));
    EXPECT_TRUE(ui->exists(withText("Spring clean")));

    // With packages listed a failed reload shows nothing.
    app.server->onError("GET", kPath, 500, "server_error", "Down again", 1);
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("Spring clean")));
    EXPECT_FALSE(ui->exists(withText("Down again")));
}
