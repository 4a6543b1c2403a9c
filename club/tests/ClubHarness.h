// What the server's tests and the load benchmark share: brivane-club started as a process of
// its own, a scripted WebSocket client, an HTTP fetch, and a throwaway PostgreSQL cluster.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWebSocket>

#include <deque>
#include <memory>
#include <optional>

namespace clubtest {

// A QCoreApplication for the event loop, made once.
void ensureApp();
// Runs the event loop until `done` or `ms` pass; whether done.
bool waitFor(const std::function<bool()>& done, int ms = 10000);

// A data folder with the real word list imported as the list "club" is not needed: the server
// reads its game folder's list. This holds the data folder and the database.
class ClubProcess {
  public:
    ClubProcess(QString dataFolder, QString database = {}, QStringList extra = {});
    ~ClubProcess();
    // Starts it and waits for its LISTENING and ARBITER lines; false with the reason.
    bool start(QString* why, qint64 fileSizeLimit = 0);
    void kill9();
    // SIGTERM, then its exit status (-1: it did not exit in time or crashed).
    int terminate();
    quint16 port() const { return m_port; }
    QString key() const { return m_key; }
    QString url(bool tls = false) const {
        return QStringLiteral("%1://127.0.0.1:%2/ws").arg(tls ? "wss" : "ws").arg(m_port);
    }
    QString http(bool tls = false) const {
        return QStringLiteral("%1://127.0.0.1:%2").arg(tls ? "https" : "http").arg(m_port);
    }
    QByteArray errors();
    qint64 pid() const { return m_process ? m_process->processId() : 0; }
    QProcess* process() { return m_process.get(); }

  private:
    QString m_data, m_database;
    QStringList m_extra;
    std::unique_ptr<QProcess> m_process;
    QByteArray m_out, m_err;
    quint16 m_port = 0;
    QString m_key;
};

class Client {
  public:
    Client();
    ~Client();
    bool open(const QString& url, int ms = 10000);
    // Takes a self-signed certificate (the TLS test's own).
    void trustAnyCertificate();
    void send(const QJsonObject& message);
    void sendText(const QString& text);
    // The next message received (waiting up to `ms`), or nothing.
    std::optional<QJsonObject> next(int ms = 10000);
    // The next message of `type`, the others before it dropped.
    std::optional<QJsonObject> nextOf(const QString& type, int ms = 10000);
    // Sends `message` with a fresh id and waits for the answer carrying it.
    std::optional<QJsonObject> request(QJsonObject message, int ms = 10000);
    bool connected() const;
    bool waitClosed(int ms = 10000);
    void abort();
    std::deque<QJsonObject>& received() { return m_received; }
    QWebSocket& socket() { return *m_socket; }

  private:
    std::unique_ptr<QWebSocket> m_socket;
    std::deque<QJsonObject> m_received;
    int m_ids = 0;
    bool m_closed = false;
};

// GET over the loopback address: the status and the body.
std::pair<int, QByteArray> httpGet(const QString& url, int ms = 10000, bool anyCertificate = false);

// A PostgreSQL cluster of its own under a temporary folder, on a unix socket of its own, run as
// an unprivileged user; stopped when destroyed.
class Postgres {
  public:
    Postgres();
    ~Postgres();
    // Empty when it runs; else why not (the binaries missing: `missing` set).
    QString start(bool* missing);
    // A database of its own, its URL for --database.
    std::optional<QString> createDatabase(const QString& name);
    // Stops and starts the cluster again (every connection cut); whether it came back.
    bool restart();
    QString socketDir() const { return m_socket; }

  private:
    QString runAs(const QStringList& command, int* status);
    QString m_bin, m_dir, m_socket, m_user;
    std::unique_ptr<QTemporaryDir> m_temp;
    bool m_running = false;
};

// Where the real word list's game folder is, for the server.
QString clubProgram();

} // namespace clubtest
