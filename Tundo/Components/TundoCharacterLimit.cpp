/*
 * Cuts over-long input back through the binding and draws the counter, both measured by the same
 * character rules.
 */
#include "Tundo/Components/TundoCharacterLimit.h"

#include "Tundo/Components/TextRules.h"
#include "Tundo/Theme/ThemeColors.h"

#include <cmath>

namespace tundo {

using namespace platform::ui;

View TundoCharacterLimit::body(const View& content) const {
    const std::string current = text.get();
    // A negative max would wrap to a huge size_t, so it counts as 0.
    const std::size_t limit = max > 0 ? std::size_t(max) : 0;
    Binding<std::string> bound = text;
    View field = content.onChange(current, [bound, limit](const std::string&, const std::string& now) {
        // Writing the cut text is itself a change, but it then has at most `limit` characters, so
        // nothing is written again.
        if (characterCount(now) > limit) bound.set(std::string(firstCharacters(now, limit)));
    });
    return VStack({.alignment = HorizontalAlignment::trailing, .spacing = 2},
                  {field, when(showCounter, [&] { return View(TundoCharacterCounter{int(characterCount(current)), max}); })});
}

View TundoCharacterCounter::body() const {
    // For max 25, 22.5 is floored to 22: counts 22 to 24 warn, 25 is an error.
    const int warnFrom = int(std::floor(double(max) * 0.9));
    const Color color = count >= max ? tundoError() : count >= warnFrom ? tundoWarning() : tundoInkSoft();
    return Text(std::to_string(count) + "/" + std::to_string(max))
        .font(Font::caption2.monospacedDigit())
        .foregroundStyle(color)
        .accessibilityLabel(L("character_counter.a11y", "%lld of %lld characters used", count, max));
}

} // namespace tundo
