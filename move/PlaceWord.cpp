// The two move commands: checks, cross-words, commit of an accepted move.
#include "move/PlaceWord.h"

#include "board/Selection.h"
#include "dict/Check.h"
#include "game/Lifecycle.h"
#include "move/Evaluate.h"
#include "move/Scoring.h"

namespace move {

using game::Context;
using game::Direction;
using game::GameState;
using game::Square;

namespace {

// Lays an accepted move: painting before the letters reach the board model, then the score
// lines and the refill.
void commit(Context& c, Direction d, const Verdict& v, bool first) {
    GameState& s = c.s;
    s.Ls = v.tiles;
    const Square start{s.StartCol, s.StartRow};
    if (first) {
        // The first word is painted from its tiles: a "?" paints the blank and marks it.
        s.JeVeInt = s.Ls;
        board::PaintWord(c, d);
        ++s.MoveCount;
    } else {
        for (Square q : v.blankSquares)
            s.SG2[q.col][q.row] = QLatin1Char('?');
        s.JeVeInt = s.WordText;
        board::PaintWord(c, d);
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
        game::CommittedMove m{s.WordText, start.col, start.row, d.isHorizontal(), v.total, v.tiles};
        for (int p = 1; p <= s.WordLen; ++p) {
            const Square q = d.position(start, p);
            if (game::isBlankMark(s.SG2[q.col][q.row]))
                m.word[p - 1] = m.word[p - 1].toLower();
        }
        c.events->moveCommitted(m);
    }
    game::RackRefill(c);
    s.JeVe.clear();
}

} // namespace

TileTaking takeTiles(const QString& rack, const QString& word, const QList<int>& positions) {
    TileTaking result;
    QString left = rack;
    for (int p : positions) {
        const QChar letter = word.at(p - 1);
        qsizetype at = left.indexOf(letter);
        if (at >= 0) {
            result.tiles += letter;
        } else if ((at = left.indexOf(QLatin1Char('?'))) >= 0) {
            result.tiles += QLatin1Char('?');
            result.blankPositions << p;
        } else {
            return result;
        }
        left.remove(at, 1);
    }
    result.ok = true;
    return result;
}

QString removeTiles(QString rack, const QString& tiles) {
    for (QChar t : tiles) {
        const qsizetype at = rack.indexOf(t);
        if (at >= 0)
            rack.remove(at, 1);
    }
    return rack;
}

void PlaceClick(Context& c, Direction d) {
    GameState& s = c.s;
    s.Ls.clear();
    s.JeVe2 = s.JeVe;
    s.WordText = s.JeVe;
    s.WordLen = static_cast<int>(s.WordText.size());
    const bool first = s.MoveCount == 0;
    const Verdict v = evaluate(Position::of(s), {s.WordText, {s.StartCol, s.StartRow}, d},
                               dict::FileWordList(s.WordFolder));
    for (const MissingFile& missing : v.missing) {
        c.dialogs.message(dict::MissingDictionary);
        if (missing.crossWord)
            c.dialogs.closeMainWindow();
    }
    if (!v.accepted()) {
        c.dialogs.message(v.message);
        if (v.emptiesWordFields) {
            s.JeVe2.clear();
            s.JeVe.clear();
            s.JeVeInt.clear();
        }
        if (v.refusal == Refusal::UnknownWord)
            s.WordLen = 0;
        return;
    }
    commit(c, d, v, first);
}

} // namespace move
