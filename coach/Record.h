// The record of each game, one JSON-lines file per game, and the folder that keeps them.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace coach {

struct MoveRecord {
    QString word; // capitals, a blank's letter in lower case
    int col = 0;  // start square
    int row = 0;
    bool horizontal = true;
    QString tiles; // the rack tiles the move laid, "?" for a blank
    int points = 0;
    int bestPoints = 0; // the best move of the position it was played from
    bool sevenPossible = false;
    bool sevenPlayed = false;
    bool hintUsed = false; // a hint was shown for this position
    // Every tile the player held, hidden end-of-bag tiles included, "?" for a blank; empty in a
    // version 1 record, which did not keep it.
    QString rack;

    // A duplicate game's turn (see DuplicateGame): the move above is the top laid on the board,
    // `points` those of the player's answer, `bestPoints` the top's, `rack` the draw. The answer
    // as written ("" when none came in time) and whether it was a move.
    QString answer = {};
    QString answerAt = {};
    bool answerLegal = false;
    QStringList rejected = {}; // the draws sent back before this one (not kept in this record)
    qint64 answerMs = 0;       // the time the answer took (not kept in this record)

    // A game against the computer's turn (see LibreGame): every seat's turns are moves of the
    // game, `seat` says whose (0-based); a pass or an exchange (its tiles put back) lays
    // nothing; `bag` the tiles in the bag before the turn.
    int seat = 0;
    bool passed = false;
    QString exchanged = {};
    int bag = 0;
};

// What a duplicate game adds to its review; duplicate games keep records of their own kind,
// never written through this one.
struct DuplicateGame {
    std::uint32_t number = 0; // 0: a game of one's own draws
    QString ended;            // how it ended, in French; empty while unfinished
    QString clubTitle;        // a club session's title; empty for a game played alone
    QStringList clubRanking;  // a club session's ranking, one line a player
};

// What a game against the computer (« Partie libre ») adds to its review; such games keep
// records of their own kind too.
struct LibreGame {
    std::uint32_t seed = 0;
    QStringList seats; // in turn order: "moi", "ordi:expert"…
    int me = -1;       // the player's seat, -1 when every seat was the computer's
    QList<int> scores; // by seat: final once ended, else so far
    QString ended;     // how it ended, in French; empty while unfinished
};

enum class GameEnd { Unfinished, Bag, Stop };

struct GameRecord {
    int version = 0; // the format version the record was read from; 0 for one being played
    QDateTime started;
    QList<MoveRecord> moves;
    GameEnd end = GameEnd::Unfinished;
    int finalScore = 0; // the score when the game ended; the sum of the points while it runs
    bool hintUsed = false;
    std::optional<DuplicateGame> duplicate; // set for a duplicate game
    std::optional<LibreGame> libre;         // set for a game against the computer
    QString wordList; // the imported list the game was played with; empty: the game's own

    int score() const; // finalScore once ended, else the sum of the points (a game against the
                       // computer: the player's score)
    int bestSum() const;
    int share() const; // per cent of the best, rounded as sharePercent
    int sevenPlayed() const;
    int sevenPossible() const;
};

// The newest format version, the one written.
inline constexpr int RecordVersion = 2;

// The file's text: a header line, a line per move, an end line once the game has ended.
QByteArray toJsonLines(const GameRecord& game);
// Reads a file's text back; on a damaged text returns nothing and a French reason.
std::optional<GameRecord> fromJsonLines(const QByteArray& text, QString* reason);

class RecordStore {
  public:
    // Records go to `dataFolder`/parties.
    explicit RecordStore(const QString& dataFolder);

    // $BRIVANE_DATA_DIR when set (the runner and the tests), else the user's data folder.
    static QString defaultDataFolder();

    QString folder() const { return m_folder; }
    // The data folder the records' folder lies in (where the duplicate records have theirs).
    QString dataFolder() const;

    // A file name for a game started at `started`, not yet taken in the folder.
    QString newFileName(const QDateTime& started) const;
    // Rewrites the game's file whole and atomically; an empty text on success, else the error
    // to show (French, with the file name and the reason).
    QString save(const QString& fileName, const GameRecord& game) const;

    struct Loaded {
        QString fileName;
        GameRecord game;
    };
    struct ReadResult {
        QList<Loaded> games; // oldest first
        QStringList errors;  // one per file that could not be read
    };
    // Every game of the folder; a file that cannot be read is left out with its error. A
    // folder that does not exist yet holds no game.
    ReadResult readAll() const;
    // The names of the folder's record files, oldest first (what readAll reads).
    QStringList fileNames() const;
    // One game of the folder, by its file name; nothing, with the error to show, when it cannot
    // be read.
    std::optional<GameRecord> read(const QString& fileName, QString* error) const;
    // A record file anywhere; nothing, with the error to show, when it cannot be read.
    static std::optional<GameRecord> readFile(const QString& path, QString* error);

  private:
    QString m_folder;
};

} // namespace coach
