// A recorded game replayed, and the finder's best moves of each of its positions.
#include "coach/Review.h"

#include "coach/Texts.h"
#include "core/Move.h"
#include "core/Notation.h"
#include "core/Tiles.h"
#include "finder/Finder.h"
#include "game/LetterTable.h"
#include "libre/Judgement.h"

#include <QDir>
#include <QSet>

#include <algorithm>
#include <climits>
#include <cmath>

namespace coach {

namespace {

// Fills a grid column by column; squares are addressed as board[col][row]. The caller picks the
// fill because the letter grid and the blank grid mark an empty square differently.
game::Grid emptyBoard(QChar fill) {
    game::Grid board;
    for (auto& column : board)
        column.fill(fill);
    return board;
}

} // namespace

// Club rules cover games against the computer as well as duplicate games; a game with neither part
// gets the classic game's own rules. replay stores the result in the review, and findBest hands it
// to the finder for games that are not against the computer.
move::Rules rulesOf(const GameRecord& game) {
    return game.duplicate || game.libre ? move::Rules::club() : move::Rules::own();
}

// Turns are converted in order while a score per seat is summed alongside. That sum stands as the
// scores of an unfinished game; a finished record's own scores replace it.
GameRecord fromLibre(const libre::Record& record) {
    GameRecord game;
    game.version = libre::RecordVersion;
    game.started = record.started;
    game.wordList = record.wordList;
    LibreGame l;
    l.seed = record.seed;
    for (int s = 0; s < record.seats.size(); ++s) {
        l.seats << record.seats[s].name();
        // A negative l.me means that no human seat has been met yet, so the first human seat is
        // the player's even if others follow. With no human seat it stays negative, which later
        // code tests before treating a seat as the player's.
        if (record.seats[s].human && l.me < 0)
            l.me = s;
    }
    QList<int> scores(record.seats.size(), 0);
    for (const libre::Turn& t : record.turns) {
        MoveRecord m;
        m.seat = t.seat;
        m.rack = t.rack;
        m.bag = t.bag;
        switch (t.kind) {
        case libre::Turn::Kind::Move:
            m.word = t.move.word;
            m.col = t.move.col;
            m.row = t.move.row;
            m.horizontal = t.move.horizontal;
            m.tiles = t.move.tiles;
            m.points = t.move.points;
            // The test counts the move's tiles, not the letters of its word: an eight-letter word
            // made with seven tiles and one letter already on the board qualifies.
            m.sevenPlayed = t.move.tiles.size() == 7;
            break;
        case libre::Turn::Kind::Pass:
            m.passed = true;
            break;
        case libre::Turn::Kind::Exchange:
            m.exchanged = t.exchanged;
            break;
        }
        // t.seat indexes the list sized from record.seats, so it has to be a seat of this record.
        scores[t.seat] += m.points;
        game.moves << m;
    }
    // The final scores may differ from the sum of the turns, since the end of the game brings its
    // own gains and losses. They are therefore taken from the record and not computed.
    if (record.finished) {
        scores = record.scores;
        l.ended = record.end == libre::Game::End::Out ? QStringLiteral("fin des lettres")
                                                      : QStringLiteral("six tours sans points");
        game.end = GameEnd::Bag;
    }
    l.scores = scores;
    // With no human seat there is no index to look up, and the final score is 0.
    game.finalScore = l.me >= 0 ? scores.value(l.me) : 0;
    game.libre = l;
    return game;
}

// Each turn mixes two sources: the word, its place and its tiles come from the top, while the
// points come from the player's answer. replay therefore builds the board from the tops whatever
// the player answered. With a top of 80 and a legal answer of 62, the move holds bestPoints 80 and
// points 62, and updateTotals finds 18 lost.
GameRecord fromDuplicate(const duplicate::Record& record) {
    GameRecord game;
    game.version = record.version;
    game.started = record.started;
    // Any finished record becomes GameEnd::Bag, whatever ended it. The precise reason goes into
    // d.ended, which endText prefers over this value.
    game.end = record.finished() ? GameEnd::Bag : GameEnd::Unfinished;
    game.finalScore = record.score;
    DuplicateGame d;
    d.number = record.number;
    switch (record.end) {
    case duplicate::Game::End::Tiles:
        d.ended = QStringLiteral("fin des tirages");
        break;
    case duplicate::Game::End::NoMove:
        d.ended = QStringLiteral("un tirage sans coup");
        break;
    case duplicate::Game::End::Rejections:
        d.ended = record.drawRule == duplicate::Game::DrawRule::Append
                      ? QStringLiteral("cent tirages rejetés")
                      : QStringLiteral("mille tirages rejetés");
        break;
    case duplicate::Game::End::None:
        break;
    }
    if (record.club) {
        // The session name stands in for a missing title; kindText recognises a club game by this
        // text not being empty.
        d.clubTitle = record.club->title.isEmpty() ? record.club->session : record.club->title;
        for (const duplicate::ClubRanked& r : record.club->ranking)
            d.clubRanking << QStringLiteral("%1. %2 — %3 (%4)%5")
                                 .arg(r.rank)
                                 .arg(r.name)
                                 .arg(r.total)
                                 .arg(r.gap)
                                 .arg(r.player == record.club->player ? QStringLiteral(" ← vous")
                                                                      : QString());
        // This has to come after the switch on record.end, because it replaces the reason chosen
        // there.
        if (record.finished())
            d.ended = QStringLiteral("séance terminée");
    }
    game.duplicate = d;
    game.wordList = record.wordList;
    for (const duplicate::Turn& t : record.turns) {
        MoveRecord m;
        // Without a top the word stays empty, so replay lays nothing on the board for this turn
        // and topText shows a dash.
        if (t.hasTop) {
            m.word = t.top.word;
            m.col = t.top.col;
            m.row = t.top.row;
            m.horizontal = t.top.horizontal;
            m.tiles = t.topTiles;
            m.bestPoints = t.top.points;
        }
        m.rack = t.draw;
        m.sevenPossible = t.sevenPossible;
        m.answer = t.answer.given ? t.answer.word : QString();
        m.answerAt = t.answer.given ? t.answer.coordinate : QString();
        // A refused answer keeps its text and coordinate for display but scores 0 and cannot count
        // as a seven-tile play. A turn without an answer is treated as not legal too.
        m.answerLegal = t.answer.given && t.answer.legal;
        m.points = m.answerLegal ? t.answer.points : 0;
        m.sevenPlayed = m.answerLegal && t.answer.tilesLaid == 7;
        m.rejected = t.rejected;
        m.answerMs = t.answer.ms;
        game.moves << m;
    }
    return game;
}

// Tries the classic, duplicate and libre readers in turn and returns the first success. Each
// failure is kept in its own string, and *error is written only when all three have failed; error
// may be null. The choice of message relies on phrases found in the classic reader's text, so
// rewording them there makes the classic message the one shown.
std::optional<GameRecord> readGameFile(const QString& path, QString* error) {
    QString classic;
    if (std::optional<GameRecord> game = RecordStore::readFile(path, &classic))
        return game;
    QString why;
    if (const std::optional<duplicate::Record> record =
            duplicate::RecordFolder::readFile(path, &why))
        return fromDuplicate(*record);
    QString libreWhy;
    if (const std::optional<libre::Record> record = libre::readRecordFile(path, &libreWhy))
        return fromLibre(*record);
    // The classic reader names a duplicate or libre record's kind; that kind's reader then says
    // what is wrong with it.
    if (error)
        *error = classic.contains(QStringLiteral("une partie « duplicate »")) ? why
                 : classic.contains(QStringLiteral("une partie « libre »"))   ? libreWhy
                                                                              : classic;
    return std::nullopt;
}

// Walks the moves once, carrying two boards and the running scores forward, and gives each step a
// snapshot. The steps end up in the same order as game.moves, so an index into one is valid for
// the other.
GameReview replay(const GameRecord& game) {
    GameReview review;
    review.game = game;
    review.rules = rulesOf(game);
    // The two grids use different empty marks: a space in letters, a null QChar in blanks. The
    // same word walk below updates both, so they stay in step.
    game::Grid letters = emptyBoard(QLatin1Char(' '));
    game::Grid blanks = emptyBoard(QChar());
    QList<int> scores(game.libre ? game.libre->seats.size() : 0, 0);
    for (qsizetype i = 0; i < game.moves.size(); ++i) {
        const MoveRecord& m = game.moves[i];
        ReviewStep step;
        if (game.libre) {
            // A seat outside the list adds nothing to the scores, but its turn still gets a step.
            if (m.seat >= 0 && m.seat < scores.size())
                scores[m.seat] += m.points;
            // The end's gains and losses come with the last turn.
            step.scores = i + 1 == game.moves.size() && game.end != GameEnd::Unfinished
                              ? game.libre->scores
                              : scores;
        }
        step.number = static_cast<int>(i + 1);
        // Both boards are copied before the word is laid, since the finder must see the position
        // the player faced. Moving these lines below the walk would put the move's own tiles on
        // that board.
        step.before = letters;
        step.blanks = blanks;
        step.move = m;
        // A word running off the board is a damaged record: what lies on it is still shown.
        const game::Direction d =
            m.horizontal ? game::Direction::horizontal() : game::Direction::vertical();
        // Squares already holding a letter are skipped, so laid lists just the new tiles and an
        // older blank keeps its mark. A lower-case letter stands for a blank: in "JEuNASSE" the u
        // is stored as U in letters and as "?" in blanks, if its square was empty.
        core::walkSquares(m.word, {m.col, m.row}, d, [&](game::Square q, QChar c) {
            if (game::isEmptySquare(letters[q.col][q.row])) {
                step.laid << q;
                letters[q.col][q.row] = c.toUpper();
                if (c.isLower())
                    blanks[q.col][q.row] = QLatin1Char('?');
            }
        });
        review.steps << step;
    }
    // No finder has run yet, so these totals rest on the points stored in the record.
    updateTotals(review);
    return review;
}

namespace {

// The expert's judgement of a turn of a game against the computer, from what the player to play
// could know then.
void judgeLibre(const GameReview& review, ReviewStep& step, const dict::Lexicon& lexicon,
                const std::shared_ptr<const libre::Leaves>& leaves) {
    const MoveRecord& m = step.move;
    // The last argument is the number of opponents: the seats less the player to move, so 2 for a
    // game of three seats.
    const libre::Situation s = libre::situationOf(step.before, step.blanks, m.rack, m.bag,
                                                  int(review.game.libre->seats.size()) - 1);
    libre::Turn t;
    t.seat = m.seat;
    t.rack = m.rack;
    t.bag = m.bag;
    // A word takes precedence over exchanged tiles. When both are empty the turn keeps the kind it
    // was created with.
    if (!m.word.isEmpty()) {
        t.kind = libre::Turn::Kind::Move;
        t.move =
            core::Move{m.word, m.col, m.row, m.horizontal, m.points, int(m.tiles.size()), m.tiles};
    } else if (!m.exchanged.isEmpty()) {
        t.kind = libre::Turn::Kind::Exchange;
        t.exchanged = m.exchanged;
    }
    // The turn played is passed along with the position so that the assessment also weighs it;
    // updateTotals reads the equity given away from loss().
    step.expert = libre::assess(lexicon, leaves, s, &t, BestMovesKept);
    // Choices that are not moves have no place among bestMoves, so the list can be shorter than
    // the expert's, or empty when it prefers to exchange. For that reason updateTotals takes the
    // best points from expert->best and not from here.
    step.bestMoves.clear();
    for (const libre::Weighed& w : step.expert->best)
        if (w.kind == libre::Choice::Kind::Move)
            step.bestMoves << w.move;
    step.bestKnown = true;
}

} // namespace

void findBest(GameReview& review, qsizetype index, const dict::Lexicon& lexicon,
              const std::shared_ptr<const libre::Leaves>& leaves) {
    // index must be that of an existing step. The totals and flags are not refreshed here, so
    // whoever calls this for a single step has to run updateTotals afterwards, as findAllBest does
    // after its loop.
    ReviewStep& step = review.steps[index];
    // Without a rack there is nothing to search. bestKnown is left as it was, and while it is
    // false for one step the review's bestListed stays false.
    if (step.move.rack.isEmpty())
        return;
    if (review.game.libre)
        return judgeLibre(review, step, lexicon, leaves);
    move::Position position;
    position.SG = step.before;
    position.SG2 = step.blanks;
    position.rack = step.move.rack;
    position.firstMove = index == 0;
    position.letterTable = game::standardLetterTable();
    // The loop below keeps the first play met for each word, so it depends on the plays coming
    // best first: that first play is then the word's best place.
    const std::vector<finder::Play> plays =
        finder::Finder(lexicon).allMoves(position, review.rules);
    // The best words, each at its best place: one word in five places teaches little.
    step.bestMoves.clear();
    QSet<QString> words;
    for (const finder::Play& play : plays) {
        core::Move m = finder::Finder::toMove(play);
        // Comparing in upper case makes the same word one entry even when a blank stands for a
        // different letter: "JEuNASSE" and "JeUNASSE" count once.
        if (words.contains(m.word.toUpper()))
            continue;
        words.insert(m.word.toUpper());
        step.bestMoves << m;
        if (step.bestMoves.size() == BestMovesKept)
            break;
    }
    // Set even when no play was found: an empty list then means that the position has no move, not
    // that it is unknown.
    step.bestKnown = true;
}

void findAllBest(GameReview& review, const dict::Lexicon& lexicon,
                 const std::shared_ptr<const libre::Leaves>& leaves) {
    for (qsizetype i = 0; i < review.steps.size(); ++i)
        findBest(review, i, lexicon, leaves);
    // Run once after the loop, because the running totals and the flags depend on all the steps
    // together.
    updateTotals(review);
}

namespace {

// A turn of the judgement in the coach's words: « ZOUK H8 », « changer EEU », « passer ».
QString judgedText(const libre::JudgedTurn& t) {
    if (t.kind == libre::Choice::Kind::Move) {
        const core::Move m = finder::Finder::toMove(t.play);
        return m.word + QLatin1Char(' ') + core::coordinateText(m.col, m.row, m.horizontal);
    }
    return t.kind == libre::Choice::Kind::Exchange ? QStringLiteral("changer ") + t.exchange
                                                   : QStringLiteral("passer");
}

// The value is already in per cent and is rounded to the nearest whole number, so 41.6 reads "42
// %".
QString percentText(double v) {
    return QString::number(int(std::lround(v))) + QStringLiteral(" %");
}

// The champion's judgement of step `index`, a turn of the player, from what the player could
// know then, the game's lead and its run of scoreless turns included.
std::optional<ChanceLoss> chanceOf(const GameReview& review, qsizetype index,
                                   const dict::Lexicon& lexicon, const libre::Leaves* leaves) {
    // Rebuilds the position as the player met it, has it judged, then looks for the turn played
    // among the judged turns. The result is empty when nothing was judged or the played turn is
    // not found there. It expects a game of two seats with a known player, which findChances
    // checks first.
    const ReviewStep& step = review.steps[index];
    const MoveRecord& m = step.move;
    const LibreGame& g = *review.game.libre;
    libre::Situation s = libre::situationOf(step.before, step.blanks, m.rack, m.bag, 1);
    // step.scores already includes this turn, so the lead comes from the step before, or from
    // zeros on the first turn.
    const QList<int> before =
        index > 0 ? review.steps[index - 1].scores : QList<int>(g.seats.size(), 0);
    // 1 - g.me is the other seat, which holds only for seats 0 and 1. With scores of 120 for the
    // player and 95 for the opponent, the lead is 25.
    s.lead = before.value(g.me) - before.value(1 - g.me);
    // Counts back over both seats' turns until one that scored. If the turns before this one made
    // 24, 0 and 0 points, scoreless goes up by 2.
    for (qsizetype j = index - 1; j >= 0 && review.steps[j].move.points == 0; --j)
        ++s.scoreless;
    std::optional<finder::Play> play;
    if (!m.word.isEmpty())
        play = libre::playOfMove(
            core::Move{m.word, m.col, m.row, m.horizontal, m.points, int(m.tiles.size()), m.tiles});
    // The game's own seed is used so that the figures match those the coach gave during play.
    const libre::PositionJudgement j =
        play ? libre::judgePosition(s, lexicon, leaves, g.seed, &*play)
             : libre::judgePassOrExchange(s, lexicon, leaves, g.seed, m.exchanged);
    if (j.turns.isEmpty())
        return std::nullopt;
    // The order of exchanged tiles carries no meaning, so both sides are sorted before comparing:
    // "EEU" matches "UEE".
    const QString exchanged = core::sortedTiles(m.exchanged);
    const auto mine = std::find_if(j.turns.begin(), j.turns.end(), [&](const libre::JudgedTurn& t) {
        if (play)
            return t.same(*play);
        if (!m.exchanged.isEmpty())
            return t.kind == libre::Choice::Kind::Exchange &&
                   core::sortedTiles(t.exchange) == exchanged;
        return t.kind == libre::Choice::Kind::Pass;
    });
    if (mine == j.turns.end())
        return std::nullopt;
    ChanceLoss c;
    c.played = mine->win;
    // The first judged turn is taken as the champion's choice. ChanceLoss::lost clamps the
    // difference at 0, should the turn played show a higher chance.
    c.best = j.turns.front().win;
    if (play) {
        c.line = libre::chanceText(j, *play);
    } else {
        c.line = QStringLiteral("%1 : %2 de chances de gagner")
                     .arg(judgedText(*mine), percentText(mine->win));
        // The champion's choice is added only when it differs from the turn played; otherwise the
        // line would say the same thing twice.
        if (mine != j.turns.begin())
            c.line +=
                QStringLiteral(" ; %1 : %2").arg(judgedText(j.turns.front()), percentText(c.best));
    }
    return c;
}

} // namespace

void findChances(GameReview& review, const dict::Lexicon& lexicon,
                 const std::shared_ptr<const libre::Leaves>& leaves) {
    // chanceOf dereferences the libre part and finds the opponent as 1 - me, so these three
    // conditions are what make its calls valid.
    if (!review.game.libre || review.game.libre->seats.size() != 2 || review.game.libre->me < 0)
        return;
    for (qsizetype i = 0; i < review.steps.size(); ++i) {
        ReviewStep& step = review.steps[i];
        if (step.move.seat == review.game.libre->me && !step.move.rack.isEmpty())
            step.chances = chanceOf(review, i, lexicon, leaves.get());
    }
    // Needed for the flags to move from lost equity to lost win chance, since byChance is worked
    // out there.
    updateTotals(review);
}

// Recomputes the totals, flags and worst list from scratch, so it can be run again after any
// change to the steps. It reads what replay, findBest and findChances left in each step and runs
// no search itself. A review without steps counts as not fully listed.
void updateTotals(GameReview& review) {
    int score = 0;
    int best = 0;
    bool allListed = !review.steps.isEmpty();
    QList<int> order;
    // A game against the computer whose turns the champion weighed: the turns that gave away
    // the most win chance, not equity.
    review.byChance =
        review.game.libre && std::any_of(review.steps.begin(), review.steps.end(),
                                         [](const ReviewStep& s) { return s.chances.has_value(); });
    for (qsizetype i = 0; i < review.steps.size(); ++i) {
        ReviewStep& step = review.steps[i];
        if (review.game.libre) {
            // Only the player's turns count, and by the expert's equity: the points of its
            // choice, the equity given away.
            const bool mine = step.move.seat == review.game.libre->me;
            // The expert chooses by equity, not points, so its choice may score less than the turn
            // played and best can lie below the move's points. Without a judgement the turn's own
            // points stand in.
            step.best = step.expert && !step.expert->best.isEmpty()
                            ? step.expert->best.front().points()
                            : step.move.points;
            // Equity is fractional and is rounded here: a loss of 0.4 becomes 0 and is not
            // flagged, while 0.6 becomes 1.
            step.lost = mine && step.expert ? int(std::lround(step.expert->loss())) : 0;
            // The opponents' turns leave the running totals as they were, though their steps still
            // receive them.
            if (mine) {
                score += step.move.points;
                best += step.best;
            }
            step.scoreSoFar = score;
            step.bestSoFar = best;
            step.flagged = false;
            allListed = allListed && step.bestKnown;
            // With byChance set, a turn qualifies by its win chance lost, again rounded, so giving
            // away 0.4 per cent does not count. A turn of the player's without a judgement is left
            // out whatever its equity loss.
            if (review.byChance ? mine && step.chances && std::lround(step.chances->lost()) > 0
                                : step.lost > 0)
                order << int(i);
            continue;
        }
        const int top = step.bestKnown && !step.bestMoves.isEmpty() ? step.bestMoves.first().points
                                                                    : step.move.bestPoints;
        // A move above the best (word lists that changed since) counts as the best.
        step.best = std::max(top, step.move.points);
        // Never negative, because best was raised to at least the points played. A top of 42
        // against 30 played loses 12; a listed top of 28 against 30 played makes best 30 and loses
        // 0.
        step.lost = step.best - step.move.points;
        score += step.move.points;
        best += step.best;
        step.scoreSoFar = score;
        step.bestSoFar = best;
        step.flagged = false;
        allListed = allListed && step.bestKnown;
        if (step.lost > 0)
            order << int(i);
    }
    // The stable sort keeps equal losses in playing order, so the earlier turn is flagged first.
    // Reading chances without a test is valid here: with byChance set, only steps that have them
    // were put in order.
    std::stable_sort(order.begin(), order.end(), [&review](int a, int b) {
        if (review.byChance)
            return review.steps[a].chances->lost() > review.steps[b].chances->lost();
        return review.steps[a].lost > review.steps[b].lost;
    });
    // Cut after sorting, so the moves that stay are those that lost the most. Fewer remain when
    // fewer lost anything.
    if (order.size() > FlaggedMoves)
        order.resize(FlaggedMoves);
    for (int i : order)
        review.steps[i].flagged = true;
    review.worst = order;
    review.bestListed = allListed;
}

GameSummary summaryOf(const QString& fileName, const GameRecord& game) {
    GameSummary s;
    s.fileName = fileName;
    s.started = game.started;
    s.kind = kindText(game);
    s.score = game.score();
    s.share = game.share();
    s.moves = static_cast<int>(game.moves.size());
    s.sevenPlayed = game.sevenPlayed();
    s.sevenPossible = game.sevenPossible();
    s.end = game.end;
    s.wordList = game.wordList;
    if (game.libre) {
        const QList<int>& scores = game.libre->scores;
        // Without a human seat the first seat is taken as the player's, so that a spread can still
        // be worked out.
        const int me = std::max(0, game.libre->me);
        int other = INT_MIN;
        for (int i = 0; i < scores.size(); ++i)
            if (i != me)
                other = std::max(other, scores[i]);
        // INT_MIN marks that no other seat was found, and 0 is then subtracted in its place. With
        // 412 for the player against 377 and 350, the spread is 35.
        s.spread = scores.value(me) - (other == INT_MIN ? 0 : other);
        // Replaces the share set above: for these games the list's share column shows the points
        // difference.
        s.share = s.spread;
        s.result = QStringLiteral("%1 (%2)").arg(resultText(game), scoresText(game, scores));
    }
    return s;
}

// Reads the classic, duplicate and libre records in turn. An unreadable file adds its error and
// the reading goes on; a readable record without moves is left out with no error.
GameList listGames(const RecordStore& store) {
    GameList list;
    for (const QString& name : store.fileNames()) {
        QString error;
        const std::optional<GameRecord> game = store.read(name, &error);
        if (!game)
            list.errors << error;
        else if (!game->moves.isEmpty())
            list.games << summaryOf(name, *game);
    }
    const duplicate::RecordFolder folder(store.dataFolder());
    for (const QString& name : folder.fileNames()) {
        QString error;
        const std::optional<duplicate::Record> record =
            duplicate::RecordFolder::readFile(QDir(folder.folder()).filePath(name), &error);
        if (!record) {
            list.errors << error;
        } else if (!record->turns.isEmpty()) {
            list.games << summaryOf(name, fromDuplicate(*record));
            // summaryOf does not set this flag. readListed needs it to know which folder the bare
            // file name belongs to.
            list.games.last().duplicate = true;
        }
    }
    const QString libreFolder = libre::recordFolder(store.dataFolder());
    for (const QString& name : libre::recordNames(libreFolder)) {
        QString error;
        const std::optional<libre::Record> record =
            libre::readRecordFile(QDir(libreFolder).filePath(name), &error);
        if (!record) {
            list.errors << error;
        } else if (!record->turns.isEmpty()) {
            list.games << summaryOf(name, fromLibre(*record));
            list.games.last().libre = true;
        }
    }
    return list;
}

// The reverse of listGames: the summary's two flags choose the folder and reader, and a record
// that is not classic is converted again. A summary with neither flag is read from the store
// itself.
std::optional<GameRecord> readListed(const RecordStore& store, const GameSummary& summary,
                                     QString* error) {
    if (summary.libre) {
        const std::optional<libre::Record> record = libre::readRecordFile(
            QDir(libre::recordFolder(store.dataFolder())).filePath(summary.fileName), error);
        if (!record)
            return std::nullopt;
        return fromLibre(*record);
    }
    if (!summary.duplicate)
        return store.read(summary.fileName, error);
    const QString folder = duplicate::RecordFolder(store.dataFolder()).folder();
    const std::optional<duplicate::Record> record =
        duplicate::RecordFolder::readFile(QDir(folder).filePath(summary.fileName), error);
    if (!record)
        return std::nullopt;
    return fromDuplicate(*record);
}

QString kindText(const GameRecord& game) {
    if (game.libre) {
        QStringList levels;
        // Computer seats are named "ordi:" followed by their level; mid(5) drops those five
        // characters. Human seats are not listed.
        for (const QString& seat : game.libre->seats)
            if (seat.startsWith(QLatin1String("ordi:")))
                levels << seat.mid(5);
        if (levels.size() == 1)
            return QStringLiteral("Libre contre l'ordinateur (%1)").arg(levels.front());
        return QStringLiteral("Libre contre %1 ordinateurs (%2)")
            .arg(levels.size())
            .arg(levels.join(QStringLiteral(", ")));
    }
    if (!game.duplicate)
        return QStringLiteral("Classique");
    // The club title is tested before the number, so a club game is named by its club whatever its
    // number.
    if (!game.duplicate->clubTitle.isEmpty())
        return QStringLiteral("Club « %1 »").arg(game.duplicate->clubTitle);
    if (game.duplicate->number == 0)
        return QStringLiteral("Duplicate, tirages personnels");
    return QStringLiteral("Duplicate n° %1").arg(game.duplicate->number);
}

QString endText(const GameRecord& game) {
    // The specific reason stored by fromDuplicate or fromLibre wins over the general end value,
    // which for those games would just say that the bag ran out.
    if (game.duplicate && !game.duplicate->ended.isEmpty())
        return game.duplicate->ended;
    if (game.libre && !game.libre->ended.isEmpty())
        return game.libre->ended;
    switch (game.end) {
    case GameEnd::Bag:
        return QStringLiteral("fin du sac");
    case GameEnd::Stop:
        return QStringLiteral("arrêtée");
    case GameEnd::Unfinished:
        break;
    }
    return QStringLiteral("inachevée");
}

QString moveText(const core::Move& move) {
    return QStringLiteral("%1 %2 %3")
        .arg(move.word, squareLabel(move.col, move.row, move.horizontal))
        .arg(move.points);
}

QString playedText(const MoveRecord& move) {
    return QStringLiteral("%1 %2").arg(move.word, squareLabel(move.col, move.row, move.horizontal));
}

// In a duplicate game move.word is the top, so the player's own play has to be read from answer
// and answerAt.
QString playedText(const GameRecord& game, const MoveRecord& move) {
    if (game.libre)
        return QStringLiteral("%1 : %2").arg(seatText(game, move.seat), turnText(move));
    if (!game.duplicate)
        return playedText(move);
    if (move.answer.isEmpty())
        return QStringLiteral("pas de réponse");
    // The answer in the notation of the review's other moves ("H04" written reads "H4"); a
    // coordinate that cannot be read stays as it was written.
    const std::optional<core::Placement> at = core::parseCoordinate(move.answerAt);
    const QString written = QStringLiteral("%1 %2").arg(
        move.answer,
        at ? squareLabel(at->start.col, at->start.row, at->horizontal) : move.answerAt);
    return move.answerLegal ? written : QStringLiteral("refusé : %1").arg(written);
}

QString topText(const MoveRecord& move) {
    if (move.word.isEmpty())
        return QStringLiteral("—");
    // Shows bestPoints and not points, because in a duplicate game points belong to the player's
    // answer while the word is the top.
    return QStringLiteral("%1 %2").arg(playedText(move)).arg(move.bestPoints);
}

QString rackText(const MoveRecord& move) {
    return move.rack.isEmpty() ? QStringLiteral("—") : move.rack;
}

QString seatText(const GameRecord& game, int seat) {
    if (!game.libre)
        return {};
    const QStringList& seats = game.libre->seats;
    // value() yields an empty name for a seat outside the list, which is then worded like a human
    // seat instead of failing.
    const QString name = seats.value(seat);
    if (!name.startsWith(QLatin1String("ordi:")))
        return seat == game.libre->me ? QStringLiteral("Vous")
                                      : QStringLiteral("Joueur %1").arg(seat + 1);
    const QString level = name.mid(5);
    // Two computers of one level told apart by their seat.
    const QString title = level.left(1).toUpper() + level.mid(1);
    // The number is the seat's, counted from 1, not a rank among equals: two "ordi:club" seats at
    // indexes 1 and 2 read "Club 2" and "Club 3".
    return seats.count(name) > 1 ? QStringLiteral("%1 %2").arg(title).arg(seat + 1) : title;
}

QString turnText(const MoveRecord& move) {
    // Pass and exchange are tested before the word, since such turns carry no word and would
    // otherwise end as a dash.
    if (move.passed)
        return QStringLiteral("passe");
    if (!move.exchanged.isEmpty())
        return QStringLiteral("change %1").arg(move.exchanged);
    if (move.word.isEmpty())
        return QStringLiteral("—");
    return playedText(move);
}

QString scoresText(const GameRecord& game, const QList<int>& scores) {
    QStringList parts;
    for (int s = 0; s < scores.size(); ++s) {
        const QString who = seatText(game, s);
        // The player's name is lowered to "vous" because it stands inside a list; the computers'
        // names keep their capital.
        parts << QStringLiteral("%1 %2")
                     .arg(s == game.libre->me ? who.toLower() : who)
                     .arg(scores[s]);
    }
    return parts.join(QStringLiteral(", "));
}

QString resultText(const GameRecord& game) {
    if (!game.libre || game.libre->me < 0)
        return {};
    const QList<int>& scores = game.libre->scores;
    const int me = game.libre->me;
    int other = INT_MIN;
    for (int i = 0; i < scores.size(); ++i)
        if (i != me)
            other = std::max(other, scores[i]);
    // The player is measured against the best of the other seats, not their sum or the next seat.
    const int spread = scores.value(me) - other;
    // A negative spread prints its own minus sign, so a sign is added only for a positive one.
    if (game.end == GameEnd::Unfinished)
        return QStringLiteral("en cours : %1%2")
            .arg(spread > 0 ? QStringLiteral("+") : QString())
            .arg(spread);
    if (spread == 0)
        return QStringLiteral("égalité");
    // The loss is negated because its wording already says who lost: a spread of -12 reads "perdue
    // de 12".
    return spread > 0 ? QStringLiteral("gagnée de %1").arg(spread)
                      : QStringLiteral("perdue de %1").arg(-spread);
}

} // namespace coach
