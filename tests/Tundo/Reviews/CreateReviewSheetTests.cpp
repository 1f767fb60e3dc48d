// The review sheet: the body of the review, the two phases of a submission
// (create, then one attach call per photo), and what is sent again after a
// partial failure.

#include "Tundo/Reviews/CreateReviewSheet.h"

#include "TundoCoreModel/ReviewRecords.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/SheetHost.h"

#include <gtest/gtest.h>

#include <regex>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Opens the review sheet over a host view, fills it in and checks what reaches a scripted server
// and whether the sheet closes. Submitting posts the review here, with the slash of the agreement
// id "a/1" escaped. When photos wait, the sheet then looks up the new review's id among the user's
// own reviews and sends each photo to that id. Whatever has succeeded is remembered between
// attempts, so a later submit goes on from the step that failed.
constexpr const char* kCreate = "/api/agreements/a%2F1/reviews";

// Without bytes the item keeps its identifier but has no data, like a picked photo that couldn't
// be loaded.
PhotoPickerItem photo(const std::string& id, std::optional<std::string> bytes) {
    PhotoPickerItem item;
    item.itemIdentifier = id;
    if (bytes) item.data = std::make_shared<const std::vector<std::uint8_t>>(bytes->begin(), bytes->end());
    return item;
}

class CreateReviewSheetTest : public ::testing::Test {
protected:
    CreateReviewSheetTest() {
        app.signIn();
        app.server->onData("POST", kCreate, R"({"success": true})");
        // The create answer has no id, so the sheet takes it from this list. The second entry
        // shows that the first one is used: attach calls go to r9, not to "old".
        app.server->onData("GET", "/api/reviews/mine", R"({"given": [{"id": "r9"}, {"id": "old"}]})");
        app.server->onData("POST", "/api/reviews/r9/media", R"({"success": true})");
    }

    // Answers that matter while the sheet opens have to be queued before this call; those for
    // submitting can follow later.
    std::unique_ptr<ScreenDriver> show() {
        auto ui = app.show(SheetHost([] { return View(CreateReviewSheet("a/1")); }));
        ui->settle();
        return ui;
    }

    bool sheetOpen(ScreenDriver& ui) { return !ui.presentations().empty(); }
    // Limited to the top layer so that it can only match the sheet, not the host beneath it.
    platform::ui::testing::Query submitButton() { return withKey("common.submit").inTopLayer(); }

    AppHarness app;
};

} // namespace

TEST_F(CreateReviewSheetTest, AnUntouchedReviewIsFiveStarsWithEmptyAttributesAndClosesTheSheet) {
    auto ui = show();
    ASSERT_TRUE(sheetOpen(*ui));
    EXPECT_EQ(ui->navigation().titleKey, "review.title");
    ui->tap(submitButton());
    EXPECT_EQ(app.server->last("POST", kCreate).body, R"({"rating":5,"attributes":{}})");
    // With no photo waiting there is no need for the review's id, so the lookup is left out.
    EXPECT_EQ(app.server->count("GET", "/api/reviews/mine"), 0);
    EXPECT_FALSE(sheetOpen(*ui));
}

TEST_F(CreateReviewSheetTest, StarsSubRatingsAndTheComment) {
    auto ui = show();
    // Five star buttons a row: the overall row, then communication, punctuality, quality, value.
    ui->tap(withLabel("2 stars").nth(0));
    // Each row has one button with this label, so the index picks the row: 1 is communication, and
    // 4 below is value.
    ui->tap(withLabel("3 stars").nth(1));
    ui->tap(withLabel("1 star").nth(4));
    // The two rows left alone fill no star, and they are also missing from the attributes sent
    // below.
    EXPECT_EQ(ui->count(withSystemImage("star.fill")), 2u + 3u + 1u);
    // A comment of spaces isn't treated as empty; it's sent exactly as typed.
    ui->typeText(withKey("review.comment_placeholder"), "  ");
    ui->tap(submitButton());
    EXPECT_EQ(app.server->last("POST", kCreate).body,
              R"({"rating":2,"comment":"  ","attributes":{"communication":3,"value":1}})");
}

TEST_F(CreateReviewSheetTest, TheCommentIsCutAtTwoThousandCharacters) {
    auto ui = show();
    // The text is replaced in one go, as a paste would do, so the limit has to cut long input and
    // not just stop further typing.
    ui->replaceText(withKey("review.comment_placeholder"), std::string(2100, 'x'));
    ui->tap(submitButton());
    EXPECT_EQ(app.server->last("POST", kCreate).body, R"({"rating":5,"comment":")" + std::string(2000, 'x') + R"(","attributes":{}})");
}

