// The conversation list and its card, and the screen that starts a conversation.

#include "Tundo/Chat/ConversationBootstrapView.h"
#include "Tundo/Chat/ConversationRow.h"
#include "Tundo/Chat/ConversationsView.h"

#include "Platform/Text/Formatting.h"
#include "Tundo/Assistant/AssistantController.h"
#include "Tundo/Components/ISO8601DateParsing.h"
#include "Tundo/Shell/Route.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

// The list and the start of a conversation share this path, which appears again below as
// startPath; the HTTP method given with it, GET here and POST there, keeps the two kinds of
// request apart.
constexpr const char* listPath = "/api/chat/conversations";

// The arguments are pasted into the JSON without escaping. A caller can therefore pass a JSON
// escape through to the decoder, as the surrogate test does, but a bare quote in a name or text
// would break the document. Each conversation has one unread message.
std::string conversation(const std::string& id, const std::string& name, const std::string& text = "Hi") {
    return R"({"id":")" + id + R"(","other_user":{"display_name":")" + name + R"("},"last_message":{"text":")" + text +
           R"("},"unread_count":1})";
}

// The tail is raw JSON for the members after the array, and the comma before it is added here: two
// conversations and the tail "page":1 give {"conversations":[a,b],"page":1}. An empty tail leaves
// the array as the one member, so the answer has neither page nor has_more.
std::string page(const std::vector<std::string>& conversations, const std::string& tail) {
    std::string list;
    for (const auto& c : conversations) list += (list.empty() ? "" : ",") + c;
    return R"({"conversations":[)" + list + "]" + (tail.empty() ? "" : "," + tail) + "}";
}

// Rows are decoded from JSON rather than filled in by hand, so a case can tell an absent field
// from an empty one just by what it writes. The naming rules below depend on that difference.
ConversationDocument decoded(const std::string& json) { return TundoCoders::decode<ConversationDocument>(json); }

// Signs in and pins the locale and time zone before each test of the list. GoogleTest builds a new
// fixture object for each test, so the canned answers and the exact request counts start afresh
// every time.
class ConversationsTest : public ::testing::Test {
protected:
    AppHarness app;

    void SetUp() override {
        platform::setCurrentLocaleOverride("en_US");
        platform::setCurrentTimeZoneOverride("UTC");
        app.signIn();
    }
    // The overrides are set through free functions and don't go away with the harness. Without
    // this reset, later tests in the same process would still run under en_US and UTC.
    void TearDown() override {
        platform::setCurrentLocaleOverride(std::nullopt);
        platform::setCurrentTimeZoneOverride(std::nullopt);
    }
};

} // namespace

TEST_F(ConversationsTest, ShowsTheSpinnerFirstThenTheEmptyState) {
    // The hold has to come before the screen is shown. It keeps the answer back while settle()
    // returns, so the loading state can be checked; release() further down lets the same request
    // finish.
    app.server->hold("GET", listPath);
    // An answer without the conversations key counts as an empty list, not as a failure, so the
    // empty state follows.
    app.server->onData("GET", listPath, "{}");
    auto ui = app.showInStack(ConversationsView{});
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Loading messages…")));
    EXPECT_EQ(ui->navigation().title, "Messages");
    app.server->release("GET", listPath);
    ui->settle();
    EXPECT_TRUE(ui->exists(withKey("messaging.empty.title")));
    EXPECT_TRUE(ui->exists(withSystemImage("bubble.left.and.bubble.right")));
    const auto& sent = app.server->last("GET", listPath);
    // The whole query map is compared, so a wrong page size, a wrong first page or an extra
    // parameter would all fail here.
    EXPECT_EQ(sent.query, (std::map<std::string, std::string>{{"limit", "50"}, {"page", "1"}}));
}

