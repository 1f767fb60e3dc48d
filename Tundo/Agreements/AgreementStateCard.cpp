/*
 * Builds the card from the records the host passes in: body() collects the rows in display order,
 * and stateActions() picks the step that fits the status and the viewer's role. Buttons such as
 * cancel and complete only call the host's callbacks, so their effect shows when the host renders
 * again with a newer record. Form fields live in State and are reset by the onChange handlers once
 * the matching list has grown. revokeSharedAddress() instead calls the server itself and sets a
 * local flag that overrides the address in the record.
 */
#include "Tundo/Agreements/AgreementStateCard.h"

#include "Platform/Runtime/MainLoop.h"
#include "Tundo/Agreements/AgreementValues.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Assistant/StatusPill.h"
#include "Tundo/Components/StatusFormatting.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/TaskDetail/TaskPersonCard.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoAgreementsApi.h"

#include <algorithm>
#include <cstdio>

namespace tundo {

using namespace platform;
using namespace platform::ui;
using namespace std::chrono_literals;

namespace {

// The default slot times and the expense date all come from this one clock, the main loop's wall
// time.
AgreementStateCard::TimePoint cardNow() { return mainLoop().wallNow(); }

// Looks only at the record. Callers that must respect a withdrawal made on this card also test
// addressRevokedLocally.
bool hasExactAddress(const AgreementDocument& agreement) {
    return agreement.terms && agreement.terms->location && agreement.terms->location->exactAddress &&
           !agreement.terms->location->exactAddress->empty();
}

// An absent list counts as 0, here and in the two counters below, so a first entry is seen as
// growth from 0 to 1 by the onChange handlers in body().
std::int64_t proposalCount(const AgreementDocument& agreement) {
    return agreement.schedule && agreement.schedule->proposals ? std::int64_t(agreement.schedule->proposals->size()) : 0;
}

std::int64_t extensionCount(const AgreementDocument& agreement) {
    return agreement.extensions ? std::int64_t(agreement.extensions->size()) : 0;
}

std::int64_t expenseCount(const AgreementDocument& agreement) {
    return agreement.expenses ? std::int64_t(agreement.expenses->size()) : 0;
}

View fullWidthLabel(const LocalizedString& text) { return Text(text).frame({.maxWidth = infinity}).padding(Edges::vertical, 6); }

View waitingText(const LocalizedString& text) { return Text(text).font(Font::subheadline).foregroundStyle(tundoInkSoft()); }

} // namespace

// The one-hour slot set here is only a starting value; body() sets it afresh whenever a proposal
// has been added.
AgreementStateCard::AgreementStateCard(TaskDetailDocument detail, AgreementDocument agreement, Binding<std::string> addressInput,
                                       bool isActing, std::optional<LiveLocationEnvelope> liveLocation, Actions actions)
    : detail(std::move(detail)), agreement(std::move(agreement)), addressInput(std::move(addressInput)), isActing(isActing),
      liveLocation(std::move(liveLocation)), actions(std::move(actions)), scheduleStart(cardNow()),
      scheduleEnd(cardNow() + 1h), expenseDate(cardNow()) {}

// Only a true flag makes the viewer the owner; otherwise the card shows the other party's waiting
// texts and controls.
bool AgreementStateCard::isOwner() const { return detail.isOwner == true; }

// selectedSlotIds must be set, as it is dereferenced without a test; body() checks it first. Ids b
// and a with proposals a, b, c give a's range, then "; ", then b's. If neither id matches a
// proposal, the result is "2".
std::string AgreementStateCard::selectedTimes(const AgreementSchedule& schedule) {
    const std::vector<std::string>& ids = *schedule.selectedSlotIds;
    std::string times;
    for (const AgreementScheduleSlot& slot : schedule.proposals.value_or(std::vector<AgreementScheduleSlot>{})) {
        if (!slot.id || std::find(ids.begin(), ids.end(), *slot.id) == ids.end()) continue;
        const std::string range = TaskDetailFormatting::slotRange(slot.startAt, slot.endAt);
        // Skipped before joining, so a slot without a readable range leaves no stray separator.
        if (range.empty()) continue;
        times += (times.empty() ? "" : "; ") + range;
    }
    // The agreed times are what the parties go by; a count only stands in
    // for times the agreement does not carry.
    return times.empty() ? std::to_string(ids.size()) : times;
}

View AgreementStateCard::body() {
    // The callbacks and the dispute route name the agreement by its id, so without one nothing is
    // drawn.
    if (!agreement.id) return View();
    const std::string id = *agreement.id;
    const std::string status = agreementStatus(agreement);
    // These states open both the schedule section and the cancel button.
    // completion_payment_pending is not among them, so neither is offered while the final payment
    // is outstanding.
    const bool planning = status == "pending_payment" || status == "scheduled" || status == "in_progress";
    const std::optional<TaskComp> comp = agreement.terms ? agreement.terms->comp : std::nullopt;

    std::vector<View> rows;
    rows.push_back(HStack({Text(L("agreement.title", "Agreement")).font(Font::headline), Spacer(), StatusPill{status, StatusFormatting::label(status)}}));
    if (comp) {
        rows.push_back(Text(TaskDetailFormatting::compensationLabel(comp->mode, comp->amount, comp->budget ? comp->budget->min : std::nullopt,
                                                                     comp->budget ? comp->budget->max : std::nullopt, comp->currency,
                                                                     comp->credits, comp->trade, comp->pricingType, comp->maxSpend))
                           .font(Font::subheadline)
                           .bold());
        rows.push_back(capEditor(*comp, id));
    }
    if (agreement.payment && agreement.payment->status)
        rows.push_back(TaskKeyValueRow(L("agreement.payment", "Payment"), TaskDetailFormatting::statusLabel(agreement.payment->status)));
    if (detail.task.time && detail.task.time->estimatedMinutes)
        rows.push_back(TaskKeyValueRow(L("task.estimated_time", "Estimated time"),
                                            "~" + std::to_string(*detail.task.time->estimatedMinutes) + " min"));
    if (agreement.schedule && agreement.schedule->selectedSlotIds && !agreement.schedule->selectedSlotIds->empty())
        rows.push_back(TaskKeyValueRow(L("agreement.selected_slots", "Selected slots"), selectedTimes(*agreement.schedule)));
    rows.push_back(when(planning, [&] { return scheduleSection(id); }));
    // The flag hides the address as soon as a withdrawal succeeds, even though the host's record
    // may still contain it.
    if (hasExactAddress(agreement) && !*addressRevokedLocally)
        rows.push_back(TaskKeyValueRow(L("agreement.address", "Address"), *agreement.terms->location->exactAddress));
    if (agreement.terms && agreement.terms->notes && !agreement.terms->notes->empty())
        rows.push_back(TaskKeyValueRow(L("agreement.notes", "Notes"), *agreement.terms->notes));
    rows.push_back(taskExpensesSection(id));
    rows.push_back(stateActions(id));
    // A disputed agreement waits on its dispute: its state is one tap away.
    const bool disputed = agreement.dispute.has_value() || status == "disputed" || status == "dispute_resolved";
    // Either a dispute record or one of the two statuses is enough, so the link also stays after
    // the dispute is resolved.
    rows.push_back(when(disputed, [&] {
        return NavigationLink(Route::disputeDetail(id), Label(L("agreement.view_dispute", "View dispute"), "exclamationmark.triangle")
                                                            .frame({.maxWidth = infinity})
                                                            .padding(Edges::vertical, 6))
            .buttonStyle(ButtonStyle::bordered);
    }));
    rows.push_back(when(status == "in_progress", [] {
        return HStack({.spacing = 6}, {SystemImage("location.fill").imageScale(ImageScale::small),
                                       Text(L("agreement.sharing_location", "Sharing your location")).font(Font::caption)})
            .foregroundStyle(tundoPrimary());
    }));
    rows.push_back(extensionsSection(id));
    rows.push_back(when(planning, [&] {
        // The id is captured by value because the handler runs after body() has returned and its
        // local is gone. The button is disabled while the host is acting, to keep a second press
        // from sending another request.
        return Button(fullWidthLabel(L("agreement.cancel", "Cancel agreement")),
                      [this, id] {
                          if (actions.onCancel) actions.onCancel(id);
                      },
                      ButtonRole::destructive)
            .buttonStyle(ButtonStyle::bordered)
            .disabled(isActing);
    }));
    // The card already shows one agreement, so the list is offered only from two upwards, and only
    // if the host can open it.
    const bool severalAgreements = detail.agreements && detail.agreements->size() > 1;
    rows.push_back(when(severalAgreements && bool(actions.onOpenAgreements), [&] {
        return Button(Text(L("agreement.view_all", "View all agreements")).frame({.maxWidth = infinity}),
                      [this] {
                          if (actions.onOpenAgreements) actions.onOpenAgreements();
                      })
            .buttonStyle(ButtonStyle::plain)
            .foregroundStyle(tundoPrimary());
    }));

    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 10}, std::move(rows))
        .modifier(TundoCardStyle{.cornerRadius = 16, .verticalPadding = 12, .horizontalPadding = 12})
        .onChange(proposalCount(agreement),
                  [this](const std::int64_t& before, const std::int64_t& after) {
                      // Only growth resets the pickers: going from 1 proposal to 2 does, while
                      // removing one keeps the times being entered.
                      if (after <= before) return;
                      // Read once, so that start and end are exactly one hour apart.
                      const TimePoint now = cardNow();
                      scheduleStart = now;
                      scheduleEnd = now + 1h;
                  })
        .onChange(extensionCount(agreement),
                  [this](const std::int64_t& before, const std::int64_t& after) {
                      // Waiting for the record to grow, rather than clearing on the button press,
                      // keeps the typed minutes, amount and note when the request does not go
                      // through.
                      if (after <= before) return;
                      extMinutes = std::string();
                      extAmount = std::string();
                      extNote = std::string();
                  })
        // The expense form empties once the expense is on the agreement: one
        // the server refused keeps what was typed, to be mended and sent again.
        .onChange(expenseCount(agreement), [this](const std::int64_t& before, const std::int64_t& after) {
            if (after <= before) return;
            expenseDescription = std::string();
            expenseAmount = std::string();
            // Goes back to the field's initial category rather than to an empty text.
            expenseCategory = std::string("supplies");
            expenseDate = cardNow();
        });
}

