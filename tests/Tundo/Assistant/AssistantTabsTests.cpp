// The list tabs of the assistant sheet (chats, jobs, bids, requests), the
// status chip and the schedule tab.

#include "Tundo/Assistant/AssistantListTabs.h"
#include "Tundo/Assistant/ScheduleTab.h"
#include "Tundo/Assistant/StatusPill.h"

#include "Platform/Text/Formatting.h"
#include "Tundo/Assistant/AssistantController.h"
#include "Tundo/Assistant/AssistantViewModel.h"
#include "Tundo/Theme/ThemeColors.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

// T appears only in the return type and cannot be deduced, so callers name it. Going through the
// app's own decoder means that a key left out of the JSON reaches a tab just as it would from a
// server answer.
template <class T>
T decoded(const std::string& json) {
    return TundoCoders::decode<T>(json);
}

// Fills the state by position. The fixed values at the end are those of a fresh tab: page 1, no
// further page and no page load running. A new field in AssistantTabData has to be matched here.
template <class T>
AssistantTabData<T> tab(std::vector<T> items, bool loading = false, std::optional<std::string> error = std::nullopt) {
    return AssistantTabData<T>{std::move(items), loading, std::move(error), false, 1, false};
}

// Runs the tabs in a signed-in app with a real view model. Most tests write the model's published
// state by hand and then show a tab, so no request is needed to reach a given state.
class AssistantTabsTest : public ::testing::Test {
protected:
    AppHarness app;
    std::shared_ptr<AssistantViewModel> vm;
    // Ids in the order in which the tabs handed them on. A tap that reports nothing leaves no
    // entry, so comparing the whole vector also proves which taps were ignored.
    std::vector<std::string> tapped;

    // Locale and zone are pinned before anything is built, because the expected texts hold
    // formatted amounts, hours and dates that would otherwise follow the machine's settings.
    void SetUp() override {
        platform::setCurrentLocaleOverride("en_US");
        platform::setCurrentTimeZoneOverride("UTC");
        app.signIn();
        vm = AssistantViewModel::make(app.services);
    }
    // The overrides are set through free functions and not on the fixture, so they would stay in
    // force for later tests if they were not cleared here.
    void TearDown() override {
        platform::setCurrentLocaleOverride(std::nullopt);
        platform::setCurrentTimeZoneOverride(std::nullopt);
    }
    // The tabs take no model in their constructors; they find it in the environment. It therefore
    // has to be put there before settle lets the screen come to rest, and before a test looks
    // anything up.
    std::unique_ptr<ScreenDriver> show(View tabView) {
        auto ui = app.show(std::move(tabView));
        ui->environmentObject(vm);
        ui->settle();
        return ui;
    }
    // The callback captures the fixture and not a copy of the list, so callbacks from several
    // calls append to the same vector. None of them may outlive the fixture.
    std::function<void(const std::string&)> recorder() {
        return [this](const std::string& id) { tapped.push_back(id); };
    }
};

} // namespace

