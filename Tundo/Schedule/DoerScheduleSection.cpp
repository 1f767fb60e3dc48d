/*
 * Loads one week of a helper's hours and draws it as a grid of tappable cells. body ties a task to
 * the week start and the reload count, so the arrows only move weekStart and the task then calls
 * load, which writes schedule, errorMessage and isLoading. From those three body chooses the
 * loading text, the error, the grid or the empty state. A free cell passes its day, hour and rate
 * terms to onBookSlot.
 */
#include "Tundo/Schedule/DoerScheduleSection.h"

#include "Platform/Text/Formatting.h"
#include "Platform/UI/UI.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Offers/BookingOfferSheet.h"
#include "Tundo/Schedule/ScheduleCalendar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoScheduleApi.h"

#include <utility>

namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

// The result points into day's own list, so it is valid only while that list lives unchanged. Null
// means no hour list or no entry for the hour; of two entries for one hour the first counts.
const HourSlot* slotOf(const HelperScheduleDay& day, int hour) {
    if (!day.availabilityHours) return nullptr;
    for (const auto& slot : *day.availabilityHours)
        if (slot.hour == hour) return &slot;
    return nullptr;
}

} // namespace

// The hours after midnight come last, yet a tap on them still passes the date of the column they
// stand in.
const std::vector<int> DoerScheduleSection::orderedHours = {6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                                                            18, 19, 20, 21, 22, 23, 0,  1,  2,  3,  4,  5};

DoerScheduleSection::DoerScheduleSection(std::string helperId, std::optional<double> hourlyRate, std::optional<double> rateMinimum,
                                         OnBookSlot onBookSlot)
    : helperId(std::move(helperId)), hourlyRate(hourlyRate), rateMinimum(rateMinimum), onBookSlot(std::move(onBookSlot)),
      weekStart(startOfWeek(ScheduleCalendar::now())) {}

DoerScheduleSection::TimePoint DoerScheduleSection::startOfWeek(TimePoint when) { return ScheduleCalendar::startOfWeek(when); }

// Walks orderedHours rather than the slots, so the row order is fixed and an hour appears once
// however many days use it. With 2 free, 9 booked and 14 neither, the result is 9, 2.
std::vector<int> DoerScheduleSection::visibleHours(const std::vector<HelperScheduleDay>& days) {
    std::vector<int> hours;
    for (int h : orderedHours) {
        bool used = false;
        for (const auto& day : days)
            if (day.availabilityHours)
                for (const auto& slot : *day.availabilityHours)
                    if (slot.hour == h && (slot.available || slot.booked)) used = true;
        if (used) hours.push_back(h);
    }
    return hours;
}

std::string DoerScheduleSection::weekLabel() const {
    // Six days on, not seven: the label names the last day of the week itself. A week starting on
    // the 3rd runs to the 9th.
    const auto end = ScheduleCalendar::addingLocalDays(*weekStart, 6);
    return platform::formatDateFromTemplate(*weekStart, "MMMd") + " \u2013 " +
           platform::formatDate(end, platform::DateStyle::medium, platform::DateStyle::none);
}

Task<void> DoerScheduleSection::load() {
    auto keep = keepAlive();
    // Each call takes the next number. If load 4 still waits when load 5 starts, load 4 later
    // finds 5 in loadNumber and leaves, so an old week cannot replace the new one.
    const int number = *loadNumber + 1;
    loadNumber = number;
    isLoading = true;
    errorMessage = std::nullopt;
    std::optional<std::string> failure;
    auto week = co_await screenCall(services->scheduleApi->getHelperSchedule(helperId, ScheduleCalendar::dayKey(*weekStart),
                                                                            "week", ScheduleCalendar::timeZoneIdentifier()),
                                    {.failure = failure});
    // Leaves isLoading and errorMessage alone, since both now belong to the newer call.
    if (number != *loadNumber) co_return;  // a newer week is loading
    // After a failure schedule still holds the earlier week; body tests errorMessage before it, so
    // that week is not drawn.
    if (week) schedule = std::move(*week);
    else errorMessage = failure;
    isLoading = false;
}


View DoerScheduleSection::weekNav() {
    const bool atCurrentWeek = *weekStart <= startOfWeek(ScheduleCalendar::now());
    return HStack({.alignment = VerticalAlignment::center},
                  {Button(SystemImage("chevron.left").foregroundColor(atCurrentWeek ? tundoInkMuted() : tundoPrimary()),
                          [this] {
                              // Checked again at the tap, because atCurrentWeek was worked out
                              // when the view was built and the week may have turned since.
                              if (*weekStart <= startOfWeek(ScheduleCalendar::now())) return;
                              weekStart = ScheduleCalendar::addingLocalDays(*weekStart, -7);
                          })
                       .disabled(atCurrentWeek)
                       .accessibilityLabel(L("schedule.previous_week", "Previous week")),
                   Spacer(), Text(weekLabel()).font(Font::caption.bold()).foregroundColor(tundoInk()), Spacer(),
                   Button(SystemImage("chevron.right").foregroundColor(tundoPrimary()),
                          [this] { weekStart = ScheduleCalendar::addingLocalDays(*weekStart, 7); })
                       .accessibilityLabel(L("schedule.next_week", "Next week"))});
}

