// The checks of a move in the order the player meets them, the cross-words and the points.
#include "move/Evaluate.h"

#include "dict/Check.h"
#include "game/LetterTable.h"
#include "move/PlaceWord.h"
#include "move/Scoring.h"

namespace move {

using game::Direction;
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

Verdict refused(Verdict v, Refusal why, const QString& message, bool emptiesFields = false) {
    v.refusal = why;
    v.message = message;
    v.emptiesWordFields = emptiesFields;
    v.tiles.clear();
    v.newSquares.clear();
    v.blankSquares.clear();
    v.words.clear();
    return v;
}

// Letter points of `letter` on square q; nothing for a blank or a character without a value.
int letterPointsAt(const Position& pos, Square q, QChar letter, bool blank) {
    if (blank)
        return 0;
    const int value = game::letterValue(pos.letterTable, letter);
    return value < 0 ? 0 : value * premiumsAt(q.col, q.row).letter;
}

bool holdsLetter(const Position& pos, Square q) {
    return pos.SG[q.col][q.row] != QLatin1Char(' ');
}

bool isBlankAt(const Position& pos, Square q) {
    return game::isBlankMark(pos.SG2[q.col][q.row]);
}

} // namespace

Position Position::of(const game::GameState& s) {
    Position p;
    p.SG = s.SG;
    p.SG2 = s.SG2;
    p.rack = s.Jai;
    p.firstMove = s.MoveCount == 0;
    p.letterTable = s.LetterTable;
    return p;
}

