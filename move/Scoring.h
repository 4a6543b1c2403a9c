// Points of a move: letter values, letter and word premiums, blanks, word totals.
#pragma once

#include "game/GameState.h"

namespace move {

struct Premiums {
    int letter = 1;
    int word = 1;
};
// The factors of a square; the centre counts as a normal square (its doubling is the first
// word's, applied to the whole word).
Premiums premiumsAt(int col, int row);

// First move: scores square (CellA, CellB) holding character `position` of JeVeInt; only letter
// premiums count, the centre's doubling is applied to the whole word afterwards.
void ScoreFirstSquare(game::GameState& s, int position);
// Later moves: scores square (CellA, CellB) holding character CrossPos of CrossText. A blank
// (marked in SG2) adds nothing; the square's word premium is left in WordFactor.
void ScoreSquare(game::GameState& s);

// The word multiplier of the word being scored, updated from each square's WordFactor.
class WordMultiplier {
  public:
    void update(int wordFactor);
    int value() const { return m_value; }
    void reset() { m_value = 1; }

  private:
    int m_value = 1;
};

// At the end of a word: MovePoints += WordPoints × multiplier, and a fresh start for the next.
void wordTotal(game::GameState& s, WordMultiplier& multiplier);

QString moveText(int points); // the text of Label8
QString scoreText(int score); // the text of Label9

inline constexpr int FullRackBonus = 50;

} // namespace move
