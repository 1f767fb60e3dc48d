/*
 * Draws one task as a plain row, settling a fallback for each absent field first and then placing
 * the tile, the texts and a filling spacer side by side. It keeps nothing after the call.
 */
#include "Tundo/Tasks/TaskRowStandIn.h"

#include "Tundo/Components/CategoryPalette.h"
#include "Tundo/Components/StatusFormatting.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreModel/TaskRecords.h"

namespace tundo {

using namespace platform::ui;

View taskRowStandIn(const TaskDocument& task) {
    // A view into the task's own string, not a copy; it is used only while `task` is alive.
    std::optional<std::string_view> category;
    if (task.category) category = *task.category;
    View tile = RoundedRectangle(10, RoundedCornerStyle::continuous)
                    .fill(ShapeStyle(CategoryPalette::gradient(category)))
                    .frame({.width = 48, .height = 48});
    // Only an absent title becomes "Untitled"; an empty one is drawn as it is.
    View title = task.title ? Text(*task.title) : Text(L("task.untitled", "Untitled"));
    // An absent status is passed on as none, leaving the wording to the formatter, and an absent
    // urgent flag counts as not urgent.
    View details = HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                          {Text(StatusFormatting::label(task.status ? std::optional<std::string_view>(*task.status) : std::nullopt))
                               .font(Font::caption)
                               .foregroundStyle(tundoInkSoft()),
                           Text(TaskDetailFormatting::compensationLabel(task)).font(Font::caption.bold()).foregroundStyle(tundoPrimary()),
                           when(task.urgent.value_or(false), [] {
                               return Text(L("task.urgent", "Urgent")).font(Font::caption2.bold()).foregroundStyle(tundoError());
                           })});
    return HStack({.alignment = VerticalAlignment::center, .spacing = 12},
                  {tile,
                   VStack({.alignment = HorizontalAlignment::leading, .spacing = 4},
                          {title.font(Font::headline).foregroundStyle(tundoInk()).lineLimit(2), details}),
                   Spacer()})
        .padding(12)
        .background(ShapeStyle(tundoSurface()), RoundedRectangle(12, RoundedCornerStyle::continuous));
}

} // namespace tundo
