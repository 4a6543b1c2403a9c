// Points of a move: letter values, letter and word premiums, blanks, word totals.
#include "move/Scoring.h"

#include "board/PremiumLayout.h"

namespace move {

Premiums premiumsAt(int col, int row) {
    switch (board::PremiumLayout(col, row)) {
    case board::SquareType::LetterDouble:
        return {2, 1};
    case board::SquareType::LetterTriple:
        return {3, 1};
    case board::SquareType::WordDouble:
        return {1, 2};
    case board::SquareType::WordTriple:
        return {1, 3};
    default:
        return {};
    }
}

void WordMultiplier::update(int wordFactor) {
    if (wordFactor == 2 && (m_value == 1 || m_value == 2))
        m_value *= 2;
    else if (wordFactor == 3 && (m_value == 1 || m_value == 3 || m_value == 9))
        m_value *= 3;
}

} // namespace move
