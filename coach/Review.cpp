// A recorded game replayed, and the finder's best moves of each of its positions.
#include "coach/Review.h"

#include "coach/Texts.h"
#include "finder/Finder.h"
#include "game/LetterTable.h"

#include <QDir>
#include <QSet>

#include <algorithm>

namespace coach {

namespace {

// The callers need two kinds of empty: a space on the board of letters, a null character on the
// board of blanks.
game::Board emptyBoard(QChar fill) {
    game::Board board;
    for (auto& column : board)
        column.fill(fill);
    return board;
}

// Squares count from 1 to 15 on both axes. replay() asks this before it indexes a board with
// values taken from a record.
bool onBoard(int col, int row) {
    return col >= 1 && col <= 15 && row >= 1 && row <= 15;
}

} // namespace

// The rules must be those the game was played under, or findBest() would list moves that were not
// open to the player.
move::Rules rulesOf(const GameRecord& game) {
    return game.duplicate ? move::Rules::club() : move::Rules::own();
}

// Puts a duplicate game into the shape of a classic one so that replay and totals serve both. The
// move on the board is the top, while `points` and `sevenPlayed` come from the player's answer.
GameRecord fromDuplicate(const duplicate::Record& record) {
    GameRecord game;
    game.version = record.version;
    game.started = record.started;
    // All finished games become Bag; the real reason survives only as text in `ended`, which
    // endText() prefers.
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
        // The number of rejected draws named depends on the draw rule: a hundred under Append, a
        // thousand otherwise.
        d.ended = record.drawRule == duplicate::Game::DrawRule::Append
                      ? QStringLiteral("cent tirages rejetés")
                      : QStringLiteral("mille tirages rejetés");
        break;
    case duplicate::Game::End::None:
        break;
    }
    game.duplicate = d;
    game.wordList = record.wordList;
    for (const duplicate::Turn& t : record.turns) {
        MoveRecord m;
        // Without a top the word stays empty and the best is 0 points. replay() then lays nothing
        // for the turn and topText() shows a dash.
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
        // An empty answer is how playedText() recognises a turn without a reply.
        m.answer = t.answer.given ? t.answer.word : QString();
        m.answerAt = t.answer.given ? t.answer.coordinate : QString();
        m.answerLegal = t.answer.given && t.answer.legal;
        // A refused answer is kept as written but scores 0, so the whole best counts as lost.
        m.points = m.answerLegal ? t.answer.points : 0;
        m.sevenPlayed = m.answerLegal && t.answer.tilesLaid == 7;
        m.rejected = t.rejected;
        m.answerMs = t.answer.ms;
        game.moves << m;
    }
    return game;
}

// Tries the classic format, then the duplicate one. When both fail, the error is chosen by
// searching for the phrase fromJsonLines() builds for the kind "duplicate", so the two wordings
// must change together.
std::optional<GameRecord> readGameFile(const QString& path, QString* error) {
    QString classic;
    if (std::optional<GameRecord> game = RecordStore::readFile(path, &classic))
        return game;
    QString why;
    if (const std::optional<duplicate::Record> record =
            duplicate::RecordFolder::readFile(path, &why))
        return fromDuplicate(*record);
    // The classic reader names a duplicate record's kind; the duplicate reader then says what
    // is wrong with it.
    if (error)
        *error = classic.contains(QStringLiteral("une partie « duplicate »")) ? why : classic;
    return std::nullopt;
}

// Lays the moves one after the other on a pair of boards: the letters, and which of them are
// blanks. Each step keeps a copy of both as they stood before its move.
GameReview replay(const GameRecord& game) {
    GameReview review;
    review.game = game;
    review.rules = rulesOf(game);
    game::Board letters = emptyBoard(QLatin1Char(' '));
    game::Board blanks = emptyBoard(QChar());
    for (qsizetype i = 0; i < game.moves.size(); ++i) {
        const MoveRecord& m = game.moves[i];
        ReviewStep step;
        step.number = static_cast<int>(i + 1);
        // Copied before the word is laid, because findBest() must search the position the player
        // faced.
        step.before = letters;
        step.blanks = blanks;
        step.move = m;
        for (qsizetype p = 0; p < m.word.size(); ++p) {
            const int col = m.horizontal ? m.col + int(p) : m.col;
            const int row = m.horizontal ? m.row : m.row + int(p);
            // A word running off the board is a damaged record: what lies on it is still shown.
            if (!onBoard(col, row))
                break;
            const QChar c = m.word.at(p);
            // A word includes letters already on the board, and only empty squares take a tile.
            // "CHATS" played over "CHAT" lays the S alone, and only that square goes into `laid`.
            if (game::isEmptySquare(letters[col][row])) {
                step.laid << game::Square{col, row};
                // The letter board holds capitals only; lower case, which marks a blank, moves to
                // the other board. "cHAT" on empty squares gives C, H, A, T, with "?" under the C.
                letters[col][row] = c.toUpper();
                if (c.isLower())
                    blanks[col][row] = QLatin1Char('?');
            }
        }
        review.steps << step;
    }
    // No search has run yet, so these totals rest on the best points the record holds.
    updateTotals(review);
    return review;
}

