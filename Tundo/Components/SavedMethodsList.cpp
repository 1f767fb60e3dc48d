/*
 * Builds the pieces the lists of saved methods have in common, each from the values passed in and
 * with no state kept here. The state section picks one of spinner, error block and empty text
 * while the list has no rows. The message section stands on its own, and the toolbar wraps the
 * finished list and opens the add sheet through a binding.
 */
#include "Tundo/Components/SavedMethodsList.h"

#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

// The order of the tests is the rule. Existing rows win over everything, so a reload or a failure
// does not replace them. Loading comes before the message, so a retry shows the spinner even while
// the old failure text is still set.
std::optional<View> savedMethodsStateSection(bool isLoading, bool isEmpty, const std::optional<std::string>& message,
                                             const LocalizedString& emptyText, std::function<void()> retry) {
    if (!isEmpty) return std::nullopt;
    if (isLoading) return Section({ProgressView().frame({.maxWidth = infinity}).listRowBackground(Color::clear)});
    if (message) return Section({savedMethodsErrorBlock(*message, std::move(retry)).listRowBackground(Color::clear)});
    return Section({Text(emptyText).foregroundColor(tundoInkSoft()).listRowBackground(Color::clear)});
}

// Takes the full width so that the centred column sits in the middle of the row. `retry` is moved
// into the button and runs on its press.
View savedMethodsErrorBlock(const std::string& message, std::function<void()> retry) {
    return VStack({.alignment = HorizontalAlignment::center, .spacing = 10},
                  {SystemImage("exclamationmark.triangle")
                       .font(Font::title2)
                       .foregroundColor(tundoInkMuted())
                       .accessibilityLabel(L("common.error", "Error")),
                   Text(message).multilineTextAlignment(TextAlignment::center).foregroundColor(tundoInkSoft()),
                   Button(L("common.retry", "Retry"), std::move(retry))
                       .buttonStyle(ButtonStyle::borderedProminent)
                       .tint(tundoPrimary())})
        .frame({.maxWidth = infinity})
        .padding(Edges::vertical, 12);
}

View savedMethodDefaultBadge(const LocalizedString& text) {
    return Text(text)
        .font(Font::caption.bold())
        .padding(Edges::horizontal, 8)
        .padding(Edges::vertical, 3)
        .background(ShapeStyle(tundoSurfaceVariant()), Capsule(RoundedCornerStyle::continuous))
        .foregroundColor(tundoPrimary());
}

// Does not look at the rows: a caller that shows it beside the state section while the list is
// empty would show the same message twice.
std::optional<View> savedMethodsMessageSection(const std::optional<std::string>& message) {
    if (!message) return std::nullopt;
    return Section({Text(*message).foregroundColor(tundoInkSoft()).listRowBackground(Color::clear)});
}

EdgeInsets savedMethodRowInsets() { return {6, TundoSpacing::pageGutter, 6, TundoSpacing::pageGutter}; }

View savedMethodsToolbar(const View& list, const LocalizedString& title, const LocalizedString& addLabel,
                         Binding<bool> showAdd) {
    // The press comes after this function has returned, so the closure holds its own copy of the
    // binding.
    return tundoToolbar(list, title, {Button(SystemImage("plus"), [showAdd] { showAdd.set(true); }).accessibilityLabel(addLabel)});
}

} // namespace tundo
