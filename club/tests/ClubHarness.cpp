// The club tests' harness.
#include "club/tests/ClubHarness.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

namespace clubtest {

// Lets a test drive a real server from outside: `ClubProcess` runs the program, `Client` speaks to
// it over a WebSocket, `httpGet` reads its pages and `Postgres` provides a throwaway cluster.
// Everything runs on the test's own thread. Messages and network replies arrive while `waitFor`
// pumps the Qt event loop, which is why the waits on sockets go through it. That needs an
// application object, which is created here unless the test already has one.
void ensureApp() {
    if (QCoreApplication::instance())
        return;
    // QCoreApplication keeps references to `argc` and `argv`, so they must live as long as it
    // does; the object itself is left alive until the process ends.
    static int argc = 1;
    static char name[] = "club_tests";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}

// Pumps events until `done` holds, or returns false after about `ms`. The condition is tested
// before the clock, so one that already holds succeeds even with 0 ms. It is called many times
// over, and callers use that to do work in it, such as reading a process's output.
bool waitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // `processEvents` returns at once when nothing is pending; the short sleep keeps the wait
        // from using a whole core.
        if (!done())
            QThread::usleep(200);
    }
    return true;
}

QString clubProgram() {
    return QStringLiteral(BRIVANE_CLUB);
}

ClubProcess::ClubProcess(QString dataFolder, QString database, QStringList extra)
    : m_data(std::move(dataFolder)), m_database(std::move(database)), m_extra(std::move(extra)) {
    ensureApp();
}

ClubProcess::~ClubProcess() {
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(10000);
    }
}

