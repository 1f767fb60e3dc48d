/*
 * Loads a helper's schedule for the chosen day and the day after, lets the user mark a run of
 * hours and sends it as one fixed-price booking. The second day is needed because a run may pass
 * midnight. load() runs when the screen appears and after each date change; accepted taps then
 * move the two selection ends and rewrite the amount, and body() derives the grid, the hints and
 * the button's state from these values. book() checks the run and the amount again before sending,
 * and the status it stores on success keeps the button disabled.
 */
#include "Tundo/Offers/HelperScheduleView.h"

#include "Platform/UI/UI.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Offers/BookingOfferSheet.h"
#include "Tundo/Offers/HourRunSelection.h"
#include "Tundo/Schedule/ScheduleCalendar.h"
#include "Tundo/Shell/NavigationPathHolder.h"
#include "Tundo/Shell/TundoKeyboardDismiss.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreModel/ValueHelpers.h"
#include "TundoCoreNetwork/TundoScheduleApi.h"

#include <algorithm>

namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

std::string hourLabel(int hour) { return BookingOfferSheet::formatHourShort(hour); }

} // namespace

HelperScheduleView::HelperScheduleView(std::string helperId, std::string helperName, std::optional<std::string> helperPreferredCurrency)
    : helperId(std::move(helperId)), helperName(std::move(helperName)), helperPreferredCurrency(std::move(helperPreferredCurrency)),
      selectedDate(ScheduleCalendar::now()) {}

std::vector<std::pair<std::string, std::vector<int>>> HelperScheduleView::bands() const {
    // The bands follow the day from 6 round to 5 and hold each of the 24 hours once. Night passes
    // midnight, so its hours must stay in this order for front() and back() to give 23 and 5.
    const std::pair<LocalizedString, std::vector<int>> table[] = {
        {L("schedule_band_morning_name", "Morning"), {6, 7, 8, 9, 10, 11}},
        {L("schedule_band_afternoon_name", "Afternoon"), {12, 13, 14, 15, 16, 17}},
        {L("schedule_band_evening_name", "Evening"), {18, 19, 20, 21, 22}},
        {L("schedule_band_night_name", "Night"), {23, 0, 1, 2, 3, 4, 5}},
    };
    std::vector<std::pair<std::string, std::vector<int>>> out;
    // A band's label ends where its last hour ends: Evening stops at 22 and is labelled up to 23,
    // Night stops at 5 and is labelled up to 6.
    for (const auto& [name, hours] : table)
        out.push_back({name.resolve() + " (" + hourLabel(hours.front()) + " \u2013 " + hourLabel((hours.back() + 1) % 24) + ")", hours});
    return out;
}

// Empty until both ends are set.
std::vector<int> HelperScheduleView::selectedRange() const { return HourRunSelection::range(*selectionStart, *selectionEnd); }

// An hour before the run's first one belongs to the next day. With 22 to 1 selected, 22 and 23 are
// read from schedule, 0 and 1 from nextSchedule; with nothing selected, hour 1 is the chosen day's
// own. A day not loaded, or without hours, gives an empty list.
std::vector<HourSlot> HelperScheduleView::availabilitySlots(int hour) const {
    const auto range = selectedRange();
    const auto& source = (!range.empty() && hour < range.front()) ? *nextSchedule : *schedule;
    if (!source || !source->availabilityHours) return {};
    return *source->availabilityHours;
}

// The answer depends on the selection as well as the hour, since a new first hour can move this
// one to the other day.
bool HelperScheduleView::isBookable(int hour) const { return HourRunSelection::slotState(availabilitySlots(hour), hour).bookable(); }

// Also true for an amount that is unreadable, zero or negative, so callers need no separate test.
// A minimum counts only when positive, and an amount equal to it passes: with 25, "24.99" is below
// and "25" is not.
bool HelperScheduleView::amountBelowMinimum() const {
    const auto amount = parseAmount(*compAmount);
    if (!amount || *amount <= 0) return true;
    return *schedule && (*schedule)->rateMinimum && *(*schedule)->rateMinimum > 0 && *amount < *(*schedule)->rateMinimum;
}

