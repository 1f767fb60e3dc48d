/*
 * Pins how a person's name is cut down for display: to a first word with an initial, to the
 * initials of the first two words, or to upper-cased initials of separate pieces. The rules differ
 * on purpose in the tables: the first two keep the case they are given, while the last raises it.
 * Each is checked with empty or blank input as well.
 */
#include "Tundo/Components/PersonName.h"

#include <gtest/gtest.h>

using namespace tundo;

TEST(PersonName, TheShortFormIsTheFirstWordAndAnInitial) {
    struct Case {
        const char* name;
        InitialOf initial;
        std::optional<std::string> shortForm;
    };
    // With three words the choice of initial matters: "Mary Ann Smith" gives S from the last word
    // and A from the second. A name of fewer than two words has no short form at all, so the
    // result is nullopt.
    const Case cases[] = {
        {"Ada Lovelace", InitialOf::lastWord, "Ada L."},
        {"Mary Ann Smith", InitialOf::lastWord, "Mary S."},
        {"Mary Ann Smith", InitialOf::secondWord, "Mary A."},
        {"  jane   doe  ", InitialOf::lastWord, "jane d."},
        // The initial is one user-perceived character, case kept.
        {"Zo\u00eb \u00c9lan", InitialOf::lastWord, "Zo\u00eb \u00c9."},
        {"Sam \U0001F469\u200D\U0001F33E", InitialOf::lastWord, "Sam \U0001F469\u200D\U0001F33E."},
        // Only spaces part words: a tab stays in its word.
        {"Ann\tLee", InitialOf::lastWord, std::nullopt},
        {"Cher", InitialOf::lastWord, std::nullopt},
        {"   ", InitialOf::secondWord, std::nullopt},
        {"", InitialOf::lastWord, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(firstWordAndInitial(c.name, c.initial), c.shortForm) << c.name;
}

TEST(PersonName, InitialsAreTheFirstCharactersOfTheFirstTwoWords) {
    const std::pair<const char*, const char*> cases[] = {
        {"Ada Lovelace", "AL"}, {"mary ann smith", "ma"}, {"  \u00c9lodie  ", "\u00c9"}, {"", ""}, {"   ", ""},
    };
    for (const auto& [name, initials] : cases) EXPECT_EQ(nameInitials(name), initials) << name;
}

TEST(PersonName, CapitalInitialsTakeOneLetterOfEachPieceUpperCased) {
    struct Case {
        // The braces initialise an aggregate, which keeps the lists' backing arrays alive as long
        // as the table. A constructor on Case would end that.
        std::initializer_list<std::string_view> pieces;
        const char* initials;
    };
    // An empty piece is skipped, and a piece counts once however many words it has: "mary ann" and
    // "smith" give MS, not MAS.
    const Case cases[] = {
        {{"ada", "lovelace"}, "AL"}, {{"ada", ""}, "A"},           {{"", ""}, ""},
        {{"\u00e9lodie"}, "\u00c9"}, {{"mary ann", "smith"}, "MS"}, {{"?"}, "?"},
    };
    for (const auto& c : cases) EXPECT_EQ(capitalInitials(c.pieces), c.initials) << c.initials;
}
