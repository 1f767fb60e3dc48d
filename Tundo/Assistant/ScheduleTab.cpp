/*
 * Builds today's schedule from two separate lists in the view model's response: hour slots and
 * bookings. body() picks progress, error or content, then sends each band through bookingsIn and
 * on to bandCard, which counts hours, makes the chips and adds the booking rows. Counts and chips
 * come from the slots' flags alone and rows from the bookings' start times alone; neither list is
 * derived from the other. The static helpers keep no state of their own beyond the band table, but
 * their results depend on the locale and the local time zone.
 */
#include "Tundo/Assistant/ScheduleTab.h"

#include "Platform/Text/Formatting.h"
#include "Tundo/Assistant/AssistantStates.h"
#include "Tundo/Assistant/AssistantViewModel.h"
#include "Tundo/Components/ISO8601DateParsing.h"
#include "Tundo/Theme/ThemeColors.h"

#include <algorithm>
#include <charconv>

namespace tundo {

using namespace platform;
using namespace platform::ui;

using BookingTap = std::function<void(const std::optional<std::string>&, const std::optional<std::string>&)>;

// The table is built on the first call and kept, so a label resolved then stays for the rest of
// the run. The night band wraps past midnight (23, then 0 to 5), which is why a band is a list to
// search and not a first and last hour. The chips appear in the listed order.
const std::vector<ScheduleTab::HourBand>& ScheduleTab::bands() {
    static const std::vector<HourBand> all = {
        {L("assistant.band_morning", "Morning (6 AM \u2013 12 PM)").resolve(), {6, 7, 8, 9, 10, 11}},
        {L("assistant.band_afternoon", "Afternoon (12 PM \u2013 6 PM)").resolve(), {12, 13, 14, 15, 16, 17}},
        {L("assistant.band_evening", "Evening (6 PM \u2013 11 PM)").resolve(), {18, 19, 20, 21, 22}},
        {L("assistant.band_night", "Night (11 PM \u2013 6 AM)").resolve(), {23, 0, 1, 2, 3, 4, 5}},
    };
    return all;
}

std::vector<ScheduleBooking> ScheduleTab::bookingsIn(const std::vector<ScheduleBooking>& bookings, const std::vector<int>& hours) {
    std::vector<ScheduleBooking> in;
    for (const auto& booking : bookings) {
        auto start = parseISO8601Date(booking.startAt);
        // A booking whose start does not parse has no hour to go by, so it appears under no band.
        if (!start) continue;
        // Only the local hour of the start decides. A booking from 11:30 to 13:00 has hour 11 and
        // is listed under the morning band alone, though it runs into the afternoon.
        const int hour = localDateFields(*start).hour;
        if (std::find(hours.begin(), hours.end(), hour) != hours.end()) in.push_back(booking);
    }
    return in;
}

namespace {

// The loop runs over the hours, not the slots, so the result never exceeds the size of the band:
// two available slots for hour 6 count once, and an hour without a slot counts as zero. The member
// pointer picks which flag is tested.
int countHours(const std::vector<HourSlot>& slots, const std::vector<int>& hours, bool HourSlot::*flag) {
    return int(std::count_if(hours.begin(), hours.end(), [&](int h) {
        return std::any_of(slots.begin(), slots.end(), [&](const HourSlot& s) { return s.hour == h && s.*flag; });
    }));
}

std::string number(int value) { return std::to_string(value); }

} // namespace

// Availability and booking are counted independently. An hour with both flags set is in both
// counts, and summary() builds on that when it subtracts one from the other.
int ScheduleTab::availableCount(const std::vector<HourSlot>& slots, const std::vector<int>& hours) {
    return countHours(slots, hours, &HourSlot::available);
}

int ScheduleTab::bookedCount(const std::vector<HourSlot>& slots, const std::vector<int>& hours) {
    return countHours(slots, hours, &HourSlot::booked);
}

// Expects booked hours to be among the available ones. With 5 available and 2 booked it gives "3
// of 5 free"; with 5 and 0 it gives "5 available hours".
std::string ScheduleTab::summary(int availCount, int bookedCount) {
    // Must come before the equality test below: a band with 0 available and 0 booked would
    // otherwise read as all booked.
    if (availCount == 0) return L("assistant.no_available_hours", "No available hours").resolve();
    if (bookedCount == 0)
        return number(availCount) + " " +
               (availCount == 1 ? L("assistant.available_hour", "available hour") : L("assistant.available_hours", "available hours"))
                   .resolve();
    if (availCount == bookedCount) return L("assistant.all_hours_booked", "All hours booked").resolve();
    return number(availCount - bookedCount) + " " + L("assistant.of", "of").resolve() + " " + number(availCount) + " " +
           L("assistant.free", "free").resolve();
}

// The pill leads with booked hours where summary() leads with free ones: 6 available and 2 booked
// give "2/6 booked" here, beside "4 of 6 free" on the card. With none booked it reads "6 open".
std::string ScheduleTab::summaryPillText(int availCount, int bookedCount) {
    if (availCount == 0) return L("assistant.unavailable", "Unavailable").resolve();
    if (availCount == bookedCount || bookedCount != 0)
        return number(bookedCount) + "/" + number(availCount) + " " + L("assistant.booked", "booked").resolve();
    return number(availCount) + " " + L("assistant.open_slots", "open").resolve();
}

// The booked count has no say in the colour, so a fully booked band keeps the accent colour and
// only a band without available hours is muted.
Color ScheduleTab::summaryPillColor(int availCount, int) {
    return availCount == 0 ? tundoInkMuted() : Color::accentColor;
}

std::string ScheduleTab::formatDate(const std::optional<std::string>& date) {
    const std::string today = L("assistant.today", "Today").resolve();
    // Length and dashes are checked first, so the fixed offsets 0, 5 and 8 used below stay inside
    // the string.
    if (!date || date->size() != 10 || (*date)[4] != '-' || (*date)[7] != '-') return today;
    // Succeeds only if the whole field was read as a number: "1a" stops after one character and
    // fails the end test. A minus sign is accepted by from_chars, but "-5" as month or day then
    // falls to the lower bounds below.
    auto field = [&](std::size_t at, std::size_t length, int& out) {
        const char* first = date->data() + at;
        auto [end, error] = std::from_chars(first, first + length, out);
        return error == std::errc() && end == first + length;
    };
    int year = 0, month = 0, day = 0;
    if (!field(0, 4, year) || !field(5, 2, month) || !field(8, 2, day) || month < 1 || month > 12 || day < 1) return today;
    const TimePoint midnight = localDateTime(year, month, day, 0, 0, 0);
    // The day has no upper bound above, because it depends on month and year. Reading the fields
    // back settles it: a date the calendar lacks cannot come back as the one asked for.
    const auto check = localDateFields(midnight);
    if (check.year != year || check.month != month || check.day != day) return today;  // 31 February and the like
    // The template names the parts (short weekday, short month, day), and the locale decides their
    // order and punctuation. The year is not shown.
    return formatDateFromTemplate(midnight, "EEEMMMd");
}

std::string ScheduleTab::formatHourShort(int hour) {
    // A fixed date keeps the chip independent of today, which may be a day when a clock change
    // skips or repeats an hour. "j" asks for the locale's own hour cycle, so 18 becomes "6 PM" in
    // US English and a 24-hour form elsewhere.
    return formatDateFromTemplate(localDateTime(2000, 1, 1, hour, 0, 0), "j");
}

std::string ScheduleTab::bookingTime(const ScheduleBooking& booking) {
    auto start = parseISO8601Date(booking.startAt);
    if (!start) return "";
    // The namespace is spelled out because inside this class plain formatDate finds the static
    // member, which takes a date string and not a point in time.
    std::string text = platform::formatDate(*start, DateStyle::none, DateStyle::shortStyle);
    if (auto end = parseISO8601Date(booking.endAt)) text += " \u2013 " + platform::formatDate(*end, DateStyle::none, DateStyle::shortStyle);
    return text;
}

namespace {

// The first slot found for the hour decides the colours. An hour with no slot, or with neither
// flag set, keeps the muted pair chosen at the start.
View hourChip(const std::vector<HourSlot>& slots, int hour) {
    auto slot = std::find_if(slots.begin(), slots.end(), [hour](const HourSlot& s) { return s.hour == hour; });
    Color fill = tundoInkMuted().opacity(0.1);
    Color ink = tundoInkMuted();
    // Booked is tested before available, since an hour can carry both flags and would otherwise
    // look free.
    if (slot != slots.end() && slot->booked) {
        fill = tundoPrimary().opacity(0.55);
        ink = Color::primary;
    } else if (slot != slots.end() && slot->available) {
        fill = tundoSurfaceVariant();
        ink = Color::primary;
    }
    return Text(ScheduleTab::formatHourShort(hour))
        .font(Font::caption2.bold())
        .lineLimit(1)
        .minimumScaleFactor(0.7)
        .foregroundStyle(ink)
        .frame({.maxWidth = infinity, .minHeight = 24})
        .background(ShapeStyle(fill), RoundedRectangle(4, RoundedCornerStyle::continuous));
}

View bookingRow(const ScheduleBooking& booking, std::function<void()> onTap) {
    // An empty name counts as missing, so the row drops the line and leaves no blank one.
    const bool hasRequester = booking.requesterName && !booking.requesterName->empty();
    return Button(HStack({.spacing = 10},
                         {RoundedRectangle(3, RoundedCornerStyle::continuous).fill(tundoPrimary()).frame({.width = 3, .height = 36}),
                          VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                                 {Text(ScheduleTab::bookingTime(booking)).font(Font::caption.bold()).foregroundStyle(Color::accentColor),
                                  (booking.taskTitle ? Text(*booking.taskTitle) : Text(L("assistant.booking", "Booking")))
                                      .font(Font::subheadline)
                                      .lineLimit(1),
                                  when(hasRequester, [&] {
                                      // The optional is read inside the builder, not ahead of
                                      // when(), because the name may be absent.
                                      return Text(*booking.requesterName).font(Font::caption).foregroundStyle(tundoInkSoft()).lineLimit(1);
                                  })}),
                          Spacer()}),
                  std::move(onTap))
        .buttonStyle(ButtonStyle::plain);
}

// Expects bookings already narrowed to this band; it filters only the hours. Without bookings the
// divider is left out along with the rows.
View bandCard(const ScheduleTab::HourBand& band, const std::vector<HourSlot>& availability,
              const std::vector<ScheduleBooking>& bookings, const BookingTap& onBookingTap) {
    const int avail = ScheduleTab::availableCount(availability, band.hours);
    const int booked = ScheduleTab::bookedCount(availability, band.hours);
    const Color pill = ScheduleTab::summaryPillColor(avail, booked);
    std::vector<View> chips;
    for (int hour : band.hours) chips.push_back(hourChip(availability, hour));
    // One shape serves both the fill and the border, so their corners cannot drift apart when the
    // radius changes.
    const ShapeValue shape = RoundedRectangle(12, RoundedCornerStyle::continuous);
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                  {HStack({VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                                  {Text(band.label).font(Font::subheadline.bold()),
                                   Text(ScheduleTab::summary(avail, booked)).font(Font::caption).foregroundStyle(tundoInkSoft())}),
                           Spacer(),
                           Text(ScheduleTab::summaryPillText(avail, booked))
                               .font(Font::caption2.bold())
                               .foregroundStyle(pill)
                               .padding(EdgeInsets{3, 10, 3, 10})
                               .background(ShapeStyle(pill.opacity(0.15)), Capsule(RoundedCornerStyle::continuous))}),
                   HStack({.spacing = 4}, std::move(chips)),
                   when(!bookings.empty(), [&] {
                       return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                                     {Divider().padding(Edges::vertical, 4),
                                      ForEachIndexed(bookings, [&](int, const ScheduleBooking& booking) {
                                          // The tap comes long after this function has returned,
                                          // so the handler owns copies of the callback and both
                                          // ids and holds no reference to the booking or the
                                          // parameters.
                                          return bookingRow(booking, [onBookingTap, agreement = booking.agreementId, task = booking.taskId] {
                                              // Calling an empty std::function throws, so a tab
                                              // built without a tap handler just ignores the tap.
                                              if (onBookingTap) onBookingTap(agreement, task);
                                          });
                                      })});
                   })})
        .padding(12)
        .background(ShapeStyle(tundoSurface()), shape)
        .overlay(shape.stroke(tundoBorder(), 1));
}

} // namespace