// A stored status blocks a second booking from the same screen. Every hour of the run is tested
// because a tap checks just the hour tapped: 9 followed by 12 also takes in 10 and 11, which may
// be booked.
bool HelperScheduleView::canBook() const {
    if (*isBooking || bookingStatus->has_value() || amountBelowMinimum()) return false;
    const auto range = selectedRange();
    if (range.empty()) return false;
    return std::all_of(range.begin(), range.end(), [this](int h) { return isBookable(h); });
}

std::string HelperScheduleView::dayString(int offset) const {
    // Written with the fixed locale, so the server always reads Western digits.
    return ScheduleCalendar::dayKey(ScheduleCalendar::addingLocalDays(*selectedDate, offset));
}

std::string HelperScheduleView::capitalizedWords(const std::string& text) { return tundo::capitalizedWords(text); }

Task<void> HelperScheduleView::load() {
    auto keep = keepAlive();
    auto api = services.shared();
    // Numbers the loads so that a late answer can be recognised. If load 1 is still waiting when a
    // date change starts load 2, loadNumber becomes 2 and load 1 stops at its next check, leaving
    // isLoading set for load 2 to clear.
    const int number = *loadNumber + 1;
    loadNumber = number;
    isLoading = true;
    const std::string tz = ScheduleCalendar::timeZoneIdentifier();
    // A load overtaken by another day's load leaves the screen to it.
    auto current = [this, number] { return number == *loadNumber; };
    // The captures live in the closure, not in the coroutine it starts, so read must stay a named
    // local that outlives the co_await below.
    auto read = [this, api, tz, current]() -> Task<bool> {
        auto today = co_await api->scheduleApi->getHelperSchedule(helperId, dayString(0), "day", tz);
        if (!current()) co_return false;
        schedule = std::move(today);
        // The day is read from selectedDate again after the first wait; the check above ensures
        // that no newer load has begun by then.
        auto tomorrow = co_await api->scheduleApi->getHelperSchedule(helperId, dayString(1), "day", tz);
        if (!current()) co_return false;
        nextSchedule = std::move(tomorrow);
        co_return true;
    };
    // Collected in a local first, so that the failure of an overtaken load never appears over the
    // newer day.
    std::optional<std::string> failure;
    const auto done = co_await screenCall(read(), {.failure = failure});
    if (!current()) co_return;
    if (!done) errorMessage = failure;
    isLoading = false;
}


Task<void> HelperScheduleView::book() {
    auto keep = keepAlive();
    const auto range = selectedRange();
    // The button's state dates from the last time the body was built, so the hours are tested
    // again against the current schedule and selection.
    if (range.empty() || !std::all_of(range.begin(), range.end(), [this](int h) { return isBookable(h); })) co_return;
    const auto amount = parseAmount(*compAmount);
    if (!amount || *amount <= 0) {
        errorMessage = L("schedule_amount_positive_error", "Enter an amount greater than zero.").resolve();
        co_return;
    }
    // Returns without a message because the minimum line under the amount is already in the error
    // colour.
    if (*schedule && (*schedule)->rateMinimum && *(*schedule)->rateMinimum > 0 && *amount < *(*schedule)->rateMinimum) co_return;
    const std::string tz = ScheduleCalendar::timeZoneIdentifier();
    if (tz.empty()) co_return;
    const auto start = ScheduleCalendar::localMoment(ScheduleCalendar::localDate(*selectedDate), range.front(), tz);
    // The end is counted in elapsed hours from the start, not built from the last hour, which
    // carries it over midnight: 22 to 1 is four hours, so it ends at 2 on the next date.
    const auto end = start + std::chrono::hours(std::int64_t(range.size()));

    // The amount is the price of the whole run, not an hourly rate. An empty message is sent as
    // absent.
    BookSlotRequest request{std::nullopt,
                            ScheduleCalendar::internetDateTime(start),
                            ScheduleCalendar::internetDateTime(end),
                            message->empty() ? std::nullopt : std::optional<std::string>(*message),
                            BookSlotComp{"fixed", *amount, currency()},
                            tz};
    auto answer = co_await screenCall(services->scheduleApi->bookHelperSlot(helperId, std::move(request)),
                                      {.busy = isBooking, .failure = errorMessage});
    // On failure the selection, message and amount stay as they were, so the user can try again.
    if (!answer) co_return;
    // A missing status still has to be stored as something, as its presence shows the result
    // section and disables the button.
    bookingStatus = answer->bookingStatus.value_or("booked");
    bookingTaskId = answer->taskId;
    selectionStart = std::nullopt;
    selectionEnd = std::nullopt;
}