TEST_F(ConversationsTest, PagesLoadAtTheEndOfTheListWithoutRepeats) {
    std::vector<std::string> first;
    for (int i = 0; i < 30; ++i) first.push_back(conversation("c" + std::to_string(i), "Person " + std::to_string(i)));
    // Answers are registered by method and path, not by query, so each later onData for this path
    // takes over from the one before it. That is how successive pages come through one address,
    // and why each must be registered before the scroll that asks for it.
    app.server->onData("GET", listPath, page(first, R"("page":1,"has_more":true)"));
    auto ui = app.showInStack(ConversationsView{});
    ui->settle();
    // Having has_more set is not enough to fetch page 2; the request waits until the end of the
    // list is reached.
    EXPECT_EQ(app.server->count("GET", listPath), 1);

    // Page 2 repeats c29 and has a card without an id; its answer names no page.
    app.server->onData("GET", listPath,
                       page({conversation("c29", "Person 29"), R"({"other_user":{"display_name":"Nobody"}})", conversation("c30", "Person 30")},
                            R"("has_more":true)"));
    ui->scrollToEnd();
    EXPECT_EQ(app.server->count("GET", listPath), 2);
    EXPECT_EQ(app.server->last("GET", listPath).query.at("page"), "2");
    // Counting matters here: exists() would also pass if the repeated c29 had been added a second
    // time.
    EXPECT_EQ(ui->count(withText("Person 29")), 1u);
    EXPECT_TRUE(ui->exists(withText("Person 30")));
    EXPECT_FALSE(ui->exists(withText("Nobody")));

    // The next page is 3 (the answer gave none), and without has_more it is the last.
    app.server->onData("GET", listPath, page({conversation("c31", "Person 31")}, ""));
    ui->scrollToEnd();
    EXPECT_EQ(app.server->last("GET", listPath).query.at("page"), "3");
    // Page 3 came without has_more, so reaching the end once more must leave the count at 3: one
    // request for each of the three pages.
    ui->scrollToEnd();
    EXPECT_EQ(app.server->count("GET", listPath), 3);

    // Pull to refresh keeps only page 1.
    app.server->onData("GET", listPath, page({conversation("c0", "Person 0")}, R"("page":1)"));
    ui->pullToRefresh();
    EXPECT_FALSE(ui->exists(withText("Person 31")));
    EXPECT_TRUE(ui->exists(withText("Person 0")));
}

TEST_F(ConversationsTest, AFailedNextPageIsSilentAndAskedForAgain) {
    std::vector<std::string> first;
    for (int i = 0; i < 30; ++i) first.push_back(conversation("c" + std::to_string(i), "Person " + std::to_string(i)));
    app.server->onData("GET", listPath, page(first, R"("page":1,"has_more":true)"));
    auto ui = app.showInStack(ConversationsView{});
    ui->settle();
    // This is registered after the first page has loaded and has no limit on its uses, so the
    // repeated request below fails as well. The test looks at which page is asked for, not at what
    // comes back.
    app.server->onError("GET", listPath, 500, "server_error", "Page failed");
    ui->scrollToEnd();
    EXPECT_FALSE(ui->exists(withText("Page failed")));
    // Moving up by 400 takes the view away from the end, so that the next scrollToEnd() reaches it
    // anew and triggers another attempt.
    ui->scroll(ofKind(ViewKind::scrollView), -400);
    ui->scrollToEnd();
    // The page number must not move on after a failure; otherwise the conversations of page 2
    // would be skipped. The total of 3 is the first page plus two attempts at page 2.
    EXPECT_EQ(app.server->requestsTo("GET", listPath).back().query.at("page"), "2");
    EXPECT_EQ(app.server->count("GET", listPath), 3);
}

TEST_F(ConversationsTest, FailuresShowFullScreenWithoutCardsAndAsABannerAboveThem) {
    // A message of blanks counts as no message, so the screen shows its own text instead of an
    // empty error.
    app.server->onError("GET", listPath, 500, "server_error", "  ");
    auto ui = app.showInStack(ConversationsView{});
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Couldn't load messages.")));
    app.server->onData("GET", listPath, page({conversation("c1", "Mia Chen")}, ""));
    ui->tap(withKey("common.retry"));
    EXPECT_TRUE(ui->exists(withText("Mia Chen")));

    // The same kind of failure now meets a list that already has a card. The card must stay, with
    // the server's message shown along with it, and the next successful refresh must take the
    // message away again.
    app.server->onError("GET", listPath, 503, "unavailable", "Messages are resting");
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("Messages are resting")));
    EXPECT_TRUE(ui->exists(withText("Mia Chen")));
    app.server->onData("GET", listPath, page({conversation("c1", "Mia Chen")}, ""));
    ui->pullToRefresh();
    EXPECT_FALSE(ui->exists(withText("Messages are resting")));
}

TEST_F(ConversationsTest, ACardOpensItsThreadAndTheListReloadsOnReturn) {
    app.server->onData("GET", listPath, page({conversation("c7", "Mia Chen")}, ""));
    // The destination is a plain text in place of the real thread, so the test covers the pushed
    // route and the reload without any requests a thread might make.
    auto ui = app.showInStack(View(ConversationsView{}).navigationDestination<Route>([](const Route&) { return View(Text("Thread")); }));
    ui->settle();
    ui->tap(withText("Mia Chen"));
    EXPECT_EQ(app.navigationPath->path->back(), Route::chat("c7"));
    ui->back();
    ui->settle();
    // One load for the first appearance and one for coming back from the thread.
    EXPECT_EQ(app.server->count("GET", listPath), 2);
}

