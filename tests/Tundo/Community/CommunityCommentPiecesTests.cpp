// The comment row, the comment report sheet and the report, inside a small
// stand-in of the post detail screen wired as that screen wires them.

#include "Tundo/Community/CommunityCommentPieces.h"

#include "Platform/UI/UI.h"
#include "Tundo/App/AppServices.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

const char* reportsPath = "/api/reports";

// Builds a comment from the fields that tests rarely care about plus the given ones. The extra
// text follows a comma, so it must hold at least one field. It may name reaction_counts again, and
// the chips test relies on the later value being used.
CommunityComment comment(const std::string& extra) {
    return TundoCoders::decode<CommunityComment>(R"({"reaction_counts": {}, "status": "visible", )" + extra + "}");
}

// The comments of a post with the lines and the sheet of the detail screen.
struct CommentsScreen : Component {
    EnvironmentObject<AppServices> services;
    std::vector<CommunityComment> comments;
    std::optional<std::string> currentUserId;
    // Shared with the fixture, so what the callbacks record can be read from the test although the
    // screen is handed over as a View.
    std::shared_ptr<std::vector<std::string>> taps;
    State<std::optional<CommunityComment>> reportingComment;
    State<std::optional<std::string>> error;
    State<std::optional<std::string>> successMessage;
    State<std::optional<std::string>> replyToId;

    View body() override {
        // A local copy of the pointer lets the logging callbacks work without the component. Only
        // those that change state capture this.
        auto log = taps;
        std::vector<View> rows;
        // The loop variable is a reference, so each callback captures its own copy of the id or of
        // the whole comment. They run long after the loop has ended.
        for (const auto& c : comments) {
            rows.push_back(postcomments::CommunityCommentRow{c, [log, id = c.id](const std::string& slug) { log->push_back("react " + id + " " + slug); },
                                               [this, id = c.id] { replyToId = id; },
                                               [log, id = c.id] { log->push_back("delete " + id); }, [this, c] { reportingComment = c; },
                                               postcomments::isOwnComment(c, currentUserId)});
        }
        // Both texts dereference an optional, so each is built in a lambda behind its own
        // has_value check.
        return VStack({when(error->has_value(), [&] { return Text(**error).accessibilityIdentifier("error"); }),
                       when(successMessage->has_value(), [&] { return Text(**successMessage).accessibilityIdentifier("success"); }),
                       LazyVStack({.alignment = HorizontalAlignment::leading, .spacing = 8}, std::move(rows))})
            .padding(12)
            .sheet(reportingComment.binding(), &CommunityComment::id, [this](const CommunityComment& c) -> View {
                // The services and both bindings are copied into the submit callback. It may run
                // after this builder has returned, and it writes the outcome to the lines of the
                // screen behind the sheet.
                auto shared = services.shared();
                auto errorLine = error.binding();
                auto successLine = successMessage.binding();
                // The callback hands the report's task back to the sheet, which is how the sheet
                // knows that saving is still going on and when to close.
                return postcomments::CommentReportSheet([shared, c, errorLine, successLine](std::string reason, std::string details) {
                    return postcomments::reportCommunityComment(shared, c, std::move(reason), std::move(details), errorLine, successLine);
                });
            });
    }
};

class CommunityCommentPiecesTest : public ::testing::Test {
protected:
    AppHarness app;
    std::shared_ptr<std::vector<std::string>> taps = std::make_shared<std::vector<std::string>>();
    std::unique_ptr<ScreenDriver> ui;

