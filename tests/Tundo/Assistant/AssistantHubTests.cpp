// The floating button, the assistant sheet and the conversation pane inside it.

#include "Tundo/Assistant/AssistantFAB.h"
#include "Tundo/Assistant/AssistantSheet.h"
#include "Tundo/Chat/ChatsThreadPane.h"

#include "Platform/Runtime/NotificationCenter.h"
#include "Platform/Text/Formatting.h"
#include "Tundo/Assistant/AssistantController.h"
#include "Tundo/Assistant/AssistantStates.h"
#include "Tundo/Assistant/AssistantViewModel.h"
#include "Tundo/Chat/ChatThreadModel.h"
#include "Tundo/Chat/DraftStore.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Theme/ThemeColors.h"
#include "tests/Tundo/Chat/ChatTestSupport.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/ChooserHome.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::testing::chat;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

// Drives the floating button, the sheet and the conversation pane through a screen driver against
// a fake server, then checks what is on screen, which requests went out and what the shared
// controller holds. The fixture signs in and scripts default replies, and its helpers mount one
// view and settle it, so a first load has finished unless its reply is held. Tests script a new
// reply before the step that triggers the request, or hold one to look at the state in between and
// then release it. The test and the views share one controller, so state can be changed from
// either side.
constexpr const char* unreadPath = "/api/chat/unread-count";
constexpr const char* chatsPath = "/api/chat/conversations";
constexpr const char* uploadPath = "/api/chat/upload";

class HubTest : public ::testing::Test {
protected:
    AppHarness app;
    // Refers to the harness's own controller, so app has to stay declared above it: members are
    // initialized in declaration order.
    AssistantController& hub = *app.services->assistantController;
    std::vector<std::string> navigated;

    void SetUp() override {
        // Pins locale and time zone so that formatted text does not depend on the machine running
        // the tests.
        platform::setCurrentLocaleOverride("en_US");
        platform::setCurrentTimeZoneOverride("UTC");
        // The draft store is shared by the whole process and the pane tests all use conversation
        // c1, so a draft left by one test could turn up in another's composer. It is cleared here
        // and again in TearDown.
        DraftStore::shared().clearAll();
        app.signIn();
        // Default replies that stay in force until a test scripts the same method and path again.
        app.server->onData("GET", unreadPath, R"({"count":3})");
        app.server->onData("GET", chatsPath, R"({"conversations":[{"id":"c1","other_user":{"display_name":"Mia"}}]})");
        app.server->onData("POST", markReadPath, "{}");
    }
    void TearDown() override {
        DraftStore::shared().clearAll();
        platform::setCurrentLocaleOverride(std::nullopt);
        platform::setCurrentTimeZoneOverride(std::nullopt);
    }

    // The sheet's three ways out are recorded as strings such as "agreement a1", which lets a test
    // check both the kind of target and its id without any real navigation.
    std::unique_ptr<ScreenDriver> showSheet() {
        auto ui = app.show(AssistantSheet(
            app.services, [this](const std::string& id) { navigated.push_back("task " + id); },
            [this](const std::string& id) { navigated.push_back("agreement " + id); },
            [this] { navigated.push_back("availability"); }));
        ui->settle();
        return ui;
    }
    std::unique_ptr<ScreenDriver> showFAB() {
        auto ui = app.show(AssistantFAB{});
        ui->settle();
        return ui;
    }
};

} // namespace

// ---- the floating button ---------------------------------------------------------------------

TEST_F(HubTest, TheBadgeShowsTheCountUpTo99) {
    // 99 is the last count shown exactly; from 100 on the text stays at "99+".
    for (auto [count, text] : std::vector<std::pair<std::int64_t, std::string>>{{7, "7"}, {99, "99"}, {100, "99+"}, {250, "99+"}})
        EXPECT_EQ(AssistantFAB::badgeText(count), text);
    auto ui = showFAB();
    EXPECT_EQ(*hub.unreadCount, 3);
    EXPECT_TRUE(ui->exists(withText("3")));
    EXPECT_TRUE(ui->exists(withLabel("Open assistant")));
    // At zero the badge disappears altogether instead of showing "0".
    hub.unreadCount = 0;
    ui->settle();
    EXPECT_FALSE(ui->exists(withText("0")));
}

