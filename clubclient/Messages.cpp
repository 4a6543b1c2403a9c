/*
 * Turns the server's JSON into plain values, and typed text into words, coordinates and URLs. A
 * missing or mistyped field raises no error: it reads as an empty string, 0, false or an empty
 * list, so callers must judge by content. Times without a zone are taken as UTC, and a turn keeps
 * the clock difference so that its countdown follows the server.
 */
#include "clubclient/Messages.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QTimeZone>

namespace clubclient {

namespace {

// setTimeSpec relabels the time without converting it: 20:00 with no zone becomes 20:00 UTC. Text
// that doesn't parse gives an invalid date, which the callers test for.
QDateTime instant(const QJsonValue& v) {
    QDateTime t = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    if (t.timeSpec() == Qt::LocalTime)
        t.setTimeSpec(Qt::UTC); // no zone written: the contract speaks UTC
    return t;
}

} // namespace

// With the server 2 s ahead, a local 10:00:00 is 10:00:02 there, so a deadline of 10:00:30 leaves
// 28000 ms. No valid deadline counts as no time left.
qint64 Turn::msLeft(const QDateTime& localNow) const {
    if (!deadline.isValid())
        return 0;
    const qint64 serverNow = localNow.toMSecsSinceEpoch() + clockOffsetMs;
    return std::max<qint64>(0, deadline.toMSecsSinceEpoch() - serverNow);
}

// Call it as the message arrives: localNow is compared with the server's time, so a late call
// would skew the offset. Without a valid server_time the offset stays 0 and the local clock is
// used as it is.
Turn Turn::fromJson(const QJsonObject& o, const QDateTime& localNow) {
    Turn t;
    t.session = o.value(u"session").toString();
    t.turn = o.value(u"turn").toInt();
    t.draw = o.value(u"draw").toString();
    t.kept = o.value(u"kept").toString();
    for (const QJsonValue& r : o.value(u"rejected").toArray())
        t.rejected << r.toString();
    for (const QJsonValue& r : o.value(u"board").toArray())
        t.board << r.toString();
    t.deadline = instant(o.value(u"deadline"));
    t.seconds = o.value(u"seconds").toInt();
    const QDateTime server = instant(o.value(u"server_time"));
    if (server.isValid())
        t.clockOffsetMs = server.toMSecsSinceEpoch() - localNow.toMSecsSinceEpoch();
    return t;
}

Ack Ack::fromJson(const QJsonObject& o) {
    Ack a;
    a.turn = o.value(u"turn").toInt();
    a.word = o.value(u"word").toString();
    a.coord = o.value(u"coord").toString();
    // The key's presence is what counts: legal reads as false both for a refused word and for an
    // answer not judged.
    a.judged = o.contains(u"legal");
    a.legal = o.value(u"legal").toBool();
    a.points = o.value(u"points").toInt();
    a.reason = o.value(u"reason").toString();
    return a;
}

// Keeps the server's order. The values are positional and must follow the order of Ranked's
// fields.
QList<Ranked> rankingFromJson(const QJsonValue& v) {
    QList<Ranked> list;
    for (const QJsonValue& e : v.toArray()) {
        const QJsonObject r = e.toObject();
        list.append({r.value(u"rank").toInt(), r.value(u"player").toInt(),
                     r.value(u"name").toString(), r.value(u"total").toInt(),
                     r.value(u"gap").toInt(), r.value(u"session").toString()});
    }
    return list;
}

Top Top::fromJson(const QJsonObject& o) {
    Top t;
    t.session = o.value(u"session").toString();
    t.turn = o.value(u"turn").toInt();
    const QJsonObject top = o.value(u"top").toObject();
    t.points = top.value(u"points").toInt();
    t.word = top.value(u"word").toString();
    t.coord = top.value(u"coord").toString();
    t.ways = top.value(u"ways").toInt();
    for (const QJsonValue& e : o.value(u"answers").toArray()) {
        const QJsonObject a = e.toObject();
        t.answers.append({a.value(u"player").toInt(), a.value(u"name").toString(),
                          a.value(u"word").toString(), a.value(u"coord").toString(),
                          a.value(u"points").toInt()});
    }
    t.ranking = rankingFromJson(o.value(u"ranking"));
    t.topsTotal = o.value(u"tops_total").toInt();
    return t;
}

// The coordinate is a letter A to O and a number 1 to 15, in either order. The anchors refuse H16,
// where a 6 would be left over; the letter check then refuses words such as PA1ES.
std::optional<Written> parseWritten(const QString& text) {
    static const QRegularExpression form(QStringLiteral(
        "^\\s*(\\S+)\\s+((?:[A-Oa-o](?:1[0-5]|[1-9]))|(?:(?:1[0-5]|[1-9])[A-Oa-o]))\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QString word = m.captured(1);
    for (QChar c : word)
        if (!c.isLetter())
            return std::nullopt;
    return Written{word, m.captured(2).toUpper()};
}

QUrl socketUrl(const QString& address) {
    QString a = address.trimmed();
    bool secure = false;
    if (a.startsWith(QLatin1String("https://"))) {
        secure = true;
        a = a.mid(8);
    } else if (a.startsWith(QLatin1String("http://"))) {
        a = a.mid(7);
    } else if (a.startsWith(QLatin1String("wss://"))) {
        secure = true;
        a = a.mid(6);
    } else if (a.startsWith(QLatin1String("ws://"))) {
        a = a.mid(5);
    }
    a = a.section(QLatin1Char('/'), 0, 0);
    QUrl url(QStringLiteral("%1://%2/ws").arg(secure ? "wss" : "ws", a));
    if (url.port() < 0)
        url.setPort(8950);
    return url;
}

// Built on socketUrl() so that both protocols share host and port. Tolerant mode keeps escapes
// already in the path, where decoded mode would escape their percent signs again.
QUrl httpUrl(const QString& address, const QString& path) {
    QUrl url = socketUrl(address);
    url.setScheme(url.scheme() == QLatin1String("wss") ? QStringLiteral("https")
                                                       : QStringLiteral("http"));
    url.setPath(path, QUrl::TolerantMode);
    return url;
}

// Takes the first IPv4 address found on an interface that is up and not loopback, in the order the
// system lists them.
QString roomAddress(int port) {
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        if (!(i.flags() & QNetworkInterface::IsUp) || (i.flags() & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& e : i.addressEntries())
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol)
                return QStringLiteral("%1:%2").arg(e.ip().toString()).arg(port);
    }
    return QStringLiteral("127.0.0.1:%1").arg(port);
}

} // namespace clubclient
