// The move every layer passes around: a word at a square in a direction, its points and the
// tiles it takes from the rack; and the walk over the squares of a word.
#pragma once

#include "game/Direction.h"
#include "game/Grid.h"

#include <QString>

namespace core {

// Calls `visit(square, letter)` for each letter of `word` laid from `start` in direction `d`,
// stopping at the board's edge.
template <class Visit>
void walkSquares(QStringView word, game::Square start, game::Direction d, Visit&& visit) {
    for (int p = 1; p <= word.size(); ++p) {
        const game::Square q = d.position(start, p);
        if (!game::onBoard(q))
            return;
        visit(q, word.at(p - 1));
    }
}

struct Move {
    // The whole word in capitals, with the letter a blank stands for (laid in this move or
    // already on the board) in lower case.
    QString word;
    int col = 0; // start square, 1..15
    int row = 0;
    bool horizontal = true;
    int points = 0;    // exactly what the click would add to the score, bonus included
    int tilesLaid = 0; // tiles taken from the rack (7 for a full-rack move)
    QString tiles;     // those tiles in the word's order, "?" for a blank

    game::Square start() const { return {col, row}; }
    game::Direction direction() const {
        return horizontal ? game::Direction::horizontal() : game::Direction::vertical();
    }
    // Calls `visit(square, letter)` for each square of the word, in order.
    template <class Visit> void walk(Visit&& visit) const {
        walkSquares(word, start(), direction(), visit);
    }
};

} // namespace core
