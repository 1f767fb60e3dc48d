// Category colours and helper accents.

#include "Tundo/Components/CategoryPalette.h"

#include "tests/Tundo/Support/ColorPrinting.h"
#include "tests/Tundo/Support/ThemeScope.h"

#include <gtest/gtest.h>

#include <climits>

using namespace tundo;
using namespace tundo::platform::ui;

namespace {

// The result points into the caller's string and must not outlive it. A missing category stays
// missing instead of turning into an empty one, so the two are tested apart.
std::optional<std::string_view> view(const std::optional<std::string>& s) {
    return s ? std::optional<std::string_view>(*s) : std::nullopt;
}

// The expected gradient, running corner to corner. Comparing whole gradients checks the direction
// and the stops as well as the colours.
LinearGradient diagonal(std::uint32_t from, std::uint32_t to) {
    return {{{Color::hex(from), 0}, {Color::hex(to), 1}}, UnitPoint::topLeading, UnitPoint::bottomTrailing};
}

} // namespace

TEST(CategoryPalette, MatchesCategoriesInAnyCaseWithSpacesAroundThem) {
    // Each pair is the gradient's start and end colour. Spaces, tabs and the no-break space (C2 A0
    // in UTF-8) are trimmed, but inner punctuation isn't folded. A hex escape swallows every hex
    // digit after it, so the text following \xA0 must not begin with a to f or a digit; "pet" is
    // fine.
    const std::pair<std::optional<std::string>, std::pair<std::uint32_t, std::uint32_t>> cases[] = {
        {"moving", {0xFDE9D4, 0xF5CFA8}},
        {"Yard Work ", {0xECFCCB, 0xBEF264}},
        {"\tTECH HELP", {0xDBEAFE, 0x93C5FD}},
        {"\xC2\xA0pet care", {0xFCE7F3, 0xF9A8D4}},
        {"handyman", {0xFEF9C3, 0xFDE047}},
        {"Home Repairs", {0xFEF9C3, 0xFDE047}},
        {"rides", {0xCFFAFE, 0x67E8F9}},
        {"driving", {0xCFFAFE, 0x67E8F9}},
        {"painting", {0xFDF4FF, 0xE879F9}},
        // Everything else is slate.
        {std::nullopt, {0xF1F5F9, 0xCBD5E1}},
        {"", {0xF1F5F9, 0xCBD5E1}},
        {"Plumbing", {0xF1F5F9, 0xCBD5E1}},
        {"yard_work", {0xF1F5F9, 0xCBD5E1}},
        {"tech-help", {0xF1F5F9, 0xCBD5E1}},
        {"yardwork", {0xF1F5F9, 0xCBD5E1}},
        {"cleaning\n", {0xF1F5F9, 0xCBD5E1}},  // line breaks are not trimmed
    };
    for (const auto& [category, colors] : cases) {
        SCOPED_TRACE(category.value_or("(none)"));
        EXPECT_EQ(CategoryPalette::gradient(view(category)), diagonal(colors.first, colors.second));
        // The plain colours are the gradient's two ends, so the three can't drift apart.
        EXPECT_EQ(CategoryPalette::background(view(category)), Color::hex(colors.first));
        EXPECT_EQ(CategoryPalette::border(view(category)), Color::hex(colors.second));
    }
}

TEST(CategoryPalette, IsTheSameInEveryTheme) {
    tundo::testing::ThemeScope scope;
    tundo::testing::ThemeScope::use("theme-01");
    // Kept from the first theme and compared under the second, so a colour that followed the theme
    // would show.
    auto light = CategoryPalette::gradient("cleaning");
    tundo::testing::ThemeScope::use("theme-17");
    EXPECT_EQ(CategoryPalette::gradient("cleaning"), light);
}

TEST(CategoryPalette, HelperAccentsCycleThroughFivePairsForAnySeed) {
    // The pair is the seed modulo 5, brought into 0 to 4. -1 and -6 both give 4, which taking the
    // absolute value would miss. INT_MAX leaves 2, as 7 does; INT_MIN leaves -3, which becomes 2,
    // and it has no positive counterpart in an int.
    const std::pair<int, std::pair<std::uint32_t, std::uint32_t>> cases[] = {
        {0, {0xFDE9D4, 0xF5CFA8}},  {5, {0xFDE9D4, 0xF5CFA8}},       {10, {0xFDE9D4, 0xF5CFA8}},
        {-5, {0xFDE9D4, 0xF5CFA8}}, {1, {0xD4F0E8, 0xB8E0D2}},       {7, {0xE8DAF5, 0xD4BFEC}},
        {3, {0xD6E8F8, 0xB8D4F0}},  {-1, {0xFCE8EF, 0xF5C8D8}},      {-6, {0xFCE8EF, 0xF5C8D8}},
        {INT_MAX, {0xE8DAF5, 0xD4BFEC}}, {INT_MIN, {0xE8DAF5, 0xD4BFEC}},
    };
    for (const auto& [seed, colors] : cases)
        EXPECT_EQ(CategoryPalette::helperAccent(seed), diagonal(colors.first, colors.second)) << seed;
}
