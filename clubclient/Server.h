// `brivane-club` started on this machine for the arbiter: its address and key read from what it
// prints once it listens; stopped (SIGTERM) with the window. Or the key of a server already
// running here, read from the data folder.
#pragma once

#include <QObject>
#include <QProcess>

namespace clubclient {

class Server : public QObject {
    Q_OBJECT
  public:
    explicit Server(QObject* parent = nullptr);
    ~Server() override;

    // `program`: the server's path (the game folder's own); `listen`: "0.0.0.0:8950";
    // `dataFolder`: the server's data folder (empty: its default). `database`: empty for the
    // default.
    void start(const QString& program, const QString& listen, const QString& dataFolder = {},
               const QString& database = {}, const QString& list = {});
    void stop();
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    int port() const { return m_port; }
    QString listening() const { return m_listening; }
    QString key() const { return m_key; }
    // The key a server running on this machine keeps in `dataFolder`/club/arbiter.key.
    static QString keyIn(const QString& dataFolder);

  signals:
    void ready(); // listening, key known
    void failed(const QString& message);

  private:
    QProcess m_process;
    QByteArray m_out;
    QString m_listening;
    QString m_key;
    int m_port = 0;
};

} // namespace clubclient
