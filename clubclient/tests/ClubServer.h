// The real `brivane-club` for the clients' tests: started on the loopback address, port 0, with a
// throwaway data folder; stopped at the end.
#pragma once

#include "clubclient/Server.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace clubtest {

struct RunningServer {
    QTemporaryDir data;
    clubclient::Server server;
    bool start() {
        server.start(QStringLiteral(BRIVANE_CLUB), QStringLiteral("127.0.0.1:0"), data.path());
        return QTest::qWaitFor([this] { return !server.key().isEmpty(); }, 20000);
    }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(server.port()); }
};

} // namespace clubtest
