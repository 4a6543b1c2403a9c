// Selecting the start square with a press on the board, and painting laid tiles.
#include "classic/Selection.h"

#include "board/PremiumLayout.h"
#include "game/LetterTable.h"

namespace classic {

using board::PremiumLayout;
using board::squareAt;
using board::squareTypeText;

void Shape2MouseDown(classic::GameState& s, int x, int y) {
    const int col = squareAt(x);
    const int row = squareAt(y);
    if (col == 0 || row == 0)
        return;
    s.StartCol = col;
    s.ST2 = QString::number(col);
    s.StartRow = row;
    s.ST = QString::number(row);
    s.Val = squareTypeText(PremiumLayout(s.StartCol, s.StartRow));
}

void PaintWord(classic::Context& c, game::Direction direction) {
    classic::GameState& s = c.s;
    const game::Square start{s.StartCol, s.StartRow};
    for (int k = 1; k <= s.JeVeInt.size(); ++k) {
        const game::Square q = direction.position(start, k);
        // The move command only paints words that lie on the board; never draw outside it.
        if (q.col < 1 || q.col > 15 || q.row < 1 || q.row > 15)
            break;
        if (s.SG[q.col][q.row] != QLatin1Char(' '))
            continue;
        const int index = game::tileIndexOf(s.JeVeInt.at(k - 1));
        if (index < 0)
            continue;
        c.pictures.paintTile(q.col, q.row, index);
        if (index == 0)
            s.SG2[q.col][q.row] = QLatin1Char('?');
    }
}

} // namespace classic
