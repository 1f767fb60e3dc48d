/*
 * Both public overloads wrap their label in a Text and pass it to one private builder, so
 * localized and verbatim chips look and behave alike.
 */
#include "Tundo/Tasks/TaskListChip.h"

#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

namespace {

// The chip holds no selection of its own: the caller passes selected and must rebuild the chip
// when it changes. Selection is also given as an accessibility trait, because colour alone would
// not reach a screen reader.
View chip(View label, bool selected, std::function<void()> action, double horizontalPadding, double verticalPadding) {
    View text = label
                    .font(Font::caption.bold())
                    .foregroundStyle(selected ? tundoOnPrimary() : tundoInk())
                    .padding(EdgeInsets{verticalPadding, horizontalPadding, verticalPadding, horizontalPadding})
                    .background(ShapeStyle(selected ? tundoPrimary() : tundoSurface()), Capsule())
                    .overlay(Capsule().stroke(ShapeStyle(selected ? tundoPrimary() : tundoBorder()), 1))
                    .accessibilityAddTraits(selected ? AccessibilityTraits::isSelected : AccessibilityTraits::none);
    return Button(text, std::move(action)).buttonStyle(ButtonStyle::plain);
}

} // namespace

View taskListFilterChip(const LocalizedString& label, bool selected, std::function<void()> action, double horizontalPadding,
                        double verticalPadding) {
    return chip(Text(label), selected, std::move(action), horizontalPadding, verticalPadding);
}

// Meant for text that is already in its final language, such as a translated category name.
View taskListFilterChip(const std::string& verbatimLabel, bool selected, std::function<void()> action, double horizontalPadding,
                        double verticalPadding) {
    return chip(Text(verbatimLabel), selected, std::move(action), horizontalPadding, verticalPadding);
}

} // namespace tundo
