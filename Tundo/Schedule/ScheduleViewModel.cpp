/*
 * Holds the state of the schedule screen and carries out its calls: loading a day or a week,
 * toggling hours, and blocking or unblocking them. Loads share one generation counter, so only the
 * latest one started may store its result. Hour toggles are serialised by date and hour; a day
 * toggle changes the shown data at once and is rolled back on failure, while a week toggle
 * reloads. Block actions run through one path that keeps the sheet's error and busy flag. The
 * remaining functions derive labels, minutes and hour states for the views.
 */
#include "Tundo/Schedule/ScheduleViewModel.h"

#include "Platform/Text/Formatting.h"
#include "Platform/Text/UUID.h"
#include "Platform/UI/Localization.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/ISO8601DateParsing.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Schedule/ScheduleCalendar.h"
#include "TundoCoreNetwork/TundoScheduleApi.h"
#include "Tundo/Components/PersonName.h"
#include "Tundo/Components/ScreenCall.h"

namespace tundo {

using platform::Task;

// currentDate is kept at the local start of day, here and in the navigation methods.
ScheduleViewModel::ScheduleViewModel() { currentDate = platform::startOfLocalDay(ScheduleCalendar::now()); }

// ---- loading and date navigation ------------------------------------------------

Task<void> ScheduleViewModel::loadAll() {
    co_await screenCall(*viewMode == ViewMode::week ? loadWeek() : loadDay(), {.busy = isLoading});
}


Task<void> ScheduleViewModel::loadDay() {
    // Both load functions raise this counter. If load 4 is waiting and the user moves on, load 5
    // starts, and the reply to 4 no longer matches and is dropped, so a slow answer can't replace
    // a newer one.
    const std::int64_t generation = ++loadGeneration;
    const std::string key = formatDate(*currentDate);
    std::optional<std::string> failure;
    auto day = co_await screenCall(services->scheduleApi->getMyDaySchedule(key, ScheduleCalendar::timeZoneIdentifier()),
                                   {.failure = failure});
    if (generation != loadGeneration) co_return;
    // The data loaded earlier stays in place on failure; only the message changes.
    if (!day) {
        errorMessage = failure;
        co_return;
    }
    // Stored together with the data, as currentDate may already point to another day while this
    // one is still shown. The toggles compare against this key.
    dayDataKey_ = key;
    dayData = std::move(*day);
    errorMessage = std::nullopt;
}


Task<void> ScheduleViewModel::loadWeek() {
    // Any day of the week can be current; the request always names its Monday.
    const std::string start = formatDate(weekStart(*currentDate));
    const std::int64_t generation = ++loadGeneration;
    std::optional<std::string> failure;
    auto week = co_await screenCall(services->scheduleApi->getMyWeekSchedule(start, ScheduleCalendar::timeZoneIdentifier()),
                                    {.failure = failure});
    if (generation != loadGeneration) co_return;
    if (!week) {
        errorMessage = failure;
        co_return;
    }
    weekData = std::move(*week);
    errorMessage = std::nullopt;
}


void ScheduleViewModel::navigate(int step) {
    // In week mode a step of -1 moves back 7 days, so the weekday is kept.
    const int days = *viewMode == ViewMode::week ? 7 * step : step;
    // Brought back to the start of the day after the move, as the same clock time may not be the
    // day's start across a clock change.
    currentDate = platform::startOfLocalDay(ScheduleCalendar::addingLocalDays(*currentDate, days));
    // A notice belongs to what was on screen when it arose, so moving on removes it.
    actionNotice = std::nullopt;
}

void ScheduleViewModel::goToToday() {
    currentDate = platform::startOfLocalDay(ScheduleCalendar::now());
    actionNotice = std::nullopt;
}

void ScheduleViewModel::switchMode() {
    viewMode = *viewMode == ViewMode::day ? ViewMode::week : ViewMode::day;
    actionNotice = std::nullopt;
}

std::string ScheduleViewModel::headerDateLabel() const {
    using platform::DateStyle;
    if (*viewMode == ViewMode::day) return platform::formatDate(*currentDate, DateStyle::full, DateStyle::none);
    const TimePoint start = weekStart(*currentDate);
    // Six days after Monday is Sunday, so the label covers 9 to 15 March for the week that starts
    // on Monday 9 March 2026.
    const TimePoint end = ScheduleCalendar::addingLocalDays(start, 6);
    return platform::formatDateFromTemplate(start, "MMMd") + " \u2013 " + platform::formatDate(end, DateStyle::medium, DateStyle::none);
}

// ---- hours ------------------------------------------------------------------------

Task<void> ScheduleViewModel::toggleAvailability(int hour, bool target) {
    co_await toggleDayHour(formatDate(*currentDate), hour, target);
}

// Shows the new value before the request is sent, then settles it by the outcome. A rollback
// happens only if the send failed, no newer target waits and the same day is still shown.
Task<void> ScheduleViewModel::toggleDayHour(std::string dateKey, int hour, bool target) {
    // Patches and rollbacks only touch the day they were meant for.
    const bool dayShown = dayData->has_value() && dayDataKey_ == dateKey;
    // The slot as it was before the patch, kept for a rollback. It is empty when the day isn't
    // shown or doesn't list the hour, and then nothing is restored.
    std::optional<HourSlot> remembered = dayShown ? slotFor((*dayData)->availabilityHours, hour) : std::nullopt;
    if (dayShown)
        dayData = (*dayData)->withUpdatedHour(hour, [hour, target](const HourSlot&) {
            return HourSlot{.hour = hour, .available = target, .booked = false, .blockReason = std::nullopt};
        });
    const auto sent = co_await sendHourToggle(dateKey, hour, target);
    // Another call holds this hour and has taken over the target, so there is nothing to settle
    // here.
    if (!sent.sent) co_return;
    if (sent.pending) {
        // A newer tap came in during the send, so its target is sent next and this outcome no
        // longer matters for the display.
        co_await toggleDayHour(dateKey, hour, *sent.pending);
        co_return;
    }
    // Checked again because the user may have changed the day during the wait; without it the old
    // slot would land in another day's data.
    if (sent.failed && remembered && dayData->has_value() && dayDataKey_ == dateKey)
        dayData = (*dayData)->withUpdatedHour(hour, [remembered](const HourSlot&) { return *remembered; });
}

// The week grid's variant: it patches nothing and reloads the week once no target is left waiting.
// The reload follows a failed send as well, bringing back the server's values.
Task<void> ScheduleViewModel::toggleAvailability(std::string dateKey, int hour, bool target) {
    const auto sent = co_await sendHourToggle(dateKey, hour, target);
    if (!sent.sent) co_return;
    if (sent.pending) {
        co_await toggleAvailability(dateKey, hour, *sent.pending);
        co_return;
    }
    co_await loadWeek();
}

// One toggle per hour at a time: while one is in flight, the latest target
// waits and comes back as `pending` once it has ended.
Task<ScheduleViewModel::HourToggleSent> ScheduleViewModel::sendHourToggle(std::string dateKey, int hour, bool target) {
    // The date is part of the key, so hour 9 of two different days can be sent at the same time.
    const std::string key = slotKey(dateKey, hour);
    if (slotInFlight.contains(key)) {
        // Overwrites an earlier waiting target. With taps on, off, on, the first is sent, the
        // second is replaced, and only the third follows.
        slotPendingTarget[key] = target;
        co_return HourToggleSent{.sent = false};
    }
    slotInFlight.insert(key);
    std::optional<std::string> failure;
    // A cancellation must not leave the function here: the key has to be erased below, or later
    // toggles of this hour would only be stored as pending and never sent.
    const bool sent = (co_await screenCall(
                           services->scheduleApi->toggleHour(HourToggleRequest{.date = dateKey, .hour = hour, .available = target}),
                           {.failure = failure, .whenCancelled = WhenCancelled::carryOn}))
                          .has_value();
    // A cancelled send leaves no text, and ends once the slot is let go.
    const bool cancelled = !sent && !failure;
    // Set in both fields because errorMessage is displayed only while nothing has loaded; the
    // notice is what shows over a loaded schedule.
    if (failure) {
        errorMessage = failure;
        actionNotice = *failure;
    }
    // Let go before returning, since the caller may send the pending target for the same hour
    // straight away.
    slotInFlight.erase(key);
    std::optional<bool> pending;
    if (auto it = slotPendingTarget.find(key); it != slotPendingTarget.end()) {
        pending = it->second;
        slotPendingTarget.erase(it);
    }
    if (cancelled) throw platform::CancellationError();
    co_return HourToggleSent{.sent = true, .failed = !sent, .pending = pending};
}


void ScheduleViewModel::openBlockReasonSheet(int hour, bool blocked, const std::string& reason) {
    openBlockSheet(formatDate(*currentDate), hour, blocked, reason);
}

// Prepares the sheet and opens it by setting its state. The fresh id makes each opening a new item
// for the sheet, even for the same hour, and the draft and error of the previous opening are
// replaced.
void ScheduleViewModel::openBlockSheet(const std::string& dateKey, int hour, bool blocked, const std::string& reason) {
    slotManagerState = SlotManagerState{.id = platform::makeUUID(), .date = dateKey, .hour = hour, .blocked = blocked, .reason = reason};
    blockReasonDraft = reason;
    slotActionError = std::nullopt;
}

Task<void> ScheduleViewModel::blockSlot(SlotManagerState state) {
    const std::string trimmed(trimmingWhitespaceAndNewlines(*blockReasonDraft));
    std::optional<std::string> reason;
    // A draft of nothing but whitespace is sent as no reason at all, not as an empty text.
    if (!trimmed.empty()) reason = trimmed;
    auto api = services;
    // The lambda is a coroutine, so its captures live in the lambda object and not in the task.
    // runSlotAction takes it by value and holds it until the call has ended; the request would
    // dangle otherwise.
    co_await runSlotAction([api, request = BlockSlotRequest{.date = state.date, .hour = state.hour, .reason = reason}]() -> Task<void> {
        co_await api->scheduleApi->blockSlot(request);
    });
}

Task<void> ScheduleViewModel::unblockSlot(SlotManagerState state) {
    auto api = services;
    co_await runSlotAction(
        [api, request = BlockSlotRequest{.date = state.date, .hour = state.hour, .reason = std::nullopt}]() -> Task<void> {
            co_await api->scheduleApi->unblockSlot(request);
        });
}

// The sheet's call: its error shows in the sheet; on success the sheet closes
// and the shown week or day reloads.
Task<void> ScheduleViewModel::runSlotAction(std::function<Task<void>()> send) {
    slotActionInFlight = true;
    // Removes the error of an earlier attempt, so the sheet doesn't show it during a retry.
    slotActionError = std::nullopt;
    // The flag is let go by a cancellation too; otherwise finishBlockAction lets it go.
    const bool succeeded = co_await screenCall(send(), {.busy = slotActionInFlight, .failure = slotActionError});
    // The call has just released the flag; raising it again keeps the sheet's buttons disabled
    // until finishBlockAction is through.
    slotActionInFlight = true;
    co_await finishBlockAction(succeeded);
}


// On failure only the flag is lowered, so the sheet stays open with its error and the typed
// reason.
Task<void> ScheduleViewModel::finishBlockAction(bool succeeded) {
    if (succeeded) {
        // The sheet closes before the reload, so the user doesn't wait in it for the schedule to
        // arrive.
        slotManagerState = std::nullopt;
        co_await screenCall(*viewMode == ViewMode::week ? loadWeek() : loadDay(), {.busy = slotActionInFlight});
    }
    slotActionInFlight = false;
}


// Sends one request per hour, one after another, and goes on after a failure, so a range can end
// up partly applied. The closing reload shows which hours did change.
Task<void> ScheduleViewModel::setAvailabilityRange(int startHour, int endHour, bool available) {
    if (startHour >= endHour) co_return;
    // Fixed before the loop: the user may change the date between two requests, and the remaining
    // hours must still go to the day chosen at the start.
    const std::string dateKey = formatDate(*currentDate);
    bool anyFailed = false;
    auto api = services;
    // The end is exclusive: 22 to 24 sends hours 22 and 23.
    for (int hour = startHour; hour < endHour; ++hour)
        if (!co_await screenCall(api->scheduleApi->toggleHour(HourToggleRequest{.date = dateKey, .hour = hour, .available = available})))
            anyFailed = true;
    if (anyFailed) {
        errorMessage = platform::ui::L("schedule.range_update_failed", "Some hours could not be updated.").resolve();
        // This copy outlasts the reload below, which clears errorMessage when it succeeds but
        // leaves the notice alone.
        actionNotice = *errorMessage;
    }
    co_await loadDay();
}


// ---- derived values and formatters -------------------------------------------------

std::string ScheduleViewModel::slotKey(const std::string& dateKey, int hour) { return dateKey + "#" + std::to_string(hour); }

ScheduleViewModel::TimePoint ScheduleViewModel::weekStart(TimePoint date) { return ScheduleCalendar::startOfWeek(date); }

std::string ScheduleViewModel::formatDate(TimePoint date) { return ScheduleCalendar::dayKey(date); }

// Reads the local clock time, so 14:30 gives 870. A missing or unreadable timestamp gives 0, the
// same as midnight.
int ScheduleViewModel::minuteOfDay(const std::optional<std::string>& timestamp) {
    if (!timestamp) return 0;
    const auto when = parseISO8601Date(*timestamp);
    if (!when) return 0;
    const auto fields = platform::localDateFields(*when);
    return fields.hour * 60 + fields.minute;
}

// Returns start and end in minutes from one midnight, without wrapping or clamping. A booking from
// 23:00 to 01:00 is 1380 to 1500 on its first day and -60 to 60 when counted from the next.
std::pair<int, int> ScheduleViewModel::bookingSpan(const ScheduleBooking& booking, const std::optional<std::string>& dayKey) {
    const auto start = booking.startAt ? parseISO8601Date(*booking.startAt) : std::nullopt;
    const auto end = booking.endAt ? parseISO8601Date(*booking.endAt) : std::nullopt;
    std::optional<TimePoint> midnight;
    // The listed day's midnight comes first; the day of the booking's own start is used only when
    // the key is absent or no real date.
    if (const auto date = dayKey ? ScheduleCalendar::parseDayKey(*dayKey) : std::nullopt)
        midnight = platform::localDateTime(date->year, date->month, date->day, 0, 0, 0);
    else if (start)
        midnight = platform::startOfLocalDay(*start);
    const auto minutes = [&](const std::optional<TimePoint>& when) {
        // A missing time, or no midnight to count from, counts as minute 0.
        if (!when || !midnight) return 0;
        return int(std::chrono::duration_cast<std::chrono::minutes>(*when - *midnight).count());
    };
    return {minutes(start), minutes(end)};
}

std::string ScheduleViewModel::formatTime(const std::string& timestamp) {
    const auto when = parseISO8601Date(timestamp);
    // An unreadable timestamp is shown as it came instead of leaving a gap.
    if (!when) return timestamp;
    return platform::formatDate(*when, platform::DateStyle::none, platform::DateStyle::shortStyle);
}

std::string ScheduleViewModel::localizedDate(const std::string& dateKey) {
    const auto date = ScheduleCalendar::parseDayKey(dateKey);
    if (!date) return dateKey;
    const auto midnight = platform::localDateTime(date->year, date->month, date->day, 0, 0, 0);
    return platform::formatDate(midnight, platform::DateStyle::medium, platform::DateStyle::none);
}

std::string ScheduleViewModel::hourLabel(int hour) { return ScheduleCalendar::formatHourShort(hour); }

// Gives the same text as hourLabel; only the fallback differs, with "9:00" where the other has
// "9".
std::string ScheduleViewModel::pickerHourLabel(int hour) {
    const int h = ((hour % 24) + 24) % 24;
    const CivilDate today = ScheduleCalendar::localDate(ScheduleCalendar::now());
    const auto moment = platform::localDateTime(today.year, today.month, today.day, h, 0, 0);
    std::string label = platform::formatDate(moment, platform::DateStyle::none, platform::DateStyle::shortStyle);
    return label.empty() ? std::to_string(h) + ":00" : label;
}

std::string ScheduleViewModel::privacyName(const std::string& name) {
    return firstWordAndInitial(trimmingWhitespaceAndNewlines(name)).value_or(name);
}

std::optional<HourSlot> ScheduleViewModel::slotFor(const std::optional<std::vector<HourSlot>>& slots, int hour) {
    if (!slots) return std::nullopt;
    // The first slot listed for the hour wins, and the caller gets a copy.
    for (const auto& slot : *slots)
        if (slot.hour == hour) return slot;
    return std::nullopt;
}

ScheduleHourState ScheduleViewModel::dayHourState(const std::optional<HourSlot>& slot) {
    ScheduleHourState state;
    state.slot = slot;
    if (!slot) return state;
    // The presence of a reason marks a block, even if its text is empty.
    state.blocked = slot->blockReason.has_value();
    state.booked = slot->booked;
    // Booked and blocked both override the slot's own available flag, so the views need no further
    // check before offering the hour.
    state.available = slot->available && !slot->booked && !state.blocked;
    return state;
}

// Unlike dayHourState, this also looks at the bookings themselves, so an hour counts as booked
// even when its slot doesn't say so or is missing.
ScheduleHourState ScheduleViewModel::weekHourState(const ScheduleWeekDay& day, int hour) {
    ScheduleHourState state;
    state.slot = slotFor(day.availabilityHours, hour);
    if (day.bookings)
        for (const auto& booking : *day.bookings) {
            // Counted from the listed day's midnight, so a booking that runs
            // past it (23:00 to 01:00) still covers its evening hours.
            const auto [start, end] = bookingSpan(booking, day.date);
            // Touching ends don't overlap: a booking from 540 to 600 meets hour 9 (540 to 600) but
            // not hour 10, since 600 > 600 fails.
            if (start < (hour + 1) * 60 && end > hour * 60) state.bookings.push_back(booking);
        }
    state.booked = (state.slot && state.slot->booked) || !state.bookings.empty();
    state.blocked = state.slot && state.slot->blockReason.has_value();
    state.available = state.slot && state.slot->available && !state.blocked && !state.slot->booked && state.bookings.empty();
    return state;
}

} // namespace tundo
