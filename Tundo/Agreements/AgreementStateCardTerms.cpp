// The spend-cap editor and the extensions of the agreement state card.

#include "Tundo/Agreements/AgreementStateCard.h"

#include "Tundo/Agreements/AgreementValues.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreModel/ValueHelpers.h"

#include <algorithm>
#include <cstdio>

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

// An absent pricing type compares unequal to the text, so it counts as not hourly. The match is
// exact, including upper and lower case.
bool isHourly(const AgreementDocument& agreement) {
    return agreement.terms && agreement.terms->comp && agreement.terms->comp->pricingType == "hourly";
}

// The currency in which added amounts are shown, since extensionRow takes no currency from the
// extension itself.
std::string compCurrency(const AgreementDocument& agreement) {
    if (agreement.terms && agreement.terms->comp && agreement.terms->comp->currency) return *agreement.terms->comp->currency;
    return "CAD";
}

// Gates both the cap editor and the extensions. Once the agreement is in
// "completion_payment_pending" neither is offered, although expenses are still taken then.
bool isScheduledOrRunning(const AgreementDocument& agreement) {
    const std::string status = agreementStatus(agreement);
    return status == "scheduled" || status == "in_progress";
}

// The two typed numbers of an extension request, read together so that the form and its button
// handler judge them by the same rule.
struct ExtensionValues {
    // Zero stands for a field that is empty or can't be read.
    std::int64_t minutes = 0;
    double amount = 0;
};

// Text that isn't a number becomes 0 instead of an error, and leaves the decision to
// isValidExtension: 0 minutes always fail there, while an amount of 0 fails only if the agreement
// isn't hourly.
ExtensionValues readExtension(const std::string& minutesText, const std::string& amountText) {
    return {strictInteger(minutesText).value_or(0), parseAmount(amountText).value_or(0)};
}

bool isValidExtension(const ExtensionValues& values, bool hourly) {
    // On an hourly agreement the minutes alone decide: 15 with no amount passes and 14 doesn't.
    // Elsewhere 15 minutes need an amount above 0 as well.
    return values.minutes >= 15 && (hourly || values.amount > 0);
}

} // namespace

// The lowest cap the owner may set: the rate times the billable hours, but at least one hour's
// rate. A rate of 40 with 5 hours gives 200; with half an hour the product is 20, so the result is
// 40. Missing hours count as 0 and also give 40.
double AgreementStateCard::minimumSpendCap(const TaskComp& comp) {
    const double rate = comp.amount.value_or(0);
    const double hours = comp.maxBillableHours.value_or(0);
    // Written as a negation so that a rate that isn't a number ends here along with zero and
    // negative ones. The result 0 means there is no minimum.
    if (!(rate > 0)) return 0;
    const double product = rate * hours;
    // A product that isn't a number fails the comparison and yields the rate.
    return product >= rate ? product : rate;
}

// The 0.005 allows for a minimum with more than two decimals, which nobody could type exactly.
// Against a minimum of 33.333, a typed 33.33 passes because 33.335 is enough, while 33.32 reaches
// only 33.325 and is refused.
bool AgreementStateCard::isValidSpendCap(const std::string& text, double minimum) {
    const std::optional<double> value = parseAmount(text);
    return value && *value > 0 && minimum <= *value + 0.005;
}

View AgreementStateCard::capEditor(const TaskComp& comp, const std::string& agreementId) {
    // Draws nothing unless the viewer is the owner, the pay is hourly and the agreement is
    // scheduled or running.
    if (!isOwner() || comp.pricingType != "hourly" || !isScheduledOrRunning(agreement)) return View();
    const double minimum = minimumSpendCap(comp);
    const std::string currency = comp.currency.value_or("CAD");
    // Judged from the typed text at each build of the view, so the button follows the field as it
    // changes.
    const bool valid = isValidSpendCap(*capInput, minimum);
    const std::optional<double> maxSpend = comp.maxSpend;
    return VStack(
        {.alignment = HorizontalAlignment::leading, .spacing = 6},
        {Text(L("agreement.edit_spend_cap_desc", "Raise the max amount the helper can bill. Must be at least the hourly rate."))
             .font(Font::caption)
             .foregroundStyle(tundoInkSoft()),
         when(minimum > 0,
              [&] {
                  // Shown only for a minimum above 0. Without a usable rate there is no such line,
                  // and every positive cap is accepted.
                  return Text(L("agreement.spend_cap_minimum", "Minimum: %@", TaskDetailFormatting::formatMoney(minimum, currency)))
                      .font(Font::caption2)
                      .foregroundStyle(tundoInkSoft());
              }),
         HStack({.spacing = 8},
                {TextField(L("agreement.spend_cap_placeholder", "e.g. 100.00"), capInput.binding())
                     .keyboardType(KeyboardType::decimalPad)
                     .textFieldStyle(TextFieldStyle::roundedBorder)
                     .onAppear([this, maxSpend] {
                         // Fills in the current cap only when the field is still empty, so text
                         // the owner has typed isn't replaced when the field appears again.
                         if (!capInput->empty() || !maxSpend) return;
                         char text[64];
                         // Two decimals, so a cap of 120.5 appears as "120.50". The size argument
                         // makes snprintf cut off a longer number instead of writing past the
                         // buffer.
                         std::snprintf(text, sizeof text, "%.2f", *maxSpend);
                         capInput = std::string(text);
                     }),
                 Button(L("agreement.update_spend_cap", "Update cap"),
                        [this, agreementId, minimum] {
                            // The handler parses the field anew and tests it against the minimum
                            // captured when the view was built, so what is sent is the text at the
                            // time of the tap.
                            if (!isValidSpendCap(*capInput, minimum)) return;
                            const std::optional<double> value = parseAmount(*capInput);
                            if (value && actions.onEditCap) actions.onEditCap(agreementId, *value);
                        })
                     .buttonStyle(ButtonStyle::bordered)
                     .disabled(!valid || isActing)})});
}

