/*
 * Builds one card from the task and its requests: a title, then either a line for the empty list
 * or one row per request with dividers between them. The currency is worked out once from the task
 * and handed to each row, where a request's own currency takes precedence. Taps go back to the
 * caller with the request's id, and the card keeps no state of its own.
 */
#include "Tundo/TaskDetail/InterestedHelpersCard.h"

#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/TaskDetail/TaskPersonCard.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

namespace {

// Takes actions that are already tied to one request, so the row itself knows nothing of ids.
// isActing disables both of its buttons together.
struct InterestedHelperRow {
    TaskRequestDocument request;
    std::string currency;
    bool isActing = false;
    std::function<void()> onAccept;
    std::function<void()> onDecline;

    View body() const {
        // A request that names "USD" on a task in "CAD" is shown in USD; the task's currency only
        // fills the gap.
        const std::string code = request.requestedCurrency.value_or(currency);
        const bool hasMessage = request.message && !request.message->empty();
        return VStack(
            {.alignment = HorizontalAlignment::leading, .spacing = 8},
            {TaskPersonInline(request.helper),
             when(request.requestedAmount.has_value(),
                  [&] {
                      return Text(L("task.asking_amount", "Asking %@",
                                    TaskDetailFormatting::formatMoney(*request.requestedAmount, code)))
                          .font(Font::caption)
                          .bold()
                          .foregroundStyle(tundoPrimary());
                  }),
             when(hasMessage, [&] { return Text(*request.message).font(Font::subheadline); }),
             HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                    {Button(taskCardActionLabel(L("friends.accept", "Accept")), onAccept)
                         .buttonStyle(ButtonStyle::borderedProminent)
                         .disabled(isActing),
                     Button(taskCardActionLabel(L("friends.decline", "Decline")), onDecline, ButtonRole::destructive)
                         .buttonStyle(ButtonStyle::bordered)
                         .disabled(isActing)})});
    }
};

} // namespace

// Each test guards the dereference after it, since the terms, the budget and both currencies may
// be absent. A budget without a currency doesn't end the search: with "USD" in the terms, the
// result is "USD". The helper's card calls this too, so both sides fall back in the same way.
std::string taskCurrency(const TaskDocument& task) {
    if (task.comp && task.comp->budget && task.comp->budget->currency) return *task.comp->budget->currency;
    if (task.comp && task.comp->currency) return *task.comp->currency;
    return TaskDetailFormatting::defaultCurrency;
}

View InterestedHelpersCard::body() const {
    const std::string currency = taskCurrency(task);
    std::vector<View> children{Text(L("task.interested_helpers", "Interested helpers")).font(Font::headline).foregroundStyle(tundoInk())};
    if (requests.empty()) {
        children.push_back(Text(L("task.no_helpers_yet", "No helpers yet. Share the task or wait for requests."))
                               .font(Font::subheadline)
                               .foregroundStyle(tundoInkSoft()));
    } else {
        // Copied so that the tap handlers, which run after body() has returned, don't refer back
        // to this card.
        auto accept = onAccept;
        auto decline = onDecline;
        children.push_back(ForEachIndexed(requests, [&](int index, const TaskRequestDocument& request) {
            // Copied into both handlers for the same reason. A request without an id still gets
            // its row, but its buttons then do nothing.
            const auto id = request.id;
            InterestedHelperRow row{request, currency, isActing,
                                    [accept, id] {
                                        if (id && accept) accept(*id);
                                    },
                                    [decline, id] {
                                        if (id && decline) decline(*id);
                                    }};
            // With three requests, indexes 0 and 1 get a divider and index 2 doesn't.
            const bool last = index + 1 == int(requests.size());
            return VStack({.alignment = HorizontalAlignment::leading, .spacing = 12}, {row.body(), when(!last, [] { return Divider(); })});
        }));
    }
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 12}, std::move(children)).modifier(TundoCardStyle{});
}

} // namespace tundo
