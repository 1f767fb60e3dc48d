#pragma once

// Books a run of a helper's hours on a day of the user's choice, from today
// on. After a booking the screen stays open with the booking's status and a
// way to the task it made.

#include "Platform/UI/State.h"
#include "TundoCoreModel/ScheduleRecords.h"

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tundo {

class AppServices;
class NavigationPathHolder;

struct HelperScheduleView : platform::ui::Component {
    std::string helperId;
    std::string helperName;
    std::optional<std::string> helperPreferredCurrency;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::EnvironmentObject<NavigationPathHolder> navigationPath;
    platform::ui::Environment<platform::ui::DismissKey> dismiss;

    platform::ui::State<std::chrono::system_clock::time_point> selectedDate;
    platform::ui::State<std::optional<HelperScheduleResponse>> schedule;
    platform::ui::State<std::optional<HelperScheduleResponse>> nextSchedule;
    platform::ui::State<std::optional<int>> selectionStart;
    platform::ui::State<std::optional<int>> selectionEnd;
    platform::ui::State<std::string> message;
    platform::ui::State<std::string> compAmount;
    platform::ui::State<bool> isLoading{false};
    platform::ui::State<bool> isBooking{false};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<std::optional<std::string>> bookingStatus;
    platform::ui::State<std::optional<std::string>> bookingTaskId;
    platform::ui::State<int> loadNumber{0};

    HelperScheduleView(std::string helperId, std::string helperName, std::optional<std::string> helperPreferredCurrency);

    std::string currency() const { return helperPreferredCurrency.value_or("CAD"); }
    std::vector<std::pair<std::string, std::vector<int>>> bands() const;
    std::vector<int> selectedRange() const;
    std::vector<HourSlot> availabilitySlots(int hour) const;
    bool isBookable(int hour) const;
    bool amountBelowMinimum() const;
    bool canBook() const;
    // The chosen day plus `offset` days, as the query's "yyyy-MM-dd".
    std::string dayString(int offset) const;
    // "pending payment" -> "Pending Payment": each word capitalised, the rest lower case.
    static std::string capitalizedWords(const std::string& text);

    platform::Task<void> load();
    platform::Task<void> book();
    platform::ui::View hourButton(int hour);
    platform::ui::View selectedRangeSummary(int first, int last) const;

    platform::ui::View body() override;
};

} // namespace tundo