View HelperScheduleView::hourButton(int hour) {
    const auto range = selectedRange();
    const bool selected = std::find(range.begin(), range.end(), hour) != range.end();
    // Captured by value in the tap handler, so a tap is judged by the state the cell was drawn
    // with.
    const auto state = HourRunSelection::slotState(availabilitySlots(hour), hour);
    return BookingOfferSheet::hourCell(hour, selected, state.booked, [this, hour, state] {
        // tap() edits copies, and a refused tap returns before they are written back, leaving
        // selection and amount untouched.
        auto start = *selectionStart;
        auto end = *selectionEnd;
        if (!HourRunSelection::tap(start, end, hour, state)) return;
        selectionStart = start;
        selectionEnd = end;
        const auto* loaded = schedule->has_value() ? &**schedule : nullptr;
        // Each accepted tap replaces the amount, even one typed by hand. At a rate of 20 with a
        // minimum of 50, two hours propose 50 and four propose 80.
        const double proposal = HourRunSelection::proposedAmount(loaded ? loaded->hourlyRate : std::nullopt,
                                                                 loaded ? loaded->rateMinimum : std::nullopt,
                                                                 HourRunSelection::range(start, end).size());
        compAmount = ScheduleCalendar::amountInput(proposal);
    });
}

View HelperScheduleView::selectedRangeSummary(int first, int last) const {
    // The length comes from the run itself, since last minus first fails across midnight: 22 to 1
    // reads as 22 to 2, 4h.
    return Text(L("%@ \u2013 %@  (%lldh)", "%@ \u2013 %@  (%lldh)", hourLabel(first), hourLabel((last + 1) % 24),
                  std::int64_t(selectedRange().size())))
        .font(Font::subheadline.bold())
        .foregroundColor(tundoPrimary());
}

