// The arbiter's side of a club session: creates it with the arbiter's key, runs its turns
// (start, next, the bell, the end, an own game's draws), follows it as the projector does, adds
// the paper players and types their slips; the results and a group's ranking come over HTTP.
#pragma once

#include "clubclient/Connection.h"
#include "clubclient/Messages.h"

#include <QJsonObject>
#include <QMap>
#include <QNetworkAccessManager>
#include <QTimer>

#include <functional>

namespace clubclient {

// A player as the arbiter follows them during a turn: whether they have answered (never what).
struct Seat {
    int player = 0;
    QString name;
    bool answered = false;
    bool connected = false;
};

struct SessionSettings {
    int game = 1; // 0: the arbiter's own draws
    int seconds = 180;
    bool announce = true;
    QString title;
    QString group; // empty: none
};

class Arbiter : public QObject {
    Q_OBJECT
  public:
    explicit Arbiter(QObject* parent = nullptr);
    ~Arbiter() override;

    // The key is kept in memory only, sent to the server alone.
    void connectTo(const QString& address, const QString& key);
    void create(const SessionSettings& settings);
    // The settings of the session to create once connected (nothing sent).
    void prepare(const SessionSettings& settings) { m_settings = settings; }
    void start();
    void next();
    void bell();
    void end();
    void draw(const QString& letters);
    // A paper player: joined under `name` with the session's code (no device keeps the token).
    void addPaperPlayer(const QString& name);
    // A slip for `player` in the turn under way; a later one replaces it.
    void slip(int player, const QString& word, const QString& coord);
    // GET of the session's or a group's results (JSON), handed to `done` (an empty object on
    // failure).
    void fetchResults(std::function<void(const QJsonObject&)> done);
    void fetchGroupResults(std::function<void(const QJsonObject&)> done);
    void fetchCsv(std::function<void(const QByteArray&)> done);

    bool connected() const { return m_connection.isOpen(); }
    QString address() const { return m_address; }
    QString session() const { return m_session; }
    QString code() const { return m_code; }
    const SessionSettings& settings() const { return m_settings; }
    const Turn& turn() const { return m_turn; }
    bool thinking() const { return m_thinking; }
    bool over() const { return m_over; }
    const QList<Top>& tops() const { return m_tops; }
    const QList<Ranked>& ranking() const { return m_ranking; }
    int topsTotal() const { return m_topsTotal; }
    // Every player, as the server last told: joined, connected, answered this turn.
    const QList<Seat>& seats() const { return m_seats; }
    // Paper players by number, with their names.
    const QMap<int, QString>& paperPlayers() const { return m_paper; }
    void setRetryMs(int ms) { m_retry.setInterval(ms); }

  signals:
    void connectionChanged(bool connected);
    void created(const QString& session, const QString& code);
    void turnStarted(const clubclient::Turn& turn);
    void topShown(const clubclient::Top& top);
    void ended(const QList<clubclient::Ranked>& ranking, int topsTotal);
    void paperPlayerAdded(int player, const QString& name);
    void seatsChanged();
    void slipAcknowledged(int player, const clubclient::Ack& ack);
    void failed(const QString& code, const QString& message);

  private:
    void command(const QString& type, QJsonObject fields = {});
    void received(const QJsonObject& m);
    void get(const QString& path, std::function<void(const QByteArray&)> done);

    Connection m_connection;
    Connection m_paperConnection; // joins the paper players, apart from the arbiter's watch
    QNetworkAccessManager m_http;
    QTimer m_retry;
    QString m_address;
    QString m_key;
    SessionSettings m_settings;
    QString m_session;
    QString m_code;
    Turn m_turn;
    bool m_thinking = false;
    bool m_over = false;
    QList<Top> m_tops;
    QList<Ranked> m_ranking;
    int m_topsTotal = 0;
    QMap<int, QString> m_paper;
    QList<Seat> m_seats;
    QStringList m_paperWaiting;   // names sent to join, in order
    QMap<QString, int> m_slipIds; // the id of a slip sent, to its player
};

} // namespace clubclient