    void SetUp() override {
        app.signIn();
        app.server->onData("POST", reportsPath, R"({"report_id": "rep1"})");
    }
    // Without a second argument the current user is unknown, so no comment counts as their own and
    // each row offers "Report".
    void show(std::vector<CommunityComment> comments, std::optional<std::string> me = std::nullopt) {
        CommentsScreen screen;
        screen.comments = std::move(comments);
        screen.currentUserId = std::move(me);
        screen.taps = taps;
        ui = app.show(View(screen), {390, 1400});
        ui->settle();
    }
    // The index counts report buttons and not rows, because the user's own comments have none. A
    // failed assertion here ends only this helper, not the test that called it.
    void report(int row = 0) {
        ui->tap(withKey("community.action_report").nth(row));
        ASSERT_TRUE(ui->exists(withKey("community.report_comment_reason_title").inTopLayer()));
    }
};

} // namespace

TEST_F(CommunityCommentPiecesTest, RepliesAreIndentedAndCannotBeRepliedTo) {
    // The parent id of c2 is an empty string and still makes it a reply: what counts is that the
    // field is present, not what it holds.
    show({comment(R"("id": "c1", "author": {"display_name": "Ada"})"),
          comment(R"("id": "c2", "parent_comment_id": "", "author": {"display_name": "Bo"})")});
    const double top = ui->find(withLabel("Ada's profile picture")).frame().x;
    const double reply = ui->find(withLabel("Bo's profile picture")).frame().x;
    // Both avatars are measured, so the result is the indent itself, whatever padding the screen
    // adds around the rows.
    EXPECT_DOUBLE_EQ(reply - top, 24);
    EXPECT_EQ(ui->count(withKey("email.reply")), 1u);
}

TEST_F(CommunityCommentPiecesTest, OwnCommentsOfferDeleteOthersReport) {
    show({comment(R"("id": "c1", "author_id": "me")"), comment(R"("id": "c2", "author_id": "you")"), comment(R"("id": "c3")")}, "me");
    // c1 belongs to "me" and offers delete. c2 has another author and c3 has none, so both offer
    // report, which makes two.
    EXPECT_EQ(ui->count(withKey("common.delete")), 1u);
    EXPECT_EQ(ui->count(withKey("community.action_report")), 2u);
    ui->tap(withKey("common.delete"));
    // Reply sets screen state and writes nothing to the log, so the log must still hold the
    // deletion alone.
    ui->tap(withKey("email.reply").nth(1));
    EXPECT_EQ(*taps, (std::vector<std::string>{"delete c1"}));
}

TEST_F(CommunityCommentPiecesTest, AnUnknownUserOwnsNoComment) {
    struct Case {
        std::optional<std::string> authorId;
        std::optional<std::string> me;
        bool own;
    };
    // The last case matters most: two empty optionals compare equal, so a plain comparison would
    // hand comments without an author to a user who is not known.
    const std::vector<Case> cases = {
        {"me", "me", true}, {"me", "you", false}, {std::nullopt, "me", false}, {"me", std::nullopt, false}, {std::nullopt, std::nullopt, false}};
    for (const auto& c : cases) {
        auto record = comment(R"("id": "c1")");
        record.authorId = c.authorId;
        EXPECT_EQ(postcomments::isOwnComment(record, c.me), c.own);
    }
}

TEST_F(CommunityCommentPiecesTest, AMissingAuthorIsTheTundoer) {
    show({comment(R"("id": "c1", "body_text": "Hello", "created_at": "2026-03-15T02:00:00.123Z")"),
          comment(R"("id": "c2", "author": {"display_name": "ada"})")});
    // The default name is used for the name, the avatar label and the initial "T" alike. The
    // initial is upper case even when the name is not, as "ada" gives "A".
    EXPECT_TRUE(ui->exists(withKey("home.community_default_author")));
    EXPECT_TRUE(ui->exists(withLabel("Tundoer's profile picture")));
    EXPECT_TRUE(ui->exists(withText("T")));
    EXPECT_TRUE(ui->exists(withText("A")));
    EXPECT_TRUE(ui->exists(withText("Hello")));
    // This row prints the server's timestamp as it came, fraction and all.
    EXPECT_TRUE(ui->exists(withText("2026-03-15T02:00:00.123Z")));
}

