// Laying an accepted move.
#include "classic/Commit.h"

#include "classic/Lifecycle.h"
#include "classic/Selection.h"
#include "classic/Texts.h"
#include "move/RackTiles.h"
#include "move/Scoring.h"

namespace classic {

using move::removeTiles;
using move::Verdict;

using game::Direction;
using game::Square;

// Lays an accepted move: painting before the letters reach the board model, then the score
// lines and the refill.
void commitMove(Context& c, Direction d, const Verdict& v, bool first) {
    GameState& s = c.s;
    s.Ls = v.tiles;
    const Square start{s.StartCol, s.StartRow};
    if (first) {
        // The first word is painted from its tiles: a "?" paints the blank and marks it.
        s.JeVeInt = s.Ls;
        classic::PaintWord(c, d);
        ++s.MoveCount;
    } else {
        for (Square q : v.blankSquares)
            s.SG2[q.col][q.row] = QLatin1Char('?');
        s.JeVeInt = s.WordText;
        classic::PaintWord(c, d);
        ++s.MoveCount;
        for (Square q : v.blankSquares)
            c.pictures.paintTile(q.col, q.row, 0);
    }
    for (int p = 1; p <= s.WordLen; ++p) {
        const Square q = d.position(start, p);
        s.SG[q.col][q.row] = s.WordText.at(p - 1);
    }
    s.Jai = removeTiles(s.Jai, s.Ls);
    s.JeVe = s.Jai;
    s.Ls.clear();
    s.Label8 = moveText(v.total);
    s.Score = first ? v.total : s.Score + v.total;
    s.Label9 = scoreText(s.Score);
    if (c.events) {
        classic::CommittedMove m{s.WordText,       start.col, start.row,
                                 d.isHorizontal(), v.total,   v.tiles};
        for (int p = 1; p <= s.WordLen; ++p) {
            const Square q = d.position(start, p);
            if (game::isBlankMark(s.SG2[q.col][q.row]))
                m.word[p - 1] = m.word[p - 1].toLower();
        }
        c.events->moveCommitted(m);
    }
    classic::RackRefill(c);
    s.JeVe.clear();
}

} // namespace classic