// One message holding an escaped surrogate that is not half of a pair (which
// any user can send) reads as U+FFFD: it neither empties the list nor stops
// it refreshing.
TEST_F(ConversationsTest, ALastMessageWithALoneSurrogateStillListsEveryConversation) {
    app.server->onData("GET", listPath,
                       page({conversation("c7", "Mia Chen", "Hi \\ud800 there"), conversation("c8", "Leo \\udc00")}, ""));
    auto ui = app.showInStack(ConversationsView{});
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Hi \uFFFD there")));
    EXPECT_TRUE(ui->exists(withText("Leo \uFFFD")));
    EXPECT_FALSE(ui->exists(withKey("common.retry")));
}

TEST(ConversationRow, NamesInitialsPreviewsAndBadges) {
    AppHarness app;
    // The expected results of one row. An empty badge means that no badge may be drawn, which is
    // different from a badge with an empty text.
    struct Case {
        const char* name;
        std::string json;
        std::string shownName, initial, preview;
        std::optional<std::string> badge;
    };
    const std::string dash = "\u2014";
    const std::string long200(200, 'x');
    // Fallbacks work on absent fields, not empty ones: an empty display name stays empty with "?"
    // as its initial, although a user name is there. Previews are trimmed first; if nothing is
    // left, attachments give "Photo" and otherwise a dash. Long text is cut at 80 characters with
    // no ellipsis. Counts of 0 or none give no badge, 99 is shown as it is, and 100 becomes "99+".
    const std::vector<Case> cases = {
        {"display name", R"({"id":"a","other_user":{"display_name":"mia","username":"m"},"unread_count":5})", "mia", "M", dash, "5"},
        {"user name only", R"({"id":"a","other_user":{"username":"zed"},"unread_count":99})", "zed", "Z", dash, "99"},
        {"empty display name", R"({"id":"a","other_user":{"display_name":"","username":"zed"},"unread_count":100})", "", "?", dash,
         "99+"},
        {"no other user", R"({"id":"a","unread_count":0})", dash, dash, dash, std::nullopt},
        {"blanks and a picture", R"({"id":"a","last_message":{"text":"  \n ","attachments":["p.jpg"]}})", dash, dash, "Photo",
         std::nullopt},
        {"blanks only", R"({"id":"a","last_message":{"text":"   "}})", dash, dash, dash, std::nullopt},
        {"long text", R"({"id":"a","last_message":{"text":")" + long200 + R"("}})", dash, dash, std::string(80, 'x'), std::nullopt},
        {"trimmed text", R"({"id":"a","last_message":{"text":"  see you  "},"unread_count":250})", dash, dash, "see you", "99+"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto conv = decoded(c.json);
        EXPECT_EQ(conversationName(conv), c.shownName);
        EXPECT_EQ(conversationInitial(conv), c.initial);
        EXPECT_EQ(conversationPreview(conv), c.preview);
        ScreenDriver ui(ConversationRow{conv});
        ui.settle();
        // A badge is one more text view, so three texts in all prove that it is absent. They are
        // counted by kind because their contents can coincide: without another user, name, initial
        // and preview are all the same dash.
        if (c.badge) EXPECT_TRUE(ui.exists(withText(*c.badge)));
        else EXPECT_EQ(ui.count(ofKind(ViewKind::text)), 3u);  // name, initial, preview
    }
}

TEST(ConversationRow, AnAvatarURLThatDoesNotParseShowsTheInitialWithoutLoading) {
    AppHarness app;
    ScreenDriver bad(ConversationRow{decoded(R"({"id":"a","other_user":{"display_name":"Mia","photo_url":"not a url"}})")});
    bad.settle();
    EXPECT_TRUE(bad.exists(withText("M")));
    // No request of any kind was made, so the bad address was turned down before loading began
    // rather than after a failed download.
    EXPECT_TRUE(app.server->requests().empty());
    ScreenDriver good(ConversationRow{decoded(R"({"id":"a","other_user":{"display_name":"Mia","photo_url":"https://cdn.test/m.png"}})")});
    good.settle();
    // The picture is on another host, so it is looked up by its full URL instead of an API path.
    // No answer was registered for it, which is why the initial has to remain.
    EXPECT_EQ(app.server->count("GET", "https://cdn.test/m.png"), 1);
    EXPECT_TRUE(good.exists(withText("M")));  // the picture failed to load here
}

// Checks the short time texts for the list card and the tab card side by side, from the same date
// and the same moment. It has no fixture, so it sets the locale and zone itself and resets them at
// the end.
TEST(ConversationTime, RelativeTextsOfBothCards) {
    platform::setCurrentLocaleOverride("en_US");
    platform::setCurrentTimeZoneOverride("UTC");
    // The current moment is passed in as an argument, so the results don't depend on the clock of
    // the machine.
    const auto now = *parseISO8601Date("2024-05-10T12:00:00Z");
    struct Case {
        std::optional<std::string> date;
        std::optional<std::string> list;
        std::optional<std::string> tab;
    };
    // The rows sit on both sides of each limit, and partial units are dropped: 59 seconds is "now"
    // and 60 is "1m"; 59 minutes 59 seconds is "59m"; 3 hours 59 minutes is "3h"; one second short
    // of a day is "23h". After that, 25 hours gives "yesterday", three days the weekday and ten
    // days the date. Future dates read "now", while absent or unreadable ones give no text at all.
    const std::vector<Case> cases = {
        {"2024-05-10T11:59:01Z", "now", "now"},
        {"2024-05-10T12:05:00Z", "now", "now"},  // the future
        {"2024-05-10T11:59:00Z", "1m", "1m"},
        {"2024-05-10T11:00:01Z", "59m", "59m"},
        {"2024-05-10T11:00:00Z", "1h", "1h"},
        {"2024-05-10T08:01:00Z", "3h", "3h"},
        {"2024-05-09T12:00:01Z", "23h", "23h"},
        {"2024-05-09T11:00:00Z", "yesterday", "yesterday"},
        {"2024-05-07T12:00:00Z", "Tue", "Tue"},
        {"2024-04-30T12:00:00Z", "Apr 30", "Apr 30"},
        {"not a date", std::nullopt, std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.value_or("absent"));
        EXPECT_EQ(formatConversationTime(c.date, now, ConversationTimeStyle::localizedTemplates), c.list);
        EXPECT_EQ(formatConversationTime(c.date, now, ConversationTimeStyle::fixedPatterns), c.tab);
    }
    // 20 hours ago, on the previous calendar day: still hours.
    const auto morning = *parseISO8601Date("2024-05-10T08:00:00Z");
    EXPECT_EQ(formatConversationTime("2024-05-09T12:00:00Z", morning, ConversationTimeStyle::fixedPatterns), "20h");
    // The fixed pattern stays "MMM d" where the locale's own form differs.
    platform::setCurrentLocaleOverride("de_DE");
    EXPECT_EQ(formatConversationTime("2024-04-30T12:00:00Z", now, ConversationTimeStyle::localizedTemplates), "30. Apr.");
    // The fixed pattern settles the order of month and day, but the month name still comes from
    // the locale, so German brings its own dot: "Apr. 30" rather than "Apr 30".
    EXPECT_EQ(formatConversationTime("2024-04-30T12:00:00Z", now, ConversationTimeStyle::fixedPatterns), "Apr. 30");
    // A failed EXPECT does not leave the test, so these resets are reached even when a comparison
    // above has failed.
    platform::setCurrentLocaleOverride(std::nullopt);
    platform::setCurrentTimeZoneOverride(std::nullopt);
}

// ---- starting a conversation -------------------------------------------------------------

namespace {

constexpr const char* startPath = "/api/chat/conversations";

// Opens the start screen through a route, as a pushed screen with something beneath it to return
// to. Members are destroyed in reverse order, so the driver goes before the harness it came from.
struct BootstrapCase : ::testing::Test {
    AppHarness app;
    // Null until open() has run, so a test must call open() before it looks at the screen.
    std::unique_ptr<ScreenDriver> ui;

    // The route is pushed before the stack is shown, so the start screen is on top from the
    // beginning. Because this also settles the first request, a test has to register its server
    // answers before calling it.
    void open(std::string otherUserId, std::optional<std::string> taskId) {
        app.signIn();
        app.navigationPath->push(Route::conversationBootstrap(otherUserId, taskId));
        ui = app.showInStack(Text("Where the user was").navigationDestination<Route>([](const Route& route) {
            return View(ConversationBootstrapView(route.otherUserId(), route.conversationTaskId()));
        }));
        ui->settle();
    }
    const AssistantController& hub() const { return *app.services->assistantController; }
};

} // namespace

TEST_F(BootstrapCase, ABlankUserIsRefusedWithoutARequest) {
    // Spaces and a line break are trimmed to nothing, so the user id counts as missing. The error
    // must then appear with no POST sent, and going back must remove the one pushed route.
    open("  \n", std::nullopt);
    EXPECT_TRUE(ui->exists(withText("Couldn't open conversation.")));
    EXPECT_TRUE(ui->exists(withLabel("Chat error")));
    EXPECT_EQ(app.server->count("POST", startPath), 0);
    ui->tap(withKey("common.go_back"));
    EXPECT_TRUE(app.navigationPath->path->empty());
}

TEST_F(BootstrapCase, TheRequestCarriesTheTrimmedIdsAndABlankTaskIsLeftOut) {
    struct Case {
        std::string other;
        std::optional<std::string> task;
        std::string body;
    };
    // Each round has its own harness, so the last POST is sure to belong to that case. The screen
    // is shown directly, without a route, since only its request matters here.
    for (const auto& c : {Case{" u2 ", std::string(" t9 "), R"({"other_user_id":"u2","task_id":"t9"})"},
                          Case{"u2", std::string("   "), R"({"other_user_id":"u2"})"},
                          Case{"u2", std::nullopt, R"({"other_user_id":"u2"})"}}) {
        SCOPED_TRACE(c.body);
        AppHarness fresh;
        fresh.signIn();
        fresh.server->hold("POST", startPath);
        auto screen = fresh.show(ConversationBootstrapView(c.other, c.task));
        screen->settle();
        EXPECT_TRUE(screen->exists(withKey("chat.starting")));
        // The exact body is compared, so a blank or absent task id must drop the key entirely; an
        // empty string or a null would fail. The request is recorded while its answer is still
        // held.
        EXPECT_EQ(fresh.server->last("POST", startPath).body, c.body);
        fresh.server->release("POST", startPath);
        screen->settle();
    }
}

TEST_F(BootstrapCase, SuccessOpensTheThreadInTheHubThenLeaves) {
    struct Case {
        const char* name;
        std::string answer;
        std::optional<AssistantDrill> drill;  // none: the error layout
    };
    // The top-level conversation_id is used whenever it is present, even if empty: an empty one
    // ends in the error although the nested id c2 is there. The nested id counts only when the key
    // is absent. The name is the display name, else the user name, else none, and a missing name
    // doesn't stop the thread from opening.
    const std::vector<Case> cases = {
        {"the conversation id wins", R"({"conversation_id":"c1","conversation":{"id":"c2","other_user":{"display_name":"Mia"}}})",
         AssistantDrill{"c1", "Mia"}},
        {"else the conversation's id", R"({"conversation":{"id":"c2","other_user":{"username":"mia99"}}})",
         AssistantDrill{"c2", "mia99"}},
        {"no other user, no name", R"({"conversation_id":"c3"})", AssistantDrill{"c3", std::nullopt}},
        {"an empty id", R"({"conversation_id":"","conversation":{"id":"c2"}})", std::nullopt},
        {"no id at all", R"({"conversation":{}})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness fresh;
        fresh.signIn();
        fresh.server->onData("POST", startPath, c.answer);
        fresh.navigationPath->push(Route::conversationBootstrap("u2", std::nullopt));
        auto screen = fresh.showInStack(Text("Where the user was").navigationDestination<Route>([](const Route& route) {
            return View(ConversationBootstrapView(route.otherUserId(), route.conversationTaskId()));
        }));
        screen->settle();
        const auto& controller = *fresh.services->assistantController;
        // On success two things must both happen: the hub is open on the right thread, and the
        // start screen has left the path, so that the user is back where they were. Otherwise the
        // hub stays closed and the error is shown.
        if (c.drill) {
            EXPECT_TRUE(*controller.isOpen);
            EXPECT_EQ(*controller.drill, c.drill);
            EXPECT_TRUE(fresh.navigationPath->path->empty());
        } else {
            EXPECT_FALSE(*controller.isOpen);
            EXPECT_TRUE(screen->exists(withText("Couldn't open conversation.")));
        }
    }
}

TEST_F(BootstrapCase, ARefusalShowsTheServersMessageAndLeavesTheHubAlone) {
    // Registered before open(), which already sends the request and waits for it to settle.
    app.server->onError("POST", startPath, 403, "blocked", "You can't message this user");
    open("u2", std::nullopt);
    EXPECT_TRUE(ui->exists(withText("You can't message this user")));
    EXPECT_FALSE(*hub().isOpen);
    EXPECT_FALSE(hub().drill->has_value());
}
