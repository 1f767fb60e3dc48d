// Hiring from the helper profile: the terms at a glance, the bookable week
// whose free hours open the booking sheet, and the direct offer on one of the
// viewer's open tasks.

#include "Tundo/Helpers/HelperProfileView.h"

#include "Platform/UI/UI.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Schedule/DoerScheduleSection.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

// Draws on two records that may each be missing: the enhanced profile's helper block supplies
// rate, response time and note, while the user record supplies minimum, hours and the negotiable
// mark. A missing rate gets a substitute line; the other lines are left out when their value is
// absent.
View HelperProfileView::hireCard(const Model& m, const HelperDocument& helper) {
    const auto& profile = *m->enhanced;
    const auto& user = *m->helperUser;
    const std::optional<HelperProfileHelperBlock> block = profile ? profile->helper : std::nullopt;
    auto caption = [](View text) { return text.font(Font::caption).foregroundColor(tundoInkSoft()); };

    View rate;
    // Without a block or without an hourly rate in it, the card says the rate is available on
    // request, so no zero price appears.
    if (block && block->hourlyRate) {
        rate = (Text(TaskDetailFormatting::formatMoney(*block->hourlyRate, helper.preferredCurrency.value_or("CAD")) + "/") +
                Text(L("helpers.hr", "hr")))
                   .font(Font::title2.bold())
                   .foregroundColor(tundoInk());
    } else {
        rate = Text(L("helper.rate_on_request", "Rate available on request")).font(Font::headline).foregroundColor(tundoInk());
    }

    // Stays a default-constructed view unless the minimum is above 0, so neither an absent minimum
    // nor a 0 produces a line.
    View minimum;
    if (user && user->resolvedRateMinimum().value_or(0) > 0) {
        // The user record's currency comes first, then the helper document's, then CAD.
        const std::string currency = user->preferredCurrency ? *user->preferredCurrency : helper.preferredCurrency.value_or("CAD");
        const std::string money = TaskDetailFormatting::formatMoney(*user->resolvedRateMinimum(), currency);
        // With minimum hours known, the line shows both hours and money; otherwise it shows the
        // money alone.
        if (const auto hours = user->resolvedMinHours())
            minimum = caption(Text(L("helper_rate_min_hours_money", "%@h min (%@)", HelperProfileViewModel::minimumHoursText(*hours), money)));
        else
            minimum = caption(Text(L("helper_rate_min_amount_money", "min %@", money)));
    }
    // Comparing with an optional that holds true treats an unset flag like false, so the word
    // appears only on an explicit yes.
    View negotiable = when(user && user->resolvedRateNegotiable() == std::optional<bool>(true),
                           [&] { return caption(Text(L("helper_negotiable", "Negotiable"))); });
    // The builder dereferences block, so it depends on the condition in front of it; keep the two
    // in step when changing either.
    View response = when(block && block->responseTimeMinutes.has_value(), [&] {
        return caption(Text(L("helper.response_minutes", "Usually responds in %lld minutes", *block->responseTimeMinutes)));
    });
    // An empty note is treated like a missing one, which avoids a blank row in the stack.
    View note = when(block && block->availabilityNote && !block->availabilityNote->empty(),
                     [&] { return caption(Text(*block->availabilityNote)); });
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
                  {Text(L("helper.ready_to_hire", "Ready to hire")).font(Font::caption.bold()).foregroundColor(tundoPrimary()), rate, minimum,
                   negotiable, response, note})
        .frame({.maxWidth = infinity, .alignment = Alignment::leading});
}

// Hands the week section the helper's id and rates and turns a tapped hour into a bookingSlot on
// the model. presentSheets binds its booking sheet to that field, so storing the slot is what
// opens the sheet.
View HelperProfileView::scheduleCard(const Model& m) {
    const auto& user = *m->helperUser;
    const auto& profile = *m->enhanced;
    std::optional<double> hourly = user ? user->resolvedRateHourly() : std::nullopt;
    // The enhanced profile's rate is only a fallback for when the user record has none. The
    // minimum has no such fallback.
    if (!hourly && profile && profile->helper) hourly = profile->helper->hourlyRate;
    const std::optional<double> minimum = user ? user->resolvedRateMinimum() : std::nullopt;
    // The callback keeps its own copy of m, because it runs on a later tap, when this function's
    // arguments are gone.
    DoerScheduleSection section(m->targetId(), hourly, minimum,
                                [m](const std::string& date, int hour, std::optional<double> rate, std::optional<double> rateMinimum,
                                    bool instantBook) { m->bookingSlot = BookingSlotSelection{date, hour, rate, rateMinimum, instantBook}; });
    // presentSheets raises this counter when the schedule sheet closes, so the section receives a
    // new value after hours may have been booked there.
    section.reloads = *m->weekReloads;
    View week = View(std::move(section)).environmentObject(services.shared());
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                  {Text(L("helper.book_time", "Book a time")).font(Font::headline).foregroundColor(tundoInk()),
                   Text(L("helper.tap_available_slot", "Tap an available slot to book")).font(Font::caption).foregroundColor(tundoInkSoft()), week,
                   when(m->scheduleNotice->has_value(),
                        [&] { return Text(m->scheduleNotice->value_or("")).font(Font::caption.bold()).foregroundColor(tundoPrimary()); })})
        .frame({.maxWidth = infinity, .alignment = Alignment::leading});
}

