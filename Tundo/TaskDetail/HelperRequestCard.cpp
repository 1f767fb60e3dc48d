/*
 * Picks one of five sections from the task detail and draws it inside a shared card frame. body()
 * asks section() for the choice; requestSent() then branches again, on whether the detail carries
 * the request itself and on the local isEditingOffer flag, which openEditor() raises and save() or
 * the editor's Cancel lowers. The editor works on its own two State texts, while the composer
 * writes through bindings passed in by the caller. Results leave through the three callbacks, and
 * nothing here changes detail, so the section stays the same until the card is given a new one.
 */
#include "Tundo/TaskDetail/HelperRequestCard.h"

#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Shell/TundoKeyboardDismiss.h"
#include "Tundo/TaskDetail/InterestedHelpersCard.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/TaskDetail/TaskPersonCard.h"
#include "Tundo/Theme/ThemeColors.h"

#include <cstdio>

namespace tundo {

using namespace platform::ui;

namespace {

View heading(const LocalizedString& text) { return Text(text).font(Font::headline); }

View softLine(const LocalizedString& text) { return Text(text).font(Font::subheadline).foregroundStyle(tundoInkSoft()); }

// The decimal pad is only a choice of keyboard: the text stays a string, and in the editor
// parseAmount() turns it into a number for canSave() and save(). With currency "CAD" the default
// prompt reads "Your asking amount (CAD)".
View amountField(const std::string& currency, Binding<std::string> text) {
    return TextField(L("task.your_asking_amount", "Your asking amount (%@)", currency), std::move(text))
        .keyboardType(KeyboardType::decimalPad)
        .textFieldStyle(TextFieldStyle::roundedBorder);
}

View messageField(Binding<std::string> text, int minLines, int maxLines) {
    return TextField(L("task.message_optional", "Message (optional)"), std::move(text), Axis::vertical)
        .lineLimit(minLines, maxLines)
        .textFieldStyle(TextFieldStyle::roundedBorder);
}

} // namespace

HelperRequestCard::Section HelperRequestCard::section(const TaskDetailDocument& detail) {
    // A missing status becomes an empty text, which matches none of the tests below and ends as
    // closed.
    const std::string status = detail.task.status.value_or("");
    const bool teamEnabled = detail.task.team && detail.task.team->enabled.value_or(false);
    // A team task goes on taking requests while in progress, so hasRequested settles it and it
    // never gets to the agreement check. For example, "in_progress" with the team enabled and
    // hasRequested absent gives composer; without a team it goes on to compare helper ids.
    const bool acceptsRequests = status == "open" || (status == "in_progress" && teamEnabled);
    if (acceptsRequests) return detail.hasRequested.value_or(false) ? Section::requestSent : Section::composer;
    if (status == "in_progress") {
        // No agreement leaves helperId empty, which differs from a known user's id and so reads as
        // taken by another helper.
        std::optional<std::string> helperId = detail.agreement ? detail.agreement->helperId : std::nullopt;
        return helperId == detail.currentUserId ? Section::assigned : Section::takenByAnotherHelper;
    }
    return Section::closed;
}

bool HelperRequestCard::isPaid(const TaskDetailDocument& detail) {
    std::optional<std::string> mode = detail.task.comp ? detail.task.comp->mode : std::nullopt;
    return TaskDetailFormatting::isPaidMode(mode.value_or("fixed"));
}

std::string HelperRequestCard::offerCurrency(const TaskDetailDocument& detail) {
    if (detail.myRequest && detail.myRequest->requestedCurrency) return *detail.myRequest->requestedCurrency;
    return taskCurrency(detail.task);
}

// Unpaid work skips the amount, so a change of message alone can be saved. The test for a value
// has to come before the dereference: text that doesn't parse gives false, and so does text that
// parses to 0.
bool HelperRequestCard::canSave(bool paid, const std::string& editAmount, bool isActing) {
    if (isActing) return false;
    if (!paid) return true;
    auto amount = parseAmount(editAmount);
    return amount && *amount > 0;
}

// Needs detail.myRequest to be set; the one caller is the Adjust offer button, drawn after
// requestSent() has checked that. Both texts are overwritten on each opening, so words left from a
// cancelled edit don't come back.
void HelperRequestCard::openEditor() {
    const auto& request = *detail.myRequest;
    std::string amount;
    // An amount of 12.5 fills in "12.50", while a request without an amount opens with an empty
    // field, not "0.00".
    if (request.requestedAmount) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.2f", *request.requestedAmount);
        amount = buffer;
    }
    editAmount = amount;
    editMessage = request.message.value_or("");
    isEditingOffer = true;
}

void HelperRequestCard::save() {
    // The fallback of 0 can't go out for paid work, because canSave() keeps Save disabled unless
    // the text parses to more than 0. For unpaid work the amount field is hidden, so what gets
    // parsed is the text openEditor() filled in.
    const double amount = parseAmount(*editAmount).value_or(0);
    if (onAdjust) onAdjust(amount, *editMessage);
    // Closes the editor at once, without learning how the change went; the old offer shows again
    // until detail is replaced.
    isEditingOffer = false;
}