View DoerScheduleSection::cell(const HelperScheduleDay& day, int hour) {
    const HourSlot* slot = slotOf(day, hour);
    const bool booked = slot && slot->booked;
    // Booked wins when a slot has both flags. An hour without a slot looks the same as one that is
    // neither: unavailable.
    const bool free = slot && !slot->booked && slot->available;
    const Color fill = booked ? tundoInkMuted().opacity(0.25) : free ? tundoPrimary().opacity(0.25) : tundoSurfaceVariant();
    View box = RoundedRectangle(4, RoundedCornerStyle::continuous).fill(fill).frame({.width = 44, .height = 22});
    const std::string id = "slot-" + day.date.value_or("") + "-" + std::to_string(hour);
    // Only a free hour on a dated day becomes a button, since onBookSlot needs the date.
    if (!free || !day.date) return box.accessibilityIdentifier(id);
    return Button(box,
                  [this, date = *day.date, hour] {
                      // Read at the tap from the loaded answer, with the host's values filling
                      // each gap on its own: a loaded rate of 30 without a minimum goes out with
                      // the host's rateMinimum.
                      const auto& loaded = *schedule;
                      const auto rate = loaded && loaded->hourlyRate ? loaded->hourlyRate : hourlyRate;
                      const auto minimum = loaded && loaded->rateMinimum ? loaded->rateMinimum : rateMinimum;
                      const bool instant = loaded && loaded->instantBook == std::optional<bool>(true);
                      if (onBookSlot) onBookSlot(date, hour, rate, minimum, instant);
                  })
        .buttonStyle(ButtonStyle::plain)
        .accessibilityIdentifier(id);
}

View DoerScheduleSection::hourlyGrid(const std::vector<HelperScheduleDay>& days, const std::vector<int>& hours) {
    // The spacer is as wide as the hour labels and each heading as wide as a cell, so the columns
    // line up. Seven days take 40 + 7 × 44 + 7 × 2 = 362 points, which a narrow screen reaches by
    // scrolling sideways.
    std::vector<View> header{Spacer().frame({.width = 40})};
    for (const auto& day : days) {
        // The last two characters of a yyyy-MM-dd date are the day of the month. Without the size
        // test below, a shorter text would make the subtraction wrap and substr throw.
        const std::string date = day.date.value_or("");
        header.push_back(VStack({.spacing = 0},
                                {Text(day.dayOfWeek.value_or("")).font(Font::caption2),
                                 Text(date.size() >= 2 ? date.substr(date.size() - 2) : date).font(Font::caption.bold())})
                             .frame({.width = 44}));
    }
    std::vector<View> rows{HStack({.alignment = VerticalAlignment::center, .spacing = 2}, std::move(header))};
    for (int h : hours) {
        std::vector<View> cells{Text(BookingOfferSheet::formatHourShort(h))
                                    .font(Font::caption2)
                                    .lineLimit(1)
                                    .minimumScaleFactor(0.7)
                                    .foregroundColor(tundoInkSoft())
                                    .frame({.width = 40, .alignment = Alignment::trailing})};
        for (const auto& day : days) cells.push_back(cell(day, h));
        rows.push_back(HStack({.alignment = VerticalAlignment::center, .spacing = 2}, std::move(cells)));
    }
    return ScrollView(Axis::horizontal, VStack({.spacing = 2}, std::move(rows)), false);
}

View DoerScheduleSection::legendItem(const LocalizedString& label, Color color) {
    return HStack({.alignment = VerticalAlignment::center, .spacing = 4},
                  {RoundedRectangle(3, RoundedCornerStyle::continuous).fill(color).frame({.width = 14, .height = 14}),
                   Text(label).foregroundColor(tundoInkSoft())});
}

View DoerScheduleSection::legend() {
    // These fills repeat the ones in cell and have to change together with them.
    return HStack({.alignment = VerticalAlignment::center, .spacing = 12},
                  {legendItem(L("schedule_available", "Available"), tundoPrimary().opacity(0.25)),
                   legendItem(L("schedule_unavailable", "Unavailable"), tundoSurfaceVariant()),
                   legendItem(L("schedule_booked", "Booked"), tundoInkMuted().opacity(0.25))})
        .font(Font::caption2);
}

View DoerScheduleSection::emptyState() {
    return VStack({.spacing = 4},
                  {Text(L("schedule.no_slots_title", "No bookable slots this week")).font(Font::subheadline.bold()).foregroundColor(tundoInk()),
                   Text(L("schedule.no_slots_body", "This helper might still be available \u2014 send them a message."))
                       .font(Font::caption)
                       .foregroundColor(tundoInkSoft())
                       .multilineTextAlignment(TextAlignment::center)})
        .frame({.maxWidth = infinity})
        .padding(Edges::vertical, 12);
}

View DoerScheduleSection::body() {
    View content;
    const auto days = *schedule && (*schedule)->days ? *(*schedule)->days : std::vector<HelperScheduleDay>{};
    const auto hours = visibleHours(days);
    // Tested first, so an earlier week or error is not shown while another is fetched. isLoading
    // starts as true, which covers the first drawing too.
    if (*isLoading) {
        content = Text(L("common.loading", "Loading\u2026")).font(Font::caption).foregroundColor(tundoInkSoft());
    } else if (errorMessage->has_value()) {
        content = Text(errorMessage->value_or("")).font(Font::caption).foregroundColor(tundoError());
    } else if (!days.empty() && !hours.empty()) {
        content = VStack({.alignment = HorizontalAlignment::leading, .spacing = 12}, {hourlyGrid(days, hours), legend()});
    } else {
        content = emptyState();
    }
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 12},
                  {Text(L("schedule.this_week", "This week")).font(Font::subheadline.bold()).foregroundColor(tundoInk()), weekNav(),
                   content})
        .task(std::pair{*weekStart, reloads}, [this]() -> Task<void> { co_await load(); }, TaskPriority::userInitiated);
}

} // namespace tundo