TEST_F(HubTest, OpeningAndClosingTheHubEachAskForTheCount) {
    auto ui = showFAB();
    // The counts are cumulative: 1 when the button appears, 2 after opening the hub, 3 after
    // closing it.
    EXPECT_EQ(app.server->count("GET", unreadPath), 1);
    app.server->onError("GET", unreadPath, 500, "server_error", "Down");
    ui->tap(withLabel("Open assistant"));
    EXPECT_EQ(app.server->count("GET", unreadPath), 2);
    EXPECT_EQ(*hub.unreadCount, 3);  // a failure keeps the badge
    EXPECT_EQ(ui->presentations().size(), 1u);
    // Unlike the failed request before it, this is a successful answer, so the missing count is
    // taken as 0 and replaces the 3.
    app.server->onData("GET", unreadPath, "{}");
    ui->tap(withKey("common.done"));
    EXPECT_EQ(app.server->count("GET", unreadPath), 3);
    EXPECT_EQ(*hub.unreadCount, 0);  // an answer without a count
    EXPECT_FALSE(ui->exists(withText("3")));
}

TEST_F(HubTest, SwipingTheSheetAwayClosesTheHubAndTheNextTapShowsTheTabWithoutTheConversation) {
    app.server->onData("GET", messagesPath, thread({}));
    auto ui = showFAB();
    hub.openThread("c1", std::string("Mia"));
    ui->settle();
    EXPECT_EQ(ui->navigation().title, "Mia");
    // Closes the sheet from the presentation side, with no button of ours involved, so the
    // controller has to learn of it through the button's sheet binding. Otherwise isOpen would
    // stay true while nothing is shown.
    ui->dismissSheet();
    EXPECT_FALSE(*hub.isOpen);
    EXPECT_FALSE(hub.drill->has_value());
    ui->tap(withLabel("Open assistant"));
    EXPECT_TRUE(*hub.isOpen);
    EXPECT_TRUE(ui->exists(withText("Mia")));  // the chats tab's row
    EXPECT_EQ(ui->navigation().title, "Assistant");
}

