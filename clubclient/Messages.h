// The club server's messages as values: what a turn, an acknowledgement, a top and a ranking
// carry, read from the JSON the server sends, and the small helpers both clients need.
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace clubclient {

struct Turn {
    QString session;
    int turn = 0;
    QString draw;
    QString kept;
    QStringList rejected;
    QStringList board; // 15 rows, row 1 first, "." for an empty square, lower case for a blank
    QDateTime deadline;
    int seconds = 0;
    // The server's clock less ours when the turn came: deadlines are the server's instants.
    qint64 clockOffsetMs = 0;

    // Time left by the server's clock, never below 0.
    qint64 msLeft(const QDateTime& localNow = QDateTime::currentDateTimeUtc()) const;
    static Turn fromJson(const QJsonObject& o,
                         const QDateTime& localNow = QDateTime::currentDateTimeUtc());
};

struct Ack {
    int turn = 0;
    QString word;
    QString coord;
    bool judged = false; // the session announces judgements: legal, points and reason are set
    bool legal = false;
    int points = 0;
    QString reason;
    static Ack fromJson(const QJsonObject& o);
};

struct Ranked {
    int rank = 0;
    int player = 0;
    QString name;
    int total = 0;
    int gap = 0;
    QString session; // a group's ranking names each player's session
};

struct PlayerAnswer {
    int player = 0;
    QString name;
    QString word; // empty: no answer
    QString coord;
    int points = 0;
};

struct Top {
    QString session;
    int turn = 0;
    int points = 0;
    QString word;
    QString coord;
    int ways = 0;
    QList<PlayerAnswer> answers;
    QList<Ranked> ranking;
    int topsTotal = 0;
    static Top fromJson(const QJsonObject& o);
};

QList<Ranked> rankingFromJson(const QJsonValue& v);

// "PAIES H4", "paiEs 4h": the word as typed (lower case marks a blank), the coordinate in
// capitals; nothing when it is not a word followed by a coordinate.
struct Written {
    QString word;
    QString coord;
};
std::optional<Written> parseWritten(const QString& text);

// What a player types or the arbiter is given: "192.168.1.5:8950", "http://host:port",
// "https://host:port" (then wss).
QUrl socketUrl(const QString& address);
QUrl httpUrl(const QString& address, const QString& path);
// The address players' devices reach: the server's port on this machine's first address of its
// local network (loopback when it has none).
QString roomAddress(int port);

} // namespace clubclient