View HelperScheduleView::body() {
    const auto range = selectedRange();
    std::vector<View> hoursRows;
    // The grid is hidden during a load, so no hour can be tapped against the previous day's slots.
    if (*isLoading) {
        hoursRows.push_back(ProgressView());
    } else {
        hoursRows.push_back(Text(L("schedule_tap_hours_hint", "Tap the first hour, then the last hour, to book a time range."))
                                .font(Font::caption)
                                .foregroundColor(tundoInkSoft()));
        for (const auto& [label, hours] : bands()) {
            std::vector<View> cells;
            for (int h : hours) cells.push_back(hourButton(h));
            hoursRows.push_back(VStack({.alignment = HorizontalAlignment::leading, .spacing = 4},
                                       {Text(label).font(Font::caption2).foregroundColor(tundoInkSoft()),
                                        HStack({.alignment = VerticalAlignment::center, .spacing = 4}, std::move(cells))}));
        }
        if (!range.empty()) {
            // The run is consecutive by construction; what can break it is an hour inside it that
            // is not bookable.
            const bool contiguous = std::all_of(range.begin(), range.end(), [this](int h) { return isBookable(h); });
            hoursRows.push_back(contiguous ? selectedRangeSummary(range.front(), range.back())
                                           : Text(L("schedule_contiguous_error", "Please select a contiguous block of available hours."))
                                                 .font(Font::caption)
                                                 .foregroundColor(tundoError()));
        }
    }

    const std::optional<double> minimum = schedule->has_value() ? (*schedule)->rateMinimum : std::nullopt;
    const bool hasMinimum = minimum && *minimum > 0;
    std::vector<View> details{
        TextField(L("schedule_message_to_helper", "Message to helper"), message.binding(), Axis::vertical).lineLimit(2, 4),
        TextField(L("schedule_amount_currency", "Amount (%@)", currency()), compAmount.binding()).keyboardType(KeyboardType::decimalPad)};
    // A positive minimum is shown at all times and only changes colour. Without one, the error
    // waits until something is typed, so a fresh form shows none.
    if (hasMinimum) {
        details.push_back(Text(L("schedule_minimum_amount", "Minimum: %@%@", TaskDetailFormatting::currencySymbol(currency()),
                                 TaskDetailFormatting::formatAmountInput(*minimum)))
                              .font(Font::caption)
                              .foregroundColor(amountBelowMinimum() ? tundoError() : tundoInkSoft()));
    } else if (!compAmount->empty() && amountBelowMinimum()) {
        details.push_back(Text(L("schedule_amount_positive_error", "Enter an amount greater than zero."))
                              .font(Font::caption)
                              .foregroundColor(tundoError()));
    }

    // Local midnight rather than the current moment, so that today as a whole is within the
    // picker's range.
    const auto today = ScheduleCalendar::localMoment(ScheduleCalendar::localDate(ScheduleCalendar::now()), 0, ScheduleCalendar::timeZoneIdentifier());
    const auto taskId = *bookingTaskId;
    View form = Form({
        Section(L("schedule_day", "Day"),
                {DatePicker(L("schedule_date", "Date"), selectedDate.binding(),
                            {.minimum = today, .displayedComponents = DatePickerComponents::date})}),
        Section(L("schedule_select_hours", "Select hours"), std::move(hoursRows)),
        Section(L("schedule_booking_details", "Booking details"), std::move(details)),
        when(bookingStatus->has_value(),
             [&] {
                 return Section({Text(L("schedule_booking_status", "Booking: %@", capitalizedWords(bookingStatus->value_or(""))))
                                     .foregroundColor(tundoSuccess()),
                                 when(taskId && !taskId->empty(), [&] {
                                     // The sheet's own stack shows no routes: the task opens on the app's stack.
                                     return Button(L("schedule_booking_view_task", "View task"), [this, id = taskId.value_or("")] {
                                         navigationPath->push(Route::taskDetail(id));
                                         dismiss();
                                     });
                                 })});
             }),
        when(errorMessage->has_value(), [&] { return Section({Text(errorMessage->value_or("")).foregroundColor(tundoError())}); }),
    });

    // An absent flag counts as false. It changes only the button's label; book() sends the same
    // request either way.
    const bool instant = schedule->has_value() && (*schedule)->instantBook == std::optional<bool>(true);
    return NavigationStack(
        tundoDismissKeyboardOnScroll(form)
            .navigationTitle(L("schedule_book_helper", "Book %@", helperName))
            .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
            .toolbar({ToolbarItem{ToolbarPlacement::topBarLeading, Button(L("common_cancel", "Cancel"), [this] { dismiss(); })},
                      ToolbarItem{ToolbarPlacement::topBarTrailing,
                                  Button(instant ? L("schedule_instant_book", "Instant book") : L("schedule_send_offer", "Send offer"),
                                         [this] { runTask([this] { return book(); }); })
                                      .disabled(!canBook())}})
            .onChange(*selectedDate,
                      [this] {
                          // Cleared before the load, so that a run picked on the old day is not
                          // tested against the new day's slots.
                          selectionStart = std::nullopt;
                          selectionEnd = std::nullopt;
                          runTask([this] { return load(); });
                      })
            .task([this]() -> Task<void> { co_await load(); }, TaskPriority::userInitiated));
}

} // namespace tundo
