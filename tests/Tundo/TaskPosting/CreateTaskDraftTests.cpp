// The form draft on the device and the built-in templates.

#include "tests/Tundo/TaskPosting/CreateTaskFixture.h"

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

// Reads and writes the preference store directly, beside the view, so a test can plant an entry
// before show() or inspect what the form saved. The default id "u1" is the user that SetUp
// scripts.
class CreateTaskDraftTest : public CreateTaskFixture {
public:
    std::optional<std::string> stored(const std::string& userId = "u1") {
        return platform::UserDefaults::standard().string(TaskFormDraft::storageKey(userId));
    }
    // Empty both when there is no entry and when the entry can't be parsed. A check that nothing
    // was written should therefore use stored(), which tells the two apart.
    std::optional<TaskFormDraft> storedDraft(const std::string& userId = "u1") {
        auto text = stored(userId);
        return text ? TaskFormDraft::fromStoredJSON(*text) : std::nullopt;
    }
    void store(const TaskFormDraft& draft, const std::string& userId = "u1") {
        platform::UserDefaults::standard().setString(TaskFormDraft::storageKey(userId), draft.storedJSON());
    }
    std::string value(const char* key) { return ui->find(withKey(key)).value(); }
};

} // namespace

TEST_F(CreateTaskDraftTest, TheDraftRoundTripsWithItsOwnKeys) {
    TaskFormDraft d;
    d.title = "Fix";
    d.scheduleSlots = {{"a", "b", 3}};
    d.recurringDays = {"mon"};
    const std::string json = d.storedJSON();
    // The test never sets compMode, so this also pins "paid" as its default.
    EXPECT_NE(json.find(R"("compMode":"paid")"), std::string::npos);
    EXPECT_NE(json.find(R"("scheduleSlots":[{"start":"a","end":"b","workers":3}])"), std::string::npos);
    EXPECT_EQ(TaskFormDraft::fromStoredJSON(json), d);
    // An empty object, text that isn't JSON and a null title each give no draft at all, not one
    // filled with defaults.
    for (const char* broken : {"{}", "not json", R"({"title": null})"}) EXPECT_FALSE(TaskFormDraft::fromStoredJSON(broken));
    std::string lacking = json;
    // The 12 characters are exactly `,"workers":3`, so what remains is still valid JSON with a
    // slot of only start and end. One missing nested field is enough to reject the whole draft.
    lacking.replace(lacking.find(R"(,"workers":3)"), 12, "");
    EXPECT_FALSE(TaskFormDraft::fromStoredJSON(lacking));
}

TEST_F(CreateTaskDraftTest, ChangesAreStored350MillisecondsAfterTheLastOne) {
    show();
    type("task.create.field.title", "Fix");
    ui->advance(349ms);
    EXPECT_FALSE(stored());
    // Typed at 349 ms, this restarts the wait. The checks fall at 698 ms, where nothing is stored,
    // and at 699 ms, which is 350 ms after this change. A wait counted from the first change would
    // have saved at 350 ms.
    type("task.create.field.title", "Fix the fence");
    ui->advance(349ms);
    EXPECT_FALSE(stored());
    ui->advance(1ms);
    ASSERT_TRUE(storedDraft());
    EXPECT_EQ(storedDraft()->title, "Fix the fence");
}

TEST_F(CreateTaskDraftTest, TheFreshFormIsNeverStoredButACurrencyPresetIs) {
    show();
    ui->advance(1s);
    EXPECT_FALSE(stored());
    // The preferred currency is preset in the form, which then differs from a fresh one and is
    // saved without any typing. It has to be scripted before the second show(), which builds a new
    // screen for u2.
    user(R"({"id": "u2", "preferred_currency": "USD"})");
    show();
    ui->advance(1s);
    ASSERT_TRUE(storedDraft("u2"));
    EXPECT_EQ(storedDraft("u2")->compCurrency, "USD");
}

TEST_F(CreateTaskDraftTest, NothingIsStoredBeforeTheOwnerIsKnown) {
    // The storage key is made from the user id, so while this reply is held there is no key to
    // save under.
    app.server->hold("GET", "/api/users/me");
    show();
    type("task.create.field.title", "Fix");
    ui->advance(1s);
    EXPECT_FALSE(stored());
    app.server->release("GET", "/api/users/me");
    ui->settle();
    // The next change after the user is known saves the whole form, so the title typed earlier is
    // stored along with the area.
    type("task.create.field.area", "Downtown");
    ui->advance(350ms);
    ASSERT_TRUE(storedDraft());
    EXPECT_EQ(storedDraft()->title, "Fix");
    EXPECT_EQ(storedDraft()->approxArea, "Downtown");
}

