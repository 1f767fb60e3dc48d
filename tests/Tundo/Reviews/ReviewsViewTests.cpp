// The reviews screen: tabs, the rating summary, the star filter, the cards
// with their Reply and Edit, and the reply and edit sheets.

#include "Tundo/Reviews/ReviewsView.h"

#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/ColorPrinting.h"
#include "tests/Tundo/Support/LocaleScope.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Drives the reviews screen against a scripted server and checks both what it draws and what it
// sends. The fixture signs in and registers one load answer plus a success for each of the two
// writes; a test replaces an answer where it needs another one, shows the view and acts through
// queries on text, label or key. A successful reply or edit closes its sheet and loads the lists
// again, so the number of GET requests tells a reload from a local change. Two tests skip the
// screen and call the view's own methods on decoded reviews.
constexpr const char* kReviews = R"({
  "received": [
    {"id": "r1", "rating": 5, "comment": "Great work", "other_user_name": "Ana Maria Lopez", "verified": true,
     "created_at": "2024-05-01T09:30:00Z", "attributes": {"communication": 4, "quality": 0, "value": 5},
     "media_urls": ["https://cdn.test/1.png", "not a url", "https://cdn.test/2.png"]},
    {"id": "r2", "rating": 4, "other_user_name": "sam", "response": "Thanks!"},
    {"id": "r3", "rating": 4, "comment": "", "response": ""},
    {"id": "r4", "comment": "No stars"}],
  "given": [
    {"id": "g1", "rating": 3, "comment": "Fine", "other_user_name": "Kit Park", "response": "Noted"}]})";

class ReviewsViewTest : public ::testing::Test {
protected:
    ReviewsViewTest() {
        app.signIn();
        // The four received reviews differ in what they lack: r1 is complete, r2 has a response
        // but no comment, r3 has empty strings and no name, r4 has neither rating nor name. Many
        // expected counts below depend on this mix, so a review added here changes the tab titles,
        // the average and the number of Reply buttons.
        app.server->onData("GET", "/api/reviews/mine", kReviews);
        app.server->onData("POST", "/api/reviews/*/response", R"({"success": true})");
        app.server->onData("PATCH", "/api/reviews/*", R"({"success": true})");
    }

    // Settling lets the first load finish, so a test starts with the lists on screen. A test that
    // holds the GET beforehand gets the loading state back instead.
    std::unique_ptr<ScreenDriver> show() {
        auto ui = app.show(ReviewsView{}, {390, 2400});
        ui->settle();
        return ui;
    }

    std::size_t cards(ScreenDriver& ui) { return ui.count(withSystemImage("star.fill") || withSystemImage("star")) / 5; }

    // Fixes the language and time zone that expected texts such as "May 1, 2024" rely on. As it is
    // declared before the harness, it is in force while the harness is built and ends after the
    // harness is gone.
    LocaleScope locale{"en_US", "UTC"};
    AppHarness app;
};

} // namespace

TEST_F(ReviewsViewTest, TheReceivedTabWithItsSummary) {
    // The hold must come before show(), or settling would already bring the answer and the spinner
    // could not be seen.
    app.server->hold("GET", "/api/reviews/mine");
    auto ui = show();
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", "/api/reviews/mine");
    ui->settle();

    EXPECT_TRUE(ui->exists(withText("Received (4)")));
    EXPECT_TRUE(ui->exists(withText("Given (1)")));
    // 13 / 3 rated reviews.
    EXPECT_TRUE(ui->exists(withText("4.3")));
    EXPECT_TRUE(ui->exists(withLabel("Average rating 4.3 out of 5")));
    EXPECT_TRUE(ui->exists(withText("4 reviews")));
    // The loading spinner is of the same kind as the histogram bars, so exactly five means one bar
    // per star value and no spinner left.
    EXPECT_EQ(ui->count(ofKind(ViewKind::progress)), 5u);
    std::vector<std::string> counts;
    for (auto& c : ui->findAll(withKey("reviews.histogram_count"))) counts.push_back(c.text());
    EXPECT_EQ(counts, (std::vector<std::string>{"1", "2", "0", "0", "0"}));  // 5 stars down to 1
}

