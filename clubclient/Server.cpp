/*
 * Runs the club server as a child process and learns its address and key from its standard output.
 * `start` clears what an earlier run left and launches the program; the output handler gathers
 * lines until `ready` can be emitted, and an early end or a failed launch goes to `failed`. `stop`
 * also runs from the destructor.
 */
#include "clubclient/Server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <csignal>
#include <sys/prctl.h>

namespace clubclient {

Server::Server(QObject* parent) : QObject(parent) {
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    connect(&m_process, &QProcess::readyReadStandardOutput, this, [this] {
        m_out += m_process.readAllStandardOutput();
        int end;
        // Output arrives in arbitrary pieces: only whole lines are taken, and an unfinished one
        // waits in `m_out` for the rest.
        while ((end = m_out.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(m_out.left(end)).trimmed();
            m_out.remove(0, end + 1);
            if (line.startsWith(QLatin1String("LISTENING "))) {
                m_listening = line.mid(10);
                m_port = m_listening.section(QLatin1Char(':'), -1).toInt();
            } else if (line.startsWith(QLatin1String("ARBITER "))) {
                m_key = line.mid(8);
            }
            // `ready` goes out on the ARBITER line, so the LISTENING line has to come before it.
            if (!m_listening.isEmpty() && !m_key.isEmpty() &&
                line.startsWith(QLatin1String("ARBITER ")))
                emit ready();
        }
    });
    connect(&m_process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus) {
        if (m_key.isEmpty() || code != 0) {
            const QString why = QString::fromUtf8(m_process.readAllStandardError()).trimmed();
            emit failed(why.isEmpty()
                            ? QStringLiteral("Le serveur s'est arrêté (code %1).").arg(code)
                            : why);
        }
    });
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        // QProcess emits no `finished` when the launch itself fails; other errors are left to that
        // handler.
        if (e == QProcess::FailedToStart)
            emit failed(QStringLiteral("Le serveur « brivane-club » n'a pas pu être lancé."));
    });
}

Server::~Server() {
    // Without this, QProcess's own destructor would kill the server outright.
    stop();
}

void Server::start(const QString& program, const QString& listen, const QString& dataFolder,
                   const QString& database, const QString& list) {
    m_listening.clear();
    m_key.clear();
    m_out.clear();
    QStringList args{QStringLiteral("--listen"), listen};
    if (!database.isEmpty())
        args << QStringLiteral("--database") << database;
    if (!list.isEmpty())
        args << QStringLiteral("--list") << list;
    if (!dataFolder.isEmpty()) {
        // The environment set here replaces the inherited one entirely, hence the copy.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BRIVANE_DATA_DIR"), dataFolder);
        m_process.setProcessEnvironment(env);
    }
    m_process.setWorkingDirectory(QFileInfo(program).absolutePath());
    // The server stops with the window that started it, even when the game dies first; its
    // database keeps the session for the next start.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_process.start(program, args);
}

// Blocks the caller for up to 7 seconds: 5 for a normal exit, 2 more after the kill.
void Server::stop() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate(); // SIGTERM: the server finishes writing and exits
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

QString Server::keyIn(const QString& dataFolder) {
    QFile f(QDir(dataFolder).filePath(QStringLiteral("club/arbiter.key")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString key = QString::fromLatin1(f.readAll()).trimmed();
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{32}$"));
    // Anything but 32 lower-case hexadecimal digits gives an empty string, as a missing file does.
    return form.match(key).hasMatch() ? key : QString();
}

} // namespace clubclient
