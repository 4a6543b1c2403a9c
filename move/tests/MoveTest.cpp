// Tile taking, the word multiplier and scoring of single squares.
#include "game/LetterTable.h"
#include "move/PlaceWord.h"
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
        WordMultiplier m;
        for (int f : k.factors)
            m.update(f);
        EXPECT_EQ(m.value(), k.result) << k.factors.size();
    }
}

TEST(Scoring, SquarePremiumsAndBlanks) {
    game::GameState s;
    s.LetterTable = game::standardLetterTable();
    auto score = [&](int col, int row, QChar letter, bool blank) {
        s.CellA = col;
        s.CellB = row;
        s.CrossText = QString(letter);
        s.CrossPos = 1;
        s.SG2[col][row] = blank ? QLatin1Char('?') : QChar();
        s.WordPoints = 0;
        ScoreSquare(s);
        return std::pair{s.WordPoints, s.WordFactor};
    };
    EXPECT_EQ(score(2, 6, 'K', false), (std::pair{30, 1}));  // letter ×3
    EXPECT_EQ(score(2, 6, 'K', true), (std::pair{0, 1}));    // a blank scores 0 there
    EXPECT_EQ(score(1, 4, 'H', false), (std::pair{8, 1}));   // letter ×2
    EXPECT_EQ(score(2, 2, 'A', true), (std::pair{0, 2}));    // a blank still doubles its word
    EXPECT_EQ(score(8, 8, 'Z', false), (std::pair{10, 1}));  // the centre counts as normal
    EXPECT_EQ(score(15, 15, 'E', false), (std::pair{1, 3})); // word ×3

    // First move: letter premiums only, from the tiles text.
    s.JeVeInt = QStringLiteral("?OUER");
    s.WordPoints = 0;
    for (int p = 1; p <= 5; ++p) {
        s.CellA = 3 + p;
        s.CellB = 8;
        ScoreFirstSquare(s, p);
    }
    EXPECT_EQ(s.WordPoints, 4);
}
