// The coach's state for one run: the current game against the finder's best, the hint, the
// unseen tiles, the records and the texts the coach window and the runner show.
#pragma once

#include "coach/Record.h"
#include "coach/Unseen.h"
#include "core/Move.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace coach {

// One move as the window lists it.
struct MoveLine {
    QString word;      // capitals, a blank's letter in lower case
    QString square;    // as the board strips label it
    QString direction; // "horizontal" or "vertical"
    int points = 0;
    int tilesLaid = 0;
    QString text;             // "CHEVAL en H08, horizontal : 24 points"
    QString keeps;            // the rack tiles left after it, A–Z then "?"; empty when unknown
    bool needsHidden = false; // it lays a tile the rack does not show (end of the bag)
};

// A move as the window lists it; `rack` the whole rack it is played from (empty: unknown),
// `shownRack` the tiles the player can see (none: all of them).
MoveLine lineOf(const core::Move& move, const QString& rack = QString(),
                const std::optional<QString>& shownRack = std::nullopt);
// Said of a move that lays a tile the rack does not show.
extern const QString HiddenTileNote;
// Whether `move` lays a tile beyond those of `shownRack` (never when all are shown).
bool needsHiddenTile(const core::Move& move, const std::optional<QString>& shownRack);

struct GameTotals {
    int moves = 0;
    int score = 0;
    int best = 0; // sum of the best points of the positions played from
    int share = 100;
    int sevenPlayed = 0;
    int sevenPossible = 0;
};

// A past game for the progress chart.
struct PastGame {
    QDateTime started;
    int score = 0;
    int share = 100;
    int moves = 0;
    GameEnd end = GameEnd::Unfinished;
    bool hintUsed = false;
};

// Everything the coach window shows, as plain data and ready-made French texts.
struct CoachView {
    bool hasLastMove = false; // false before the first move of a game
    MoveLine yours;
    MoveLine best;
    int share = 100;
    QString verdict; // one line on your move against the best
    // The five best words of the position you played from, each at its best place.
    QList<MoveLine> topMoves;
    // Every move of that position in the finder's order, with its rack, for the full list.
    QList<core::Move> allMoves;
    QString rack;
    std::optional<QString> shownRack;
    std::optional<MoveLine> missedSeven; // a seven-tile move you could have played
    QString missedSevenText;

    QString hintText;       // what the hint button has shown for the current position
    bool hintReady = false; // the position's moves are known

    TileCounts unseen{};
    int unseenTotal = 0;

    GameTotals totals;
    QString totalsText;
    QString summary;     // the summary of the game that ended last; empty until one has
    QString recordError; // the record errors met so far, one line each; empty when none
};

class Coach {
  public:
    // Records go to `store`'s folder; the first game starts with newGame().
    explicit Coach(const RecordStore& store);

    // After each NewGame: a fresh record, no last move, the position's moves pending. A game
    // left without gameEnded() stays in its record as unfinished.
    void newGame(const QDateTime& started = QDateTime::currentDateTime());
    // The list the next game is played with, named in its record (empty: the game's own); a
    // game with no move played yet is played with it from its first move, and says so.
    void setWordList(const QString& name);

    // The finder's list for the position the player now faces, in the finder's order (the
    // hint reads it). Until it comes the position is pending.
    void setPositionMoves(const QList<core::Move>& sortedMoves);
    // The finder cannot work (a word-list file missing): no hint for this position.
    void setPositionUnavailable();

    // A committed move, the whole rack it was played from (hidden tiles included) and the
    // finder's list of that position (the best is its first; an empty list counts the move as
    // the best). Writes the record. The new position is pending until setPositionMoves().
    void movePlayed(const core::Move& played, const QString& tilesLaid, const QString& rack,
                    const QList<core::Move>& positionMoves);

    // The game ended by the end of the bag or by the stop button, with the game's Score.
    // Writes the record and makes the summary. A second call for the same game is ignored.
    void gameEnded(GameEnd how, int score);

    // The unseen tiles after each move and new game (see unseenTiles()).
    void setUnseen(const TileCounts& unseen);
    // The rack tiles the player sees in the position now faced; none: the whole rack shows.
    // Near the end of the bag the hint keeps to these, while a move is judged on the whole rack.
    void setShownRack(const std::optional<QString>& shownRack);

    // One press on the hint button: the best score, then also the word, then also its square
    // and direction, of the best move laying only tiles the player sees. Returns the text to
    // show. A press that shows something marks the game.
    QString pressHint();

    // The runner's `coach` block: the lines "last: …", "game: …", "unseen: …".
    QString stateBlock() const;

    CoachView view() const;
    GameTotals totals() const;
    const GameRecord& currentGame() const { return m_game; }

    // Past games for the chart, oldest first, the current game left out; the records are read
    // once, at the first call, and the games that end afterwards are added.
    QList<PastGame> history();

    // The records as the chart needs them, each game's file name with its line; slow with many
    // records, safe off the interface thread (it touches no coach).
    struct PastGames {
        QList<std::pair<QString, PastGame>> games; // oldest first
        QStringList errors;
    };
    static PastGames readPastGames(const RecordStore& store);
    // The records read off the interface thread, handed over: history() then reads nothing.
    // Ignored once the history is known.
    void setPastGames(const PastGames& read);
    bool historyKnown() const { return m_historyRead; }
    const RecordStore& store() const { return m_store; }

    // The record errors met so far, each reported once.
    const QStringList& recordErrors() const { return m_errors; }

  private:
    enum class Position { Pending, Known, Unavailable };

    void save();
    void awaitPosition();
    void report(const QString& key, const QString& error);
    void closeCurrentIntoHistory();
    QString summaryOf(const GameRecord& game) const;

    RecordStore m_store;
    GameRecord m_game;
    QString m_wordList;
    QString m_fileName; // empty until the game's first write
    bool m_gameOpen = false;
    bool m_closed = false; // ended, or replaced by a new game: in the history

    Position m_position = Position::Pending;
    QList<core::Move> m_positionMoves;
    int m_hintSteps = 0;
    QString m_hintText;

    std::optional<QString> m_positionShown; // the tiles the player sees; none: all

    // The last move and the list of its position, with its rack whole and as shown.
    std::optional<core::Move> m_lastPlayed;
    QList<core::Move> m_lastPositionMoves;
    QString m_lastRack;
    std::optional<QString> m_lastShown;

    TileCounts m_unseen{};
    QString m_summary;

    bool m_historyRead = false;
    QList<PastGame> m_history;
    // Games closed before the records were read in (file name, line): a read under way may miss
    // them, or find them half-written.
    QList<std::pair<QString, PastGame>> m_closedUnread;

    QStringList m_errors;
    QSet<QString> m_reported;
};

} // namespace coach