TEST_F(CreateTaskDraftTest, LeavingWithinTheWaitKeepsThePreviousValue) {
    show();
    type("task.create.field.title", "First");
    ui->advance(350ms);
    type("task.create.field.title", "Second");
    // Leaving drops the pending save instead of writing it early, so the second title is lost and
    // the entry from the first wait remains.
    ui->back();
    ui->advance(1s);
    EXPECT_EQ(storedDraft()->title, "First");
}

TEST_F(CreateTaskDraftTest, AStoredDraftIsOfferedAndResumeFillsTheForm) {
    TaskFormDraft d;
    d.title = "Walk the dog";
    d.compMode = "trade";
    d.scheduleSlots = {{"2025-05-03T14:30-05:00", "2025-05-03T15:30-05:00", 2}};
    // The duplicate is deliberate: resuming reduces it to a single "mon", as the save at the end
    // shows.
    d.recurringDays = {"mon", "mon"};
    d.isRecurring = true;
    store(d);
    show();
    ui->setViewport({390, 3000});
    ASSERT_TRUE(ui->exists(withKey("task_create.draft_available")));
    // These entries differ from the draft so that resuming can be seen to replace the form, not
    // merge into it.
    type("task.create.field.title", "Typed while the prompt shows");
    toggle("task_create.auto_accept_first");
    toggle("task_create.auto_share_address");
    type("agreement.exact_address", "12 Elm St");
    ui->advance(1s);
    EXPECT_EQ(storedDraft()->title, "Walk the dog");  // nothing is stored meanwhile
    ui->tap(withKey("task_create.resume_draft"));
    EXPECT_FALSE(ui->exists(withKey("task_create.draft_available")));
    EXPECT_EQ(value("task.create.field.title"), "Walk the dog");
    EXPECT_EQ(pickerValue("task_edit.type"), "Trade");
    EXPECT_TRUE(shows("Workers: 2"));
    // The address field may be gone or merely empty; either way the address typed before resuming
    // must not survive.
    EXPECT_FALSE(ui->exists(withKey("agreement.exact_address")) && !value("agreement.exact_address").empty());
    // Nothing is typed after resuming. Filling the form counts as a change, so the usual wait ends
    // in a save.
    ui->advance(350ms);
    ASSERT_TRUE(storedDraft());
    EXPECT_EQ(storedDraft()->recurringDays, std::vector<std::string>{"mon"});
    // The draft's own value wins over the toggle switched before resuming.
    EXPECT_EQ(storedDraft()->autoAccept, false);
}

TEST_F(CreateTaskDraftTest, DiscardRemovesTheEntryAndLaterChangesStartANewOne) {
    TaskFormDraft d;
    d.title = "Old";
    store(d);
    show();
    ui->tap(withKey("task_create.discard_draft"));
    // The entry goes at once, without the 350 ms wait that saves go through.
    EXPECT_FALSE(stored());
    EXPECT_FALSE(ui->exists(withKey("task_create.draft_available")));
    EXPECT_EQ(value("task.create.field.title"), "");
    type("task.create.field.title", "New");
    ui->advance(350ms);
    EXPECT_EQ(storedDraft()->title, "New");
}

TEST_F(CreateTaskDraftTest, AnUnreadableEntryIsNotOfferedAndIsReplacedByTheNextSave) {
    // The text is valid JSON with a title, but the other required fields are missing, so it parses
    // to no draft. With no prompt showing, saving isn't held back and the next change overwrites
    // the entry.
    platform::UserDefaults::standard().setString(TaskFormDraft::storageKey("u1"), R"({"title": "x"})");
    show();
    EXPECT_FALSE(ui->exists(withKey("task_create.draft_available")));
    type("task.create.field.title", "Fresh");
    ui->advance(350ms);
    EXPECT_EQ(storedDraft()->title, "Fresh");
}

TEST_F(CreateTaskDraftTest, EachAccountKeepsItsOwnDraft) {
    TaskFormDraft d;
    d.title = "Other person's";
    store(d, "someone-else");
    // When both fields are present, user_id decides the storage key and id is ignored.
    user(R"({"user_id": "u1", "id": "ignored"})");
    show();
    EXPECT_FALSE(ui->exists(withKey("task_create.draft_available")));
    type("task.create.field.title", "Mine");
    ui->advance(350ms);
    EXPECT_EQ(storedDraft("u1")->title, "Mine");
    EXPECT_EQ(storedDraft("someone-else")->title, "Other person's");
}

