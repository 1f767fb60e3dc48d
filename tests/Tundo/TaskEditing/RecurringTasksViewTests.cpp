// Recurring tasks: the source picker and the create request, the series rows
// with pause, resume and a confirmed delete, and what failures show.

#include "Tundo/TaskEditing/RecurringTasksView.h"

#include "Tundo/Theme/ThemeColors.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/ColorPrinting.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

constexpr const char* seriesPath = "/api/recurring-tasks";
constexpr const char* minePath = "/api/tasks/mine";

// The constructor scripts the replies but builds no screen, so a test can replace any of them
// before show(). `ui` is null until then, and every helper that goes through it needs show()
// first.
class RecurringTasksViewTest : public ::testing::Test {
protected:
    AppHarness app{"session"};
    std::unique_ptr<ScreenDriver> ui;

    // Of the five tasks only t1 and t4 carry both an id and a title. The others cover an empty
    // title, a missing id and a missing title.
    RecurringTasksViewTest() {
        series("[]");
        mine(R"([{"id": "t1", "title": "Mow the lawn"}, {"id": "t2", "title": ""}, {"title": "No id"}, {"id": "t3"},
                 {"id": "t4", "title": "Walk Rex"}])");
        app.server->onData("POST", seriesPath, R"({"recurring_task": {"id": "r9"}})");
    }

    // Takes the bare array and adds the envelope around it. Called after show(), it changes
    // nothing on screen by itself; the rows follow at the next GET.
    void series(const std::string& json) { app.server->onData("GET", seriesPath, R"({"recurring_tasks": )" + json + "}"); }
    void mine(const std::string& json) { app.server->onData("GET", minePath, R"({"tasks": )" + json + "}"); }
    void show() {
        ui = app.show(NavigationStack(RecurringTasksView{}), {390, 2000});
        ui->settle();
    }
    // Found by position, which holds only while the source picker is shown. When the hint takes
    // its place, the first picker is the frequency one.
    Element sourcePicker() { return ui->find(ofKind(ViewKind::picker).first()); }
    Element createButton() { return ui->find(withKey("recurring.create_button")); }
    // Counts GET requests only, so a create on the same path doesn't add to it. It is 1 after
    // show(), and each reload adds one.
    int loads() { return app.server->count("GET", seriesPath); }
};

} // namespace

TEST(RecurringTexts, FrequencyLabels) {
    EXPECT_EQ(RecurringTasksView::frequencyLabel(std::nullopt), "\u2014");
    EXPECT_EQ(RecurringTasksView::frequencyLabel(std::string("biweekly")), "Every two weeks");
    EXPECT_EQ(RecurringTasksView::frequencyLabel(std::string("Weekly")), "Weekly");  // unknown, shown as it is
    EXPECT_EQ(RecurringTasksView::frequencyLabel(std::string("quarterly")), "quarterly");
}

TEST_F(RecurringTasksViewTest, OnlyOwnTasksWithIdAndTitleAreOfferedAndCreateNeedsOne) {
    show();
    EXPECT_EQ(app.server->last("GET", seriesPath).query, (std::map<std::string, std::string>{{"active_only", "false"}}));
    EXPECT_EQ(app.server->last("GET", minePath).query, (std::map<std::string, std::string>{{"status", "all"}}));
    const std::string options = sourcePicker().text();
    EXPECT_NE(options.find("Mow the lawn"), std::string::npos) << options;
    EXPECT_NE(options.find("Walk Rex"), std::string::npos) << options;
    EXPECT_EQ(options.find("No id"), std::string::npos) << options;
    // The dash stands in for absent values elsewhere on this screen. Its absence here shows that
    // untitled tasks are left out, not offered under a placeholder.
    EXPECT_EQ(options.find("\u2014"), std::string::npos) << options;
    EXPECT_FALSE(createButton().isEnabled());

    ui->pick(withKey("recurring.source_task_label"), "Walk Rex");
    EXPECT_TRUE(createButton().isEnabled());
    // Picking the placeholder option takes the choice back, which disables the button again.
    ui->pick(withKey("recurring.source_task_label"), "recurring.choose_task");
    EXPECT_FALSE(createButton().isEnabled());
}

