// A post's own screen: the post, pages of comments, sending comments and
// replies, comment reactions, deletion and reports, and the post's realtime
// room.

#include "Tundo/Community/CommunityPostDetailView.h"

#include "tests/Tundo/Community/CommunityTestPosts.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

constexpr const char* postPath = "/api/community/posts/p1";
constexpr const char* commentsPath = "/api/community/posts/p1/comments";
constexpr const char* mePath = "/api/users/me";

std::string detail(const std::string& title, const std::string& comments, std::optional<std::string> cursor = std::nullopt) {
    std::string json = R"({"post": )" + communityPostJson("p1", R"("title": ")" + title + R"(")") + R"(, "comments": {"comments": [)" +
                       comments + "]";
    if (cursor) json += R"(, "next_cursor": ")" + *cursor + R"(")";
    return json + "}}";
}

const std::string mine = communityCommentJson(
    "c1", R"("author_id": "me", "author": {"display_name": "mia"}, "body_text": "First!", "created_at": "2026-06-15T10:00:00.250Z",
             "reaction_counts": {"love": 2}, "my_reaction": "love")");
const std::string theirs = communityCommentJson(
    "c2", R"("parent_comment_id": "c1", "author_id": "you", "body_text": "Welcome", "reaction_counts": {"party": 4})");

// The signed-in stack with the post's screen as its only destination,
// redrawn when the path changes.
struct PostStack : Component {
    std::shared_ptr<NavigationPathHolder> path;
    explicit PostStack(std::shared_ptr<NavigationPathHolder> path) : path(std::move(path)) {}
    View body() override {
        observe(*path);
        return NavigationStack(bind(path, &NavigationPathHolder::path),
                               Text("feed").navigationDestination<Route>(
                                   [](const Route& route) { return View(CommunityPostDetailView(route.postId())); }));
    }
};

class CommunityPostDetailViewTest : public ::testing::Test {
protected:
    CommunityPostDetailViewTest() {
        app.signIn();
        app.server->onData("GET", mePath, R"({"user": {"id": "me"}})");
        app.server->onData("GET", postPath, detail("Block party", mine + "," + theirs, "k2"));
        app.server->onData("GET", commentsPath, R"({"comments": [)" + communityCommentJson("c3", R"("body_text": "Third")") + "]}");
        app.server->onData("POST", commentsPath, R"({"comment": )" + communityCommentJson("c9") + "}");
        app.server->onData("PUT", "/api/community/reactions/comment/*", "{}");
        app.server->onData("DELETE", "/api/community/reactions/comment/*", "{}");
        app.server->onData("DELETE", "/api/community/comments/*", "{}");
        app.server->onData("POST", "/api/reports", R"({"report_id": "r1"})");
        app.socketClient->connect();
        app.socketIO.acceptConnection();
    }

    void show() {
        ui = app.showInStack(CommunityPostDetailView("p1"), {390, 3000});
        ui->settle();
    }
    int loads() const { return app.server->count("GET", postPath); }
    bool sendEnabled() { return ui->find(withText("Post").inside(ofKind(ViewKind::button))).isEnabled(); }

    AppHarness app;
    std::unique_ptr<ScreenDriver> ui;
};

} // namespace

TEST(CommunityPostDetailEvents, WhichEventsConcernThePost) {
    struct Case {
        const char* name;
        std::string payload;
        bool reloads;
    };
    const Case cases[] = {
        {"community_comment_created", R"({"post_id": "p1"})", true},
        {"community_comment_created", R"({"post_id": "p2"})", false},
        {"community_comment_created", R"({"post_id": 7, "target_type": "post", "target_id": "p1"})", true},
        {"community_reaction_changed", R"({"target_type": "comment", "target_id": "c-elsewhere"})", true},
        {"community_reaction_changed", R"({"target_type": "post", "target_id": "p2"})", false},
        {"community_rsvp_changed", R"({"target_type": "event", "target_id": "p1"})", false},
        {"community_reaction_changed", "not json", true},
        {"community_reaction_changed", "{}", true},
        {"community_poll_voted", "not json", false},
        {"community_post_pinned", R"("p1")", false},
        {"community_post_removed", R"({"post_id": "p1"})", true},
        {"community_post_created", R"({"post_id": "p1"})", false},
        {"friend_removed", R"({"post_id": "p1"})", false},
    };
    for (const auto& c : cases) EXPECT_EQ(CommunityPostDetailView::concerns(c.name, c.payload, "p1"), c.reloads) << c.name << " " << c.payload;
}

