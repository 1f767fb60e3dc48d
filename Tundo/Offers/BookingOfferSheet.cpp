/*
 * Lets the user choose a run of hours with a helper, propose an amount and send both as a booking.
 * Loading reads the slots of the chosen day and the next, because a run may pass midnight; the
 * selection then decides which of the two lists an hour is judged by. A tap moves the ends of the
 * run, and the amount is proposed again from its length. The tests of hours and amount that enable
 * the send button are repeated in submit. Success is reported to the caller and closes the sheet,
 * while a failed request leaves it open.
 */
#include "Tundo/Offers/BookingOfferSheet.h"

#include "Platform/UI/UI.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/FailureMessage.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Offers/HourRunSelection.h"
#include "Tundo/Schedule/ScheduleCalendar.h"
#include "Tundo/Shell/TundoKeyboardDismiss.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreModel/ValueHelpers.h"
#include "TundoCoreNetwork/ApiException.h"
#include "TundoCoreNetwork/TundoScheduleApi.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

// The night band starts at 23 and goes on past midnight, so its cells follow the order of time,
// not of number. Each hour from 0 to 23 appears once: 6 + 6 + 5 + 7 = 24.
std::vector<std::pair<LocalizedString, std::vector<int>>> sheetBands() {
    return {{L("schedule_band_morning", "Morning (6 AM \u2013 12 PM)"), {6, 7, 8, 9, 10, 11}},
            {L("schedule_band_afternoon", "Afternoon (12 PM \u2013 6 PM)"), {12, 13, 14, 15, 16, 17}},
            {L("schedule_band_evening", "Evening (6 PM \u2013 11 PM)"), {18, 19, 20, 21, 22}},
            {L("schedule_band_night", "Night (11 PM \u2013 6 AM)"), {23, 0, 1, 2, 3, 4, 5}}};
}

// The booking's failure as the user reads it: two server codes get texts of their own.
std::optional<std::string> bookingErrorText(std::exception_ptr error) {
    // Rethrowing is how the type held by an exception_ptr is reached. The codes are looked for
    // anywhere in the lower-cased message, so case and surrounding text don't matter: "Error:
    // PAST_SLOT" gives the text about a past time.
    try {
        std::rethrow_exception(error);
    } catch (const ApiException& e) {
        const std::string lower = lowercased(e.message);
        if (lower.find("outside_availability") != std::string::npos || lower.find("not_hour_aligned") != std::string::npos)
            return L("schedule_outside_availability", "That time is outside the helper's available hours.").resolve();
        if (lower.find("past_slot") != std::string::npos)
            return L("schedule_past_slot", "That time is in the past. Pick an upcoming slot.").resolve();
        // A message with none of these codes is shown as the server sent it.
        return e.message;
    } catch (...) {
        return failureMessage(error);
    }
}

} // namespace

// Both ends of the selection start at the preferred hour, so the sheet opens with a run of that
// one hour. Inside the initializers the names mean the parameters, so the values do not depend on
// the order in which the members are declared.
BookingOfferSheet::BookingOfferSheet(std::string helperId, std::optional<std::string> helperName, std::string date, int preferredHour,
                                     std::optional<double> hourlyRate, std::optional<double> rateMinimum, std::string currency,
                                     bool instantBook, OnSuccess onSuccess)
    : helperId(std::move(helperId)), helperName(std::move(helperName)), date(std::move(date)), preferredHour(preferredHour),
      hourlyRate(hourlyRate), rateMinimum(rateMinimum), currency(std::move(currency)), instantBook(instantBook),
      onSuccess(std::move(onSuccess)), selectionStart(std::optional<int>(preferredHour)),
      selectionEnd(std::optional<int>(preferredHour)), bands(sheetBands()) {}

std::string BookingOfferSheet::formatHourShort(int hour) { return ScheduleCalendar::formatHourShort(hour); }

// Worked out from the two ends at each call, so it cannot lag behind them. Callers rely on time
// order: front() is the hour the booking starts and back() the last hour booked, also when the run
// passes midnight.
std::vector<int> BookingOfferSheet::selectedRange() const { return HourRunSelection::range(*selectionStart, *selectionEnd); }

