/*
 * Draws the hourly billing card from the values given at construction. Each timer tick moves now,
 * the card's one State field, and body() then works out the estimate afresh through
 * HourlyBilling::runningEstimate and passes it to the text helpers. The session list, buttons,
 * notice and final charge depend on the agreement and the role flags instead, each returning an
 * empty view or a placeholder when it has nothing to show. A press changes nothing in the card
 * itself; new sessions or statuses appear once it holds a newer agreement.
 */
#include "Tundo/Agreements/HourlyCheckInOutCard.h"

#include "Platform/Runtime/MainLoop.h"
#include "Platform/Text/Formatting.h"
#include "Tundo/Agreements/HourlyBilling.h"
#include "Tundo/Payments/FeeBreakdownCard.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"

#include <cmath>

namespace tundo {

using namespace platform;
using namespace platform::ui;
using namespace std::chrono_literals;

namespace {

View fullWidth(const LocalizedString& text) { return Text(text).frame({.maxWidth = infinity}); }

// Digits of equal width keep a ticking time from shifting sideways, and the fixed size keeps the
// value from being squeezed by a long label.
View clockRow(const LocalizedString& label, const std::string& value, bool monospaced) {
    Font font = Font::body.weighted(FontWeight::semibold);
    if (monospaced) font = font.monospacedDigit();
    return HStack({Text(label), Spacer(), Text(value).font(font).fixedSize()});
}

// Gives the time of day without the date. An absent or unreadable time comes back as an empty
// string, which sessionRange relies on to put in its own substitutes.
std::string shortTime(const std::optional<std::string>& iso) {
    const std::optional<TimePoint> when = HourlyBilling::parseISODate(iso);
    if (!when) return {};
    return formatDate(*when, DateStyle::none, DateStyle::shortStyle);
}

} // namespace

// now is set here so that the first drawing already shows the right elapsed time instead of
// waiting for the first tick.
HourlyCheckInOutCard::HourlyCheckInOutCard(AgreementBillingView agreement, bool isHelper, bool isBuyer,
                                           std::optional<FeeBreakdownPayload> runningQuote, bool busy, std::function<void()> onCheckIn,
                                           std::function<void(bool)> onCheckout, std::function<void()> onRetryCharge)
    : agreement(std::move(agreement)), isHelper(isHelper), isBuyer(isBuyer), runningQuote(std::move(runningQuote)), busy(busy),
      onCheckIn(std::move(onCheckIn)), onCheckout(std::move(onCheckout)), onRetryCharge(std::move(onRetryCharge)),
      now(mainLoop().wallNow()) {}

// Both conditions must hold; body() draws nothing for other agreements.
bool HourlyCheckInOutCard::isHourlyPostCompletion(const AgreementBillingView& agreement) {
    return agreement.billingMode == "post_completion" && agreement.pricingType == "hourly";
}

// The fallbacks of 15 and 60 minutes are the same as in HourlyBilling::runningEstimate and have to
// change together with them, or the rule shown would differ from the charge worked out.
std::string HourlyCheckInOutCard::rateRule(const AgreementBillingView& agreement) {
    const std::string money = TaskDetailFormatting::formatMoney(agreement.hourlyRate.value_or(0), agreement.currency.value_or("CAD"));
    std::string hours = "\u2014";
    // The range test comes before the cast because converting an infinite or huge double to an
    // integer is undefined; such a cap shows as a dash, as an absent one does.
    if (agreement.maxBillableHours && std::isfinite(*agreement.maxBillableHours) && std::fabs(*agreement.maxBillableHours) < 9.2e18)
        hours = std::to_string(std::int64_t(*agreement.maxBillableHours));
    return L("hourly.rate_rule", "%@/hr \u00B7 rounded to %lld min \u00B7 min %lld min \u00B7 max %@ hrs", money,
             agreement.roundingMinutes.value_or(15), agreement.minBillableMinutes.value_or(60), hours)
        .resolve();
}

// Picks one of three wordings by comparing the minutes worked with the minutes billed. Ordinary
// rounding up, such as 70 worked and 75 billed, gets the plain one.
std::string HourlyCheckInOutCard::chargeDetail(const AgreementBillingView& agreement, const HourlyBilling::RunningEstimate& running) {
    const FeeBreakdownPayload& estimate = running.estimate;
    const std::int64_t subtotal = estimate.subtotalCents.value_or(0);
    const std::string work = HourlyBilling::formatCents(subtotal, estimate.currency);
    // Fees and tax are found by subtraction, so the two amounts add up to the running charge shown
    // above them: a total of 4584 cents less a subtotal of 3500 leaves 1084.
    const std::string extras = HourlyBilling::formatCents(estimate.totalCents.value_or(0) - subtotal, estimate.currency);
    const std::int64_t billed = running.billableMinutes;
    // With 20 minutes worked and a minimum of 60, 60 are billed and this wording applies. The
    // second test rules out a cap that brings the bill down to the minutes worked or below.
    if (running.rawMinutes < agreement.minBillableMinutes.value_or(60) && billed > running.rawMinutes)
        return L("hourly.charge_detail_minimum", "%lld min billed, the minimum: %@ for the work + %@ fees and tax", billed, work, extras)
            .resolve();
    // Rounding and the minimum can only raise the minutes, so billing fewer than were worked means
    // the cap applied, as with 600 worked and 480 billed.
    if (running.rawMinutes > billed)
        return L("hourly.charge_detail_cap", "%lld min billed, the maximum: %@ for the work + %@ fees and tax", billed, work, extras)
            .resolve();
    return L("hourly.charge_detail", "%lld min billed: %@ for the work + %@ fees and tax", billed, work, extras).resolve();
}

std::string HourlyCheckInOutCard::sessionRange(const HelperSession& session) {
    std::string start = shortTime(session.checkedInAt);
    if (start.empty()) start = "?";
    // An end that is present but does not parse reads as in progress too, just like a missing one.
    std::string end = shortTime(session.checkedOutAt);
    if (end.empty()) end = L("hourly.in_progress", "in progress").resolve();
    return start + " \u2192 " + end;
}

// An absent list and an empty one both lead to the placeholder text.
View HourlyCheckInOutCard::sessionsList() const {
    const std::vector<HelperSession> sessions = agreement.sessions.value_or(std::vector<HelperSession>{});
    if (sessions.empty())
        return Text(L("hourly.no_sessions", "No sessions yet. Helper will check in when work begins."))
            .font(Font::footnote)
            .foregroundStyle(tundoInkMuted());
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
                  {ForEachIndexed(sessions, [](int index, const HelperSession& session) {
                      // A session without a duration, such as one still running, shows a dash
                      // here.
                      const std::string duration = session.durationMinutes
                                                       ? L("hourly.duration_minutes", "%lld min", *session.durationMinutes).resolve()
                                                       : std::string("\u2014");
                      // The index counts from 0, while the labels start at #1.
                      return HStack({.spacing = 8}, {Text("#" + std::to_string(index + 1)).font(Font::footnote).foregroundStyle(tundoInkMuted()),
                                                     Text(sessionRange(session)).font(Font::footnote),
                                                     Text(duration).font(Font::footnote).foregroundStyle(tundoInkMuted())});
                  })});
}

