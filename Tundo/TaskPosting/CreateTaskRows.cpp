/*
 * Gives the posting form's rows and chips one shared look by wrapping the views handed in, and
 * keeps no state. A chip only draws the selection it is told; its action has to change the state
 * behind it, and the next build shows the result.
 */
#include "Tundo/TaskPosting/CreateTaskRows.h"

#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

View createTaskRow(const View& row) {
    return row.listRowBackground(Color::clear)
        .listRowInsets(EdgeInsets{6, TundoSpacing::pageGutter, 6, TundoSpacing::pageGutter});
}

std::vector<View> createTaskRows(std::vector<View> rows) {
    // Works on the vector taken by value, so order and number of rows stay and the caller's own
    // copy is untouched.
    for (auto& row : rows) row = createTaskRow(row);
    return rows;
}

View createTaskChip(View label, bool selected, std::function<void()> action) {
    // One capsule serves both the fill and the border, so their outlines match.
    const ShapeValue capsule = Capsule(RoundedCornerStyle::continuous);
    return Button(label.font(Font::caption.bold())
                      .padding(Edges::horizontal, 12)
                      .padding(Edges::vertical, 6)
                      .foregroundColor(selected ? tundoOnPrimary() : tundoInk())
                      .background(ShapeStyle(selected ? tundoPrimary() : tundoSurfaceVariant()), capsule)
                      .overlay(capsule.stroke(selected ? tundoPrimary() : tundoBorder(), 1)),
                  std::move(action))
        .buttonStyle(ButtonStyle::plain)
        .accessibilityAddTraits(selected ? AccessibilityTraits::isSelected : AccessibilityTraits::none);
}

} // namespace tundo
