// Tile taking, the word multiplier and scoring of single squares.
#include "move/RackTiles.h"
#include "move/Scoring.h"

#include <gtest/gtest.h>

using namespace move;

TEST(TileTaking, LettersFirstThenBlanksInPositionOrder) {
    struct Case {
        const char* rack;
        const char* word;
        QList<int> positions;
        bool ok;
        const char* tiles;
        QList<int> blanks;
    };
    const Case cases[] = {
        {"ABCDEFG", "ABBE", {1, 2, 3, 4}, false, "", {}},      // one B for two squares
        {"?ABCDEG", "ABBE", {1, 2, 3, 4}, true, "AB?E", {3}},  // the second B takes the blank
        {"?EMRSTU", "EMUEE", {1, 2, 3, 4}, true, "EMU?", {4}}, // the nearer E takes the rack's E
        {"?ABCDEG", "BABE", {2, 4}, true, "AE", {}},           // only the walked positions
        {"??ABCDE", "XYZ", {1, 2, 3}, false, "", {}},          // two blanks for three squares
        {"", "AB", {}, true, "", {}},                          // nothing to walk
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.word);
        const TileTaking t =
            takeTiles(QString::fromUtf8(k.rack), QString::fromUtf8(k.word), k.positions);
        EXPECT_EQ(t.ok, k.ok);
        if (k.ok) {
            EXPECT_EQ(t.tiles, QString::fromUtf8(k.tiles));
            EXPECT_EQ(t.blankPositions, k.blanks);
        }
    }
    EXPECT_EQ(removeTiles("??AEEIR", "?EE"), "?AIR");
}

TEST(Scoring, WordMultiplierTable) {
    struct Case {
        QList<int> factors;
        int result;
    };
    const Case cases[] = {{{1, 1}, 1}, {{2}, 2},    {{2, 2}, 4},     {{2, 2, 2}, 4},
                          {{3}, 3},    {{3, 3}, 9}, {{3, 3, 3}, 27}, {{3, 3, 3, 3}, 27},
                          {{2, 3}, 2}, {{3, 2}, 3}};
    for (const Case& k : cases) {
        int own = 1;
        int club = 1;
        int product = 1;
        for (int f : k.factors) {
            own = wordFactorAfter(Rules::own(), own, f);
            club = wordFactorAfter(Rules::club(), club, f);
            product *= f;
        }
        EXPECT_EQ(own, k.result) << k.factors.size();
        EXPECT_EQ(club, product) << k.factors.size();
    }
}

TEST(Scoring, SquarePremiums) {
    struct Case {
        int col, row, letter, word;
    };
    const Case cases[] = {
        {2, 6, 3, 1}, {1, 4, 2, 1}, {2, 2, 1, 2}, {15, 15, 1, 3}, {5, 5, 1, 2},
        {8, 8, 1, 1}, // the centre doubles the first word only, through the first move's rule
        {3, 3, 1, 2}, {8, 1, 1, 3}, {7, 7, 2, 1}, {6, 6, 3, 1},   {5, 1, 1, 1},
    };
    for (const Case& k : cases) {
        const Premiums p = premiumsAt(k.col, k.row);
        EXPECT_EQ(p.letter, k.letter) << k.col << "," << k.row;
        EXPECT_EQ(p.word, k.word) << k.col << "," << k.row;
    }
}
