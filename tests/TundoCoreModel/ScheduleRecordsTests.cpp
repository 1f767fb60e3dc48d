// The user's own schedule, blocking and toggling hours, a helper's bookable
// schedule, slot booking and suggested times.
#include <gtest/gtest.h>

#include "RecordCases.h"
#include "TundoCoreModel/ScheduleRecords.h"

namespace tundo {
namespace {

using namespace testing_support;
using namespace record_cases;

// ---- Decoding ---------------------------------------------------------------

class ScheduleDecoding : public testing::TestWithParam<DecodeCase> {};

// A fault deep inside a list is the outcome of the whole decode, with no partial record: one slot
// without its hour on the second day gives days[1].availabilityHours[0].hour.
TEST_P(ScheduleDecoding, FailsTheWholeAnswerOnOneBadValue) {
    EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome);
}

// The top-level answers accept "{}", but a slot inside them must carry hour, available and booked.
// Where several are missing, as in the slot "{}", the hour is the one reported. Hours are checked
// for type and not for range, so -3 decodes. Whole-number fields reject 2.5 and 90.5 as corrupted
// data, while rates and amounts reject only the wrong type, such as "40" in quotes. Requests are
// stricter: a missing date, end or preferred date fails the decode.
INSTANTIATE_TEST_SUITE_P(
    Schedules, ScheduleDecoding,
    testing::ValuesIn(std::vector<DecodeCase>{
        {&faultOf<ScheduleDayResponse>, "{}", "ok"},
        {&faultOf<ScheduleWeekResponse>, "{}", "ok"},
        {&faultOf<ScheduleDayResponse>, R"({"availability_hours":[{"hour":9,"available":true}]})",
         "key not found at availabilityHours[0].booked"},
        {&faultOf<ScheduleDayResponse>, R"({"availability_hours":[{"hour":null,"available":true,"booked":false}]})",
         "value not found at availabilityHours[0].hour"},
        {&faultOf<ScheduleDayResponse>, R"({"availability_hours":[{"hour":"9","available":true,"booked":false}]})",
         "type mismatch at availabilityHours[0].hour"},
        {&faultOf<ScheduleDayResponse>, R"({"availability_hours":[{"hour":9,"available":1,"booked":false}]})",
         "type mismatch at availabilityHours[0].available"},
        {&faultOf<ScheduleDayResponse>, R"({"availability_hours":[{"hour":-3,"available":true,"booked":true}]})", "ok"},
        {&faultOf<ScheduleDayResponse>, R"({"bookings":"none"})", "type mismatch at bookings"},
        {&faultOf<ScheduleDayResponse>, R"({"bookings":[{"task_title":{}}]})",
         "type mismatch at bookings[0].taskTitle"},
        {&faultOf<ScheduleDayResponse>, R"({"availability_blocks":[{},7]})", "type mismatch at availabilityBlocks[1]"},
        {&faultOf<ScheduleWeekResponse>, R"({"days":[{"date":"2025-03-10"},{"availability_hours":[{}]}]})",
         "key not found at days[1].availabilityHours[0].hour"},
        {&faultOf<ScheduleWeekResponse>, R"({"days":[{"booking_count":2.5}]})",
         "data corrupted at days[0].bookingCount"},
        {&faultOf<ScheduleWeekResponse>, R"({"days":[{"availability":["morning",1]}]})",
         "type mismatch at days[0].availability[1]"},
        {&faultOf<BlockSlotResponse>, R"({"saved":"yes"})", "type mismatch at saved"},
        {&faultOf<BlockSlotResponse>, R"({"saved":null})", "ok"},
        {&faultOf<UnblockSlotResponse>, R"({"hour":"9"})", "type mismatch at hour"},
        {&faultOf<HourToggleResponse>, R"({"date":20250314})", "type mismatch at date"},
        {&faultOf<BlockSlotRequest>, R"({"hour":9})", "key not found at date"},
        {&faultOf<BlockSlotRequest>, R"({"date":"2025-03-14","hour":null})", "value not found at hour"},
        {&faultOf<HourToggleRequest>, R"({"date":"2025-03-14","hour":9})", "key not found at available"},
        {&faultOf<HelperScheduleResponse>, "{}", "ok"},
        {&faultOf<HelperScheduleResponse>, R"({"instant_book":1})", "type mismatch at instantBook"},
        {&faultOf<HelperScheduleResponse>, R"({"hourly_rate":"40"})", "type mismatch at hourlyRate"},
        {&faultOf<HelperScheduleResponse>, R"({"date":20250314})", "type mismatch at date"},
        {&faultOf<HelperScheduleResponse>, R"({"availability_hours":{}})", "type mismatch at availabilityHours"},
        {&faultOf<HelperScheduleResponse>, R"({"availability_hours":[{"available":true,"booked":false}]})",
         "key not found at availabilityHours[0].hour"},
        {&faultOf<HelperScheduleResponse>, R"({"booked_slots":[{},"9:00"]})", "type mismatch at bookedSlots[1]"},
        {&faultOf<HelperScheduleResponse>, R"({"days":[{"open_windows":[{"label":3}]}]})",
         "type mismatch at days[0].openWindows[0].label"},
        {&faultOf<BookSlotRequest>, R"({"start_at":"a"})", "key not found at endAt"},
        {&faultOf<BookSlotRequest>, R"({"start_at":"a","end_at":null})", "value not found at endAt"},
        {&faultOf<BookSlotRequest>, R"({"start_at":"a","end_at":"b","comp":"fixed"})", "type mismatch at comp"},
        {&faultOf<BookSlotRequest>, R"({"start_at":"a","end_at":"b","comp":{"amount":"45"}})",
         "type mismatch at comp.amount"},
        {&faultOf<BookSlotResponse>, "{}", "ok"},
        {&faultOf<BookSlotResponse>, R"({"booking_status":3})", "type mismatch at bookingStatus"},
        {&faultOf<AiSuggestRequest>, R"({"helper_id":"h1"})", "key not found at preferredDate"},
        {&faultOf<AiSuggestRequest>, R"({"helper_id":"h1","preferred_date":"2025-03-14","duration_minutes":90.5})",
         "data corrupted at durationMinutes"},
        {&faultOf<AiSuggestRequest>, R"({"helper_id":"h1","preferred_date":"2025-03-14","duration_minutes":"90"})",
         "type mismatch at durationMinutes"},
        {&faultOf<AiSuggestResponse>, R"({"suggestions":[{"score":0.8},{"score":"high"}]})",
         "type mismatch at suggestions[1].score"},
        {&faultOf<AiSuggestResponse>, R"({"suggestions":{}})", "type mismatch at suggestions"},
        {&faultOf<AiSuggestResponse>, R"({"ai_powered":0})", "type mismatch at aiPowered"}}));

// The reason is the optional part of a slot. A null reason and a missing one give equal records,
// so nothing after decoding can tell which of them was sent.
TEST(HourSlot, ReadsTheBlockReasonUnderEitherKeyAndNullAsAbsent) {
    auto plain = TundoCoders::decode<HourSlot>(R"({"hour":9,"available":true,"booked":false})");
    EXPECT_EQ(plain, (HourSlot{.hour = 9, .available = true, .booked = false, .blockReason = std::nullopt}));
    EXPECT_EQ(TundoCoders::decode<HourSlot>(R"({"hour":9,"available":true,"booked":false,"block_reason":null})"),
              plain);
    // Compares the two spellings with each other, so the test fails if either key stops being
    // read.
    EXPECT_EQ(TundoCoders::decode<HourSlot>(R"({"hour":9,"available":false,"booked":false,"blockReason":"Dentist"})"),
              TundoCoders::decode<HourSlot>(R"({"hour":9,"available":false,"booked":false,"block_reason":"Dentist"})"));
    // An absent reason leaves its key out; it is not written as null.
    EXPECT_EQ(TundoCoders::encode(plain), R"({"hour":9,"available":true,"booked":false})");
}

// Presence is part of a record's value. A list that was sent empty says there are no hours, while
// a missing list says nothing about them, and equality has to keep the two apart.
TEST(ScheduleRecords, TellAnEmptyListFromAnAbsentOne) {
    auto empty = TundoCoders::decode<ScheduleDayResponse>(R"({"availability_hours":[]})");
    ASSERT_TRUE(empty.availabilityHours);
    EXPECT_NE(empty, ScheduleDayResponse{});
    // Unequal records may share a hash in general. This line asks for more: the presence of an
    // empty list has to change the hash, so a hash that only walked the elements would fail here.
    EXPECT_NE(hashValue(empty), hashValue(ScheduleDayResponse{}));
    // Null counts as absent for a list too, unlike "[]" above.
    EXPECT_FALSE(TundoCoders::decode<HelperScheduleResponse>(R"({"availability_hours":null})").availabilityHours);
    EXPECT_NE(TundoCoders::decode<AiSuggestResponse>(R"({"suggestions":[]})"), AiSuggestResponse{});
    // The same holds for a flag: false is a value that was sent and differs from no value.
    EXPECT_NE(TundoCoders::decode<AiSuggestResponse>(R"({"ai_powered":false})"), AiSuggestResponse{});
}

// The designated initializers set one field and leave the others absent, so a single key in the
// output proves that the rest are skipped and not written as null.
TEST(ScheduleBooking, WritesOnlyWhatIsPresent) {
    EXPECT_EQ(TundoCoders::encode(ScheduleBooking{.taskId = "t1"}), R"({"task_id":"t1"})");
    EXPECT_EQ(TundoCoders::encode(BookedSlot{.startAt = "2025-03-14T13:00:00Z"}),
              R"({"start_at":"2025-03-14T13:00:00Z"})");
    EXPECT_EQ(TundoCoders::encode(HelperScheduleDay{.dayOfWeek = "Friday"}), R"({"day_of_week":"Friday"})");
}

// Both spellings may be mixed in one object, as instantBook stands beside min_hours here.
TEST(HelperScheduleResponse, ReadsNumbersAndCamelCaseKeys) {
    auto schedule = TundoCoders::decode<HelperScheduleResponse>(
        R"({"instantBook":true,"min_hours":1.5,"hourly_rate":40,"days":[{"date":"2025-03-14"}]})");
    EXPECT_EQ(schedule.instantBook, true);
    EXPECT_EQ(schedule.minHours, 1.5);
    // The JSON holds the integer 40; the rate is a floating-point field and takes it without a
    // fault.
    EXPECT_EQ(schedule.hourlyRate, 40.0);
    // Stops before front() is called on a list that might be empty, which would be undefined.
    ASSERT_EQ(schedule.days->size(), 1u);
    EXPECT_EQ(schedule.days->front(), (HelperScheduleDay{.date = "2025-03-14"}));
    EXPECT_EQ(TundoCoders::decode<HelperScheduleResponse>(R"({"instant_book":true})").instantBook, true);
}

// Both days hold hours 9 and 10 with the same flags and differ only in sequence. Slots are
// compared position by position and decoding doesn't sort them, so code that rebuilds a day must
// keep the order to get an equal record.
TEST(HelperScheduleDay, HoursInAnotherOrderAreAnotherDay) {
    auto a = TundoCoders::decode<HelperScheduleDay>(
        R"({"availability_hours":[{"hour":9,"available":true,"booked":false},{"hour":10,"available":true,"booked":false}]})");
    auto b = TundoCoders::decode<HelperScheduleDay>(
        R"({"availability_hours":[{"hour":10,"available":true,"booked":false},{"hour":9,"available":true,"booked":false}]})");
    EXPECT_NE(a, b);
}

// The status is held as optional text. "confirmed" comes back unchanged, and null leaves the field
// absent without failing the answer.
TEST(BookSlotResponse, KeepsTheStatusAsSent) {
    EXPECT_EQ(TundoCoders::decode<BookSlotResponse>(R"({"booking_status":"confirmed"})").bookingStatus, "confirmed");
    EXPECT_FALSE(TundoCoders::decode<BookSlotResponse>(R"({"booking_status":null})").bookingStatus);
    // Reads one key in camelCase and the other in snake case from the same object, then compares
    // the whole record, which also proves that the fields not sent stay absent.
    EXPECT_EQ(TundoCoders::decode<BookSlotRequest>(R"({"startAt":"a","end_at":"b"})"),
              (BookSlotRequest{.taskId = std::nullopt,
                               .startAt = "a",
                               .endAt = "b",
                               .message = std::nullopt,
                               .comp = std::nullopt,
                               .tz = std::nullopt}));
}

TEST(AiSuggestion, ReadsAnIntegerScoreAsANumber) {
    auto s = TundoCoders::decode<AiSuggestResponse>(R"({"suggestions":[{"start_at":"a","score":1},{"score":0.8}]})");
    // The score 1 is an integer in the JSON and equals 1.0 once read. Comparing the whole
    // suggestion also shows that its end and reason are absent.
    EXPECT_EQ(s.suggestions->at(0), (AiSuggestion{.startAt = "a", .score = 1.0}));
    // An exact comparison: the decoded score has to be the very double that the literal 0.8
    // denotes, with no tolerance.
    EXPECT_EQ(s.suggestions->at(1).score, 0.8);
}

// ---- Request bodies ---------------------------------------------------------

class ScheduleBodies : public testing::TestWithParam<EncodeCase> {};

// The body is compared as text, so key order, spacing and the form of numbers all count, and not
// just the content.
TEST_P(ScheduleBodies, EncodeExactlyAndReadBack) { EXPECT_EQ(GetParam().encode(), GetParam().json); }

// Zero and false are values and are written: hour 0 and available false both appear in their
// bodies. An absent optional drops its key, but a comp that is present with no fields set is
// written as "{}", which differs from the case without comp. Whole amounts have no decimal point,
// so 45 stays 45 beside 62.5. Keys keep a fixed order, with duration_minutes ahead of tz. The
// labels contain spaces, which is allowed because they are not used as test names here.
INSTANTIATE_TEST_SUITE_P(
    Bodies, ScheduleBodies,
    testing::ValuesIn(std::vector<EncodeCase>{
        encodes("unblock", BlockSlotRequest{.date = "2025-03-14", .hour = 9, .reason = std::nullopt},
                R"({"date":"2025-03-14","hour":9})"),
        encodes("block with a note", BlockSlotRequest{.date = "2025-03-14", .hour = 0, .reason = "Off-platform job"},
                R"({"date":"2025-03-14","hour":0,"reason":"Off-platform job"})"),
        encodes("hour off", HourToggleRequest{.date = "2025-03-14", .hour = 23, .available = false},
                R"({"date":"2025-03-14","hour":23,"available":false})"),
        encodes("hour on", HourToggleRequest{.date = "2025-03-14", .hour = 8, .available = true},
                R"({"date":"2025-03-14","hour":8,"available":true})"),
        encodes("booking",
                BookSlotRequest{.taskId = std::nullopt,
                                .startAt = "2025-03-14T13:00:00Z",
                                .endAt = "2025-03-14T15:00:00Z",
                                .message = std::nullopt,
                                .comp = BookSlotComp{.mode = "fixed", .amount = 45, .currency = "CAD"},
                                .tz = "America/Toronto"},
                R"({"start_at":"2025-03-14T13:00:00Z","end_at":"2025-03-14T15:00:00Z",)"
                R"("comp":{"mode":"fixed","amount":45,"currency":"CAD"},"tz":"America/Toronto"})"),
        encodes("booking with everything",
                BookSlotRequest{.taskId = "t1",
                                .startAt = "a",
                                .endAt = "b",
                                .message = "Side door",
                                .comp = BookSlotComp{.mode = "fixed", .amount = 62.5, .currency = "CAD"},
                                .tz = "UTC"},
                R"({"task_id":"t1","start_at":"a","end_at":"b","message":"Side door",)"
                R"("comp":{"mode":"fixed","amount":62.5,"currency":"CAD"},"tz":"UTC"})"),
        encodes("booking with an empty comp",
                BookSlotRequest{
                    .taskId = std::nullopt,
                    .startAt = "a",
                    .endAt = "b",
                    .message = std::nullopt,
                    .comp = BookSlotComp{.mode = std::nullopt, .amount = std::nullopt, .currency = std::nullopt},
                    .tz = std::nullopt},
                R"({"start_at":"a","end_at":"b","comp":{}})"),
        encodes("booking without comp",
                BookSlotRequest{.taskId = std::nullopt,
                                .startAt = "a",
                                .endAt = "b",
                                .message = std::nullopt,
                                .comp = std::nullopt,
                                .tz = std::nullopt},
                R"({"start_at":"a","end_at":"b"})"),
        encodes("suggestions, minimal",
                AiSuggestRequest{.helperId = "h1",
                                 .taskId = std::nullopt,
                                 .preferredDate = "2025-03-14",
                                 .durationMinutes = std::nullopt,
                                 .tz = std::nullopt},
                R"({"helper_id":"h1","preferred_date":"2025-03-14"})"),
        encodes("suggestions, full",
                AiSuggestRequest{.helperId = "h1",
                                 .taskId = "t1",
                                 .preferredDate = "2025-03-14",
                                 .durationMinutes = 90,
                                 .tz = "America/Toronto"},
                R"({"helper_id":"h1","task_id":"t1","preferred_date":"2025-03-14","duration_minutes":90,)"
                R"("tz":"America/Toronto"})")}));

// ---- Answers read back ------------------------------------------------------

class ScheduleAnswers : public testing::TestWithParam<DecodeCase> {};

// Shares the table format of the decoding suite, but the function in each row is a round trip, so
// "ok" here covers writing as well as reading.
TEST_P(ScheduleAnswers, RoundTrip) { EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome); }