// An hour numbered below the start of the run can only come after midnight, so it is looked up in
// the next day's slots. In a run of 22, 23, 0, 1 the hours 0 and 1 are below 22 and use the second
// list. With nothing selected, the chosen day serves for every hour.
const std::vector<HourSlot>& BookingOfferSheet::slotsForHour(int hour) const {
    const auto range = selectedRange();
    if (!range.empty() && hour < range.front()) return *nextDayAvailabilityHours;
    return *availabilityHours;
}

bool BookingOfferSheet::isBookable(int hour) const { return HourRunSelection::slotState(slotsForHour(hour), hour).bookable(); }

// Text that is no number, and an amount of zero or less, count as too low as well, so a true
// result means the amount cannot be sent. An absent or zero minimum sets no limit. With a minimum
// of 15, "12" gives true and "15" gives false.
bool BookingOfferSheet::amountBelowMinimum() const {
    const auto amount = parseAmount(*amountText);
    if (!amount || *amount <= 0) return true;
    return rateMinimum && *rateMinimum > 0 && *amount < *rateMinimum;
}

// The busy flag keeps a second tap from sending the booking again while the first request runs.
// Every hour of the run is tested, since both ends can be free while an hour between them is
// booked.
bool BookingOfferSheet::canSubmit() const {
    if (*isSubmitting || amountBelowMinimum()) return false;
    const auto range = selectedRange();
    if (range.empty()) return false;
    for (int h : range)
        if (!isBookable(h)) return false;
    return true;
}

Task<void> BookingOfferSheet::loadAvailability() {
    // The method is suspended during the requests and writes to members afterwards, so it holds on
    // to the sheet in case it is closed in the meantime.
    auto keep = keepAlive();
    auto api = services.shared();
    // The chosen day, then the next: one load to the sheet.
    auto read = [this, api]() -> Task<void> {
        auto today = co_await api->scheduleApi->getHelperSchedule(helperId, date, "day", ScheduleCalendar::timeZoneIdentifier());
        availabilityHours = today.availabilityHours.value_or(std::vector<HourSlot>{});
        // A date that cannot be parsed falls back to today, so there is still a day to count on
        // from. Adding a calendar day also carries over the end of a month: 31 March leads to 1
        // April.
        const auto base = ScheduleCalendar::parseDayKey(date).value_or(ScheduleCalendar::localDate(ScheduleCalendar::now()));
        const std::string next = ScheduleCalendar::dayKey(ScheduleCalendar::addingDays(base, 1));
        // The chosen day's hours are already stored here, so a failure of this second request
        // leaves them in place and skips the new amount.
        auto tomorrow = co_await api->scheduleApi->getHelperSchedule(helperId, next, "day", ScheduleCalendar::timeZoneIdentifier());
        nextDayAvailabilityHours = tomorrow.availabilityHours.value_or(std::vector<HourSlot>{});
        // Proposes an amount for the hour selected at opening, before any tap.
        updateAmount();
    };
    // Both reads run as one call, so the spinner stays until the second is done. The captures live
    // in the lambda object and not in the coroutine it starts, so that object has to outlast the
    // wait, as this local does.
    co_await screenCall(read(), {.busy = isLoadingAvail, .failure = errorMessage});
}


// Replaces whatever is in the field, a typed amount included, after a load and after each tap that
// changes the run. An empty run clears the text, which amountBelowMinimum then counts as too low.
void BookingOfferSheet::updateAmount() {
    const auto range = selectedRange();
    if (range.empty()) {
        amountText = std::string();
        return;
    }
    amountText = ScheduleCalendar::amountInput(HourRunSelection::proposedAmount(hourlyRate, rateMinimum, range.size()));
}

