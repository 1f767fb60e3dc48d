#pragma once

// Books a run of consecutive hours of one helper on one date, for a fixed
// price and an optional description: opened by the helper's profile for an
// hour tapped in its bookable week. The server decides whether the booking
// is confirmed at once or becomes an offer; the sheet hands its status back.

#include "Platform/UI/State.h"
#include "TundoCoreModel/ScheduleRecords.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tundo {

class AppServices;

struct BookingOfferSheet : platform::ui::Component {
    using OnSuccess = std::function<void(const std::string& status, const std::optional<std::string>& conversationId)>;

    std::string helperId;
    std::optional<std::string> helperName;
    std::string date;
    int preferredHour = 0;
    std::optional<double> hourlyRate;
    std::optional<double> rateMinimum;
    std::string currency;
    bool instantBook = false;
    OnSuccess onSuccess;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<platform::ui::DismissKey> dismiss;

    platform::ui::State<std::vector<HourSlot>> availabilityHours;
    platform::ui::State<std::vector<HourSlot>> nextDayAvailabilityHours;
    platform::ui::State<bool> isLoadingAvail{true};
    platform::ui::State<std::optional<int>> selectionStart;
    platform::ui::State<std::optional<int>> selectionEnd;
    platform::ui::State<std::string> amountText;
    platform::ui::State<std::string> message;
    platform::ui::State<bool> isSubmitting{false};
    platform::ui::State<std::optional<std::string>> errorMessage;
    std::vector<std::pair<platform::ui::LocalizedString, std::vector<int>>> bands;

    BookingOfferSheet(std::string helperId, std::optional<std::string> helperName, std::string date, int preferredHour,
                      std::optional<double> hourlyRate, std::optional<double> rateMinimum, std::string currency,
                      bool instantBook, OnSuccess onSuccess);

    std::vector<int> selectedRange() const;
    // The slots an hour is read from: the next date's for hours before the
    // selection's first hour, else the date's own.
    const std::vector<HourSlot>& slotsForHour(int hour) const;
    bool isBookable(int hour) const;
    bool amountBelowMinimum() const;
    bool canSubmit() const;

    platform::Task<void> loadAvailability();
    void updateAmount();
    platform::Task<void> submit();
    platform::ui::View hourButton(int hour);
    platform::ui::View selectedRangeSummary(int first, int last) const;
    // The label of every hour grid of the booking and availability screens.
    static std::string formatHourShort(int hour);
    // An hour cell of the two booking screens: selected, booked or idle.
    static platform::ui::View hourCell(int hour, bool selected, bool booked, std::function<void()> onTap);

    platform::ui::View body() override;
};

} // namespace tundo
