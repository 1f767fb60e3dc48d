// The support requests list: its states, what each card shows and where it leads.

#include "Tundo/Help/SupportTicketsView.h"

#include "Platform/Text/Formatting.h"
#include "Tundo/Components/StatusFormatting.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Theme/ThemeColors.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/ColorPrinting.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

constexpr const char* ticketsPath = "/api/support/tickets";

// The harness's clock reads 2026-06-15 12:00 UTC.
class SupportTicketsViewTest : public ::testing::Test {
protected:
    // The "ago" texts below are in English wording, so the locale and time zone are fixed before
    // any screen is built.
    SupportTicketsViewTest() {
        tundo::platform::setCurrentLocaleOverride("en_US");
        tundo::platform::setCurrentTimeZoneOverride("UTC");
        app.signIn();
    }
    // Takes the overrides back, as they would otherwise stay in force for later tests in the same
    // process.
    ~SupportTicketsViewTest() override {
        tundo::platform::setCurrentLocaleOverride(std::nullopt);
        tundo::platform::setCurrentTimeZoneOverride(std::nullopt);
    }
    // Sets the answer, shows the list and settles; with the path held beforehand, it returns while
    // the load is still pending.
    void show(const std::string& answer) {
        app.server->onData("GET", ticketsPath, answer);
        ui = app.showInStack(SupportTicketsView{}, {390, 3000});
        ui->settle();
    }
    // Wraps one ticket in an answer. `fields` is pasted right after the id, so it must begin with
    // a comma or be empty, which gives a ticket with nothing but its id.
    std::string oneTicket(const std::string& fields) { return R"({"tickets": [{"id": "t1")" + fields + "}]}"; }

    // Declared first so that it is destroyed last, after the screen that uses it.
    AppHarness app;
    std::unique_ptr<ScreenDriver> ui;
};

} // namespace

TEST_F(SupportTicketsViewTest, ShowsTheSpinnerThenTheEmptyState) {
    // Must come before show(), which would otherwise settle past the spinner.
    app.server->hold("GET", ticketsPath);
    show(R"({"tickets": [], "page": 1, "total": 0})");
    EXPECT_EQ(ui->navigation().title, "Support requests");
    EXPECT_EQ(ui->count(ofKind(ViewKind::progress)), 1u);
    app.server->release("GET", ticketsPath);
    ui->settle();
    // The list is asked for without a page or any other parameter, though the answer carries page
    // and total.
    EXPECT_TRUE(app.server->last("GET", ticketsPath).query.empty());
    EXPECT_TRUE(ui->exists(withText("No support requests yet")));
    EXPECT_TRUE(ui->exists(withText("When you contact support, your requests and our replies show up here.")));
    // The symbol's name must not turn up as a label next to the texts.
    EXPECT_FALSE(ui->exists(withLabel("lifepreserver")));
}

TEST_F(SupportTicketsViewTest, TheTitleIsTheSubjectElseTheTypeElseAFixedText) {
    // A subject with text is shown as it is, outer spaces included. Spaces and tabs alone, or an
    // empty subject, give way to the type, with each word capitalised: "billing issue" becomes
    // "Billing Issue". A lone line break does not count as blank and stays the title. An empty or
    // missing type leads to the fixed text.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"(, "subject": "  Refund please ", "type": "billing")", "  Refund please "},
        {R"(, "subject": " \t ", "type": "question")", "Question"},
        {R"(, "subject": "", "type": "billing issue")", "Billing Issue"},
        {R"(, "subject": "\n", "type": "question")", "\n"},
        {R"(, "type": "")", "Support request"},
        {"", "Support request"},
    };
    for (const auto& [fields, title] : cases) {
        AppHarness other;
        other.signIn();
        other.server->onData("GET", ticketsPath, oneTicket(fields));
        auto screen = other.showInStack(SupportTicketsView{}, {390, 3000});
        screen->settle();
        EXPECT_TRUE(screen->exists(withText(title))) << fields;
    }
}

TEST_F(SupportTicketsViewTest, TheLastActivityIsTheFirstTimePresentAndHiddenWhenUnreadable) {
    // The order is last_reply_at, updated_at, created_at, and not the latest: 10:00 wins over
    // 11:59. 11:57:00.250 is 2 minutes 59.75 seconds before noon and is cut to 2 minutes.
    // "yesterday" is present though unreadable, so it is chosen and the line is hidden, without
    // moving on to the readable updated_at.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {R"(, "last_reply_at": "2026-06-15T10:00:00Z", "updated_at": "2026-06-15T11:59:00Z")", "Last activity 2 hr. ago"},
        {R"(, "updated_at": "2026-06-15T11:57:00.250Z", "created_at": "2026-06-01T00:00:00Z")", "Last activity 2 min. ago"},
        {R"(, "created_at": "2026-06-14T12:00:00Z")", "Last activity 1 day ago"},
        {R"(, "last_reply_at": "yesterday", "updated_at": "2026-06-15T11:00:00Z")", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [fields, line] : cases) {
        AppHarness other;
        other.signIn();
        other.server->onData("GET", ticketsPath, oneTicket(R"(, "subject": "Hi")" + fields));
        auto screen = other.showInStack(SupportTicketsView{}, {390, 3000});
        screen->settle();
        // Without a time the whole line must be missing, so it is looked up by key and not by its
        // words.
        if (line) EXPECT_TRUE(screen->exists(withText(*line))) << fields;
        else EXPECT_FALSE(screen->exists(withKey("support_tickets.last_activity"))) << fields;
    }
}