TEST_F(CommunityPostDetailViewTest, ShowsThePostAndItsCommentsWithTheRightActions) {
    show();
    EXPECT_EQ(ui->navigation().title, "Post");
    EXPECT_EQ(app.server->requests()[0].path, mePath);
    EXPECT_TRUE(ui->exists(withText("Block party")));
    EXPECT_TRUE(ui->exists(withText("Comments")));
    EXPECT_FALSE(ui->exists(withText("2026-06-15T10:00:00.250Z"))) << "the comment's time is read as the post's is";
    EXPECT_TRUE(ui->exists(containingText("hr. ago")));
    EXPECT_TRUE(ui->exists(withLabel("mia's profile picture")));
    EXPECT_TRUE(ui->exists(withLabel("Tundoer's profile picture")));
    EXPECT_TRUE(ui->exists(withText("Tundoer")));
    // Mine: Reply and Delete; the reply of someone else: indented, Report only.
    EXPECT_EQ(ui->count(withText("Reply")), 1u);
    EXPECT_EQ(ui->count(withText("Delete")), 1u);
    EXPECT_EQ(ui->count(withText("Report")), 1u);
    EXPECT_DOUBLE_EQ(ui->find(withText("Welcome")).frame().x - ui->find(withText("First!")).frame().x, 24);
    EXPECT_EQ(ui->count(withText("\U0001F389 0")), 3u);  // the post's and both comments': "party" is none of the six
    EXPECT_TRUE(ui->exists(withText("Load more comments")));
    // The post's own card has no comment counter here.
    EXPECT_FALSE(ui->exists(withSystemImage("bubble.left")));
}

TEST_F(CommunityPostDetailViewTest, WithoutTheUsersIdEveryCommentOffersReport) {
    app.server->onError("GET", mePath, 500, "server_error", "Down");
    show();
    EXPECT_EQ(ui->count(withText("Report")), 2u);
    EXPECT_FALSE(ui->exists(withText("Delete")));
    EXPECT_FALSE(ui->exists(containingText("Down")));
    app.server->onData("GET", mePath, R"({"user": {"user_id": "me"}})");
    ui->tap(withText("\u2764\uFE0F 2"));
    EXPECT_EQ(app.server->count("GET", mePath), 2);
    EXPECT_EQ(ui->count(withText("Delete")), 1u);
    ui->tap(withText("\u2764\uFE0F 2"));
    EXPECT_EQ(app.server->count("GET", mePath), 2);  // asked for once it is known
}

TEST_F(CommunityPostDetailViewTest, AFailedFirstLoadStillShowsTheCommentsAndTheComposer) {
    app.server->onError("GET", postPath, 404, "not_found", "This post was removed");
    show();
    EXPECT_TRUE(ui->exists(withText("This post was removed")));
    EXPECT_TRUE(ui->exists(withText("Comments")));
    EXPECT_TRUE(ui->exists(withKey("community.write_comment")));
    EXPECT_FALSE(ui->exists(ofKind(ViewKind::progress)));
}

