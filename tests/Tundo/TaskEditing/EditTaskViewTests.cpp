// The task edit screen: the body Save sends and its checks, the form filled
// from the task, delete, the photos with their limits, and the schedule
// slots sent at once.

#include "Tundo/TaskEditing/EditTaskView.h"

#include "Tundo/Shell/Route.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/ColorPrinting.h"
#include "tests/Tundo/Support/LocaleScope.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

// Checks task editing at two levels. The payload tests hand form fields straight to a static
// function and compare the whole JSON body, or the text of the refusal. The screen tests open the
// editor from a screen below it, against a server whose replies are registered beforehand, then
// read its fields, tap its buttons and look at the requests sent. Field edits, including the
// removal of photos, wait for Save, while picked photos are uploaded and schedule slots are sent
// at once. A test that needs another task must register it before opening the editor.
constexpr const char* taskPath = "/api/tasks/t1";
constexpr const char* uploadPath = "/api/tasks/upload-photo";

// Gives the least that a paid, fixed-price form needs. The amounts stay as typed text, because
// turning them into numbers is part of what is tested.
EditTaskFields paidBudget(std::string low, std::string high) {
    EditTaskFields f;
    f.title = "Fence";
    f.timeWindow = "flexible";
    f.compMode = "paid";
    f.budgetMin = std::move(low);
    f.budgetMax = std::move(high);
    return f;
}

// Starts from a paid form with both budget bounds empty, so an hourly body or refusal cannot come
// from leftover budget text.
EditTaskFields paidHourly(std::string rate, std::string cap) {
    EditTaskFields f = paidBudget("", "");
    f.hourly = true;
    f.hourlyRate = std::move(rate);
    f.maxSpend = std::move(cap);
    return f;
}

// The JSON body, or the text of the check that refused it.
std::string outcome(const EditTaskFields& fields) {
    // The result is a variant holding either a problem or a body. The "refused: " prefix keeps the
    // two apart, so one expected string can cover both.
    auto built = EditTaskView::payload(fields);
    if (auto* problem = std::get_if<LocalizedString>(&built)) return "refused: " + problem->resolve();
    return TundoCoders::encode(std::get<TaskEditPayload>(built));
}

PhotoPickerItem photo(const std::string& id, std::optional<std::size_t> size) {
    PhotoPickerItem item;
    item.itemIdentifier = id;
    // The content is filler, since the size limit looks at the number of bytes. Without a size the
    // item has no data at all, which is different from an empty photo.
    if (size) item.data = std::make_shared<const std::vector<std::uint8_t>>(*size, std::uint8_t('x'));
    return item;
}

} // namespace

