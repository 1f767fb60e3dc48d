/*
 * Checks that capitalizedWords raises the first letter of each word and lowers the rest, leaving
 * the white space between words exactly as it was. An underscore does not part words, so
 * "lost_found" gets one capital.
 */
#include "Tundo/Components/TextRules.h"

#include <gtest/gtest.h>

using namespace tundo;

TEST(TextRules, EachWordIsCapitalisedAtWhiteSpaceAndLineBreaks) {
    const std::pair<const char*, const char*> cases[] = {
        {"gold TIER", "Gold Tier"},
        {"lost_found", "Lost_found"},
        {"  two  spaces ", "  Two  Spaces "},
        {"tab\tand\nline\r\nbreaks", "Tab\tAnd\nLine\r\nBreaks"},
        // Unicode white space parts words too; letters beyond ASCII change case.
        {"\u00e9t\u00e9\u00a0\u00c9T\u00c9", "\u00c9t\u00e9\u00a0\u00c9t\u00e9"},
        {"STRASSE stra\u00dfe", "Strasse Stra\u00dfe"},
        {"", ""},
    };
    for (const auto& [text, capitalised] : cases) EXPECT_EQ(capitalizedWords(text), capitalised) << text;
}
