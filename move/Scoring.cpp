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

} // namespace move
