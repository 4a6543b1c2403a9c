// The club server: HTTP and WebSocket on one port, the network edge of the sessions. A frame is
// read and checked (club/Message), turned into a command of its session, its events committed to
// the database, then applied and answered; the session itself knows nothing of sockets.
#pragma once

#include "club/Message.h"
#include "club/Session.h"
#include "club/Store.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QHash>
#include <QHostAddress>
#include <QHttpServer>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWebSocket>

#include <deque>
#include <map>
#include <memory>

namespace club {

struct ServerOptions {
    QHostAddress address = QHostAddress::Any;
    quint16 port = 8950;
    QString database;   // empty: sqlite:<data folder>/club/club.sqlite
    QString listFolder; // the word list's fourteen files
    QString dataFolder;
    QString webFolder; // the pages
    QString tlsCert, tlsKey;
};

class Server : public QObject {
    Q_OBJECT
  public:
    explicit Server(QObject* parent = nullptr);
    ~Server() override;

    // Opens the database, makes or reads the arbiter's key, resumes the unfinished sessions and
    // listens; false with a French reason.
    bool start(const ServerOptions& options, QString* why);
    // Stops taking messages, closes every connection and the database.
    void stop();
    quint16 port() const { return m_port; }
    QString arbiterKey() const { return m_key; }
    bool tls() const { return m_tls; }

  private:
    struct Connection {
        QString address;
        std::deque<qint64> times;       // the last second's messages
        QSet<QString> sessions;         // where it gets the session's messages
        QSet<QString> watching;         // where it gets the players' progress (the arbiter)
        std::map<QString, int> players; // as which player, per session
    };
    struct Live {
        std::unique_ptr<Session> session;
        QSet<QWebSocket*> members;
        QTimer deadline;
        std::unique_ptr<QFutureWatcher<std::vector<finder::Play>>> moves;
        int movesSerial = 0;
        bool progressPending = false;
    };
    struct Throttle {
        std::deque<qint64> failures;
        qint64 blockedUntil = 0;
    };

    void onWebSocket();
    void onText(QWebSocket* socket, const QString& text);
    void onGone(QWebSocket* socket);
    void handle(QWebSocket* socket, const Request& request);
    void send(QWebSocket* socket, QJsonObject message, const Request* answering = nullptr);
    void sendError(QWebSocket* socket, Error error, const QString& message, const QString& id,
                   bool hasId);
    void broadcast(Live& live, const QJsonObject& message, QWebSocket* requester,
                   const Request* request);
    void progress(Live& live);
    void sendProgress(Live& live);

    // Commits the events of a command and applies them; false (the error sent) when the
    // database refused them.
    bool commit(Live& live, const Outcome& outcome, QWebSocket* socket, const Request* request);
    void afterEvents(Live& live, const QList<QJsonObject>& events, QWebSocket* requester,
                     const Request* request);
    void closeTurn(const QString& id);
    void turnOpened(Live& live);
    void saveResults(Live& live);
    Live* arbiterSession(QWebSocket* socket, const Request& request);

    void routes();
    QJsonObject groupResults(const QString& group, bool* found);

    void log(const QString& line) const;
    static qint64 now();

    ServerOptions m_options;
    QHttpServer m_http;
    Store m_store;
    std::shared_ptr<const dict::Lexicon> m_lexicon;
    QString m_key, m_keyHash;
    quint16 m_port = 0;
    bool m_tls = false;
    bool m_stopping = false;
    QHash<QWebSocket*, Connection> m_connections;
    std::map<QString, std::unique_ptr<Live>> m_sessions;
    QHash<QString, Throttle> m_throttle;
};

// The hex SHA-256 of a secret: what the database keeps of it.
QString secretHash(const QString& secret);
// 32 lower-case hex digits from the system's random source.
QString newSecret();

} // namespace club
