// Tests of the premium layout and the picture-to-square geometry.
#include "board/PremiumLayout.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using board::SquareType;

// The set is taken by value so that callers can pass a plain braced list.
bool in(int v, std::set<int> values) {
    return values.contains(v);
}

// The layout written as rules on (column, row), independent of the table the code uses.
SquareType typeByRules(int c, int r) {
    // The rules do not overlap, so their order does not affect the result.
    if (c == 8 && r == 8)
        return SquareType::Centre;
    if ((in(c, {1, 15}) && in(r, {1, 8, 15})) || (c == 8 && in(r, {1, 15})))
        return SquareType::WordTriple;
    // c + r == 16 is the second diagonal, for example (2, 14). The list leaves out 6, 7, 9 and 10
    // because (6, 6) is a triple letter and (7, 7) a double letter, and 8 because it is the
    // centre.
    if ((c == r || c + r == 16) && in(c, {2, 3, 4, 5, 11, 12, 13, 14}))
        return SquareType::WordDouble;
    if ((in(c, {2, 14}) && in(r, {6, 10})) || (in(c, {6, 10}) && in(r, {2, 6, 10, 14})))
        return SquareType::LetterTriple;
    if ((in(c, {1, 15}) && in(r, {4, 12})) || (in(c, {3, 13}) && in(r, {7, 9})) ||
        (in(c, {4, 12}) && in(r, {1, 8, 15})) || (in(c, {7, 9}) && in(r, {3, 7, 9, 13})) ||
        (c == 8 && in(r, {4, 12})))
        return SquareType::LetterDouble;
    return SquareType::Normal;
}

TEST(PremiumLayout, MatchesTheRulesOnEverySquare) {
    for (int r = 1; r <= 15; ++r)
        for (int c = 1; c <= 15; ++c)
            EXPECT_EQ(board::PremiumLayout(c, r), typeByRules(c, r)) << "square " << c << "," << r;
}

// The expected counts add up to 225, the 15 × 15 squares, so a square that changes type upsets two
// of them.
TEST(PremiumLayout, CountsOfEachType) {
    std::map<SquareType, int> counts;
    for (int r = 1; r <= 15; ++r)
        for (int c = 1; c <= 15; ++c)
            ++counts[board::PremiumLayout(c, r)];
    EXPECT_EQ(counts[SquareType::LetterDouble], 24);
    EXPECT_EQ(counts[SquareType::LetterTriple], 12);
    EXPECT_EQ(counts[SquareType::WordDouble], 16);
    EXPECT_EQ(counts[SquareType::WordTriple], 8);
    EXPECT_EQ(counts[SquareType::Centre], 1);
    EXPECT_EQ(counts[SquareType::Normal], 164);
}

// Needs no second description of the layout: a wrong character in the table breaks a symmetry
// unless its mirror images are wrong in the same way. Column c mirrors to 16 - c, so 1 pairs with
// 15 and 8 with itself.
TEST(PremiumLayout, SymmetricUnderTranspositionAndMirrors) {
    for (int r = 1; r <= 15; ++r) {
        for (int c = 1; c <= 15; ++c) {
            const SquareType type = board::PremiumLayout(c, r);
            EXPECT_EQ(board::PremiumLayout(r, c), type) << c << "," << r;
            EXPECT_EQ(board::PremiumLayout(16 - c, r), type) << c << "," << r;
            EXPECT_EQ(board::PremiumLayout(c, 16 - r), type) << c << "," << r;
        }
    }
}

TEST(PremiumLayout, OutsideTheBoardIsNormal) {
    // One step past each edge, plus two outer corners where both coordinates are out of range.
    for (const auto& [c, r] : {std::pair{0, 8}, {16, 8}, {8, 0}, {8, 16}, {0, 0}, {16, 16}})
        EXPECT_EQ(board::PremiumLayout(c, r), SquareType::Normal) << c << "," << r;
}

// The cases sit on both sides of a band's edge: square 8 covers 301 to 343, since 7 × 43 = 301.
// Coordinate 645 is the first one past the picture.
TEST(SquareAt, BandEdges) {
    const struct {
        int v;
        int square;
    } cases[] = {{-1, 0},  {0, 1},   {42, 1},  {43, 2},   {300, 7},
                 {301, 8}, {343, 8}, {344, 9}, {644, 15}, {645, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(board::squareAt(c.v), c.square) << "v = " << c.v;
}

} // namespace
