#pragma once

// The helper's own schedule (Route::mySchedule()): one day as a 24-hour
// timeline under the availability range picker, or one ISO week as a grid,
// with date navigation, hour toggles, bookings that open their task, and the
// block sheet. State and calls live in ScheduleViewModel.

#include "Platform/UI/State.h"
#include "Tundo/Schedule/ScheduleViewModel.h"

#include <memory>

namespace tundo {

class AppServices;
class NavigationPathHolder;

struct ScheduleView : platform::ui::Component {
    using ViewMode = ScheduleViewMode;
    using SlotManagerState = ScheduleSlotManagerState;
    using Model = std::shared_ptr<ScheduleViewModel>;

    // Geometry of the day timeline: one point per minute.
    static constexpr double hourHeight = 60;
    static constexpr double hourColumnWidth = 52;
    static constexpr double contentLeading = 60;
    // Geometry of the week grid.
    static constexpr double weekLabelWidth = 44;
    static constexpr double weekMinColumnWidth = 64;
    static constexpr double weekHeaderHeight = 36;
    static constexpr double weekRowHeight = 40;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::EnvironmentObject<NavigationPathHolder> pathHolder;
    platform::ui::StateObject<ScheduleViewModel> model;

    ScheduleView() = default;

    platform::ui::View body() override;

    // The top edge and height of a booking's block on the day timeline.
    struct BlockPlacement {
        double top = 0;
        double height = 0;
    };
    static BlockPlacement bookingPlacement(const ScheduleBooking& booking);
    // The width of one day column of the week grid for a grid `width` wide.
    static double weekColumnWidth(double width);

private:
    platform::ui::View nav(const Model& m);
    platform::ui::View content(const Model& m);
    // Day mode.
    platform::ui::View dayTimeline(const Model& m);
    platform::ui::View hourRow(const Model& m, int hour, const std::optional<HourSlot>& slot);
    platform::ui::View bookingBlock(const ScheduleBooking& booking);
    platform::ui::View availabilityPicker(const Model& m);
    // Week mode.
    platform::ui::View weekTimeline(const Model& m);
    platform::ui::View weekGrid(const Model& m, double width);
    platform::ui::View weekCell(const Model& m, const ScheduleWeekDay& day, int hour, double width, double height);
    // The block sheet.
    platform::ui::View slotManagerSheet(const Model& m, const SlotManagerState& state);
};

} // namespace tundo