TEST_F(HubTest, TheSheetsWaysOutBecomeThePendingRoute) {
    // One item for each list, so that the tap in each row below has a single text to find.
    app.server->onData("GET", "/api/agreements", R"({"agreements":[{"id":"a9","task":{"title":"Mow the lawn"}}]})");
    app.server->onData("GET", "/api/tasks/mine", R"({"tasks":[{"id":"t4","title":"Walk Rex","status":"open"}]})");
    app.server->onData("GET", "/api/schedule/my/day", "{}");
    auto ui = showFAB();
    struct Case {
        AssistantTab::Value tab;
        std::function<void()> act;
        Route route;
    };
    const std::vector<Case> cases = {
        {AssistantTab::jobs, [&] { ui->tap(withText("Mow the lawn")); }, Route::agreementDetail("a9")},
        {AssistantTab::requests, [&] { ui->tap(withText("Walk Rex")); }, Route::taskDetail("t4")},
        {AssistantTab::schedule, [&] { ui->tap(withKey("assistant.edit_availability")); }, Route::availability()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(AssistantTab(c.tab).rawValue());
        // Cleared for each row, so a route left by the previous one cannot pass for this row's
        // result.
        app.deepLinkRouter->pending = std::nullopt;
        // Needed in each row because the previous way out closed the hub.
        hub.open(c.tab);
        ui->settle();
        c.act();
        EXPECT_FALSE(*hub.isOpen);
        EXPECT_EQ(*app.deepLinkRouter->pending, c.route);
    }
}

// ---- the sheet ----------------------------------------------------------------------------------

TEST_F(HubTest, EachTabLoadsWhenItIsShownButNotWhenTappedAgain) {
    hub.open();
    auto ui = showSheet();
    EXPECT_EQ(app.server->count("GET", chatsPath), 1);
    EXPECT_EQ(ui->find(withKey("assistant.tab_chats")).foregroundStyle(), ShapeStyle(tundoPrimary()));
    EXPECT_EQ(ui->find(withKey("assistant.tab_jobs")).foregroundStyle(), ShapeStyle(tundoInkSoft()));
    // Scripted before the tap, because showing the tab starts its load at once.
    app.server->onData("GET", "/api/task-requests/mine", "{}");
    ui->tap(withKey("assistant.tab_bids"));
    EXPECT_EQ(app.server->count("GET", "/api/task-requests/mine"), 1);
    EXPECT_TRUE(ui->exists(withText("No bids yet")));
    // Tapping the active tab changes nothing to show, so the count stays at 1. Going back to chats
    // below does load again and takes that count from 1 to 2.
    ui->tap(withKey("assistant.tab_bids"));
    EXPECT_EQ(app.server->count("GET", "/api/task-requests/mine"), 1);
    ui->tap(withKey("assistant.tab_chats"));
    EXPECT_EQ(app.server->count("GET", chatsPath), 2);
    EXPECT_TRUE(ui->exists(withText("Mia")));  // the view model kept the list meanwhile
}

TEST_F(HubTest, DrillingIntoAConversationAndBack) {
    app.server->onData("GET", messagesPath, thread({message("m1", "u2", "See you there")}));
    hub.open();
    auto ui = showSheet();
    app.server->onData("GET", "/api/agreements", "{}");
    // Leaves chats first, so that coming back starts a new load which can be held. This visit also
    // accounts for the single agreements request counted further down.
    ui->tap(withKey("assistant.tab_jobs"));
    app.server->hold("GET", chatsPath);
    ui->tap(withKey("assistant.tab_chats"));  // a chats load in flight over the kept list ...
    ASSERT_EQ(app.server->heldCount(), 1);
    ui->tap(withText("Mia"));  // ... is cancelled by drilling in, which loads no tab
    EXPECT_EQ(app.server->count("GET", "/api/agreements"), 1);
    EXPECT_EQ(*hub.drill, (AssistantDrill{"c1", std::string("Mia")}));
    EXPECT_EQ(ui->navigation().title, "Mia");
    EXPECT_FALSE(ui->exists(withKey("assistant.tab_jobs")));
    EXPECT_TRUE(ui->exists(withText("See you there")));
    // Lets the cancelled load's reply go before the baseline is taken, so the one extra request
    // after going back can be put down to the chats tab being shown again.
    app.server->release("GET", chatsPath);
    const int chatLoads = app.server->count("GET", chatsPath);

    ui->tap(withLabel("Back to conversations"));
    EXPECT_FALSE(hub.drill->has_value());
    EXPECT_EQ(app.server->count("GET", chatsPath), chatLoads + 1);
    EXPECT_TRUE(ui->exists(withKey("assistant.tab_jobs")));

    // Without a name the title falls back to "Assistant", even though a conversation is open.
    hub.openThread("c1", std::nullopt);
    ui->settle();
    EXPECT_EQ(ui->navigation().title, "Assistant");
}

TEST_F(HubTest, ABookingWithoutAReferenceLeavesANoticeForTheNextOpening) {
    // The first booking carries both references and the second neither. With both present the
    // agreement wins: the tap records "agreement a1" and not "task t1".
    app.server->onData("GET", "/api/schedule/my/day", R"({"bookings":[
        {"agreement_id":"a1","task_id":"t1","task_title":"Both","start_at":"2026-06-15T09:00:00Z"},
        {"task_title":"Neither","start_at":"2026-06-15T10:00:00Z"}]})");
    hub.open(AssistantTab::schedule);
    auto ui = showSheet();
    ui->tap(withText("Both"));
    EXPECT_EQ(navigated, (std::vector<std::string>{"agreement a1"}));
    EXPECT_FALSE(*hub.isOpen);

    // No tab is given, so the hub returns to the schedule it was closed on.
    hub.open();
    ui->settle();
    ui->tap(withText("Neither"));
    EXPECT_FALSE(*hub.isOpen);
    // Still the one entry from the first booking: the hub closes here too, but nothing is
    // navigated to.
    EXPECT_EQ(navigated.size(), 1u);
    // The notice was left while the hub was closing, and open() keeps it, so it can be read on
    // this next opening.
    hub.open();
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Couldn't open this booking \u2014 missing reference.")));
    ui->tap(withKey("assistant.tab_schedule"));  // the active tab: no load, but the notice goes
    EXPECT_FALSE(ui->exists(withText("Couldn't open this booking \u2014 missing reference.")));
}

TEST(AssistantStaleBannerView, AnEmptyMessageStillShowsTheTitleLine) {
    // Declared before the driver, so it exists when the view is built and is destroyed after it.
    platform::VirtualRuntime runtime;
    ScreenDriver ui(AssistantStaleBanner{""});
    ui.settle();
    EXPECT_TRUE(ui.exists(withText("Couldn't refresh \u2014 showing saved data.")));
    EXPECT_TRUE(ui.exists(withText("")));
}

