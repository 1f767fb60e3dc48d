/*
 * Checks the generic answer envelope, whose ok, data and error fields are each optional, with a
 * single record, a list and a map as its data. A field may be absent without affecting the others,
 * but one that is present and does not fit fails the entire answer. The error and meta records are
 * also checked on their own.
 */
#include <gtest/gtest.h>

#include "TundoCoreModel/ApiEnvelope.h"
#include "Coding/TestRecords.h"

namespace tundo {
namespace {

using testing_records::Item;
using Envelope = ApiEnvelope<Item>;

TEST(ApiEnvelope, DecodesEachFieldIndependently) {
    auto e = TundoCoders::decode<Envelope>(R"({"ok":false,"data":null,"error":{"code":"not_found","message":"No"}})");
    EXPECT_EQ(e.ok, false);
    EXPECT_FALSE(e.data);
    EXPECT_EQ(e.error, (ApiError{"not_found", "No"}));

    auto okOnly = TundoCoders::decode<Envelope>(R"({"ok":true})");
    EXPECT_EQ(okOnly.ok, true);
    EXPECT_FALSE(okOnly.data || okOnly.error);

    auto empty = TundoCoders::decode<Envelope>("{}");
    EXPECT_FALSE(empty.ok || empty.data || empty.error);
}

TEST(ApiEnvelope, DataThatDoesNotFitFailsTheAnswerWhateverOkSays) {
    // A failed answer gets no leniency: data is still decoded when ok is false, and "yes" is not a
    // boolean.
    EXPECT_THROW((void)TundoCoders::decode<Envelope>(R"({"ok":false,"data":{"urgent":"yes"}})"), DecodingError);
    EXPECT_THROW((void)TundoCoders::decode<ApiEnvelope<ApiError>>(R"({"ok":false,"data":{"code":"x"}})"),
                 DecodingError);
}

TEST(ApiEnvelope, AnErrorWithoutMessageFailsTheWholeEnvelope) {
    // The exception is caught by hand because the test also needs its kind and path, which
    // EXPECT_THROW does not hand back.
    try {
        (void)TundoCoders::decode<Envelope>(R"({"ok":false,"error":{"code":"x"}})");
        // Reached only if decoding did not throw.
        FAIL();
    } catch (const DecodingError& e) {
        EXPECT_EQ(e.kind(), DecodingError::Kind::keyNotFound);
        EXPECT_EQ(e.path(), "error.message");
    }
    EXPECT_THROW((void)TundoCoders::decode<Envelope>(R"({"error":{"code":null,"message":"m"}})"), DecodingError);
}

TEST(ApiEnvelope, DataMayBeAListOrAMap) {
    auto list = TundoCoders::decode<ApiEnvelope<std::vector<Item>>>(R"({"ok":true,"data":[{"id":"a"},{}]})");
    ASSERT_TRUE(list.data);
    EXPECT_EQ(list.data->size(), 2u);
    auto map = TundoCoders::decode<ApiEnvelope<std::map<std::string, bool>>>(
        R"({"ok":true,"data":{"user_name":true}})");
    // Map keys are data and not field names, so user_name must stay in snake case.
    EXPECT_EQ(map.data, (std::map<std::string, bool>{{"user_name", true}}));
    EXPECT_THROW((void)TundoCoders::decode<ApiEnvelope<std::vector<Item>>>(R"({"data":[{},null]})"), DecodingError);
}

TEST(ApiError, EncodesAndDecodes) {
    ApiError error{"rate_limited", "Slow down"};
    EXPECT_EQ(TundoCoders::encode(error), R"({"code":"rate_limited","message":"Slow down"})");
    EXPECT_EQ(TundoCoders::decode<ApiError>(TundoCoders::encode(error)), error);
}

TEST(ApiMeta, DecodesFromAnEmptyObject) {
    EXPECT_EQ(TundoCoders::decode<ApiMeta>("{}"), ApiMeta{});
    EXPECT_EQ(TundoCoders::decode<ApiMeta>(R"({"q":"plumb","count":3})"), (ApiMeta{"plumb", 3}));
    // The count is a whole number, so 3.5 is refused.
    EXPECT_THROW((void)TundoCoders::decode<ApiMeta>(R"({"count":3.5})"), DecodingError);
}

}  // namespace
}  // namespace tundo
