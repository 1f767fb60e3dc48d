/*
 * Builds the counter-offer form around two text bindings owned by the caller and decides from the
 * amount text whether Send is enabled. Typing writes straight through the bindings, which is why
 * the send and cancel callbacks carry no arguments: the owner already holds both texts. The
 * currency is shown for information only and plays no part in the check.
 */
#include "Tundo/Offers/CounterOfferSheet.h"

#include "Platform/UI/UI.h"
#include "Tundo/Shell/TundoKeyboardDismiss.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreModel/ValueHelpers.h"

namespace tundo {

using namespace platform::ui;

// Each level is tested before it is read, as the proposal, the task and their comp may each be
// absent. A proposal without a currency falls through to the task's.
std::optional<std::string> CounterOfferSheet::currency() const {
    if (offer.proposal && offer.proposal->comp && offer.proposal->comp->currency) return offer.proposal->comp->currency;
    if (offer.task && offer.task->comp && offer.task->comp->currency) return offer.task->comp->currency;
    return std::nullopt;
}

// Text that does not parse and "0" both keep Send disabled. isActing is a plain value fixed at
// construction, so the owner has to build the sheet anew for a change to show.
bool CounterOfferSheet::canSend() const {
    if (isActing) return false;
    const auto value = parseAmount(amount.get());
    return value && *value > 0;
}

View CounterOfferSheet::body() {
    const auto code = currency();
    // Stays empty unless the proposal is priced by the hour, and then also switches on the note
    // under the amount. The label takes the resolved code, so a proposal without a currency is
    // still labelled with the task's.
    std::optional<std::string> hourly;
    if (offer.proposal && offer.proposal->comp && offer.proposal->comp->pricingType == "hourly") {
        const TaskComp& comp = *offer.proposal->comp;
        hourly = TaskDetailFormatting::compensationLabel(comp.mode, comp.amount, std::nullopt, std::nullopt, code, std::nullopt,
                                                         std::nullopt, comp.pricingType, comp.maxSpend);
    }
    View form = Form({Section(L("offers.counter_amount", "Counter amount"),
                              {TextField(L("direct_invoice.amount", "Amount"), amount).keyboardType(KeyboardType::decimalPad),
                               when(code.has_value(),
                                    [&] {
                                        return Text(L("offers.currency_value", "Currency: %@", code.value_or("")))
                                            .font(Font::caption)
                                            .foregroundColor(tundoInkSoft());
                                    }),
                               // An hourly offer is countered with a rate: say so, and what stays.
                               when(hourly.has_value(),
                                    [&] {
                                        return Text(L("offers.counter_hourly_note", "An hourly rate, on the offer's terms: %@", hourly.value_or("")))
                                            .font(Font::caption)
                                            .foregroundColor(tundoInkSoft());
                                    })}),
                      Section(L("email.message_section", "Message"),
                              {TextField(L("offers.note_placeholder", "Note for the other party"), message, Axis::vertical)
                                   .lineLimit(2, 5)})});
    // The buttons capture copies of the callbacks instead of this, so they do not depend on the
    // component's lifetime. Calling an empty std::function throws, hence the test inside each
    // button.
    auto cancel = onCancel;
    auto send = onSend;
    return NavigationStack(
        tundoDismissKeyboardOnScroll(form)
            .navigationTitle(L("offers.counter", "Counter-offer"))
            .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
            .toolbar({ToolbarItem{ToolbarPlacement::topBarLeading, Button(L("common.cancel", "Cancel"), [cancel] { if (cancel) cancel(); })},
                      ToolbarItem{ToolbarPlacement::topBarTrailing,
                                  Button(L("common.send", "Send"), [send] { if (send) send(); }).disabled(!canSend())}}));
}

} // namespace tundo
