// Squares, shares and the unseen tiles, from plain numbers.
#include "coach/Texts.h"
#include "coach/Unseen.h"

#include <gtest/gtest.h>

namespace {

TEST(Texts, SquaresReadAsTheBoardStripsLabelThem) {
    struct Case {
        int col, row;
        bool horizontal;
        const char* label;
    };
    const Case cases[] = {{8, 8, true, "H8"},   {8, 8, false, "8H"},   {1, 1, true, "A1"},
                          {15, 1, true, "A15"}, {1, 15, true, "O1"},   {3, 12, false, "3L"},
                          {12, 3, true, "C12"}, {15, 15, false, "15O"}};
    for (const Case& c : cases)
        EXPECT_EQ(coach::squareLabel(c.col, c.row, c.horizontal), QString::fromLatin1(c.label))
            << c.col << "," << c.row;
}

TEST(Texts, ShareRoundsHalvesUpAndIsWholeWhenNothingWasPossible) {
    // points, best, per cent
    const int cases[][3] = {{0, 0, 100}, {5, 0, 100}, {30, 30, 100},   {0, 42, 0},       {1, 8, 13},
                            {7, 8, 88},  {1, 200, 1}, {199, 200, 100}, {1, 3, 33},       {2, 3, 67},
                            {3, 400, 1}, {1, 400, 0}, {86, 1000, 9},   {2000, 2001, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(coach::sharePercent(c[0], c[1]), c[2]) << c[0] << "/" << c[1];
}

TEST(Texts, MoveCodeAndPoints) {
    const core::Move m{QStringLiteral("CHEVaL"), 3, 12, false, 24, 6, QStringLiteral("CHEV?L")};
    EXPECT_EQ(coach::moveCode(m), QStringLiteral("24 CHEVaL 3 12 v"));
    EXPECT_EQ(coach::pointsText(0), QStringLiteral("0 point"));
    EXPECT_EQ(coach::pointsText(1), QStringLiteral("1 point"));
    EXPECT_EQ(coach::pointsText(2), QStringLiteral("2 points"));
}

game::Grid emptyBoard() {
    game::Grid b;
    for (auto& column : b)
        column.fill(QLatin1Char(' '));
    return b;
}

TEST(Unseen, TheBagLessTheBoardAndTheShownRack) {
    game::Grid SG = emptyBoard(), SG2{};
    // ZOO across row 8 with a blank as the last O, then ZEN down from the Z.
    const QString across = QStringLiteral("ZOO");
    for (int i = 0; i < 3; ++i)
        SG[7 + i][8] = across[i];
    SG2[9][8] = QLatin1Char('?');
    SG[7][9] = QLatin1Char('E');
    SG[7][10] = QLatin1Char('N');

    const std::array<int, 7> images{0, 1, 5, 5, -1, -1, 20};
    const QString shown = coach::shownRackLetters(images);
    EXPECT_EQ(shown, QStringLiteral("?AEET"));

    const coach::TileCounts unseen = coach::unseenTiles(SG, SG2, shown);
    EXPECT_EQ(unseen[0], 0);  // one blank on the board, one on the rack
    EXPECT_EQ(unseen[1], 8);  // A
    EXPECT_EQ(unseen[5], 12); // E: one on the board, two on the rack
    EXPECT_EQ(unseen[14], 5); // N
    EXPECT_EQ(unseen[15], 5); // O: the blank O is no O tile
    EXPECT_EQ(unseen[20], 5); // T
    EXPECT_EQ(unseen[26], 0); // Z
    EXPECT_EQ(coach::totalOf(unseen), 102 - 5 - 5);
    EXPECT_EQ(coach::countsText(unseen),
              QStringLiteral("?0 A8 B2 C2 D3 E12 F2 G2 H2 I8 J1 K1 L5 M3 N5 O5 P2 Q1 R6 S6 T5 "
                             "U6 V2 W1 X1 Y1 Z0"));
}

TEST(Unseen, AFreshGameShowsTheWholeDistribution) {
    const coach::TileCounts unseen = coach::unseenTiles(emptyBoard(), game::Grid{}, QString());
    EXPECT_EQ(coach::countsText(unseen),
              QStringLiteral("?2 A9 B2 C2 D3 E15 F2 G2 H2 I8 J1 K1 L5 M3 N6 O6 P2 Q1 R6 S6 T6 "
                             "U6 V2 W1 X1 Y1 Z1"));
    EXPECT_EQ(coach::totalOf(unseen), 102);
}

} // namespace
