// Rebooking a helper from their profile: the user's tasks, the rebook body,
// failures handed back to the profile; and the profile's header texts.

#include "Tundo/Offers/HelperProfileText.h"
#include "Tundo/Offers/RebookTaskPicker.h"

#include "TundoCoreModel/Coding/TundoCoders.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/SheetHost.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// The picker runs inside a sheet host, and the "sheet closed" text is how the tests see that it
// has dismissed itself. Server answers must be scripted before open(), which already loads the
// tasks.
class RebookTaskPickerTest : public ::testing::Test {
protected:
    AppHarness app;
    // Shared between the fixture and the picker's callback, so the texts handed back can be read
    // after the sheet has gone.
    std::shared_ptr<std::vector<std::string>> errors = std::make_shared<std::vector<std::string>>();
    std::unique_ptr<ScreenDriver> ui;

    void SetUp() override { app.signIn(); }
    void open() {
        // A lambda cannot capture a member by value directly; it would capture this instead. The
        // local copy lets both lambdas hold their own share of the list.
        auto list = errors;
        ui = app.show(SheetHost([list] {
            return View(RebookTaskPicker("h1", [list](const std::string& text) { list->push_back(text); }));
        }));
        ui->settle();
    }
};

} // namespace

TEST_F(RebookTaskPickerTest, ListsEveryTaskOfTheUserAndRebooksTheTappedOne) {
    // One task is completed, and the other has no title and an empty category. Both must be
    // listed, the second under the untitled text.
    app.server->onData("GET", "/api/tasks/mine",
                       R"({"tasks": [{"_id": "t1", "title": "Paint", "category": "Home", "status": "completed"},)"
                       R"({"_id": "t2", "category": ""}]})");
    app.server->onData("POST", "/api/helpers/rebook", "{}");
    app.server->hold("GET", "/api/tasks/mine");
    open();
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", "/api/tasks/mine");
    ui->settle();
    // The request asks for every status explicitly, which is how completed tasks such as t1 get
    // into the list.
    EXPECT_EQ(app.server->last("GET", "/api/tasks/mine").query.at("status"), "all");
    EXPECT_EQ(ui->navigation().titleKey, "helper.rebook_pick_task");
    EXPECT_TRUE(ui->exists(withText("Home")));
    EXPECT_TRUE(ui->exists(withKey("helper.rebook_untitled_task")));

    // The POST is held so that the second tap falls while the first rebooking is still running.
    app.server->hold("POST", "/api/helpers/rebook");
    ui->tap(withText("Paint"));
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    ui->tap(withKey("helper.rebook_untitled_task"));  // every row waits: no second request
    app.server->release("POST", "/api/helpers/rebook");
    ui->settle();
    EXPECT_EQ(app.server->count("POST", "/api/helpers/rebook"), 1);
    // The body is compared as exact text, so key order counts too. h1 is the helper given in
    // open() and t1 the tapped task.
    EXPECT_EQ(app.server->last("POST", "/api/helpers/rebook").body, R"({"helper_id":"h1","task_id":"t1"})");
    EXPECT_TRUE(ui->exists(withText("sheet closed")));
    // The callback is for failures only; a success closes the sheet without calling it.
    EXPECT_TRUE(errors->empty());
}

TEST_F(RebookTaskPickerTest, AFailedRebookClosesTheSheetAndHandsBackItsText) {
    app.server->onData("GET", "/api/tasks/mine", R"({"tasks": [{"_id": "t1", "title": "Paint"}]})");
    app.server->onError("POST", "/api/helpers/rebook", 409, "conflict", "Helper is unavailable");
    open();
    ui->tap(withText("Paint"));
    // The server's text reaches the callback exactly once, and the sheet closes just as it does
    // after a success.
    EXPECT_EQ(*errors, (std::vector<std::string>{"Helper is unavailable"}));
    EXPECT_TRUE(ui->exists(withText("sheet closed")));
}

TEST_F(RebookTaskPickerTest, AFailedLoadOffersRetryAndNoTasksSaySo) {
    // An answer without a tasks key counts as no tasks, not as a failure. The error below is used
    // up by the first load, so the retry gets this answer.
    app.server->onData("GET", "/api/tasks/mine", "{}");
    app.server->onError("GET", "/api/tasks/mine", 500, "server_error", "Tasks are resting", 1);
    open();
    EXPECT_TRUE(ui->exists(withText("Tasks are resting")));
    ui->tap(withKey("common.retry"));
    EXPECT_TRUE(ui->exists(withKey("helper.rebook_no_tasks")));
    EXPECT_EQ(app.server->count("GET", "/api/tasks/mine"), 2);
}

TEST(HelperProfileText, Initials) {
    // Words are split at spaces, runs of spaces count once, and the first two words give one
    // character each in their own case: "  ana   maria  lopez " becomes "am". The username is used
    // only when display_name is absent, so an empty display_name gives "" and not "z". Accented
    // letters and emoji are taken whole, and a tab does not split a word.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"display_name": "  ana   maria  lopez "})", "am"},
        {R"({"username": "zed"})", "z"},
        {R"({"display_name": "", "username": "zed"})", ""},
        {R"({})", "?"},
        {"{\"display_name\": \"\u00c9lodie \U0001F600Smile\"}", "\u00c9\U0001F600"},
        {R"({"display_name": "tab\tname"})", "t"},
    };
    for (const auto& [json, expected] : cases) {
        SCOPED_TRACE(json);
        EXPECT_EQ(initials(TundoCoders::decode<HelperDocument>(json)), expected);
    }
}

TEST(HelperProfileText, Location) {
    // A label with text in it is trimmed and wins. A blank value counts as missing, so the label "
    // " gives way to Leeds and the effective_city " " to Victoria. City and region are joined with
    // a comma only when both are there, and nothing at all gives an empty string.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"effective_location_label": "  Fairfield, Victoria "})", "Fairfield, Victoria"},
        {R"({"effective_location_label": "   ", "city": "Leeds"})", "Leeds"},
        {R"({"effective_city": " ", "helper_city": "Victoria", "region": "BC"})", "Victoria, BC"},
        {R"({"helper_region": "Ontario"})", "Ontario"},
        {R"({})", ""},
    };
    for (const auto& [json, expected] : cases) {
        SCOPED_TRACE(json);
        EXPECT_EQ(helperLocation(TundoCoders::decode<HelperDocument>(json)), expected);
    }
}

TEST(HelperProfileText, ASlotSelectionIsIdentifiedByDayAndHour) {
    // The two selections share day and hour but differ in every other field, and their ids are
    // still equal. The hour is written without padding: 9, not 09.
    BookingSlotSelection a{"2026-03-14", 9, 20.0, std::nullopt, false};
    BookingSlotSelection b{"2026-03-14", 9, std::nullopt, 50.0, true};
    EXPECT_EQ(a.id(), "2026-03-14-9");
    EXPECT_EQ(a.id(), b.id());
}