TEST_F(CommunityPostDetailViewTest, MoreCommentsAreAppendedAndAReloadKeepsOnlyTheFirstPage) {
    show();
    ui->tap(withText("Load more comments"));
    EXPECT_EQ(app.server->last("GET", commentsPath).query, (std::map<std::string, std::string>{{"cursor", "k2"}, {"limit", "50"}}));
    EXPECT_TRUE(ui->exists(withText("Third")));
    EXPECT_FALSE(ui->exists(withText("Load more comments")));

    ui->tap(withText("\U0001F525 0").nth(1));  // after the post's own chips
    EXPECT_EQ(*app.server->last("PUT", "/api/community/reactions/comment/c1").body, R"({"emoji":"fire"})");
    EXPECT_FALSE(ui->exists(withText("Third")));
    EXPECT_TRUE(ui->exists(withText("Load more comments")));

    app.server->onError("GET", commentsPath, 500, "server_error", "Comments are slow");
    ui->tap(withText("Load more comments"));
    EXPECT_TRUE(ui->exists(withText("Comments are slow")));
    EXPECT_TRUE(ui->exists(withText("Load more comments")));
}

TEST_F(CommunityPostDetailViewTest, ReactingTwiceClearsAndFailuresShowTheirOwnTexts) {
    show();
    ui->tap(withText("\u2764\uFE0F 2"));
    EXPECT_EQ(app.server->count("DELETE", "/api/community/reactions/comment/c1"), 1);
    EXPECT_EQ(app.server->count("PUT", "/api/community/reactions/comment/c1"), 0);

    const int before = loads();
    app.server->onFailure("PUT", "/api/community/reactions/comment/*", tundo::platform::TransportError::Kind::offline);
    const auto textsBefore = ui->count(ofKind(ViewKind::text));
    ui->tap(withText("\U0001F44F 0").nth(2));
    EXPECT_EQ(loads(), before);
    EXPECT_EQ(app.server->requestsTo("PUT", "/api/community/reactions/comment/c2").size(), 1u);
    EXPECT_EQ(ui->count(ofKind(ViewKind::text)), textsBefore + 1);  // the error line

    app.server->onError("DELETE", "/api/community/comments/c1", 403, "forbidden", "Only the author may delete this");
    ui->tap(withText("Delete"));
    EXPECT_TRUE(ui->exists(withText("Only the author may delete this")));
    EXPECT_TRUE(ui->exists(withText("First!")));
}

TEST_F(CommunityPostDetailViewTest, DeletingGoesOutAtOnceAndReloads) {
    show();
    const int before = loads();
    ui->tap(withText("Delete"));
    EXPECT_EQ(app.server->count("DELETE", "/api/community/comments/c1"), 1);
    EXPECT_EQ(loads(), before + 1);
}

TEST_F(CommunityPostDetailViewTest, SendingACommentOrAReply) {
    show();
    EXPECT_FALSE(sendEnabled());
    ui->typeText(withKey("community.write_comment"), "  \n ");
    EXPECT_FALSE(sendEnabled());
    ui->replaceText(withKey("community.write_comment"), "  Count me in \n");
    ui->tap(withText("Post").inside(ofKind(ViewKind::button)));
    EXPECT_EQ(*app.server->last("POST", commentsPath).body, R"({"body_md":"Count me in"})");
    EXPECT_EQ(ui->find(withKey("community.write_comment")).value(), "");

    // Reply to one comment, then another: the last one chosen is the parent.
    ui->tap(withText("Reply"));
    EXPECT_TRUE(ui->exists(withKey("community.write_reply")));
    ui->typeText(withKey("community.write_reply"), "Thanks");
    app.server->onError("POST", commentsPath, 422, "too_fast", "Wait a moment before commenting again");
    const int before = loads();
    ui->tap(withText("Post").inside(ofKind(ViewKind::button)));
    EXPECT_EQ(*app.server->last("POST", commentsPath).body, R"({"body_md":"Thanks","parent_comment_id":"c1"})");
    EXPECT_TRUE(ui->exists(withText("Wait a moment before commenting again")));
    EXPECT_EQ(ui->find(withKey("community.write_reply")).value(), "Thanks");
    EXPECT_EQ(loads(), before);

    app.server->onData("POST", commentsPath, R"({"comment": )" + communityCommentJson("c10") + "}");
    ui->tap(withText("Post").inside(ofKind(ViewKind::button)));
    EXPECT_EQ(loads(), before + 1);
    EXPECT_TRUE(ui->exists(withKey("community.write_comment")));
    // A later success leaves the error line; only a successful report clears it.
    EXPECT_TRUE(ui->exists(withText("Wait a moment before commenting again")));
}

