// The results sheet of a session (or of a group), from the server's results JSON: one line per
// player in ranking order, the club sheet's columns (rank, number, name, each turn's points, total,
// gap to the tops), as CSV (";", UTF-8, a header line) and as HTML (names escaped).
#pragma once

#include "clubclient/Messages.h"

#include <QJsonObject>

namespace clubclient {

struct ResultsSheet {
    QString title;
    QList<Top> turns;
    QList<Ranked> ranking;
    int topsTotal = 0;
    bool group = false; // a group's ranking: a column for each player's session

    static ResultsSheet fromJson(const QJsonObject& results);
    // The points of `player` at each turn (0 where no answer), in turn order.
    QList<int> pointsOf(int player, const QString& session = {}) const;
    QByteArray csv() const;
    QString html() const;
};

} // namespace clubclient
