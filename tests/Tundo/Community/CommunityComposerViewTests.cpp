// The post composer: the request Draft and Post send, the intent, the poll
// and event sections, photo uploads, the audience and failures.

#include "Tundo/Community/CommunityComposerView.h"

#include "Platform/Runtime/MainLoop.h"
#include "tests/Tundo/Community/CommunityTestPosts.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

constexpr const char* createPath = "/api/community/posts";
constexpr const char* uploadPath = "/api/community/upload-image";
constexpr const char* circlesPath = "/api/circles";

// The signed-in stack with the composer pushed on it, redrawn when the path changes.
struct ComposerStack : Component {
    // Held by pointer and shared with the harness, so the tests see the path change when the
    // composer closes itself.
    std::shared_ptr<NavigationPathHolder> path;
    explicit ComposerStack(std::shared_ptr<NavigationPathHolder> path) : path(std::move(path)) {}
    View body() override {
        // Ties this body to the path: a change made elsewhere draws the stack again.
        observe(*path);
        // The binding works both ways. The stack reads the route to show, and leaving the composer
        // writes the shorter path back.
        return NavigationStack(bind(path, &NavigationPathHolder::path),
                               Text("feed").navigationDestination<Route>(
                                   [](const Route& route) { return View(CommunityComposerView(route.intent())); }));
    }
};

// The bytes of the string become the file's content, so an empty string stands for a photo without
// data.
PhotoPickerItem photo(const std::string& id, std::string bytes) {
    return PhotoPickerItem{id, std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end()), "public.jpeg"};
}

class CommunityComposerViewTest : public ::testing::Test {
protected:
    CommunityComposerViewTest() {
        app.signIn();
        // With no circles the audience picker is hidden, which leaves the category picker as the
        // only one on the form.
        app.server->onData("GET", circlesPath, R"({"circles": []})");
        app.server->onData("POST", createPath, R"({"post": )" + communityPostJson("new") + "}");
        app.server->onData("POST", uploadPath, R"({"url": "/uploads/1.jpg"})");
    }

    // The intent travels inside the route, as it does when another screen opens the composer. The
    // path is filled first, so the form is on top from the first drawing.
    void show(std::optional<std::string> intent = std::nullopt) {
        app.navigationPath->path = std::vector<Route>{Route::communityComposer(std::move(intent))};
        ui = app.show(ComposerStack{app.navigationPath}, {390, 4000});
        ui->settle();
    }
    bool enabled(const char* key) { return ui->find(withKey(key)).isEnabled(); }
    // Needs a create request with a body to have been sent, since the result is dereferenced
    // without a check.
    std::string sentBody() { return *app.server->last("POST", createPath).body; }
    // The composer is the only route on the path, so an empty path means that it has removed
    // itself.
    bool closed() { return app.navigationPath->path->empty(); }
    static tundo::platform::ui::testing::Query option(int index) { return withKey("community.composer.poll_option").nth(index); }

    AppHarness app;
    std::unique_ptr<ScreenDriver> ui;
};

} // namespace

TEST_F(CommunityComposerViewTest, ANewFormSendsAnEmptyPublicDraftAndCloses) {
    show();
    EXPECT_EQ(ui->navigation().title, "New post");
    EXPECT_EQ(ui->find(ofKind(ViewKind::picker)).value(), "Discussion");
    EXPECT_FALSE(ui->exists(withKey("community.composer.visibility")));
    EXPECT_TRUE(ui->exists(withKey("community.composer.add_event")));
    EXPECT_FALSE(ui->exists(withKey("community.composer.event_start")));
    // A draft may be empty, but a post needs some content. This is why the two buttons differ on
    // an untouched form.
    EXPECT_TRUE(enabled("community.composer.draft"));
    EXPECT_FALSE(enabled("community.composer.post"));

    ui->tap(withKey("community.composer.draft"));
    // The whole text is compared, so the order of the keys counts too. Without an event its times
    // and place are left out, while the attendee flag is still sent as false.
    EXPECT_EQ(sentBody(), R"({"body_md":"","category":"discussion","images":[],"event_attendees_visible_to_attendees":false,)"
                          R"("save_as_draft":true,"visibility":"public"})");
    auto key = app.server->last("POST", createPath).headers.value("Idempotency-Key");
    // Stops the test when the header is missing, because the next line dereferences it.
    ASSERT_TRUE(key);
    EXPECT_EQ(key->size(), 36u);
    EXPECT_TRUE(closed());
}

