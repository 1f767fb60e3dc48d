// The neighbourhood's community on three devices' worth of people: a post
// with a poll, another's vote and comment shown live, and the moderator.

#include "tests/EndToEnd/Journey.h"

#include "Tundo/Notifications/NotificationCenterViewModel.h"

#include <chrono>
#include <cmath>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

using Query = tundo::platform::ui::testing::Query;

// The value of the first "id" after `after` in a JSON text.
std::string firstId(const std::string& json, const std::string& after) {
    const auto from = json.find(after);
    const auto at = json.find("\"id\":\"", from == std::string::npos ? 0 : from);
    if (at == std::string::npos) return {};
    const auto start = at + 6;
    return json.substr(start, json.find('"', start) - start);
}

TEST_F(Journey, APollPostGetsAVoteAndACommentLiveAndTheModeratorRemovesIt) {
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
        const auto option = d.ui.find(d.onTop(withText("Saturday"))).frame();
        for (auto& e : d.ui.findAll(withText("1")))
            if (e.isVisible() && std::abs(e.frame().y - option.y) < 4) return true;
        return false;
    };
    EXPECT_FALSE(votes(*this));
    hector.ui.tap(hector.onTop(withText("Saturday")));
    ui.waitUntil([&] { return votes(*this); }, 3s, "Hector's vote to show");
    hector.ui.waitUntilIdle();

    const Query commentField = withKey("community.write_comment");
    hector.ui.replaceText(commentField, "Saturday works for us");
    ASSERT_TRUE(hector.tapBesideTheAssistant(withKey("community.post_comment").inside(ofKind(ViewKind::button))));
    waitFor(withText("Saturday works for us"), 3s);
    hector.waitFor(withText("Saturday works for us"));
    const auto held = app.call("GET", "/api/community/posts/" + postId + "/comments", "", paula);
    EXPECT_NE(held.body.find("Saturday works for us"), std::string::npos) << held.body;

    // The moderator removes it: Hector's open post says it is gone, Paula is told.
    ui.waitUntilIdle();
    const int paulaUnread = int(*app.objects.notifications->unreadCount);
    const auto morgan = app.signInAt("morgan@tundo.test", "moderator-pass-1");
    const auto removed = app.call("POST", "/api/admin/community/posts/" + postId + "/remove",
                                  R"({"reason":"Please use the events board"})", morgan);
    ASSERT_EQ(removed.status, 200) << removed.body;
    hector.waitFor(withText("Post not found") || containingText("not found"), 3s);
    ui.waitUntil([&] { return *app.objects.notifications->unreadCount == paulaUnread + 1; }, 3s, "Paula to be told");
    const auto feed = app.call("GET", "/api/community/posts", "", app.signInAt("hector@tundo.test", "helper-pass-1"));
    EXPECT_EQ(feed.body.find("Street party on our block?"), std::string::npos) << feed.body;
    ui.waitUntilIdle();
    hector.ui.waitUntilIdle();
    expectQuick();
}

} // namespace