// ---- the conversation pane -------------------------------------------------------------------------

namespace {

// Mounts the pane without the sheet around it. The pane takes its view model from the environment,
// so showPane() supplies one, and unreadActions counts how often the pane calls back after marking
// messages read.
class PaneTest : public HubTest {
protected:
    std::shared_ptr<AssistantViewModel> vm;
    int unreadActions = 0;

    std::unique_ptr<ScreenDriver> showPane() {
        vm = AssistantViewModel::make(app.services);
        auto ui = app.show(ChatsThreadPane("c1", [this] { ++unreadActions; }));
        ui->environmentObject(vm);
        ui->settle();
        return ui;
    }
    platform::ui::testing::Query composer() { return withKey("assistant.message_placeholder"); }
    platform::ui::testing::Query sendButton() { return withLabel("Send message"); }
    platform::ui::testing::Query photoButton() { return withLabel("Attach photo"); }
    // Passing no bytes leaves the item's data null, which stands for a picture that cannot be
    // read. The content type is HEIC on purpose: the upload test expects the request to say JPEG
    // all the same.
    static PhotoPickerItem photo(std::optional<std::string> bytes) {
        PhotoPickerItem item;
        item.itemIdentifier = "photo-1";
        if (bytes) item.data = std::make_shared<const std::vector<std::uint8_t>>(bytes->begin(), bytes->end());
        item.contentType = "public.heic";
        return item;
    }
};

} // namespace

TEST_F(PaneTest, ASlowFirstLoadShowsTheEmptyStateAndAFailedOneTheErrorBlock) {
    app.server->hold("GET", messagesPath);
    app.server->onData("GET", messagesPath, thread({message("m1", "u2", "Hello")}));
    auto ui = showPane();
    // While the first load is held the pane shows the empty state and no progress indicator.
    EXPECT_TRUE(ui->exists(withText("No messages yet")));
    EXPECT_FALSE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", messagesPath);
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Hello")));

    // A separate harness, so that the very first load fails and there are no earlier messages to
    // fall back on.
    AppHarness fresh;
    fresh.signIn();
    // The blank message makes the pane use its own text, "Couldn't load messages."; a message with
    // content, such as "Down" in the next test, is shown as it came.
    fresh.server->onError("GET", messagesPath, 500, "server_error", " ");
    auto failing = fresh.show(ChatsThreadPane("c1", [] {}));
    failing->environmentObject(AssistantViewModel::make(fresh.services));
    failing->settle();
    EXPECT_TRUE(failing->exists(withText("Couldn't load messages.")));
    EXPECT_TRUE(failing->exists(withKey("common.retry")));
}

TEST_F(PaneTest, TheComposerStaysAtTheBottomOverAnEmptyThreadAndTheErrorBlock) {
    // The empty and error blocks fill the thread area, so the composer sits at
    // the bottom as it does below a list of messages.
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "error block" : "empty thread");
        AppHarness fresh;
        fresh.signIn();
        if (failing)
            fresh.server->onError("GET", messagesPath, 500, "server_error", "Down");
        else
            fresh.server->onData("GET", messagesPath, thread({}));
        auto ui = fresh.show(ChatsThreadPane("c1", [] {}));
        ui->environmentObject(AssistantViewModel::make(fresh.services));
        ui->settle();
        ASSERT_TRUE(ui->exists(withText(failing ? "Down" : "No messages yet")));
        // The composer's lower edge has to lie below 764 (844 - 80). If the blocks shrank to their
        // content, the composer would move up towards them.
        EXPECT_GT(ui->find(composer()).frame().maxY(), 844 - 80) << ui->dump();
    }
}

TEST_F(PaneTest, PollsEveryThreeSecondsEvenWhileLoadsFail) {
    app.server->onData("GET", messagesPath, thread({message("m1", "u2", "Hello")}));
    auto ui = showPane();
    // Failures start after one good load, so the pane has messages to keep. That is why the test
    // ends on the connection notice and not on the error block.
    app.server->onError("GET", messagesPath, 503, "unavailable", "Later");
    // The first load is request 1, so the count reaches 2 after three seconds and 5 after twelve.
    // A failed load must not end the polling.
    for (int round = 2; round <= 5; ++round) {
        ui->advance(3s);
        EXPECT_EQ(app.server->count("GET", messagesPath), round);
    }
    EXPECT_TRUE(ui->exists(withText("Connection lost. Showing the last messages we have.")));
}

