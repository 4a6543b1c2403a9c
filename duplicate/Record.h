// The record of a duplicate game: a JSON-lines file of its own kind, written after every turn,
// from which an unfinished game is taken up again and the progress chart reads its share.
#pragma once

#include "duplicate/Game.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace duplicate {

// A club session played from this window: the session, the player's number and name, and the
// ranking as the server last gave it (the turns are the player's, each with the session's top).
struct ClubRanked {
    int rank = 0;
    int player = 0;
    QString name;
    int total = 0;
    int gap = 0;
};
struct ClubPart {
    QString session;
    QString title;
    int player = 0;
    QString name;
    QList<ClubRanked> ranking;
    int topsTotal = 0;
};

struct Record {
    int version = 0; // the format version read; 0 for one being played
    QDateTime started;
    std::uint32_t number = 0; // 0: a game of one's own draws
    int minutes = 0;          // time per move, 0: none
    bool training = false;    // a training game: its clock could be paused
    // How rejected draws went back: records without it were dealt under the first rule.
    Game::DrawRule drawRule = Game::DrawRule::Reshuffle;
    QList<Turn> turns;
    Game::End end = Game::End::None;
    int score = 0;
    int topSum = 0;
    QString wordList; // the imported list the game is played with; empty: the game's own
    std::optional<ClubPart> club; // a club session's game (never taken up again here)

    bool finished() const { return end != Game::End::None; }
    int share() const { return sharePercent(score, topSum); }
};

// What the game has played so far, as a record.
Record recordOf(const Game& game, const QDateTime& started, int minutes);

// Starts `game` as the recorded one and plays its turns again, up to the turn where it stopped.
// When a turn does not replay exactly, returns why in French (naming the turn), the game then
// standing at the last turn that fitted; empty when every turn fit.
QString resume(Game& game, const Record& record);

QByteArray toJsonLines(const Record& record);
// Reads a file's text back; on a damaged text returns nothing and a French reason.
std::optional<Record> fromJsonLines(const QByteArray& text, QString* reason);

// The folder of the duplicate records: `dataFolder`/duplicate, one file per game.
class RecordFolder {
  public:
    explicit RecordFolder(const QString& dataFolder);
    QString folder() const { return m_folder; }
    QString newFileName(const QDateTime& started) const;
    // Rewrites the game's file whole and atomically; an empty text on success, else the error.
    QString save(const QString& fileName, const Record& record) const;

    struct Loaded {
        QString fileName;
        Record record;
        QString unreadable; // unfinished() only: why the file could not be read (record empty)
    };
    // Every record of the folder, oldest first; the files that cannot be read are named in
    // `errors`.
    QList<Loaded> readAll(QStringList* errors = nullptr) const;
    // The names of the folder's record files, oldest first (what readAll reads).
    QStringList fileNames() const;
    // A record file anywhere; nothing, with the error to show, when it cannot be read.
    static std::optional<Record> readFile(const QString& path, QString* error);
    // The game started last, when it is unfinished: the one to offer again. A file that cannot
    // be read is given too, with the reason in `unreadable`: it may hold a game in progress,
    // and the player is told rather than silently offered a new game.
    std::optional<Loaded> unfinished() const;
    QString pathOf(const QString& fileName) const;

  private:
    QString m_folder;
};

// The finished games' shares for the progress chart, oldest first, each game once. The records
// are read once, off the interface thread, and games may finish meanwhile: one the read missed,
// or found unfinished, still counts, and once.
class FinishedShares {
  public:
    using Entries = QList<std::pair<QString, int>>; // record file name, share
    // The finished games of a data folder's records (safe off the interface thread).
    static Entries read(const QString& dataFolder);

    bool known() const { return m_known.has_value(); }
    bool reading() const { return m_reading; }
    void startReading() { m_reading = true; }
    void readDone(const Entries& read);
    // A game has just finished, its record written.
    void finished(const QString& fileName, int share);
    QList<int> shares() const;

  private:
    static void add(Entries& entries, const QString& fileName, int share);

    bool m_reading = false;
    std::optional<Entries> m_known;
    Entries m_meanwhile; // finished while the records were read
};

} // namespace duplicate