// Searches one position again and fills in that step alone. The totals are left as they were, so
// the caller runs updateTotals() afterwards. `index` must be a valid step.
void findBest(GameReview& review, qsizetype index, const dict::Lexicon& lexicon) {
    ReviewStep& step = review.steps[index];
    // Without the rack there is nothing to search; the step stays unlisted, and so `bestListed`
    // stays false for the review.
    if (step.move.rack.isEmpty())
        return;
    move::Position position;
    position.SG = step.before;
    position.SG2 = step.blanks;
    position.rack = step.move.rack;
    position.firstMove = index == 0;
    position.letterTable = game::standardLetterTable();
    const std::vector<finder::Play> plays =
        finder::Finder(lexicon).allMoves(position, review.rules);
    // The best words, each at its best place: one word in five places teaches little.
    step.bestMoves.clear();
    QSet<QString> words;
    for (const finder::Play& play : plays) {
        finder::Move m = finder::Finder::toMove(play);
        // Compared in capitals, so "CHEVAL" and "cHEVAL" count as one word. The first one met is
        // kept, which makes the finder's order decide the place shown.
        if (words.contains(m.word.toUpper()))
            continue;
        words.insert(m.word.toUpper());
        step.bestMoves << m;
        if (step.bestMoves.size() == BestMovesKept)
            break;
    }
    // Set even when no move was found: an empty list is then a result, and updateTotals() falls
    // back on the recorded best.
    step.bestKnown = true;
}

// The totals are made once after the last search, since each run goes over all the steps.
void findAllBest(GameReview& review, const dict::Lexicon& lexicon) {
    for (qsizetype i = 0; i < review.steps.size(); ++i)
        findBest(review, i, lexicon);
    updateTotals(review);
}

// Rebuilds each total and flag from the steps, so it can be run again after any search.
void updateTotals(GameReview& review) {
    int score = 0;
    int best = 0;
    // A review without steps has nothing listed, so it starts as false.
    bool allListed = !review.steps.isEmpty();
    QList<int> order;
    for (qsizetype i = 0; i < review.steps.size(); ++i) {
        ReviewStep& step = review.steps[i];
        const int top = step.bestKnown && !step.bestMoves.isEmpty() ? step.bestMoves.first().points
                                                                    : step.move.bestPoints;
        // A move above the best (word lists that changed since) counts as the best.
        step.best = std::max(top, step.move.points);
        // Never negative, thanks to the maximum above. With a top of 24, a move of 18 loses 6,
        // while a move of 30 raises the best to 30 and loses 0.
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
    // Stable, so equal losses stay in the order of play: losses of 6, 0, 12 and 6 give the steps
    // 2, 0, 3.
    std::stable_sort(order.begin(), order.end(), [&review](int a, int b) {
        return review.steps[a].lost > review.steps[b].lost;
    });
    // Only shortens the list; a game with few losing moves flags fewer.
    if (order.size() > FlaggedMoves)
        order.resize(FlaggedMoves);
    for (int i : order)
        review.steps[i].flagged = true;
    // Indexes into `steps` from 0, the costliest first, not the step numbers, which start at 1.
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
    return s;
}

// Classic games come first, then the duplicate ones, not merged by date. A game without a move is
// left out silently, an unreadable file with its error.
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
            // summaryOf() does not set this. readListed() needs it to look in the duplicate
            // folder; without it the name would be sought among the classic records.
            list.games.last().duplicate = true;
        }
    }
    return list;
}

std::optional<GameRecord> readListed(const RecordStore& store, const GameSummary& summary,
                                     QString* error) {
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
    if (!game.duplicate)
        return QStringLiteral("Classique");
    if (game.duplicate->number == 0)
        return QStringLiteral("Duplicate, tirages personnels");
    return QStringLiteral("Duplicate n° %1").arg(game.duplicate->number);
}

QString endText(const GameRecord& game) {
    // Comes first because fromDuplicate() marks finished games as Bag, which would read "fin du
    // sac". An unfinished one has no text here and falls through to the switch.
    if (game.duplicate && !game.duplicate->ended.isEmpty())
        return game.duplicate->ended;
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

QString moveText(const finder::Move& move) {
    return QStringLiteral("%1 %2 %3")
        .arg(move.word, squareLabel(move.col, move.row, move.horizontal))
        .arg(move.points);
}

QString playedText(const MoveRecord& move) {
    return QStringLiteral("%1 %2").arg(move.word, squareLabel(move.col, move.row, move.horizontal));
}

// In a duplicate game the move's word is the top, so the player's own play has to come from the
// answer.
QString playedText(const GameRecord& game, const MoveRecord& move) {
    if (!game.duplicate)
        return playedText(move);
    if (move.answer.isEmpty())
        return QStringLiteral("pas de réponse");
    // The answer in the notation of the review's other moves ("H04" written reads "H4"); a
    // coordinate that cannot be read stays as it was written.
    const std::optional<duplicate::Placement> at = duplicate::parseCoordinate(move.answerAt);
    const QString written = QStringLiteral("%1 %2").arg(
        move.answer,
        at ? squareLabel(at->start.col, at->start.row, at->horizontal) : move.answerAt);
    return move.answerLegal ? written : QStringLiteral("refusé : %1").arg(written);
}

// Meant for duplicate moves, where word and best points both belong to the top. In a classic move
// the word is the player's and the points are the best move's.
QString topText(const MoveRecord& move) {
    if (move.word.isEmpty())
        return QStringLiteral("—");
    return QStringLiteral("%1 %2").arg(playedText(move)).arg(move.bestPoints);
}

QString rackText(const MoveRecord& move) {
    return move.rack.isEmpty() ? QStringLiteral("—") : move.rack;
}

} // namespace coach