TEST_F(CommunityPostDetailViewTest, WhileSendingTheButtonWaitsAndASecondSendIsRefused) {
    show();
    ui->typeText(withKey("community.write_comment"), "Hi");
    app.server->hold("POST", commentsPath);
    ui->tap(withText("Post").inside(ofKind(ViewKind::button)));
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("POST", commentsPath);
    ui->settle();
    EXPECT_EQ(app.server->count("POST", commentsPath), 1);
}

TEST_F(CommunityPostDetailViewTest, AReportShowsItsNoticeForThreeSecondsAndClearsTheError) {
    app.server->onError("DELETE", "/api/community/comments/c1", 500, "server_error", "Delete failed");
    show();
    ui->tap(withText("Delete"));
    ASSERT_TRUE(ui->exists(withText("Delete failed")));

    ui->tap(withText("Report"));
    EXPECT_TRUE(ui->exists(withKey("community.report_comment_reason_title").inTopLayer()));
    ui->typeText(withKey("report.details_placeholder").inTopLayer(), "   ");
    ui->tap(withText("Submit").inTopLayer());
    EXPECT_EQ(*app.server->last("POST", "/api/reports").body,
              R"({"reason":"spam","surface":"community_comment_card","target_id":"c2","target_type":"community_comment"})");
    EXPECT_FALSE(ui->exists(withText("Submit")));
    EXPECT_TRUE(ui->exists(withText("Comment reported")));
    EXPECT_FALSE(ui->exists(withText("Delete failed")));
    const int before = loads();
    ui->advance(2999ms);
    EXPECT_TRUE(ui->exists(withText("Comment reported")));
    ui->advance(1ms);
    EXPECT_FALSE(ui->exists(withText("Comment reported")));
    EXPECT_EQ(loads(), before);

    // A fresh sheet each time; a refusal shows on the screen once it has closed.
    ui->tap(withText("Report"));
    ui->pick(ofKind(ViewKind::picker).inTopLayer(), "Off-topic");
    ui->tap(withText("Cancel").inTopLayer());
    EXPECT_EQ(app.server->count("POST", "/api/reports"), 1);
    ui->tap(withText("Report"));
    EXPECT_EQ(ui->find(ofKind(ViewKind::picker).inTopLayer()).value(), "Spam");
    app.server->onError("POST", "/api/reports", 409, "duplicate", "Already reported");
    ui->tap(withText("Submit").inTopLayer());
    EXPECT_FALSE(ui->exists(withText("Submit")));
    EXPECT_TRUE(ui->exists(withText("Already reported")));
}

