// Points of a move: letter values, letter and word premiums, blanks, word totals.
#pragma once

#include "move/Rules.h"

namespace move {

struct Premiums {
    int letter = 1;
    int word = 1;
};
// The factors of a square; the centre counts as a normal square (its doubling is the first
// word's, applied to the whole word).
Premiums premiumsAt(int col, int row);

// The factors of a square under `rules`: the centre doubles the word when the rules say so.
inline Premiums premiumsAt(const Rules& rules, int col, int row) {
    if (rules.centreIsDoubleWord && col == 8 && row == 8)
        return {1, 2};
    return premiumsAt(col, row);
}

// The word multiplier once one more square's word factor is met, under `rules`.
constexpr int wordFactorAfter(const Rules& rules, int multiplier, int wordFactor) {
    if (rules.wordPremiumsMultiply)
        return multiplier * wordFactor;
    if (wordFactor == 2 && (multiplier == 1 || multiplier == 2))
        return multiplier * 2;
    if (wordFactor == 3 && (multiplier == 1 || multiplier == 3 || multiplier == 9))
        return multiplier * 3;
    return multiplier;
}

// Whether a move laying `tilesLaid` tiles from a rack of `rackSize` earns the bonus.
constexpr bool earnsBonus(const Rules& rules, int tilesLaid, int rackSize) {
    return rules.bonusForSevenTiles ? tilesLaid == 7 : tilesLaid == rackSize;
}

inline constexpr int FullRackBonus = 50;

} // namespace move
