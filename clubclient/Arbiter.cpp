/*
 * Drives a session over two WebSockets and HTTP. Public calls become JSON commands on the main
 * socket; the server's messages come back through received(), which stores the new state before
 * emitting a signal, so a slot can read the getters. connectTo() comes first, then create(); the
 * created reply brings the session and code that paper joins, slips and result requests rely on. A
 * dropped main socket is reopened by a timer until the session is over.
 */
#include "clubclient/Arbiter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>

namespace clubclient {

Arbiter::Arbiter(QObject* parent) : QObject(parent) {
    m_retry.setSingleShot(true);
    m_retry.setInterval(1000);
    connect(&m_retry, &QTimer::timeout, this, [this] { m_connection.open(socketUrl(m_address)); });
    connect(&m_connection, &Connection::opened, this, [this] {
        emit connectionChanged(true);
        // Back after a drop: the session is followed again.
        if (!m_session.isEmpty())
            m_connection.send({{"type", "watch"}, {"session", m_session}, {"arbiter", m_key}});
    });
    connect(&m_connection, &Connection::closed, this, [this] {
        emit connectionChanged(false);
        // m_over ends the retries once the ended message has come; create() clears it and so
        // allows them again.
        if (!m_address.isEmpty() && !m_over)
            m_retry.start();
    });
    connect(&m_connection, &Connection::received, this, &Arbiter::received);
    connect(&m_paperConnection, &Connection::received, this, [this](const QJsonObject& m) {
        const QString type = m.value(u"type").toString();
        // The reply gives the number but the name comes from the front of the queue, so this
        // relies on replies arriving in the order sent: with A then B waiting, the first joined is
        // taken as A's.
        if (type == u"joined" && !m_paperWaiting.isEmpty()) {
            const int player = m.value(u"player").toInt();
            const QString name = m_paperWaiting.takeFirst();
            m_paper.insert(player, name);
            emit paperPlayerAdded(player, name);
        } else if (type == u"error") {
            // A refused join must use up its name too, or the next player to join would be
            // recorded under it.
            if (!m_paperWaiting.isEmpty())
                m_paperWaiting.removeFirst();
            emit failed(m.value(u"code").toString(), m.value(u"message").toString());
        }
    });
}

// Members are destroyed in reverse order of declaration, so m_retry goes before both connections:
// a closed signal handled after that would start a dead timer. QObject's own disconnection comes
// later still, in the base destructor.
Arbiter::~Arbiter() {
    // The sockets close as the members go: nothing of this object may answer them then.
    m_connection.disconnect(this);
    m_paperConnection.disconnect(this);
    m_retry.stop();
}

void Arbiter::connectTo(const QString& address, const QString& key) {
    m_address = address;
    m_key = key.trimmed();
    m_connection.open(socketUrl(address));
}

// Adds the fields the commands share. Nothing is queued: with the socket closed the command is
// dropped and failed is emitted.
void Arbiter::command(const QString& type, QJsonObject fields) {
    fields.insert(QStringLiteral("type"), type);
    fields.insert(QStringLiteral("arbiter"), m_key);
    if (!m_session.isEmpty())
        fields.insert(QStringLiteral("session"), m_session);
    if (m_connection.send(fields).isEmpty())
        emit failed(QStringLiteral("connection"), QStringLiteral("Pas de connexion au serveur."));
}

void Arbiter::create(const SessionSettings& s) {
    m_settings = s;
    // Must be empty before command() runs, or the create message would carry the former session's
    // id.
    m_session.clear();
    m_code.clear();
    m_tops.clear();
    m_ranking.clear();
    m_paper.clear();
    m_over = false;
    m_thinking = false;
    QJsonObject f{{"seconds", s.seconds}, {"announce", s.announce}, {"title", s.title}};
    if (s.game > 0)
        f.insert(QStringLiteral("game"), s.game);
    else
        f.insert(QStringLiteral("game"), QStringLiteral("own"));
    if (!s.group.isEmpty())
        f.insert(QStringLiteral("group"), s.group);
    command(QStringLiteral("create"), f);
}

void Arbiter::start() {
    command(QStringLiteral("start"));
}
void Arbiter::next() {
    command(QStringLiteral("next"));
}
void Arbiter::bell() {
    command(QStringLiteral("bell"));
}
void Arbiter::end() {
    command(QStringLiteral("end"));
}

void Arbiter::draw(const QString& letters) {
    command(QStringLiteral("draw"), {{"letters", letters}});
}

// Needs the session and code that created brings; the lambda reads both when it runs, not when
// this method is called.
void Arbiter::addPaperPlayer(const QString& name) {
    auto send = [this, name] {
        m_paperWaiting << name;
        m_paperConnection.send(
            {{"type", "join"}, {"session", m_session}, {"code", m_code}, {"name", name}});
    };
    if (m_paperConnection.isOpen()) {
        send();
    } else {
        // A throwaway receiver makes this connection fire once: deleting it removes the
        // connection, so a later reopening doesn't join the same name again.
        auto* once = new QObject(this);
        connect(&m_paperConnection, &Connection::opened, once, [send, once] {
            send();
            once->deleteLater();
        });
        m_paperConnection.open(socketUrl(m_address));
    }
}

// Bypasses command() because the message id is needed here: the ack carries it back, and m_slipIds
// turns it into the player.
void Arbiter::slip(int player, const QString& word, const QString& coord) {
    QJsonObject f{{"type", "slip"},   {"arbiter", m_key},    {"session", m_session},
                  {"player", player}, {"turn", m_turn.turn}, {"word", word},
                  {"coord", coord}};
    const QString id = m_connection.send(f);
    if (id.isEmpty())
        emit failed(QStringLiteral("connection"), QStringLiteral("Pas de connexion au serveur."));
    else
        m_slipIds.insert(id, player);
}

void Arbiter::received(const QJsonObject& m) {
    const QString type = m.value(u"type").toString();
    if (type == u"created") {
        m_session = m.value(u"session").toString();
        m_code = m.value(u"code").toString();
        // The arbiter's watch: the turns, and who has answered.
        m_connection.send({{"type", "watch"}, {"session", m_session}, {"arbiter", m_key}});
        emit created(m_session, m_code);
    } else if (type == u"turn") {
        m_turn = Turn::fromJson(m);
        m_thinking = true;
        emit turnStarted(m_turn);
    } else if (type == u"top") {
        const Top t = Top::fromJson(m);
        m_thinking = false;
        m_ranking = t.ranking;
        m_topsTotal = t.topsTotal;
        // A top for a turn already listed isn't added twice: after turn 4, another 4 is skipped
        // and 5 is appended. topShown is emitted either way.
        if (m_tops.isEmpty() || m_tops.last().turn < t.turn)
            m_tops.append(t);
        emit topShown(t);
    } else if (type == u"ended") {
        m_over = true;
        m_thinking = false;
        m_ranking = rankingFromJson(m.value(u"ranking"));
        m_topsTotal = m.value(u"tops_total").toInt();
        emit ended(m_ranking, m_topsTotal);
    } else if (type == u"players") {
        m_seats.clear();
        for (const QJsonValue& v : m.value(u"players").toArray()) {
            const QJsonObject p = v.toObject();
            m_seats.append({p.value(u"player").toInt(), p.value(u"name").toString(),
                            p.value(u"answered").toBool(), p.value(u"connected").toBool()});
        }
        emit seatsChanged();
    } else if (type == u"ack") {
        // take() gives 0 for an unknown id, so an ack that matches no slip is ignored.
        const int player = m_slipIds.take(m.value(u"id").toString());
        if (player > 0)
            emit slipAcknowledged(player, Ack::fromJson(m));
    } else if (type == u"error") {
        m_slipIds.remove(m.value(u"id").toString());
        emit failed(m.value(u"code").toString(), m.value(u"message").toString());
    }
}

// Hands over the body, or empty bytes on an error. With `this` as context, done isn't called once
// the arbiter is gone.
void Arbiter::get(const QString& path, std::function<void(const QByteArray&)> done) {
    QNetworkReply* reply = m_http.get(QNetworkRequest(httpUrl(m_address, path)));
    connect(reply, &QNetworkReply::finished, this, [reply, done] {
        // Deferred because the reply is still emitting finished, and its body is read on the next
        // line.
        reply->deleteLater();
        done(reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray());
    });
}

// Empty bytes from get() parse to a null document, whose object() is empty.
void Arbiter::fetchResults(std::function<void(const QJsonObject&)> done) {
    get(QStringLiteral("/api/v1/sessions/%1/results").arg(m_session),
        [done](const QByteArray& b) { done(QJsonDocument::fromJson(b).object()); });
}

// Without a group, done runs before this method returns; otherwise it runs later, from the event
// loop. The name is percent-encoded so that a slash stays within its path segment: A/B becomes
// A%2FB.
void Arbiter::fetchGroupResults(std::function<void(const QJsonObject&)> done) {
    if (m_settings.group.isEmpty()) {
        done({});
        return;
    }
    get(QStringLiteral("/api/v1/groups/%1/results")
            .arg(QString::fromLatin1(QUrl::toPercentEncoding(m_settings.group))),
        [done](const QByteArray& b) { done(QJsonDocument::fromJson(b).object()); });
}

void Arbiter::fetchCsv(std::function<void(const QByteArray&)> done) {
    get(QStringLiteral("/api/v1/sessions/%1/results.csv").arg(m_session), std::move(done));
}

} // namespace clubclient