// The texts use snake case keys, the spelling the encoder writes, and leave out absent fields
// instead of sending null. Empty parts are included on purpose of coverage: a day with no
// bookings, a list without blocks and a list holding one empty block. Rates appear both whole and
// with a fraction, as in 40 and 1.5. A field newly added to one of these records is covered only
// once it also appears in its row.
INSTANTIATE_TEST_SUITE_P(
    Answers, ScheduleAnswers,
    testing::ValuesIn(std::vector<DecodeCase>{
        {&roundTripOf<ScheduleDayResponse>,
         R"({"date":"2025-03-14","timezone":"America/Toronto","day_start_utc":"2025-03-14T04:00:00Z",)"
         R"("day_end_utc":"2025-03-15T04:00:00Z","bookings":[{"agreement_id":"a1","task_id":"t1",)"
         R"("task_title":"Lawn","task_category":"yard","requester_name":"Kim","requester_photo_url":"/p.jpg",)"
         R"("start_at":"s","end_at":"e","slot_id":"sl","agreement_status":"active","location_area":"Plateau"}],)"
         R"("availability_blocks":[{"label":"Morning","start_hour":8,"end_hour":12,"available":true}],)"
         R"("availability_hours":[{"hour":8,"available":true,"booked":false},)"
         R"({"hour":9,"available":false,"booked":false,"block_reason":"Dentist"}]})",
         "ok"},
        {&roundTripOf<ScheduleWeekResponse>,
         R"({"start_date":"2025-03-10","end_date":"2025-03-16","timezone":"UTC","days":[{"date":"2025-03-10",)"
         R"("day_of_week":"Monday","booking_count":1,"total_booked_minutes":120,"bookings":[],)"
         R"("availability":["morning"],"availability_hours":[{"hour":9,"available":true,"booked":true}]}]})",
         "ok"},
        {&roundTripOf<HelperScheduleResponse>,
         R"({"helper_id":"h1","helper_name":"Ana","helper_photo_url":"/a.jpg","start_date":"a","end_date":"b",)"
         R"("timezone":"UTC","instant_book":false,"hourly_rate":40,"rate_minimum":80,"min_hours":1.5,)"
         R"("availability_blocks":[],"booked_slots":[{"start_at":"s"}],"open_windows":[{"label":"Evening"}],)"
         R"("days":[{"date":"a","day_of_week":"Monday","availability_blocks":[{}],)"
         R"("availability_hours":[{"hour":18,"available":true,"booked":false}],"booked_slots":[],"open_windows":[]}]})",
         "ok"},
        {&roundTripOf<BlockSlotResponse>, R"({"saved":true,"date":"d","hour":9,"reason":"r"})", "ok"},
        {&roundTripOf<UnblockSlotResponse>, R"({"removed":true})", "ok"},
        {&roundTripOf<HourToggleResponse>, R"({"saved":true,"date":"d","hour":9,"available":false})", "ok"},
        {&roundTripOf<BookSlotResponse>,
         R"({"offer_id":"o","agreement_id":"a","task_id":"t","booking_status":"pending","conversation_id":"c","message":"m"})",
         "ok"},
        {&roundTripOf<AiSuggestResponse>,
         R"({"suggestions":[{"start_at":"s","end_at":"e","score":0.8,"reason":"free"}],"ai_powered":true})", "ok"}}));

