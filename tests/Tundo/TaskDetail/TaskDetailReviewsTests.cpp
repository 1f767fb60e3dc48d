// Reviews, reports and bundle suggestions on the task detail screen: the
// bodies they send, their checks, what they clear, the submitted review
// card and the section of similar tasks.

#include "tests/Tundo/TaskDetail/TaskDetailModelHarness.h"
#include "tests/Tundo/TaskDetail/TaskDetailScreen.h"

#include "Tundo/Shell/Route.h"
#include "Tundo/TaskDetail/SubmittedReviewCard.h"
#include "Tundo/Theme/ThemeColors.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// A finished agreement, a1, seen by someone who is not the owner. The review form is offered for
// such a detail, and a1 is the id in the review paths expected below.
const std::string kCompleted = R"({"task": {"id": "t1", "status": "completed"}, "is_owner": false,
    "agreement": {"id": "a1", "status": "completed"}})";

} // namespace

TEST(TaskDetailReviews, AReviewNeedsARatingAndSendsOnlyWhatWasGiven) {
    TaskDetailModelHarness none(kCompleted);
    // Calling the model directly gets round the screen's disabled button, so this exercises the
    // model's own rating check.
    none.run(none.model->submitReview("a1"));
    EXPECT_EQ(none.notice(), "error: Select a rating.");
    // An empty request list also shows that building the harness loads nothing, so the load counts
    // below start from zero, not from one as on the screen.
    EXPECT_TRUE(none.app.server->requests().empty());

    struct Case {
        std::string comment;
        int communication, punctuality, quality, value;
        std::string body;
    };
    // An attribute left at 0 counts as not given: 5, 0, 3, 0 sends communication and quality
    // alone. A blank comment drops its key, while "attributes" stays even when it is empty.
    for (const Case& c : std::vector<Case>{
             {"  Great work \n", 5, 0, 3, 0, R"({"rating":4,"comment":"Great work","attributes":{"communication":5,"quality":3}})"},
             {" \n ", 0, 0, 0, 0, R"({"rating":4,"attributes":{}})"},
         }) {
        TaskDetailModelHarness h(kCompleted);
        h.app.server->onData("POST", "/api/agreements/a1/reviews", "{}");
        h.model->reviewRating = 4;
        h.model->reviewComment = c.comment;
        h.model->reviewCommunication = c.communication;
        h.model->reviewPunctuality = c.punctuality;
        h.model->reviewQuality = c.quality;
        h.model->reviewValue = c.value;
        h.run(h.model->submitReview("a1"));
        EXPECT_EQ(h.body("POST", "/api/agreements/a1/reviews"), c.body);
        EXPECT_EQ(h.notice(), "success: Review submitted.");
        EXPECT_EQ(*h.model->reviewRating, 0);
        EXPECT_EQ(*h.model->reviewComment, "");
        // Ratings are not negative, so a sum of 0 means both were cleared; the first case had set
        // them to 5 and 3.
        EXPECT_EQ(*h.model->reviewCommunication + *h.model->reviewQuality, 0);
        // This one load is the reload after the review was accepted.
        EXPECT_EQ(h.loads(), 1);
    }

    TaskDetailModelHarness refused(kCompleted);
    refused.app.server->onError("POST", "/api/agreements/a1/reviews", 409, "conflict", "Already reviewed");
    refused.model->reviewRating = 2;
    refused.model->reviewComment = std::string("Late");
    refused.run(refused.model->submitReview("a1"));
    EXPECT_EQ(refused.notice(), "error: Already reviewed");
    // A refused review keeps its inputs, so the user can try again without entering them anew, and
    // nothing is reloaded.
    EXPECT_EQ(*refused.model->reviewRating, 2);
    EXPECT_EQ(*refused.model->reviewComment, "Late");
    EXPECT_EQ(refused.loads(), 0);
}

TEST(TaskDetailReviews, TheInlineFormOnTheScreenAndTheReviewItLeaves) {
    TaskDetailScreen screen;
    screen.show(kCompleted);
    screen.app.server->onData("POST", "/api/agreements/a1/reviews", "{}");
    EXPECT_FALSE(screen.ui->find(withText("Submit review")).isEnabled());
    // The answer is swapped before submitting, so that the reload after the review brings
    // "my_review". That is what turns the form into the card.
    screen.answer(R"({"task": {"id": "t1", "status": "completed"}, "agreement": {"id": "a1", "status": "completed"},
                      "my_review": {"rating": 4, "comment": "Tidy"}})");
    // Several elements may carry this label; the first belongs to the overall rating, as the body
    // below shows with a rating of 4 and no attributes.
    screen.ui->tap(withLabel("4 stars").first());
    screen.ui->tap(withText("Submit review"));
    EXPECT_EQ(screen.body("POST", "/api/agreements/a1/reviews"), R"({"rating":4,"attributes":{}})");
    EXPECT_EQ(screen.alertText(), "Success: Review submitted.");
    EXPECT_TRUE(screen.ui->exists(withText("Your review")));
    EXPECT_TRUE(screen.ui->exists(withText("Overall rating: 4/5")));
    EXPECT_FALSE(screen.ui->exists(withText("Submit review")));
}