TEST_F(CommunityComposerViewTest, TheEventIntentOpensTheEventSectionAndSendsItsFields) {
    // Read before the form is opened. The test clock moves only when told to, so the default start
    // can be compared exactly and not within a margin.
    const auto start = tundo::platform::mainLoop().wallNow();  // 2026-06-15 12:00 UTC
    show("event");
    EXPECT_EQ(ui->find(ofKind(ViewKind::picker)).value(), "Event");
    // The category already opens the section, so the switch for adding an event is not offered.
    EXPECT_FALSE(ui->exists(withKey("community.composer.add_event")));
    EXPECT_EQ(ui->find(withKey("community.composer.event_start")).date(), start);
    EXPECT_EQ(ui->find(withKey("community.composer.event_end")).date(), start + std::chrono::hours(1));
    // The blanks and the line break around the text are gone from the request below, which starts
    // and ends at "Street party".
    ui->typeText(ofKind(ViewKind::textField).first(), "  Street party \n");
    ui->tap(withKey("community.composer.post"));
    // Once the section is open an unfilled place is sent as an empty string, unlike in a post
    // without an event, where the key is absent.
    EXPECT_EQ(sentBody(), R"({"body_md":"Street party","category":"event","images":[],"event_start_at":"2026-06-15T12:00:00Z",)"
                          R"("event_end_at":"2026-06-15T13:00:00Z","event_location_name":"",)"
                          R"("event_attendees_visible_to_attendees":false,"save_as_draft":false,"visibility":"public"})");
}

TEST_F(CommunityComposerViewTest, IntentsAndChipsSetTheCategory) {
    // An empty, unknown or capitalised intent falls back to "Discussion". Intents are matched
    // exactly, so "Event" is not "event".
    for (const char* ignored : {"", "party", "Event"}) {
        show(std::string(ignored));
        EXPECT_EQ(ui->find(ofKind(ViewKind::picker)).value(), "Discussion") << ignored;
    }
    show("news");
    EXPECT_EQ(ui->find(ofKind(ViewKind::picker)).value(), "News");

    // The event chip keeps the event section open after another category.
    show();
    ui->tap(withKey("community.intent.event"));
    ui->pick(ofKind(ViewKind::picker), "Discussion");
    EXPECT_TRUE(ui->exists(withKey("community.composer.event_start")));
    // The switch comes back with the other category and is on: the chip had turned it on, which is
    // what holds the section open.
    EXPECT_TRUE(ui->find(withKey("community.composer.add_event")).isOn());
    ui->tap(withKey("community.composer.draft"));
    // The request follows the section and not the category, so a discussion can carry event times.
    EXPECT_NE(sentBody().find("\"event_start_at\""), std::string::npos);
    EXPECT_NE(sentBody().find("\"category\":\"discussion\""), std::string::npos);

    // Choosing "Event" in the picker shows the section only while it is chosen.
    show();
    ui->pick(ofKind(ViewKind::picker), "Event");
    EXPECT_TRUE(ui->exists(withKey("community.composer.event_start")));
    ui->pick(ofKind(ViewKind::picker), "Ask");
    EXPECT_FALSE(ui->exists(withKey("community.composer.event_start")));
}

TEST_F(CommunityComposerViewTest, AnOpenPollMustBeCompleteAndIsSentTrimmed) {
    show();
    ui->toggle(withKey("community.composer.add_poll"));
    ui->typeText(ofKind(ViewKind::textField).first(), "Which day?");
    // Opening the poll makes it part of the form. Until it is complete even a draft is blocked,
    // although an empty form without a poll could be saved.
    EXPECT_TRUE(ui->exists(withKey("community.composer.poll_incomplete")));
    EXPECT_FALSE(enabled("community.composer.draft"));
    EXPECT_FALSE(enabled("community.composer.post"));

    ui->typeText(withKey("community.composer.poll_question"), "   ");
    ui->typeText(option(0), " Saturday ");
    ui->typeText(option(1), "Sunday");
    EXPECT_FALSE(enabled("community.composer.post"));  // a question of blanks
    ui->replaceText(withKey("community.composer.poll_question"), " Best day? ");
    // Blanks the second option after the question has been repaired, so the single filled option
    // is now the only thing missing.
    ui->replaceText(option(1), "  ");
    EXPECT_FALSE(enabled("community.composer.post"));  // one filled option
    // Two options plus eight taps would make ten, but the list stops at eight.
    for (int i = 0; i < 8; ++i) ui->tap(withKey("community.composer.poll_add_option"));
    EXPECT_EQ(ui->count(withKey("community.composer.poll_option")), 8u);
    // The filled options are now at indexes 0 and 4. The blank ones between them are skipped, so
    // the request lists just "Saturday" and "Sunday".
    ui->typeText(option(4), "Sunday");
    EXPECT_FALSE(ui->exists(withKey("community.composer.poll_incomplete")));
    ui->toggle(withKey("community.composer.poll_multi"));

    ui->replaceText(ofKind(ViewKind::textField).first(), "");
    EXPECT_TRUE(enabled("community.composer.post"));  // a poll alone is enough
    ui->tap(withKey("community.composer.post"));
    EXPECT_EQ(sentBody(), R"({"body_md":"","category":"discussion","images":[],"poll":{"question":"Best day?","options":)"
                          R"([{"text":"Saturday"},{"text":"Sunday"}],"allow_multiple":true},)"
                          R"("event_attendees_visible_to_attendees":false,"save_as_draft":false,"visibility":"public"})");
}