TEST_F(RecurringTasksViewTest, CreatingSendsTheTaskAndFrequencyThenStartsAfresh) {
    show();
    ui->pick(withKey("recurring.source_task_label"), "Mow the lawn");
    ui->pick(withKey("recurring.frequency_label"), "Every two weeks");
    // Must be scripted before the tap: the create triggers a reload, and that reload has to find
    // the new row.
    series(R"([{"id": "r9", "title": "Mow the lawn", "frequency": "biweekly"}])");
    ui->tap(withKey("recurring.create_button"));
    // Compared as exact text, so key order and the lack of spaces count. The picked label "Every
    // two weeks" goes out as its code, "biweekly".
    EXPECT_EQ(*app.server->last("POST", seriesPath).body, R"({"frequency":"biweekly","task_id":"t1"})");
    EXPECT_EQ(sourcePicker().value(), "recurring.choose_task");
    // Only the source task is reset after a create; the frequency keeps its last choice.
    EXPECT_EQ(ui->find(ofKind(ViewKind::picker).nth(1)).value(), "Every two weeks");
    EXPECT_TRUE(ui->exists(withText("Every two weeks")));
    EXPECT_EQ(loads(), 2);
}

TEST_F(RecurringTasksViewTest, WithoutUsableTasksTheHintReplacesThePicker) {
    mine(R"([{"title": "No id"}])");
    show();
    EXPECT_TRUE(ui->exists(withKey("recurring.create_hint")));
    EXPECT_FALSE(ui->exists(withKey("recurring.source_task_label")));
    EXPECT_TRUE(ui->exists(withKey("recurring.frequency_label")));
    EXPECT_FALSE(createButton().isEnabled());
}

TEST_F(RecurringTasksViewTest, ARefusedCreateShowsItsTextInTheForm) {
    app.server->onError("POST", seriesPath, 409, "exists", "Already recurring");
    show();
    ui->pick(withKey("recurring.source_task_label"), "Mow the lawn");
    ui->tap(withKey("recurring.create_button"));
    EXPECT_EQ(ui->find(withText("Already recurring")).foregroundStyle(), ShapeStyle(tundoError()));
    EXPECT_TRUE(createButton().isEnabled());
    // A refused create doesn't reload the list, so the count stays at the one load from show().
    // The chosen task is kept as well, which is why the button is still enabled for another try.
    EXPECT_EQ(loads(), 1);
}

TEST_F(RecurringTasksViewTest, RowsOfferPauseOrResume) {
    // r2 has no is_paused and counts as running, and its unknown frequency is shown raw. r3 has
    // neither a title nor a frequency of its own, so its title comes from source_task and its
    // frequency becomes the dash.
    series(R"([{"id": "r1", "title": "Lawn", "frequency": "weekly", "is_paused": true},
               {"id": "r2", "title": "Dog", "frequency": "fortnightly"},
               {"id": "r3", "source_task": {"title": "From the task"}}])");
    // The wildcard answers for any id, while the counts below use full paths and so prove which
    // row was acted on.
    app.server->onData("POST", "/api/recurring-tasks/*/resume", R"({})");
    app.server->onData("POST", "/api/recurring-tasks/*/pause", R"({})");
    show();
    EXPECT_TRUE(ui->exists(withText("Weekly \u00B7 Paused")));
    EXPECT_TRUE(ui->exists(withText("fortnightly")));
    EXPECT_TRUE(ui->exists(withText("From the task")));
    EXPECT_TRUE(ui->exists(withText("\u2014")));
    // Delete comes first in both rows; the second action depends on is_paused.
    EXPECT_EQ(ui->swipeActions(withText("Lawn")), (std::vector<std::string>{"Delete", "recurring.resume_button"}));
    EXPECT_EQ(ui->swipeActions(withText("Dog")), (std::vector<std::string>{"Delete", "Pause"}));

    ui->chooseSwipeAction(withText("Lawn"), "recurring.resume_button");
    EXPECT_EQ(app.server->count("POST", "/api/recurring-tasks/r1/resume"), 1);
    ui->chooseSwipeAction(withText("Dog"), "Pause");
    EXPECT_EQ(app.server->count("POST", "/api/recurring-tasks/r2/pause"), 1);
    // One load from show() and one after each of the two successful actions.
    EXPECT_EQ(loads(), 3);
}