TEST_F(CreateReviewSheetTest, PhotosAreAttachedOneByOneAndOnlyFailuresAreSentAgain) {
    auto ui = show();
    // The middle photo has no data and is left out, so two attach calls are expected, not three.
    ui->pickPhotos({photo("a", "AAAA"), photo("none", std::nullopt), photo("b", "BBBB")});
    // The failing second attach: a lasting refusal under a one-time success.
    app.server->onError("POST", "/api/reviews/r9/media", 500, "server_error", "storage down");
    // The answer with a count is used up first: "AAAA" is accepted, then "BBBB" meets the refusal.
    app.server->onData("POST", "/api/reviews/r9/media", R"({"success": true})", 1);
    ui->tap(submitButton());

    EXPECT_EQ(app.server->count("POST", kCreate), 1);
    EXPECT_EQ(app.server->count("GET", "/api/reviews/mine"), 1);
    auto attaches = app.server->requestsTo("POST", "/api/reviews/r9/media");
    ASSERT_EQ(attaches.size(), 2u);
    // Each photo is a multipart file part with a generated name in UUID form, so the test matches
    // the pattern instead of a fixed name.
    const std::regex part(R"(name="file"; filename="review-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\.jpg"\r\n)"
                          R"(Content-Type: image/jpeg\r\n\r\n)");
    EXPECT_TRUE(std::regex_search(*attaches[0].body, part));
    EXPECT_NE(attaches[0].body->find("AAAA"), std::string::npos);
    EXPECT_NE(attaches[1].body->find("BBBB"), std::string::npos);
    EXPECT_TRUE(sheetOpen(*ui));
    EXPECT_TRUE(ui->exists(containingText("photos couldn't be attached")));

    // Stars changed now are not sent: the review is posted already.
    ui->tap(withLabel("1 star").nth(0));
    // Replaces the lasting refusal, so the photo left over can go through this time.
    app.server->onData("POST", "/api/reviews/r9/media", R"({"success": true})");
    ui->tap(submitButton());
    EXPECT_EQ(app.server->count("POST", kCreate), 1);
    // The id found in the first attempt is kept, so there is no second lookup.
    EXPECT_EQ(app.server->count("GET", "/api/reviews/mine"), 1);
    attaches = app.server->requestsTo("POST", "/api/reviews/r9/media");
    // Two calls from before and one new: the photo already accepted isn't sent twice.
    ASSERT_EQ(attaches.size(), 3u);
    EXPECT_NE(attaches[2].body->find("BBBB"), std::string::npos);
    EXPECT_FALSE(sheetOpen(*ui));
}

TEST_F(CreateReviewSheetTest, NoReviewIdFoundKeepsThePhotosAndLooksAgainNextTime) {
    // Four ways to end up without an id: an empty list, no list, an entry that has no id, and a
    // failing call.
    for (const char* answer : {R"({"given": []})", R"({})", R"({"given": [{"rating": 5}]})", "fail"}) {
        SCOPED_TRACE(answer);
        // A new harness for each answer starts the request counts at 0, which the exact counts
        // below rely on.
        AppHarness fresh;
        fresh.signIn();
        fresh.server->onData("POST", kCreate, R"({"success": true})");
        if (std::string(answer) == "fail") fresh.server->onError("GET", "/api/reviews/mine", 500, "server_error", "x");
        else fresh.server->onData("GET", "/api/reviews/mine", answer);
        auto ui = fresh.show(SheetHost([] { return View(CreateReviewSheet("a/1")); }));
        ui->settle();
        ui->pickPhotos({photo("a", "AAAA")});
        ui->tap(withKey("common.submit").inTopLayer());
        // The wildcard covers any id, so an attach call to a wrong or empty one would be counted
        // as well.
        EXPECT_EQ(fresh.server->count("POST", "/api/reviews/*/media"), 0);
        EXPECT_TRUE(ui->exists(containingText("photos couldn't be attached")));
        // The lookup's own error text stays hidden; the user sees only the message about the
        // photos.
        EXPECT_FALSE(ui->exists(withText("x")));

        fresh.server->onData("GET", "/api/reviews/mine", R"({"given": [{"id": "r2"}]})");
        fresh.server->onData("POST", "/api/reviews/r2/media", R"({"success": true})");
        ui->tap(withKey("common.submit").inTopLayer());
        EXPECT_EQ(fresh.server->count("POST", kCreate), 1);
        // No id was stored the first time, so the lookup runs again, while the review itself is
        // still posted just once.
        EXPECT_EQ(fresh.server->count("GET", "/api/reviews/mine"), 2);
        EXPECT_EQ(fresh.server->count("POST", "/api/reviews/r2/media"), 1);
        EXPECT_TRUE(ui->presentations().empty());
    }
}