// ---- withUpdatedHour --------------------------------------------------------

HourSlot slot(std::int64_t hour, bool available, std::optional<std::string> reason = std::nullopt) {
    // Builds a slot that is not booked. The reason is taken by value and moved into the record,
    // and leaving it out makes the reason absent, not empty.
    return HourSlot{.hour = hour, .available = available, .booked = false, .blockReason = std::move(reason)};
}

// A day whose hour 9 occurs twice, at positions 1 and 3, with different contents: one is closed
// with a reason, the other is open. That makes it visible whether an update reaches both. Google
// Test builds a new fixture for each test, so a test may change the day without affecting the next
// one.
class WithUpdatedHour : public testing::Test {
protected:
    ScheduleDayResponse day{.date = "2025-03-14",
                            .timezone = "America/Toronto",
                            .dayStartUtc = "s",
                            .dayEndUtc = "e",
                            .bookings = std::vector<ScheduleBooking>{ScheduleBooking{.taskId = "t1"}},
                            .availabilityBlocks = std::vector<AvailabilityBlock>{},
                            .availabilityHours = std::vector<HourSlot>{slot(8, true), slot(9, false, "Dentist"),
                                                                       slot(10, true), slot(9, true)}};
    // Collects the slots handed to makeAvailable's transform, in call order. It is not cleared
    // between calls, so within one test it holds the slots of all updates made so far.
    std::vector<HourSlot> seen;