// Picks the next step from status and role. An empty view means this row has nothing to offer, as
// for the owner in the two payment states or for a status without a branch here, such as disputed;
// the card's other rows are unaffected.
View AgreementStateCard::stateActions(const std::string& agreementId) {
    const std::string status = agreementStatus(agreement);
    const bool owner = isOwner();
    if (status == "pending_payment") {
        if (owner) return View();
        return waitingText(L("agreement.waiting_authorize", "Waiting for the buyer to authorize a card."));
    }
    if (status == "completion_payment_pending") {
        if (owner) return View();
        return waitingText(L("agreement.waiting_payment", "Waiting for the buyer to complete payment."));
    }
    if (status == "scheduled") {
        // The owner keeps these controls after sharing, to update or withdraw the address. The
        // other party sees a notice that disappears once the record carries an address.
        if (owner) return addressControls(agreementId);
        if (hasExactAddress(agreement)) return View();
        return waitingText(L("agreement.waiting_address", "Waiting for the poster to share the exact address."));
    }
    if (status == "in_progress") return inProgressControls(agreementId);
    if (status == "completed") {
        // The wording follows the vouch in the task detail, so it changes when the host passes a
        // detail that has one.
        return Text(detail.myVouch ? L("agreement.complete_thanks", "Agreement complete. Thanks for the vouch!")
                                   : L("agreement.complete_leave_vouch", "Agreement complete. Leave a vouch to build trust."))
            .font(Font::subheadline);
    }
    return View();
}