TEST(TaskDetailReviews, TheSubmittedReviewShowsOnlyWhatItHolds) {
    AppHarness app;
    struct Case {
        std::string json;
        std::vector<std::string> texts;
    };
    // The card prints what it was given: a rating of 7 is not capped at 5, and " Kind " keeps its
    // spaces. A missing rating or a comment of nothing but whitespace leaves out its line.
    for (const Case& c : std::vector<Case>{{R"({"rating": 7, "comment": " Kind "})", {"Your review", "Overall rating: 7/5", " Kind "}},
                                           {R"({"comment": " \n"})", {"Your review"}},
                                           {"{}", {"Your review"}}}) {
        auto ui = app.show(View(SubmittedReviewCard(TundoCoders::decode<AgreementReview>(c.json))));
        ui->settle();
        for (const auto& text : c.texts) EXPECT_TRUE(ui->exists(withText(text))) << c.json << " " << text;
        // Comparing the count of texts catches extra lines, such as a rating line for a review
        // that has no rating, which the checks for existence would miss.
        EXPECT_EQ(ui->count(ofKind(ViewKind::text)), c.texts.size()) << c.json;
    }
}

TEST(TaskDetailReviews, AnAgreementWithoutAnIdMakesTheReviewFormDoNothing) {
    TaskDetailScreen screen;
    // The agreement exists, so the form is shown and can be filled in, but there is no id to build
    // the review path from. The tap then ends without a call and without a notice.
    screen.show(R"({"task": {"id": "t1", "status": "completed"}, "agreement": {"status": "completed"}})");
    screen.ui->tap(withLabel("5 stars").first());
    screen.ui->tap(withText("Submit review"));
    EXPECT_EQ(screen.app.server->count("POST", "/api/agreements/*/reviews"), 0);
    EXPECT_EQ(screen.alertText(), "none");
}

TEST(TaskDetailReports, AReportNeedsAReasonAndDetailsBeyondLineBreaks) {
    TaskDetailModelHarness h(kCompleted);
    h.model->showReport = true;
    // The first pair lacks a reason, the second has details made of line breaks alone; each must
    // be enough to stop the report.
    for (auto [reason, details] : std::vector<std::pair<std::string, std::string>>{{"", "Spam link"}, {"spam", "\n\n"}}) {
        h.model->reportReason = reason;
        h.model->reportDetails = details;
        h.run(h.model->submitReport());
        EXPECT_TRUE(h.app.server->requests().empty()) << reason;
        // Unlike a review without a rating, this refusal is silent: no notice appears and the
        // dialog stays open.
        EXPECT_EQ(h.notice(), "none");
        EXPECT_TRUE(*h.model->showReport);
    }
}

TEST(TaskDetailReports, AReportOfTheTaskFromTheMenu) {
    TaskDetailScreen screen;
    screen.show(kCompleted);
    ASSERT_TRUE(screen.ui->chooseMenuItem(withLabel("Task options"), "Report task"));
    screen.ui->tap(withText("Taking this off Tundo"));
    screen.ui->typeText(withKey("task_report.explain"), "\n");
    EXPECT_TRUE(screen.ui->find(withText("Submit")).isEnabled()) << "the dialog counts line breaks as content";
    screen.ui->tap(withText("Submit"));
    // The enabled button is not the last check: submitting looks at the details again, finds no
    // content in the line break and sends nothing.
    EXPECT_EQ(screen.app.server->count("POST", "/api/reports"), 0);
    EXPECT_TRUE(screen.ui->exists(withKey("task_report.why")));

    screen.ui->replaceText(withKey("task_report.explain"), "  Asked to pay cash \n");
    screen.app.server->onError("POST", "/api/reports", 500, "server_error", "Reports are down", 1);
    screen.ui->tap(withText("Submit"));
    EXPECT_EQ(screen.alertText(), "Error: Reports are down");
    screen.dismissAlert();
    EXPECT_TRUE(screen.ui->exists(withKey("task_report.why"))) << "the dialog stays with what was entered";

    // Cancelling hides the dialog but does not clear the inputs, so opening it again brings the
    // text back. A report that went through does clear them, as the end of this test checks.
    screen.ui->tap(withText("Cancel"));
    EXPECT_FALSE(screen.ui->exists(withKey("task_report.why")));
    ASSERT_TRUE(screen.ui->chooseMenuItem(withLabel("Task options"), "Report task"));
    EXPECT_EQ(screen.ui->find(withKey("task_report.explain")).value(), "  Asked to pay cash \n");

    screen.app.server->onData("POST", "/api/reports", R"({"report_id": "rep1"})");
    screen.ui->tap(withText("Submit"));
    // The chosen label "Taking this off Tundo" travels as the code "off_platform", and the details
    // are trimmed.
    EXPECT_EQ(screen.body("POST", "/api/reports"),
              R"({"details":"Asked to pay cash","reason":"off_platform","target_id":"t1","target_type":"task"})");
    EXPECT_FALSE(screen.ui->exists(withKey("task_report.why")));
    EXPECT_EQ(screen.alertText(), "Success: Report submitted.");
    EXPECT_EQ(screen.loads(), 1) << "a report does not reload the task";

    screen.dismissAlert();
    ASSERT_TRUE(screen.ui->chooseMenuItem(withLabel("Task options"), "Report task"));
    EXPECT_EQ(screen.ui->find(withKey("task_report.explain")).value(), "");
}

