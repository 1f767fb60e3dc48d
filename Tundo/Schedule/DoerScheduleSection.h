#pragma once

// One week of a helper's bookable hours on their public profile: a column per
// day as the server lists them, a row per hour that is free or booked on some
// day. A tap on a free hour hands the day, the hour and the rate terms to the
// host, which opens the booking sheet. The week steps forward without limit
// and back to the current week.

#include "Platform/UI/State.h"
#include "TundoCoreModel/ScheduleRecords.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

struct DoerScheduleSection : platform::ui::Component {
    using TimePoint = std::chrono::system_clock::time_point;
    using OnBookSlot = std::function<void(const std::string& date, int hour, std::optional<double> hourlyRate,
                                          std::optional<double> rateMinimum, bool instantBook)>;

    std::string helperId;
    std::optional<double> hourlyRate;
    std::optional<double> rateMinimum;
    OnBookSlot onBookSlot;
    // Raised by the host when the helper's week may have changed under it (a
    // booking made from the profile): each new value loads the week again, so
    // the hours just booked show as booked.
    std::int64_t reloads = 0;

    platform::ui::EnvironmentObject<AppServices> services;

    platform::ui::State<TimePoint> weekStart;
    platform::ui::State<std::optional<HelperScheduleResponse>> schedule;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<int> loadNumber{0};

    // 6 ... 23, then 0 ... 5.
    static const std::vector<int> orderedHours;

    DoerScheduleSection(std::string helperId, std::optional<double> hourlyRate, std::optional<double> rateMinimum,
                        OnBookSlot onBookSlot);

    // Monday 00:00 local of the week holding `when`.
    static TimePoint startOfWeek(TimePoint when);
    // The hours, in row order, that are free or booked on at least one day.
    static std::vector<int> visibleHours(const std::vector<HelperScheduleDay>& days);
    std::string weekLabel() const;

    platform::Task<void> load();

    platform::ui::View body() override;

private:
    platform::ui::View weekNav();
    platform::ui::View hourlyGrid(const std::vector<HelperScheduleDay>& days, const std::vector<int>& hours);
    platform::ui::View cell(const HelperScheduleDay& day, int hour);
    static platform::ui::View legend();
    static platform::ui::View legendItem(const platform::ui::LocalizedString& label, platform::ui::Color color);
    static platform::ui::View emptyState();
};

} // namespace tundo