    // Gives a transform that notes the slot it got and answers with an open one for the same hour.
    // The new slot is built from the hour alone, so a block reason is dropped. The lambda holds
    // this and must not be used after the fixture is gone.
    std::function<HourSlot(const HourSlot&)> makeAvailable() {
        return [this](const HourSlot& s) {
            seen.push_back(s);
            return slot(s.hour, true);
        };
    }
};

TEST_F(WithUpdatedHour, ReplacesEverySlotOfTheHourInPlace) {
    // A copy taken before the call, so the check below can prove that withUpdatedHour works on a
    // new day and leaves its receiver as it was.
    ScheduleDayResponse before = day;
    ScheduleDayResponse after = day.withUpdatedHour(9, makeAvailable());
    // The transform ran twice, for positions 1 and 3 in list order, and was not called for hours 8
    // and 10.
    EXPECT_EQ(seen, (std::vector<HourSlot>{slot(9, false, "Dentist"), slot(9, true)}));
    // Both slots for 9 are replaced where they stood: the list keeps its length and order, and the
    // duplicates are not merged into one.
    EXPECT_EQ(after.availabilityHours,
              (std::vector<HourSlot>{slot(8, true), slot(9, true), slot(10, true), slot(9, true)}));
    EXPECT_EQ(day, before);
    // Puts the old slots back into the result, so that one comparison of whole records covers the
    // remaining fields.
    after.availabilityHours = day.availabilityHours;
    EXPECT_EQ(after, day);  // nothing else changed
}