TEST_F(RecurringTasksViewTest, DeletingAsksFirst) {
    series(R"([{"id": "r1", "title": "Lawn", "frequency": "weekly"}])");
    app.server->onData("DELETE", "/api/recurring-tasks/r1", R"({})");
    show();
    // A full swipe runs the Delete action, which only opens the alert. No request leaves until the
    // alert is confirmed.
    ui->fullSwipe(withText("Lawn"));
    auto dialog = ui->alert();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title, "Delete this recurring schedule?");
    ui->chooseAlertAction("Cancel");
    EXPECT_EQ(app.server->count("DELETE", "/api/recurring-tasks/r1"), 0);

    ui->fullSwipe(withText("Lawn"));
    // Emptied before confirming, because the reload after the DELETE reads this reply. With the
    // old one the row would come back and the empty text would not show.
    series("[]");
    ui->chooseAlertAction("Delete");
    EXPECT_EQ(app.server->count("DELETE", "/api/recurring-tasks/r1"), 1);
    EXPECT_TRUE(ui->exists(withKey("recurring.empty")));
}

TEST_F(RecurringTasksViewTest, AFailedActionStaysInTheFormUntilTheNextCreate) {
    series(R"([{"id": "r1", "title": "Lawn", "frequency": "weekly"}])");
    app.server->onError("POST", "/api/recurring-tasks/r1/pause", 500, "server_error", "Could not pause");
    app.server->onData("POST", "/api/recurring-tasks/r1/resume", R"({})");
    show();
    ui->chooseSwipeAction(withText("Lawn"), "Pause");
    EXPECT_TRUE(ui->exists(withText("Could not pause")));
    // A failed action doesn't reload the list, unlike a successful one.
    EXPECT_EQ(loads(), 1);

    // A later successful action leaves it; a create clears it when it starts.
    series(R"([{"id": "r1", "title": "Lawn", "frequency": "weekly", "is_paused": true}])");
    // The refresh brings in the paused row; until then the row still offers Pause and there is no
    // resume action to choose.
    ui->pullToRefresh();
    ui->chooseSwipeAction(withText("Lawn"), "recurring.resume_button");
    EXPECT_TRUE(ui->exists(withText("Could not pause")));
    ui->pick(withKey("recurring.source_task_label"), "Mow the lawn");
    ui->tap(withKey("recurring.create_button"));
    EXPECT_FALSE(ui->exists(withText("Could not pause")));
}

TEST_F(RecurringTasksViewTest, ListFailures) {
    app.server->onError("GET", seriesPath, 500, "server_error", "Series unavailable");
    app.server->onError("GET", minePath, 500, "server_error", "Tasks unavailable");
    show();
    EXPECT_TRUE(ui->exists(withText("Series unavailable")));
    EXPECT_FALSE(ui->exists(withText("Tasks unavailable")));  // the source list fails silently
    // With no source tasks loaded, the form looks the same as when there are no usable ones.
    EXPECT_TRUE(ui->exists(withKey("recurring.create_hint")));

    series(R"([{"id": "r1", "title": "Lawn"}])");
    // Only the series reply has been repaired, so the retry succeeds while the task list is still
    // scripted to fail.
    ui->tap(withKey("common.retry"));
    EXPECT_TRUE(ui->exists(withText("Lawn")));

    // A reload that fails while rows are shown changes nothing visible.
    app.server->onError("GET", seriesPath, 500, "server_error", "Series unavailable");
    // The rows loaded by the retry stay, and the error text is kept for the case where there is
    // nothing to show.
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("Lawn")));
    EXPECT_FALSE(ui->exists(withText("Series unavailable")));
}
