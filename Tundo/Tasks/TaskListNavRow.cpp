/*
 * Builds a tappable task row that opens the task's page, optionally with its completion date, and
 * a banner for lists that could not be refreshed. Both are drawn purely from the values they were
 * given and load nothing themselves.
 */
#include "Tundo/Tasks/TaskListNavRow.h"

#include "Platform/Text/Formatting.h"
#include "Tundo/Components/ISO8601DateParsing.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Tasks/TaskRowStandIn.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

// Gives nothing both when the task has no completion time and when its text cannot be parsed, so
// the row drops the line rather than showing a raw or wrong date.
std::optional<LocalizedString> TaskListNavRow::completionLine(const TaskDocument& task) {
    if (!task.completedAt) return std::nullopt;
    auto date = parseISO8601Date(*task.completedAt);
    if (!date) return std::nullopt;
    // The template names the parts wanted, a year, a short month and a day; the locale decides
    // their order and punctuation.
    return L("task.completed_on", "Completed %@", platform::formatDateFromTemplate(*date, "yMMMd"));
}

View TaskListNavRow::body() const {
    // The date is parsed only if the row was asked to show it, and an empty result leaves the row
    // without a second line.
    std::optional<LocalizedString> completed = showCompletionDate ? completionLine(task) : std::nullopt;
    View label = VStack({.alignment = HorizontalAlignment::leading, .spacing = 4},
                        {taskRowStandIn(task), when(completed.has_value(), [&] {
                             return Text(*completed).font(Font::caption).foregroundStyle(tundoInkSoft());
                         })});
    return NavigationLink(Route::taskDetail(task.id.value_or("")), label).buttonStyle(ButtonStyle::plain);
}

View StaleDataBanner::body() const {
    const ShapeValue shape = RoundedRectangle(10, RoundedCornerStyle::continuous);
    // The closure gets its own copy of the callback, so a later tap does not depend on this banner
    // object still existing.
    auto retry = onRetry;
    return HStack({.alignment = VerticalAlignment::top, .spacing = 8},
                  {SystemImage("wifi.exclamationmark").foregroundStyle(tundoWarning()).accessibilityHidden(),
                   VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                          {Text(L("list.showing_older_data", "Showing older data — couldn't refresh."))
                               .font(Font::caption.bold())
                               .foregroundStyle(tundoInk()),
                           Text(message).font(Font::caption2).foregroundStyle(tundoInkSoft()).lineLimit(2)}),
                   Spacer(),
                   Button(Text(L("common.retry", "Retry")).font(Font::caption.bold()).foregroundStyle(tundoPrimary()),
                          [retry] {
                              // The callback may be unset; the button is still shown, and a tap
                              // then does nothing.
                              if (retry) retry();
                          })})
        .padding(10)
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .background(ShapeStyle(tundoWarning().opacity(0.12)), shape)
        .overlay(shape.stroke(ShapeStyle(tundoWarning().opacity(0.4)), 1))
        .padding(Edges::horizontal, 16);
}

} // namespace tundo
