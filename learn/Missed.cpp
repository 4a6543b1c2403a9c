// The words a game showed the player and the player did not find.
#include "learn/Missed.h"

#include "duplicate/Sheet.h"
#include "study/Drill.h"

#include <algorithm>

namespace learn {

// Turns a played turn into Missed entries, then words each card's question and judges the reply.
// missedInDuplicate and missedInLibre decide whether a turn taught anything and pass the better
// move to wordsOf, which widens a seven-tile move to its anagrams. missedInLibreRecord replays a
// recorded game and feeds it to missedInLibre one human turn at a time. Nothing is kept between
// calls, and the time stamp comes from the caller. The board letters are what remains of the word
// once each laid tile has struck out one letter.
QString boardLettersOf(const core::Move& move) {
    QString rest = move.word;
    for (QChar t : move.tiles) {
        // A laid blank is a lower-case letter of the word, any other tile its capital.
        const auto at = std::find_if(rest.begin(), rest.end(),
                                     [t](QChar c) { return t == u'?' ? c.isLower() : c == t; });
        // One letter goes per tile, so doubles come out right: ELLE laid with L and E leaves LE. A
        // tile without a match is passed over.
        if (at != rest.end())
            rest.erase(at, at + 1);
    }
    return rest;
}

namespace {

// A blank's lower-case letter becomes a capital here, so a word has the same spelling with or
// without a blank.
std::string capitals(const QString& word) {
    return word.toUpper().toStdString();
}

Missed missedOf(const std::string& word, const QString& draw, const QString& board,
                const QString& source, qint64 when) {
    return Missed{Missed::Kind::Word, word, draw, board, source, when};
}

} // namespace

std::vector<Missed> wordsOf(const core::Move& move, const QString& draw,
                            const study::Searches& searches, const QString& source, qint64 when) {
    const QString board = boardLettersOf(move);
    std::vector<Missed> out{missedOf(capitals(move.word), draw, board, source, when)};
    if (move.tilesLaid == 7) {
        std::string letters = move.tiles.toStdString() + capitals(board);
        for (const std::string& w : searches.anagrams(letters))
            if (w != out.front().word)
                out.push_back(missedOf(w, draw, board, source, when));
    }
    return out;
}

std::optional<Missed> refusedWord(const QString& typed, const QString& draw,
                                  const study::Searches& searches, const QString& source,
                                  qint64 when) {
    const auto word = study::readQuery(typed, study::Alphabet::Letters, 2, 15);
    // A word the list holds makes no card even if the answer was refused: the card would teach
    // that a good word is none.
    if (!word || searches.contains(*word))
        return std::nullopt;
    return Missed{Missed::Kind::NotAWord, *word, draw, {}, source, when};
}

std::vector<Missed> missedInDuplicate(const QList<duplicate::Turn>& turns, qsizetype index,
                                      const study::Searches& searches, qint64 when) {
    // Checked before both the access to turns[index] and keptBefore, which receive the same index.
    if (index < 0 || index >= turns.size())
        return {};
    const duplicate::Turn& t = turns[index];
    const QString draw = duplicate::announcedDraw(duplicate::keptBefore(turns, index), t.draw);
    std::vector<Missed> out;
    const duplicate::Answer& a = t.answer;
    if (a.given && !a.legal)
        if (auto refused = refusedWord(a.word, draw, searches, QStringLiteral("duplicate"), when))
            out.push_back(*refused);
    // Points decide, not the word: another word at the top's 80 points counts as found, 78 does
    // not. A refused answer is never found, so one turn can yield the refused word followed by the
    // top's words.
    const bool found = a.given && a.legal && t.hasTop && a.points >= t.top.points;
    if (t.hasTop && !found) {
        const std::vector<Missed> words =
            wordsOf(t.top, draw, searches, QStringLiteral("duplicate"), when);
        out.insert(out.end(), words.begin(), words.end());
    }
    return out;
}

std::vector<Missed> missedInLibre(const libre::Game& before, const libre::Turn& played,
                                  const study::Searches& searches, qint64 when) {
    // `before` must be the position as it stood before `played`, since both the advice and the
    // rack are read from it.
    if (!before.humanToPlay())
        return {};
    const libre::Choice expert = before.advice();
    // Any other kind of choice holds no word to ask for.
    if (expert.kind != libre::Choice::Kind::Move)
        return {};
    const core::Move m = finder::Finder::toMove(expert.play);
    // Only the words are compared: the right word played elsewhere on the board, or with its blank
    // on another letter, is not a miss.
    if (played.kind == libre::Turn::Kind::Move && played.move.word.toUpper() == m.word.toUpper())
        return {};
    return wordsOf(m, core::sortedTiles(before.rack(before.toPlay())), searches,
                   QStringLiteral("libre"), when);
}

std::vector<Missed> missedInLibreRecord(const libre::Record& record,
                                        std::shared_ptr<const dict::Lexicon> lexicon,
                                        std::shared_ptr<const libre::Leaves> leaves,
                                        const study::Searches& searches, qint64 when) {
    libre::Game game(std::move(lexicon), std::move(leaves));
    // The seed and the seats deal the recorded game again, so each rack comes from the replay.
    game.start(record.seed, record.seats);
    std::vector<Missed> out;
    for (const libre::Turn& turn : record.turns) {
        if (game.humanToPlay()) {
            // Must run before the replay below, which plays this turn and moves the game past the
            // position to judge.
            const std::vector<Missed> words = missedInLibre(game, turn, searches, when);
            out.insert(out.end(), words.begin(), words.end());
        }
        // Once a turn fails to replay, later ones would be judged on a wrong position; the words
        // gathered so far are still returned.
        if (!game.replay({turn}).isEmpty())
            break;
    }
    return out;
}

QString questionOf(const Missed& m) {
    if (m.kind == Missed::Kind::NotAWord)
        return QStringLiteral("%1 : est-ce un mot ?").arg(QString::fromStdString(m.word));
    const int length = int(m.word.size());
    if (m.board.isEmpty())
        return QStringLiteral("Avec %1 : le mot de %2 lettres que vous aviez manqué ?")
            .arg(m.draw)
            .arg(length);
    QStringList letters;
    for (QChar c : m.board)
        letters << QString(c.toUpper());
    // « et le I du plateau », « et les lettres I et S du plateau ».
    QString board = QStringLiteral("le ") + letters.front();
    // The last letter is taken off before the join, so I, S and T read « les lettres I, S et T ».
    if (letters.size() > 1) {
        const QString last = letters.takeLast();
        board =
            QStringLiteral("les lettres %1 et %2").arg(letters.join(QStringLiteral(", ")), last);
    }
    return QStringLiteral("Avec %1 et %2 du plateau : le mot de %3 lettres que vous aviez manqué ?")
        .arg(m.draw, board)
        .arg(length);
}

QString recallOf(const Missed& m) {
    if (m.kind == Missed::Kind::NotAWord)
        return QStringLiteral("vous aviez tenté %1, qui n’est pas un mot")
            .arg(QString::fromStdString(m.word));
    return QStringLiteral("vous aviez manqué %1 avec %2")
        .arg(QString::fromStdString(m.word), m.draw);
}

bool answers(const Missed& m, const QString& typed, const study::Searches& searches) {
    const auto word = study::readQuery(typed.trimmed(), study::Alphabet::Letters, 2, 15);
    if (!word)
        return false;
    if (*word == m.word)
        return true;
    // The letters are compared with the card's word, not with its draw, so a blank is held to the
    // letter it had there. MARIE can answer AIMER, both sorting to AEIMR, provided the list holds
    // it.
    return searches.contains(*word) && study::sortedDraw(*word) == study::sortedDraw(m.word);
}

} // namespace learn
