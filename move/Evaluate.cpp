// The checks of a move in the order the player meets them, the cross-words and the points.
#include "move/Evaluate.h"

#include "dict/Check.h"
#include "game/LetterTable.h"
#include "move/RackTiles.h"
#include "move/Scoring.h"

#include <algorithm>
#include <optional>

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

bool holdsLetter(const Position& pos, Square q) {
    return pos.SG[q.col][q.row] != QLatin1Char(' ');
}

bool isBlankAt(const Position& pos, Square q) {
    return game::isBlankMark(pos.SG2[q.col][q.row]);
}

// The played word in its list: false, with the refusal in `v`, when the list does not hold it;
// a missing file is noted and the word goes on unchecked.
bool playedWordKnown(Verdict& v, const dict::WordList& words, const QString& word) {
    switch (dict::checkPlayedWord(words, word)) {
    case dict::Lookup::Found:
        return true;
    case dict::Lookup::Missing:
        // The player is warned and the word goes on unchecked.
        v.missing.push_back({false, dict::dictionaryFileName(word.size())});
        return true;
    case dict::Lookup::NotFound:
        v = refused(v, Refusal::UnknownWord, dict::UnknownWord, true);
        return false;
    }
    return true;
}

// A cross-word in its list: false, with the refusal in `v`, when the list does not hold it.
bool crossWordKnown(Verdict& v, const dict::WordList& words, const QString& text) {
    switch (dict::checkCrossWord(words, text)) {
    case dict::Lookup::Found:
        return true;
    case dict::Lookup::Missing:
        // Announced, and the window closes; the move itself runs to its end.
        v.missing.push_back({true, dict::dictionaryFileName(text.size())});
        return true;
    case dict::Lookup::NotFound:
        v = refused(v, Refusal::CrossWord, CrossMissing);
        return false;
    }
    return true;
}

// The board's character at index k along the line of `start` (" " off the board).
QChar lineAt(const Position& pos, Square start, Direction d, int k) {
    return (k >= 1 && k <= 15) ? pos.SG[d.at(start, k).col][d.at(start, k).row] : QChar(u' ');
}

// Whether a word of `length` letters from `start` lies on the board and is the whole run of
// letters on its line.
bool isWholeRun(const Position& pos, Square start, Direction d, int length) {
    const int first = d.start(start);
    const int line = d.across(start);
    const int last = first + length - 1;
    return line >= 1 && line <= 15 && first >= 1 && last <= 15 &&
           lineAt(pos, start, d, first - 1) == u' ' && lineAt(pos, start, d, last + 1) == u' ';
}

// The run of letters across the line through q, q holding `letter`: its text, and the squares of
// its other letters, those before q from the nearest, then those after it from the nearest.
struct CrossRun {
    QString text;
    std::array<Square, 15> others{};
    int count = 0;
};

CrossRun crossRunAt(const Position& pos, Direction d, Square q, QChar letter) {
    CrossRun run{QString(letter)};
    QString head;
    for (Square r = q; d.across(r) >= 2 && holdsLetter(pos, d.acrossFrom(r, -1));) {
        r = d.acrossFrom(r, -1);
        head.prepend(pos.SG[r.col][r.row]);
        run.others[std::size_t(run.count++)] = r;
    }
    run.text.prepend(head);
    for (Square r = q; d.across(r) <= 14 && holdsLetter(pos, d.acrossFrom(r, +1));) {
        r = d.acrossFrom(r, +1);
        run.text.append(pos.SG[r.col][r.row]);
        run.others[std::size_t(run.count++)] = r;
    }
    return run;
}

// The word as the player writes it under club rules: a lower-case letter a..z stands for a blank
// (on a new square), every other character is read as it is.
struct WrittenWord {
    QString letters;              // capitals where the player wrote a..z
    std::array<bool, 16> lower{}; // position 1..15 written in lower case
};

WrittenWord readWritten(const QString& word) {
    WrittenWord w;
    w.letters = word;
    for (qsizetype i = 0; i < word.size() && i < 15; ++i) {
        const char16_t u = word.at(i).unicode();
        if (u >= u'a' && u <= u'z') {
            w.letters[i] = QChar(char16_t(u - u'a' + u'A'));
            w.lower[std::size_t(i) + 1] = true;
        }
    }
    return w;
}

// Club rules: the tiles the player names, a blank for each lower-case letter on a new square and
// the letter's own tile for every other one; nothing when the rack does not hold them.
std::optional<QString> takeNamedTiles(const QString& rack, const WrittenWord& w,
                                      const QList<int>& positions) {
    QString left = rack;
    QString tiles;
    for (int p : positions) {
        const QChar tile = w.lower[std::size_t(p)] ? QChar(u'?') : w.letters.at(p - 1);
        const qsizetype at = left.indexOf(tile);
        if (at < 0)
            return std::nullopt;
        tiles += tile;
        left.remove(at, 1);
    }
    return tiles;
}

// The tiles the move takes from the rack for the new squares at `positions`, one per square in
// word order, "?" for a blank; nothing when the rack does not hold them.
std::optional<QString> takeFromRack(const Position& pos, const WrittenWord& w,
                                    const QList<int>& positions, const Rules& rules) {
    if (rules.playerNamesBlanks)
        return takeNamedTiles(pos.rack, w, positions);
    const TileTaking taking = takeTiles(pos.rack, w.letters, positions);
    if (!taking.ok)
        return std::nullopt;
    return taking.tiles;
}

// A word's score, square by square: a letter's value (none for a blank) with its square's
// premiums when the rules count them there.
class WordScore {
  public:
    WordScore(const Position& pos, const Rules& rules) : m_pos(pos), m_rules(rules) {}