TEST_F(CommunityPostDetailViewTest, AReportCarriesItsReasonAndTrimmedDetails) {
    struct Case {
        std::optional<std::string> reason;  // the option picked; none keeps "Spam"
        std::string details;
        std::string body;
    };
    const std::vector<Case> cases = {
        {std::nullopt, "",
         R"({"reason":"spam","surface":"community_comment_card","target_id":"c2","target_type":"community_comment"})"},
        {"Hate speech", " \n\t ",
         R"({"reason":"hate","surface":"community_comment_card","target_id":"c2","target_type":"community_comment"})"},
        {"Off-topic", "\n  rude  words \n",
         R"({"details":"rude  words","reason":"off_topic","surface":"community_comment_card","target_id":"c2","target_type":"community_comment"})"},
    };
    show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.details);
        ui->tap(withText("Report"));
        EXPECT_TRUE(ui->find(withText("Spam").inTopLayer()).isSelected());
        EXPECT_EQ(ui->find(withKey("report.details_placeholder").inTopLayer()).value(), "");
        if (c.reason) ui->pick(ofKind(ViewKind::picker).inTopLayer(), *c.reason);
        if (!c.details.empty()) ui->typeText(withKey("report.details_placeholder").inTopLayer(), c.details);
        ui->tap(withText("Submit").inTopLayer());
        EXPECT_FALSE(ui->exists(withText("Submit")));
        EXPECT_EQ(app.server->last("POST", "/api/reports").body, std::optional<std::string>(c.body));
    }
}

TEST_F(CommunityPostDetailViewTest, WhileAReportIsSentSubmitWaitsAndTheFirstReportTimesTheNotice) {
    show();
    ui->tap(withText("Report"));
    app.server->hold("POST", "/api/reports");
    ui->tap(withText("Submit").inTopLayer());
    EXPECT_FALSE(ui->find(withText("Submit").inTopLayer()).isEnabled());
    ui->tap(withText("Submit").inTopLayer());
    app.server->release("POST", "/api/reports");
    ui->settle();
    EXPECT_EQ(app.server->count("POST", "/api/reports"), 1);
    EXPECT_FALSE(ui->exists(withText("Submit")));

    // A second report 2 s later sets the same text: the first timer still takes it away.
    ui->advance(2s);
    ui->tap(withText("Report"));
    ui->tap(withText("Submit").inTopLayer());
    ui->advance(999ms);
    EXPECT_TRUE(ui->exists(withText("Comment reported")));
    ui->advance(1ms);
    EXPECT_FALSE(ui->exists(withText("Comment reported")));

    // A refusal leaves the notice alone.
    ui->tap(withText("Report"));
    ui->tap(withText("Submit").inTopLayer());
    app.server->onError("POST", "/api/reports", 429, "rate_limited", "Too many reports");
    ui->tap(withText("Report"));
    ui->tap(withText("Submit").inTopLayer());
    EXPECT_TRUE(ui->exists(withText("Too many reports")));
    EXPECT_TRUE(ui->exists(withText("Comment reported")));
}

TEST_F(CommunityPostDetailViewTest, TheScreenSitsInThePostsRoomWhileShown) {
    app.navigationPath->path = std::vector<Route>{Route::communityPostDetail("p1")};
    ui = app.show(PostStack{app.navigationPath}, {390, 3000});
    ui->settle();
    EXPECT_EQ(app.socketIO.emitted("join_community_post"), (std::vector<std::vector<std::string>>{{R"({"post_id":"p1"})"}}));
    const int before = loads();
    app.socketIO.serverEmit("community_comment_created", {R"({"post_id": "p2"})"});
    app.socketIO.serverEmit("community_comment_created", {R"({"post_id": "p1"})"});
    ui->settle();
    EXPECT_EQ(loads(), before + 1);

    ui->back();
    EXPECT_EQ(app.socketIO.emitted("leave_community_post"), (std::vector<std::vector<std::string>>{{R"({"post_id":"p1"})"}}));
    app.socketIO.serverEmit("community_comment_created", {R"({"post_id": "p1"})"});
    ui->settle();
    EXPECT_EQ(loads(), before + 1);
}

TEST_F(CommunityPostDetailViewTest, ARemovedPostKeepsShowingWithTheServersRefusal) {
    show();
    app.server->onError("GET", postPath, 404, "not_found", "Post removed by a moderator");
    app.socketIO.serverEmit("community_post_removed", {R"({"post_id": "p1"})"});
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Post removed by a moderator")));
    EXPECT_TRUE(ui->exists(withText("Block party")));
}
