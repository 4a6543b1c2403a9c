// brivane-club: the club session's server, headless.
#include "club/Server.h"
#include "dict/PlayerLists.h"
#include "files/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Runs the club server as a console program: it reads the options, finds the game's files and the
// word list, starts a `club::Server` and serves until SIGTERM or SIGINT. A signal handler may do
// very little, so it writes one byte to this socket pair, and a notifier on the other end stops
// the server from the event loop. Setup problems go through `failure`, which prints a French
// message and gives exit code 1. Once the server runs, two lines on standard output give its
// address and the arbiter's key.
int g_signalPipe[2] = {-1, -1};

// Restricted to `write`, which is allowed in a signal handler; Qt calls and `Server::stop` are
// not. The byte's value does not matter, its arrival does.
void onSignal(int) {
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

int failure(const QString& message) {
    std::fprintf(stderr, "brivane-club : %s\n", message.toUtf8().constData());
    return 1;
}

// The game's files: beside the program (the ready-to-play folder), else where the package puts
// them.
QString gameFolder() {
    const QString here = QCoreApplication::applicationDirPath();
    // The `Os` folder is the sign that the game's files are here.
    if (QFileInfo(QDir(here).filePath(QStringLiteral("Os"))).isDir())
        return here;
    // A program in /usr/bin leads to /usr/bin/../share/brivane, which `canonicalPath` shortens to
    // /usr/share/brivane.
    const QString installed = QDir(here).filePath(QStringLiteral("../share/brivane"));
    if (QFileInfo(QDir(installed).filePath(QStringLiteral("Os"))).isDir())
        return QDir(installed).canonicalPath();
    return here;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // The game's own names: the same data folder, so its imported word lists are found.
    QCoreApplication::setOrganizationName(QStringLiteral("Brivane"));
    QCoreApplication::setApplicationName(QStringLiteral("Brivane"));
    // As the game: past a file-size limit a write fails like a full disk, and is reported.
    std::signal(SIGXFSZ, SIG_IGN);
    // Writing to a connection that the other side has closed then returns an error instead of
    // ending the whole server.
    std::signal(SIGPIPE, SIG_IGN);

    club::ServerOptions options;
    options.address = QHostAddress(QStringLiteral("0.0.0.0"));
    options.port = 8950;
    QString list;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Takes the next argument and moves `i` past it. False when there is none, so the option's
        // test fails and the chain ends in the usage message, which covers incomplete options as
        // well as unknown ones.
        auto value = [&](QString* out) {
            if (i + 1 >= args.size())
                return false;
            *out = args[++i];
            return true;
        };
        QString v;
        if (a == QLatin1String("--listen") && value(&v)) {
            // The last colon, because an IPv6 address holds colons of its own: `[::1]:8950` gives
            // host `::1`, once the brackets are off, and port 8950.
            const qsizetype colon = v.lastIndexOf(u':');
            bool ok = colon > 0;
            const uint port = ok ? v.mid(colon + 1).toUInt(&ok) : 0;
            QString host = v.left(colon);
            if (host.startsWith(u'[') && host.endsWith(u']'))
                host = host.mid(1, host.size() - 2);
            const QHostAddress address(host);
            // Tested while the port is still a `uint`: 65536 would become 0 in a quint16. Port 0
            // itself is accepted and lets the system choose. The host must be a numeric address,
            // since QHostAddress looks up no names.
            if (!ok || port > 65535 || address.isNull())
                return failure(QStringLiteral("adresse d'écoute mal formée « %1 » (ADRESSE:PORT, "
                                              "par exemple 0.0.0.0:8950).")
                                   .arg(v));
            options.address = address;
            options.port = quint16(port);
        } else if (a == QLatin1String("--database") && value(&v)) {
            options.database = v;
        } else if (a == QLatin1String("--list") && value(&v)) {
            list = v;
        } else if (a == QLatin1String("--tls-cert") && value(&v)) {
            options.tlsCert = v;
        } else if (a == QLatin1String("--tls-key") && value(&v)) {
            options.tlsKey = v;
        } else {
            return failure(QStringLiteral("option inconnue ou incomplète « %1 ». Usage : "
                                          "brivane-club [--listen ADRESSE:PORT] [--database URL] "
                                          "[--list NOM] [--tls-cert FICHIER --tls-key FICHIER]")
                               .arg(a));
        }
    }
    options.dataFolder = files::dataFolder();
    if (options.dataFolder.isEmpty())
        return failure(QStringLiteral("pas de dossier de données."));
    const QString game = gameFolder();
    if (list.isEmpty()) {
        options.listFolder = QDir(game).filePath(QStringLiteral("Os"));
    } else {
        // The name becomes part of a folder path, so it is checked before it is used.
        if (const QString why = dict::listNameProblem(list); !why.isEmpty())
            return failure(QStringLiteral("liste « %1 » : %2").arg(list, why));
        options.listFolder = dict::playerListFolder(options.dataFolder, list);
    }
    options.webFolder = QDir(game).filePath(QStringLiteral("club/web"));

    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return failure(QStringLiteral("socketpair impossible."));
    club::Server server;
    QString why;
    if (!server.start(options, &why))
        return failure(why);
    QSocketNotifier notifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [&] {
        char c;
        [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[0], &c, 1);
        server.stop();
        app.quit();
    });
    // Installed once the socket pair and its notifier exist, so that a signal finds something to
    // wake. SA_RESTART resumes the system calls a signal interrupts.
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);

    const QString shown = options.address.protocol() == QAbstractSocket::IPv6Protocol
                              ? QStringLiteral("[%1]").arg(options.address.toString())
                              : options.address.toString();
    // ClubProcess::start reads these two lines by pattern, so their wording and line ends must
    // stay in step with it. The port comes from the server, as the option may have been 0.
    std::printf("LISTENING %s:%u\nARBITER %s\n", shown.toUtf8().constData(),
                unsigned(server.port()), server.arbiterKey().toLatin1().constData());
    // Output to a pipe is held back in a buffer; without the flush a parent process would wait for
    // lines that do not come.
    std::fflush(stdout);
    const int status = app.exec();
    // Covers other ways out of the event loop. After a signal this is the second call, so `stop`
    // has to accept being repeated.
    server.stop();
    return status;
}