// Shown to the helper only, while the agreement is scheduled or in progress; a missing status
// becomes an empty string and hides the buttons. An open session offers pause and final check-out,
// and otherwise check-in is offered, so a paused job can be resumed by checking in again. All the
// buttons are disabled while busy is set.
View HourlyCheckInOutCard::helperActions() const {
    const std::string status = agreement.status.value_or("");
    if (!isHelper || (status != "scheduled" && status != "in_progress")) return View();
    // Uses the same openSession test as the running estimate, so the buttons and the clock agree
    // on whether work is under way.
    const bool running = openSession(agreement.sessions.value_or(std::vector<HelperSession>{})).has_value();
    if (!running)
        return Button(fullWidth(L("hourly.check_in", "Check in (start timer)")),
                      [action = onCheckIn] {
                          // Calling an empty std::function throws, so a card built without a
                          // handler ignores the press. The lambda holds its own copy of the
                          // handler and does not reach back into the card.
                          if (action) action();
                      })
            .buttonStyle(ButtonStyle::borderedProminent)
            .disabled(busy);
    auto checkout = onCheckout;
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                  {Button(fullWidth(L("hourly.pause_session", "Pause session")),
                          [checkout] {
                              // false ends the session without asking for the final charge.
                              if (checkout) checkout(false);
                          })
                       .buttonStyle(ButtonStyle::bordered)
                       .disabled(busy),
                   Button(fullWidth(L("hourly.check_out", "Check out \u2014 final charge")),
                          [checkout] {
                              // true marks the check-out as final, the one the note below ties to
                              // payment.
                              if (checkout) checkout(true);
                          })
                       .buttonStyle(ButtonStyle::borderedProminent)
                       .disabled(busy),
                   Text(L("hourly.checkout_note", "The final check-out triggers payment to the buyer's card on file."))
                       .font(Font::caption)
                       .foregroundStyle(tundoInkMuted())});
}

