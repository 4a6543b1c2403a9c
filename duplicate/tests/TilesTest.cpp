// The draw's rule: vowels and consonants.
#include "duplicate/Tiles.h"

#include "game/LetterTable.h"

#include <gtest/gtest.h>

using namespace duplicate;

TEST(DrawRule, VowelsAndConsonantsWithTheBlankAndYCountingAsBoth) {
    struct Case {
        const char* tiles;
        int need;
        bool meets;
    };
    // A Y or a blank adds to both counts at once, so "Y?" meets a need of 2 with two tiles; AEIOUS
    // fails with S as its single consonant, and adding Y makes it pass.
    const Case cases[] = {
        {"AEBC", 2, true},     {"AEIOUBS", 2, true}, {"AEIOUSY", 2, true}, {"AEIOUS", 2, false},
        {"BCDFGHA", 2, false}, {"BCDFG?A", 2, true}, {"Y?", 2, true},      {"Y", 1, true},
        {"?", 1, true},        {"", 1, false},       {"BCD", 1, false},    {"AEI", 1, false},
        {"AB", 1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(meetsRule(QString::fromLatin1(c.tiles), c.need), c.meets)
            << c.tiles << " need " << c.need;
    EXPECT_EQ(needEach(1), 2);
    // Both sides of the step are pinned: 15 still asks for two of each kind, 16 for one.
    EXPECT_EQ(needEach(15), 2);
    EXPECT_EQ(needEach(16), 1);
}
