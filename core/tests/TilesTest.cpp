// The tiles, the numbered bag and the coordinates every club-rules game shares.
#include "core/Tiles.h"
#include "core/Notation.h"

#include "game/LetterTable.h"

#include <gtest/gtest.h>

using namespace core;

// Checks the rules that the games rely on in tiles and coordinates: a bag is complete and
// reproducible from its number, tile strings sort and subtract as multisets, and a refill moves
// tiles from bag to rack. Coordinates are tested from both sides, with tables of accepted and
// refused texts and then a round trip through the text form. Each test builds its own data, so
// their order does not matter.
TEST(NumberedBag, HoldsTheDistributionAndDependsOnlyOnTheNumber) {
    for (std::uint32_t n : {1u, 2u, 42u, 2147483647u}) {
        const QString bag = numberedBag(n);
        EXPECT_TRUE(game::isFullBag(bag)) << n;
        EXPECT_EQ(bag, numberedBag(n)) << n;
    }
    EXPECT_NE(numberedBag(1), numberedBag(2));
}

// The shuffle settles places from the last down to the first, so these twenty tiles depend on
// every swap before them.
TEST(NumberedBag, MatchesAnIndependentTwister) {
    // Drawn from a separate implementation of the 32-bit Mersenne Twister and the same
    // swaps, so that a change of engine or of the swap loop shows here.
    EXPECT_EQ(numberedBag(1).left(20), QStringLiteral("RAPMTETYEDNEIISGERRV"));
}

TEST(Tiles, SortedWithTheBlanksLastAndTakenOnce) {
    EXPECT_EQ(sortedTiles(QStringLiteral("?ZA?BA")), QStringLiteral("AABZ??"));
    EXPECT_EQ(without(QStringLiteral("AABZ??"), QStringLiteral("A?Z")), QStringLiteral("AB?"));
    // The first A is removed, so the second finds none and the whole subtraction fails.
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
    const Case good[] = {
        {"H4", 4, 8, true},     {"h4", 4, 8, true},    {"H04", 4, 8, true}, {"4H", 4, 8, false},
        {"04H", 4, 8, false},   {"4h", 4, 8, false},   {"A1", 1, 1, true},  {"O15", 15, 15, true},
        {"15O", 15, 15, false}, {"10a", 10, 1, false},
    };
    // The letter gives the row and the number the column, whichever comes first: "10a" is column
    // 10, row 1.
    for (const Case& c : good) {
        const auto p = parseCoordinate(QString::fromLatin1(c.text));
        ASSERT_TRUE(p) << c.text;
        EXPECT_EQ(p->start.col, c.col) << c.text;
        EXPECT_EQ(p->start.row, c.row) << c.text;
        EXPECT_EQ(p->horizontal, c.horizontal) << c.text;
    }
    // Covers a missing half, columns 0 and 16, row P, a second leading zero, repeated halves, and
    // stray spaces or signs.
    for (const char* bad : {"",     "H",  "4",  "H0",  "0H",  "H16", "16H", "P4",  "4P",  "H004",
                            "004H", "HH", "44", "4H4", "H4H", "H 4", " H4", "H+4", "-4H", "H4 "})
        EXPECT_FALSE(parseCoordinate(QString::fromLatin1(bad))) << bad;
    // Letters that only look like A–O, digits that are not ASCII.
    EXPECT_FALSE(parseCoordinate(QStringLiteral("ı4")));
    // `QChar::isDigit` accepts this full-width 4, so a parser testing with it alone would let the
    // text through.
    EXPECT_FALSE(parseCoordinate(QStringLiteral("H４")));

    EXPECT_EQ(coordinateText(4, 8, true), QStringLiteral("H4"));
    EXPECT_EQ(coordinateText(15, 1, false), QStringLiteral("15A"));
    // All 450 placements must survive being written and read back.
    for (int col = 1; col <= 15; ++col)
        for (int row = 1; row <= 15; ++row)
            for (bool h : {true, false}) {
                const Placement p{{col, row}, h};
                EXPECT_EQ(parseCoordinate(coordinateText(p)), p);
            }
}

TEST(Tiles, KeptThenNewFromTheFrontOfTheBagUpToSeven) {
    // The calls share this bag, so their order matters: the first takes five, the second wants six
    // but finds three, and the last has a full rack and an empty bag.
    QString bag = QStringLiteral("ABCDEFGH");
    EXPECT_EQ(keptAndNew(QStringLiteral("XY"), bag), QStringLiteral("XYABCDE"));
    EXPECT_EQ(bag, QStringLiteral("FGH"));
    EXPECT_EQ(keptAndNew(QStringLiteral("Z"), bag), QStringLiteral("ZFGH"));
    EXPECT_TRUE(bag.isEmpty());
    EXPECT_EQ(keptAndNew(QStringLiteral("ABCDEFG"), bag), QStringLiteral("ABCDEFG"));
    // Blanks are worth nothing, every letter its face value.
    EXPECT_EQ(tilesValue(QStringLiteral("KZ?A")), 10 + 10 + 0 + 1);
}
