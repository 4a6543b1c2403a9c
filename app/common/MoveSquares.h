// Small helpers the windows of the club-rules games share: a move written as the player writes
// it, and the squares it covers on a board.
#pragma once

#include "app/common/BoardView.h"
#include "core/Entry.h"
#include "core/Move.h"
#include "core/Notation.h"
#include "core/Tiles.h"

namespace app::move_view {

// "MOT H4".
inline QString moveText(const core::Move& m) {
    return QStringLiteral("%1 %2").arg(m.word, core::coordinateText(m.col, m.row, m.horizontal));
}

// The squares of a move and its tiles not on `board`.
inline void squaresOf(const core::Move& m, const game::Grid& board, QList<BoardView::Tile>& tiles,
                      QList<game::Square>& squares) {
    m.walk([&](game::Square q, QChar c) {
        squares << q;
        if (board[q.col][q.row] == u' ')
            tiles << BoardView::Tile{q, c.toUpper(), c.isLower()};
    });
}

// The tiles an entry has laid so far, and the blank waiting at its cursor for its letter.
inline QList<BoardView::Tile> pendingTiles(const core::Entry& entry, bool blankNext) {
    QList<BoardView::Tile> pending;
    for (const core::LaidTile& t : entry.laid())
        pending << BoardView::Tile{t.square, t.letter, t.blank};
    if (blankNext && entry.hasCursor())
        pending << BoardView::Tile{entry.cursor(), QLatin1Char('?'), true};
    return pending;
}

} // namespace app::move_view