// Calls the two calculations on a bare view, without a server. A review without a rating is left
// out of the mean, so 5, 4, 4 and a missing one give 13 / 3 and not 13 / 4.
TEST_F(ReviewsViewTest, AveragesAndCounts) {
    struct Case {
        const char* received;
        double average;
        // Ordered from 1 star up to 5, the reverse of the histogram on screen: two fours and one
        // five are {0, 0, 0, 2, 1}.
        std::array<std::int64_t, 5> counts;
    };
    // Ratings outside 1 to 5 enter the mean but fall in no bucket: 0 and 6 average 3.0 while all
    // the counts stay zero. With nothing rated the mean is 0.0, so there is no division by zero.
    const Case cases[] = {
        {R"([{"rating": 5}, {"rating": 4}, {"rating": 4}, {}])", 13.0 / 3, {0, 0, 0, 2, 1}},
        {R"([{"rating": 0}, {"rating": 6}])", 3.0, {0, 0, 0, 0, 0}},
        {R"([{}])", 0.0, {0, 0, 0, 0, 0}},
        {R"([])", 0.0, {0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        ReviewsView view;
        view.received = TundoCoders::decode<std::vector<ReviewDocument>>(c.received);
        // A one-star given review would lower the mean and fill the first bucket if the
        // calculations looked beyond the received list.
        view.given = TundoCoders::decode<std::vector<ReviewDocument>>(R"([{"rating": 1}])");
        EXPECT_DOUBLE_EQ(view.averageRating(), c.average) << c.received;
        EXPECT_EQ(view.starCounts(), c.counts) << c.received;
    }
}

TEST_F(ReviewsViewTest, StarsOfTheSummaryRoundTheUnroundedMean) {
    struct Case {
        const char* received;
        const char* printed;
        std::size_t filled;
    };
    // Both cases print 4.5 yet fill different numbers of stars. 4 and 5 have a mean of exactly
    // 4.5, which rounds up to 5 stars; 27 fours and 24 fives give 228 / 51, about 4.47, which
    // rounds to 4. Rounding the printed 4.5 instead would fill 5 in both.
    const Case cases[] = {{R"([{"rating": 4}, {"rating": 5}])", "4.5", 5},
                          {R"([{"rating": 4}, {"rating": 4}, {"rating": 5}, {"rating": 5}, {"rating": 4}, {"rating": 5},
                               {"rating": 4}, {"rating": 4}, {"rating": 5}, {"rating": 5}, {"rating": 4}, {"rating": 4},
                               {"rating": 5}, {"rating": 5}, {"rating": 4}, {"rating": 4}, {"rating": 5}, {"rating": 4},
                               {"rating": 5}, {"rating": 4}, {"rating": 5}, {"rating": 4}, {"rating": 5}, {"rating": 4},
                               {"rating": 5}, {"rating": 4}, {"rating": 5}, {"rating": 4}, {"rating": 5}, {"rating": 4},
                               {"rating": 5}, {"rating": 4}, {"rating": 5}, {"rating": 4}, {"rating": 5}, {"rating": 4},
                               {"rating": 5}, {"rating": 4}, {"rating": 5}, {"rating": 4}, {"rating": 5}, {"rating": 4},
                               {"rating": 5}, {"rating": 4}, {"rating": 5}, {"rating": 4}, {"rating": 5}, {"rating": 4},
                               {"rating": 5}, {"rating": 4}, {"rating": 4}])",
                           "4.5", 4}};  // 4.49...
    for (const auto& c : cases) {
        // A new harness for each case gives every pass its own server answer and its own screen.
        AppHarness fresh;
        fresh.signIn();
        fresh.server->onData("GET", "/api/reviews/mine", std::string(R"({"received": )") + c.received + "}");
        auto ui = fresh.show(ReviewsView{}, {390, 800});
        ui->settle();
        ASSERT_TRUE(ui->exists(withText(c.printed)));
        auto label = ui->find(withLabel(std::string("Average rating ") + c.printed + " out of 5"));
        // Review cards draw the same star image, so the summary's stars are picked out by height:
        // those whose top lies less than 20 points from the top of the label that carries the
        // average.
        std::size_t filled = 0;
        for (auto& star : ui->findAll(withSystemImage("star.fill")))
            if (std::abs(star.frame().y - label.frame().y) < 20) ++filled;
        EXPECT_EQ(filled, c.filled) << c.received;
    }
}