TEST_F(PaneTest, MarkingReadRefreshesTheHubsCountWithoutTheAppWideNotice) {
    int notices = 0;
    auto watch = platform::NotificationCenter::defaultCenter().observe(chatUnreadChanged, [&](const auto&) { ++notices; });
    app.server->onData("GET", messagesPath, thread({}));
    // Replaces the fixture's 3, so a hub count of 1 proves that it was fetched after this point.
    app.server->onData("GET", unreadPath, R"({"count":1})");
    auto ui = showPane();
    EXPECT_EQ(app.server->count("POST", markReadPath), 1);
    EXPECT_EQ(unreadActions, 1);
    // The number of count requests is left open; what matters is that one was made and that its
    // value reached the hub.
    EXPECT_GE(app.server->count("GET", unreadPath), 1);
    EXPECT_EQ(*hub.unreadCount, 1);
    // The count reached the hub directly, without the app-wide notification that other observers
    // would react to.
    EXPECT_EQ(notices, 0);
}

TEST_F(PaneTest, ATextStaysInTheComposerUntilTheServerTakesIt) {
    app.server->onData("GET", messagesPath, thread({}));
    auto ui = showPane();
    app.server->onData("POST", messagesPath, "{}");
    // Holding the reply keeps the send in flight, so the checks up to the release see the pane in
    // mid-send.
    app.server->hold("POST", messagesPath);
    ui->typeText(composer(), " On my way ");
    ui->tap(sendButton());
    EXPECT_EQ(ui->find(composer()).value(), " On my way ");
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress).inside(sendButton())));
    EXPECT_FALSE(ui->find(photoButton()).isEnabled());
    // The body carries the trimmed text, while the composer above still shows it with its spaces,
    // just as typed.
    EXPECT_EQ(app.server->last("POST", messagesPath).body, R"({"text":"On my way","type":"text","attachments":[]})");
    // Scripted before the release, because the thread is loaded again once the send succeeds and
    // has to contain the new message by then.
    app.server->onData("GET", messagesPath, thread({message("m2", "u1", "On my way")}));
    app.server->release("POST", messagesPath);
    ui->settle();
    EXPECT_EQ(ui->find(composer()).value(), "");
    EXPECT_EQ(DraftStore::shared().get("c1"), "");
    EXPECT_TRUE(ui->exists(withText("On my way")));

    // A refused send must lose nothing: the text stays in the composer and in the draft store, and
    // the alert shows the server's own message.
    app.server->onError("POST", messagesPath, 403, "blocked", "Not allowed");
    ui->typeText(composer(), "Again");
    ui->tap(sendButton());
    EXPECT_EQ(ui->find(composer()).value(), "Again");
    EXPECT_EQ(DraftStore::shared().get("c1"), "Again");
    ASSERT_TRUE(ui->alert());
    EXPECT_EQ(ui->alert()->title, "Send failed");
    EXPECT_EQ(ui->alert()->message, "Not allowed");
    ui->chooseAlertAction("OK");
    EXPECT_FALSE(ui->alert());
}