// Needs both the buyer role and a declined charge, so the helper does not see the notice. Without
// a decline code, the words "card declined" fill the brackets.
View HourlyCheckInOutCard::paymentPendingNotice() const {
    if (!isBuyer || agreement.chargeStatus != "declined") return View();
    const std::string code = agreement.lastDeclineCode.value_or("card declined");
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                  {Text(L("hourly.payment_pending_title", "Payment pending")).font(Font::headline).foregroundStyle(tundoError()),
                   Text(L("hourly.payment_pending_body", "We couldn't charge the buyer's card on file (%@). Tap below to retry.", code))
                       .font(Font::footnote)
                       .foregroundStyle(tundoInk()),
                   Button(L("hourly.retry_payment", "Retry payment"),
                          [action = onRetryCharge] {
                              if (action) action();
                          })
                       .buttonStyle(ButtonStyle::borderedProminent)
                       .disabled(busy)})
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .padding(12)
        .background(ShapeStyle(tundoError().opacity(0.12)), RoundedRectangle(10, RoundedCornerStyle::continuous));
}

// Appears only when the charge is captured and the agreement carries its fee breakdown. The
// amounts come from that stored breakdown, not from the running estimate, so they do not move with
// the clock.
View HourlyCheckInOutCard::finalCharge() const {
    if (agreement.chargeStatus != "captured" || !agreement.feeBreakdown) return View();
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                  {FeeBreakdownCard(agreement.feeBreakdown, L("hourly.final_charge", "Final charge").resolve()),
                   when(agreement.actualMinutes.has_value(), [&] {
                       // The minutes are read inside the lambda, so an absent value is not
                       // dereferenced while the arguments are being built.
                       return Text(L("hourly.billed_minutes", "Billed for %lld minutes of verified work.", *agreement.actualMinutes))
                           .font(Font::footnote)
                           .foregroundStyle(tundoInkMuted());
                   })});
}

// Runs again after every tick, so the clock and the charge come from the same now and cannot drift
// apart. The early return also skips the timer, so a card that shows nothing does not tick. The
// helpers that return an empty view can be listed unconditionally, because each checks for itself
// whether it applies.
View HourlyCheckInOutCard::body() {
    if (!isHourlyPostCompletion(agreement)) return View();
    const HourlyBilling::RunningEstimate running = HourlyBilling::runningEstimate(agreement, runningQuote, *now);
    // Refers into running, which has to stay alive as long as this name is used.
    const FeeBreakdownPayload& estimate = running.estimate;
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 12},
                  {Text(L("hourly.title", "Hourly billing")).font(Font::headline),
                   Text(rateRule(agreement)).font(Font::subheadline).foregroundStyle(tundoInkMuted()),
                   VStack({.spacing = 4},
                          {clockRow(L("hourly.elapsed", "Elapsed"), HourlyBilling::formatHMS(running.timerSeconds), true),
                           clockRow(L("hourly.running_charge", "Running charge"),
                                    HourlyBilling::formatCents(estimate.totalCents.value_or(0), estimate.currency), false),
                           // What the charge holds: a minimum hour, or a cap, and the fees and tax on top of the work.
                           Text(chargeDetail(agreement, running))
                               .font(Font::footnote)
                               .foregroundStyle(tundoInkMuted())
                               .frame({.maxWidth = infinity, .alignment = Alignment::trailing})
                               .multilineTextAlignment(TextAlignment::trailing)}),
                   Divider(), sessionsList(), helperActions(), paymentPendingNotice(), finalCharge()})
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .padding(16)
        .background(ShapeStyle(tundoSurface()), RoundedRectangle(12, RoundedCornerStyle::continuous))
        .onReceiveTimer(1s, [this] { now = mainLoop().wallNow(); });
}

} // namespace tundo
