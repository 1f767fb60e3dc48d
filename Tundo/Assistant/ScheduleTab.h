#pragma once

// The schedule tab of the assistant sheet: today's schedule in four fixed
// bands of hours (morning, afternoon, evening, night). Each band's card
// counts its open and booked hours, shows one chip per hour and lists the
// bookings that start in it; a booking's tap and the header's "Edit
// availability" go to the sheet. The day comes from the hub's view model.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/ScheduleRecords.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AssistantViewModel;

struct ScheduleTab : platform::ui::Component {
    struct HourBand {
        std::string label;
        std::vector<int> hours;
        friend bool operator==(const HourBand&, const HourBand&) = default;
    };

    platform::ui::EnvironmentObject<AssistantViewModel> viewModel;
    // The booking's agreement id and task id.
    std::function<void(const std::optional<std::string>&, const std::optional<std::string>&)> onBookingTap;
    std::function<void()> onEditAvailability;

    ScheduleTab(std::function<void(const std::optional<std::string>&, const std::optional<std::string>&)> onBookingTap,
                std::function<void()> onEditAvailability)
        : onBookingTap(std::move(onBookingTap)), onEditAvailability(std::move(onEditAvailability)) {}

    // Every hour of the day exactly once; labels localised on first use.
    static const std::vector<HourBand>& bands();
    // The bookings whose start lies, by its local hour, in `hours`; in order.
    static std::vector<ScheduleBooking> bookingsIn(const std::vector<ScheduleBooking>& bookings, const std::vector<int>& hours);
    // How many of `hours` some slot marks available, and booked.
    static int availableCount(const std::vector<HourSlot>& slots, const std::vector<int>& hours);
    static int bookedCount(const std::vector<HourSlot>& slots, const std::vector<int>& hours);
    static std::string summary(int availCount, int bookedCount);
    static std::string summaryPillText(int availCount, int bookedCount);
    static platform::ui::Color summaryPillColor(int availCount, int bookedCount);
    // The day's date in the user's locale, or "Today" when it is missing or does not parse.
    static std::string formatDate(const std::optional<std::string>& date);
    // The locale's preferred hour form ("6 AM").
    static std::string formatHourShort(int hour);
    // "9:00 AM – 10:00 AM", the start alone, or "" when the start does not parse.
    static std::string bookingTime(const ScheduleBooking& booking);

    platform::ui::View body() override;
};

} // namespace tundo
