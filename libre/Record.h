// The record of a game against the computer: JSON lines of their own kind, « libre », rewritten
// whole after every turn: the seed, the seats, the word list, and each turn with the rack it was
// played from.
#pragma once

#include "libre/Game.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace libre {

// The newest format version, the one written; a newer one is refused.
inline constexpr int RecordVersion = 2;

// `wordList`: the imported list the game is played with, empty for the game's own.
QByteArray toJsonLines(const Game& game, const QDateTime& started, const QString& wordList = {});

// What a record holds, read back.
struct Record {
    QDateTime started;
    std::uint32_t seed = 0;
    QList<Seat> seats;
    QString wordList;
    QList<Turn> turns;
    bool finished = false;
    Game::End end = Game::End::None;
    QList<int> scores; // final, once finished
};
std::optional<Record> fromJsonLines(const QByteArray& text, QString* why = nullptr);

// The records' folder under the data folder.
QString recordFolder(const QString& dataFolder);
// A file name for a game started at `started`, not yet taken in `folder`.
QString newRecordName(const QString& folder, const QDateTime& started);
// The names of the record files of `folder`, oldest first; pipes, folders and broken links named
// like a record included, for the reader to name what it cannot read.
QStringList recordNames(const QString& folder);
// A record file anywhere; nothing, with the reason (the file named), when it cannot be read.
std::optional<Record> readRecordFile(const QString& path, QString* why);

// The game started last in `folder` when it was not finished: its record, or, when it cannot be
// read at all, why. Nothing when the last game ended or there is none.
struct Unfinished {
    QString fileName;
    std::optional<Record> record;
    QString unreadable;
};
std::optional<Unfinished> lastUnfinished(const QString& folder);

// The record's game dealt again on `game` and every turn replayed as it was played: an empty
// text when it replays exactly, else why not (then `game` is to be dropped).
QString resume(Game& game, const Record& record);

} // namespace libre
