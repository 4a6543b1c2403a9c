// The numbered bag, the draw's rule and the coordinates.
#include "duplicate/Tiles.h"

#include "game/LetterTable.h"

#include <gtest/gtest.h>

using namespace duplicate;

// Checks the tile helpers against fixed tables and known results, with no state shared between
// tests. The bag is tested for content, repeatability and one known prefix, the draw rule and tile
// helpers by edge cases. Coordinates go through accepted and refused texts, then each square is
// written and read back in both directions.
TEST(NumberedBag, HoldsTheDistributionAndDependsOnlyOnTheNumber) {
    for (std::uint32_t n : {1u, 2u, 42u, 2147483647u}) {
        const QString bag = numberedBag(n);
        EXPECT_TRUE(game::isFullBag(bag)) << n;
        EXPECT_EQ(bag, numberedBag(n)) << n;
    }
    EXPECT_NE(numberedBag(1), numberedBag(2));
}

// A repeatable shuffle in another order would pass the test above; this prefix pins the order
// itself.
TEST(NumberedBag, MatchesAnIndependentTwister) {
    // Drawn from a separate implementation of the 32-bit Mersenne Twister and the same
    // swaps, so that a change of engine or of the swap loop shows here.
    EXPECT_EQ(numberedBag(1).left(20), QStringLiteral("RAPMTETYEDNEIISGERRV"));
}

TEST(DrawRule, VowelsAndConsonantsWithTheBlankAndYCountingAsBoth) {
    struct Case {
        const char* tiles;
        int need;
        bool meets;
    };
    // Y and the blank each add one to both counts: AEIOUSY reaches two consonants with S and Y,
    // while AEIOUS has only S.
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
    EXPECT_EQ(needEach(15), 2);
    EXPECT_EQ(needEach(16), 1);
}

TEST(Tiles, SortedWithTheBlanksLastAndTakenOnce) {
    EXPECT_EQ(sortedTiles(QStringLiteral("?ZA?BA")), QStringLiteral("AABZ??"));
    EXPECT_EQ(without(QStringLiteral("AABZ??"), QStringLiteral("A?Z")), QStringLiteral("AB?"));
    // Each letter asked for uses up one tile, so a single A cannot serve twice and there is no
    // partial result.
    EXPECT_FALSE(without(QStringLiteral("AB"), QStringLiteral("AA")));
    EXPECT_TRUE(areTiles(QStringLiteral("AZ?")));
    EXPECT_FALSE(areTiles(QStringLiteral("Az")));
    EXPECT_FALSE(areTiles(QStringLiteral("É")));
}

TEST(Coordinates, ReadInBothDirectionsAndRefusedOtherwise) {
    struct Case {
        const char* text;
        int col, row;
        bool horizontal;
    };
    // The letter gives the row, the number the column, and letter first means across: 10a is
    // column 10, row 1, down.
    const Case good[] = {
        {"H4", 4, 8, true},     {"h4", 4, 8, true},    {"H04", 4, 8, true}, {"4H", 4, 8, false},
        {"04H", 4, 8, false},   {"4h", 4, 8, false},   {"A1", 1, 1, true},  {"O15", 15, 15, true},
        {"15O", 15, 15, false}, {"10a", 10, 1, false},
    };
    for (const Case& c : good) {
        const auto p = parseCoordinate(QString::fromLatin1(c.text));
        ASSERT_TRUE(p) << c.text;
        EXPECT_EQ(p->start.col, c.col) << c.text;
        EXPECT_EQ(p->start.row, c.row) << c.text;
        EXPECT_EQ(p->horizontal, c.horizontal) << c.text;
    }
    for (const char* bad : {"",     "H",  "4",  "H0",  "0H",  "H16", "16H", "P4",  "4P",  "H004",
                            "004H", "HH", "44", "4H4", "H4H", "H 4", " H4", "H+4", "-4H", "H4 "})
        EXPECT_FALSE(parseCoordinate(QString::fromLatin1(bad))) << bad;
    // Letters that only look like A–O, digits that are not ASCII.
    EXPECT_FALSE(parseCoordinate(QStringLiteral("ı4")));
    // Unicode classes this fullwidth 4 as a digit, so a check like QChar::isDigit would let it
    // through.
    EXPECT_FALSE(parseCoordinate(QStringLiteral("H４")));

    EXPECT_EQ(coordinateText(4, 8, true), QStringLiteral("H4"));
    EXPECT_EQ(coordinateText(15, 1, false), QStringLiteral("15A"));
    // All 450 placements make the round trip; a failed parse gives an empty optional, which never
    // equals p.
    for (int col = 1; col <= 15; ++col)
        for (int row = 1; row <= 15; ++row)
            for (bool h : {true, false}) {
                const Placement p{{col, row}, h};
                EXPECT_EQ(parseCoordinate(coordinateText(p)), p);
            }
}
