// The finder's order of moves.
#include "finder/Move.h"

namespace finder {

bool comesBefore(const Move& a, const Move& b) {
    if (a.points != b.points)
        return a.points > b.points;
    // A blank's letter sorts as its capital.
    const int byWord = QString::compare(a.word, b.word, Qt::CaseInsensitive);
    if (byWord != 0)
        return byWord < 0;
    if (a.horizontal != b.horizontal)
        return a.horizontal;
    if (a.row != b.row)
        return a.row < b.row;
    if (a.col != b.col)
        return a.col < b.col;
    // Club rules: blank choices of the same word apart, the word as written byte by byte.
    return a.word < b.word;
}

} // namespace finder