View AgreementStateCard::extensionsSection(const std::string& agreementId) {
    const bool paid = agreement.terms && agreement.terms->comp && TaskDetailFormatting::isPaidMode(agreement.terms->comp->mode);
    // Unpaid agreements have no extensions section at all, not even the list of earlier ones, and
    // the list also goes once the agreement is no longer scheduled or in progress.
    if (!paid || !isScheduledOrRunning(agreement)) return View();
    std::vector<AgreementExtension> newestFirst = agreement.extensions.value_or(std::vector<AgreementExtension>{});
    // Turns round a local copy, so the agreement itself keeps its order. The newest comes first as
    // long as the record holds the extensions from oldest to newest.
    std::reverse(newestFirst.begin(), newestFirst.end());
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
                  {Divider().padding(Edges::vertical, 4), Text(L("agreement.extensions", "Extensions")).font(Font::subheadline).bold(),
                   when(!newestFirst.empty(),
                        [&] {
                            // Rows are built by position and not by id, because an extension's id
                            // may be absent.
                            return ForEachIndexed(newestFirst, [this, agreementId](int, const AgreementExtension& extension) {
                                return extensionRow(extension, agreementId);
                            });
                        }),
                   when(isOwner(), [&] { return extensionRequestForm(agreementId); })});
}

View AgreementStateCard::extensionRow(const AgreementExtension& extension, const std::string& agreementId) {
    const std::string currency = compCurrency(agreement);
    // Only the party that isn't the owner answers, and only while the status is "pending_helper".
    // The id is required as well, since the answer has to name the extension.
    const bool canAnswer = !isOwner() && extension.id && extension.status == "pending_helper";
    // The empty text stands in for a missing id and is never sent, because the buttons exist only
    // when canAnswer has found an id.
    const std::string extensionId = extension.id.value_or("");
    // Missing minutes or amounts are shown as 0. With 30 added minutes the English text begins
    // "+30 min, +", followed by the formatted money.
    const std::string delta =
        L("agreement.extension_delta", "+%lld min, +%@", extension.addedMinutes.value_or(0),
          TaskDetailFormatting::formatMoney(extension.addedAmount.value_or(0), currency))
            .resolve();
    auto halfWidth = [](const LocalizedString& text) { return Text(text).frame({.maxWidth = infinity}).padding(Edges::vertical, 4); };
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 4},
                  {HStack({Text(delta).font(Font::caption), Spacer(),
                           Text(TaskDetailFormatting::statusLabel(extension.status)).font(Font::caption).foregroundStyle(tundoInkSoft())}),
                   when(canAnswer, [&] {
                       // The handlers capture both ids by value, as they run after this function
                       // and its arguments are gone.
                       return HStack({.spacing = 8},
                                     {Button(halfWidth(L("vouches.approve", "Approve")),
                                             [this, agreementId, extensionId] {
                                                 if (actions.onApproveExtension) actions.onApproveExtension(agreementId, extensionId);
                                             })
                                          .buttonStyle(ButtonStyle::borderedProminent)
                                          .disabled(isActing),
                                      Button(halfWidth(L("friends.decline", "Decline")),
                                             [this, agreementId, extensionId] {
                                                 if (actions.onDeclineExtension) actions.onDeclineExtension(agreementId, extensionId);
                                             },
                                             ButtonRole::destructive)
                                          .buttonStyle(ButtonStyle::bordered)
                                          .disabled(isActing)});
                   })});
}

View AgreementStateCard::extensionRequestForm(const std::string& agreementId) {
    const bool hourly = isHourly(agreement);
    // The same two helpers serve the disabled state here and the check in the handler, so the
    // button and the request can't follow different rules.
    const bool valid = isValidExtension(readExtension(*extMinutes, *extAmount), hourly);
    return VStack(
        {.alignment = HorizontalAlignment::leading, .spacing = 6},
        {HStack({.spacing = 8},
                {TextField(L("agreement.extra_minutes", "Extra minutes"), extMinutes.binding())
                     .keyboardType(KeyboardType::numberPad)
                     .textFieldStyle(TextFieldStyle::roundedBorder),
                 TextField(L("agreement.extra_amount", "Extra amount"), extAmount.binding())
                     .keyboardType(KeyboardType::decimalPad)
                     .textFieldStyle(TextFieldStyle::roundedBorder)}),
         TextField(L("agreement.note", "Note"), extNote.binding()).textFieldStyle(TextFieldStyle::roundedBorder),
         Text(hourly ? L("agreement.extension_hint_hourly", "Extensions must add at least 15 minutes.")
                     : L("agreement.extension_hint_amount", "Extensions must add at least 15 minutes and a positive amount."))
             .font(Font::caption)
             .foregroundStyle(tundoInkSoft()),
         Button(Text(L("agreement.request_extension", "Request extension")).frame({.maxWidth = infinity}).padding(Edges::vertical, 6),
                [this, agreementId, hourly] {
                    // Reads the fields again on the tap; only the pricing kind is carried over
                    // from the build of the view.
                    const ExtensionValues values = readExtension(*extMinutes, *extAmount);
                    if (!isValidExtension(values, hourly)) return;
                    // On an hourly agreement with the amount left blank, 0 is sent as the amount.
                    // The note goes out as typed, even when it is empty.
                    if (actions.onRequestExtension) actions.onRequestExtension(agreementId, values.minutes, values.amount, *extNote);
                })
             .buttonStyle(ButtonStyle::bordered)
             .disabled(!valid || isActing)});
}

} // namespace tundo
