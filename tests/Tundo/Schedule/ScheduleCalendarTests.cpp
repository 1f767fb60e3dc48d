// Day keys, booking dates, weekdays, runs of hours and booking moments.

#include "Tundo/Offers/HourRunSelection.h"
#include "Tundo/Schedule/ScheduleCalendar.h"

#include "Platform/Text/Formatting.h"

#include <gtest/gtest.h>

using namespace tundo;

// Runs the same texts through both readers. parseDayKey wants exactly three pieces that read as
// numbers, while bookingDate first drops pieces that are empty or do not read and then wants three
// to remain.
TEST(ScheduleCalendar, DayKeysAndBookingDates) {
    // Each row holds the text, what parseDayKey gives and what bookingDate gives. Single digits
    // are accepted by both, a day that is not in the calendar (30 February) is refused by both,
    // and a fourth readable piece is too many for either.
    const std::tuple<const char*, std::optional<CivilDate>, std::optional<CivilDate>> cases[] = {
        {"2026-03-14", CivilDate{2026, 3, 14}, CivilDate{2026, 3, 14}},
        {"2026-3-5", CivilDate{2026, 3, 5}, CivilDate{2026, 3, 5}},
        {"2026-02-30", std::nullopt, std::nullopt},
        {"2026/03/14", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"2026--03-14", std::nullopt, CivilDate{2026, 3, 14}},  // empty pieces dropped
        {"x-2026-03-14", std::nullopt, CivilDate{2026, 3, 14}},  // pieces that do not read dropped
        {"2026-03-14-9", std::nullopt, std::nullopt},
    };
    for (const auto& [text, key, booking] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ScheduleCalendar::parseDayKey(text), key);
        EXPECT_EQ(ScheduleCalendar::bookingDate(text), booking);
    }
    // Writing pads month and day to two digits, although reading does not ask for it.
    EXPECT_EQ(ScheduleCalendar::dayKey(CivilDate{2026, 3, 5}), "2026-03-05");
    EXPECT_EQ(ScheduleCalendar::addingDays(CivilDate{2026, 12, 31}, 1), (CivilDate{2027, 1, 1}));
    // 2028 is a leap year, so the day before 1 March is the 29th.
    EXPECT_EQ(ScheduleCalendar::addingDays(CivilDate{2028, 3, 1}, -1), (CivilDate{2028, 2, 29}));
}

TEST(ScheduleCalendar, WeekdaysRunFromMonday) {
    // The last two dates sit around the 1970 epoch: 1 January 1970 was a Thursday, index 3, and
    // the Monday three days before it must still give 0.
    const std::pair<CivilDate, int> cases[] = {
        {{2026, 12, 14}, 0}, {{2026, 12, 19}, 5}, {{2026, 12, 20}, 6}, {{1970, 1, 1}, 3}, {{1969, 12, 29}, 0}};
    for (const auto& [date, index] : cases) EXPECT_EQ(ScheduleCalendar::weekdayIndex(date), index) << ScheduleCalendar::dayKey(date);
}

TEST(ScheduleCalendar, BookingMomentsAreWrittenInUTC) {
    // 22:00 in Toronto is 02:00 UTC the next day in March, four hours behind, and 03:00 in
    // January, five hours behind. On 8 March 2:00 does not exist, so the moment becomes 3:00
    // daylight time, which is 07:00 UTC.
    const std::tuple<CivilDate, int, const char*, const char*> cases[] = {
        {{2026, 3, 14}, 22, "America/Toronto", "2026-03-15T02:00:00Z"},  // daylight time
        {{2026, 1, 14}, 22, "America/Toronto", "2026-01-15T03:00:00Z"},
        {{2026, 3, 8}, 2, "America/Toronto", "2026-03-08T07:00:00Z"},    // a skipped hour: the next one
        {{2026, 7, 1}, 0, "UTC", "2026-07-01T00:00:00Z"},
    };
    for (const auto& [date, hour, zone, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ScheduleCalendar::internetDateTime(ScheduleCalendar::localMoment(date, hour, zone)), text);
    }
}

TEST(HourRunSelection, RunsWrapPastMidnight) {
    // Start, end, number of hours, first and last. Both ends are included and the run goes forward
    // past midnight: 22 to 1 is 22, 23, 0, 1, so 4 hours; 5 to 4 is the full 24; the same hour
    // twice is one hour, not a whole day.
    const std::tuple<std::optional<int>, std::optional<int>, std::size_t, int, int> cases[] = {
        {22, 1, 4, 22, 1}, {10, 8, 23, 10, 8}, {5, 4, 24, 5, 4}, {9, 9, 1, 9, 9}, {14, 16, 3, 14, 16}};
    for (const auto& [start, end, count, first, last] : cases) {
        auto run = HourRunSelection::range(start, end);
        // Must stop on a wrong size, because front() and back() are undefined on an empty run.
        ASSERT_EQ(run.size(), count);
        EXPECT_EQ(run.front(), first);
        EXPECT_EQ(run.back(), last);
    }
    // Without a start there is no run, even when an end is given.
    EXPECT_TRUE(HourRunSelection::range(std::nullopt, 3).empty());
    // With neither rate nor minimum, two hours come to 60, so 30 an hour is the fallback. At a
    // rate of 20, two hours make 40 and are raised to the minimum of 50; three make 60 and stand.
    EXPECT_DOUBLE_EQ(HourRunSelection::proposedAmount(std::nullopt, std::nullopt, 2), 60);
    EXPECT_DOUBLE_EQ(HourRunSelection::proposedAmount(20, 50, 2), 50);
    EXPECT_DOUBLE_EQ(HourRunSelection::proposedAmount(20, 50, 3), 60);
}