TEST_F(CreateTaskDraftTest, ASuccessfulPostDiscardsTheDraft) {
    show();
    fillValidForm();
    // The wait has to pass first, so that there is an entry for the post to remove.
    ui->advance(350ms);
    ASSERT_TRUE(stored());
    post();
    EXPECT_FALSE(stored());
}

// ---- templates -------------------------------------------------------------------

TEST_F(CreateTaskDraftTest, TemplatesShowWhileLoadingAndOnlyWithATitle) {
    // The first entry gives its id as "_id", which is accepted like "id". The third has no name
    // and is listed under its default_title.
    app.server->onData("GET", "/api/task-templates/system", R"({"templates": [
        {"_id": "t1", "name": "Lawn care", "default_title": "Mow my lawn"},
        {"id": "t2", "name": "", "default_title": ""},
        {"id": "t3", "default_title": "Deep clean"}]})");
    // Holding the reply keeps the loading state on screen long enough to check the hint and the
    // progress indicator.
    app.server->hold("GET", "/api/task-templates/system");
    show();
    EXPECT_TRUE(ui->exists(withKey("task_create.start_with_template_hint")));
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", "/api/task-templates/system");
    ui->settle();
    EXPECT_TRUE(shows("Lawn care"));
    EXPECT_TRUE(shows("Deep clean"));
}

TEST_F(CreateTaskDraftTest, AFailedOrBrokenTemplateListShowsNoSection) {
    // In the first case one entry without an id discards the whole list, including the valid one
    // after it. In the second the list itself is absent.
    for (const char* data : {R"({"templates": [{"name": "No id"}, {"id": "t1", "name": "Fine"}]})", R"({})"}) {
        app.server->onData("GET", "/api/task-templates/system", data);
        show();
        EXPECT_FALSE(ui->exists(withKey("task_create.start_with_template"))) << data;
    }
}

TEST_F(CreateTaskDraftTest, PickingATemplatePrefillsTheForm) {
    app.server->onData("GET", "/api/task-templates/system", R"({"templates": [
        {"id": "t1", "name": "Lawn care", "default_title": "Mow my lawn", "description": "plain",
         "category_name": "Yard Work", "default_budget": 1234567, "default_currency": "EUR", "estimated_duration_minutes": 0},
        {"id": "t2", "name": "Odd", "default_currency": "usd", "default_budget": 19.5}]})");
    show();
    ui->setViewport({390, 3000});
    type("task.create.field.description", "to be replaced");
    ui->tap(withText("Lawn care"));
    EXPECT_EQ(value("task.create.field.title"), "Mow my lawn");
    EXPECT_EQ(value("task.create.field.description"), "plain");
    EXPECT_EQ(pickerValue("expenses.category"), "Yard Work");
    // A zero estimate is filled in as "0", not treated as absent.
    EXPECT_EQ(value("task_edit.estimated_minutes"), "0");
    EXPECT_EQ(pickerValue("direct_invoice.currency"), "EUR");
    // Budgets are written with six significant digits, so 1234567 becomes 1.23457e+06 while 19.5
    // stays as it is. The one default_budget fills both the minimum and the maximum.
    EXPECT_EQ(value("task_create.budget_min_short"), "1.23457e+06");
    EXPECT_EQ(value("task_create.budget_max_optional"), "1.23457e+06");
    ui->tap(withText("Odd"));
    // Without a default_title the template's name becomes the title. The missing description
    // clears the field, while the unusable currency leaves the earlier choice in place.
    EXPECT_EQ(value("task.create.field.title"), "Odd");
    EXPECT_EQ(value("task.create.field.description"), "");
    EXPECT_EQ(pickerValue("direct_invoice.currency"), "EUR");  // "usd" is not a supported code
    EXPECT_EQ(value("task_create.budget_min_short"), "19.5");
}

TEST_F(CreateTaskDraftTest, ATemplatePickedWhileThePromptShowsRemovesTheStoredDraftAndClearsTheError) {
    TaskFormDraft d;
    d.title = "Old";
    store(d);
    app.server->onData("GET", "/api/task-templates/system", R"({"templates": [{"id": "t1", "name": "Lawn care"}]})");
    show();
    type("task.create.field.title", "Fix");
    post();  // no area: an error shows
    ASSERT_TRUE(shows("Location / Area is required."));
    ui->scroll(ofKind(ViewKind::form), -100000);  // back up from the error Post brought into view
    ui->tap(withText("Lawn care"));
    // Picking a template answers the draft prompt just as discarding does: the entry is removed
    // immediately and the prompt closes.
    EXPECT_FALSE(stored());
    EXPECT_FALSE(ui->exists(withKey("task_create.draft_available")));
    EXPECT_FALSE(shows("Location / Area is required."));
}