// One filter serves both tabs: 3 stars leaves the Received tab empty, and after the switch the
// same choice still matches the one given review, rated 3.
TEST_F(ReviewsViewTest, TheStarFilterAppliesToEitherTabAndSurvivesTheSwitch) {
    auto ui = show();
    ui->tap(withText("4 ★"));
    EXPECT_TRUE(ui->exists(withText("sam")));
    EXPECT_FALSE(ui->exists(withText("Great work")));
    EXPECT_TRUE(ui->exists(withText("4.3")));  // the summary ignores the filter

    ui->tap(withText("3 ★"));
    EXPECT_TRUE(ui->exists(withKey("reviews.empty_received")));
    ui->pick(ofKind(ViewKind::picker), "Given (1)");
    EXPECT_TRUE(ui->exists(withText("Fine")));
    EXPECT_FALSE(ui->exists(withText("4.3")));  // no summary on the Given tab
    ui->tap(withText("2 ★"));
    EXPECT_TRUE(ui->exists(withKey("reviews.empty_given")));
    EXPECT_TRUE(ui->exists(withLabel("No reviews")));
    ui->pick(ofKind(ViewKind::picker), "Received (4)");
    EXPECT_TRUE(ui->find(withLabel("2 ★")).isSelected());
    // Neither the filter nor the tab switch fetches anything; the first load stays the single one.
    EXPECT_EQ(app.server->count("GET", "/api/reviews/mine"), 1);
}

// Names of several words are cut to the first word and the last initial, while a one-word name
// stays as written, lower case included. A missing rating reads as 0 out of 5.
TEST_F(ReviewsViewTest, TheCardOfAReceivedReview) {
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("Ana L.")));
    EXPECT_TRUE(ui->exists(withText("May 1, 2024")));
    EXPECT_TRUE(ui->exists(withText("A")));  // no photo: the initial, as written
    EXPECT_TRUE(ui->exists(withText("s")));
    EXPECT_TRUE(ui->exists(withLabel("5 out of 5 stars, verified")));
    EXPECT_TRUE(ui->exists(withLabel("4 out of 5 stars")));
    EXPECT_TRUE(ui->exists(withLabel("0 out of 5 stars")));
    EXPECT_EQ(ui->count(withKey("reviews.verified")), 1u);
    // r1 lists three media entries, but the one that is not a URL gets no picture.
    EXPECT_EQ(ui->count(withLabel("Review evidence")), 2u);
    // Sub-ratings: communication and value only, in that order.
    EXPECT_TRUE(ui->exists(withText("4/5")));
    EXPECT_TRUE(ui->exists(withText("5/5")));
    // A sub-rating of 0 is hidden just like a missing one: r1 has quality 0 and no punctuality at
    // all.
    EXPECT_FALSE(ui->exists(withKey("reviews.attr_qual")));
    EXPECT_FALSE(ui->exists(withKey("reviews.attr_punct")));
    EXPECT_LT(ui->find(withKey("reviews.attr_comm")).frame().x, ui->find(withKey("reviews.attr_value")).frame().x);
    // Without a name: the em dash, and U as the initial.
    EXPECT_EQ(ui->count(withText("—")), 2u);
    EXPECT_EQ(ui->count(withText("U")), 2u);
    // Reply on every received review without a non-empty response; none on Edit.
    EXPECT_EQ(ui->count(withKey("email.reply")), 3u);
    EXPECT_EQ(ui->count(withKey("reviews.your_reply")), 1u);
    EXPECT_TRUE(ui->exists(withText("Thanks!")));
    EXPECT_FALSE(ui->exists(withKey("common.edit")));
}