// An hour is only matched against the slots, so 14 and -1 behave alike: no slot is added, no error
// is raised and the transform is not called. Both calls share the same record of seen slots, which
// must still be empty at the end.
TEST_F(WithUpdatedHour, AnHourWithoutSlotsLeavesTheDayEqual) {
    EXPECT_EQ(day.withUpdatedHour(14, makeAvailable()), day);
    EXPECT_EQ(day.withUpdatedHour(-1, makeAvailable()), day);
    EXPECT_TRUE(seen.empty());
}

// This is the one case here where an update that touches no slot still changes the day: the absent
// list comes back as a present, empty one. Code that compares the days to find out whether an hour
// was updated would see a difference here.
TEST_F(WithUpdatedHour, ADayWithoutSlotsComesBackWithAnEmptyList) {
    day.availabilityHours.reset();
    ScheduleDayResponse after = day.withUpdatedHour(9, makeAvailable());
    EXPECT_TRUE(seen.empty());
    // The list must be present before its emptiness can be asked for.
    ASSERT_TRUE(after.availabilityHours);
    EXPECT_TRUE(after.availabilityHours->empty());
    EXPECT_NE(after, day);
}

// The hour selects which slots are passed in, and the answer is not checked against it. The slot
// for 10 at position 2 becomes one for 11 and stays at that position, so a transform has to carry
// the hour over itself if it is to be kept.
TEST_F(WithUpdatedHour, KeepsWhatTheTransformReturnsEvenForAnotherHour) {
    ScheduleDayResponse after = day.withUpdatedHour(10, [](const HourSlot&) { return slot(11, false); });
    EXPECT_EQ(after.availabilityHours->at(2), slot(11, false));
    EXPECT_EQ(after.availabilityHours->size(), 4u);
}

// A toggle can be rolled back by storing the old slot and returning it from a second update. This
// works because hour 8 occurs once. For hour 9 a single stored slot would be written to both
// positions, and the open slot at position 3 would end up closed with the reason of position 1.
TEST_F(WithUpdatedHour, UndoesAToggleWithTheEarlierSlot) {
    HourSlot earlier = day.availabilityHours->at(0);
    ScheduleDayResponse toggled = day.withUpdatedHour(8, [](const HourSlot& s) { return slot(s.hour, false); });
    // The lambda ignores the toggled slot and returns a copy of the stored one, so fields that the
    // toggle did not carry over come back too.
    ScheduleDayResponse undone = toggled.withUpdatedHour(8, [&](const HourSlot&) { return earlier; });
    EXPECT_NE(toggled, day);
    EXPECT_EQ(undone, day);
}

}  // namespace
}  // namespace tundo
