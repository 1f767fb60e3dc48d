/*
 * Checks how review records are read from JSON, written back and compared. Most checks are table
 * rows: a row carries the function to run along with its input and the expected text, so one
 * parameterized body serves several record types. Decoding answers "ok" or a fault kind with the
 * path of the offending value, encoding answers the exact body, and comparing answers "equal" or
 * "different". The standalone tests look at decoded fields, such as the text of a response, which
 * those outcome strings can't show.
 */
#include <gtest/gtest.h>

#include "RecordCases.h"
#include "TundoCoreModel/ReviewRecords.h"

namespace tundo {
namespace {

using namespace record_cases;

class ReviewDecoding : public testing::TestWithParam<DecodeCase> {};

// Paths in the outcome use the record's camelCase names whatever the JSON spelling was: a null in
// "media_urls" is reported at mediaUrls[1].
TEST_P(ReviewDecoding, FailsTheWholeAnswerOrNothing) {
    EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome);
}

// The response is a bare string: anything else in its place fails the review
// and the whole list, however many good reviews stand beside it.
const DecodeCase reviewDecodingResponse[] = {
    DecodeCase{faultOf<ReviewListEnvelope>, R"({"reviews":[{"response":"Thanks!"},{"response":""}]})", "ok"},
    DecodeCase{faultOf<ReviewListEnvelope>, R"({"reviews":[{"response":null},{}]})", "ok"},
    DecodeCase{faultOf<ReviewListEnvelope>,
               R"({"reviews":[{"id":"ok"},{"response":{"text":"Thanks","responded_at":"2025-05-01"}}]})",
               "type mismatch at reviews[1].response"},
    DecodeCase{faultOf<ReviewListEnvelope>, R"({"reviews":[{"response":["Thanks"]}]})",
               "type mismatch at reviews[0].response"},
    DecodeCase{faultOf<ReviewListEnvelope>, R"({"reviews":[{"response":5}]})",
               "type mismatch at reviews[0].response"},
    DecodeCase{faultOf<ReviewListEnvelope>, R"({"reviews":[{"response":true}]})",
               "type mismatch at reviews[0].response"}};
// Without a name generator the cases are numbered by position, so a row inserted in the middle
// renames the ones after it.
INSTANTIATE_TEST_SUITE_P(Response, ReviewDecoding, testing::ValuesIn(reviewDecodingResponse));

// A whole number may be written with a fraction of zero, so 3.0 is a valid count, while 4.5 is
// corrupted data and "5" in quotes is a type mismatch. The request needs its rating, and a missing
// key and an explicit null are different faults.
const DecodeCase reviewDecodingFields[] = {
    DecodeCase{faultOf<ReviewDocument>, R"({"verified":1})", "type mismatch at verified"},
    DecodeCase{faultOf<ReviewDocument>, R"({"verified":"true"})", "type mismatch at verified"},
    DecodeCase{faultOf<ReviewDocument>, R"({"helpful_count":3.0})", "ok"},
    DecodeCase{faultOf<ReviewDocument>, R"({"rating":4.5})", "data corrupted at rating"},
    DecodeCase{faultOf<ReviewDocument>, R"({"attributes":{"quality":"5"}})", "type mismatch at attributes.quality"},
    DecodeCase{faultOf<ReviewDocument>, R"({"media_urls":["a",null]})", "value not found at mediaUrls[1]"},
    DecodeCase{faultOf<ReviewsEnvelope>, R"({"given":[{"rating":"5"}]})", "type mismatch at given[0].rating"},
    DecodeCase{faultOf<CreateReviewRequest>, R"({"comment":"Great"})", "key not found at rating"},
    DecodeCase{faultOf<CreateReviewRequest>, R"({"rating":null})", "value not found at rating"},
    DecodeCase{faultOf<CreateReviewRequest>, R"({"rating":4.5})", "data corrupted at rating"}};
INSTANTIATE_TEST_SUITE_P(Fields, ReviewDecoding, testing::ValuesIn(reviewDecodingFields));

TEST(ReviewDocument, AResponseIsItsTextAlone) {
    auto review = TundoCoders::decode<ReviewDocument>(R"({"_id":"rv1","rating":5,"response":"Thanks!"})");
    // Stops the test here if the response is absent, before the lines below dereference it.
    ASSERT_TRUE(review.response);
    EXPECT_EQ(review.response->text, "Thanks!");
    EXPECT_FALSE(review.response->respondedAt);
    // The identifier is read from "_id" but written as "id", and the response goes out as a bare
    // string again.
    EXPECT_EQ(TundoCoders::encode(review), R"({"id":"rv1","rating":5,"response":"Thanks!"})");

    auto empty = TundoCoders::decode<ReviewDocument>(R"({"response":""})");
    // An empty string is a response that is present with empty text; only null or a missing key
    // leaves it absent.
    EXPECT_EQ(empty.response, ReviewResponse{""});
    EXPECT_FALSE(TundoCoders::decode<ReviewDocument>(R"({"response":null})").response);
    EXPECT_EQ(TundoCoders::encode(TundoCoders::decode<ReviewDocument>(R"({"response":null})")), "{}");
}

// The JSON form of a response is one string, so there is no place for its time, and a response
// without text becomes null. That differs from an absent response, whose key is left out.
TEST(ReviewResponse, WritesNullWithoutTextAndNeverItsTime) {
    ReviewDocument review;
    review.response = ReviewResponse{std::nullopt, "2025-05-01T12:00:00Z"};
    EXPECT_EQ(TundoCoders::encode(review), R"({"response":null})");
    review.response = ReviewResponse{"Merci", "2025-05-01T12:00:00Z"};
    EXPECT_EQ(TundoCoders::encode(review), R"({"response":"Merci"})");
    // What is written reads back as the same text, without the time.
    auto back = TundoCoders::decode<ReviewDocument>(TundoCoders::encode(review));
    EXPECT_EQ(back.response, ReviewResponse{"Merci"});
}

TEST(ReviewDocument, PhotosAreItsMediaAddresses) {
    auto withNone = TundoCoders::decode<ReviewDocument>("{}");
    EXPECT_FALSE(withNone.photos());
    auto withEmpty = TundoCoders::decode<ReviewDocument>(R"({"media_urls":[]})");
    ASSERT_TRUE(withEmpty.photos());
    EXPECT_TRUE(withEmpty.photos()->empty());
    auto withTwo = TundoCoders::decode<ReviewDocument>(
        R"({"mediaUrls":["https://cdn/b.jpg","https://cdn/a.jpg"],"reviewerId":"u1","other_user_photo":"p"})");
    // Addresses keep the order sent, b before a. The extra parentheses stop the commas inside the
    // braces from splitting the macro's arguments.
    EXPECT_EQ(withTwo.photos(), (std::vector<std::string>{"https://cdn/b.jpg", "https://cdn/a.jpg"}));
    EXPECT_EQ(withTwo.reviewerId, "u1");
    EXPECT_EQ(withTwo.otherUserPhoto, "p");
    // An empty object gives attributes that are present with no rating set.
    EXPECT_EQ(TundoCoders::decode<ReviewDocument>(R"({"attributes":{}})").attributes, ReviewAttributes{});
}

class ReviewEncoding : public testing::TestWithParam<EncodeCase> {};

TEST_P(ReviewEncoding, WritesExactlyThePresentFields) { EXPECT_EQ(GetParam().encode(), GetParam().json); }

// The initializers are positional: rating, comment, attributes, media addresses. Empty text and an
// empty list are written, std::nullopt is not.
const EncodeCase reviewEncodingBodies[] = {
    encodes("ratingOnly", CreateReviewRequest{5, std::nullopt, std::nullopt, std::nullopt}, R"({"rating":5})"),
    encodes("withPhotos",
            CreateReviewRequest{4, "Tidy work", std::nullopt,
                                std::vector<std::string>{"https://cdn/2.jpg", "https://cdn/1.jpg"}},
            R"({"rating":4,"comment":"Tidy work","media_urls":["https://cdn/2.jpg","https://cdn/1.jpg"]})"),
    encodes("qualityOnly",
            CreateReviewRequest{3, std::nullopt, ReviewAttributes{std::nullopt, std::nullopt, 4, std::nullopt},
                                std::nullopt},
            R"({"rating":3,"attributes":{"quality":4}})"),
    encodes("everySubRating", CreateReviewRequest{5, "", ReviewAttributes{5, 4, 3, 2}, std::vector<std::string>{}},
            R"({"rating":5,"comment":"","attributes":{"communication":5,"punctuality":4,"quality":3,"value":2},)"
            R"("media_urls":[]})")};
// Names the cases after their first argument, so those must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Bodies, ReviewEncoding, testing::ValuesIn(reviewEncodingBodies),
                         [](const auto& info) { return std::string(info.param.name); });

class ReviewComparing : public testing::TestWithParam<CompareCase> {};

TEST_P(ReviewComparing, EqualRecordsHashAlike) {
    EXPECT_EQ(GetParam().compare(GetParam().a, GetParam().b), GetParam().outcome);
}

// An empty list or text differs from a missing one, an unknown key has no effect on equality, and
// the order of addresses counts.
const CompareCase reviewComparingPairs[] = {
    CompareCase{comparisonOf<ReviewsEnvelope>, R"({"given":[]})", R"({})", "different"},
    CompareCase{comparisonOf<ReviewDocument>, R"({"response":""})", R"({})", "different"},
    CompareCase{comparisonOf<ReviewDocument>, R"({"response":"a"})", R"({"response":"a","extra":1})", "equal"},
    CompareCase{comparisonOf<ReviewDocument>, R"({"media_urls":["a","b"]})", R"({"media_urls":["b","a"]})",
                "different"}};
INSTANTIATE_TEST_SUITE_P(Pairs, ReviewComparing, testing::ValuesIn(reviewComparingPairs));

}  // namespace
}  // namespace tundo
