// The coach's state: the current game against the finder's best, the hint, the records.
#include "coach/Coach.h"

#include "coach/Texts.h"

#include <algorithm>

namespace coach {

namespace {

// French keeps the singular for 0 as well as 1: `0 coup`, `1 coup`, `2 coups`.
QString movesText(int n) {
    return QStringLiteral("%1 %2").arg(n).arg(n > 1 ? QStringLiteral("coups")
                                                    : QStringLiteral("coup"));
}

// What is left of `rack` once `tiles` are taken; nothing when the rack does not hold them all.
std::optional<QString> without(QString rack, const QString& tiles) {
    // Each tile takes one copy, so duplicates count: `AABE` less `AB` leaves `AE`, while `AAA`
    // finds no third A and gives nothing.
    for (const QChar c : tiles) {
        const qsizetype at = rack.indexOf(c);
        if (at < 0)
            return std::nullopt;
        rack.remove(at, 1);
    }
    return rack;
}

// A plain sort would put `?` before the letters, as its character code is lower. `E?A` becomes
// `AE?`.
QString sortedTiles(QString tiles) {
    // A–Z, the blanks last.
    std::sort(tiles.begin(), tiles.end(),
              [](QChar a, QChar b) { return (a == u'?') != (b == u'?') ? b == u'?' : a < b; });
    return tiles;
}

// Reduces a game to its line in the history; score and share are worked out here, so the moves
// need not be kept.
PastGame pastOf(const GameRecord& game) {
    PastGame past;
    past.started = game.started;
    past.score = game.score();
    past.share = game.share();
    past.moves = static_cast<int>(game.moves.size());
    past.end = game.end;
    past.hintUsed = game.hintUsed;
    return past;
}

} // namespace

// Starts with a space because it is appended directly to a move's text.
const QString HiddenTileNote = QStringLiteral(" (avec une lettre cachée)");

// No shown rack means that the whole rack is visible, so nothing is hidden. With `AB` shown, a
// move laying `ABC` needs a hidden tile.
bool needsHiddenTile(const core::Move& move, const std::optional<QString>& shownRack) {
    return shownRack && !without(*shownRack, move.tiles);
}

MoveLine lineOf(const core::Move& m, const QString& rack, const std::optional<QString>& shownRack) {
    MoveLine line;
    line.word = m.word;
    line.square = squareLabel(m.col, m.row, m.horizontal);
    line.direction = directionText(m.horizontal);
    line.points = m.points;
    line.tilesLaid = m.tilesLaid;
    line.text = QStringLiteral("%1 en %2, %3 : %4")
                    .arg(m.word, line.square, line.direction, pointsText(m.points));
    // From rack `AEINRST`, laying `TRAIN` keeps `ES`. A rack that does not hold the move's tiles
    // gives an empty text, and with no rack at all `keeps` is left unset.
    if (!rack.isEmpty())
        line.keeps = sortedTiles(without(rack, m.tiles).value_or(QString()));
    line.needsHidden = needsHiddenTile(m, shownRack);
    return line;
}

Coach::Coach(const RecordStore& store)
    : m_store(store), m_unseen(unseenTiles(game::Grid{}, game::Grid{}, QString())) {}

// Shared by newGame() and movePlayed(). The unseen tiles and the shown rack are left alone; their
// setters replace them.
void Coach::awaitPosition() {
    // A new position: its moves are not known yet, and the hint starts again.
    m_position = Position::Pending;
    m_positionMoves.clear();
    m_hintSteps = 0;
    m_hintText.clear();
}

// A game still open goes into the history first, while m_game still holds it. The fields of the
// last move are reset too, so that view() shows nothing from the game before.
void Coach::newGame(const QDateTime& started) {
    if (m_gameOpen && !m_closed)
        closeCurrentIntoHistory();
    m_summary.clear(); // the last game's summary goes with it
    m_game = GameRecord{};
    m_game.started = started;
    m_game.wordList = m_wordList;
    // Makes the next save() ask for a new name; with the old one it would overwrite the previous
    // game's file.
    m_fileName.clear();
    m_gameOpen = true;
    m_closed = false;
    awaitPosition();
    m_lastPlayed.reset();
    m_lastPositionMoves.clear();
    m_lastRack.clear();
    m_lastShown.reset();
}

// The current game takes the new name only while it has no moves; after that its record keeps the
// list it began with, and the name serves the next game.
void Coach::setWordList(const QString& name) {
    m_wordList = name;
    if (m_gameOpen && !m_closed && m_game.moves.isEmpty())
        m_game.wordList = name;
}

// The list must come best first: pressHint() takes the first visible move as the best, and view()
// and movePlayed() rely on the same order in the list given with a played move.
void Coach::setPositionMoves(const QList<core::Move>& sortedMoves) {
    m_position = Position::Known;
    m_positionMoves = sortedMoves;
    if (m_hintSteps == 0)
        m_hintText.clear(); // "searching" is over
}

void Coach::setPositionUnavailable() {
    m_position = Position::Unavailable;
    m_positionMoves.clear();
}

// Records a move against the best of its position, opening a game if none is under way. The moves
// come as an argument, since the caller may deliver the event with a list of its own.
void Coach::movePlayed(const core::Move& played, const QString& tilesLaid, const QString& rack,
                       const QList<core::Move>& positionMoves) {
    if (!m_gameOpen || m_closed)
        newGame();
    // With no moves known, the played move stands as its own best, so it loses no points.
    const core::Move& best = positionMoves.isEmpty() ? played : positionMoves.first();
    MoveRecord record;
    record.word = played.word;
    record.col = played.col;
    record.row = played.row;
    record.horizontal = played.horizontal;
    record.tiles = tilesLaid;
    record.rack = rack;
    record.points = played.points;
    record.bestPoints = best.points;
    record.sevenPlayed = played.tilesLaid >= 7;
    // A seven-tile move that was played counts as possible even if the list is empty, so the
    // played count cannot exceed the possible one.
    record.sevenPossible =
        record.sevenPlayed || std::any_of(positionMoves.begin(), positionMoves.end(),
                                          [](const core::Move& m) { return m.tilesLaid >= 7; });
    // Must be read before awaitPosition() below sets the steps back to 0.
    record.hintUsed = m_hintSteps > 0;
    m_game.moves.append(record);

    m_lastPlayed = played;
    m_lastPositionMoves = positionMoves;
    m_lastRack = rack;
    // Kept apart because setShownRack() replaces m_positionShown for the next position, while
    // view() still describes this one.
    m_lastShown = m_positionShown;
    awaitPosition();
    save();
}

// A second end, or an end with no game open, is ignored, so a game enters the history once. m_game
// is kept afterwards, and totals() goes on showing the ended game until newGame().
void Coach::gameEnded(GameEnd how, int score) {
    if (!m_gameOpen || m_closed || how == GameEnd::Unfinished)
        return;
    m_game.end = how;
    m_game.finalScore = score;
    // A game with neither move nor hint gets no file. One with a hint alone already has a file
    // from pressHint(), which must learn how the game ended.
    if (!m_game.moves.isEmpty() || m_game.hintUsed)
        save();
    m_summary = summaryOf(m_game);
    closeCurrentIntoHistory();
}

void Coach::setUnseen(const TileCounts& unseen) {
    m_unseen = unseen;
}

void Coach::setShownRack(const std::optional<QString>& shownRack) {
    m_positionShown = shownRack;
}

// Each press on a known position tells more: first the points, then the word, then its place.
// While the moves are pending or unavailable, the press only sets a message: no step is counted
// and the game is not marked as helped.
QString Coach::pressHint() {
    switch (m_position) {
    case Position::Pending:
        m_hintText = QStringLiteral("Un instant, je cherche le meilleur coup…");
        return m_hintText;
    case Position::Unavailable:
        m_hintText = QStringLiteral("Pas d'indice : le dictionnaire est introuvable.");
        return m_hintText;
    case Position::Known:
        break;
    }
    // Stops at 3, so further presses repeat the full answer.
    m_hintSteps = std::min(3, m_hintSteps + 1);
    // Only what the player can see: a tile hidden at the end of the bag is never told of.
    const auto visible =
        std::find_if(m_positionMoves.begin(), m_positionMoves.end(),
                     [this](const core::Move& m) { return !needsHiddenTile(m, m_positionShown); });
    // Tested first, since an empty list also makes `visible` equal to end() and would give the
    // wrong message.
    if (m_positionMoves.isEmpty()) {
        m_hintText = QStringLiteral("Aucun mot ne peut être placé avec ce tirage.");
    } else if (visible == m_positionMoves.end()) {
        m_hintText =
            QStringLiteral("Aucun mot ne peut être placé avec les lettres que vous voyez.");
    } else {
        // May score less than the position's real best: if an 80-point move needs a hidden tile
        // and the next scores 42, the hint says 42, while movePlayed() still compares with 80.
        const core::Move& best = *visible;
        m_hintText = QStringLiteral("Le meilleur coup rapporte %1").arg(pointsText(best.points));
        if (m_hintSteps == 1)
            m_hintText += QLatin1Char('.');
        else if (m_hintSteps == 2)
            m_hintText += QStringLiteral(" : %1.").arg(best.word);
        else
            m_hintText += QStringLiteral(" : %1 en %2, %3.")
                              .arg(best.word, squareLabel(best.col, best.row, best.horizontal),
                                   directionText(best.horizontal));
    }
    // Saved at once, even before the first move, so that the record keeps the hint if the game
    // goes no further. The flag limits this to one save a game.
    if (m_gameOpen && !m_closed && !m_game.hintUsed) {
        m_game.hintUsed = true;
        save();
    }
    return m_hintText;
}

GameTotals Coach::totals() const {
    GameTotals t;
    t.moves = static_cast<int>(m_game.moves.size());
    t.score = m_game.score();
    t.best = m_game.bestSum();
    t.share = sharePercent(t.score, t.best);
    t.sevenPlayed = m_game.sevenPlayed();
    t.sevenPossible = m_game.sevenPossible();
    return t;
}

// Three lines of plain text: the last move against its best, the game's totals, and the unseen
// tiles. Before any move the first reads `last: none`.
QString Coach::stateBlock() const {
    QString last = QStringLiteral("last: none");
    if (m_lastPlayed) {
        const core::Move& best =
            m_lastPositionMoves.isEmpty() ? *m_lastPlayed : m_lastPositionMoves.first();
        last = QStringLiteral("last: %1 | best: %2 | %3%")
                   .arg(moveCode(*m_lastPlayed), moveCode(best))
                   .arg(sharePercent(m_lastPlayed->points, best.points));
    }
    const GameTotals t = totals();
    const QString game = QStringLiteral("game: moves %1 score %2 best %3 | %4% | seven %5/%6")
                             .arg(t.moves)
                             .arg(t.score)
                             .arg(t.best)
                             .arg(t.share)
                             .arg(t.sevenPlayed)
                             .arg(t.sevenPossible);
    return last + QLatin1Char('\n') + game + QStringLiteral("\nunseen: ") + countsText(m_unseen);
}

// Builds everything the window shows from the current state and changes nothing. The last move's
// part is filled only once a move has been played in this game.
CoachView Coach::view() const {
    CoachView v;
    if (m_lastPlayed) {
        const core::Move& best =
            m_lastPositionMoves.isEmpty() ? *m_lastPlayed : m_lastPositionMoves.first();
        v.hasLastMove = true;
        // Passed without the shown rack, so the player's own move is not marked as needing a
        // hidden tile; the best move below can be.
        v.yours = lineOf(*m_lastPlayed, m_lastRack);
        v.best = lineOf(best, m_lastRack, m_lastShown);
        v.share = sharePercent(m_lastPlayed->points, best.points);
        // Compares points, not words, so another move with the same score is also praised. Playing
        // 24 when the best is 30 reports 6 points left.
        v.verdict = m_lastPlayed->points >= best.points
                        ? QStringLiteral("Bravo, c'était le meilleur coup !")
                        : QStringLiteral("Vous avez laissé %1 sur ce coup (%2 % du meilleur).")
                              .arg(pointsText(best.points - m_lastPlayed->points))
                              .arg(v.share);
        // One word in five places says less than five words: each word once, at its best.
        QSet<QString> words;
        // The list is best first, so a word's first appearance is its highest score: CHAT 30, CHAT
        // 28, RIZ 25 gives CHAT 30 and RIZ 25. Upper case makes spellings that differ only in case
        // count as one word.
        for (const core::Move& m : m_lastPositionMoves) {
            if (v.topMoves.size() == 5)
                break;
            const QString word = m.word.toUpper();
            if (words.contains(word))
                continue;
            words.insert(word);
            v.topMoves << lineOf(m, m_lastRack, m_lastShown);
        }
        v.allMoves = m_lastPositionMoves;
        v.rack = m_lastRack;
        v.shownRack = m_lastShown;
        // Looked for only when fewer than seven tiles were laid; the first match is the
        // best-scoring one.
        if (m_lastPlayed->tilesLaid < 7) {
            const auto seven = std::find_if(m_lastPositionMoves.begin(), m_lastPositionMoves.end(),
                                            [](const core::Move& m) { return m.tilesLaid >= 7; });
            if (seven != m_lastPositionMoves.end()) {
                v.missedSeven = lineOf(*seven, m_lastRack, m_lastShown);
                v.missedSevenText =
                    QStringLiteral("Vous pouviez placer vos sept lettres : %1%2.")
                        .arg(v.missedSeven->text,
                             v.missedSeven->needsHidden ? HiddenTileNote : QString());
            }
        }
    }
    v.hintText = m_hintText;
    v.hintReady = m_position == Position::Known;
    v.unseen = m_unseen;
    v.unseenTotal = totalOf(m_unseen);
    v.totals = totals();
    if (v.totals.moves == 0) {
        v.totalsText = QStringLiteral("Aucun coup joué pour l'instant.");
    } else {
        v.totalsText = QStringLiteral("%1 : %2 sur %3 (%4 % du meilleur). "
                                      "Coups de sept lettres joués / possibles : %5 / %6.")
                           .arg(movesText(v.totals.moves), pointsText(v.totals.score))
                           .arg(v.totals.best)
                           .arg(v.totals.share)
                           .arg(v.totals.sevenPlayed)
                           .arg(v.totals.sevenPossible);
    }
    v.summary = m_summary;
    v.recordError = m_errors.join(QLatin1Char('\n'));
    return v;
}

// Uses only the store it is given and no state of the coach, so reading is separate from
// setPastGames(), which takes the result in. An unreadable file adds its error and the rest are
// still read.
Coach::PastGames Coach::readPastGames(const RecordStore& store) {
    // A file at a time: only the chart's line of each game is kept.
    PastGames read;
    for (const QString& name : store.fileNames()) {
        QString error;
        if (const std::optional<GameRecord> game = store.read(name, &error))
            read.games.append({name, pastOf(*game)});
        else
            read.errors << error;
    }
    return read;
}

// Only the first call counts; a second would put every game in the history twice.
void Coach::setPastGames(const PastGames& read) {
    if (m_historyRead)
        return;
    m_historyRead = true;
    // The message is its own key, so the same text is reported once.
    for (const QString& error : read.errors)
        report(error, error);
    const auto closedUnread = [this](const QString& fileName) {
        return std::any_of(m_closedUnread.cbegin(), m_closedUnread.cend(),
                           [&fileName](const auto& closed) { return closed.first == fileName; });
    };
    // Files of the current game and of games closed before the reading are skipped, as are games
    // without moves. If g2 ended before the reading and g3 is under way, g1 comes from its file,
    // g2 from m_closedUnread below, and g3 joins when it closes.
    for (const auto& [fileName, past] : read.games) {
        if (fileName != m_fileName && past.moves > 0 && !closedUnread(fileName))
            m_history << past;
    }
    // The games that ended meanwhile, the last one included, as they ended.
    for (const auto& closed : std::as_const(m_closedUnread))
        m_history << closed.second;
    m_closedUnread.clear();
}

// Reads the files on the spot if setPastGames() has not been called yet, so the first call can be
// slow.
QList<PastGame> Coach::history() {
    if (!m_historyRead)
        setPastGames(readPastGames(m_store));
    return m_history;
}

void Coach::save() {
    // The name is chosen at the first save and kept, so later saves of the game go to the same
    // file.
    if (m_fileName.isEmpty())
        m_fileName = m_store.newFileName(m_game.started);
    const QString error = m_store.save(m_fileName, m_game);
    // One report for the folder: a folder that refuses one game refuses them all.
    if (!error.isEmpty())
        report(QStringLiteral("save:") + m_store.folder(), error);
}

// Errors are only added, and view() shows them all, so the key keeps a failure that repeats at
// each move from filling the window.
void Coach::report(const QString& key, const QString& error) {
    if (m_reported.contains(key))
        return;
    m_reported.insert(key);
    m_errors << error;
}

// The game is marked closed even without moves, but then it stays out of the history.
void Coach::closeCurrentIntoHistory() {
    m_closed = true;
    if (m_game.moves.isEmpty())
        return;
    // Before the history is read, the game waits with its file name, by which setPastGames()
    // recognises its file and avoids counting it twice.
    if (m_historyRead)
        m_history << pastOf(m_game);
    else
        m_closedUnread.append({m_fileName, pastOf(m_game)});
}

QString Coach::summaryOf(const GameRecord& game) const {
    const int n = static_cast<int>(game.moves.size());
    const QString how = game.end == GameEnd::Bag ? QStringLiteral("Partie terminée à la fin du sac")
                                                 : QStringLiteral("Partie arrêtée");
    // Leaves before the search for the best move below, which needs at least one move to point to.
    if (n == 0)
        return how + QStringLiteral(" sans aucun coup joué.");
    QStringList lines;
    lines << QStringLiteral("%1 : %2 en %3.").arg(how, pointsText(game.score()), movesText(n));
    lines << QStringLiteral("Les meilleurs coups auraient rapporté %1 : vous en avez fait %2 %.")
                 .arg(pointsText(game.bestSum()))
                 .arg(game.share());
    lines << QStringLiteral("Coups de sept lettres joués / possibles : %1 / %2.")
                 .arg(game.sevenPlayed())
                 .arg(game.sevenPossible());
    // Among moves with equal points, the earliest is named.
    const auto top = std::max_element(
        game.moves.begin(), game.moves.end(),
        [](const MoveRecord& a, const MoveRecord& b) { return a.points < b.points; });
    lines
        << QStringLiteral("Votre plus beau coup : %1, %2.").arg(top->word, pointsText(top->points));
    if (game.hintUsed)
        lines << QStringLiteral("Partie jouée avec l'aide d'un indice.");
    return lines.join(QLatin1Char('\n'));
}

} // namespace coach