TEST_F(CommunityCommentPiecesTest, SixChipsWithTheirCountsAndTheUsersOwnMarked) {
    // The two comments cover both sides: c1 has a count and a choice among the six chips, while
    // "wow" is not one of them, either as a count or as the user's choice.
    show({comment(R"("id": "c1", "reaction_counts": {"fire": 3, "wow": 9}, "my_reaction": "fire")"),
          comment(R"("id": "c2", "my_reaction": "wow")")});
    // These are the five chips other than fire. All of them appear on both rows at zero, because a
    // missing count is shown and not hidden.
    for (const char* zero : {"\u2764\uFE0F 0", "\U0001F602 0", "\U0001F389 0", "\U0001F44F 0", "\U0001F91D 0"})
        EXPECT_EQ(ui->count(withText(zero)), 2u) << zero;
    EXPECT_TRUE(ui->exists(withText("\U0001F525 3")));
    EXPECT_TRUE(ui->exists(withText("\U0001F525 0")));
    // The nine belongs to "wow", which has no chip, so that count may appear nowhere.
    EXPECT_FALSE(ui->exists(containingText("9")));
    auto chip = [](const std::string& label) { return ofKind(ViewKind::button) && withLabel(label); };
    EXPECT_TRUE(ui->find(chip("\U0001F525 3")).isSelected());
    EXPECT_FALSE(ui->find(chip("\U0001F525 0")).isSelected());
    // A reaction that is not one of the six marks no chip.
    int selected = 0;
    // Each selected button adds one. The sum also covers reply and report buttons, so exactly one
    // in the whole screen is marked.
    for (auto& button : ui->findAll(ofKind(ViewKind::button))) selected += button.isSelected();
    EXPECT_EQ(selected, 1);
    ui->tap(withText("\U0001F525 3"));
    // Index 1 is the chip on c2. The log then shows that chips report a slug, "laugh" here, and
    // not their emoji.
    ui->tap(withText("\U0001F602 0").nth(1));
    EXPECT_EQ(*taps, (std::vector<std::string>{"react c1 fire", "react c2 laugh"}));
}

TEST_F(CommunityCommentPiecesTest, ASubmittedReportCarriesItsReasonAndTrimmedDetails) {
    struct Case {
        std::optional<std::string> reason;  // the option picked; none keeps "Spam"
        std::string details;
        std::string body;
    };
    // Details are trimmed at both ends, while the two spaces inside "rude  words" are kept. When
    // nothing is left, as with the blanks in the second case, the details key is left out of the
    // request.
    const std::vector<Case> cases = {
        {std::nullopt, "",
         R"({"reason":"spam","surface":"community_comment_card","target_id":"c1","target_type":"community_comment"})"},
        {"Hate speech", " \n\t ",
         R"({"reason":"hate","surface":"community_comment_card","target_id":"c1","target_type":"community_comment"})"},
        {"Off-topic", "\n  rude  words \n",
         R"({"details":"rude  words","reason":"off_topic","surface":"community_comment_card","target_id":"c1","target_type":"community_comment"})"},
    };
    show({comment(R"("id": "c1")")});
    for (const auto& c : cases) {
        report();
        // The same screen serves all the cases, so this proves that each opening starts over at
        // "Spam" with empty details and does not keep the previous choice.
        EXPECT_TRUE(ui->find(withText("Spam").inTopLayer()).isSelected());
        EXPECT_EQ(ui->find(withKey("report.details_placeholder").inTopLayer()).value(), "");
        if (c.reason) ui->pick(ofKind(ViewKind::picker).inTopLayer(), *c.reason);
        if (!c.details.empty()) ui->typeText(withKey("report.details_placeholder").inTopLayer(), c.details);
        ui->tap(withKey("common.submit"));
        EXPECT_FALSE(ui->exists(withKey("community.report_comment_reason_title")));
        EXPECT_EQ(app.server->last("POST", reportsPath).body, std::optional<std::string>(c.body));
        EXPECT_TRUE(ui->exists(withText("Comment reported")));
    }
}

