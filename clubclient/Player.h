// A player of a club session: joins with the code and a name, follows the turns, sends the
// answer and keeps it; a dropped connection is taken up again by itself with the token, and the
// answer not yet acknowledged for the turn under way is sent again.
#pragma once

#include "clubclient/Connection.h"
#include "clubclient/Messages.h"

#include <QNetworkAccessManager>
#include <QTimer>

#include <optional>

namespace clubclient {

class Player : public QObject {
    Q_OBJECT
  public:
    enum class Phase { Idle, Joining, Waiting, Thinking, Top, Ended };
    explicit Player(QObject* parent = nullptr);
    ~Player() override;

    void join(const QString& address, const QString& session, const QString& code,
              const QString& name);
    // Comes back as a player already joined (the token from a former join).
    void rejoin(const QString& address, const QString& session, const QString& token);
    // The answer for the turn under way, sent now (and again after a reconnection until it is
    // acknowledged); a later one replaces it.
    void answer(const QString& word, const QString& coord);
    void leave();
    // The connection cut as a network drops it: it comes back by itself.
    void dropConnection() { m_connection.abort(); }

    Phase phase() const { return m_phase; }
    bool connected() const { return m_connection.isOpen(); }
    int number() const { return m_number; }
    QString name() const { return m_name; }
    QString session() const { return m_session; }
    // The session's title, from its results once joined (empty until then).
    QString title() const { return m_title; }
    // The player's secret for coming back (kept by the caller only where the player's own
    // device keeps it).
    QString token() const { return m_token; }
    const Turn& turn() const { return m_turn; }
    // The last answer acknowledged for the turn under way, if any.
    const std::optional<Ack>& acknowledged() const { return m_acked; }
    // The answer given for the turn under way (sent, acknowledged or not).
    const std::optional<Written>& given() const { return m_given; }
    const QList<Top>& tops() const { return m_tops; }
    const QList<Ranked>& ranking() const { return m_ranking; }
    int topsTotal() const { return m_topsTotal; }
    // The pause before trying again after a drop (tests shorten it).
    void setRetryMs(int ms) { m_retry.setInterval(ms); }

  signals:
    void joined(int player);
    void titleKnown(const QString& title);
    void turnStarted(const clubclient::Turn& turn);
    void acknowledgedAnswer(const clubclient::Ack& ack);
    // The server's answer, from the player's last `answered` on a rejoin.
    void answerRestored(const QString& word, const QString& coord);
    void topShown(const clubclient::Top& top);
    void ended(const QList<clubclient::Ranked>& ranking, int topsTotal);
    void failed(const QString& code, const QString& message);
    void connectionChanged(bool connected);

  private:
    void opened();
    void received(const QJsonObject& m);
    void sendAnswer();
    void applyTop(const Top& top);
    // The session's results: its title, and the tops that ended while the connection was down.
    void catchUp();

    Connection m_connection;
    QNetworkAccessManager m_http;
    QTimer m_retry;
    QString m_title;
    QString m_address;
    QString m_session;
    QString m_code;
    QString m_name;
    QString m_token;
    int m_number = 0;
    Phase m_phase = Phase::Idle;
    Turn m_turn;
    std::optional<Written> m_given;
    QString m_givenId; // the id of the `answer` last sent
    std::optional<Ack> m_acked;
    QList<Top> m_tops;
    QList<Ranked> m_ranking;
    int m_topsTotal = 0;
};

} // namespace clubclient