TEST(EditTaskPayload, CompensationChecksAndWhatEachModeSends) {
    // Bodies are compared as whole strings, so this also pins the order of the keys and shows
    // which ones are left out. The trailing comma lets each case add its own ending.
    const std::string base = R"("title":"Fence","description":"","category":"","approx_area":"","city":"","region":"",)"
                             R"("time_window":"flexible","team_enabled":false,"is_urgent":false,)";
    struct Case {
        const char* name;
        EditTaskFields fields;
        std::string expected;
    };
    // The cap equals the rate, the lowest cap that passes, and the team is switched on to show
    // that an hourly task still sends it as off.
    EditTaskFields team = paidHourly("30", "30");
    team.teamEnabled = true;
    // The typed budget of 5 to 6 must not leak into a trade, and a trade of blanks is sent as an
    // empty string.
    EditTaskFields trade = paidBudget("5", "6");
    trade.compMode = "trade";
    trade.trade = "  ";
    // The form's name for this mode differs from the one sent, which is "free".
    EditTaskFields pay = paidBudget("", "");
    pay.compMode = "payitforward";
    EditTaskFields other = paidBudget("", "");
    other.compMode = "credits";
    // The hourly switch is on but no mode is chosen, so neither the hourly checks nor any
    // compensation keys apply.
    EditTaskFields unset = paidHourly("", "");
    unset.compMode = "";
    // An empty maximum takes the minimum, so 20 alone gives 20 to 20. A typed 0 is an amount and
    // fails as lower than 20, while "ninety" is no amount and gets its own text. A minimum of 0 or
    // a cap of -1 counts as not given. The hourly cap must cover one hour: 30 passes for a rate of
    // 30, 29.99 does not.
    const Case cases[] = {
        {"min alone", paidBudget("20", ""),
         "{" + base + R"("comp_mode":"budget","budget_min":20,"budget_max":20,"pricing_type":"fixed","photos":[]})"},
        {"typed money", paidBudget("1,234.50", "2000"),
         "{" + base + R"("comp_mode":"budget","budget_min":1234.5,"budget_max":2000,"pricing_type":"fixed","photos":[]})"},
        {"max below min", paidBudget("20", "0"), "refused: Budget maximum must be at least the minimum."},
        {"max typed but not an amount", paidBudget("60", "ninety"), "refused: Enter the budget maximum as an amount, or leave it empty."},
        {"no min", paidBudget("0", "50"), "refused: Budget minimum is required for paid tasks."},
        {"rate equals cap, team off", team,
         "{" + base.substr(0, base.find("\"team_enabled\"")) +
             R"("team_enabled":false,"is_urgent":false,"comp_mode":"fixed","pricing_type":"hourly","billing_mode":"post_completion","amount":30,"max_spend":30,"photos":[]})"},
        {"cap below rate", paidHourly("30", "29.99"),
         "refused: Maximum spend must be at least the hourly rate (one hour minimum)."},
        {"no rate", paidHourly("", "100"), "refused: Hourly rate is required for hourly tasks."},
        {"no cap", paidHourly("30", "-1"), "refused: Maximum spend is required for hourly tasks."},
        {"trade, blank", trade, "{" + base + R"("comp_mode":"trade","trade":"","photos":[]})"},
        {"pay it forward", pay, "{" + base + R"("comp_mode":"free","photos":[]})"},
        {"other modes as they are", other, "{" + base + R"("comp_mode":"credits","photos":[]})"},
        {"not set", unset, "{" + base + R"("photos":[]})"},
    };
    for (const auto& c : cases) EXPECT_EQ(outcome(c.fields), c.expected) << c.name;
}

