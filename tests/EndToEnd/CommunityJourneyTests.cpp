// The neighbourhood's community on three devices' worth of people: a post
// with a poll, another's vote and comment shown live, and the moderator.

#include "tests/EndToEnd/Journey.h"

#include "Tundo/Notifications/NotificationCenterViewModel.h"

#include <chrono>
#include <cmath>
#include <optional>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

using Query = tundo::platform::ui::testing::Query;

// The value of the first "id" after `after` in a JSON text.
std::string firstId(const std::string& json, const std::string& after) {
    // This is a plain text search, not a JSON parse: it returns whichever id comes next after
    // `after`, at whatever depth. When `after` is absent the search starts at the beginning of the
    // text, and when no id follows the result is empty.
    const auto from = json.find(after);
    const auto at = json.find("\"id\":\"", from == std::string::npos ? 0 : from);
    if (at == std::string::npos) return {};
    // The 6 is the length of the searched text "id":" with its quotes, so a match at 10 puts the
    // value at 16, and the value runs to the next quote.
    const auto start = at + 6;
    return json.substr(start, json.find('"', start) - start);
}

// The fixture itself is Paula's device, so a bare `ui` or `waitFor` acts on her screen. Hector and
// Morgan are further devices signed in to the same server.
TEST_F(Journey, APollPostGetsAVoteAndACommentLiveAndTheModeratorRemovesItFromTheQueue) {
    Device hector(server().baseURL());
    logInToHome("paula@tundo.test", "poster-pass-1");
    hector.logInToHome("hector@tundo.test", "helper-pass-1");
    const auto paula = *storedCookie();

    // Paula writes a post with a poll.
    open(Route::communityComposer(std::nullopt));
    waitFor(withKey("community.composer.add_poll"));
    const Query body = ofKind(ViewKind::textField).inside(routeShown("communityComposer")).first();
    ui.waitUntilIdle();
    ui.replaceText(body, "Street party on our block?");
    ui.toggle(withKey("community.composer.add_poll"));
    ui.replaceText(withKey("community.composer.poll_question"), "Which day?");
    ui.replaceText(withKey("community.composer.poll_option").nth(0), "Saturday");
    ui.replaceText(withKey("community.composer.poll_option").nth(1), "Sunday");
    ASSERT_TRUE(ui.find(withKey("community.composer.post")).isEnabled()) << ui.dump();
    ASSERT_EQ(ui.find(body).value(), "Street party on our block?") << ui.dump();
    ui.tap(withKey("community.composer.post"));
    ui.waitUntil([&] { return !visible(withKey("community.composer.add_poll")); }, 5s, "the composer to close");
    ui.waitUntilIdle();

    // The composer does not tell the test the new post's id, so the post is read back from the
    // server with Paula's session. The id taken is the first one in the list, which relies on the
    // new post leading it.
    const auto mine = app.call("GET", "/api/community/posts?author_id=u_poster", "", paula);
    ASSERT_NE(mine.body.find("Street party on our block?"), std::string::npos) << mine.body;
    const std::string postId = firstId(mine.body, "\"posts\"");
    ASSERT_FALSE(postId.empty()) << mine.body;

    // Both look at it; Hector votes and comments, Paula sees both at once.
    open(Route::communityPostDetail(postId));
    waitFor(withText("Saturday"));
    hector.open(Route::communityPostDetail(postId));
    hector.waitFor(withText("Saturday"));
    hector.ui.waitUntilIdle();
    ui.waitUntilIdle();
    // The count shown on the row of Saturday's option.
    const auto votes = [&](Device& d) {
        // A "1" may stand elsewhere on the screen, so only one whose top lies within 4 points of
        // the option's top counts. With Saturday at y 300, a "1" at 303 is its count and one at
        // 340 is not.
        const auto option = d.ui.find(d.onTop(withText("Saturday"))).frame();
        for (auto& e : d.ui.findAll(withText("1")))
            if (e.isVisible() && std::abs(e.frame().y - option.y) < 4) return true;
        return false;
    };
    // Without this check a "1" already on the row would let the wait below pass before any vote
    // arrived.
    EXPECT_FALSE(votes(*this));
    hector.ui.tap(hector.onTop(withText("Saturday")));
    // Nothing is done on Paula's device after Hector's tap, so the count has to reach the screen
    // she already has open.
    ui.waitUntil([&] { return votes(*this); }, 3s, "Hector's vote to show");
    hector.ui.waitUntilIdle();

    const Query commentField = withKey("community.write_comment");
    hector.ui.replaceText(commentField, "Saturday works for us");
    ASSERT_TRUE(hector.ui.tap(withKey("community.post_comment").inside(ofKind(ViewKind::button))));
    waitFor(withText("Saturday works for us"), 3s);
    hector.waitFor(withText("Saturday works for us"));
    // Asking the server as well shows that the comment was stored, not only shown on the two
    // screens.
    const auto held = app.call("GET", "/api/community/posts/" + postId + "/comments", "", paula);
    EXPECT_NE(held.body.find("Saturday works for us"), std::string::npos) << held.body;

    // Hector reports it from the post's menu.
    ASSERT_TRUE(hector.ui.chooseMenuItem(hector.onTop(withLabel("Post actions")), "Report")) << hector.ui.dump();
    hector.waitFor(withText("Why are you reporting this post?"));
    hector.ui.pick(ofKind(ViewKind::picker).inTopLayer(), "Off-topic");
    hector.ui.replaceText(withKey("report.details_placeholder").inTopLayer(), "Please use the events board");
    hector.ui.tap(withKey("common.submit").inTopLayer());
    hector.ui.waitUntil([&] { return hector.ui.presentations().empty(); }, 3s, "the report sheet to close");
    hector.ui.waitUntilIdle();

    // Morgan, the moderator, finds it in the moderation queue and removes it:
    // Hector's open post says it is gone, Paula is told.
    Device morgan(server().baseURL());
    morgan.logInToHome("morgan@tundo.test", "moderator-pass-1");
    morgan.open(Route::communityFeed());
    morgan.waitFor(withLabel("Community moderation"));
    morgan.ui.tap(morgan.onTop(withLabel("Community moderation")));
    const Query reported = withText("Street party on our block?").inside(routeShown("communityAdmin"));
    morgan.waitFor(reported);
    morgan.ui.waitUntilIdle();
    EXPECT_TRUE(morgan.visible(withText("Post — Off-topic"))) << morgan.ui.dump();
    EXPECT_TRUE(morgan.visible(withText("Reporter: Hector H."))) << morgan.ui.dump();
    ui.waitUntilIdle();
    // The count is taken once Paula's device is idle, because a notice still arriving from the
    // vote or the comment would otherwise pass for the one about the removal. From 2 the test
    // waits for exactly 3.
    const int paulaUnread = int(*app.objects.notifications->unreadCount);
    // The row's Remove: the first below the reported text.
    const auto text = morgan.ui.find(reported).frame();
    const Query remove = button("Remove").inside(routeShown("communityAdmin"));
    std::optional<int> below;
    const auto removes = morgan.ui.findAll(remove);
    // Each row's button has the same label, so position decides. With the text at y 400 and
    // buttons at 250, 460 and 700, index 1 is chosen, and nth() below uses it on the same query.
    for (std::size_t i = 0; i < removes.size() && !below; ++i)
        if (removes[i].frame().y > text.y) below = int(i);
    ASSERT_TRUE(below.has_value()) << morgan.ui.dump();
    morgan.ui.tap(remove.nth(*below));
    morgan.ui.waitUntil([&] { return !morgan.visible(reported); }, 3s, "the handled report to leave the queue");

    hector.waitFor(withText("Post not found") || containingText("not found"), 3s);
    ui.waitUntil([&] { return *app.objects.notifications->unreadCount == paulaUnread + 1; }, 3s, "Paula to be told");
    // The feed is read with a new session of Hector's, who is neither the author nor the
    // moderator.
    const auto feed = app.call("GET", "/api/community/posts", "", app.signInAt("hector@tundo.test", "helper-pass-1"));
    EXPECT_EQ(feed.body.find("Street party on our block?"), std::string::npos) << feed.body;
    const auto queue = app.call("GET", "/api/admin/reports?status=pending", "", *morgan.storedCookie());
    EXPECT_EQ(queue.body.find(postId), std::string::npos) << queue.body;
    // Work still running on each device ends here, before Hector's and Morgan's go out of scope.
    ui.waitUntilIdle();
    hector.ui.waitUntilIdle();
    morgan.ui.waitUntilIdle();
}

} // namespace
