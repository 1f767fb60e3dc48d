// The day timeline of the schedule screen: 24 hour rows of 60 points, the
// day's bookings laid over them at their times, and the hour toggle.

#include "Tundo/Schedule/ScheduleView.h"

#include "Platform/UI/UI.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Theme/ThemeColors.h"

#include <algorithm>

namespace tundo {

using namespace platform::ui;
using platform::Task;

// Minutes of the day serve directly as points, which holds only while hourHeight is 60. A booking
// from 09:15 to 11:00 gets top 555 and height 105.
ScheduleView::BlockPlacement ScheduleView::bookingPlacement(const ScheduleBooking& booking) {
    const int start = ScheduleViewModel::minuteOfDay(booking.startAt);
    const int end = ScheduleViewModel::minuteOfDay(booking.endAt);
    // The minimum of 30 points keeps a short booking readable and tappable: one of 10 minutes is
    // drawn as tall as one of 30.
    return {std::max(double(start), 0.0), std::max(double(end - start), 30.0)};
}

// Stacks three layers of equal origin: the hour rows, the booking blocks and the text for a day
// without bookings. It draws whatever day the model holds, so it also has to work before a day has
// loaded.
View ScheduleView::dayTimeline(const Model& m) {
    const auto& day = *m->dayData;
    // Without a loaded day, or without hours in it, slotFor finds nothing and the 24 rows are
    // still drawn, in their plain state.
    const std::optional<std::vector<HourSlot>> slots = day ? day->availabilityHours : std::nullopt;
    const std::vector<ScheduleBooking> bookings = day && day->bookings ? *day->bookings : std::vector<ScheduleBooking>{};

    View rows = VStack({.spacing = 0}, {ForEach(24, [this, m, &slots](int hour) {
                                            return hourRow(m, hour, ScheduleViewModel::slotFor(slots, hour));
                                        })});
    View blocks = ForEachIndexed(bookings, [this](int, const ScheduleBooking& booking) { return bookingBlock(booking); });
    // The top padding of four rows (240 points) places the text level with hour 4, and the leading
    // padding keeps it clear of the hour labels.
    View empty = when(bookings.empty(), [] {
        return Text(L("schedule.no_bookings", "No bookings for this day"))
            .font(Font::subheadline)
            .foregroundColor(tundoInkSoft())
            .multilineTextAlignment(TextAlignment::center)
            .frame({.maxWidth = infinity})
            .padding(Edges::horizontal, 24)
            .padding(Edges::leading, hourColumnWidth)
            .padding(Edges::top, 4 * hourHeight);
    });
    // The order matters: blocks lie over the rows, so a tap on a booking reaches the booking and
    // not the hour toggle under it. The fixed height of 24 rows (1440 points) matches the scale of
    // bookingPlacement.
    View timeline = ZStack(Alignment::topLeading, {rows, blocks, empty})
                        .frame({.height = 24 * hourHeight, .maxWidth = infinity, .alignment = Alignment::topLeading});
    return ScrollView(Axis::vertical, timeline, true)
        .refreshable([m]() -> Task<void> { co_await m->loadAll(); })
        .accessibilityIdentifier("schedule.day_timeline");
}

// Draws one hour and decides what a tap does from the state dayHourState derives. A booked hour
// ignores the tap, a blocked one opens the block sheet, and the others flip their availability.
View ScheduleView::hourRow(const Model& m, int hour, const std::optional<HourSlot>& slot) {
    const ScheduleHourState state = ScheduleViewModel::dayHourState(slot);
    const Color background = state.blocked ? tundoWarning().opacity(0.14) : state.available ? tundoSurfaceVariant() : Color::clear;

    // The label may shrink to 70 percent to stay on one line, as the column is only 52 points wide
    // and the text follows the locale's time style.
    View label = Text(ScheduleViewModel::hourLabel(hour))
                     .font(Font::caption2)
                     .lineLimit(1)
                     .minimumScaleFactor(0.7)
                     .foregroundColor(tundoInkSoft())
                     .padding(EdgeInsets{.top = 4, .trailing = 4})
                     .frame({.width = hourColumnWidth, .alignment = Alignment::topTrailing});
    View line = View(Rectangle()).foregroundColor(tundoBorder()).frame({.height = 1, .maxWidth = infinity}).padding(Edges::top, 8);
    View grid = HStack({.alignment = VerticalAlignment::top, .spacing = 0}, {label, line});

    View badge;
    if (state.blocked) {
        // The slot can be dereferenced because dayHourState reports blocked only when a slot
        // exists. An empty reason still counts as a block and shows the general "Blocked" text.
        const std::string reason = slot->blockReason.value_or("");
        badge = HStack({.alignment = VerticalAlignment::center, .spacing = 6},
                       {View(Circle()).foregroundColor(tundoWarning()).frame({.width = 6, .height = 6}),
                        (reason.empty() ? Text(L("schedule.blocked", "Blocked")) : Text(reason)).font(Font::caption).lineLimit(1)})
                    .padding(Edges::horizontal, 10)
                    .padding(Edges::vertical, 3)
                    .background(Capsule().fill(tundoWarning().opacity(0.18)))
                    .foregroundColor(tundoWarning())
                    .padding(EdgeInsets{.top = 4, .leading = contentLeading});
    } else if (state.available) {
        badge = SystemImage("checkmark")
                    .font(Font::caption2.bold())
                    .foregroundColor(tundoPrimary())
                    .padding(6)
                    .background(Circle().fill(tundoSurfaceVariant()))
                    .accessibilityLabel(L("availability.status_available", "Available"))
                    .padding(EdgeInsets{.top = 6, .leading = contentLeading});
    }
    // Offers a block with a reason for hours that aren't booked. It opens the sheet as a new block
    // with an empty draft, whereas a tap on a blocked row opens it with the saved reason.
    View pencil = when(!state.booked, [m, hour] {
        return Button(SystemImage("square.and.pencil").font(Font::caption).foregroundColor(tundoInkMuted()).padding(6),
                      [m, hour] { m->openBlockReasonSheet(hour, false, ""); })
            .buttonStyle(ButtonStyle::plain)
            .accessibilityLabel(L("schedule.block_hour_with_reason", "Block %@ with reason", ScheduleViewModel::hourLabel(hour)))
            .padding(EdgeInsets{.top = 2, .trailing = 6});
    });
    View controls = HStack({.alignment = VerticalAlignment::top, .spacing = 0}, {badge, Spacer(), pencil});

    // The state is captured by value, so the tap acts on what this row showed when it was built.
    auto tap = [this, m, hour, state] {
        if (state.booked) return;
        if (state.blocked) {
            m->openBlockReasonSheet(hour, true, state.slot->blockReason.value_or(""));
            return;
        }
        // An hour without a slot counts as not available, so its first tap asks for true.
        const bool target = !state.available;
        runTask([m, hour, target] { return m->toggleAvailability(hour, target); });
    };
    // The fixed height keeps every row at 60 points whatever it contains, which the booking blocks
    // rely on for their position. The content shape lets the clear parts of the row take taps as
    // well.
    return ZStack(Alignment::topLeading, {View(background), grid, controls})
        .frame({.height = hourHeight, .maxWidth = infinity, .alignment = Alignment::topLeading})
        .contentShape(Rectangle())
        .onTapGesture(tap)
        .accessibilityAddTraits(AccessibilityTraits::isButton)
        .accessibilityIdentifier("schedule.hour." + std::to_string(hour));
}

// Positions itself by padding: the top padding is the start minute in points, and the leading
// padding keeps the hour labels visible.
View ScheduleView::bookingBlock(const ScheduleBooking& booking) {
    const BlockPlacement place = bookingPlacement(booking);
    std::vector<View> details;
    // The time text needs both ends; with one missing it is left out, while bookingPlacement still
    // gives the block a place.
    if (booking.startAt && booking.endAt)
        details.push_back(Text(ScheduleViewModel::formatTime(*booking.startAt) + " \u2013 " + ScheduleViewModel::formatTime(*booking.endAt)));
    if (booking.requesterName && !booking.requesterName->empty())
        details.push_back(Text("\u00B7 " + ScheduleViewModel::privacyName(*booking.requesterName)));

    View title = (booking.taskTitle ? Text(*booking.taskTitle) : Text(L("schedule.booking", "Booking"))).font(Font::caption.bold()).lineLimit(1);
    View block = VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                        {title, HStack({.spacing = 6}, std::move(details)).font(Font::caption2).foregroundColor(tundoOnPrimary().opacity(0.9))})
                     .padding(8)
                     .frame({.height = place.height, .maxWidth = infinity, .alignment = Alignment::topLeading})
                     .multilineTextAlignment(TextAlignment::leading)
                     .background(RoundedRectangle(8, RoundedCornerStyle::continuous).fill(tundoPrimary()))
                     .foregroundColor(tundoOnPrimary())
                     .accessibilityIdentifier("schedule.booking." + booking.taskTitle.value_or("Booking"));
    // An absent task id and an empty one are treated alike.
    const std::string taskId = booking.taskId.value_or("");
    // A booking without a task cannot be opened, and a tap on it is not one on the hour below.
    View shown = taskId.empty() ? block.onTapGesture([] {})
                                : NavigationLink(Route::taskDetail(taskId), block).buttonStyle(ButtonStyle::plain);
    return shown.padding(EdgeInsets{.top = place.top, .leading = contentLeading, .trailing = 8});
}

} // namespace tundo