// Starts the server and waits until it has printed its port and key. It makes a fresh QProcess and
// empties the buffers, so it can be called again after `kill9` or `terminate` to restart on the
// same data folder and database.
bool ClubProcess::start(QString* why, qint64 fileSizeLimit) {
    m_process = std::make_unique<QProcess>();
    m_out.clear();
    m_err.clear();
    m_port = 0;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BRIVANE_DATA_DIR"), m_data);
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    m_process->setProcessEnvironment(env);
    if (fileSizeLimit > 0)
        m_process->setChildProcessModifier([fileSizeLimit] {
            // Runs in the child before the program is loaded, so the limit does not touch the test
            // itself. The server ignores SIGXFSZ, so a write past the limit fails with an error
            // instead of killing it.
            const rlimit limit{rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    // Port 0 lets the system pick a free one, so servers can run side by side; the real port is
    // read from the output.
    QStringList args{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")};
    if (!m_database.isEmpty())
        args << QStringLiteral("--database") << m_database;
    args << m_extra;
    QObject::connect(m_process.get(), &QProcess::readyReadStandardError,
                     [this] { m_err += m_process->readAllStandardError(); });
    m_process->start(clubProgram(), args);
    if (!m_process->waitForStarted(10000)) {
        *why = QStringLiteral("brivane-club did not start");
        return false;
    }
    static const QRegularExpression listening(
        QStringLiteral("LISTENING 127\\.0\\.0\\.1:(\\d+)\\n"));
    static const QRegularExpression arbiter(QStringLiteral("ARBITER ([0-9a-f]{32})\\n"));
    const bool ok = waitFor(
        [&] {
            m_out += m_process->readAllStandardOutput();
            // A server that exits ends the wait at once instead of using up the two minutes.
            // `waitFor` returns true in that case as well, hence the second look at the state
            // below.
            return m_process->state() == QProcess::NotRunning ||
                   (listening.match(QString::fromUtf8(m_out)).hasMatch() &&
                    arbiter.match(QString::fromUtf8(m_out)).hasMatch());
        },
        120000);
    const QString out = QString::fromUtf8(m_out);
    if (!ok || m_process->state() == QProcess::NotRunning) {
        m_err += m_process->readAllStandardError();
        *why = QStringLiteral("brivane-club gave no LISTENING line: %1 %2")
                   .arg(out, QString::fromUtf8(m_err));
        return false;
    }
    m_port = quint16(listening.match(out).captured(1).toUInt());
    m_key = arbiter.match(out).captured(1);
    return true;
}

// Ends the server with no chance to finish its work, as a crash would, and waits until the process
// is gone, so that a new one can take over its files.
void ClubProcess::kill9() {
    if (!m_process)
        return;
    ::kill(pid_t(m_process->processId()), SIGKILL);
    m_process->waitForFinished(10000);
    m_err += m_process->readAllStandardError();
}

// Asks for an orderly stop with SIGTERM and gives the exit code, or -1 when there is no process,
// it crashed, or it is still running after 30 seconds.
int ClubProcess::terminate() {
    if (!m_process)
        return -1;
    m_process->terminate();
    if (!m_process->waitForFinished(30000))
        return -1;
    m_err += m_process->readAllStandardError();
    return m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode() : -1;
}

QByteArray ClubProcess::errors() {
    if (m_process)
        m_err += m_process->readAllStandardError();
    return m_err;
}

Client::Client() : m_socket(std::make_unique<QWebSocket>()) {
    ensureApp();
    // Messages queue up in order of arrival. Text that is not a JSON object is queued as an empty
    // object, so it still counts as a message.
    QObject::connect(m_socket.get(), &QWebSocket::textMessageReceived, [this](const QString& text) {
        m_received.push_back(QJsonDocument::fromJson(text.toUtf8()).object());
    });
    QObject::connect(m_socket.get(), &QWebSocket::disconnected, [this] { m_closed = true; });
}

Client::~Client() {
    // Cuts the handlers first, so that closing the socket cannot call them on a client being
    // destroyed.
    m_socket->disconnect();
    m_socket->abort();
}

bool Client::open(const QString& url, int ms) {
    // Cleared so that a client whose connection was closed can open another one.
    m_closed = false;
    m_socket->open(QUrl(url));
    return waitFor([&] { return m_socket->state() == QAbstractSocket::ConnectedState || m_closed; },
                   ms) &&
           !m_closed;
}

// Call it before `open`: the certificate errors are raised during the connection's handshake.
void Client::trustAnyCertificate() {
    QObject::connect(m_socket.get(), &QWebSocket::sslErrors,
                     [this](const QList<QSslError>&) { m_socket->ignoreSslErrors(); });
}

void Client::send(const QJsonObject& message) {
    m_socket->sendTextMessage(
        QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

void Client::sendText(const QString& text) {
    m_socket->sendTextMessage(text);
}

std::optional<QJsonObject> Client::next(int ms) {
    if (!waitFor([&] { return !m_received.empty(); }, ms))
        return std::nullopt;
    QJsonObject m = m_received.front();
    m_received.pop_front();
    return m;
}

// Drops the messages of other types that it passes. The limit covers the whole search: with 1,000
// ms, a wrong message after 300 leaves 700 for the next.
std::optional<QJsonObject> Client::nextOf(const QString& type, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() <= ms) {
        const auto m = next(int(std::max<qint64>(0, ms - clock.elapsed())));
        if (!m)
            return std::nullopt;
        if (m->value(QStringLiteral("type")).toString() == type)
            return m;
    }
    return std::nullopt;
}

// Sends with an id of its own and returns the message that carries it back, whatever its type, so
// a refusal comes back this way too. Other messages keep their place in the queue for `next`.
std::optional<QJsonObject> Client::request(QJsonObject message, int ms) {
    const QString id = QStringLiteral("r%1").arg(++m_ids);
    message[QStringLiteral("id")] = id;
    send(message);
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // The queue is searched before the clock is read, so a reply that came in during the last
        // wait is still returned.
        for (auto it = m_received.begin(); it != m_received.end(); ++it)
            if (it->value(QStringLiteral("id")).toString() == id) {
                QJsonObject m = *it;
                m_received.erase(it);
                return m;
            }
        if (clock.elapsed() > ms || m_closed)
            return std::nullopt;
        // Waits for the queue to grow, not to be non-empty: unrelated messages may already be in
        // it and would make the loop spin.
        const size_t had = m_received.size();
        waitFor([&] { return m_received.size() > had || m_closed; }, int(ms - clock.elapsed()));
    }
}

bool Client::connected() const {
    return m_socket->state() == QAbstractSocket::ConnectedState && !m_closed;
}

bool Client::waitClosed(int ms) {
    return waitFor(
        [&] { return m_closed || m_socket->state() == QAbstractSocket::UnconnectedState; }, ms);
}

// Drops the connection without the WebSocket closing exchange, as a lost network would.
void Client::abort() {
    m_socket->abort();
}

std::pair<int, QByteArray> httpGet(const QString& url, int ms, bool anyCertificate) {
    ensureApp();
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(url)));
    if (anyCertificate)
        QObject::connect(reply, &QNetworkReply::sslErrors, reply,
                         [reply] { reply->ignoreSslErrors(); });
    // If no answer comes in time, the missing status attribute converts to 0. An HTTP error still
    // gives its own status and body.
    waitFor([&] { return reply->isFinished(); }, ms);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return {status, body};
}

// PostgreSQL

namespace {

QString findPostgresBin() {
    const QDir lib(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // Compared as numbers, newest first: as text, `9` would sort above `16`. A name such as `9.6`
    // converts to 0 and goes last.
    std::sort(versions.begin(), versions.end(),
              [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& v : versions) {
        const QString bin = lib.filePath(v + QStringLiteral("/bin"));
        if (QFileInfo(bin + QStringLiteral("/initdb")).isExecutable() &&
            QFileInfo(bin + QStringLiteral("/pg_ctl")).isExecutable())
            return bin;
    }
    return {};
}

// Runs a command to its end and returns its output, errors included. The status is -1 when it
// cannot start, crashes or takes over two minutes.
QString run(const QString& program, const QStringList& args, int* status) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        *status = -1;
        return QStringLiteral("%1 did not finish").arg(program);
    }
    *status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromLocal8Bit(p.readAll());
}

} // namespace

Postgres::Postgres() {
    ensureApp();
}

Postgres::~Postgres() {
    if (m_running) {
        int status = 0;
        // The immediate mode skips the orderly shutdown, as the data is about to be thrown away.
        // `-w` waits for the stop, so the cluster no longer uses the temporary folder when that is
        // deleted.
        runAs({m_bin + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), m_dir, QStringLiteral("-m"),
               QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")},
              &status);
    }
}

// Runs a command as the user who owns the cluster. `--` ends runuser's own options, so that `-D`
// and the like reach the command.
QString Postgres::runAs(const QStringList& command, int* status) {
    if (::geteuid() == 0)
        return run(QStringLiteral("runuser"),
                   QStringList{QStringLiteral("-u"), m_user, QStringLiteral("--")} + command,
                   status);
    return run(command.first(), command.mid(1), status);
}

// An empty string means success, anything else is the reason. `missing` is set just when the
// PostgreSQL programs are not found, so a test can tell that apart from a cluster that fails.
QString Postgres::start(bool* missing) {
    *missing = false;
    m_bin = findPostgresBin();
    if (m_bin.isEmpty()) {
        *missing = true;
        return QStringLiteral(
            "PostgreSQL's initdb and pg_ctl are missing (Debian package postgresql)");
    }
    int status = 0;
    const passwd* me = ::getpwuid(::geteuid());
    // The cluster's superuser is named after whoever runs the tests, even when another user runs
    // the cluster, because clients connect under their own name by default. The name is copied at
    // once, since a later lookup may reuse the memory behind `me`.
    const QString self = me ? QString::fromLocal8Bit(me->pw_name) : QStringLiteral("postgres");
    if (::geteuid() == 0) {
        // A cluster will not run as root: an unprivileged user of its own runs it.
        m_user = QStringLiteral("brivane-pg");
        if (!::getpwnam("brivane-pg")) {
            const QString out =
                run(QStringLiteral("useradd"),
                    {QStringLiteral("--system"), QStringLiteral("--no-create-home"),
                     QStringLiteral("--shell"), QStringLiteral("/usr/sbin/nologin"), m_user},
                    &status);
            // A failed `useradd` is accepted if the user exists by now, as when two runs create it
            // at the same moment.
            if (status != 0 && !::getpwnam("brivane-pg"))
                return QStringLiteral("cannot make the user brivane-pg: ") + out;
        }
    }
    m_temp =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/brivane-pg-XXXXXX"));
    if (!m_temp->isValid())
        return QStringLiteral("no temporary folder");
    m_dir = m_temp->filePath(QStringLiteral("data"));
    m_socket = m_temp->path();
    if (::geteuid() == 0) {
        // The temporary folder is open to its owner alone, so brivane-pg must own it to create the
        // data and the socket inside.
        const passwd* pg = ::getpwnam("brivane-pg");
        if (!pg ||
            ::chown(QFile::encodeName(m_temp->path()).constData(), pg->pw_uid, pg->pw_gid) != 0)
            return QStringLiteral("cannot give the temporary folder to brivane-pg");
    }
    QString out = runAs({m_bin + QStringLiteral("/initdb"), QStringLiteral("-D"), m_dir,
                         QStringLiteral("-U"), self, QStringLiteral("-A"), QStringLiteral("trust"),
                         QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--no-sync")},
                        &status);
    if (status != 0)
        return QStringLiteral("initdb failed: ") + out;
    // An empty `listen_addresses` turns TCP off, and the socket lies in the temporary folder, so
    // this cluster does not clash with another one on the machine. `-w` returns once it accepts
    // connections.
    out =
        runAs({m_bin + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), m_dir, QStringLiteral("-l"),
               m_temp->filePath(QStringLiteral("log")), QStringLiteral("-o"),
               QStringLiteral("-k %1 -c listen_addresses= -c max_connections=40").arg(m_socket),
               QStringLiteral("-w"), QStringLiteral("start")},
              &status);
    if (status != 0) {
        QFile log(m_temp->filePath(QStringLiteral("log")));
        log.open(QIODevice::ReadOnly);
        return QStringLiteral("pg_ctl start failed: ") + out +
               QString::fromLocal8Bit(log.readAll());
    }
    // Set after a successful start, so that the destructor does not try to stop a cluster that is
    // not there.
    m_running = true;
    return {};
}

// The fast mode cuts the open connections. Data and socket folder stay the same, so the URLs
// already given out work again afterwards.
bool Postgres::restart() {
    int status = 0;
    runAs({m_bin + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), m_dir, QStringLiteral("-m"),
           QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("restart")},
          &status);
    return status == 0;
}

std::optional<QString> Postgres::createDatabase(const QString& name) {
    int status = 0;
    run(m_bin + QStringLiteral("/createdb"), {QStringLiteral("-h"), m_socket, name}, &status);
    if (status != 0)
        return std::nullopt;
    return QStringLiteral("postgresql:///%1?host=%2").arg(name, m_socket);
}

} // namespace clubtest