// Crosses four tabs with six states, 24 screens in all, to hold the tabs to one shared order of
// precedence.
TEST_F(AssistantTabsTest, EveryListTabChoosesSpinnerEmptyListOrError) {
    struct Case {
        const char* name;
        bool loading;
        std::optional<std::string> error;
        bool items;
        const char* shows;  // spinner, empty, list, error
    };
    // Items decide first: with a list present, loading changes nothing and an error only adds a
    // line. Without items loading comes next, then the error, and the empty block is left. An
    // error counts by being present, not by its text, so an empty string still shows the error
    // block.
    const std::vector<Case> cases = {
        {"never loaded", false, std::nullopt, false, "empty"},
        {"first load", true, std::nullopt, false, "spinner"},
        {"loading wins over an error", true, std::string("x"), false, "spinner"},
        {"a reload over a list", true, std::nullopt, true, "list"},
        {"an empty error", false, std::string(""), false, "error"},
        {"a failed reload over a list", false, std::string("Later"), true, "list+banner"},
    };
    // The four documents carry the same words, a title in three of them and the other user's
    // display name in the chat, so one text lookup can tell whether a list is shown on any tab.
    const auto job = decoded<AgreementDocument>(R"({"id":"a1","task":{"title":"Fix the fence"}})");
    const auto bid = decoded<TaskRequestDocument>(R"({"id":"r1","task":{"title":"Fix the fence"}})");
    const auto task = decoded<TaskDocument>(R"({"id":"t1","title":"Fix the fence"})");
    const auto chat = decoded<ConversationDocument>(R"({"id":"c1","other_user":{"display_name":"Fix the fence"}})");
    struct Tab {
        const char* name;
        // set must run before make's view is shown. Both capture the locals above by reference,
        // which holds because the table is used only inside this test.
        std::function<void(const Case&)> set;
        std::function<View()> make;
        const char* emptyText;  // the empty block takes its texts localised
        // Three tabs show a fixed sentence over a list whose reload failed, while the chats show
        // the error's own text. That is why the chats row expects "Later", the error of the last
        // case.
        const char* bannerText;  // the text of the error line over a list
    };
    const std::vector<Tab> tabs = {
        {"jobs", [&](const Case& c) { vm->jobs = tab(c.items ? std::vector{job} : std::vector<AgreementDocument>{}, c.loading, c.error); },
         [&] { return View(JobsTab(recorder())); }, "No active jobs", "Couldn't refresh — showing saved data."},
        {"bids", [&](const Case& c) { vm->bids = tab(c.items ? std::vector{bid} : std::vector<TaskRequestDocument>{}, c.loading, c.error); },
         [&] { return View(BidListTab(recorder())); }, "No bids yet", "Couldn't refresh — showing saved data."},
        {"requests",
         [&](const Case& c) { vm->requests = tab(c.items ? std::vector{task} : std::vector<TaskDocument>{}, c.loading, c.error); },
         [&] { return View(TaskListTab(TaskListTab::Kind::requests, recorder())); }, "No open requests",
         "Couldn't refresh — showing saved data."},
        {"chats", [&](const Case& c) { vm->chats = tab(c.items ? std::vector{chat} : std::vector<ConversationDocument>{}, c.loading, c.error); },
         [&] { return View(ChatsTab{}); }, "No conversations yet", "Later"},
    };
    for (const auto& t : tabs) {
        for (const auto& c : cases) {
            // The checks below run in two nested loops, so a failure could not be placed without
            // the tab and case names in its message.
            SCOPED_TRACE(std::string(t.name) + ": " + c.name);
            t.set(c);
            auto ui = show(t.make());
            const std::string shows = c.shows;
            // Each check compares presence with an expected yes or no, so it also fails when
            // something shows that should not, such as a spinner during a reload over a list.
            EXPECT_EQ(ui->exists(ofKind(ViewKind::progress)), shows == "spinner");
            EXPECT_EQ(ui->exists(withText(t.emptyText)), shows == "empty");
            // A prefix test, because "list" and "list+banner" both expect the row itself; only the
            // banner check further down tells the two apart.
            EXPECT_EQ(ui->exists(withText("Fix the fence")), shows.starts_with("list"));
            EXPECT_EQ(ui->exists(withKey("common.retry")), shows == "error");
            EXPECT_EQ(ui->exists(withText(t.bannerText)), shows == "list+banner");
        }
    }
}

