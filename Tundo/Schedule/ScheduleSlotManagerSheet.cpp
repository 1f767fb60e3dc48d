// The block sheet of the schedule screen: block an hour with a reason, change
// the reason of a blocked hour, or remove the block.

#include "Tundo/Schedule/ScheduleView.h"

#include "Platform/UI/UI.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

// Builds the sheet for one hour from the state it was opened with. The typed reason lives in the
// model's blockReasonDraft and not in the state, so blockSlot reads it from there when sending.
View ScheduleView::slotManagerSheet(const Model& m, const SlotManagerState& state) {
    const bool inFlight = *m->slotActionInFlight;
    // While a call runs, a spinner takes the place of the label, and the buttons that send are
    // disabled so the same request can't be sent twice.
    auto busyLabel = [inFlight](LocalizedString text) { return inFlight ? ProgressView() : Text(text); };

    // The left button depends on the case: an existing block can be removed, a new one only
    // cancelled.
    View leading;
    if (state.blocked) {
        // The state is captured by value, so the request goes to the date and hour this sheet was
        // opened for.
        leading = Button(busyLabel(L("schedule.remove_block", "Remove block")),
                         [this, m, state] { runTask([m, state] { return m->unblockSlot(state); }); }, ButtonRole::destructive)
                      .buttonStyle(ButtonStyle::bordered)
                      .tint(tundoError())
                      .disabled(inFlight);
    } else {
        // Clearing the state closes the sheet, since its presentation is bound to that field;
        // nothing is sent.
        leading = Button(L("common.cancel", "Cancel"), [m] { m->slotManagerState = std::nullopt; }).buttonStyle(ButtonStyle::bordered);
    }
    // A new block and a changed reason use the same call; only the label differs.
    View main = Button(busyLabel(state.blocked ? L("common.save_changes", "Save changes") : L("schedule.block_with_reason", "Block with reason")),
                       [this, m, state] { runTask([m, state] { return m->blockSlot(state); }); })
                    .buttonStyle(ButtonStyle::borderedProminent)
                    .tint(tundoPrimary())
                    .disabled(inFlight);

    View form = VStack({.alignment = HorizontalAlignment::leading, .spacing = 16},
                       {Text(ScheduleViewModel::localizedDate(state.date) + " \u00B7 " + ScheduleViewModel::hourLabel(state.hour))
                            .font(Font::subheadline)
                            .foregroundColor(tundoInkSoft()),
                        Text(L("schedule.block_note", "Blocking saves a reason (e.g. an off-platform booking) so you remember why."))
                            .font(Font::caption)
                            .foregroundColor(tundoInkSoft()),
                        TextField(L("schedule.block_reason_placeholder", "e.g. Dentist appointment"), bind(m, &ScheduleViewModel::blockReasonDraft))
                            .textFieldStyle(TextFieldStyle::roundedBorder),
                        when(m->slotActionError->has_value(),
                             [&] { return Text(m->slotActionError->value_or("")).font(Font::caption).foregroundColor(tundoError()); }),
                        Spacer(), HStack({leading, Spacer(), main})})
                    .padding(20)
                    .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading})
                    .background(View(tundoSurfaceVariant()).ignoresSafeArea())
                    .navigationTitle(state.blocked ? L("schedule.edit_block_title", "Edit block") : L("schedule.block_time_title", "Block time"))
                    .navigationBarTitleDisplayMode(TitleDisplayMode::inlined);
    // The navigation stack is there to give the form a title bar inside the sheet.
    return NavigationStack(form).presentationDetents({PresentationDetent::medium()});
}

} // namespace tundo
