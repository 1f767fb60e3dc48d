// The week grid of the schedule screen: a column per day as the server
// lists them, a row per hour. Cells show their state by colour alone and
// are the week's controls; the grid never edits the loaded week itself.

#include "Tundo/Schedule/ScheduleView.h"

#include "Platform/UI/UI.h"
#include "Tundo/Shell/NavigationPathHolder.h"
#include "Tundo/Theme/ThemeColors.h"

#include <algorithm>

namespace tundo {

using namespace platform::ui;
using platform::Task;

// The hour labels take their width first and the rest is split over 7 days. Once a seventh falls
// below weekMinColumnWidth the columns stop shrinking, so the grid can grow wider than the screen,
// which is why weekGrid scrolls on both axes.
double ScheduleView::weekColumnWidth(double width) { return std::max((width - weekLabelWidth) / 7, weekMinColumnWidth); }

View ScheduleView::weekTimeline(const Model& m) {
    return GeometryReader([this, m](const GeometryProxy& proxy) { return weekGrid(m, proxy.size.width); });
}

View ScheduleView::weekGrid(const Model& m, double width) {
    const double column = weekColumnWidth(width);
    const auto& week = *m->weekData;
    // Without a loaded week or a day list this stays empty, and the grid still draws its 24
    // labelled rows, just without cells.
    const std::vector<ScheduleWeekDay> days = week && week->days ? *week->days : std::vector<ScheduleWeekDay>{};

    std::vector<View> header{View().frame({.width = weekLabelWidth, .height = weekHeaderHeight})};
    for (const auto& day : days) {
        const std::string date = day.date.value_or("");
        // Shows the day of the month: "2025-03-07" gives "07". The size test keeps size() - 2 from
        // wrapping round on a missing or one-character date.
        header.push_back(VStack({.spacing = 0}, {Text(day.dayOfWeek.value_or("")).font(Font::caption2),
                                                 Text(date.size() >= 2 ? date.substr(date.size() - 2) : date).font(Font::caption.bold())})
                             .frame({.width = column, .height = weekHeaderHeight}));
    }
    std::vector<View> rows{HStack({.spacing = 0}, std::move(header))};
    for (int hour = 0; hour < 24; ++hour) {
        std::vector<View> cells{Text(ScheduleViewModel::hourLabel(hour))
                                    .font(Font::caption2)
                                    .lineLimit(1)
                                    .minimumScaleFactor(0.7)
                                    .foregroundColor(tundoInkSoft())
                                    .padding(Edges::trailing, 4)
                                    .frame({.width = weekLabelWidth, .height = weekRowHeight, .alignment = Alignment::trailing})};
        for (const auto& day : days) cells.push_back(weekCell(m, day, hour, column, weekRowHeight));
        rows.push_back(HStack({.spacing = 0}, std::move(cells)));
    }
    return ScrollView(Axis::both, VStack({.spacing = 0}, std::move(rows)).padding(Edges::vertical, 4), true)
        .refreshable([m]() -> Task<void> { co_await m->loadAll(); })
        .accessibilityIdentifier("schedule.week_grid");
}

View ScheduleView::weekCell(const Model& m, const ScheduleWeekDay& day, int hour, double width, double height) {
    const ScheduleHourState state = ScheduleViewModel::weekHourState(day, hour);
    // Available wins over blocked for the fill, while the mark below looks at booked first and
    // then blocked, so the two are chosen independently.
    const Color fill = state.available ? tundoSurfaceVariant() : state.blocked ? tundoWarning().opacity(0.22) : tundoSurface();
    View mark;
    if (state.booked && !state.bookings.empty())
        mark = RoundedRectangle(3, RoundedCornerStyle::continuous).fill(tundoPrimary().opacity(0.75)).padding(1);
    else if (state.blocked)
        mark = RoundedRectangle(3, RoundedCornerStyle::continuous).fill(tundoWarning().opacity(0.55)).padding(4);

    auto path = pathHolder.shared();
    const std::optional<std::string> date = day.date;
    // The closure holds the state by value, so a tap acts on the hour as it was drawn.
    auto tap = [this, m, path, date, hour, state] {
        if (!date) return;
        // Booked is tested first, so a booked hour can be neither toggled nor blocked from here.
        // With no booking listed, or no task id on the first one, the tap does nothing.
        if (state.booked) {
            const auto& taskId = state.bookings.empty() ? std::nullopt : state.bookings.front().taskId;
            if (taskId && !taskId->empty()) path->push(Route::taskDetail(*taskId));
            return;
        }
        if (state.blocked) {
            // Reading the slot here needs weekHourState to set blocked only for an hour that has
            // one.
            m->openBlockSheet(*date, hour, true, state.slot->blockReason.value_or(""));
            return;
        }
        // An hour that is neither booked, blocked nor available, such as one without a slot, asks
        // to become available.
        const bool target = !state.available;
        runTask([m, key = *date, hour, target] { return m->toggleAvailability(key, hour, target); });
    };
    auto longPress = [m, date, hour, state] {
        // A long press opens the sheet for blocking only; an hour already blocked reaches its
        // sheet by a plain tap.
        if (!date || state.booked || state.blocked) return;
        m->openBlockSheet(*date, hour, false, "");
    };
    return ZStack({Rectangle().fill(fill), Rectangle().strokeBorder(tundoBorder(), 0.5), mark})
        .frame({.width = width, .height = height})
        .contentShape(Rectangle())
        .onTapGesture(tap)
        .onLongPressGesture(longPress)
        .accessibilityAddTraits(AccessibilityTraits::isButton)
        .accessibilityIdentifier("schedule.cell." + day.date.value_or("") + "." + std::to_string(hour));
}

} // namespace tundo