// The state is written by hand, so the first request is the one that the retry tap sends.
TEST_F(AssistantTabsTest, RetryAndPullToRefreshReloadTheTab) {
    app.server->onData("GET", "/api/agreements", R"({"agreements":[{"id":"a1","task":{"title":"Mow"}}]})");
    vm->jobs = tab(std::vector<AgreementDocument>{}, false, std::string("Down"));
    auto ui = show(JobsTab(recorder()));
    EXPECT_TRUE(ui->exists(withText("Down")));
    ui->tap(withKey("common.retry"));
    EXPECT_TRUE(ui->exists(withText("Mow")));
    ui->pullToRefresh();
    // One request from the retry and one from the pull. A tab that also loaded by itself on
    // appearing would make it three.
    EXPECT_EQ(app.server->count("GET", "/api/agreements"), 2);
}

// The jobs differ in what they lack: the first has an empty title and display name, the second no
// task and no display name, the third no id.
TEST_F(AssistantTabsTest, JobCardsAndTheirTaps) {
    vm->jobs = tab(std::vector<AgreementDocument>{
        decoded<AgreementDocument>(R"({"id":"a1","status":"IN_PROGRESS","task":{"title":""},"client":{"display_name":"","username":"z"}})"),
        decoded<AgreementDocument>(R"({"id":"a2","status":"","client":{"username":"zed"}})"),
        decoded<AgreementDocument>(R"({"status":"scheduled","task":{"title":"No id"}})"),
    });
    auto ui = show(JobsTab(recorder()));
    EXPECT_TRUE(ui->exists(withText("IN PROGRESS")));  // the label, in capitals
    EXPECT_EQ(ui->find(withText("IN PROGRESS")).foregroundStyle(), ShapeStyle(Color::orange));
    // Only a missing display name falls back to the user name. The first client's is present but
    // empty, so "z" must not appear, while the second has none and shows "zed".
    EXPECT_FALSE(ui->exists(withText("z")));  // an empty display name hides the line
    EXPECT_TRUE(ui->exists(withText("zed")));
    EXPECT_TRUE(ui->exists(withText("\u2014")));  // no task
    EXPECT_EQ(ui->count(withText("SCHEDULED")), 1u);
    // Both cards are tapped, but the job without an id has nothing to hand on, so a2 stays the
    // only entry.
    ui->tap(withText("zed"));
    ui->tap(withText("No id"));
    EXPECT_EQ(tapped, (std::vector<std::string>{"a2"}));
}

// Covers a full bid, one without a task or task id, and one without an amount.
TEST_F(AssistantTabsTest, BidCardsShowTheAmountAndTheMessage) {
    vm->bids = tab(std::vector<TaskRequestDocument>{
        decoded<TaskRequestDocument>(R"({"id":"r1","task_id":"t1","task":{"title":"Paint"},"status":"pending","requested_amount":120,"message":"I can do it"})"),
        decoded<TaskRequestDocument>(R"({"id":"r2","requested_amount":80.5,"requested_currency":"eur","message":""})"),
        decoded<TaskRequestDocument>(R"({"id":"r3","task":{},"requested_currency":"EUR","status":"awaiting_review"})"),
    });
    auto ui = show(BidListTab(recorder()));
    EXPECT_TRUE(ui->exists(withText("PENDING")));
    // No currency was sent, so CAD is assumed. A whole amount drops its decimals, while 80.5 below
    // is padded to two places. The euro sign is found for lower-case "eur" too, yet the code is
    // printed as it was sent.
    EXPECT_TRUE(ui->exists(withText("$120 CAD")));
    EXPECT_TRUE(ui->exists(withText("€80.50 eur")));
    EXPECT_TRUE(ui->exists(withText("\"I can do it\"")));
    // One dash is for the bid without a task, the other for the bid whose task has no title.
    EXPECT_EQ(ui->count(withText("\u2014")), 2u);
    EXPECT_TRUE(ui->exists(withText("AWAITING REVIEW")));
    EXPECT_EQ(ui->count(containingText("EUR")), 0u);  // no amount, no line
    // The callback gets the task's id and not the bid's, hence t1 and not r1. The second bid has
    // no task_id, so its tap records nothing.
    ui->tap(withText("Paint"));
    ui->tap(withText("€80.50 eur"));
    EXPECT_EQ(tapped, (std::vector<std::string>{"t1"}));
}

