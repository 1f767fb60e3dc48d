// The schedule proposals of the agreement state card: either party proposes
// slots, the helper picks and confirms, the owner confirms the helper's or
// removes unconfirmed ones.

#include "Tundo/Agreements/AgreementStateCard.h"

#include "Platform/Text/Formatting.h"
#include "Tundo/Components/ISO8601DateParsing.h"
#include "Tundo/Theme/ThemeColors.h"

#include <algorithm>

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

bool contains(const std::vector<std::string>& ids, const std::string& id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

} // namespace

// The Z in the pattern is a quoted literal, not a computed zone, so it is true only because the
// time is formatted in UTC. A slot picked as 09:30 in a zone five hours behind UTC goes out with
// the time 14:30:00Z. Passing another zone here would shift the slot for whoever reads it.
std::string AgreementStateCard::scheduleWireFormat(TimePoint when) {
    return formatDate(when, "yyyy-MM-dd'T'HH:mm:ss'Z'", "en_US_POSIX", "UTC");
}

// An absent or empty value gives empty text, which scheduleSlotRow takes as "no bound". Text that
// can't be parsed comes back unchanged, so the reader still sees what the record holds instead of
// a gap.
std::string AgreementStateCard::formatScheduleISO(const std::optional<std::string>& value) {
    if (!value || value->empty()) return {};
    const std::optional<TimePoint> date = parseISO8601Date(*value);
    if (!date) return *value;
    // With its minutes, and in the words the job lists use for the same
    // slot: a time read to the hour would have both parties agree on the
    // wrong one.
    return formatDate(*date, DateStyle::medium, DateStyle::shortStyle);
}

// Lists the proposed slots, if there are some, and puts the form for a new one below them for both
// parties. The party that isn't the owner also gets one Confirm button for the whole list; the
// owner confirms slot by slot inside scheduleSlotRow.
View AgreementStateCard::scheduleSection(const std::string& agreementId) {
    // The schedule and the lists inside it are each optional; an absent one is read as an empty
    // list, so the code below needs no further checks.
    const std::vector<AgreementScheduleSlot> proposals =
        agreement.schedule ? agreement.schedule->proposals.value_or(std::vector<AgreementScheduleSlot>{}) : std::vector<AgreementScheduleSlot>{};
    const std::vector<std::string> selected =
        agreement.schedule ? agreement.schedule->selectedSlotIds.value_or(std::vector<std::string>{}) : std::vector<std::string>{};
    const bool owner = isOwner();
    // The picks as they stand while the view is built, used for the disabled state of Confirm. The
    // handler reads pickedSlotIds afresh when tapped.
    const std::set<std::string> picked = *pickedSlotIds;
    return VStack(
        {.alignment = HorizontalAlignment::leading, .spacing = 8},
        {when(!proposals.empty(),
              [&] {
                  return VStack(
                      {.alignment = HorizontalAlignment::leading, .spacing = 8},
                      {Text(L("agreement.proposed_times", "Proposed times")).font(Font::subheadline).bold(),
                       ForEach(proposals, &AgreementScheduleSlot::id,
                               [this, agreementId](const AgreementScheduleSlot& slot) { return scheduleSlotRow(slot, agreementId); }),
                       when(!owner, [&] {
                           return Button(L("agreement.confirm_time", "Confirm"),
                                         [this, agreementId, selected] {
                                             // Picks made on this device replace the recorded
                                             // selection, and with no picks that selection is sent
                                             // again. With slot a selected and b and c picked, the
                                             // call carries b and c; with nothing picked it
                                             // carries a. The picks come from a set, so they go
                                             // out sorted by id and not in the order they were
                                             // tapped.
                                             const std::set<std::string>& picks = *pickedSlotIds;
                                             const std::vector<std::string> ids =
                                                 picks.empty() ? selected : std::vector<std::string>(picks.begin(), picks.end());
                                             if (actions.onSelectSchedule) actions.onSelectSchedule(agreementId, ids);
                                         })
                               .buttonStyle(ButtonStyle::borderedProminent)
                               .controlSize(ControlSize::small)
                               .disabled(isActing || (picked.empty() && selected.empty()));
                       })});
              }),
         scheduleForm(agreementId)});
}