View AgreementStateCard::addressControls(const std::string& agreementId) {
    // Decides between the "Update" and "Share" wording and whether withdrawal is offered. After a
    // local withdrawal the button reads "Share address" again, even before the record is reloaded.
    const bool sharing = hasExactAddress(agreement) && !*addressRevokedLocally;
    // Covers both the host's calls and the card's own withdrawal, so sharing and withdrawing
    // cannot be started on top of each other.
    const bool locked = isActing || *isRevokingAddress;
    return VStack(
        {.alignment = HorizontalAlignment::leading, .spacing = 8},
        {TextField(L("agreement.exact_address", "Exact address"), addressInput).textFieldStyle(TextFieldStyle::roundedBorder),
         Button(fullWidthLabel(sharing ? L("agreement.update_address", "Update address") : L("agreement.share_address", "Share address")),
                [this, agreementId] {
                    // An earlier withdrawal must be forgotten here; otherwise the newly shared
                    // address would stay hidden when the host passes the reloaded agreement.
                    addressRevokedLocally = false;
                    revokeAddressError = std::nullopt;
                    if (actions.onShareAddress) actions.onShareAddress(agreementId);
                })
             .buttonStyle(ButtonStyle::borderedProminent)
             .disabled(locked),
         when(sharing,
              [&] {
                  // The handler is an ordinary function, so runTask starts the coroutine for it.
                  // The inner lambda has its own copy of the id and does not depend on the
                  // handler's captures.
                  return Button(fullWidthLabel(L("agreement.revoke_address", "Stop sharing address")),
                                [this, agreementId] { runTask([this, agreementId] { return revokeSharedAddress(agreementId); }); },
                                ButtonRole::destructive)
                      .buttonStyle(ButtonStyle::bordered)
                      .disabled(locked);
              }),
         when(revokeAddressError->has_value(),
              [&] { return Text(**revokeAddressError).font(Font::caption).foregroundStyle(tundoError()); })});
}