TEST_F(PaneTest, APickedPhotoIsUploadedAsItCameAndSentAsAnImageMessage) {
    app.server->onData("GET", messagesPath, thread({}));
    auto ui = showPane();
    app.server->onData("POST", uploadPath, R"({"url":"https://cdn.test/p/1.jpg"})");
    app.server->hold("POST", uploadPath);
    app.server->onData("POST", messagesPath, "{}");
    // The length is given because the data begins with a zero byte; without it the string would
    // end there and be empty. The 12 counts that byte, the ten characters of "HEIC-bytes" and the
    // final 0xff.
    ui->pickPhotos({photo(std::string("\x00HEIC-bytes\xff", 12))});
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress).inside(photoButton())));
    EXPECT_FALSE(ui->find(photoButton()).isEnabled());
    ui->typeText(composer(), "x");
    EXPECT_TRUE(ui->find(sendButton()).isEnabled());  // an upload does not hold a text back

    const auto& upload = app.server->last("POST", uploadPath);
    ASSERT_TRUE(upload.body);
    // File name and type are the same fixed JPEG ones even though the item said HEIC, and the
    // bytes are passed on unconverted.
    EXPECT_NE(upload.body->find(R"(name="file"; filename="image.jpg")"), std::string::npos);
    EXPECT_NE(upload.body->find("Content-Type: image/jpeg"), std::string::npos);
    EXPECT_NE(upload.body->find(std::string("\x00HEIC-bytes\xff", 12)), std::string::npos);

    // Has to be in place before the release: the finished upload leads straight to the message
    // being sent and the thread loaded again.
    app.server->onData("GET", messagesPath, thread({message("m9", "u1", "Photo", R"("type":"image","attachments":["https://cdn.test/p/1.jpg"])")}));
    app.server->release("POST", uploadPath);
    ui->settle();
    // The message text is the fixed word "Photo". The "x" waiting in the composer is not sent
    // along with it.
    EXPECT_EQ(app.server->last("POST", messagesPath).body,
              R"({"text":"Photo","type":"image","attachments":["https://cdn.test/p/1.jpg"]})");
    EXPECT_TRUE(ui->exists(withText("Photo")));
    EXPECT_TRUE(ui->find(photoButton()).isEnabled());
    EXPECT_FALSE(ui->exists(ofKind(ViewKind::progress)));
}

// In the window the photo button opens our chooser; the file's bytes go up
// unchanged.
TEST_F(PaneTest, InTheWindowAPhotoFromDiskIsSent) {
    ChooserHome home;
    const auto path = home.picture("dog.jpg", 40);
    app.server->onData("GET", messagesPath, thread({}));
    auto ui = showPane();
    app.server->onData("POST", uploadPath, R"({"url":"https://cdn.test/p/2.jpg"})");
    app.server->onData("POST", messagesPath, "{}");
    ASSERT_TRUE(ui->tap(photoButton()));
    // Picking the entry does not send anything yet; the choose button confirms it, and the upload
    // and the message follow.
    ui->tap(withIdentifier("files.entry.dog.jpg"));
    ui->tap(withIdentifier("files.choose"));
    const auto& upload = app.server->last("POST", uploadPath);
    ASSERT_TRUE(upload.body);
    // Opened in binary mode so that no line-ending translation changes the bytes being compared.
    std::ifstream in(path, std::ios::binary);
    EXPECT_NE(upload.body->find(std::string(std::istreambuf_iterator<char>(in), {})), std::string::npos);
    EXPECT_EQ(app.server->count("POST", messagesPath), 1);
}

TEST_F(PaneTest, PhotoFailuresEndInTheAlertAndSendNothing) {
    // A case without bytes fails while the item is read, so it scripts no upload reply. In the
    // others the upload function sets the answer that the picked photo will meet.
    struct Case {
        const char* name;
        std::optional<std::string> bytes;
        std::function<void(FakeServer&)> upload;
        std::string message;
    };
    // A null and an empty url both count as a failed upload, although the request itself
    // succeeded. A refusal shows the server's message in place of the general one.
    const std::vector<Case> cases = {
        {"unreadable item", std::nullopt, [](FakeServer&) {}, "Couldn't read the selected image."},
        {"no url", std::string("jpeg"), [](FakeServer& s) { s.onData("POST", uploadPath, R"({"url":null})"); },
         "Couldn't upload the image."},
        {"empty url", std::string("jpeg"), [](FakeServer& s) { s.onData("POST", uploadPath, R"({"url":""})"); },
         "Couldn't upload the image."},
        {"refused upload", std::string("jpeg"),
         [](FakeServer& s) { s.onError("POST", uploadPath, 413, "too_large", "That picture is too big"); }, "That picture is too big"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app.server->onData("GET", messagesPath, thread({}));
        auto ui = showPane();
        c.upload(*app.server);
        // The cases share one server, so the number of sent messages is compared with a baseline
        // taken just before the pick.
        const int sent = app.server->count("POST", messagesPath);
        ui->pickPhotos({photo(c.bytes)});
        ASSERT_TRUE(ui->alert());
        EXPECT_EQ(ui->alert()->message, c.message);
        EXPECT_EQ(app.server->count("POST", messagesPath), sent);
        // The button must be usable again after a failure, or the user could not try another
        // picture.
        EXPECT_TRUE(ui->find(photoButton()).isEnabled());
        ui->chooseAlertAction("OK");
    }
}