TEST_F(AssistantTabsTest, RequestCardsShowTitleChipAndCategoryAsSent) {
    vm->requests = tab(std::vector<TaskDocument>{
        decoded<TaskDocument>(R"({"id":"t1","title":"","status":"open","category":"yard_work"})"),
        decoded<TaskDocument>(R"({"id":"t2","title":"Walk Rex","category":""})"),
        decoded<TaskDocument>(R"({"title":"No id"})"),
    });
    auto ui = show(TaskListTab(TaskListTab::Kind::requests, recorder()));
    // An empty title is replaced by a dash, just as a missing one is on the bid cards.
    EXPECT_TRUE(ui->exists(withText("\u2014")));
    EXPECT_EQ(ui->find(withText("OPEN")).foregroundStyle(), ShapeStyle(Color::blue));
    // The category keeps its underscore, unlike a status, which the chip turns into words in
    // capitals.
    EXPECT_TRUE(ui->exists(withText("yard_work")));
    // The exact count proves that an empty category and a missing status leave no empty text
    // behind.
    EXPECT_EQ(ui->count(ofKind(ViewKind::text)), 5u);  // dash, OPEN, yard_work, Walk Rex, No id
    ui->tap(withText("Walk Rex"));
    ui->tap(withText("No id"));
    EXPECT_EQ(tapped, (std::vector<std::string>{"t2"}));
}

// This tab has no callback: a tap goes to the shared controller, so the result is read from there.
TEST_F(AssistantTabsTest, AChatRowOpensItsConversationInTheHub) {
    vm->chats = tab(std::vector<ConversationDocument>{
        decoded<ConversationDocument>(R"({"id":"c1","other_user":{"display_name":"","username":"mia"}})"),
        decoded<ConversationDocument>(R"({"id":"c2"})"),
        decoded<ConversationDocument>(R"({"other_user":{"display_name":"Ghost"}})"),
    });
    auto ui = show(ChatsTab{});
    auto& hub = *app.services->assistantController;
    // The row without an id goes first, while the hub is still closed. After one of the other taps
    // isOpen could no longer show that nothing happened.
    ui->tap(withText("Ghost"));
    EXPECT_FALSE(*hub.isOpen);  // no id: nothing
    ui->tap(withText("?"));
    // The empty display name is handed on as an empty string, not as a missing one and not
    // replaced by "mia". The next row has no other user at all and hands on no name.
    EXPECT_EQ(*hub.drill, (AssistantDrill{"c1", std::string("")}));
    ui->tap(withText("\u2014").nth(1));  // c1's preview is the first dash
    EXPECT_EQ(*hub.drill, (AssistantDrill{"c2", std::nullopt}));
    EXPECT_TRUE(*hub.isOpen);
}

// The list is loaded from the server and not written by hand, because paging depends on the page
// number and has_more that the model takes from the answer.
TEST_F(AssistantTabsTest, TheLastChatRowAsksForTheNextPageOnce) {
    std::string list;
    for (int i = 0; i < 20; ++i) list += std::string(i ? "," : "") + R"({"id":"c)" + std::to_string(i) + R"("})";
    app.server->onData("GET", "/api/chat/conversations", R"({"conversations":[)" + list + R"(],"page":1,"has_more":true})");
    platform::runBlocking(vm->loadChats());
    auto ui = show(ChatsTab{});
    // Held only after the first page is in, so that the next-page request stays open while the
    // test scrolls.
    app.server->hold("GET", "/api/chat/conversations");
    ui->scrollToEnd();
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    // Scrolling away and back brings the last row up a second time. The running page load has to
    // keep that from sending another request, so the count is the first load plus one.
    ui->scroll(ofKind(ViewKind::scrollView), -300);
    ui->scrollToEnd();
    EXPECT_EQ(app.server->count("GET", "/api/chat/conversations"), 2);
    app.server->release("GET", "/api/chat/conversations");
    ui->settle();
}

