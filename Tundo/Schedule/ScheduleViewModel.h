#pragma once

// The state and the calls of the helper's own schedule screen: the day or
// ISO week shown, the two loads (the latest one wins), the hour toggles of
// the day timeline and the week grid (one request per hour at a time, the
// last wish sent when it ends), blocking and unblocking an hour, and making a
// range of hours available or not.

#include "Platform/Runtime/Published.h"
#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/ScheduleRecords.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

enum class ScheduleViewMode { day, week };

// One opening of the block sheet; a fresh id per opening makes it a new sheet.
struct ScheduleSlotManagerState {
    std::string id;
    std::string date;  // "yyyy-MM-dd"
    int hour = 0;
    bool blocked = false;
    std::string reason;
    friend bool operator==(const ScheduleSlotManagerState&, const ScheduleSlotManagerState&) = default;
};

// What one hour of one day is, worked out from its slot and the day's bookings.
struct ScheduleHourState {
    std::optional<HourSlot> slot;
    std::vector<ScheduleBooking> bookings;  // overlapping the hour (week grid only)
    bool booked = false;
    bool blocked = false;
    bool available = false;
};

class ScheduleViewModel : public platform::ObservableObject {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using ViewMode = ScheduleViewMode;
    using SlotManagerState = ScheduleSlotManagerState;

    ScheduleViewModel();

    // Set by the screen before the first call.
    std::shared_ptr<AppServices> services;

    platform::Published<TimePoint> currentDate{this};
    platform::Published<ViewMode> viewMode{this, ViewMode::day};
    platform::Published<std::optional<ScheduleDayResponse>> dayData{this};
    platform::Published<std::optional<ScheduleWeekResponse>> weekData{this};
    platform::Published<bool> isLoading{this, true};
    platform::Published<std::optional<std::string>> errorMessage{this};
    platform::Published<std::optional<SlotManagerState>> slotManagerState{this};
    platform::Published<std::string> blockReasonDraft{this, ""};
    platform::Published<std::optional<std::string>> slotActionError{this};
    platform::Published<bool> slotActionInFlight{this, false};
    std::int64_t loadGeneration = 0;
    std::set<std::string> slotInFlight;
    std::map<std::string, bool> slotPendingTarget;
    platform::Published<int> pickerStartHour{this, 9};
    platform::Published<int> pickerEndHour{this, 17};
    // A failed hour change or range shown over a loaded day or week, until
    // the helper closes it or moves to another date or mode (errorMessage
    // itself shows only while nothing is loaded, and the next load clears it).
    platform::Published<std::optional<std::string>> actionNotice{this};

    // ---- loading and date navigation
    platform::Task<void> loadAll();
    platform::Task<void> loadDay();
    platform::Task<void> loadWeek();
    // Moves by one day or one week; the caller starts loadAll() after it.
    void navigate(int step);
    void goToToday();
    void switchMode();
    std::string headerDateLabel() const;

    // ---- hours
    // Day timeline: patches the shown day at once and rolls back on failure.
    platform::Task<void> toggleAvailability(int hour, bool target);
    // Week grid: sends the change, then reloads the week.
    platform::Task<void> toggleAvailability(std::string dateKey, int hour, bool target);
    void openBlockReasonSheet(int hour, bool blocked, const std::string& reason);
    void openBlockSheet(const std::string& dateKey, int hour, bool blocked, const std::string& reason);
    platform::Task<void> blockSlot(SlotManagerState state);
    platform::Task<void> unblockSlot(SlotManagerState state);
    platform::Task<void> setAvailabilityRange(int startHour, int endHour, bool available);

    // ---- derived values and formatters
    static std::string slotKey(const std::string& dateKey, int hour);
    // Monday 00:00 of the ISO week holding `date`.
    static TimePoint weekStart(TimePoint date);
    static std::string formatDate(TimePoint date);
    static int minuteOfDay(const std::optional<std::string>& timestamp);
    // A booking's start and end in minutes from the midnight that begins
    // `dayKey`, the day it is listed under (else its own start's day): a
    // booking past midnight ends after 24 h, one from the evening before
    // starts below 0. An unreadable time counts as that day's minute 0.
    static std::pair<int, int> bookingSpan(const ScheduleBooking& booking, const std::optional<std::string>& dayKey);
    static std::string formatTime(const std::string& timestamp);
    static std::string localizedDate(const std::string& dateKey);
    static std::string hourLabel(int hour);
    static std::string pickerHourLabel(int hour);
    // Trimmed; "First L." for two or more words, else the text unchanged.
    static std::string privacyName(const std::string& name);
    // The first slot of the list with that hour.
    static std::optional<HourSlot> slotFor(const std::optional<std::vector<HourSlot>>& slots, int hour);
    static ScheduleHourState dayHourState(const std::optional<HourSlot>& slot);
    static ScheduleHourState weekHourState(const ScheduleWeekDay& day, int hour);

private:
    platform::Task<void> toggleDayHour(std::string dateKey, int hour, bool target);
    struct HourToggleSent {
        bool sent = false;    // false: another toggle of the hour was in flight
        bool failed = false;  // the failure is shown already
        std::optional<bool> pending;
    };
    platform::Task<HourToggleSent> sendHourToggle(std::string dateKey, int hour, bool target);
    platform::Task<void> runSlotAction(std::function<platform::Task<void>()> send);
    platform::Task<void> finishBlockAction(bool succeeded);

    // The date key of the day held in dayData, so a late patch or rollback
    // never lands on another day.
    std::optional<std::string> dayDataKey_;
};

} // namespace tundo
