// The record of a game against the computer: JSON lines of their own kind, « libre », rewritten
// whole after every turn: the seed, the seats, and each turn with the rack it was played from.
#pragma once

#include "libre/Game.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace libre {

QByteArray toJsonLines(const Game& game, const QDateTime& started);

// What a record holds, read back.
struct Record {
    std::uint32_t seed = 0;
    QList<Seat> seats;
    QList<Turn> turns;
    bool finished = false;
    QList<int> scores; // final, once finished
};
std::optional<Record> fromJsonLines(const QByteArray& text, QString* why = nullptr);

// A file name for a game started at `started`, not yet taken in `folder`.
QString newRecordName(const QString& folder, const QDateTime& started);

} // namespace libre