View ScheduleTab::body() {
    auto vm = viewModel.shared();
    const auto& state = *vm->schedule;
    // Full-screen progress and error appear only while there is no response. Once a day has been
    // loaded, a reload or a failed refresh leaves the cards in place, and the error moves to the
    // banner above them.
    if (state.isLoading && !state.response) return assistantCenteredProgress();
    if (state.error && !state.response)
        return AssistantErrorState{*state.error, [this, vm] { runTask([vm] { return vm->loadSchedule(); }); }};

    // With no response, error or loading, this falls back to an empty day: the date reads "Today"
    // and all four bands say "No available hours" with muted chips.
    const ScheduleDayResponse day = state.response.value_or(ScheduleDayResponse{});
    const auto availability = day.availabilityHours.value_or(std::vector<HourSlot>{});
    const auto bookings = day.bookings.value_or(std::vector<ScheduleBooking>{});
    // Copied so that the button's handler does not reach back into this component.
    auto edit = onEditAvailability;
    View header = HStack({VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                                 {Text(L("assistant.today", "Today")).font(Font::headline),
                                  Text(formatDate(day.date)).font(Font::caption).foregroundStyle(tundoInkSoft())}),
                          Spacer(),
                          Button(Text(L("assistant.edit_availability", "Edit availability")).font(Font::caption), [edit] {
                              if (edit) edit();
                          })})
                      .padding(Edges::horizontal, 4);
    std::vector<View> rows{header};
    for (const auto& band : bands()) rows.push_back(bandCard(band, availability, bookingsIn(bookings, band.hours), onBookingTap));
    return VStack({.spacing = 0},
                  {when(state.error.has_value(), [&] { return View(AssistantStaleBanner{*state.error}); }),
                   ScrollView(Axis::vertical, LazyVStack({.spacing = 10}, std::move(rows)).padding(EdgeInsets{8, 16, 8, 16}))
                       .refreshable([vm] { return vm->loadSchedule(); })});
}

} // namespace tundo
