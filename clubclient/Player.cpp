/*
 * Runs one player's side of a session as a small state machine over a JSON link. `join` and
 * `rejoin` record who the player is and open the socket; `opened` then introduces the player, and
 * `received` turns server messages into phase changes and signals. A link closed in a live phase
 * starts the single-shot `m_retry`, which opens the same address again. `m_given` and `m_acked`
 * belong to the turn in `m_turn`, and comparing them decides whether an answer goes again. Tops
 * arrive by message or by HTTP fetch, both through `applyTop`.
 */
#include "clubclient/Player.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>

namespace clubclient {

Player::Player(QObject* parent) : QObject(parent) {
    m_retry.setSingleShot(true);
    m_retry.setInterval(1000);
    connect(&m_retry, &QTimer::timeout, this, [this] { m_connection.open(socketUrl(m_address)); });
    connect(&m_connection, &Connection::opened, this, &Player::opened);
    connect(&m_connection, &Connection::received, this, &Player::received);
    connect(&m_connection, &Connection::closed, this, [this] {
        emit connectionChanged(false);
        // Joined and not over: try again until the server is back.
        if (m_phase != Phase::Idle && m_phase != Phase::Ended)
            m_retry.start();
    });
}

Player::~Player() {
    // The sockets close as the members go: nothing of this object may answer them then.
    m_connection.disconnect(this);
    m_retry.stop();
}

void Player::join(const QString& address, const QString& session, const QString& code,
                  const QString& name) {
    m_address = address;
    m_session = session.trimmed().toUpper();
    m_code = code.trimmed();
    m_name = name.trimmed();
    m_token.clear();
    m_number = 0;
    m_phase = Phase::Joining;
    m_tops.clear();
    m_ranking.clear();
    m_connection.open(socketUrl(address));
}

void Player::rejoin(const QString& address, const QString& session, const QString& token) {
    m_address = address;
    m_session = session;
    m_token = token;
    m_phase = Phase::Joining;
    m_connection.open(socketUrl(address));
}

void Player::leave() {
    // Idle is set before closing, so that the closed handler does not take this for a drop and
    // start the retry timer.
    m_phase = Phase::Idle;
    m_retry.stop();
    m_connection.close();
}

// The token decides the greeting: without one the player joins by code and name; once `joined` has
// stored one, later openings, retries included, come back as the same player.
void Player::opened() {
    emit connectionChanged(true);
    if (m_token.isEmpty())
        m_connection.send(
            {{"type", "join"}, {"session", m_session}, {"code", m_code}, {"name", m_name}});
    else
        m_connection.send({{"type", "rejoin"}, {"session", m_session}, {"token", m_token}});
}

void Player::answer(const QString& word, const QString& coord) {
    m_given = Written{word, coord};
    sendAnswer();
}

void Player::sendAnswer() {
    // Outside Thinking nothing goes out, whether the call comes from a new answer, a return after
    // a drop or a differing stored answer.
    if (!m_given || m_phase != Phase::Thinking)
        return;
    m_givenId = m_connection.send({{"type", "answer"},
                                   {"session", m_session},
                                   {"token", m_token},
                                   {"turn", m_turn.turn},
                                   {"word", m_given->word},
                                   {"coord", m_given->coord}});
}

void Player::applyTop(const Top& t) {
    // Keeps `m_tops` strictly rising by turn: with turn 5 last, another 5 or a 4 is dropped
    // without a signal.
    if (!m_tops.isEmpty() && m_tops.last().turn >= t.turn)
        return; // known already (a catch-up and the message both brought it)
    m_phase = Phase::Top;
    m_ranking = t.ranking;
    m_topsTotal = t.topsTotal;
    m_tops.append(t);
    emit topShown(t);
}

void Player::catchUp() {
    const QString session = m_session;
    QNetworkReply* reply = m_http.get(QNetworkRequest(
        httpUrl(m_address, QStringLiteral("/api/v1/sessions/%1/results").arg(session))));
    // The reply comes later, when the player may have joined another session: the one captured at
    // the request is compared with the current one.
    connect(reply, &QNetworkReply::finished, this, [this, reply, session] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError || session != m_session)
            return;
        const QJsonObject results = QJsonDocument::fromJson(reply->readAll()).object();
        const QString title = results.value(u"title").toString();
        if (!title.isEmpty() && title != m_title) {
            m_title = title;
            emit titleKnown(title);
        }
        // Only the turn this player saw open can end here: earlier ones it never played.
        if (m_phase != Phase::Thinking)
            return;
        for (const QJsonValue& v : results.value(u"turns").toArray()) {
            const Top t = Top::fromJson(v.toObject());
            if (t.turn == m_turn.turn)
                applyTop(t);
        }
    });
}

void Player::received(const QJsonObject& m) {
    const QString type = m.value(u"type").toString();
    if (type == u"joined") {
        m_number = m.value(u"player").toInt();
        m_token = m.value(u"token").toString();
        // After a drop the phase stays Thinking: `catchUp` needs that to apply a missed top, and
        // the `turn` branch to recognise the same turn.
        if (m_phase == Phase::Joining)
            m_phase = Phase::Waiting;
        emit joined(m_number);
        catchUp();
    } else if (type == u"turn") {
        const Turn t = Turn::fromJson(m);
        // Worked out before `m_turn` and `m_phase` are overwritten, since it compares both. Turn 5
        // received again while thinking on turn 5 keeps the answer and its ack; turn 6 clears
        // them.
        const bool same = t.turn == m_turn.turn && m_phase == Phase::Thinking;
        m_turn = t;
        m_phase = Phase::Thinking;
        if (!same) {
            m_given.reset();
            m_acked.reset();
        }
        emit turnStarted(m_turn);
        // Back after a drop: the answer given meanwhile goes again.
        if (same && m_given &&
            !(m_acked && m_acked->word == m_given->word && m_acked->coord == m_given->coord))
            sendAnswer();
    } else if (type == u"answered") {
        const QString word = m.value(u"word").toString();
        const QString coord = m.value(u"coord").toString();
        if (!m_given) {
            m_given = Written{word, coord};
            emit answerRestored(word, coord);
        } else if (m_given->word != word || m_given->coord != coord) {
            sendAnswer(); // given here while the server was away: it replaces the stored one
        }
    } else if (type == u"ack") {
        const Ack a = Ack::fromJson(m);
        // A late ack for an earlier turn must not pass for the present turn's.
        if (a.turn == m_turn.turn) {
            m_acked = a;
            emit acknowledgedAnswer(a);
        }
    } else if (type == u"top") {
        applyTop(Top::fromJson(m));
    } else if (type == u"ended") {
        m_phase = Phase::Ended;
        m_ranking = rankingFromJson(m.value(u"ranking"));
        m_topsTotal = m.value(u"tops_total").toInt();
        m_retry.stop();
        emit ended(m_ranking, m_topsTotal);
    } else if (type == u"error") {
        const QString code = m.value(u"code").toString();
        // A refusal while joining ends the attempt, and Idle comes before the close so that no
        // retry follows. The same codes in another phase are only reported.
        if (m_phase == Phase::Joining && (code == u"bad-code" || code == u"name" ||
                                          code == u"unknown-session" || code == u"bad-token")) {
            m_phase = Phase::Idle;
            m_connection.close();
        }
        emit failed(code, m.value(u"message").toString());
    }
}

} // namespace clubclient
