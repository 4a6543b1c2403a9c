// One WebSocket to the club server: JSON messages out with an id each, messages in as objects.
#pragma once

#include <QJsonObject>
#include <QObject>
#include <QUrl>
#include <QWebSocket>

namespace clubclient {

class Connection : public QObject {
    Q_OBJECT
  public:
    explicit Connection(QObject* parent = nullptr);
    void open(const QUrl& url);
    void close();
    // Cut at once, as a network that drops (no closing handshake).
    void abort() { m_socket.abort(); }
    bool isOpen() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    // Sends `message` with a fresh id, returned; empty when the socket is not open.
    QString send(QJsonObject message);

  signals:
    void opened();
    void closed();
    void received(const QJsonObject& message);

  private:
    QWebSocket m_socket;
    int m_nextId = 1;
};

} // namespace clubclient