TEST_F(CommunityComposerViewTest, PickedPhotosAreUploadedOneByOneAndFailuresSkipped) {
    show();
    // The newest rule answers first: c.jpg, then the refusal, then a.jpg.
    app.server->on("POST", uploadPath, 200, R"({"ok": true, "data": {"url": "/uploads/a.jpg"}})", 1);
    app.server->onError("POST", uploadPath, 413, "too_large", "Too large", 1);
    app.server->on("POST", uploadPath, 200, R"({"ok": true, "data": {"url": "/uploads/c.jpg"}})", 1);
    // Four photos make three requests, since the one without data is not sent. The refused upload
    // of the second is skipped and does not stop the third.
    ui->pickPhotos({photo("a", "AAA"), photo("b", "BBB"), photo("c", "CCC"), photo("empty", "")});
    EXPECT_EQ(app.server->count("POST", uploadPath), 3);
    EXPECT_TRUE(ui->exists(withText("Add photos (2)")));
    const auto first = app.server->requestsTo("POST", uploadPath).front();
    // The upload has a fixed file name and content type. The photo's id appears in neither.
    EXPECT_NE(first.body->find("name=\"photo\"; filename=\"image.jpg\""), std::string::npos);
    EXPECT_NE(first.body->find("Content-Type: image/jpeg"), std::string::npos);
    EXPECT_NE(first.body->find("AAA"), std::string::npos);

    // A text of blanks counts as none, so the two uploaded photos are what makes the post allowed.
    ui->typeText(ofKind(ViewKind::textField).first(), " \n ");
    EXPECT_TRUE(enabled("community.composer.post"));
    ui->tap(withKey("community.composer.post"));
    // The images keep the order in which the photos were picked. The first photo received the
    // c.jpg answer and the third a.jpg, so the names look reversed.
    EXPECT_NE(sentBody().find(R"("images":[{"url":"/uploads/c.jpg"},{"url":"/uploads/a.jpg"}])"), std::string::npos)
        << sentBody();
}

TEST_F(CommunityComposerViewTest, NoMoreThanEightPhotos) {
    show();
    std::vector<PhotoPickerItem> nine;
    for (int i = 0; i < 9; ++i) nine.push_back(photo("p" + std::to_string(i), "X"));
    ui->pickPhotos(nine);
    EXPECT_EQ(app.server->count("POST", uploadPath), 8);
    EXPECT_TRUE(ui->exists(withText("Add photos (8)")));
    // With eight photos on the form a further pick is ignored, and not even an upload is tried.
    ui->pickPhotos({photo("more", "Y")});
    EXPECT_EQ(app.server->count("POST", uploadPath), 8);
}

TEST_F(CommunityComposerViewTest, TheAudienceOffersTheUsersCirclesOnly) {
    // A circle without is_member counts as joined and only an explicit false drops it. One without
    // an id cannot be addressed and is dropped too, while c3 has no name and is listed as
    // "Circle".
    app.server->onData("GET", circlesPath, R"({"circles": [{"id": "c1", "name": "Dog walkers"}, {"name": "No id"},
        {"id": "c2", "name": "Left", "is_member": false}, {"id": "c3", "is_member": true}]})");
    show();
    ASSERT_TRUE(ui->exists(withKey("community.composer.visibility")));
    // The category picker comes first on the form, so the audience is the second one.
    auto audience = ofKind(ViewKind::picker).nth(1);
    EXPECT_EQ(ui->find(audience).value(), "Public");
    ui->pick(audience, "Circle");
    ui->typeText(ofKind(ViewKind::textField).first(), "Walk at 6?");
    ui->tap(withKey("community.composer.post"));
    EXPECT_NE(sentBody().find(R"("visibility":"circle","circle_id":"c3")"), std::string::npos) << sentBody();
    EXPECT_THROW(ui->pick(audience, "Left"), UITestError);
    EXPECT_THROW(ui->pick(audience, "No id"), UITestError);
}

TEST_F(CommunityComposerViewTest, AFailedSendKeepsTheFormAndTheNextSendHasANewKey) {
    // Circles that cannot be loaded only cost the audience choice. The form still opens and can
    // send.
    app.server->onError("GET", circlesPath, 500, "server_error", "Down");
    show();
    EXPECT_FALSE(ui->exists(withKey("community.composer.visibility")));
    ui->typeText(ofKind(ViewKind::textField).first(), "Hello");
    app.server->onError("POST", createPath, 429, "rate_limited", "You are posting too fast");
    ui->tap(withKey("community.composer.post"));
    EXPECT_TRUE(ui->exists(withText("You are posting too fast")));
    EXPECT_FALSE(closed());
    // The text must outlive the failure, so that the user can press the button again without
    // typing.
    EXPECT_EQ(ui->find(ofKind(ViewKind::textField).first()).value(), "Hello");
    app.server->onData("POST", createPath, R"({"post": )" + communityPostJson("new") + "}");
    ui->tap(withKey("community.composer.post"));
    auto sent = app.server->requestsTo("POST", createPath);
    ASSERT_EQ(sent.size(), 2u);
    // Each press makes a new key, even for unchanged text, so the server sees the second one as a
    // request of its own and not as a repeat of the refused one.
    EXPECT_NE(sent[0].headers.value("Idempotency-Key"), sent[1].headers.value("Idempotency-Key"));
    EXPECT_TRUE(closed());
}
