/*
 * Pins the JSON that posting and editing a task produces, and the faults raised when such a record
 * is decoded. Encoded bodies are compared as exact text, so key names, key order and the choice
 * between leaving a key out and writing an empty value all matter. A new posting needs its title,
 * while an edit may be completely empty. Changing a field's key or its optionality will show up
 * here as a text difference.
 */
#include <gtest/gtest.h>

#include "RecordTestSupport.h"
#include "TundoCoreModel/TaskPostingRecords.h"

namespace tundo {
namespace {

using namespace testing_support;

// The title is the one key a posting cannot do without. A missing title and a null title are told
// apart by their fault texts.
TEST(CreateTaskRequest, OnlyATitleEncodesOneKey) {
    CreateTaskRequest body{.title = "Walk my dog"};
    EXPECT_EQ(TundoCoders::encode(body), R"({"title":"Walk my dog"})");
    EXPECT_EQ(TundoCoders::decode<CreateTaskRequest>(R"({"title":"Walk my dog"})"), body);
    EXPECT_EQ(faultOf<CreateTaskRequest>("{}"), "key not found at title");
    EXPECT_EQ(faultOf<CreateTaskRequest>(R"({"title":null})"), "value not found at title");
}

TEST(CreateTaskRequest, EncodesAFullPosting) {
    // Three kinds of emptiness meet in this body. The nullopt teamEnabled produces no key, the
    // empty RecurringInput is written as {}, and the empty photos list is written as []. The
    // budget fields, not named here, stay out of the text as well.
    CreateTaskRequest body{
        .title = "Paint a fence",
        .description = "About 20 m",
        .category = "painting",
        .city = "Laval",
        .region = "QC",
        .neighborhoodId = "n1",
        .isUrgent = true,
        .comp = TaskComp{.mode = "trade", .trade = "Fresh bread for a month"},
        .approxArea = "Chomedey",
        .timeWindow = "flexible",
        .estimatedMinutes = 240,
        .teamEnabled = std::nullopt,
        .scheduleSlots = std::vector<ScheduleSlotInput>{{"2025-03-14T09:00-04:00", "2025-03-14T13:00-04:00", 2, true, std::nullopt}},
        .recurring = RecurringInput{},
        .autoAccept = AutoAcceptInput{.enabled = true, .maxAmount = 80, .autoShareAddress = std::nullopt,
                                      .exactAddress = "1 Main"},
        .photos = std::vector<std::string>{},
    };
    EXPECT_EQ(TundoCoders::encode(body),
              R"({"title":"Paint a fence","description":"About 20 m","category":"painting","city":"Laval",)"
              R"("region":"QC","neighborhood_id":"n1","is_urgent":true,"comp":{"mode":"trade","trade":"Fresh bread for a month"},)"
              R"("approx_area":"Chomedey","time_window":"flexible","estimated_minutes":240,)"
              R"("schedule_slots":[{"start_at":"2025-03-14T09:00-04:00","end_at":"2025-03-14T13:00-04:00","required_workers":2,"required":true}],)"
              R"("recurring":{},"auto_accept":{"enabled":true,"max_amount":80,"exact_address":"1 Main"},"photos":[]})");
    // Decoding the text must restore those differences too, otherwise the bodies would not compare
    // equal.
    EXPECT_EQ(TundoCoders::decode<CreateTaskRequest>(TundoCoders::encode(body)), body);
}

TEST(TaskEditPayload, IsAPartialUpdateThatFollowsAssignments) {
    TaskEditPayload edit;
    EXPECT_EQ(TundoCoders::encode(edit), "{}");
    edit.budgetMin = 20;
    EXPECT_EQ(TundoCoders::encode(edit), R"({"budget_min":20})");
    // Resetting a field removes its key instead of writing null. After 20 and then nullopt the
    // text is {} again, so an edit carries just the fields that hold a value when it is encoded.
    edit.budgetMin = std::nullopt;
    EXPECT_EQ(TundoCoders::encode(edit), "{}");
    TaskEditPayload remove;
    // Slots are removed by listing their ids under a key of their own.
    remove.scheduleSlotsRemove = std::vector<std::string>{"s1"};
    EXPECT_EQ(TundoCoders::encode(remove), R"({"schedule_slots_remove":["s1"]})");
}

// Both times are required, so a slot with a start and no end is a fault. The optional worker count
// and flags are simply left out.
TEST(ScheduleSlotInput, AlwaysCarriesItsTimes) {
    EXPECT_EQ(TundoCoders::encode(ScheduleSlotInput{.startAt = "a", .endAt = "b"}), R"({"start_at":"a","end_at":"b"})");
    EXPECT_EQ(faultOf<ScheduleSlotInput>(R"({"start_at":"a"})"), "key not found at endAt");
}

// A present false must reach the text, because decoding treats a missing enabled as a fault, as
// the autoAccept row further down shows.
TEST(AutoAcceptInput, WritesFalseRatherThanLeavingItOut) {
    EXPECT_EQ(TundoCoders::encode(AutoAcceptInput{.enabled = false}), R"({"enabled":false})");
}

class PostingFaults : public testing::TestWithParam<JsonCase> {};

TEST_P(PostingFaults, FailTheWholeRecord) {
    EXPECT_EQ(faultOf<CreateTaskRequest>(GetParam().json), GetParam().outcome);
}

// Each row supplies a title, so the fault reported is the one under test and not the missing
// title. Nothing is rounded or converted: 30.5 minutes is refused, and so is the string "true" for
// a flag. A fault inside a slot names its index, as in scheduleSlots[0].requiredWorkers.
INSTANTIATE_TEST_SUITE_P(
    Types, PostingFaults,
    testing::Values(JsonCase{R"({"title":"t","estimated_minutes":30.5})", "data corrupted at estimatedMinutes"},
                    JsonCase{R"({"title":"t","schedule_slots":[{"start_at":"a","end_at":"b","required_workers":1.5}]})",
                             "data corrupted at scheduleSlots[0].requiredWorkers"},
                    JsonCase{R"({"title":"t","team_enabled":"true"})", "type mismatch at teamEnabled"},
                    JsonCase{R"({"title":"t","auto_accept":{}})", "key not found at autoAccept.enabled"},
                    JsonCase{R"({"title":"t","recurring":{"days":"mon"}})", "type mismatch at recurring.days"}));

}  // namespace
}  // namespace tundo