TEST_F(ReviewsViewTest, AGivenReviewShowsItsResponseAndEditButNeverReply) {
    auto ui = show();
    ui->pick(ofKind(ViewKind::picker), "Given (1)");
    EXPECT_TRUE(ui->exists(withText("Noted")));
    EXPECT_TRUE(ui->exists(withKey("reviews.your_reply")));
    EXPECT_TRUE(ui->exists(withKey("common.edit")));
    EXPECT_FALSE(ui->exists(withKey("email.reply")));
}

// Follows a reply from the blank check to the reload. Spaces and tabs alone leave Send disabled,
// yet the text that passes goes out untrimmed, with the blanks around it. The sheet's title uses
// the full name, not the shortened one from the card.
TEST_F(ReviewsViewTest, ReplyingToAReview) {
    auto ui = show();
    ui->tap(withKey("email.reply").first());
    ASSERT_EQ(ui->presentations().size(), 1u);
    EXPECT_TRUE(ui->exists(withText("Reply to Ana Maria Lopez").inTopLayer()));
    EXPECT_TRUE(ui->exists(withKey("reviews.original_review").inTopLayer()));
    auto send = withKey("common.send").inTopLayer();
    EXPECT_FALSE(ui->find(send).isEnabled());
    ui->typeText(withKey("reviews.your_reply").inTopLayer(), " \t ");
    EXPECT_FALSE(ui->find(send).isEnabled());
    ui->replaceText(withKey("reviews.your_reply").inTopLayer(), " Thank you! ");
    // Stalls the reload that follows the POST, so the next checks see the moment between them: the
    // sheet has closed and the message is up before new lists arrive.
    app.server->hold("GET", "/api/reviews/mine");
    ui->tap(send);
    EXPECT_EQ(app.server->last("POST", "/api/reviews/r1/response").body, R"({"response":" Thank you! "})");
    EXPECT_TRUE(ui->presentations().empty());
    EXPECT_TRUE(ui->exists(withText("Reply posted")));
    EXPECT_EQ(ui->find(withText("Reply posted")).foregroundStyle(), ShapeStyle(tundoPrimary()));
    app.server->release("GET", "/api/reviews/mine");
    ui->settle();
    EXPECT_EQ(app.server->count("GET", "/api/reviews/mine"), 2);
    // The message outlives the reload, so loading must not clear it.
    EXPECT_TRUE(ui->exists(withText("Reply posted")));
}

// A missing field and an empty one differ here. No name gives the neutral title, while an empty
// name is inserted as it is and leaves "Reply to " with nothing after it. The quote depends on the
// comment being present: the first review has a rating but no comment and gets none, the second
// has an empty comment and gets one.
TEST_F(ReviewsViewTest, TheReplySheetsHeaderAndQuote) {
    app.server->onData("GET", "/api/reviews/mine", R"({"received": [
        {"id": "a", "rating": 2}, {"id": "b", "other_user_name": "", "comment": ""}]})");
    auto ui = show();
    ui->tap(withKey("email.reply").nth(0));
    EXPECT_TRUE(ui->exists(withText("Reply to this review").inTopLayer()));
    EXPECT_FALSE(ui->exists(withKey("reviews.original_review").inTopLayer()));
    ui->tap(withKey("common.cancel").inTopLayer());
    ui->tap(withKey("email.reply").nth(1));
    EXPECT_TRUE(ui->exists(withText("Reply to ").inTopLayer()));
    EXPECT_TRUE(ui->exists(withKey("reviews.original_review").inTopLayer()));
    EXPECT_TRUE(ui->exists(withLabel("0 out of 5 stars").inTopLayer()));
}