Task<void> BookingOfferSheet::submit() {
    auto keep = keepAlive();
    const auto range = selectedRange();
    if (range.empty()) co_return;
    // The button was enabled by an earlier drawing and this runs later as a task, so hours and
    // amount are tested again on the present state.
    for (int h : range)
        if (!isBookable(h)) co_return;
    // An amount that cannot be read becomes 0 and is stopped by the next test.
    const double amount = parseAmount(*amountText).value_or(0);
    if (amount <= 0 || (rateMinimum && *rateMinimum > 0 && amount < *rateMinimum)) co_return;
    const std::string tz = ScheduleCalendar::timeZoneIdentifier();
    if (tz.empty()) co_return;
    const auto day = ScheduleCalendar::bookingDate(date);
    if (!day) co_return;
    const auto start = ScheduleCalendar::localMoment(*day, range.front(), tz);
    // Counting on from the start carries the end over midnight: 22, 23, 0 starts at 22:00 and,
    // three hours later, ends at 01:00 the next day.
    const auto end = start + std::chrono::hours(std::int64_t(range.size()));

    BookSlotRequest request{std::nullopt,
                            ScheduleCalendar::internetDateTime(start),
                            ScheduleCalendar::internetDateTime(end),
                            message->empty() ? std::nullopt : std::optional<std::string>(*message),
                            BookSlotComp{"fixed", amount, currency},
                            tz};
    auto answer = co_await screenCall(services->scheduleApi->bookHelperSlot(helperId, std::move(request)),
                                      {.busy = isSubmitting, .failure = errorMessage, .wording = bookingErrorText});
    // On failure the sheet stays open with the selection and texts kept, so the user can change
    // them and send again.
    if (!answer) co_return;
    // The callback is optional and runs before the sheet is dismissed. An answer without a status
    // is reported as "pending".
    if (onSuccess) onSuccess(answer->bookingStatus.value_or("pending"), answer->conversationId);
    dismiss();
}


View BookingOfferSheet::hourCell(int hour, bool selected, bool booked, std::function<void()> onTap) {
    Color fill = tundoSurfaceVariant();
    Color ink = tundoInk();
    // Selection wins over booked, so a booked hour inside the run is drawn as selected. The booked
    // tint does not disable the button; the tap handler decides what happens.
    if (selected) {
        fill = tundoPrimary();
        ink = tundoOnPrimary();
    } else if (booked) {
        fill = tundoInkMuted().opacity(0.2);
    }
    const ShapeValue shape = RoundedRectangle(6, RoundedCornerStyle::continuous);
    View cell = Text(formatHourShort(hour))
                    .font(Font::caption2.bold())
                    .lineLimit(1)
                    .minimumScaleFactor(0.7)
                    .foregroundColor(ink)
                    .frame({.maxWidth = infinity, .minHeight = 34})
                    .background(fill)
                    .clipShape(shape)
                    .contentShape(shape);
    return Button(cell, std::move(onTap)).buttonStyle(ButtonStyle::plain).accessibilityIdentifier("hour-" + std::to_string(hour));
}

View BookingOfferSheet::hourButton(int hour) {
    const auto range = selectedRange();
    const bool selected = std::find(range.begin(), range.end(), hour) != range.end();
    // The slot as drawn is the one the tap acts on.
    const auto state = HourRunSelection::slotState(slotsForHour(hour), hour);
    // The state is captured by value, so the tap is judged by what the cell showed. The ends are
    // changed in local copies and stored only when the tap is accepted, which leaves a refused tap
    // without effect on selection or amount.
    return hourCell(hour, selected, state.booked, [this, hour, state] {
        auto start = *selectionStart;
        auto end = *selectionEnd;
        if (!HourRunSelection::tap(start, end, hour, state)) return;
        selectionStart = start;
        selectionEnd = end;
        updateAmount();
    });
}

// The end shown is the hour after the last one booked, wrapped at midnight: first 22 and last 23
// give (23 + 1) % 24 = 0 as the end and a length of 2 hours.
View BookingOfferSheet::selectedRangeSummary(int first, int last) const {
    return Text(L("%@ \u2013 %@  (%lldh)", "%@ \u2013 %@  (%lldh)", formatHourShort(first), formatHourShort((last + 1) % 24),
                  std::int64_t(selectedRange().size())))
        .font(Font::subheadline.bold())
        .foregroundColor(tundoPrimary());
}