TEST(TaskDetailReports, AnAnswerWithoutTheReportIdIsAFailure) {
    TaskDetailModelHarness h(kCompleted);
    // The call itself succeeds, but an answer without "report_id" counts as a failure, so the
    // dialog and its inputs must survive. A review, by contrast, accepts an empty object.
    h.app.server->onData("POST", "/api/reports", "{}");
    h.model->showReport = true;
    h.model->reportReason = std::string("spam");
    h.model->reportDetails = std::string("Ads");
    h.run(h.model->submitReport());
    EXPECT_TRUE(*h.model->noticeIsError);
    EXPECT_TRUE(*h.model->showReport);
    EXPECT_EQ(*h.model->reportReason, "spam");
}

TEST(TaskDetailBundle, SimilarTasksListTheServersSuggestionsAndOpenThem) {
    TaskDetailScreen screen;
    // Each entry covers other gaps. t2 has no currency, so its price reads "$120 CAD"; t3 has no
    // title, so a dash stands in, and 12.5 is written as "$12.50 USD". The third has no id, no
    // amount and no poster name.
    screen.app.server->onData("GET", TaskDetailScreen::bundlePath, R"({"suggestions": [
        {"id": "t2", "title": "Paint the shed", "comp": {"amount": 120}, "posted_by": {"display_name": "Bo"}},
        {"id": "t3", "comp": {"amount": 12.5, "currency": "USD"}, "posted_by": {"display_name": ""}},
        {"title": "Rake leaves", "comp": {}, "posted_by": {}}]})");
    screen.show(R"({"task": {"id": "t1", "status": "open"}})");
    auto& ui = *screen.ui;
    EXPECT_TRUE(ui.exists(withText("Similar nearby tasks")));
    EXPECT_TRUE(ui.exists(withText("Paint the shed")));
    EXPECT_TRUE(ui.exists(withText("by Bo")));
    EXPECT_TRUE(ui.exists(withText("$120 CAD")));
    // `std::get` throws if the style holds anything but a plain colour, so this checks the kind of
    // style as well as its value.
    EXPECT_EQ(std::get<Color>(ui.find(withText("$120 CAD")).foregroundStyle()), tundoSuccess());
    EXPECT_TRUE(ui.exists(withText("\u2014")));
    EXPECT_TRUE(ui.exists(withText("by ")));
    EXPECT_TRUE(ui.exists(withText("$12.50 USD")));
    // An empty name still gets its "by " line, but a missing one gets none, so three suggestions
    // give two such lines.
    EXPECT_EQ(ui.count(withKey("task.by")), 2u);

    ui.tap(withText("Paint the shed"));
    EXPECT_EQ(*screen.app.navigationPath->path, (std::vector<Route>{Route::taskDetail("t2")}));
    // Going back empties the path again; otherwise the comparison below would find two routes.
    ui.back();
    ui.tap(withText("Rake leaves"));
    // A suggestion without an id can still be tapped, and its route carries an empty id.
    EXPECT_EQ(*screen.app.navigationPath->path, (std::vector<Route>{Route::taskDetail("")}));
}

TEST(TaskDetailBundle, AFailedOrEmptyAnswerShowsNoSectionAndKeepsEarlierOnes) {
    // A missing list and an empty one must look the same: no section at all.
    for (const char* answer : {"{}", R"({"suggestions": []})"}) {
        TaskDetailScreen screen;
        screen.app.server->onData("GET", TaskDetailScreen::bundlePath, answer);
        screen.show(R"({"task": {"id": "t1", "status": "open"}})");
        EXPECT_FALSE(screen.ui->exists(withKey("task.similar_nearby"))) << answer;
    }
    TaskDetailScreen screen;
    screen.app.server->onData("GET", TaskDetailScreen::bundlePath, R"({"suggestions": [{"id": "t2", "title": "Paint"}]})");
    screen.show(R"({"task": {"id": "t1", "status": "open"}})");
    // Set after the first suggestions have arrived, so the fetch made on coming back is the one
    // that fails.
    screen.app.server->onError("GET", TaskDetailScreen::bundlePath, 500, "server_error", "Search is down");
    screen.app.navigationPath->push(Route::wallet());
    screen.ui->settle();
    screen.ui->back();
    // The second call shows that the failing fetch really went out; without it, the kept
    // suggestion below would prove nothing.
    EXPECT_EQ(screen.app.server->count("GET", TaskDetailScreen::bundlePath), 2);
    EXPECT_TRUE(screen.ui->exists(withText("Paint")));
    EXPECT_EQ(screen.alertText(), "none");
}