// The blank check strips spaces and tabs but not line breaks, so "\n" enables Send. Text over the
// limit is cut to its first 1000 characters, not refused.
TEST_F(ReviewsViewTest, ALineBreakReplyIsSentAndALongOneIsCut) {
    auto ui = show();
    ui->tap(withKey("email.reply").first());
    ui->replaceText(withKey("reviews.your_reply").inTopLayer(), "\n");
    EXPECT_TRUE(ui->find(withKey("common.send").inTopLayer()).isEnabled());
    ui->replaceText(withKey("reviews.your_reply").inTopLayer(), std::string(1500, 'r'));
    EXPECT_EQ(ui->find(withKey("reviews.your_reply").inTopLayer()).value(), std::string(1000, 'r'));
}

// An error keeps the sheet and the typed text, so the user can try again. The message is looked
// for after Cancel, on the screen below, and no reload follows the failure.
TEST_F(ReviewsViewTest, AFailedReplyKeepsTheSheetAndNamesTheErrorOnTheScreen) {
    app.server->onError("POST", "/api/reviews/r1/response", 403, "forbidden", "You already replied");
    auto ui = show();
    ui->tap(withKey("email.reply").first());
    ui->typeText(withKey("reviews.your_reply").inTopLayer(), "Thanks");
    ui->tap(withKey("common.send").inTopLayer());
    EXPECT_EQ(ui->presentations().size(), 1u);
    EXPECT_EQ(ui->find(withKey("reviews.your_reply").inTopLayer()).value(), "Thanks");
    ui->tap(withKey("common.cancel").inTopLayer());
    EXPECT_TRUE(ui->exists(withText("You already replied")));
    EXPECT_EQ(app.server->count("GET", "/api/reviews/mine"), 1);
}

// beginEdit clamps what it reads to 1 to 5, and a missing overall rating becomes 5. A missing
// sub-rating takes the overall value after clamping.
TEST_F(ReviewsViewTest, EditingFillsTheFieldsFromTheReview) {
    struct Case {
        const char* review;
        std::int64_t rating, communication, punctuality, quality, value;
        const char* text;
    };
    // In the first case 7 becomes 5, communication 9 becomes 5, quality 0 becomes 1, and the two
    // absent sub-ratings take the overall 5. In the third the rating 0 becomes 1 and all four
    // sub-ratings follow it.
    const Case cases[] = {
        {R"({"id": "g", "rating": 7, "attributes": {"communication": 9, "quality": 0}})", 5, 5, 5, 1, 5, ""},
        {R"({"id": "g"})", 5, 5, 5, 5, 5, ""},
        {R"({"id": "g", "rating": 0, "comment": "ok"})", 1, 1, 1, 1, 1, "ok"},
        {R"({"id": "g", "rating": 3, "attributes": {"punctuality": 2}})", 3, 3, 2, 3, 3, ""},
    };
    for (const auto& c : cases) {
        ReviewsView view;
        view.beginEdit(TundoCoders::decode<ReviewDocument>(c.review));
        EXPECT_EQ(*view.editRating, c.rating) << c.review;
        EXPECT_EQ(*view.editCommunication, c.communication) << c.review;
        EXPECT_EQ(*view.editPunctuality, c.punctuality) << c.review;
        EXPECT_EQ(*view.editQuality, c.quality) << c.review;
        EXPECT_EQ(*view.editValue, c.value) << c.review;
        EXPECT_EQ(*view.editText, c.text) << c.review;
        EXPECT_TRUE(view.editTarget->has_value());
    }
}

