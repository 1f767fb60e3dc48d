/*
 * Draws a value above its smaller title on a card, in one of two layouts picked by the alignment.
 */
#include "Tundo/Components/FinancialStatCell.h"

#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

// Without a colour the value takes tundoInk(), settled here once, so body() needs no fallback.
FinancialStatCell::FinancialStatCell(std::string title, std::string value, HorizontalAlignment alignment,
                                     std::optional<Color> valueColor)
    : title(std::move(title)), value(std::move(value)), alignment(alignment), valueColor(valueColor.value_or(tundoInk())) {}

View FinancialStatCell::body() const {
    const bool leading = alignment == HorizontalAlignment::leading;
    View stack = VStack({.alignment = alignment, .spacing = leading ? 2.0 : 3.0},
                        {Text(value).font(Font::title3.bold()).foregroundStyle(valueColor).lineLimit(1).minimumScaleFactor(0.5),
                         // Shrunk in a narrow tile rather than break a word.
                         Text(title).font(Font::caption).foregroundStyle(tundoInkSoft()).minimumScaleFactor(0.7)});
    // The frame comes before the card style so that the card spans the full width offered, with
    // the text at its leading edge. Other alignments keep the stack's own width and a slightly
    // narrower side padding, 10 instead of 12.
    if (leading)
        return stack.frame({.maxWidth = infinity, .alignment = Alignment::leading})
            .modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 12, .horizontalPadding = 12});
    return stack.modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 12, .horizontalPadding = 10});
}

} // namespace tundo