// The owner completes the agreement directly, while the other party can only ask for it, through a
// callback that takes no id. Both versions share the styling and the isActing lock applied below.
View AgreementStateCard::inProgressControls(const std::string& agreementId) {
    const bool owner = isOwner();
    View completion =
        owner ? Button(fullWidthLabel(L("agreement.mark_complete", "Mark complete")),
                       [this, agreementId] {
                           if (actions.onComplete) actions.onComplete(agreementId);
                       })
              : Button(fullWidthLabel(L("agreement.request_completion", "Request completion")), [this] {
                    if (actions.onRequestCompletion) actions.onRequestCompletion();
                });
    // Names the party who did not appear, hence the opposite of the viewer's own role.
    const std::string who = owner ? "helper" : "requester";
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                  {liveLocationBlock(), completion.buttonStyle(ButtonStyle::borderedProminent).disabled(isActing),
                   Button(fullWidthLabel(L("agreement.report_no_show", "Report no-show")),
                          [this, agreementId, who] {
                              if (actions.onReportNoShow) actions.onReportNoShow(agreementId, who);
                          })
                       .buttonStyle(ButtonStyle::bordered)
                       .disabled(isActing)});
}

View AgreementStateCard::liveLocationBlock() const {
    // The flag has three outcomes: absent draws nothing, false explains why there is no position,
    // and true goes on to the coordinates.
    if (!liveLocation || !liveLocation->available) return View();
    const LiveLocationEnvelope& location = *liveLocation;
    // Reads the flag's value; its presence was established just above.
    if (!*location.available) {
        return Text(liveLocationUnavailableMessage(location.reason)).font(Font::caption).foregroundStyle(tundoInkSoft());
    }
    // Half a position is useless, so both coordinates are required before either is dereferenced.
    if (!location.lat || !location.lng) return View();
    char coordinates[96];
    // Four decimals resolve about 11 metres of latitude: 45.50169 and -73.56731 are shown as
    // "45.5017, -73.5673". The size argument keeps the output within the buffer.
    std::snprintf(coordinates, sizeof coordinates, "%.4f, %.4f", *location.lat, *location.lng);
    // Resolved to plain text first because it is inserted into the localised "Location of"
    // sentence.
    const std::string name = location.displayName ? *location.displayName : L("agreement.the_other_party", "the other party").resolve();
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                  {Text(L("agreement.location_of", "Location of %@", name)).font(Font::caption).bold(),
                   Text(std::string(coordinates)).font(Font::subheadline),
                   when(location.updatedAt.has_value(), [&] {
                       return Text(L("agreement.updated_at", "Updated %@", *location.updatedAt))
                           .font(Font::caption)
                           .foregroundStyle(tundoInkSoft());
                   })})
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .padding(10)
        .background(ShapeStyle(tundoSurfaceVariant()), RoundedRectangle(8, RoundedCornerStyle::continuous));
}

std::string AgreementStateCard::liveLocationUnavailableMessage(const std::optional<std::string>& reason) {
    // Comparing an empty optional with a text is simply false, so an absent reason needs no test
    // of its own and ends at the general message, as does an unknown one.
    if (reason == "sharing_disabled") return L("task.live_location.sharing_disabled", "Live location sharing is disabled.").resolve();
    if (reason == "stale") return L("task.live_location.stale", "Live location is stale.").resolve();
    return L("task.live_location.unavailable", "Live location unavailable.").resolve();
}

// The id is taken by value so that the coroutine owns it across the suspension, when the caller's
// string may be gone.
Task<void> AgreementStateCard::revokeSharedAddress(std::string agreementId) {
    // A second start while a withdrawal is running ends here, before another request is made.
    if (*isRevokingAddress) co_return;
    // On failure the local flag stays as it was, so the address remains visible and the owner can
    // try again. The error slot passed here is what addressControls() shows under the buttons.
    if (!co_await screenCall(services->agreementsApi->revokeShareAddress(agreementId),
                             {.busy = isRevokingAddress, .failure = revokeAddressError}))
        co_return;
    // Set only after success. It lasts until the owner presses the share button, which clears it.
    addressRevokedLocally = true;
    revokeAddressError = std::nullopt;
}


} // namespace tundo
