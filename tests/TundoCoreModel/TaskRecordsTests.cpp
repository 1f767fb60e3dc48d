/*
 * Checks how task records, the answers that wrap them and their payment terms are decoded and
 * encoded. A stored realistic task is read first, then small inline texts isolate one rule at a
 * time. Values are kept as they arrive: absent stays absent, an empty list stays a list, and text
 * is not turned into numbers. Tables of JSON texts with expected outcomes cover the faults, where
 * one bad element fails the whole list. The terms tests at the end also fix the exact text written
 * for two kinds of payment.
 */
#include <gtest/gtest.h>

#include "RecordTestSupport.h"
#include "TundoCoreModel/TaskRecords.h"

namespace tundo {
namespace {

using namespace testing_support;

TEST(TaskDocument, DecodesARealisticTaskAndIgnoresUnknownMembers) {
    auto task = TundoCoders::decode<TaskDocument>(fixture("task.json"));
    EXPECT_EQ(task.id, "65f1c0ffee0000000000a1b2");
    EXPECT_EQ(task.city, "Montréal");
    ASSERT_TRUE(task.location);
    EXPECT_EQ(task.location->approxArea, "Plateau-Mont-Royal");
    EXPECT_EQ(task.comp->amount, 65.0);
    EXPECT_EQ(task.comp->pricingType, "hourly");
    EXPECT_EQ(task.helper->trust->avgRating, 4.9);
    EXPECT_EQ(task.time->estimatedMinutes, 90);
    // Asserting the size first keeps the front() call below from running on an empty list.
    ASSERT_EQ(task.schedulePool->slots->size(), 1u);
    // This refers into the task's own list, so it stays valid just as long as the task lives and
    // the list is not changed.
    const auto& slot = task.schedulePool->slots->front();
    EXPECT_EQ(slot.id, "s1");
    EXPECT_EQ(slot.remainingWorkers, 0);  // present zero, not absent
    EXPECT_EQ(slot.claims->front().helperId, "65f1c0ffee0000000000beef");
    EXPECT_FALSE(task.completedAt);
    EXPECT_TRUE(roundTrips<TaskDocument>(fixture("task.json")));
}

TEST(TaskDocument, OnlyAnIdLeavesEverythingElseAbsent) {
    auto task = TundoCoders::decode<TaskDocument>(R"({"id":"t1"})");
    TaskDocument expected;
    expected.id = "t1";
    // Comparing against a record with nothing but an id set catches a default slipped into another
    // field, without listing those fields one by one.
    EXPECT_EQ(task, expected);
    EXPECT_EQ(TundoCoders::encode(task), R"({"id":"t1"})");
}

// Neither value is derived from the other: an id alone does not create a helper card, and a card
// with an id does not fill helperId. Code that needs the helper's id has to allow for either one
// being absent.
TEST(TaskDocument, HelperIdAndHelperAreIndependent) {
    auto onlyId = TundoCoders::decode<TaskDocument>(R"({"helper_id":"h"})");
    EXPECT_EQ(onlyId.helperId, "h");
    EXPECT_FALSE(onlyId.helper);
    auto onlyCard = TundoCoders::decode<TaskDocument>(R"({"helper":{"id":"h"}})");
    EXPECT_FALSE(onlyCard.helperId);
    EXPECT_EQ(onlyCard.helper->id, "h");
}

TEST(TaskDocument, NestedRecordsKeepOnlyWhatArrived) {
    auto task = TundoCoders::decode<TaskDocument>(R"({"location":{"approx_area":"Old Port"},"schedule_pool":{"slots":[]}})");
    EXPECT_EQ(TundoCoders::encode(*task.location), R"({"approx_area":"Old Port"})");
    ASSERT_TRUE(task.schedulePool->slots);
    EXPECT_TRUE(task.schedulePool->slots->empty());
    // The pool holds a list that happens to be empty, while a default pool holds no list, so they
    // must differ.
    EXPECT_NE(task.schedulePool, TaskSchedulePool{});
}

class TaskAnswers : public testing::TestWithParam<JsonCase> {};

// The whole list is decoded in one go, so a good first task does not rescue an answer whose second
// task is bad.
TEST_P(TaskAnswers, FailAsAWholeOrNotAtAll) {
    EXPECT_EQ(faultOf<TasksEnvelope>(GetParam().json), GetParam().outcome);
}

// An absent, an empty and a null list all decode without a fault. Whole numbers are accepted for
// lat and lng, but completionRate takes no fraction, so 87.5 is data corrupted. Paths follow the
// nesting with zero-based indexes: in ["a",3] the number sits at photos[1].
INSTANTIATE_TEST_SUITE_P(
    Lists, TaskAnswers,
    testing::Values(JsonCase{R"({})", "ok"}, JsonCase{R"({"tasks":[]})", "ok"}, JsonCase{R"({"tasks":null})", "ok"},
                    JsonCase{R"({"tasks":[{"id":"a"},{"urgent":"yes"}]})", "type mismatch at tasks[1].urgent"},
                    JsonCase{R"({"tasks":[{"photos":["a",3]}]})", "type mismatch at tasks[0].photos[1]"},
                    JsonCase{R"({"tasks":[{"helper":{"completion_rate":87.5}}]})",
                             "data corrupted at tasks[0].helper.completionRate"},
                    JsonCase{R"({"tasks":[{"time":{"estimated_minutes":"90"}}]})",
                             "type mismatch at tasks[0].time.estimatedMinutes"},
                    JsonCase{R"({"tasks":[{"location":{"lat":45,"lng":-73}}]})", "ok"},
                    JsonCase{R"({"tasks":[{"schedule_pool":{"slots":[{"required_workers":2.5}]}}]})",
                             "data corrupted at tasks[0].schedulePool.slots[0].requiredWorkers"},
                    JsonCase{R"({"tasks":[{"helper":{"trust":{"vouch_yes":"3"}}}]})",
                             "type mismatch at tasks[0].helper.trust.vouchYes"},
                    JsonCase{R"({"tasks":{}})", "type mismatch at tasks"}));

// Callers can tell an answer with no tasks in it from an answer that did not mention tasks, and
// encoding keeps the empty list.
TEST(TaskAnswers, EmptyListIsPresentAndDiffersFromAbsent) {
    auto absent = TundoCoders::decode<TasksEnvelope>("{}");
    auto empty = TundoCoders::decode<TasksEnvelope>(R"({"tasks":[]})");
    EXPECT_FALSE(absent.tasks);
    ASSERT_TRUE(empty.tasks);
    EXPECT_NE(absent, empty);
    EXPECT_EQ(TundoCoders::encode(empty), R"({"tasks":[]})");
}

class RequiredTaskAnswers : public testing::TestWithParam<JsonCase> {};

// Each text is decoded as three different answer types and the outcomes are joined with " | ". The
// order of the calls must match the order in the expected strings: task, then taskId, then
// photoUrl.
TEST_P(RequiredTaskAnswers, NeedTheirOneField) {
    std::string_view json = GetParam().json;
    std::string outcome = faultOf<TaskEnvelope>(json) + " | " + faultOf<TaskIdResponse>(json) + " | " +
                          faultOf<PhotoUploadResponse>(json);
    EXPECT_EQ(outcome, GetParam().outcome);
}

// In the last row one object satisfies all three types at once, since each reads its own key and
// passes over the other two. An empty task object counts as present.
INSTANTIATE_TEST_SUITE_P(
    Required, RequiredTaskAnswers,
    testing::Values(JsonCase{R"({})", "key not found at task | key not found at taskId | key not found at photoUrl"},
                    JsonCase{R"({"task":null,"task_id":null,"photo_url":null})",
                             "value not found at task | value not found at taskId | value not found at photoUrl"},
                    JsonCase{R"({"task":{},"task_id":"t","photo_url":"https://x/y.jpg"})", "ok | ok | ok"}));

// ---- TaskComp ---------------------------------------------------------------

TEST(TaskComp, EmptyAndSingleKeyTermsRoundTrip) {
    EXPECT_EQ(TundoCoders::decode<TaskComp>("{}"), TaskComp{});
    EXPECT_EQ(TundoCoders::encode(TaskComp{}), "{}");
    auto free = TundoCoders::decode<TaskComp>(R"({"mode":"free"})");
    EXPECT_EQ(TundoCoders::encode(free), R"({"mode":"free"})");
}

TEST(TaskComp, BuildsEveryShapeTheClientSends) {
    // Members set to {} are empty optionals and leave no key behind. Whole amounts are written
    // without a decimal point, as 40 and 160.
    TaskComp hourly{.mode = "fixed", .budget = {}, .amount = 40, .currency = "CAD", .credits = {}, .trade = {},
                    .pricingType = "hourly", .billingMode = "post_completion", .maxBillableHours = {},
                    .maxSpend = 160, .estimatedHours = {}};
    EXPECT_EQ(TundoCoders::encode(hourly),
              R"({"mode":"fixed","amount":40,"currency":"CAD","pricing_type":"hourly","billing_mode":"post_completion","max_spend":160})");
    // The budget's values are positional: min, max, currency. Equal ends are kept as a range and
    // not folded into a single amount, and the currency is written both inside the budget and
    // beside it.
    TaskComp range{.mode = "budget", .budget = TaskBudget{50, 50, "CAD"}, .amount = {}, .currency = "CAD"};
    EXPECT_EQ(TundoCoders::encode(range), R"({"mode":"budget","budget":{"min":50,"max":50,"currency":"CAD"},"currency":"CAD"})");
}

class CompValues : public testing::TestWithParam<JsonCase> {};

TEST_P(CompValues, ConvertNothingThemselves) { EXPECT_EQ(faultOf<TaskComp>(GetParam().json), GetParam().outcome); }

// A bare 50 or "50" is not widened into a budget object, and "5" is not parsed as credits. Mode
// and pricing type are plain text at this level, so "FIXED" and "Hourly" pass without a check on
// spelling or case.
INSTANTIATE_TEST_SUITE_P(Types, CompValues,
                         testing::Values(JsonCase{R"({"budget":null})", "ok"},
                                         JsonCase{R"({"budget":50})", "type mismatch at budget"},
                                         JsonCase{R"({"budget":"50"})", "type mismatch at budget"},
                                         JsonCase{R"({"amount":"50"})", "type mismatch at amount"},
                                         JsonCase{R"({"credits":"5"})", "type mismatch at credits"},
                                         JsonCase{R"({"credits":5.5})", "data corrupted at credits"},
                                         JsonCase{R"({"mode":"FIXED","pricing_type":"Hourly"})", "ok"}));

// The mode does not decide which fields survive. Here an amount of 30 stays beside a budget with a
// minimum of 20, so code that uses the terms must choose by mode itself. The missing maximum is
// not filled in from the minimum.
TEST(TaskComp, KeepsEveryFieldWhateverTheMode) {
    auto comp = TundoCoders::decode<TaskComp>(R"({"mode":"budget","amount":30,"budget":{"min":20}})");
    EXPECT_EQ(comp.amount, 30.0);
    EXPECT_EQ(comp.budget->min, 20.0);
    EXPECT_FALSE(comp.budget->max);
}

}  // namespace
}  // namespace tundo