TEST_F(CreateReviewSheetTest, AFailedCreateKeepsTheFormAndIsRepeated) {
    // The refusal lasts for one call; the second submit then gets the fixture's success.
    app.server->onError("POST", kCreate, 409, "conflict", "Already reviewed", 1);
    auto ui = show();
    ui->typeText(withKey("review.comment_placeholder"), "Great");
    ui->tap(submitButton());
    EXPECT_TRUE(ui->exists(withText("Already reviewed")));
    EXPECT_EQ(ui->find(withKey("review.comment_placeholder")).value(), "Great");
    EXPECT_TRUE(ui->find(submitButton()).isEnabled());

    ui->tap(submitButton());
    // A create that failed is repeated in full, unlike one that succeeded before its photos
    // failed.
    EXPECT_EQ(app.server->count("POST", kCreate), 2);
    EXPECT_FALSE(sheetOpen(*ui));
}

TEST_F(CreateReviewSheetTest, WhileSubmittingTheButtonSaysSoAndIsOff) {
    // The hold keeps the create call open, so the busy state can be seen before the sheet closes.
    app.server->hold("POST", kCreate);
    auto ui = show();
    ui->tap(submitButton());
    EXPECT_TRUE(ui->exists(withKey("common.submitting").inTopLayer()));
    EXPECT_FALSE(ui->find(withKey("common.submitting").inTopLayer()).isEnabled());
    // Cancel stays usable while the request is in flight.
    EXPECT_TRUE(ui->find(withKey("common.cancel").inTopLayer()).isEnabled());
    app.server->release("POST", kCreate);
    ui->settle();
    EXPECT_FALSE(sheetOpen(*ui));
}

TEST_F(CreateReviewSheetTest, AtMostFivePhotosWait) {
    auto ui = show();
    ui->pickPhotos({photo("1", "1"), photo("2", "2"), photo("3", "3")});
    ui->pickPhotos({photo("4", "4"), photo("5", "5"), photo("6", "6")});  // only two more fit
    // With five photos waiting the picker is turned off, so the limit holds for later picks as
    // well.
    EXPECT_FALSE(ui->find(ofKind(ViewKind::photosPicker).inTopLayer()).isEnabled());
    ui->tap(submitButton());
    // Of the six photos picked, five are kept, each with its own call.
    EXPECT_EQ(app.server->count("POST", "/api/reviews/r9/media"), 5);
}

TEST_F(CreateReviewSheetTest, CancelClosesAtOnce) {
    auto ui = show();
    ui->tap(withKey("common.cancel").inTopLayer());
    EXPECT_FALSE(sheetOpen(*ui));
    EXPECT_EQ(app.server->count("POST", kCreate), 0);
}

TEST_F(CreateReviewSheetTest, StarLabels) {
    EXPECT_EQ(starsCountLabel(1).resolve(), "1 star");
    EXPECT_EQ(starsCountLabel(4).resolve(), "4 stars");
}

TEST_F(CreateReviewSheetTest, AttributeNamesStayOnOneLineBesideTheirStarsOnANarrowScreen) {
    // The five stars keep their width; a name that does not fit beside them
    // is drawn smaller instead of being broken inside the word.
    auto ui = app.show(SheetHost([] { return View(CreateReviewSheet("a/1")); }), {340, 844});
    ui->settle();
    // The shortest name serves as the measure of one line.
    const double oneLine = ui->find(withKey("review.attr_value")).frame().height;
    for (const char* key : {"review.attr_communication", "review.attr_punctuality", "review.attr_quality"}) {
        SCOPED_TRACE(key);
        // A name drawn smaller is lower than the measure, hence "at most" and not "equal"; one
        // broken over two lines would be higher.
        EXPECT_LE(ui->find(withKey(key)).frame().height, oneLine);
    }
}