// The comment is sent even when it is blank: spaces and a line break are trimmed to "", unlike a
// reply, which goes out as typed. g1 has no attributes, so three sub-ratings carry its overall 3
// and the tapped quality carries 5.
TEST_F(ReviewsViewTest, SavingAnEditSendsAllThreeKeys) {
    auto ui = show();
    ui->pick(ofKind(ViewKind::picker), "Given (1)");
    ui->tap(withKey("common.edit"));
    ASSERT_EQ(ui->presentations().size(), 1u);
    EXPECT_EQ(ui->find(withKey("reviews.edit_label").inTopLayer()).value(), "Fine");
    EXPECT_TRUE(ui->find(withLabel("Overall rating: 3 out of 5").inTopLayer()).isSelected());
    ui->tap(withLabel("Quality of work: 5 out of 5").inTopLayer());
    ui->replaceText(withKey("reviews.edit_label").inTopLayer(), "  \n ");
    ui->tap(withKey("common.save").inTopLayer());
    EXPECT_EQ(app.server->last("PATCH", "/api/reviews/g1").body,
              R"({"comment":"","rating":3,"attributes":{"communication":3,"punctuality":3,"quality":5,"value":3}})");
    EXPECT_TRUE(ui->presentations().empty());
    EXPECT_TRUE(ui->exists(withText("Review updated")));
    EXPECT_EQ(app.server->count("GET", "/api/reviews/mine"), 2);
}

// After the error Save is enabled again, so the edit can be repeated from the open sheet. The
// message is checked on the screen once the sheet is cancelled.
TEST_F(ReviewsViewTest, AFailedEditLeavesTheSheetOpen) {
    app.server->onError("PATCH", "/api/reviews/g1", 422, "invalid", "Too late to edit");
    auto ui = show();
    ui->pick(ofKind(ViewKind::picker), "Given (1)");
    ui->tap(withKey("common.edit"));
    ui->tap(withKey("common.save").inTopLayer());
    EXPECT_EQ(ui->presentations().size(), 1u);
    EXPECT_TRUE(ui->find(withKey("common.save").inTopLayer()).isEnabled());
    ui->tap(withKey("common.cancel").inTopLayer());
    EXPECT_TRUE(ui->exists(withText("Too late to edit")));
}

// Both write paths contain the review's id, so without one Send and Save make no request. The
// reply sheet then stays open, as the count of presentations shows.
TEST_F(ReviewsViewTest, AReviewWithoutAnIdSendsNothing) {
    app.server->onData("GET", "/api/reviews/mine", R"({"received": [{"rating": 4}], "given": [{"rating": 2}]})");
    auto ui = show();
    ui->tap(withKey("email.reply"));
    ui->typeText(withKey("reviews.your_reply").inTopLayer(), "hello");
    ui->tap(withKey("common.send").inTopLayer());
    EXPECT_EQ(ui->presentations().size(), 1u);
    ui->tap(withKey("common.cancel").inTopLayer());
    ui->pick(ofKind(ViewKind::picker), "Given (1)");
    ui->tap(withKey("common.edit"));
    ui->tap(withKey("common.save").inTopLayer());
    EXPECT_EQ(app.server->count("POST", "/api/reviews/*/response"), 0);
    EXPECT_EQ(app.server->count("PATCH", "/api/reviews/*"), 0);
    EXPECT_FALSE(ui->exists(withText("Review updated")));
}

TEST_F(ReviewsViewTest, LoadFailures) {
    // The final 1 limits the error to one request; the retry then gets the fixture's normal
    // answer.
    app.server->onError("GET", "/api/reviews/mine", 500, "server_error", "Reviews are down", 1);
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("Reviews are down")));
    ui->tap(withKey("common.retry"));
    EXPECT_TRUE(ui->exists(withText("Received (4)")));

    // Without a count the error stays in force. A failed refresh keeps the lists already shown and
    // hides its message, unlike a failed first load, which has nothing else to show.
    app.server->onError("GET", "/api/reviews/mine", 500, "server_error", "Reviews are down");
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("Received (4)")));
    EXPECT_FALSE(ui->exists(withText("Reviews are down")));
}

// A missing "received" key counts as an empty list and does not fail the load. With no received
// reviews the summary's count line is gone too.
TEST_F(ReviewsViewTest, AbsentListsAreEmpty) {
    app.server->onData("GET", "/api/reviews/mine", R"({"given": [{"id": "g1"}, {"id": "g2"}]})");
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("Received (0)")));
    EXPECT_TRUE(ui->exists(withText("Given (2)")));
    EXPECT_TRUE(ui->exists(withKey("reviews.empty_received")));
    EXPECT_FALSE(ui->exists(withKey("reviews.count")));
}