View BookingOfferSheet::body() {
    const auto range = selectedRange();
    std::vector<View> hoursRows;
    if (*isLoadingAvail) {
        hoursRows.push_back(ProgressView());
    } else {
        for (const auto& [label, hours] : bands) {
            std::vector<View> cells;
            for (int h : hours) cells.push_back(hourButton(h));
            hoursRows.push_back(VStack({.alignment = HorizontalAlignment::leading, .spacing = 4},
                                       {Text(label).font(Font::caption2).foregroundColor(tundoInkSoft()),
                                        HStack({.alignment = VerticalAlignment::center, .spacing = 4}, std::move(cells))}));
        }
        if (!range.empty()) {
            bool contiguous = true;
            // Despite the flag's name, the test is whether each hour can be booked. A run from 10
            // to 13 with 12 taken shows the error in place of the summary, and canSubmit refuses
            // it for the same reason.
            for (int h : range) contiguous = contiguous && isBookable(h);
            hoursRows.push_back(contiguous ? selectedRangeSummary(range.front(), range.back())
                                           : Text(L("schedule_contiguous_error", "Please select a contiguous block of available hours."))
                                                 .font(Font::caption)
                                                 .foregroundColor(tundoError()));
        }
    }

    const bool hasMinimum = rateMinimum && *rateMinimum > 0;
    View form = Form({
        Section({VStack({.alignment = HorizontalAlignment::leading, .spacing = 4},
                        {Text(date).font(Font::subheadline.bold()).foregroundColor(tundoInk()),
                         Text(L("schedule_tap_hours_range_hint", "Tap the first hour, then the last hour, to book a range."))
                             .font(Font::caption)
                             .foregroundColor(tundoInkSoft())})}),
        Section(L("schedule_select_hours", "Select hours"), std::move(hoursRows)),
        Section(L("schedule_amount_currency", "Amount (%@)", currency),
                {TextField(L("common_amount", "Amount"), amountText.binding()).keyboardType(KeyboardType::decimalPad),
                 when(hasMinimum,
                      [&] {
                          // The line also turns red for an empty or unreadable amount, because
                          // amountBelowMinimum counts those as too low.
                          return Text(L("schedule_minimum_amount", "Minimum: %@%@", TaskDetailFormatting::currencySymbol(currency),
                                        TaskDetailFormatting::formatAmountInput(rateMinimum.value_or(0))))
                              .font(Font::caption)
                              .foregroundColor(amountBelowMinimum() ? tundoError() : tundoInkSoft());
                      })}),
        Section(L("schedule_what_help", "What do you need help with?"),
                {TextField(L("schedule_short_description", "Short description (optional)"), message.binding(), Axis::vertical)
                     .lineLimit(2, 5)}),
        when(errorMessage->has_value(), [&] { return Section({Text(errorMessage->value_or("")).foregroundColor(tundoError())}); }),
    });

    const LocalizedString title =
        L("schedule_book_helper", "Book %@", helperName ? *helperName : L("schedule_helper_fallback", "helper").resolve());
    // Both button labels lead to the same submit; instantBook changes only the wording and is not
    // put into the request.
    return NavigationStack(
        tundoDismissKeyboardOnScroll(form)
            .navigationTitle(title)
            .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
            .toolbar({ToolbarItem{ToolbarPlacement::topBarLeading, Button(L("common_cancel", "Cancel"), [this] { dismiss(); })},
                      ToolbarItem{ToolbarPlacement::topBarTrailing,
                                  Button(instantBook ? L("schedule_instant_book", "Instant book") : L("schedule_send_offer", "Send offer"),
                                         [this] { runTask([this] { return submit(); }); })
                                      .disabled(!canSubmit())}})
            .task([this]() -> Task<void> { co_await loadAvailability(); }, TaskPriority::userInitiated));
}

} // namespace tundo
