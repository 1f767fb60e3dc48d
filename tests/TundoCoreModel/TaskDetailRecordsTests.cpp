/*
 * Checks decoding, encoding, equality and hashing of the task detail answer and the agreement
 * records nested in it. A stored JSON page is decoded and read field by field, and small inline
 * texts then cover absent values, faults deep in the tree and look-alike keys. A recurring rule is
 * that an absent value, an empty one and a zero are three different things. The last test decodes
 * the stored page on several threads at once and compares each result with one decoded beforehand.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "RecordTestSupport.h"
#include "TundoCoreModel/ApiEnvelope.h"
#include "TundoCoreModel/TaskDetailRecords.h"

namespace tundo {
namespace {

using namespace testing_support;

TEST(TaskDetailDocument, DecodesTheWholePageForOneViewer) {
    auto detail = TundoCoders::decode<TaskDetailDocument>(fixture("task_detail.json"));
    EXPECT_EQ(detail.task.id, "t1");
    EXPECT_EQ(detail.isOwner, true);
    // The size is asserted, not just expected, because the next line calls front(), which is
    // undefined on an empty list. The assertion on agreement below protects the dereferences after
    // it in the same way.
    ASSERT_EQ(detail.interested->size(), 1u);
    EXPECT_EQ(detail.interested->front().requestedAmount, 60.0);
    ASSERT_TRUE(detail.agreement);
    EXPECT_EQ(detail.agreement->terms->location->exactAddress, "12 Rue Rachel");
    EXPECT_EQ(detail.agreement->extensions->front().addedAmount, 10.0);
    EXPECT_EQ(detail.agreement->claim->amountCents, 1500);
    // The review itself is present and just its comment is missing, so absence is tracked at each
    // level.
    EXPECT_FALSE(detail.agreement->review->comment);
    EXPECT_TRUE(detail.agreements->empty());
    EXPECT_FALSE(detail.chatPartner);  // never taken from chatPartners
    EXPECT_FALSE(detail.myRequest);
    EXPECT_EQ(detail.myVouch->value, "yes");
    EXPECT_TRUE(roundTrips<TaskDetailDocument>(fixture("task_detail.json")));
}

TEST(TaskDetailDocument, OnlyATaskLeavesTheOtherFieldsAbsent) {
    auto detail = TundoCoders::decode<TaskDetailDocument>(
        R"({"task":{"id":"t1","posted_by":"u1"},"current_user_id":"u1","viewer_role":"poster"})");
    EXPECT_FALSE(detail.isOwner);  // not worked out from the poster's id
    // These are optionals, so the condition tests presence and not value: a hasRequested that was
    // present but false would fail this line too.
    EXPECT_FALSE(detail.hasRequested || detail.requestCount || detail.agreement || detail.agreements);
    // The task is a required member and is written even when it has no fields of its own, unlike
    // the optional members around it.
    EXPECT_EQ(TundoCoders::encode(TundoCoders::decode<TaskDetailDocument>(R"({"task":{}})")), R"({"task":{}})");
}

class TaskDetailFaults : public testing::TestWithParam<JsonCase> {};

// Decoding goes through ApiEnvelope, which is why each fault path below starts with data.
TEST_P(TaskDetailFaults, FailTheWholeAnswer) {
    EXPECT_EQ(faultOf<ApiEnvelope<TaskDetailDocument>>(GetParam().json), GetParam().outcome);
}

// Indexes count from zero, so interested[1] is the second entry. One bad value anywhere fails the
// whole answer, even when its neighbours are good. Rows without an ok key still report the fault
// inside data, so a missing ok does not hide it. An expense must have an id, whereas an empty task
// object is accepted.
INSTANTIATE_TEST_SUITE_P(
    Nesting, TaskDetailFaults,
    testing::Values(JsonCase{R"({"ok":true,"data":{}})", "key not found at data.task"},
                    JsonCase{R"({"ok":true,"data":{"task":null}})", "value not found at data.task"},
                    JsonCase{R"({"ok":true,"data":{"task":{"urgent":1}}})", "type mismatch at data.task.urgent"},
                    JsonCase{R"({"data":{"task":{},"interested":[{},{"requested_amount":"60"}]}})",
                             "type mismatch at data.interested[1].requestedAmount"},
                    JsonCase{R"({"data":{"task":{},"agreements":[{"final_credits":12.5}]}})",
                             "data corrupted at data.agreements[0].finalCredits"},
                    JsonCase{R"({"data":{"task":{},"agreement":{"expenses":[{"amount":1}]}}})",
                             "key not found at data.agreement.expenses[0].id"},
                    JsonCase{R"({"data":{"task":{},"agreement":{"schedule":{"selected_slot_ids":["s",null]}}}})",
                             "value not found at data.agreement.schedule.selectedSlotIds[1]"},
                    JsonCase{R"({"data":{"task":{},"chat_partners":[{"vouches":"3"}]}})",
                             "type mismatch at data.chatPartners[0].vouches"},
                    JsonCase{R"({"data":{"task":{},"agreement":{"task":"t1"}}})",
                             "type mismatch at data.agreement.task"},
                    JsonCase{R"({"data":{"task":{},"my_review":{"rating":4.5}}})",
                             "data corrupted at data.myReview.rating"}));

// ---- The agreement records that the task detail carries ---------------------

TEST(AgreementDocument, TellsApartAbsentAndEmptyNestedValues) {
    auto noTerms = TundoCoders::decode<AgreementDocument>("{}");
    auto emptyTerms = TundoCoders::decode<AgreementDocument>(R"({"terms":{}})");
    EXPECT_NE(noTerms, emptyTerms);
    auto emptySchedule = TundoCoders::decode<AgreementSchedule>("{}");
    auto emptyProposals = TundoCoders::decode<AgreementSchedule>(R"({"proposals":[]})");
    EXPECT_NE(emptySchedule, emptyProposals);
    // Unequal values may share a hash in general. This line asks for more: whether the list is
    // present must feed into the hash.
    EXPECT_NE(hashValue(emptySchedule), hashValue(emptyProposals));
}

TEST(AgreementDocument, KeysOfTwoFieldsStayApart) {
    // The keys taskId and taskID differ by case alone, and the field must take "t", not "x".
    // Likewise helper_id fills helperId while the helper object keeps its own id, h2.
    auto a = TundoCoders::decode<AgreementDocument>(
        R"({"_id":"a","taskId":"t","taskID":"x","helper_id":"h","helper":{"id":"h2"}})");
    EXPECT_EQ(a.id, "a");
    EXPECT_EQ(a.taskId, "t");
    EXPECT_EQ(a.helperId, "h");
    EXPECT_EQ(a.helper->id, "h2");
    AgreementDocument brief;
    brief.id = "a";
    brief.status = "completed";
    // Encoding writes id even though decoding also accepts _id, so input spelled _id does not come
    // back with the same key.
    EXPECT_EQ(TundoCoders::encode(brief), R"({"id":"a","status":"completed"})");
}

TEST(AgreementDocument, NegativeZeroEqualsZeroAndTheEnvelopeHashesAsItsAgreement) {
    auto a = TundoCoders::decode<AgreementEnvelope>(R"({"agreement":{"final_price":0.0}})");
    // 0.0 and -0.0 compare equal but have different bit patterns. A hash taken over the raw bits
    // would give equal records different hashes and break lookups in hashed containers.
    auto b = TundoCoders::decode<AgreementEnvelope>(R"({"agreement":{"final_price":-0.0}})");
    EXPECT_EQ(a, b);
    EXPECT_EQ(hashValue(a), hashValue(b));
    // The envelope adds nothing of its own to the hash of its one member.
    EXPECT_EQ(hashValue(a), hashValue(a.agreement));
    EXPECT_EQ(TundoCoders::encode(AgreementEnvelope{}), R"({"agreement":{}})");
    EXPECT_EQ(faultOf<AgreementEnvelope>("{}"), "key not found at agreement");
}

TEST(AgreementDocument, ExtensionsCompareInOrder) {
    auto a = TundoCoders::decode<AgreementDocument>(R"({"extensions":[{"id":"1"},{"id":"2"}]})");
    auto b = TundoCoders::decode<AgreementDocument>(R"({"extensions":[{"id":"2"},{"id":"1"}]})");
    EXPECT_NE(a, b);
}

TEST(TrustInfo, CountsAreIntegersAndRatingsNumbers) {
    // A whole number such as 4 is fine for a rating, but a count does not accept 3.5, as the next
    // line shows.
    EXPECT_EQ(TundoCoders::decode<TrustInfo>(R"({"vouch_yes":3,"avg_rating":4})").avgRating, 4.0);
    EXPECT_EQ(faultOf<TrustInfo>(R"({"vouch_yes":3.5})"), "data corrupted at vouchYes");
    // Zero votes is information that arrived; a missing count is not the same as 0.
    EXPECT_NE(TundoCoders::decode<TrustInfo>("{}"), TundoCoders::decode<TrustInfo>(R"({"vouch_yes":0})"));
}

}  // namespace
}  // namespace tundo

namespace tundo {
namespace {

// Four threads make 200 passes each, 800 in all. The JSON text and the expected record are built
// before the threads start and are only read afterwards, so the coders are what is exercised
// concurrently.
TEST(SharedCoders, ServeManyThreadsAtOnce) {
    const std::string json = testing_support::fixture("task_detail.json");
    const auto expected = TundoCoders::decode<TaskDetailDocument>(json);
    std::vector<std::thread> threads;
    // All the threads increment this counter, so a plain int would be a data race.
    std::atomic<int> mismatches{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                auto detail = TundoCoders::decode<TaskDetailDocument>(json);
                // The first comparison checks decoding; the second checks that encoding and
                // decoding again gives the same record. If the first fails, the second is skipped,
                // so a pass adds at most one mismatch.
                if (detail != expected || TundoCoders::decode<TaskDetailDocument>(TundoCoders::encode(detail)) != expected)
                    ++mismatches;
            }
        });
    // Joining has to come before the counter is read, and before the locals the lambda captured by
    // reference go away. Destroying a thread that is still joinable would also end the program.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
}  // namespace tundo