// The picker, amount, currency and description all write to the model, and sendOffer is called
// without arguments, so the form state lives in the model and not in this view.
View HelperProfileView::sendOfferCard(const Model& m) {
    auto bordered = [](View content) {
        return content.padding(Edges::horizontal, 12)
            .padding(Edges::vertical, 10)
            .frame({.maxWidth = infinity, .alignment = Alignment::leading})
            .overlay(RoundedRectangle(10, RoundedCornerStyle::continuous).stroke(tundoPrimary().opacity(0.4), 1));
    };

    std::vector<View> items;
    // Set from the first task whose id equals the chosen one. While no task is chosen it stays
    // empty and the picker shows its prompt.
    std::optional<std::string> chosenTitle;
    for (const auto& task : *m->offerableTasks) {
        if (!chosenTitle && !m->offerTaskId->empty() && task.id == std::optional<std::string>(*m->offerTaskId)) chosenTitle = task.title;
        // The id is copied into the button's action because the loop variable is gone by the time
        // of a tap. An empty offerTaskId stands for no choice.
        items.push_back(Button(task.title ? Text(*task.title) : Text(L("helper.rebook_untitled_task", "Untitled task")),
                               [m, id = task.id.value_or("")] { m->offerTaskId = id; }));
    }
    const bool chosen = !m->offerTaskId->empty();
    View pickerLabel = bordered(HStack({(chosenTitle ? Text(*chosenTitle) : Text(L("helper_select_task_for_offer", "Choose one of your open tasks first.")))
                                            .foregroundColor(chosen ? tundoInk() : tundoInkSoft()),
                                        Spacer(), SystemImage("chevron.down").font(Font::caption).foregroundColor(tundoInkSoft())}));
    View picker = Menu(pickerLabel, std::move(items)).accessibilityIdentifier("helper.offer_task_picker");

    // The label takes its symbol from the chosen currency, so picking another chip below changes
    // the amount field's prompt too.
    View amount = bordered(TextField(L("helper_offer_amount", "Amount (%@)", TaskDetailFormatting::currencySymbol(*m->offerCurrency)),
                                     bind(m, &HelperProfileViewModel::offerAmount))
                               .keyboardType(KeyboardType::decimalPad));

    std::vector<View> chips;
    for (const auto& code : HelperProfileViewModel::offerCurrencies) {
        // Exactly one currency is held in the model, so choosing a chip replaces the earlier
        // choice. The same flag drives colours and the accessibility trait, which keeps what is
        // seen and what is announced in agreement.
        const bool selected = *m->offerCurrency == code;
        chips.push_back(Button(Text(code)
                                   .font(Font::caption.bold())
                                   .foregroundColor(selected ? tundoOnPrimary() : tundoInkSoft())
                                   .padding(Edges::horizontal, 12)
                                   .padding(Edges::vertical, 6)
                                   .background(Capsule().fill(selected ? tundoPrimary() : tundoSurfaceVariant())),
                               [m, code] { m->offerCurrency = code; })
                            .buttonStyle(ButtonStyle::plain)
                            .accessibilityAddTraits(selected ? AccessibilityTraits::isSelected : AccessibilityTraits::none));
    }
    View currencies = ScrollView(Axis::horizontal, HStack({.spacing = 6}, std::move(chips)), false).fixedSize(false, true);

    View description = bordered(TextField(L("helper_offer_desc", "What do you need help with?"), bind(m, &HelperProfileViewModel::offerDescription),
                                          Axis::vertical)
                                    .lineLimit(2, 4));
    // Success and failure share this one message; offerMessageIsError only picks the colour, so it
    // has to be set along with the text.
    View message = when(m->offerMessage->has_value(), [&] {
        return Text(m->offerMessage->value_or("")).font(Font::caption).foregroundColor(*m->offerMessageIsError ? tundoError() : tundoPrimary());
    });
    // The offer is sent as a task started from the tap. The button is disabled while sendingOffer
    // is set, so a second tap doesn't send the same offer again.
    View send = Button(outlineLook(Text(L("helper_send_offer", "Send Offer"))), [this, m] { runTask([m] { return m->sendOffer(); }); })
                    .buttonStyle(ButtonStyle::plain)
                    .disabled(*m->sendingOffer)
                    .accessibilityIdentifier("helper.send_offer");
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 10},
                  {Text(L("helper_send_offer", "Send Offer")).font(Font::headline).foregroundColor(tundoInk()),
                   Text(L("helper_send_offer_hint", "Send a direct offer when you already know the work you need."))
                       .font(Font::caption)
                       .foregroundColor(tundoInkSoft()),
                   picker, amount, currencies, description, message, send})
        .frame({.maxWidth = infinity, .alignment = Alignment::leading});
}

} // namespace tundo
