// The task's schedule slots: which rows offer a claim or a release, by the
// viewer, the task's status, team and expiry; the row texts; and the two
// actions on the screen.

#include "Tundo/TaskDetail/TaskScheduleSlotsCard.h"

#include "Platform/Runtime/MainLoop.h"
#include "Tundo/Components/ISO8601DateParsing.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/LocaleScope.h"
#include "tests/Tundo/TaskDetail/TaskDetailScreen.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

// Decodes tasks from JSON, shows their schedule slots and checks what each row offers and which
// callback a tap reaches. The first tests put the card alone into a harness, where the callbacks
// write into a list of calls instead of going to the server. Expiry is checked through a static
// function with a fixed current time, so it does not depend on the clock. The last test opens the
// whole detail screen, where a tap sends a request, shows an alert and, on success, loads the task
// again.
TaskDocument task(const std::string& json) { return TundoCoders::decode<TaskDocument>(json); }

// Holds one card on screen with everything it needs. The callbacks capture this, which stays valid
// because the declared destructor and the unique pointer leave the struct neither copyable nor
// movable.
struct SlotsCard {
    // Fixes language and zone before the view is built, since the row texts format dates with
    // them.
    LocaleScope locale{"en_US", "UTC"};
    AppHarness app;
    std::unique_ptr<ScreenDriver> ui;
    std::vector<std::string> calls;

    SlotsCard(const std::string& taskJson, std::optional<std::string> userId, bool owner = false, bool acting = false) {
        ui = app.show(View(TaskScheduleSlotsCard(
                          task(taskJson), userId, owner, acting, [this](const std::string& id) { calls.push_back("claim " + id); },
                          [this](const std::string& id) { calls.push_back("release " + id); })),
                      {390, 3000});
        ui->settle();
    }
    // The screen has to go first: calls is declared after ui and would otherwise be destroyed
    // while the view with callbacks into it still exists.
    ~SlotsCard() { ui.reset(); }
    // What the row of one slot offers: "claim", "release", "claimed" or "".
    std::string action() {
        // Looks at the whole screen and returns the first match, so the answer is meaningful only
        // when the card has a single slot.
        if (ui->exists(withText("Release slot"))) return "release";
        if (ui->exists(withText("Claim slot"))) return "claim";
        if (ui->exists(withText("You claimed this slot"))) return "claimed";
        return "";
    }
};

// Joins JSON by hand: extra goes right after the status and must begin with a comma, and slot may
// hold several objects separated by commas, which then become several rows.
std::string oneSlot(const std::string& status, const std::string& slot, const std::string& extra = "") {
    return R"({"id": "t1", "status": ")" + status + "\"" + extra + R"(, "schedule_pool": {"slots": [)" + slot + "]}}";
}

const std::string kFree = R"({"id": "s1", "remaining_workers": 2})";
// The first claim has no helper, so the search for the viewer must pass over it and go on to the
// second. No places are left, which shows that a release does not depend on them.
const std::string kMine = R"({"id": "s1", "remaining_workers": 0, "claims": [{}, {"helper_id": "h1"}]})";

} // namespace

// A claim needs an open task, or one in progress with its team enabled, as well as free places, no
// expiry and a viewer who is not the owner.
TEST(TaskScheduleSlots, WhoMayClaimOrReleaseWhichSlot) {
    const std::string team = R"(, "team": {"enabled": true})";
    const std::string past = R"(, "expires_at": "2000-01-01T00:00:00Z")";
    struct Case {
        std::string name, taskJson;
        std::optional<std::string> user;
        bool owner;
        std::string action;
    };
    // A viewer's own claim comes before places and expiry, so the full, expired slot still offers
    // "release". Where a release is not allowed, by status, ownership or a missing slot id, the
    // row just says that it is claimed. Without a user id no claim counts as one's own, so the
    // free place is offered.
    const std::vector<Case> cases = {
        {"open, free", oneSlot("open", kFree), "h1", false, "claim"},
        {"open, no places", oneSlot("open", R"({"id": "s1", "remaining_workers": 0})"), "h1", false, ""},
        {"open, places absent", oneSlot("open", R"({"id": "s1"})"), "h1", false, ""},
        {"open, own claim without places", oneSlot("open", kMine), "h1", false, "release"},
        {"expired, own claim", oneSlot("open", kMine, past), "h1", false, "release"},
        {"expired, free", oneSlot("open", kFree, past), "h1", false, ""},
        {"in progress, team", oneSlot("in_progress", kFree, team), "h1", false, "claim"},
        {"in progress, no team", oneSlot("in_progress", kMine), "h1", false, "claimed"},
        {"in progress, team flag absent", oneSlot("in_progress", kFree, R"(, "team": {})"), "h1", false, ""},
        {"completed, own claim", oneSlot("completed", kMine), "h1", false, "claimed"},
        {"no status", R"({"id": "t1", "schedule_pool": {"slots": [{"id": "s1", "remaining_workers": 2}]}})", "h1", false, ""},
        {"owner", oneSlot("open", kFree), "h1", true, ""},
        {"owner with a claim", oneSlot("open", kMine), "h1", true, "claimed"},
        {"no user id", oneSlot("open", R"({"id": "s1", "remaining_workers": 1, "claims": [{"helper_id": "h1"}]})"), std::nullopt, false, "claim"},
        {"no slot id, own claim", oneSlot("open", R"({"remaining_workers": 3, "claims": [{"helper_id": "h1"}]})"), "h1", false, "claimed"},
    };
    for (const Case& c : cases) {
        SlotsCard card(c.taskJson, c.user, c.owner);
        EXPECT_EQ(card.action(), c.action) << c.name;
    }
}