TEST_F(SupportTicketsViewTest, UnreadStatusAndMissingIdsShowOnTheCards) {
    // Three cards: unread with a known state, read with an empty status, and one without an id
    // whose state is unknown.
    show(R"({"tickets": [
        {"id": "t1", "subject": "Unread one", "unread": true, "status": "in_progress"},
        {"id": "t2", "subject": "Read one", "status": ""},
        {"subject": "No id", "status": "weird"}]})");
    auto unread = ui->find(withText("Unread one"));
    EXPECT_EQ(unread.font().weight, FontWeight::bold);
    EXPECT_EQ(ui->find(withText("Read one")).font().weight, FontWeight::semibold);
    // A missing `unread` counts as read, so one card of the three carries the mark.
    EXPECT_EQ(ui->count(withKey("support_tickets.unread")), 1u);

    // A known state in the reader's words; another as the server wrote it, capitalised.
    auto pill = ui->find(withText("In progress"));
    EXPECT_EQ(pill.foregroundStyle(), ShapeStyle(StatusFormatting::color("in_progress")));
    EXPECT_EQ(pill.font().style, TextStyle::caption2);
    EXPECT_TRUE(ui->exists(withText("Weird")));
    // A state that is not known gets the muted colour.
    EXPECT_EQ(ui->find(withText("Weird")).foregroundStyle(), ShapeStyle(tundoInkMuted()));
    // Gathers every text in the pill's font, so a pill drawn for the empty status would show up as
    // a third entry.
    std::vector<std::string> pills;
    for (auto& e : ui->findAll(ofKind(ViewKind::text)))
        if (e.font().style == TextStyle::caption2 && e.font().weight == FontWeight::bold) pills.push_back(e.text());
    EXPECT_EQ(pills, (std::vector<std::string>{"In progress", "Weird"}));

    // nth counts from zero, so this is the third card. Without an id it has nowhere to lead, and
    // its link is off.
    EXPECT_FALSE(ui->find(ofKind(ViewKind::navigationLink).nth(2)).isEnabled());
    // Tapping the card must leave the path empty; the next tap shows that a card with an id does
    // push its route.
    ui->tap(withText("No id"));
    EXPECT_TRUE(app.navigationPath->path->empty());
    ui->tap(withText("Read one"));
    EXPECT_EQ(*app.navigationPath->path, std::vector<Route>{Route::supportTicketDetail("t2")});
}

TEST_F(SupportTicketsViewTest, LongTitlesAreCutToTwoLines) {
    show(oneTicket(R"(, "subject": ")" + std::string(400, 'x') + R"(")"));
    // The text is still found in full, so the cut happens in drawing and not in the string.
    auto title = ui->find(withText(std::string(400, 'x')));
    // The bound comes to 36, and the 0.01 allows for floating-point rounding.
    EXPECT_LE(title.frame().height, 2 * 1.2 * 15 + 0.01);
}

TEST_F(SupportTicketsViewTest, AFailedFirstLoadOffersRetryAndALaterFailureKeepsTheCards) {
    // Stands until another answer is set, so the first load fails however often it is asked for.
    app.server->onError("GET", ticketsPath, 500, "server_error", "Support is down");
    ui = app.showInStack(SupportTicketsView{}, {390, 3000});
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Support is down")));

    app.server->onData("GET", ticketsPath, oneTicket(R"(, "subject": "Hi")"));
    // Keeps the retry's load open long enough to see the spinner take over.
    app.server->hold("GET", ticketsPath);
    ui->tap(withText("Retry"));
    EXPECT_EQ(ui->count(ofKind(ViewKind::progress)), 1u);
    app.server->release("GET", ticketsPath);
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Hi")));

    app.server->onError("GET", ticketsPath, 500, "server_error", "Support is down");
    // Unlike the failed first load, this one has cards to keep, so the message goes under them in
    // the error colour.
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("Hi")));
    auto line = ui->find(withText("Support is down"));
    EXPECT_EQ(line.foregroundStyle(), ShapeStyle(tundoError()));
    EXPECT_GT(line.frame().y, ui->find(withText("Hi")).frame().y);

    app.server->onData("GET", ticketsPath, oneTicket(R"(, "subject": "Hello again")"));
    // A good refresh both replaces the cards and removes the old message.
    ui->pullToRefresh();
    EXPECT_FALSE(ui->exists(withText("Support is down")));
    EXPECT_TRUE(ui->exists(withText("Hello again")));
}

TEST_F(SupportTicketsViewTest, ComingBackToTheListLoadsItAgain) {
    app.server->onData("GET", ticketsPath, oneTicket(R"(, "subject": "Hi", "unread": true)"));
    // A stand-in screen for every pushed route.
    ui = app.showInStack(VStack({View(SupportTicketsView{})}).navigationDestination<Route>([](const Route&) { return Text("thread"); }),
                         {390, 3000});
    ui->settle();
    ui->tap(withText("Hi"));
    EXPECT_TRUE(ui->exists(withText("thread")));
    // Opening a thread does not load the list again.
    EXPECT_EQ(app.server->count("GET", ticketsPath), 1);
    // Changed while the thread is open, as if reading it had marked the request read at the
    // server.
    app.server->onData("GET", ticketsPath, oneTicket(R"(, "subject": "Hi", "unread": false)"));
    // Goes back through the harness's path, the same one that the tapped card pushed to.
    app.navigationPath->popToRoot();
    ui->settle();
    EXPECT_EQ(app.server->count("GET", ticketsPath), 2);
    // The mark disappears because the second answer says so, which shows that the list draws the
    // new load and not the cards it had before.
    EXPECT_EQ(ui->count(withKey("support_tickets.unread")), 0u);
}