// Ages are measured against the virtual clock, which makes these texts repeatable.
TEST(ChatsTabTime, FixedPatternsForOlderMessages) {
    platform::VirtualRuntime runtime;
    platform::setCurrentLocaleOverride("en_US");
    platform::setCurrentTimeZoneOverride("UTC");
    // The virtual wall clock starts at 2026-06-15T12:00:00Z (a Monday).
    EXPECT_EQ(ChatsTab::formatRelative("2026-06-15T11:59:30Z"), "now");
    // Three days back still gives a weekday, eight days back gives month and day. No time gives no
    // text at all, not an empty one.
    EXPECT_EQ(ChatsTab::formatRelative("2026-06-12T12:00:00Z"), "Fri");
    EXPECT_EQ(ChatsTab::formatRelative("2026-06-07T12:00:00Z"), "Jun 7");
    EXPECT_EQ(ChatsTab::formatRelative(std::nullopt), std::nullopt);
    // A plain TEST has no TearDown, so the overrides are cleared by hand.
    platform::setCurrentLocaleOverride(std::nullopt);
    platform::setCurrentTimeZoneOverride(std::nullopt);
}

// Text and colour are worked out apart: the text prefers the label, the colour looks only at the
// status. "scheduled" with the label "Booked in" reads BOOKED IN but stays blue.
TEST(StatusPill, TextAndColourByItsOwnTable) {
    platform::VirtualRuntime runtime;
    struct Case {
        std::string status;
        std::optional<std::string> label;
        std::string text;
        Color color;
    };
    // Without a label, underscores become spaces and letters capitals. The colour lookup ignores
    // case, as IN_PROGRESS shows, but does not trim: " open" with its leading space misses the
    // table and gets the muted colour, as does an empty status.
    const std::vector<Case> cases = {
        {"awaiting_review", std::nullopt, "AWAITING REVIEW", tundoInkMuted()},
        {"scheduled", std::string("Booked in"), "BOOKED IN", Color::blue},
        {"accepted", std::nullopt, "ACCEPTED", Color::blue},
        {"IN_PROGRESS", std::string("In progress"), "IN PROGRESS", Color::orange},
        {"completion_payment_pending", std::nullopt, "COMPLETION PAYMENT PENDING", Color::orange},
        {"refunded", std::nullopt, "REFUNDED", Color::green},
        {"canceled", std::nullopt, "CANCELED", Color::red},
        {"disputed", std::string("Disputed — under review"), "DISPUTED — UNDER REVIEW", Color{1, 0.18, 0.33, 1}},
        {" open", std::nullopt, " OPEN", tundoInkMuted()},
        {"", std::nullopt, "", tundoInkMuted()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        StatusPill pill{c.status, c.label};
        EXPECT_EQ(pill.text(), c.text);
        EXPECT_EQ(StatusPill::color(c.status), c.color);
    }
}

TEST(StatusPill, TenPointBlackCapitalsSpacedHalfAPoint) {
    platform::VirtualRuntime runtime;
    ScreenDriver ui(View(StatusPill{"in_progress"}));
    const Font font = ui.find(withText("IN PROGRESS")).font();
    EXPECT_EQ(font.size, 10);
    EXPECT_EQ(font.weight, FontWeight::black);
    EXPECT_EQ(font.tracking, 0.5);
}

// ---- the schedule tab ------------------------------------------------------------------------

TEST(ScheduleTabRules, BandsCoverEveryHourOnce) {
    platform::VirtualRuntime runtime;
    std::vector<int> all;
    for (const auto& band : ScheduleTab::bands()) all.insert(all.end(), band.hours.begin(), band.hours.end());
    // The night band runs over midnight, so its hours are a list to be searched and cannot be
    // tested as a range from first to last.
    EXPECT_EQ(ScheduleTab::bands().at(3).hours, (std::vector<int>{23, 0, 1, 2, 3, 4, 5}));
    // The label's end is exclusive: the hour that starts at 11 PM is 23, which belongs to the
    // night band.
    EXPECT_EQ(ScheduleTab::bands().at(2).label, "Evening (6 PM \u2013 11 PM)");
    std::sort(all.begin(), all.end());
    // After sorting, each hour must sit at its own index. A missing 5 would put 6 at index 5, and
    // a second 5 would put 5 at index 6.
    for (int h = 0; h < 24; ++h) EXPECT_EQ(all.at(std::size_t(h)), h);
}

TEST(ScheduleTabRules, SummariesAndPills) {
    struct Case {
        int avail, booked;
        std::string summary, pill;
        bool muted;
    };
    // With no available hours the booked count is ignored. Otherwise the summary counts what is
    // free and the pill what is taken: 5 available and 2 booked give "3 of 5 free" but "2/5
    // booked". Once the two are equal the summary changes its wording.
    const std::vector<Case> cases = {
        {0, 0, "No available hours", "Unavailable", true},
        {0, 2, "No available hours", "Unavailable", true},
        {6, 0, "6 available hours", "6 open", false},
        {1, 0, "1 available hour", "1 open", false},
        {5, 2, "3 of 5 free", "2/5 booked", false},
        {5, 5, "All hours booked", "5/5 booked", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.summary);
        EXPECT_EQ(ScheduleTab::summary(c.avail, c.booked), c.summary);
        EXPECT_EQ(ScheduleTab::summaryPillText(c.avail, c.booked), c.pill);
        EXPECT_EQ(ScheduleTab::summaryPillColor(c.avail, c.booked) == tundoInkMuted(), c.muted);
    }
    // An hour counts as booked whatever its available flag says; duplicates count once.
    const std::vector<HourSlot> slots = {{6, true, false, std::nullopt}, {6, true, false, std::nullopt},
                                         {7, false, true, std::nullopt}, {8, true, true, std::nullopt},
                                         {30, true, false, std::nullopt}};
    const std::vector<int> morning = {6, 7, 8, 9, 10, 11};
    // Available are 6, listed twice, and 8; booked are 7 and 8. Hour 30 is not in the band and
    // counts for neither.
    EXPECT_EQ(ScheduleTab::availableCount(slots, morning), 2);
    EXPECT_EQ(ScheduleTab::bookedCount(slots, morning), 2);
}

TEST(ScheduleTabRules, BookingsGoToTheBandOfTheirLocalStartHour) {
    platform::VirtualRuntime runtime;
    platform::setCurrentLocaleOverride("en_US");
    platform::setCurrentTimeZoneOverride("America/Toronto");
    // Sets only the two times, the fields that the band choice and the time text are tested on.
    auto booking = [](std::optional<std::string> start, std::optional<std::string> end = std::nullopt) {
        ScheduleBooking b{};
        b.startAt = std::move(start);
        b.endAt = std::move(end);
        return b;
    };
    // Toronto is four hours behind UTC in May.
    const std::vector<ScheduleBooking> day = {booking("2024-05-02T03:30:00Z"), booking("2024-05-02T09:59:00Z"),
                                              booking("2024-05-02T10:00:00Z"), booking(std::nullopt),
                                              booking("not a time")};
    const auto& bands = ScheduleTab::bands();
    // 03:30 UTC is 23:30 of the evening before and 09:59 is 05:59, both in the night band. The
    // bookings with a missing or unreadable start turn up in neither band checked here.
    EXPECT_EQ(ScheduleTab::bookingsIn(day, bands[3].hours).size(), 2u);  // 23:30 and 05:59
    // ASSERT, because the next line reads the first element and must not run on an empty list.
    ASSERT_EQ(ScheduleTab::bookingsIn(day, bands[0].hours).size(), 1u);  // 06:00
    EXPECT_EQ(ScheduleTab::bookingsIn(day, bands[0].hours)[0].startAt, "2024-05-02T10:00:00Z");

    // The text depends first on the start. An unreadable end leaves the start alone, but an
    // unreadable start gives an empty text even when the end is good. A narrow no-break space
    // stands before AM.
    EXPECT_EQ(ScheduleTab::bookingTime(booking("2024-05-02T13:00:00Z", "2024-05-02T14:30:00Z")),
              "9:00\u202FAM \u2013 10:30\u202FAM");
    EXPECT_EQ(ScheduleTab::bookingTime(booking("2024-05-02T13:00:00Z", "later")), "9:00\u202FAM");
    EXPECT_EQ(ScheduleTab::bookingTime(booking("soon", "2024-05-02T14:30:00Z")), "");
    EXPECT_EQ(ScheduleTab::formatHourShort(6), "6\u202FAM");
    EXPECT_EQ(ScheduleTab::formatDate("2024-03-05"), "Tue, Mar 5");
    // 2024-02-31 has the right form but names no real day. It must fall back to "Today" like the
    // others and not roll over into March.
    for (auto date : {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>("2024-02-31"),
                      std::optional<std::string>("5 March")})
        EXPECT_EQ(ScheduleTab::formatDate(date), "Today");
    platform::setCurrentLocaleOverride(std::nullopt);
    platform::setCurrentTimeZoneOverride(std::nullopt);
}

TEST_F(AssistantTabsTest, TheScheduleTabShowsTheDayAndHandsOnItsTaps) {
    std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> bookings;
    int edits = 0;
    // Builds a new view for each state; its callbacks write to the two locals above, which outlive
    // the screens.
    auto make = [&] {
        return View(ScheduleTab([&](const auto& a, const auto& t) { bookings.emplace_back(a, t); }, [&] { ++edits; }));
    };
    vm->schedule = AssistantScheduleState{std::nullopt, true, std::nullopt};
    // The driver is a temporary, so this screen is gone before the next state is set.
    EXPECT_TRUE(show(make())->exists(ofKind(ViewKind::progress)));
    vm->schedule = AssistantScheduleState{std::nullopt, false, std::string("Schedule down")};
    EXPECT_TRUE(show(make())->exists(withText("Schedule down")));

    // With a day present, the error is shown beside it and does not replace it, unlike the state
    // before, which had only the message.
    vm->schedule = AssistantScheduleState{
        decoded<ScheduleDayResponse>(R"({"availability_hours":[{"hour":9,"available":true,"booked":true}],
            "bookings":[{"agreement_id":"a1","task_title":"Paint","start_at":"2026-06-15T09:00:00Z","requester_name":"Mia"},
                        {"task_id":"t2","start_at":"2026-06-15T19:00:00Z"}]})"),
        false, std::string("Refresh failed")};
    auto ui = show(make());
    EXPECT_TRUE(ui->exists(withText("Refresh failed")));
    EXPECT_EQ(ui->count(withText("Today")), 2u);  // no date in the answer
    EXPECT_TRUE(ui->exists(withText("1/1 booked")));
    EXPECT_TRUE(ui->exists(withText("Mia")));
    // The second booking has no task title and shows this general text, which also makes it
    // findable for the tap below.
    EXPECT_TRUE(ui->exists(withKey("assistant.booking")));
    ui->tap(withText("Paint"));
    ui->tap(withKey("assistant.booking"));
    ui->tap(withKey("assistant.edit_availability"));
    using Tap = std::pair<std::optional<std::string>, std::optional<std::string>>;
    // The callback gets agreement id and task id side by side, with the missing one left empty, so
    // the receiver can tell which kind of booking was tapped.
    EXPECT_EQ(bookings, (std::vector<Tap>{{"a1", std::nullopt}, {std::nullopt, "t2"}}));
    EXPECT_EQ(edits, 1);
}