TEST(TaskScheduleSlots, ExpiryIsInclusiveAndAnUnreadableOneNeverExpires) {
    const auto now = *parseISO8601Date("2025-03-14T12:00:00Z");
    EXPECT_TRUE(TaskScheduleSlotsCard::taskHasExpired(task(R"({"expires_at": "2025-03-14T12:00:00Z"})"), now));
    // 13:00 at +02:00 is 11:00 UTC, an hour before now. Comparing the written times without their
    // zones would give the opposite answer.
    EXPECT_TRUE(TaskScheduleSlotsCard::taskHasExpired(task(R"({"expires_at": "2025-03-14T13:00:00+02:00"})"), now));
    EXPECT_FALSE(TaskScheduleSlotsCard::taskHasExpired(task(R"({"expires_at": "2025-03-14T12:00:01Z"})"), now));
    EXPECT_FALSE(TaskScheduleSlotsCard::taskHasExpired(task(R"({"expires_at": "tomorrow"})"), now));
    EXPECT_FALSE(TaskScheduleSlotsCard::taskHasExpired(task("{}"), now));
}

TEST(TaskScheduleSlots, TheRowShowsTimesNoteAndPlacesFree) {
    // The three slots differ in what they lack: the first is complete, the second has no zone, end
    // or places and a blank note, and the third has only an end.
    SlotsCard card(R"({"id": "t1", "status": "open", "schedule_pool": {"slots": [
        {"id": "s1", "start_at": "2025-03-14T15:30:00Z", "end_at": "2025-03-14T17:00:00.000Z", "note": "  Bring gloves ", "remaining_workers": 2},
        {"id": "s2", "start_at": "2025-03-15T09:00:00", "note": " \n "},
        {"id": "s3", "end_at": "2025-03-16T10:00:00Z"}]}})",
                   "h1");
    auto& ui = *card.ui;
    EXPECT_TRUE(ui.exists(withText("Schedule Slots")));
    // The space before PM may be a narrow no-break space or an ordinary one, depending on the
    // locale data, so both are accepted.
    EXPECT_TRUE(ui.exists(withText("Mar 14, 2025, 3:30\u202FPM \u2013 5:00\u202FPM")) ||
                ui.exists(withText("Mar 14, 2025, 3:30 PM \u2013 5:00 PM")))
        << "the day named once";
    EXPECT_TRUE(ui.exists(withText("2025-03-15T09:00"))) << "no zone: the first 16 characters";
    EXPECT_TRUE(ui.exists(containingText("Mar 16, 2025")));
    // Trimming only decides whether there is a note; the text itself is shown with its spaces.
    EXPECT_TRUE(ui.exists(withText("  Bring gloves ")));
    EXPECT_TRUE(ui.exists(withText("2 spots remaining")));
    // The second and third slots give no number of places, which is shown as 0 and also keeps them
    // from offering a claim.
    EXPECT_EQ(ui.count(withText("0 spots remaining")), 2u);
    // Dividers stand between rows and not after the last: three slots, two dividers.
    EXPECT_EQ(ui.count(ofKind(ViewKind::divider)), 2u);
    EXPECT_EQ(ui.count(withText("Claim slot")), 1u);
    ui.tap(withText("Claim slot"));
    EXPECT_EQ(card.calls, (std::vector<std::string>{"claim s1"}));
}

TEST(TaskScheduleSlots, NothingWithoutSlotsAndNoButtonsWhileActing) {
    // A missing pool, a pool without a list and an empty list must all hide the title too.
    for (const char* json : {R"({"id": "t1", "status": "open"})", R"({"id": "t1", "status": "open", "schedule_pool": {}})",
                             R"({"id": "t1", "status": "open", "schedule_pool": {"slots": []}})"}) {
        SlotsCard card(json, "h1");
        EXPECT_FALSE(card.ui->exists(withKey("task.schedule_slots"))) << json;
    }
    // Two slots in one string give one claim and one release button, so both kinds are checked
    // while an action is running.
    SlotsCard acting(oneSlot("open", R"({"id": "s1", "remaining_workers": 1}, {"id": "s2", "claims": [{"helper_id": "h1"}]})"), "h1", false,
                     true);
    EXPECT_FALSE(acting.ui->find(withText("Claim slot")).isEnabled());
    EXPECT_FALSE(acting.ui->find(withText("Release slot")).isEnabled());
    // The tap on a disabled button must not reach the callback, so the list stays empty.
    acting.ui->tap(withText("Release slot"));
    EXPECT_TRUE(acting.calls.empty());
}

TEST(TaskScheduleSlots, ClaimingAndReleasingOnTheScreen) {
    TaskDetailScreen screen;
    screen.show(R"({"task": )" + oneSlot("open", R"({"id": "s1", "remaining_workers": 1}, {"id": "s2", "claims": [{"helper_id": "h1"}]})") +
                R"(, "current_user_id": "h1"})");
    screen.app.server->onData("POST", "/api/tasks/t1/slots/s1/claim", "{}");
    screen.ui->tap(withText("Claim slot"));
    EXPECT_EQ(screen.alertText(), "Success: Schedule slot claimed.");
    // One load opened the screen and a second followed the successful claim.
    EXPECT_EQ(screen.loads(), 2);
    // The first alert is closed so that the text read further down belongs to the release.
    screen.dismissAlert();

    screen.app.server->onError("POST", "/api/tasks/t1/slots/s2/unclaim", 409, "conflict", "Too late to release");
    screen.ui->tap(withText("Release slot"));
    EXPECT_EQ(screen.alertText(), "Error: Too late to release");
    // A refused release does not load the task again, so the count stays at 2 and the server's own
    // text is shown.
    EXPECT_EQ(screen.loads(), 2);
}