    void add(Square q, QChar letter, bool blank, bool isNew) {
        const int value = blank ? 0 : std::max(0, game::letterValue(m_pos.letterTable, letter));
        if (!isNew && !m_rules.premiumsUnderOldTiles) {
            m_word.letterPoints += value;
            return;
        }
        const Premiums premiums = premiumsAt(m_rules, q.col, q.row);
        m_word.letterPoints += value * premiums.letter;
        m_word.multiplier = wordFactorAfter(m_rules, m_word.multiplier, premiums.word);
    }
    ScoredWord done(const QString& text, int firstWordFactor = 1) {
        m_word.text = text;
        m_word.multiplier *= firstWordFactor;
        return m_word;
    }

  private:
    const Position& m_pos;
    const Rules& m_rules;
    ScoredWord m_word{QString(), 0, 1};
};

} // namespace

Verdict evaluate(const Position& pos, const Candidate& cand, const dict::WordList& words,
                 Rules rules) {
    Verdict v;
    const int length = static_cast<int>(cand.word.size());
    const Direction d = cand.direction;
    const Square start = cand.start;

    if (length == 0)
        return refused(v, Refusal::EmptyWord, EmptyWord);
    if (length < 2 || length > (pos.firstMove ? 7 : 15))
        return refused(v, Refusal::Length, pos.firstMove ? FirstLength : LaterLength, true);
    // Where the player names the blanks, a lower-case letter is a blank standing for its capital.
    const WrittenWord written =
        rules.playerNamesBlanks ? readWritten(cand.word) : WrittenWord{cand.word, {}};
    const QString& word = written.letters;
    if (!playedWordKnown(v, words, word))
        return v;

    // The word must be the whole run of letters on its line, lie on the board and agree with
    // the letters already there.
    QList<int> emptyPositions;
    std::array<bool, 16> onBoard{};
    if (pos.firstMove) {
        for (int p = 1; p <= length; ++p)
            emptyPositions << p;
    } else {
        if (!isWholeRun(pos, start, d, length))
            return refused(v, Refusal::Ends, LaterPlace);
        bool overlap = false;
        for (int p = 1; p <= length; ++p) {
            const QChar there = lineAt(pos, start, d, d.start(start) + p - 1);
            if (there == u' ')
                emptyPositions << p;
            else if (there != word.at(p - 1))
                overlap = true;
            else
                onBoard[std::size_t(p)] = true;
        }
        if (overlap)
            return refused(v, Refusal::Overlap, Overlap);
    }
    const std::optional<QString> tiles = takeFromRack(pos, written, emptyPositions, rules);
    if (!tiles)
        return refused(v, Refusal::Rack, NotOnRack, true);
    if (pos.firstMove) {
        const int along = d.start(start);
        if (d.across(start) != 8 || along < 9 - length || along > 8)
            return refused(v, Refusal::FirstPlace, FirstPlace);
    }
    v.tiles = *tiles;
    std::array<bool, 16> newBlank{};
    for (qsizetype i = 0; i < emptyPositions.size(); ++i) {
        const int p = emptyPositions.at(i);
        const Square q = d.position(start, p);
        v.newSquares.push_back(q);
        newBlank[std::size_t(p)] = v.tiles.at(i) == u'?';
        if (newBlank[std::size_t(p)])
            v.blankSquares.push_back(q);
    }
    auto blankAt = [&](int p, Square q) { return newBlank[std::size_t(p)] || isBlankAt(pos, q); };

    // Cross-words: the run of letters across the line through each square the rules check,
    // scored from that square outwards, before the square and then after it.
    bool anyCross = false;
    if (!pos.firstMove)
        for (int p = 1; p <= length; ++p) {
            const bool isNew = !onBoard[std::size_t(p)];
            if (!isNew && !rules.checkEveryRun)
                continue;
            const Square q = d.position(start, p);
            const bool before = holdsLetter(pos, d.acrossFrom(q, -1));
            const bool after = holdsLetter(pos, d.acrossFrom(q, +1));
            if (!before && !after)
                continue;
            anyCross = true;
            WordScore cross(pos, rules);
            cross.add(q, word.at(p - 1), blankAt(p, q), isNew);
            const CrossRun run = crossRunAt(pos, d, q, word.at(p - 1));
            for (int i = 0; i < run.count; ++i) {
                const Square r = run.others[std::size_t(i)];
                cross.add(r, pos.SG[r.col][r.row], isBlankAt(pos, r), false);
            }
            const ScoredWord scored = cross.done(run.text);
            if (!crossWordKnown(v, words, scored.text))
                return v;
            v.words.push_back(scored);
        }

    // Connection: through a cross-word, or by containing a tile of the board.
    if (!pos.firstMove && !anyCross && emptyPositions.size() == length)
        return refused(v, Refusal::NoContact, NoContact);
    if (emptyPositions.isEmpty())
        return refused(v, Refusal::NoNewTile, NoContact);

    WordScore main(pos, rules);
    for (int p = 1; p <= length; ++p) {
        const Square q = d.position(start, p);
        main.add(q, word.at(p - 1), blankAt(p, q), !onBoard[std::size_t(p)]);
    }
    const bool doubledWhole = pos.firstMove && !rules.centreIsDoubleWord;
    v.words.push_back(main.done(word, doubledWhole ? 2 : 1));

    for (const ScoredWord& w : v.words)
        v.total += w.points();
    if (earnsBonus(rules, int(v.tiles.size()), int(pos.rack.size())))
        v.bonus = FullRackBonus;
    v.total += v.bonus;
    return v;
}

} // namespace move
