/*
 * Maps a category name to its colours and a seed to an accent gradient, from tables fixed in the
 * code. The three category methods all go through lookup(), which normalises the name and always
 * yields an entry, so none of them has a failure case.
 */
#include "Tundo/Components/CategoryPalette.h"

#include "Tundo/Components/TextRules.h"

#include <cstdint>
#include <map>
#include <string>

namespace tundo {

using namespace platform::ui;

namespace {

// The deeper tone is used twice, as the gradient's end and as the border.
CategoryColor pair(std::uint32_t start, std::uint32_t end) { return {Color::hex(start), Color::hex(end), Color::hex(end)}; }

LinearGradient diagonal(Color from, Color to) { return LinearGradient::of({from, to}, UnitPoint::topLeading, UnitPoint::bottomTrailing); }

} // namespace

const CategoryColor& CategoryPalette::lookup(std::optional<std::string_view> category) {
    // Keys must be lower case with no spaces or tabs around them, because the searched name is
    // brought to that form; a key written otherwise would never match. Both statics live as long
    // as the program, which keeps the returned reference valid.
    static const std::map<std::string, CategoryColor, std::less<>> map{
        {"moving", pair(0xFDE9D4, 0xF5CFA8)},      {"cleaning", pair(0xD4F0E8, 0x9FD9C8)},
        {"yard work", pair(0xECFCCB, 0xBEF264)},   {"tech help", pair(0xDBEAFE, 0x93C5FD)},
        {"pet care", pair(0xFCE7F3, 0xF9A8D4)},    {"handyman", pair(0xFEF9C3, 0xFDE047)},
        {"home repairs", pair(0xFEF9C3, 0xFDE047)}, {"errands", pair(0xFEE2E2, 0xFCA5A5)},
        {"tutoring", pair(0xEDE9FE, 0xC4B5FD)},    {"rides", pair(0xCFFAFE, 0x67E8F9)},
        {"driving", pair(0xCFFAFE, 0x67E8F9)},     {"smart home", pair(0xE0F2FE, 0x7DD3FC)},
        {"assembly", pair(0xD1FAE5, 0x6EE7B7)},    {"gardening", pair(0xDCFCE7, 0x86EFAC)},
        {"delivery", pair(0xFFEDD5, 0xFDBA74)},    {"painting", pair(0xFDF4FF, 0xE879F9)},
    };
    static const CategoryColor fallback = pair(0xF1F5F9, 0xCBD5E1);
    // " Yard Work" becomes "yard work" and matches. Spaces inside the name are left alone, so two
    // between the words give the fallback, as does no category, which is looked up as an empty
    // name.
    auto found = map.find(lowercased(trimmingSpacesAndTabs(category.value_or(""))));
    return found != map.end() ? found->second : fallback;
}

LinearGradient CategoryPalette::gradient(std::optional<std::string_view> category) {
    const CategoryColor& c = lookup(category);
    return diagonal(c.start, c.end);
}

Color CategoryPalette::background(std::optional<std::string_view> category) { return lookup(category).start; }

Color CategoryPalette::border(std::optional<std::string_view> category) { return lookup(category).border; }

LinearGradient CategoryPalette::helperAccent(int seed) {
    static const std::pair<std::uint32_t, std::uint32_t> accents[5] = {
        {0xFDE9D4, 0xF5CFA8}, {0xD4F0E8, 0xB8E0D2}, {0xE8DAF5, 0xD4BFEC}, {0xD6E8F8, 0xB8D4F0}, {0xFCE8EF, 0xF5C8D8},
    };
    int index = seed % 5;
    // In C++ the remainder takes the sign of the seed: -7 % 5 is -2, which becomes 3, while 12
    // gives 2 directly. Adjusting the remainder and not the seed also avoids overflow, even for
    // the smallest int.
    if (index < 0) index += 5;
    return diagonal(Color::hex(accents[index].first), Color::hex(accents[index].second));
}

} // namespace tundo