Verdict evaluate(const Position& pos, const Candidate& cand, const dict::WordList& words,
                 Rules rules) {
    (void)rules; // club rules: not judged yet, the own rules stand in
    Verdict v;
    const QString& word = cand.word;
    const int length = static_cast<int>(word.size());
    const Direction d = cand.direction;
    const Square start = cand.start;

    if (length == 0)
        return refused(v, Refusal::EmptyWord, EmptyWord);
    if (length < 2 || length > (pos.firstMove ? 7 : 15))
        return refused(v, Refusal::Length, pos.firstMove ? FirstLength : LaterLength, true);
    switch (dict::checkPlayedWord(words, word)) {
    case dict::Lookup::Found:
        break;
    case dict::Lookup::Missing:
        // The player is warned and the word goes on unchecked.
        v.missing.push_back({false, dict::dictionaryFileName(length)});
        break;
    case dict::Lookup::NotFound:
        return refused(v, Refusal::UnknownWord, dict::UnknownWord, true);
    }

    if (pos.firstMove) {
        QList<int> all;
        for (int p = 1; p <= length; ++p)
            all << p;
        const TileTaking taking = takeTiles(pos.rack, word, all);
        if (!taking.ok)
            return refused(v, Refusal::Rack, NotOnRack, true);
        const int along = d.start(start);
        if (d.across(start) != 8 || along < 9 - length || along > 8)
            return refused(v, Refusal::FirstPlace, FirstPlace);
        v.tiles = taking.tiles;
        ScoredWord scored{word, 0, 2}; // the centre doubles the whole first word
        for (int p = 1; p <= length; ++p) {
            const Square q = d.position(start, p);
            v.newSquares.push_back(q);
            const bool blank = v.tiles.at(p - 1) == QLatin1Char('?');
            if (blank)
                v.blankSquares.push_back(q);
            scored.letterPoints += letterPointsAt(pos, q, word.at(p - 1), blank);
        }
        v.words.push_back(scored);
    } else {
        const int first = d.start(start);
        const int line = d.across(start);
        const int last = first + length - 1;
        auto lineAt = [&](int k) {
            return (k >= 1 && k <= 15) ? pos.SG[d.at(start, k).col][d.at(start, k).row]
                                       : QChar(u' ');
        };
        // The word must be the whole run of letters on its line, and lie on the board.
        if (line < 1 || line > 15 || first < 1 || last > 15 || lineAt(first - 1) != u' ' ||
            lineAt(last + 1) != u' ')
            return refused(v, Refusal::Ends, LaterPlace);
        QList<int> emptyPositions;
        bool overlap = false;
        for (int p = 1; p <= length; ++p) {
            const QChar onBoard = lineAt(first + p - 1);
            if (onBoard == u' ')
                emptyPositions << p;
            else if (onBoard != word.at(p - 1))
                overlap = true;
        }
        if (overlap)
            return refused(v, Refusal::Overlap, Overlap);
        const TileTaking taking = takeTiles(pos.rack, word, emptyPositions);
        if (!taking.ok)
            return refused(v, Refusal::Rack, NotOnRack, true);
        v.tiles = taking.tiles;
        std::array<bool, 16> newBlank{};
        for (int p : taking.blankPositions)
            newBlank[p] = true;
        for (int p : emptyPositions) {
            v.newSquares.push_back(d.position(start, p));
            if (newBlank[p])
                v.blankSquares.push_back(d.position(start, p));
        }

        // Cross-words: the run of letters across the line through each square of the word,
        // scored from that square outwards, before the square and then after it.
        bool anyCross = false;
        for (int p = 1; p <= length; ++p) {
            const Square q = d.position(start, p);
            const bool before = holdsLetter(pos, d.acrossFrom(q, -1));
            const bool after = holdsLetter(pos, d.acrossFrom(q, +1));
            if (!before && !after)
                continue;
            anyCross = true;
            ScoredWord cross{word.at(p - 1), 0, 1};
            WordMultiplier multiplier;
            auto addSquare = [&](Square r, QChar letter, bool blank) {
                cross.letterPoints += letterPointsAt(pos, r, letter, blank);
                multiplier.update(premiumsAt(r.col, r.row).word);
            };
            addSquare(q, word.at(p - 1), newBlank[p] || isBlankAt(pos, q));
            QString head;
            for (Square r = q; d.across(r) >= 2 && holdsLetter(pos, d.acrossFrom(r, -1));) {
                r = d.acrossFrom(r, -1);
                head.prepend(pos.SG[r.col][r.row]);
                addSquare(r, pos.SG[r.col][r.row], isBlankAt(pos, r));
            }
            cross.text.prepend(head);
            for (Square r = q; d.across(r) <= 14 && holdsLetter(pos, d.acrossFrom(r, +1));) {
                r = d.acrossFrom(r, +1);
                cross.text.append(pos.SG[r.col][r.row]);
                addSquare(r, pos.SG[r.col][r.row], isBlankAt(pos, r));
            }
            cross.multiplier = multiplier.value();
            switch (dict::checkCrossWord(words, cross.text)) {
            case dict::Lookup::Found:
                break;
            case dict::Lookup::Missing:
                // Announced, and the window closes; the move itself runs to its end.
                v.missing.push_back({true, dict::dictionaryFileName(cross.text.size())});
                break;
            case dict::Lookup::NotFound:
                return refused(v, Refusal::CrossWord, CrossMissing);
            }
            v.words.push_back(cross);
        }

        // Connection: through a cross-word, or by containing a tile of the board.
        if (!anyCross && emptyPositions.size() == length)
            return refused(v, Refusal::NoContact, NoContact);
        if (emptyPositions.isEmpty())
            return refused(v, Refusal::NoNewTile, NoContact);

        ScoredWord main{word, 0, 1};
        WordMultiplier multiplier;
        for (int p = 1; p <= length; ++p) {
            const Square q = d.position(start, p);
            main.letterPoints +=
                letterPointsAt(pos, q, word.at(p - 1), newBlank[p] || isBlankAt(pos, q));
            multiplier.update(premiumsAt(q.col, q.row).word);
        }
        main.multiplier = multiplier.value();
        v.words.push_back(main);
    }

    for (const ScoredWord& w : v.words)
        v.total += w.points();
    if (removeTiles(pos.rack, v.tiles).isEmpty())
        v.bonus = FullRackBonus;
    v.total += v.bonus;
    return v;
}

} // namespace move