View HelperRequestCard::composer() {
    // The button's action holds its own copy of the callback, so it doesn't need this card when it
    // runs. It passes no arguments: the typed texts have already reached the caller through the
    // two bindings.
    auto request = onRequest;
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 12},
                  {heading(L("task.interested", "Interested in helping?")), messageField(requestMessage, 3, 6),
                   when(isPaid(detail), [&] { return amountField(taskCurrency(detail.task), requestAmount); }),
                   Button(taskCardActionLabel(L("task.request_button", "Request this task")),
                          [request] {
                              if (request) request();
                          })
                       .buttonStyle(ButtonStyle::borderedProminent)
                       .disabled(isActing)});
}

View HelperRequestCard::offerEditor() {
    const bool paid = isPaid(detail);
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 12},
                  {heading(L("task.request_sent", "Request sent")),
                   when(paid, [&] { return amountField(offerCurrency(detail), editAmount.binding()); }),
                   messageField(editMessage.binding(), 2, 5),
                   HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                          {Button(taskCardActionLabel(L("common.save", "Save")), [this] { save(); })
                               .buttonStyle(ButtonStyle::borderedProminent)
                               .disabled(!canSave(paid, *editAmount, isActing)),
                           Button(taskCardActionLabel(L("common.cancel", "Cancel")), [this] { isEditingOffer = false; })
                               .buttonStyle(ButtonStyle::bordered)})});
}

View HelperRequestCard::requestSent() {
    auto withdraw = onWithdraw;
    auto callWithdraw = [withdraw] {
        if (withdraw) withdraw();
    };
    View waiting = softLine(L("task.waiting_review", "Waiting for the poster to review your request."));
    // hasRequested can be true without the request itself; with no offer to show or adjust,
    // withdrawing is the one action left. Testing this before isEditingOffer also keeps the editor
    // shut if a new detail arrives without the request during an edit.
    if (!detail.myRequest) {
        return VStack({.alignment = HorizontalAlignment::leading, .spacing = 12},
                      {heading(L("task.request_sent", "Request sent")), waiting,
                       Button(taskCardActionLabel(L("task.withdraw_request", "Withdraw request")), callWithdraw, ButtonRole::destructive)
                           .buttonStyle(ButtonStyle::bordered)
                           .disabled(isActing)});
    }
    if (*isEditingOffer) return offerEditor();
    const auto& request = *detail.myRequest;
    const bool hasMessage = request.message && !request.message->empty();
    return VStack(
        {.alignment = HorizontalAlignment::leading, .spacing = 12},
        {heading(L("task.request_sent", "Request sent")),
         when(request.requestedAmount.has_value(),
              [&] {
                  // The dereference stays inside the lambda, so building the list doesn't itself
                  // touch an absent amount.
                  return HStack({.alignment = VerticalAlignment::center},
                                {softLine(L("task.your_offer_label", "Your offer")), Spacer(),
                                 Text(TaskDetailFormatting::formatMoney(*request.requestedAmount, offerCurrency(detail)))
                                     .font(Font::subheadline)
                                     .bold()});
              }),
         when(hasMessage,
              [&] { return Text("\"" + *request.message + "\"").font(Font::caption).foregroundStyle(tundoInkSoft()); }),
         waiting,
         HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                {Button(taskCardActionLabel(L("task.adjust_offer", "Adjust offer")), [this] { openEditor(); })
                     .buttonStyle(ButtonStyle::bordered)
                     .disabled(isActing),
                 Button(taskCardActionLabel(L("task.withdraw", "Withdraw")), callWithdraw, ButtonRole::destructive)
                     .buttonStyle(ButtonStyle::bordered)
                     .disabled(isActing)})});
}

View HelperRequestCard::body() {
    View content;
    // There is no default case: a new Section value needs its own case here, or content stays an
    // empty View inside the card frame.
    switch (section(detail)) {
    case Section::composer: content = composer(); break;
    case Section::requestSent: content = requestSent(); break;
    case Section::assigned:
        content = VStack({.alignment = HorizontalAlignment::leading, .spacing = 12},
                         {heading(L("task.youre_assigned", "You're assigned")),
                          softLine(L("task.youre_assigned_body", "You accepted this task. Coordinate with the poster to wrap it up."))});
        break;
    case Section::takenByAnotherHelper:
        content = VStack({.alignment = HorizontalAlignment::leading, .spacing = 12},
                         {heading(L("task.in_progress", "In progress")),
                          softLine(L("task.in_progress_body", "Another helper is already completing this task."))});
        break;
    case Section::closed:
        content = Text(L("task.no_longer_open", "This task is no longer open for requests.")).font(Font::subheadline);
        break;
    }
    return content.modifier(TundoCardStyle{});
}

} // namespace tundo
