// Points of a move: letter values, letter and word premiums, blanks, word totals.
#pragma once

#include <QString>

namespace move {

struct Premiums {
    int letter = 1;
    int word = 1;
};
// The factors of a square; the centre counts as a normal square (its doubling is the first
// word's, applied to the whole word).
Premiums premiumsAt(int col, int row);

// The word multiplier of the word being scored, updated from each square's WordFactor.
class WordMultiplier {
  public:
    void update(int wordFactor);
    int value() const { return m_value; }
    void reset() { m_value = 1; }

  private:
    int m_value = 1;
};

inline constexpr int FullRackBonus = 50;

} // namespace move
