// The two move commands: checks, cross-words, commit of an accepted move.
#include "move/PlaceWord.h"

#include "board/Selection.h"
#include "dict/Check.h"
#include "game/Lifecycle.h"
#include "move/Scoring.h"

namespace move {

using game::Context;
using game::Direction;
using game::GameState;
using game::Square;

namespace {

const QString EmptyWord = QStringLiteral("Entrez un mot pour commencer!");
const QString FirstLength =
    QStringLiteral("La longueur du premier mot doit-être\ncomprise entre 2 et 7!. Recommencez.");
const QString LaterLength = QStringLiteral(
    "La longueur d'un mot doit-être\ncomprise entre 2 et 15 lettres!.\nRecommencez.");
const QString NotOnRack = QStringLiteral(
    "Mot non valable! ou Lettre ne faisant pas partie de votre tirage!.\nRecommencer.");
const QString FirstPlace = QStringLiteral("Mauvaises coordonnées!\nRedonner les coordonnées.");
const QString LaterPlace = QStringLiteral("Mauvaises coordonnées!.\nRecommencer.");
const QString Overlap = QStringLiteral("Tentative de recouvrement!.\nRecommencer.");
const QString CrossMissing = QStringLiteral("Le mot croisé n'existe pas!\nRecommencer.");
const QString NoContact = QStringLiteral("Mauvaise coordonnées ou lettre erronnée!\nRecommencer.");

bool holdsLetter(const GameState& s, Square q) {
    return s.SG[q.col][q.row] != QLatin1Char(' ');
}

void emptyWordFields(GameState& s) {
    s.JeVe2.clear();
    s.JeVe.clear();
    s.JeVeInt.clear();
}

// Totals shown once a move is laid; `points` already holds every word of the move.
void finishMove(Context& c, int points, bool first) {
    GameState& s = c.s;
    s.Jai = removeTiles(s.Jai, s.Ls);
    s.JeVe = s.Jai;
    s.Ls.clear();
    if (s.Jai.isEmpty())
        points += FullRackBonus;
    s.Label8 = moveText(points);
    s.Score = first ? points : s.Score + points;
    s.WordPoints = 0;
    s.LetterPoints = 0;
    s.MovePoints = 0;
    s.WordFactor = 1;
    s.Label9 = scoreText(s.Score);
    game::RackRefill(c);
    s.JeVe.clear();
}

// The rack must supply the letters of the given positions: they become the tiles text, or
// the move is refused and the word fields emptied.
TileTaking rackTest(Context& c, const QList<int>& positions) {
    GameState& s = c.s;
    TileTaking taking = takeTiles(s.Jai, s.WordText, positions);
    if (!taking.ok) {
        c.dialogs.message(NotOnRack);
        emptyWordFields(s);
    } else {
        s.Ls = taking.tiles;
    }
    return taking;
}

void playFirstMove(Context& c, Direction d) {
    GameState& s = c.s;
    QList<int> all;
    for (int p = 1; p <= s.WordLen; ++p)
        all << p;
    if (!rackTest(c, all).ok)
        return;
    const Square start{s.StartCol, s.StartRow};
    const int along = d.start(start);
    if (d.across(start) != 8 || along < 9 - s.WordLen || along > 8) {
        c.dialogs.message(FirstPlace);
        return;
    }

    s.JeVeInt = s.Ls;
    board::PaintWord(c, d);
    ++s.MoveCount;
    s.WordPoints = 0;
    for (int p = 1; p <= s.WordLen; ++p) {
        const Square q = d.position(start, p);
        s.CellA = q.col;
        s.CellB = q.row;
        ScoreFirstSquare(s, p);
        s.SG[q.col][q.row] = s.WordText.at(p - 1);
    }
    finishMove(c, s.WordPoints * 2, true);
}

// Undo what a later move marked before it was refused.
void refuseLater(Context& c, const QString& text, const QList<Square>& blanks) {
    c.dialogs.message(text);
    c.s.WordPoints = 0;
    c.s.MovePoints = 0;
    for (Square q : blanks)
        c.s.SG2[q.col][q.row] = QChar();
}

void playLaterMove(Context& c, Direction d) {
    GameState& s = c.s;
    const Square start{s.StartCol, s.StartRow};
    const int first = d.start(start);
    const int line = d.across(start);
    const int last = first + s.WordLen - 1;

    s.LineText.clear();
    for (int k = 1; k <= 15; ++k)
        s.LineText += (line >= 1 && line <= 15) ? s.SG[d.at(start, k).col][d.at(start, k).row]
                                                : QLatin1Char(' ');
    auto lineAt = [&](int k) { return k >= 1 && k <= 15 ? s.LineText.at(k - 1) : QChar(u' '); };

    // Ends: the word must be the whole run of letters on its line, and lie on the board.
    if (line < 1 || line > 15 || first < 1 || last > 15 || lineAt(first - 1) != u' ' ||
        lineAt(last + 1) != u' ') {
        c.dialogs.message(LaterPlace);
        return;
    }
    int overlaps = 0;
    QList<int> emptyPositions;
    for (int p = 1; p <= s.WordLen; ++p) {
        const QChar onBoard = lineAt(first + p - 1);
        if (onBoard == u' ')
            emptyPositions << p;
        else if (onBoard != s.WordText.at(p - 1))
            ++overlaps;
    }
    if (overlaps > 0) {
        c.dialogs.message(Overlap);
        return;
    }
    const TileTaking taking = rackTest(c, emptyPositions);
    if (!taking.ok)
        return;
    QList<Square> blanks;
    for (int p : taking.blankPositions) {
        const Square q = d.position(start, p);
        s.SG2[q.col][q.row] = QLatin1Char('?');
        blanks << q;
    }
    const bool newTile = !emptyPositions.isEmpty();

    // Cross-words: every run of letters across the line through a square of the word.
    s.MovePoints = 0;
    s.WordPoints = 0;
    s.LetterPoints = 0;
    s.CrossText.clear();
    s.CrossWordMissing = 0;
    WordMultiplier multiplier;
    bool anyCross = false;
    auto scoreAt = [&](Square q, int crossPos) {
        s.CellA = q.col;
        s.CellB = q.row;
        s.CrossPos = crossPos;
        ScoreSquare(s);
        multiplier.update(s.WordFactor);
    };
    for (int p = 1; p <= s.WordLen; ++p) {
        const Square q = d.position(start, p);
        const bool before = holdsLetter(s, d.acrossFrom(q, -1));
        const bool after = holdsLetter(s, d.acrossFrom(q, +1));
        if (!before && !after)
            continue;
        anyCross = true;
        s.CrossText = s.WordText.at(p - 1);
        scoreAt(q, 1);
        if (before) {
            for (Square r = q; d.across(r) >= 2 && holdsLetter(s, d.acrossFrom(r, -1));) {
                r = d.acrossFrom(r, -1);
                s.CrossText.prepend(s.SG[r.col][r.row]);
                scoreAt(r, 1);
            }
        }
        if (after) {
            for (Square r = q; d.across(r) <= 14 && holdsLetter(s, d.acrossFrom(r, +1));) {
                r = d.acrossFrom(r, +1);
                s.CrossText.append(s.SG[r.col][r.row]);
                scoreAt(r, static_cast<int>(s.CrossText.size()));
            }
        }
        dict::CheckCrossWord(c);
        if (s.CrossWordMissing == 1) {
            refuseLater(c, CrossMissing, blanks);
            return;
        }
        wordTotal(s, multiplier);
    }

    // Connection: through a cross-word, or by containing a tile of the board.
    if (!anyCross && emptyPositions.size() == s.WordLen) {
        refuseLater(c, NoContact, blanks);
        return;
    }
    if (!newTile) {
        refuseLater(c, NoContact, blanks);
        return;
    }

    s.JeVeInt = s.WordText;
    board::PaintWord(c, d);
    ++s.MoveCount;
    for (Square q : blanks)
        c.pictures.paintTile(q.col, q.row, 0);
    s.CrossText = s.WordText;
    multiplier.reset();
    for (int p = 1; p <= s.WordLen; ++p) {
        const Square q = d.position(start, p);
        scoreAt(q, p);
        s.SG[q.col][q.row] = s.WordText.at(p - 1);
    }
    wordTotal(s, multiplier);
    finishMove(c, s.MovePoints, false);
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
    if (s.WordLen == 0) {
        c.dialogs.message(EmptyWord);
        return;
    }
    const bool first = s.MoveCount == 0;
    const int maxLength = first ? 7 : 15;
    if (s.WordLen < 2 || s.WordLen > maxLength) {
        c.dialogs.message(first ? FirstLength : LaterLength);
        emptyWordFields(s);
        return;
    }
    dict::CheckWord(c);
    if (s.WordLen == 0)
        return;
    if (first)
        playFirstMove(c, d);
    else
        playLaterMove(c, d);
}

} // namespace move
