// Small helpers the duplicate window's parts share: a move written as the player writes it,
// and the squares it covers on a board.
#pragma once

#include "app/common/BoardView.h"
#include "duplicate/Entry.h"
#include "duplicate/Tiles.h"
#include "finder/Move.h"

namespace app::duplicate_view {

// "MOT H4".
inline QString moveText(const finder::Move& m) {
    return QStringLiteral("%1 %2").arg(m.word,
                                       duplicate::coordinateText(m.col, m.row, m.horizontal));
}

// The squares of a move and its tiles not on `board`.
inline void squaresOf(const finder::Move& m, const game::Board& board,
                      QList<BoardView::Tile>& tiles, QList<game::Square>& squares) {
    const game::Direction d =
        m.horizontal ? game::Direction::horizontal() : game::Direction::vertical();
    for (int p = 1; p <= m.word.size(); ++p) {
        const game::Square q = d.position({m.col, m.row}, p);
        if (q.col < 1 || q.col > 15 || q.row < 1 || q.row > 15)
            break;
        squares << q;
        if (board[q.col][q.row] == u' ') {
            const QChar c = m.word.at(p - 1);
            tiles << BoardView::Tile{q, c.toUpper(), c.isLower()};
        }
    }
}

// The tiles an entry has laid so far, and the blank waiting at its cursor for its letter.
inline QList<BoardView::Tile> pendingTiles(const duplicate::Entry& entry, bool blankNext) {
    QList<BoardView::Tile> pending;
    for (const duplicate::LaidTile& t : entry.laid())
        pending << BoardView::Tile{t.square, t.letter, t.blank};
    if (blankNext && entry.hasCursor())
        pending << BoardView::Tile{entry.cursor(), QLatin1Char('?'), true};
    return pending;
}

} // namespace app::duplicate_view