TEST(EditTaskPayload, PlainFields) {
    EditTaskFields f;
    // A title of white space is dropped from the body altogether, whereas the empty place fields
    // are sent as empty strings.
    f.title = " \n ";
    f.description = "  Paint the fence \n";
    f.category = " Yard Work ";
    // The time window is a chosen value and not free text, so it is sent untouched, spaces
    // included.
    f.timeWindow = " today ";
    f.isUrgent = true;
    // The same address twice stays twice; the body does not merge photos.
    f.photoUrls = {"https://cdn.test/a.jpg", "https://cdn.test/a.jpg"};
    EXPECT_EQ(outcome(f), R"({"description":"Paint the fence","category":"Yard Work","approx_area":"","city":"","region":"",)"
                          R"("time_window":" today ","team_enabled":false,"is_urgent":true,)"
                          R"("photos":["https://cdn.test/a.jpg","https://cdn.test/a.jpg"]})");

    struct Minutes {
        const char* typed;
        std::optional<std::int64_t> sent;
    };
    // Only a whole number above zero is sent. A plus sign is accepted, but a trailing space or a
    // fraction makes the text unreadable.
    const Minutes minutes[] = {{"45", 45}, {"+45", 45}, {"0", {}}, {"-5", {}}, {"45 ", {}}, {"4.5", {}}, {"", {}}, {"abc", {}}};
    for (const auto& m : minutes) {
        f.estimatedMinutes = m.typed;
        // Unreadable minutes are left out and do not refuse the form; if they did, std::get would
        // throw here.
        auto body = std::get<TaskEditPayload>(EditTaskView::payload(f));
        EXPECT_EQ(body.estimatedMinutes, m.sent) << m.typed;
    }
}

TEST(EditTaskTexts, SlotRangesAndTheWireFormat) {
    LocaleScope locale{"en_US", "UTC"};
    // The slot is filled by position: id, start and end, then six absent members. A change in the
    // order of its members has to be followed here.
    const auto slot = [](std::optional<std::string> start, std::optional<std::string> end) {
        return AgreementScheduleSlot{std::string("s"), std::move(start), std::move(end), std::nullopt, std::nullopt,
                                     std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    };
    // The start carries a fraction of a second and the end does not, so both forms have to be
    // readable for one range.
    const std::string both = EditTaskView::slotRangeLabel(slot("2026-03-15T09:00:00.500Z", "2026-03-15T11:00:00Z"));
    EXPECT_NE(both.find("Mar 15, 2026"), std::string::npos) << both;
    EXPECT_NE(both.find(" \u2013 "), std::string::npos) << both;
    // Text that is no date is shown as stored, and a missing side brings no dash with it.
    EXPECT_EQ(EditTaskView::slotRangeLabel(slot("tomorrow", std::nullopt)), "tomorrow");
    EXPECT_EQ(EditTaskView::slotRangeLabel(slot(std::nullopt, "soon")), "soon");
    EXPECT_EQ(EditTaskView::slotRangeLabel(slot(std::nullopt, std::nullopt)), "");

    // The chosen moment goes out in UTC, whole seconds, whatever the device's zone.
    LocaleScope paris{"en_US", "Europe/Paris"};
    // Paris is one hour ahead of UTC in mid-March, so 08:00 UTC is nine o'clock there. The 250
    // milliseconds must be gone from the text.
    const auto nineInParis = sys_days{year{2026} / March / 15} + 8h + 250ms;
    EXPECT_EQ(EditTaskView::scheduleWireText(nineInParis), "2026-03-15T08:00:00Z");
}

// ---- the screen -----------------------------------------------------------------

class EditTaskViewTest : public ::testing::Test {
protected:
    LocaleScope locale{"en_US", "UTC"};
    AppHarness app{"session"};
    // Declared after the harness, so the screen is destroyed before the app and server it runs on.
    std::unique_ptr<ScreenDriver> ui;

    // Registers a budget task of 20 to 40 and a success for each request the editor makes. A test
    // changes one of these by registering another reply for the same path.
    EditTaskViewTest() {
        task(R"({"id": "t1", "title": "Fence", "comp": {"mode": "budget", "budget": {"min": 20, "max": 40}}})");
        app.server->onData("PATCH", taskPath, R"({})");
        app.server->onData("DELETE", taskPath, R"({})");
        app.server->onData("POST", uploadPath, R"({"photo_url": "https://cdn.test/new.jpg"})");
    }

    // Sets what the next fetch returns. Called before show() it decides how the form is filled;
    // called later it decides what a reload brings.
    void task(const std::string& json) { app.server->onData("GET", taskPath, R"({"task": )" + json + "}"); }
    // Opened from a screen below it, so closing it shows that screen again.
    void show() {
        // The link leads through the same kind of route the app uses, so the editor gets its task
        // id from the route.
        View root = VStack({NavigationLink(Route::editTask("t1"), Text("Open editor"))})
                        .navigationDestination<Route>([](const Route& r) { return View(EditTaskView(r.taskId())); });
        // Replaces any earlier screen, which lets one test open the editor several times. The tall
        // window leaves room for the long form.
        ui = app.show(NavigationStack(root), {390, 4000});
        ui->settle();
        ui->tap(withText("Open editor"));
    }
    // Depth 0 means that the editor has been taken off the stack and the screen with the link
    // shows again.
    bool closed() { return ui->navigation().depth == 0; }
    std::string picker(const std::string& label) {
        // rfind with position 0 matches only at the start, so this finds the picker whose text
        // begins with the label, whatever follows it.
        for (auto& p : ui->findAll(ofKind(ViewKind::picker)))
            if (p.text().rfind(label, 0) == 0) return p.value();
        // Records a failure by itself, because the empty result would otherwise pass where an
        // empty selection is expected.
        ADD_FAILURE() << "no picker " << label;
        return {};
    }
    // Looks a field up by its localisation key, so the helper does not depend on the English
    // wording.
    std::string field(const std::string& key) { return ui->find(withKey(key)).value(); }
    Element saveButton() { return ui->find(withKey("common.save")); }
    // Reads the body of the latest PATCH, so it is meant for use after a save or slot change that
    // was really sent.
    std::string sent() { return *app.server->last("PATCH", taskPath).body; }
};

// The stored mode and pricing type are turned back into the form's choices, the reverse of what
// the payload does.
TEST_F(EditTaskViewTest, TheFormIsFilledFromTheTask) {
    struct Case {
        const char* comp;
        const char* type;
        bool hourly;
        const char* low;
        const char* high;
        const char* rate;
        const char* cap;
    };
    // A null pointer marks a field that must not be on screen. A fixed amount of 50 fills both
    // bounds, the same amount with hourly pricing goes into the rate, and an unknown mode such as
    // "barter" selects no row, which differs from "Not set".
    const Case cases[] = {
        {R"({"mode": "budget", "budget": {"min": 20, "max": 40}})", "Paid", false, "20.00", "40.00", nullptr, nullptr},
        {R"({"mode": "fixed", "pricing_type": "hourly", "amount": 25, "max_spend": 100})", "Paid", true, nullptr, nullptr, "25.00",
         "100.00"},
        {R"({"mode": "fixed", "amount": 50})", "Paid", false, "50.00", "50.00", nullptr, nullptr},
        {R"({"mode": "free"})", "Pay it forward", false, nullptr, nullptr, nullptr, nullptr},
        {R"(null)", "Not set", false, nullptr, nullptr, nullptr, nullptr},
        {R"({"mode": "barter"})", "", false, nullptr, nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        task(std::string(R"({"id": "t1", "title": "Fence", "comp": )") + c.comp + "}");
        show();
        EXPECT_EQ(picker("Type"), c.type) << c.comp;
        // The hourly switch belongs to paid tasks only, so it must vanish for every other type.
        EXPECT_EQ(ui->exists(withKey("task_edit.pay_hourly_title")), std::string(c.type) == "Paid") << c.comp;
        if (std::string(c.type) == "Paid") EXPECT_EQ(ui->find(withKey("task_edit.pay_hourly_title")).isOn(), c.hourly);
        // Budget and hourly fields replace each other: the case with a rate has no minimum, and
        // the ones with a minimum have no rate.
        EXPECT_EQ(ui->exists(withKey("task_edit.budget_min")), c.low != nullptr) << c.comp;
        if (c.low) EXPECT_EQ(field("task_edit.budget_min"), c.low) << c.comp;
        if (c.high) EXPECT_EQ(field("task_edit.budget_max"), c.high) << c.comp;
        EXPECT_EQ(ui->exists(withKey("task_edit.hourly_rate")), c.rate != nullptr) << c.comp;
        if (c.rate) EXPECT_EQ(field("task_edit.hourly_rate"), c.rate) << c.comp;
        if (c.cap) EXPECT_EQ(field("task_edit.max_spend"), c.cap) << c.comp;
    }
}

TEST_F(EditTaskViewTest, TextsPlaceTimingAndFlags) {
    // Category and time window hold values the form does not list, to show that opening and saving
    // does not lose them.
    task(R"({"id": "t1", "title": "Fence", "description": "Paint it", "category": "gardening", "city": "Halifax",
             "region": "NS", "location": {"approx_area": "North End"}, "time": {"window": "someday"},
             "team": {"enabled": true}, "urgent": true, "comp": {"mode": "trade", "trade": "Pie"}})");
    show();
    EXPECT_EQ(field("task_edit.title"), "Fence");
    // Some labels share their texts with other screens, so their keys do not start with task_edit.
    EXPECT_EQ(field("direct_invoice.description"), "Paint it");
    EXPECT_EQ(field("task_edit.approx_area"), "North End");
    EXPECT_EQ(field("profile.edit.city"), "Halifax");
    EXPECT_EQ(field("task_edit.region"), "NS");
    EXPECT_EQ(picker("Category"), "gardening");  // a value outside the list gets its own row
    EXPECT_EQ(picker("Time window"), "");        // an unknown window selects no row
    EXPECT_EQ(picker("Type"), "Trade");
    EXPECT_EQ(field("task_edit.trade"), "Pie");
    EXPECT_EQ(field("task_edit.estimated_minutes"), "");
    EXPECT_TRUE(ui->find(withKey("task_edit.team_task")).isOn());
    EXPECT_TRUE(ui->find(withKey("task.urgent")).isOn());

    // Saving sends the unknown values back as they are.
    ui->tap(withKey("common.save"));
    // The whole body is compared, which also shows that the empty minutes are left out and not
    // sent as zero.
    EXPECT_EQ(sent(), R"({"title":"Fence","description":"Paint it","category":"gardening","approx_area":"North End",)"
                      R"("city":"Halifax","region":"NS","time_window":"someday","team_enabled":true,"is_urgent":true,)"
                      R"("comp_mode":"trade","trade":"Pie","photos":[]})");
    EXPECT_TRUE(closed());
}

TEST_F(EditTaskViewTest, ATaskWithoutAWindowIsFlexibleAndMinutesOnlyFillWhenPresent) {
    // The time object is present but has no window, so the default has to cover a missing member
    // and not just a missing object.
    task(R"({"id": "t1", "time": {"estimated_minutes": 90}})");
    show();
    EXPECT_EQ(picker("Time window"), "Flexible");
    EXPECT_EQ(field("task_edit.estimated_minutes"), "90");
    EXPECT_EQ(field("task_edit.title"), "");
}

TEST_F(EditTaskViewTest, HourlyDisablesTheTeamToggleAndSendsTeamOff) {
    // A stored task that is both a team task and hourly brings up the conflict without any
    // tapping.
    task(R"({"id": "t1", "title": "Fence", "team": {"enabled": true},
             "comp": {"mode": "fixed", "pricing_type": "hourly", "amount": 25, "max_spend": 100}})");
    show();
    auto team = ui->find(withKey("task_edit.team_task"));
    EXPECT_FALSE(team.isEnabled());
    // The switch keeps showing the stored value while it is disabled; only the body turns the team
    // off.
    EXPECT_TRUE(team.isOn());
    ui->tap(withKey("common.save"));
    EXPECT_NE(sent().find(R"("team_enabled":false)"), std::string::npos) << sent();
    // Rate and cap go out as plain numbers, 25 and 100, although the form shows them with two
    // decimals.
    EXPECT_NE(sent().find(R"("pricing_type":"hourly","billing_mode":"post_completion","amount":25,"max_spend":100)"),
              std::string::npos)
        << sent();
}

TEST_F(EditTaskViewTest, AFailedCheckSendsNothingAndSaveWorksAgainAtOnce) {
    show();
    // The minimum of 20 comes from the default task, so a maximum of 10 fails the check.
    ui->replaceText(withKey("task_edit.budget_max"), "10");
    ui->tap(withKey("common.save"));
    EXPECT_EQ(ui->find(withText("Budget maximum must be at least the minimum.")).foregroundStyle(), ShapeStyle(tundoError()));
    // The check runs before any request, so the server must have seen no PATCH.
    EXPECT_EQ(app.server->count("PATCH", taskPath), 0);
    // A refused check must not leave the form in its saving state, or the user could not correct
    // the amount and try again.
    EXPECT_TRUE(saveButton().isEnabled());
    EXPECT_FALSE(closed());
}

TEST_F(EditTaskViewTest, ARefusedSaveKeepsTheFormAndTheServersText) {
    // Takes the place of the success registered by the fixture, so the save reaches the server and
    // is turned down there.
    app.server->onError("PATCH", taskPath, 409, "conflict", "Task has an active agreement");
    show();
    ui->replaceText(withKey("task_edit.title"), "New fence");
    ui->tap(withKey("common.save"));
    EXPECT_TRUE(ui->exists(withText("Task has an active agreement")));
    // The typed title must survive the refusal; a reload at this point would bring back "Fence".
    EXPECT_EQ(field("task_edit.title"), "New fence");
    EXPECT_FALSE(closed());
}

TEST_F(EditTaskViewTest, AFailedFetchShowsRetryAndKeepsSaveDisabled) {
    // The final 1 limits the error to one request, so the retry below gets the fixture's task.
    app.server->onError("GET", taskPath, 404, "not_found", "Task not found", 1);
    show();
    EXPECT_TRUE(ui->exists(withText("Task not found")));
    // The form is not shown before the task is there. Together with the disabled Save, this keeps
    // empty fields from being sent over the stored task.
    EXPECT_FALSE(ui->exists(withKey("task_edit.title")));
    EXPECT_FALSE(saveButton().isEnabled());
    ui->tap(withKey("common.retry"));
    // The retry has to fill the form as well as remove the error, and Save becomes available with
    // it.
    EXPECT_EQ(field("task_edit.title"), "Fence");
    EXPECT_TRUE(saveButton().isEnabled());
}

TEST_F(EditTaskViewTest, DeletingAsksFirst) {
    show();
    ui->tap(withKey("task.delete"));
    auto alert = ui->alert();
    // Stops the test here if there is no alert, since the next line reads through the pointer.
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "Delete task?");
    ui->chooseAlertAction("Keep");
    // Keeping the task must send nothing and leave the editor open.
    EXPECT_EQ(app.server->count("DELETE", taskPath), 0);
    EXPECT_FALSE(closed());

    // Refuses the first deletion only, so the same test can go on to a successful one.
    app.server->onError("DELETE", taskPath, 409, "conflict", "Agreement in dispute", 1);
    ui->tap(withKey("task.delete"));
    ui->chooseAlertAction("Delete");
    EXPECT_TRUE(ui->exists(withText("Agreement in dispute")));
    // After a refusal the editor stays open with the server's reason, and the delete button can be
    // used again.
    EXPECT_FALSE(closed());

    ui->tap(withKey("task.delete"));
    ui->chooseAlertAction("Delete");
    // Two requests in all: the refused one and the one that closed the editor. The "Keep" choice
    // added none.
    EXPECT_EQ(app.server->count("DELETE", taskPath), 2);
    EXPECT_TRUE(closed());
}

// ---- photos -----------------------------------------------------------------------

TEST_F(EditTaskViewTest, PickedPhotosUploadOneByOneWithinTheLimits) {
    // Three stored photos out of five leave two places, so only the first two of the three picked
    // items are looked at.
    task(R"({"id": "t1", "title": "Fence", "photos": ["https://cdn.test/1.jpg", "https://cdn.test/2.jpg", "https://cdn.test/3.jpg"]})");
    show();
    EXPECT_TRUE(ui->exists(withText("Add photos (3/5)")));
    // The picker offers the two places left: the oversized photo is refused, the one at the limit sent.
    ui->pickPhotos({photo("big", EditTaskView::maxPhotoBytes + 1), photo("exact", EditTaskView::maxPhotoBytes),
                    photo("third", 10)});
    auto uploads = app.server->requestsTo("POST", uploadPath);
    // Must hold before the first upload is read by index. One request means that neither the
    // oversized nor the third photo was sent.
    ASSERT_EQ(uploads.size(), 1u);
    // Checks the start and the end of the file name apart from each other, leaving the part
    // between them open.
    EXPECT_NE(uploads[0].body->find("name=\"photo\"; filename=\"task-"), std::string::npos);
    EXPECT_NE(uploads[0].body->find(".jpg\""), std::string::npos);
    EXPECT_NE(uploads[0].body->find("Content-Type: image/jpeg"), std::string::npos);
    EXPECT_TRUE(ui->exists(withText("Photo must be under 5MB.")));
    EXPECT_TRUE(ui->exists(withText("Add photos (4/5)")));

    // A refused upload replaces the text; an item without data is skipped silently.
    app.server->onError("POST", uploadPath, 413, "too_large", "Upload rejected", 1);
    ui->pickPhotos({photo("bad", 10)});
    ui->pickPhotos({photo("empty", std::nullopt)});
    // One upload from the first pick and one refused make 2; the item without data adds no
    // request.
    EXPECT_EQ(app.server->requestsTo("POST", uploadPath).size(), 2u);
    EXPECT_TRUE(ui->exists(withText("Upload rejected")));
    EXPECT_FALSE(ui->exists(withText("Photo must be under 5MB.")));

    ui->pickPhotos({photo("a", 10)});
    EXPECT_EQ(app.server->requestsTo("POST", uploadPath).size(), 3u);
    EXPECT_TRUE(ui->exists(withText("Upload rejected")));  // a later success leaves it
    EXPECT_TRUE(ui->exists(withText("Add photos (5/5)")));
    // At five photos the picker is switched off, so the limit holds before anything is picked.
    EXPECT_FALSE(ui->find(ofKind(ViewKind::photosPicker)).isEnabled());

    ui->tap(withKey("common.save"));
    // The server gives the same address for both successful uploads, and both copies are sent,
    // after the stored photos and in the order they were added.
    EXPECT_NE(sent().find(R"("photos":["https://cdn.test/1.jpg","https://cdn.test/2.jpg","https://cdn.test/3.jpg",)"
                          R"("https://cdn.test/new.jpg","https://cdn.test/new.jpg"])"),
              std::string::npos)
        << sent();
}

TEST_F(EditTaskViewTest, AnOversizedPhotoSaysSoAndTheNextIsStillSent) {
    show();
    // The oversized photo comes first, to show that it does not end the run: its message stays
    // while the next photo is uploaded.
    ui->pickPhotos({photo("big", EditTaskView::maxPhotoBytes + 1), photo("ok", 10)});
    EXPECT_TRUE(ui->exists(withText("Photo must be under 5MB.")));
    EXPECT_EQ(app.server->requestsTo("POST", uploadPath).size(), 1u);
}

TEST_F(EditTaskViewTest, RemovingAPhotoDropsEveryCopyAndOnlySaveSendsIt) {
    task(R"({"id": "t1", "title": "Fence", "photos": ["https://cdn.test/a.jpg", "https://cdn.test/b.jpg", "https://cdn.test/a.jpg"]})");
    show();
    // The first photo's address also stands in third place, and removal goes by address, so the
    // count falls from 3 to 1.
    ui->tap(withLabel("Remove photo").first());
    // Taking a photo away changes only the form until Save is tapped.
    EXPECT_EQ(app.server->count("PATCH", taskPath), 0);
    EXPECT_TRUE(ui->exists(withText("Add photos (1/5)")));
    ui->tap(withLabel("Remove photo"));
    ui->tap(withKey("common.save"));
    // An empty list is sent explicitly, since leaving the key out would not tell the server that
    // the photos are gone.
    EXPECT_NE(sent().find(R"("photos":[])"), std::string::npos) << sent();
}

// ---- schedule slots -------------------------------------------------------------

TEST_F(EditTaskViewTest, StoredSlotsAreListedWithTheirWorkers) {
    // The third slot has no id. Removal names a slot by its id, so this one is not listed.
    task(R"({"id": "t1", "title": "Fence", "schedule_pool": {"slots": [
             {"id": "s1", "start_at": "2026-07-01T09:00:00Z", "end_at": "2026-07-01T11:00:00Z", "required_workers": 3},
             {"id": "s2", "start_at": "soon"},
             {"start_at": "2026-07-02T09:00:00Z"}]}})");
    show();
    // Each listed slot has one remove button, which makes the buttons a count of the rows.
    EXPECT_EQ(ui->count(withLabel("Remove schedule slot")), 2u);
    EXPECT_TRUE(ui->exists(withText("Workers: 3")));
    // A start that cannot be read as a date is still shown, as its stored text.
    EXPECT_TRUE(ui->exists(withText("soon")));
    EXPECT_TRUE(ui->exists(withText("Workers: 1")));  // the stored slot without a count, and the add form
}

TEST_F(EditTaskViewTest, AddingASlotSendsItAtOnceThenReloadsEverything) {
    show();
    const auto start = sys_days{year{2026} / July / 1} + 9h;
    // The first date picker holds the start and the second the end.
    ui->setDate(ofKind(ViewKind::datePicker).first(), start);
    ui->setDate(ofKind(ViewKind::datePicker).nth(1), start);
    // A slot of no length is not allowed: the end must lie after the start, and a single minute is
    // enough.
    EXPECT_FALSE(ui->find(withKey("task_create.add_slot")).isEnabled());
    ui->setDate(ofKind(ViewKind::datePicker).nth(1), start + 1min);
    EXPECT_TRUE(ui->find(withKey("task_create.add_slot")).isEnabled());
    ui->setDate(ofKind(ViewKind::datePicker).nth(1), start + 2h);
    // Raises the workers from 1 to 2, the number expected in the body.
    ui->increment(ofKind(ViewKind::stepper));
    // Changes another field to show two things below: the title is not sent along with the slot,
    // and the reload discards it.
    ui->replaceText(withKey("task_edit.title"), "Unsaved title");

    ui->tap(withKey("task_create.add_slot"));
    EXPECT_EQ(sent(), R"({"schedule_slots_add":[{"start_at":"2026-07-01T09:00:00Z","end_at":"2026-07-01T11:00:00Z",)"
                      R"("required_workers":2,"required":true}]})");
    // One fetch opened the editor and the second followed the added slot.
    EXPECT_EQ(app.server->count("GET", taskPath), 2);
    EXPECT_EQ(field("task_edit.title"), "Fence");  // the reload brings the stored values back
    // The pickers are compared exactly, which works because the loop's clock does not move between
    // the reload and this line.
    const auto now = app.runtime.loop().wallNow();
    EXPECT_EQ(ui->find(ofKind(ViewKind::datePicker).first()).date(), now);
    // The add form starts afresh with a slot of one hour from now and one worker.
    EXPECT_EQ(ui->find(ofKind(ViewKind::datePicker).nth(1)).date(), now + 1h);
    EXPECT_EQ(ui->find(ofKind(ViewKind::stepper)).numericValue(), 1);
    EXPECT_FALSE(closed());
}

TEST_F(EditTaskViewTest, TheWorkersStepperStopsAtOneAndTwenty) {
    show();
    ui->decrement(ofKind(ViewKind::stepper));
    EXPECT_EQ(ui->find(ofKind(ViewKind::stepper)).numericValue(), 1);
    // From 1, twenty-five steps would reach 26, so stopping at 20 shows the upper limit.
    for (int i = 0; i < 25; ++i) ui->increment(ofKind(ViewKind::stepper));
    EXPECT_EQ(ui->find(ofKind(ViewKind::stepper)).numericValue(), 20);
}

TEST_F(EditTaskViewTest, ARefusedSlotChangeKeepsTheFormAndTheRow) {
    task(R"({"id": "t1", "title": "Fence", "schedule_pool": {"slots": [{"id": "s1", "start_at": "a", "end_at": "b"}]}})");
    show();
    // Registered without a count, so it refuses both the addition and the removal until another
    // reply takes its place.
    app.server->onError("PATCH", taskPath, 409, "conflict", "Slot already claimed");
    ui->increment(ofKind(ViewKind::stepper));
    // The dates are left alone, since the add form's own start and end already make a valid slot.
    ui->tap(withKey("task_create.add_slot"));
    EXPECT_TRUE(ui->exists(withText("Slot already claimed")));
    // The chosen number of workers stays after the refusal, so the user can try again without
    // entering it anew.
    EXPECT_EQ(ui->find(ofKind(ViewKind::stepper)).numericValue(), 2);

    ui->tap(withLabel("Remove schedule slot"));
    // A removal sends nothing but the slot's id in a list.
    EXPECT_EQ(*app.server->last("PATCH", taskPath).body, R"({"schedule_slots_remove":["s1"]})");
    EXPECT_TRUE(ui->exists(withText("a \u2013 b")));
    // Just the opening fetch has happened: a refused change does not reload, so the row stays.
    EXPECT_EQ(app.server->count("GET", taskPath), 1);

    app.server->onData("PATCH", taskPath, R"({})");
    // The reload after the successful removal gets a task without slots, and this is what takes
    // the row away.
    task(R"({"id": "t1", "title": "Fence"})");
    ui->tap(withLabel("Remove schedule slot"));
    EXPECT_FALSE(ui->exists(withText("a \u2013 b")));
    // A change that succeeds also clears the message of the earlier refusal.
    EXPECT_FALSE(ui->exists(withText("Slot already claimed")));
}

TEST_F(EditTaskViewTest, WhileUploadingThePickerAndSaveWait) {
    show();
    // Holds back the upload's reply, so the state in between can be looked at before release()
    // lets it through.
    app.server->hold("POST", uploadPath);
    ui->pickPhotos({photo("a", 10)});
    EXPECT_TRUE(ui->exists(withKey("common.uploading")));
    // The picker is off because of the upload and not the limit, as the default task has no
    // photos. Save waits too, so the body cannot go out without the new address.
    EXPECT_FALSE(ui->find(ofKind(ViewKind::photosPicker)).isEnabled());
    EXPECT_FALSE(saveButton().isEnabled());
    app.server->release("POST", uploadPath);
    // The released reply still has to be handled by the screen before the count and the button can
    // be read.
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Add photos (1/5)")));
    EXPECT_TRUE(saveButton().isEnabled());
}