View AgreementStateCard::scheduleSlotRow(const AgreementScheduleSlot& slot, const std::string& agreementId) {
    // Picking, confirming and removing all address a slot by its id, so a slot without one is
    // drawn as an empty view.
    if (!slot.id) return View();
    const std::string slotId = *slot.id;
    const std::vector<std::string> selected =
        agreement.schedule ? agreement.schedule->selectedSlotIds.value_or(std::vector<std::string>{}) : std::vector<std::string>{};
    const bool owner = isOwner();
    const bool isSelected = contains(selected, slotId);
    const std::set<std::string>& picks = *pickedSlotIds;
    // The recorded selection shows as ticked only while there are no local picks, the same rule
    // the Confirm button follows. With a selected, tapping b ticks b alone; tapping b again
    // empties the picks and a is ticked once more.
    const bool isPicked = picks.count(slotId) > 0 || (picks.empty() && isSelected);
    // Both ids have to be present, so a slot with no known creator is never shown as the helper's.
    const bool helperProposed = slot.createdBy && agreement.helperId && *slot.createdBy == *agreement.helperId;

    // Collects the bounds that have text, so a slot with both reads "start – end", one with a
    // single bound shows just that, and one with neither shows an empty line.
    std::vector<std::string> bounds;
    for (const std::string& text : {formatScheduleISO(slot.startAt), formatScheduleISO(slot.endAt)})
        if (!text.empty()) bounds.push_back(text);
    std::string range = bounds.empty() ? std::string() : bounds.front();
    // Two entries mean that start and end were both kept, in that order, so front is the start and
    // back the end.
    if (bounds.size() == 2) range += " \u2013 " + bounds.back();

    return HStack(
        {.alignment = VerticalAlignment::top},
        {when(!owner,
              [&] {
                  return Button(SystemImage(isPicked ? "checkmark.circle.fill" : "circle")
                                    .foregroundStyle(isPicked ? tundoPrimary() : tundoInkMuted()),
                                [this, slotId] {
                                    pickedSlotIds.mutate([&](std::set<std::string>& ids) {
                                        // Toggles the slot: erase returns the number of ids
                                        // removed, and 0 means it wasn't picked yet, so it is
                                        // added.
                                        if (!ids.erase(slotId)) ids.insert(slotId);
                                    });
                                })
                      .buttonStyle(ButtonStyle::plain)
                      .disabled(isActing);
              }),
         VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                {Text(range).font(Font::body),
                 when(slot.note && !slot.note->empty(),
                      [&] { return Text(*slot.note).font(Font::caption).foregroundStyle(tundoInkSoft()); }),
                 when(helperProposed,
                      [] {
                          return Text(L("agreement.helper_proposed", "Helper proposed this time"))
                              .font(Font::caption)
                              .foregroundStyle(tundoPrimary());
                      })}),
         Spacer(),
         when(owner && helperProposed && !isSelected,
              [&] {
                  // The owner can confirm only times that the helper proposed and that aren't
                  // selected yet.
                  return Button(L("agreement.confirm_time", "Confirm"),
                                [this, agreementId, slotId] {
                                    // Sends a list with this one slot and leaves pickedSlotIds out
                                    // of it, since the picks belong to the other party's view.
                                    if (actions.onSelectSchedule) actions.onSelectSchedule(agreementId, {slotId});
                                })
                      .buttonStyle(ButtonStyle::borderedProminent)
                      .controlSize(ControlSize::small)
                      .fixedSize()
                      .disabled(isActing);
              }),
         when(owner && !isSelected, [&] {
             // Offered to the owner on every slot that isn't selected, whichever party proposed
             // it. A selected slot has no Remove button.
             return Button(L("agreement.remove_slot", "Remove"),
                           [this, agreementId, slotId] {
                               if (actions.onRemoveScheduleSlot) actions.onRemoveScheduleSlot(agreementId, slotId);
                           },
                           ButtonRole::destructive)
                 .buttonStyle(ButtonStyle::bordered)
                 .controlSize(ControlSize::small)
                 .fixedSize()
                 .disabled(isActing);
         })});
}

// Both parties use the same form, fields and callback; only the heading and the button text differ
// by role.
View AgreementStateCard::scheduleForm(const std::string& agreementId) {
    const bool owner = isOwner();
    // The comparison is strict, so a slot that ends at the moment it starts is refused too.
    const bool ordered = *scheduleEnd > *scheduleStart;
    return VStack(
        {.alignment = HorizontalAlignment::leading, .spacing = 8},
        {Text(owner ? L("agreement.add_proposed_time", "Add a proposed time") : L("agreement.propose_different_time", "Propose a different time"))
             .font(Font::subheadline)
             .bold(),
         DatePicker(L("partial.start", "Start"), scheduleStart.binding(), {.displayedComponents = DatePickerComponents::dateAndTime}),
         DatePicker(L("task_create.slot_end", "End"), scheduleEnd.binding(), {.displayedComponents = DatePickerComponents::dateAndTime}),
         Button(owner ? L("agreement.add_time_btn", "Add time") : L("agreement.propose_time_btn", "Propose time"),
                [this, agreementId] {
                    // Tested again on the tap, because the disabled state reflects the times at
                    // the last build of the view while the handler sends the current ones.
                    if (!(*scheduleEnd > *scheduleStart)) return;
                    if (actions.onAddScheduleSlot)
                        actions.onAddScheduleSlot(agreementId, scheduleWireFormat(*scheduleStart), scheduleWireFormat(*scheduleEnd));
                })
             .buttonStyle(ButtonStyle::bordered)
             .controlSize(ControlSize::small)
             .disabled(isActing || !ordered)});
}

} // namespace tundo
