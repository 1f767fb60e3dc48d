/*
 * Wraps content in a card, a bare shadow or a side margin by chaining view modifiers. The card and
 * the elevation take their shadow from one helper, so a change to its opacity reaches both.
 */
#include "Tundo/Components/TundoCardStyle.h"

#include "Tundo/Theme/ThemeColors.h"
#include "Tundo/Theme/TundoThemeRuntime.h"

namespace tundo {

using namespace platform::ui;

namespace {

// Stronger on dark palettes, where a faint shadow would not show.
Shadow themeShadow(double radius, double y) {
    const double opacity = TundoThemeRuntime::current().isDark ? 0.45 : 0.06;
    return Shadow{Color::black.opacity(opacity), radius, 0, y};
}

} // namespace

View TundoCardStyle::body(const View& content) const {
    const ShapeValue shape = RoundedRectangle(cornerRadius, RoundedCornerStyle::continuous);
    // Order matters: padding and full-width frame come before the background, so the surface fills
    // them too. Background and border share one shape, which keeps their corners aligned.
    return content.padding(Edges::horizontal, horizontalPadding)
        .padding(Edges::vertical, verticalPadding)
        .frame({.minWidth = 0, .maxWidth = infinity, .alignment = Alignment::leading})
        .background(ShapeStyle(tundoSurface()), shape)
        .overlay(shape.stroke(tundoBorder(), 1))
        .shadow(themeShadow(6, 2));
}

View TundoElevation::body(const View& content) const { return content.shadow(themeShadow(radius, y)); }

View TundoPageGutter::body(const View& content) const { return content.padding(Edges::horizontal, TundoSpacing::pageGutter); }

} // namespace tundo
