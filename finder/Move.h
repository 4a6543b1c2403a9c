// One legal move as the finder lists it, and the finder's order.
#pragma once

#include <QString>

#include <compare>

namespace finder {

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
};

// Points (highest first), then the word A–Z (a blank's letter as its capital), then horizontal
// before vertical, then row, then column, then the word as written (a capital before a lower-case
// letter: under club rules, the blank choices of one word and square).
bool comesBefore(const Move& a, const Move& b);

} // namespace finder