TEST_F(CommunityCommentPiecesTest, CancelSendsNothingAndSavingBlocksASecondSubmit) {
    show({comment(R"("id": "c1")")});
    report();
    ui->tap(withKey("common.cancel"));
    EXPECT_FALSE(ui->exists(withKey("community.report_comment_reason_title")));
    EXPECT_EQ(app.server->count("POST", reportsPath), 0);

    report();
    // Without the hold the request would finish at once and the disabled button could not be seen.
    // The second tap is made in that state and must not send another request.
    app.server->hold("POST", reportsPath);
    ui->tap(withKey("common.submit"));
    EXPECT_FALSE(ui->find(withKey("common.submit")).isEnabled());
    ui->tap(withKey("common.submit"));
    app.server->release("POST", reportsPath);
    ui->settle();
    // The cancelled sheet sent nothing and the repeated tap added nothing, so one request is the
    // total for the whole test.
    EXPECT_EQ(app.server->count("POST", reportsPath), 1);
    EXPECT_FALSE(ui->exists(withKey("common.submit")));
}

TEST_F(CommunityCommentPiecesTest, ARefusedReportShowsTheErrorAndStillCloses) {
    show({comment(R"("id": "c1")")});
    // The first report succeeds so that a success line is already standing when the second one
    // fails.
    report();
    ui->tap(withKey("common.submit"));
    ASSERT_TRUE(ui->exists(withText("Comment reported")));
    // Takes over from the accepting rule of the setup for the reports that follow.
    app.server->onError("POST", reportsPath, 429, "rate_limited", "Too many reports");
    report();
    ui->tap(withKey("common.submit"));
    EXPECT_FALSE(ui->exists(withKey("community.report_comment_reason_title")));
    EXPECT_TRUE(ui->exists(withText("Too many reports")));
    // The success line is not touched by a failure.
    EXPECT_TRUE(ui->exists(withText("Comment reported")));
}

TEST_F(CommunityCommentPiecesTest, TheSuccessLineLastsThreeSecondsFromTheFirstReport) {
    show({comment(R"("id": "c1")")});
    report();
    ui->tap(withKey("common.submit"));
    // The first report starts the clock at zero and the second comes at two seconds. The line is
    // still there at 2.999 seconds and gone at 3.000, so the second report does not extend it.
    ui->advance(2s);
    report();
    ui->tap(withKey("common.submit"));
    ui->advance(999ms);
    EXPECT_TRUE(ui->exists(withIdentifier("success")));
    ui->advance(1ms);
    EXPECT_FALSE(ui->exists(withIdentifier("success")));
}

TEST_F(CommunityCommentPiecesTest, TheTimerLeavesANewerTextAlone) {
    // Plain shared values stand behind the bindings in place of a screen, so the test can change
    // the text between the report and the end of its timer.
    auto shared = std::make_shared<std::optional<std::string>>();
    auto errors = std::make_shared<std::optional<std::string>>("old failure");
    Binding<std::optional<std::string>> success([shared] { return *shared; }, [shared](const std::optional<std::string>& v) { *shared = v; });
    Binding<std::optional<std::string>> error([errors] { return *errors; }, [errors](const std::optional<std::string>& v) { *errors = v; });
    // Returns when the request is done and does not wait for the three seconds, which is why the
    // success text can still be read on the next line. The old error has been cleared by then.
    platform::runBlocking(postcomments::reportCommunityComment(app.services, comment(R"("id": "c1")"), "spam", "", error, success));
    EXPECT_EQ(*shared, std::optional<std::string>("Comment reported"));
    EXPECT_FALSE(errors->has_value());
    *shared = "Comment posted";
    // Lets the timer run out. It clears the line only while its own text is there, so "Comment
    // posted" survives.
    app.runtime.advance(3s);
    EXPECT_EQ(*shared, std::optional<std::string>("Comment posted"));
}
