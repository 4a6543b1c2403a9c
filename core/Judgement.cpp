// The verdict of a move in a club-rules game and its reason in French.
#include "core/Judgement.h"

#include "core/Notation.h"
#include "dict/WordList.h"

#include <algorithm>

namespace core {

namespace {

// The first cross-word of `c` the list lacks, with its place ("EH (I6)"); empty when none.
QString missingCrossWord(const move::Position& pos, const move::Candidate& c,
                         const dict::WordList& words) {
    const bool across = c.direction.isHorizontal();
    for (int p = 1; p <= c.word.size(); ++p) {
        const game::Square q = c.direction.position(c.start, p);
        // Only a newly filled square can form a cross-word, so squares off the board or already
        // holding a letter are passed over.
        if (q.col < 1 || q.col > 15 || q.row < 1 || q.row > 15 || pos.SG[q.col][q.row] != u' ')
            continue;
        // The run through q the other way: along a column for a word across, else a row.
        auto letterAt = [&](int k) {
            const int col = across ? q.col : k;
            const int row = across ? k : q.row;
            // Anything beyond the edge reads as a space, which ends both searches below without a
            // separate bounds test.
            return k >= 1 && k <= 15 ? pos.SG[col][row] : QChar(u' ');
        };
        const int at = across ? q.row : q.col;
        // The square itself is still empty in the position, so the search looks at its neighbours
        // and widens from there. If neither side holds a letter, first and last stay equal and
        // there is no cross-word to check.
        int first = at;
        while (letterAt(first - 1) != u' ')
            --first;
        int last = at;
        while (letterAt(last + 1) != u' ')
            ++last;
        if (first == last)
            continue;
        QString text;
        // The new letter comes from the candidate, as the board does not have it yet. It is put in
        // capitals because a blank is written in lower case.
        for (int k = first; k <= last; ++k)
            text += k == at ? c.word.at(p - 1).toUpper() : letterAt(k);
        // The place names the cross-word's start and its own direction, not the move's. For a word
        // across row 8 with a letter above it at column 8, row 7, the run starts at row 7 and
        // reads 8G.
        if (dict::checkCrossWord(words, text) == dict::Lookup::NotFound)
            return QStringLiteral("%1 (%2)").arg(text, across ? coordinateText(q.col, first, false)
                                                              : coordinateText(first, q.row, true));
    }
    return {};
}

} // namespace

QString reasonOf(const move::Verdict& v, const move::Candidate& c, const move::Position& pos,
                 const dict::WordList& words, Holder holder) {
    using move::Refusal;
    switch (v.refusal) {
    case Refusal::None:
        return {};
    case Refusal::EmptyWord:
        return QStringLiteral("Entrez un mot.");
    case Refusal::Length:
        return QStringLiteral("Un mot a de 2 à 15 lettres (le premier, de 2 à 7).");
    case Refusal::UnknownWord:
        return QStringLiteral("« %1 » n'est pas dans la liste de mots.").arg(c.word.toUpper());
    case Refusal::Rack:
        // A player with their own rack gets this text at once; the hint about lower case below is
        // given only for a shared draw.
        if (holder == Holder::Rack)
            return QStringLiteral("Une lettre n'est pas sur votre chevalet.");
        // A lower-case letter asks for a blank: say so when the draw has none.
        if (!pos.rack.contains(u'?') &&
            std::any_of(c.word.begin(), c.word.end(), [](QChar l) { return l.isLower(); }))
            return QStringLiteral("Le tirage n'a pas de joker (minuscule = joker) : écrivez "
                                  "ses lettres en majuscules.");
        return QStringLiteral("Une lettre n'est pas dans le tirage.");
    case Refusal::FirstPlace:
        return QStringLiteral("Le premier mot doit couvrir la case centrale H8.");
    case Refusal::Ends:
        return QStringLiteral("Le mot doit tenir sur la grille et n'être ni précédé ni suivi "
                              "d'une lettre.");
    case Refusal::Overlap:
        return QStringLiteral("Le mot ne correspond pas aux lettres déjà posées.");
    case Refusal::CrossWord:
        // The verdict is not asked which cross-word failed, so the search is done again here from
        // the same position and word list. If it finds none, the general sentence below is used.
        if (const QString word = missingCrossWord(pos, c, words); !word.isEmpty())
            return QStringLiteral("Le mot croisé %1 n'est pas dans la liste de mots.").arg(word);
        return QStringLiteral("Un mot croisé n'est pas dans la liste de mots.");
    case Refusal::NoContact:
        return QStringLiteral("Le mot ne touche aucune lettre de la grille.");
    case Refusal::NoNewTile:
        return QStringLiteral("Le mot ne pose aucune lettre nouvelle.");
    }
    // Reached only for a refusal that no case above names.
    return QStringLiteral("Ce n'est pas un coup valable.");
}

// Judges without changing the board; laying an accepted move is a separate call to Board::lay(). A
// refused move keeps points and tilesLaid at 0 and carries a reason, while a legal one leaves the
// reason empty.
Judgement judge(const Board& board, const QString& tiles, const move::Candidate& candidate,
                const dict::WordList& words, Holder holder) {
    Judgement j;
    j.candidate = candidate;
    const move::Position pos = board.position(tiles);
    j.verdict = move::evaluate(pos, candidate, words, move::Rules::club());
    j.legal = j.verdict.accepted();
    if (j.legal) {
        j.points = j.verdict.total;
        j.tilesLaid = int(j.verdict.newSquares.size());
    } else {
        j.reason = reasonOf(j.verdict, candidate, pos, words, holder);
    }
    return j;
}

// For input that never reached the evaluation: legal stays false by default, and the verdict is a
// default one that says nothing about the move.
Judgement notAMove(const QString& reason, const move::Candidate& candidate) {
    Judgement j;
    j.candidate = candidate;
    j.reason = reason;
    return j;
}

} // namespace core
