/*
 * Wraps a QWebSocket so that callers deal in JSON objects and three signals. Outgoing messages get
 * a number as their id, which a caller can keep to match the reply; incoming text that isn't a
 * JSON object is dropped silently. Reopening after a drop is left to the owner, who listens to
 * closed.
 */
#include "clubclient/Connection.h"

#include <QJsonDocument>

namespace clubclient {

Connection::Connection(QObject* parent) : QObject(parent) {
    connect(&m_socket, &QWebSocket::connected, this, &Connection::opened);
    connect(&m_socket, &QWebSocket::disconnected, this, &Connection::closed);
    // qOverload picks the signal, since QWebSocket also has a getter named error.
    connect(&m_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            [this](QAbstractSocket::SocketError) {
                if (qEnvironmentVariableIsSet("BRIVANE_CLUB_DEBUG"))
                    qWarning("club connection: %s", qPrintable(m_socket.errorString()));
            });
    connect(&m_socket, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
        if (doc.isObject())
            emit received(doc.object());
    });
}

void Connection::open(const QUrl& url) {
    m_socket.abort();
    m_socket.open(url);
}

void Connection::close() {
    m_socket.close();
}

QString Connection::send(QJsonObject message) {
    if (!isOpen())
        return {};
    // The counter isn't reset by open(), so ids don't start again after a reconnection.
    const QString id = QString::number(m_nextId++);
    message.insert(QStringLiteral("id"), id);
    m_socket.sendTextMessage(
        QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    return id;
}

} // namespace clubclient
