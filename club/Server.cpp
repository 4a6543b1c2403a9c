// The club server's network edge.
#include "club/Server.h"

#include "dict/Lexicon.h"
#include "files/SafeFile.h"
#include "finder/Finder.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

namespace club {

namespace {

// Always in UTC with milliseconds: 0 gives 1970-01-01T00:00:00.000Z.
QString iso(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs);
}

// A text from outside as it may go into a log line: no line breaks or other control characters.
QString clean(QString s) {
    // Works on its own copy of the text and keeps the length: "a", a line feed and "b" become
    // "a?b", so one log entry stays on one line.
    for (QChar& c : s)
        if (c.category() == QChar::Other_Control)
            c = u'?';
    return s;
}

// Draws each character independently from the system's random generator. The alphabet must not be
// empty; ten digits and a length of 6 give a million possible codes.
QString randomText(const char* alphabet, int length) {
    const int n = int(qstrlen(alphabet));
    QString s;
    for (int i = 0; i < length; ++i)
        s += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(n)]);
    return s;
}

QHttpServerResponse
textResponse(const QByteArray& type, const QByteArray& body,
             QHttpServerResponse::StatusCode status = QHttpServerResponse::StatusCode::Ok) {
    return QHttpServerResponse(type, body, status);
}

QHttpServerResponse notFound() {
    return textResponse("text/plain; charset=utf-8", "Introuvable.\n",
                        QHttpServerResponse::StatusCode::NotFound);
}

// Goes by the ending of the name, case included: "logo.png" is an image, "logo.PNG" falls through
// to the generic type.
QByteArray mimeOf(const QString& name) {
    if (name.endsWith(QLatin1String(".html")))
        return "text/html; charset=utf-8";
    if (name.endsWith(QLatin1String(".js")))
        return "text/javascript; charset=utf-8";
    if (name.endsWith(QLatin1String(".css")))
        return "text/css; charset=utf-8";
    if (name.endsWith(QLatin1String(".svg")))
        return "image/svg+xml";
    if (name.endsWith(QLatin1String(".png")))
        return "image/png";
    if (name.endsWith(QLatin1String(".json")))
        return "application/json";
    return "application/octet-stream";
}

} // namespace

// Gives 64 lower-case hex digits. Keys and tokens are compared in this form, so a session can
// recognise a secret while holding only its hash.
QString secretHash(const QString& secret) {
    return QString::fromLatin1(
        QCryptographicHash::hash(secret.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Four 32-bit words are 16 bytes, written as 32 lower-case hex digits: exactly the form isHexKey()
// accepts when the secret comes back.
QString newSecret() {
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
}

Server::Server(QObject* parent) : QObject(parent) {}

// Calling stop() again after an explicit stop does nothing, thanks to its flag.
Server::~Server() {
    stop();
}

// Wall-clock time rather than a counter since start-up, so that a deadline stored in an event
// still means the same moment after a restart.
qint64 Server::now() {
    return QDateTime::currentMSecsSinceEpoch();
}

// The line is built whole, written in one call and flushed, so it is out even if the process ends
// right after.
void Server::log(const QString& line) const {
    const QByteArray text = (iso(now()) + QLatin1Char(' ') + line + QLatin1Char('\n')).toUtf8();
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stderr);
    std::fflush(stderr);
}

// The order matters: the word list is loaded before sessions are replayed with it, the key hash is
// known before its sessions are looked up, and sessions are back before the port opens, so no
// client is told that a resumable session is unknown. On failure it returns false with the reason
// in *why.
bool Server::start(const ServerOptions& options, QString* why) {
    m_options = options;
    const QString clubFolder = QDir(options.dataFolder).filePath(QStringLiteral("club"));
    if (!QDir().mkpath(clubFolder)) {
        *why = QStringLiteral("Impossible de créer le dossier %1.").arg(clubFolder);
        return false;
    }
    QString reason;
    m_lexicon = dict::Lexicon::fromFolder(options.listFolder, &reason);
    if (!m_lexicon) {
        *why = QStringLiteral("Liste de mots illisible (%1) : %2").arg(options.listFolder, reason);
        return false;
    }
    // Without a configured database, a data folder /srv/data gives
    // sqlite:/srv/data/club/club.sqlite.
    const QString url =
        options.database.isEmpty()
            ? QStringLiteral("sqlite:") + QDir(clubFolder).filePath(QStringLiteral("club.sqlite"))
            : options.database;
    if (!m_store.open(url, why))
        return false;

    // The arbiter's key: made once, kept in a file only its owner reads, hashed in the database.
    const QString keyPath = QDir(clubFolder).filePath(QStringLiteral("arbiter.key"));
    // An existing file that cannot be used stops the start instead of being replaced: unfinished
    // sessions are looked up by the hash of this key, and a new key would not find them.
    if (QFileInfo::exists(keyPath)) {
        QString error;
        const auto bytes = files::readRegularFile(keyPath, 1024, &error);
        // Trimmed because the file is written with a final newline. A failed read leaves the key
        // empty, which the form check below turns into the same error as a damaged one.
        m_key = bytes ? QString::fromLatin1(*bytes).trimmed() : QString();
        if (!isHexKey(m_key)) {
            *why = QStringLiteral("La clé d'arbitre %1 est illisible ou abîmée%2.")
                       .arg(keyPath, error.isEmpty() ? QString() : QStringLiteral(" : ") + error);
            return false;
        }
    } else {
        m_key = newSecret();
        // The mask removes group and other rights from files created meanwhile: 0666 becomes 0600.
        // It applies to the whole process, so it is put back right after the write.
        const mode_t old = ::umask(077);
        const QString error = files::replaceFile(keyPath, m_key.toLatin1() + '\n');
        ::umask(old);
        if (!error.isEmpty()) {
            *why =
                QStringLiteral("Impossible d'écrire la clé d'arbitre %1 : %2").arg(keyPath, error);
            return false;
        }
        // Sets the rights explicitly as well, whatever mode the file ended up with when it was
        // written.
        QFile::setPermissions(keyPath, QFile::ReadOwner | QFile::WriteOwner);
    }
    m_keyHash = secretHash(m_key);
    if (!m_store.addArbiter(m_keyHash)) {
        *why = QStringLiteral("Base de données : %1").arg(m_store.lastError());
        return false;
    }

    // The sessions left unfinished go on where they were.
    const auto stored = m_store.unfinished(m_keyHash);
    if (!stored) {
        *why = QStringLiteral("Base de données : %1").arg(m_store.lastError());
        return false;
    }
    // Each session is rebuilt by replaying its stored events through the same apply() that
    // commit() uses. One that cannot be rebuilt is logged and skipped, so it does not keep the
    // others from resuming.
    for (const StoredSession& s : *stored) {
        auto live = std::make_unique<Live>();
        live->session = Session::fromCreated(s.events.value(0), m_lexicon);
        if (!live->session) {
            log(QStringLiteral("%1 error: stored session unreadable, left aside").arg(s.id));
            continue;
        }
        // Starts at 1 because event 0, the creation, was already consumed by fromCreated().
        for (qsizetype i = 1; i < s.events.size(); ++i)
            live->session->apply(s.events[i]);
        // Taken before the move below. Moving the unique_ptr leaves the Live object where it is,
        // so the reference stays valid.
        Live& l = *live;
        m_sessions[s.id] = std::move(live);
        log(QStringLiteral("%1 resumed: %2 events, %3 players, turn %4")
                .arg(s.id)
                .arg(s.events.size())
                .arg(l.session->players().size())
                .arg(l.session->turns().size()));
        saveResults(l);
        // An open turn gets its timer back. If its deadline passed while the server was down, the
        // time left is 0 and the turn closes as soon as the event loop runs.
        if (l.session->phase() == Session::Phase::Open)
            turnOpened(l);
    }

    // Giving either option asks for TLS, and then both are required; giving neither leaves the
    // server on plain HTTP.
    if (!options.tlsCert.isEmpty() || !options.tlsKey.isEmpty()) {
        if (options.tlsCert.isEmpty() || options.tlsKey.isEmpty()) {
            *why = QStringLiteral("--tls-cert et --tls-key vont ensemble.");
            return false;
        }
        if (!QSslSocket::supportsSsl()) {
            *why = QStringLiteral("TLS indisponible : la bibliothèque OpenSSL manque.");
            return false;
        }
        QString error;
        const auto cert = files::readRegularFile(options.tlsCert, 1 << 20, &error);
        // The key is read only if the certificate was, so that the error text still tells why the
        // certificate failed.
        const auto key =
            cert ? files::readRegularFile(options.tlsKey, 1 << 20, &error) : std::nullopt;
        const QList<QSslCertificate> certs =
            cert ? QSslCertificate::fromData(*cert, QSsl::Pem) : QList<QSslCertificate>();
        QSslKey sslKey;
        if (key) {
            // QSslKey has to be told the algorithm, so RSA is tried first and elliptic curve
            // second; a null key after both means neither fits.
            sslKey = QSslKey(*key, QSsl::Rsa, QSsl::Pem);
            if (sslKey.isNull())
                sslKey = QSslKey(*key, QSsl::Ec, QSsl::Pem);
        }
        if (!cert || !key || certs.isEmpty() || sslKey.isNull()) {
            *why = QStringLiteral("Certificat ou clé TLS illisible%1.")
                       .arg(error.isEmpty() ? QString() : QStringLiteral(" : ") + error);
            return false;
        }
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(certs.first());
        // A PEM file may hold several certificates. The first is the server's own, and the whole
        // list goes out as the chain so that clients can link it to an issuer they know.
        config.setLocalCertificateChain(certs);
        config.setPrivateKey(sslKey);
        // Clients are not asked for a certificate: arbiters and players identify themselves by key
        // and token inside the messages.
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_http.sslSetup(config);
        m_tls = true;
    }

    // Routes and the WebSocket signal are in place before listening begins, so the first client
    // already finds them.
    routes();
    connect(&m_http, &QHttpServer::newWebSocketConnection, this, &Server::onWebSocket);
    auto* tcp = new QTcpServer(&m_http);
    if (m_tls) {
        // QAbstractHttpServer::listen() makes the TLS server itself.
        m_port = m_http.listen(options.address, options.port);
        delete tcp;
        if (m_port == 0) {
            *why = QStringLiteral("Impossible d'écouter sur %1:%2 (port déjà pris ?).")
                       .arg(options.address.toString())
                       .arg(options.port);
            return false;
        }
    } else {
        if (!tcp->listen(options.address, options.port)) {
            *why = QStringLiteral("Impossible d'écouter sur %1:%2 : %3")
                       .arg(options.address.toString())
                       .arg(options.port)
                       .arg(files::inFrench(tcp->errorString()));
            delete tcp;
            return false;
        }
        m_http.bind(tcp);
        // Read back from the socket because an option of 0 lets the system choose a free port; the
        // log then shows the real one.
        m_port = tcp->serverPort();
    }
    log(QStringLiteral("listening on %1:%2%3 (database %4, %5 sessions resumed)")
            .arg(options.address.toString())
            .arg(m_port)
            .arg(m_tls ? QStringLiteral(" with TLS") : QString())
            .arg(m_store.isPostgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"))
            .arg(m_sessions.size()));
    return true;
}

// Sets the flag first, since late timers and messages test it before touching a session. Then it
// closes the listeners, the sockets and the deadlines, and finally waits for the move searches
// still running in the thread pool.
void Server::stop() {
    if (m_stopping)
        return;
    m_stopping = true;
    for (QTcpServer* s : m_http.servers())
        s->close();
    // A copy of the keys, so that the loop does not depend on the container while sockets are
    // being closed.
    const QList<QWebSocket*> sockets = m_connections.keys();
    for (QWebSocket* s : sockets) {
        // Cut off before closing, otherwise the disconnected signal would run onGone() and change
        // the connections in the middle of the shutdown.
        s->disconnect(this);
        s->close(QWebSocketProtocol::CloseCodeGoingAway);
        s->deleteLater();
    }
    m_connections.clear();
    for (auto& [id, live] : m_sessions) {
        live->deadline.stop();
        if (live->moves)
            live->moves->waitForFinished();
    }
    QThreadPool::globalInstance()->waitForDone();
}

// HTTP

void Server::routes() {
    // The routes below outlive this function, so they capture this helper by value; a reference
    // would dangle once routes() returns.
    auto page = [this](const QString& name) {
        QString error;
        const auto body =
            files::readRegularFile(QDir(m_options.webFolder).filePath(name), 4 << 20, &error);
        if (!body)
            return notFound();
        return textResponse(mimeOf(name), *body);
    };
    m_http.route(QStringLiteral("/"), [page] { return page(QStringLiteral("index.html")); });
    // The WebSocket's upgrade must be taken by a route, which then writes nothing: the socket
    // goes to the WebSocket server. A plain GET gets its answer.
    m_http.route(QStringLiteral("/ws"),
                 [](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
                     if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) != 0)
                         responder.write("WebSocket attendu.\n", "text/plain; charset=utf-8",
                                         QHttpServerResponder::StatusCode::UpgradeRequired);
                 });
    // The argument is ignored here: the same page is served for any session.
    m_http.route(QStringLiteral("/projection/<arg>"),
                 [page](const QString&) { return page(QStringLiteral("projection.html")); });
    // The pages' own files, by plain names only: nothing outside the folder.
    m_http.route(QStringLiteral("/web/<arg>"), [page](const QString& name) {
        // The first character must be a letter or digit and the whole name at most 64 characters,
        // so "app.js" passes while ".env" and names with a slash do not. "a..b" would match, hence
        // the separate test for two dots.
        static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]{0,63}$"));
        if (!plain.match(name).hasMatch() || name.contains(QLatin1String("..")))
            return notFound();
        return page(name);
    });
    // Sessions in memory answer first, with their current state. Others, such as those that ended
    // before a restart, come from the database, which is asked only when the id has the right
    // form.
    auto sessionResults = [this](const QString& id) -> std::optional<QJsonObject> {
        if (const auto it = m_sessions.find(id); it != m_sessions.end())
            return it->second->session->results();
        if (!isSessionId(id))
            return std::nullopt;
        return m_store.results(id);
    };
    m_http.route(QStringLiteral("/api/v1/sessions/<arg>/results"),
                 [sessionResults](const QString& id) {
                     const auto r = sessionResults(id);
                     return r ? QHttpServerResponse(*r) : notFound();
                 });
    m_http.route(
        QStringLiteral("/api/v1/sessions/<arg>/results.csv"), [sessionResults](const QString& id) {
            const auto r = sessionResults(id);
            if (!r)
                return notFound();
            return textResponse("text/csv; charset=utf-8",
                                rankingCsv(r->value(QStringLiteral("ranking")).toArray(), false));
        });
    // An unknown group and a database that cannot answer both leave found false, and so both give
    // a 404.
    m_http.route(QStringLiteral("/api/v1/groups/<arg>/results"), [this](const QString& group) {
        bool found = false;
        const QJsonObject r = groupResults(group, &found);
        return found ? QHttpServerResponse(r) : notFound();
    });
    m_http.route(QStringLiteral("/api/v1/groups/<arg>/results.csv"), [this](const QString& group) {
        bool found = false;
        const QJsonObject r = groupResults(group, &found);
        if (!found)
            return notFound();
        return textResponse("text/csv; charset=utf-8",
                            rankingCsv(r.value(QStringLiteral("ranking")).toArray(), true));
    });
}

// Merges the stored results of the group's sessions into one ranking, keeping for each player the
// session played in. An empty result with *found false covers a bad name, a failed query and a
// group without sessions.
QJsonObject Server::groupResults(const QString& group, bool* found) {
    *found = false;
    // 40 is also the longest group name that a create message may carry, so a longer one cannot
    // have come from there.
    if (group.isEmpty() || group.size() > 40)
        return {};
    const auto all = m_store.groupResults(group);
    if (!all || all->isEmpty())
        return {};
    *found = true;
    // The group's game is its first session's; a session of another game is not ranked with it.
    const QJsonValue game = all->first().value(QStringLiteral("game"));
    // Parallel lists: sessionOf[i] is the session of entries[i]. Only an index list is sorted
    // below, so the two stay aligned.
    QList<RankEntry> entries;
    QList<QString> sessionOf;
    QJsonArray sessions, turns;
    int topsTotal = 0;
    for (const QJsonObject& r : *all) {
        if (r.value(QStringLiteral("game")) != game)
            continue;
        const QString id = r.value(QStringLiteral("session")).toString();
        const int tops = r.value(QStringLiteral("tops_total")).toInt();
        sessions.append(QJsonObject{{QStringLiteral("session"), id},
                                    {QStringLiteral("title"), r.value(QStringLiteral("title"))},
                                    {QStringLiteral("tops_total"), tops},
                                    {QStringLiteral("ended"), r.value(QStringLiteral("ended"))}});
        // Keeps the highest tops total, and the turn list that goes with it if it is at least as
        // long as the one held: 300 points over 10 turns, then 320 over 12, leaves 320 and the 12
        // turns.
        if (tops >= topsTotal) {
            topsTotal = tops;
            const QJsonArray t = r.value(QStringLiteral("turns")).toArray();
            if (t.size() >= turns.size())
                turns = t;
        }
        for (const QJsonValue& v : r.value(QStringLiteral("ranking")).toArray()) {
            const QJsonObject o = v.toObject();
            entries << RankEntry{0, o.value(QStringLiteral("player")).toInt(),
                                 o.value(QStringLiteral("name")).toString(),
                                 o.value(QStringLiteral("total")).toInt(), 0};
            sessionOf << id;
        }
    }
    // Ranked as one session: by total, equal totals sharing a rank, then in the sessions' order.
    QList<int> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    // The sort must be stable: indexes start in the sessions' order, and equal totals have to keep
    // it.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return entries[a].total > entries[b].total; });
    QJsonArray ranking;
    int rank = 0, lastTotal = 0;
    for (qsizetype i = 0; i < order.size(); ++i) {
        const RankEntry& e = entries[order[i]];
        // Equal totals keep the earlier rank and the next lower one skips ahead: 320, 300, 300,
        // 280 rank 1, 2, 2, 4. The first entry is tested by index because its total could equal
        // the initial 0.
        if (i == 0 || e.total != lastTotal)
            rank = int(i + 1);
        lastTotal = e.total;
        ranking.append(QJsonObject{{QStringLiteral("rank"), rank},
                                   {QStringLiteral("session"), sessionOf[order[i]]},
                                   {QStringLiteral("player"), e.player},
                                   {QStringLiteral("name"), e.name},
                                   {QStringLiteral("total"), e.total},
                                   {QStringLiteral("gap"), e.total - topsTotal}});
    }
    return {{QStringLiteral("group"), group},       {QStringLiteral("game"), game},
            {QStringLiteral("sessions"), sessions}, {QStringLiteral("turns"), turns},
            {QStringLiteral("ranking"), ranking},   {QStringLiteral("tops_total"), topsTotal}};
}

// WebSocket

void Server::onWebSocket() {
    // Loops because several connections may be waiting by the time the signal is handled.
    while (m_http.hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> owned = m_http.nextPendingWebSocketConnection();
        // Ownership leaves the unique_ptr for the server as Qt parent; from here a socket is
        // disposed of with deleteLater(), so that it is not destroyed inside one of its own
        // signals.
        QWebSocket* socket = owned.release();
        socket->setParent(this);
        if (m_stopping || socket->requestUrl().path() != QLatin1String("/ws")) {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
            socket->deleteLater();
            continue;
        }
        // Far above the contract's limit, which the server answers itself; this only bounds
        // what is buffered before it can.
        socket->setMaxAllowedIncomingMessageSize(64 * 1024);
        // 65536 against a contract limit of 4096: a message of 5000 bytes still arrives and gets
        // its too-big answer from onText().
        socket->setMaxAllowedIncomingFrameSize(64 * 1024);
        Connection c;
        c.address = socket->peerAddress().toString();
        m_connections.insert(socket, c);
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket](const QString& text) { onText(socket, text); });
        connect(socket, &QWebSocket::binaryMessageReceived, this,
                [this, socket](const QByteArray&) {
                    sendError(socket, Error::Malformed,
                              QStringLiteral("Message mal formé : un texte JSON est attendu."), {},
                              false);
                });
        // Also fires after the server closes a socket itself. onGone() may have run by then, and
        // its second call finds nothing and returns.
        connect(socket, &QWebSocket::disconnected, this, [this, socket] { onGone(socket); });
    }
}

// Forgets a connection and takes it out of its sessions. Safe to call twice for one socket: the
// first call erases the entry, so the second stops at the lookup and deleteLater() is not
// repeated.
void Server::onGone(QWebSocket* socket) {
    const auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    // Copied before the erase, which makes the iterator and all it points to invalid.
    const QSet<QString> sessions = it->sessions;
    const bool wasPlayer = !it->players.empty();
    m_connections.erase(it);
    for (const QString& id : sessions)
        if (const auto s = m_sessions.find(id); s != m_sessions.end()) {
            // The player stays in the session and can rejoin with the token; only the socket
            // leaves, and the arbiters following the session learn of it through progress().
            s->second->members.remove(socket);
            if (wasPlayer)
                progress(*s->second);
        }
    socket->deleteLater();
}

// Takes the message by value because it adds to it: the request's id when one was given, and for a
// turn the server's time at the moment of sending rather than when the message was built.
void Server::send(QWebSocket* socket, QJsonObject message, const Request* answering) {
    if (answering && answering->hasId)
        message[QStringLiteral("id")] = answering->id;
    if (message.value(QStringLiteral("type")).toString() == QLatin1String("turn"))
        message[QStringLiteral("server_time")] = iso(now());
    socket->sendTextMessage(
        QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

// Only reports. The callers close the connection for rate and too-big, and must do so after this
// call, because the log line takes the address from the connection's entry, which onGone() erases.
void Server::sendError(QWebSocket* socket, Error error, const QString& message, const QString& id,
                       bool hasId) {
    QJsonObject m{{QStringLiteral("type"), QStringLiteral("error")},
                  {QStringLiteral("code"), errorCode(error)},
                  {QStringLiteral("message"), message}};
    if (hasId)
        m[QStringLiteral("id")] = id;
    socket->sendTextMessage(QString::fromUtf8(QJsonDocument(m).toJson(QJsonDocument::Compact)));
    const bool closing = error == Error::Rate || error == Error::TooBig;
    log(QStringLiteral("error %1 from %2%3")
            .arg(errorCode(error), m_connections.value(socket).address,
                 closing ? QStringLiteral(": connection closed") : QString()));
}

// Serialises once for all members. A requester that gave an id is skipped in the loop and gets its
// own copy through send(), so it receives the message once, with the id; without an id it gets the
// same text as the others.
void Server::broadcast(Live& live, const QJsonObject& message, QWebSocket* requester,
                       const Request* request) {
    QJsonObject m = message;
    if (m.value(QStringLiteral("type")).toString() == QLatin1String("turn"))
        m[QStringLiteral("server_time")] = iso(now());
    const QString text = QString::fromUtf8(QJsonDocument(m).toJson(QJsonDocument::Compact));
    // A copy: a socket that fails as it is written to may leave the set meanwhile.
    const QSet<QWebSocket*> members = live.members;
    for (QWebSocket* s : members)
        if (s != requester || !request || !request->hasId)
            s->sendTextMessage(text);
    // Passes the original message, since send() stamps a turn with the time itself.
    if (requester && request && request->hasId)
        send(requester, message, request);
}

void Server::progress(Live& live) {
    // Coalesced: a burst of answers makes one message a tenth of a second later.
    if (live.progressPending)
        return;
    live.progressPending = true;
    const QString id = live.session->settings().id;
    // Captures the id rather than the Live reference and looks the session up again when the timer
    // fires, a tenth of a second later.
    QTimer::singleShot(100, this, [this, id] {
        const auto it = m_sessions.find(id);
        if (it == m_sessions.end() || m_stopping)
            return;
        // Cleared before sending, so that a change arriving afterwards schedules a new message.
        it->second->progressPending = false;
        sendProgress(*it->second);
    });
}

// Tells the watching arbiters who has answered and who is connected, never what was played. With
// no arbiter watching it returns before building anything.
void Server::sendProgress(Live& live) {
    QSet<QWebSocket*> arbiters;
    for (QWebSocket* s : std::as_const(live.members))
        if (m_connections.value(s).watching.contains(live.session->settings().id))
            arbiters << s;
    if (arbiters.isEmpty())
        return;
    const Session& session = *live.session;
    const QString id = session.settings().id;
    // Collected from all connections, as a player may have several sockets open; the set counts
    // that player once.
    QSet<int> connected;
    for (const Connection& c : std::as_const(m_connections))
        if (const auto p = c.players.find(id); p != c.players.end())
            connected << p->second;
    // Between turns there is no current turn: the message then carries turn 0 and nobody is marked
    // as having answered.
    const TurnState* turn =
        session.phase() == Session::Phase::Open ? session.currentTurn() : nullptr;
    QJsonArray players;
    for (const Player& p : session.players())
        players.append(
            QJsonObject{{QStringLiteral("player"), p.number},
                        {QStringLiteral("name"), p.name},
                        {QStringLiteral("answered"), turn && turn->answers.count(p.number) > 0},
                        {QStringLiteral("connected"), connected.contains(p.number)}});
    const QJsonObject m{{QStringLiteral("type"), QStringLiteral("players")},
                        {QStringLiteral("session"), id},
                        {QStringLiteral("turn"), turn ? turn->number : 0},
                        {QStringLiteral("players"), players}};
    for (QWebSocket* s : arbiters)
        send(s, m);
}

// The entry for incoming texts: counts the message against the rate, has it read by readMessage(),
// then passes a valid request to handle(). A socket already forgotten by onGone() is ignored.
void Server::onText(QWebSocket* socket, const QString& text) {
    const auto it = m_connections.find(socket);
    if (it == m_connections.end() || m_stopping)
        return;
    const qint64 t = now();
    auto& times = it->times;
    times.push_back(t);
    // Keeps the arrivals of the last second only: at t = 5000, one stamped 4000 is dropped and one
    // stamped 4001 stays. With the current message counted, the 21st inside a second closes the
    // connection.
    while (!times.empty() && times.front() <= t - 1000)
        times.pop_front();
    if (int(times.size()) > MaxMessagesPerSecond) {
        sendError(socket, Error::Rate,
                  QStringLiteral("Trop de messages (plus de 20 par seconde) : connexion fermée."),
                  {}, false);
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
        // Called directly rather than waiting for the disconnected signal, so that messages still
        // on their way find no connection. Nothing may use the entry or its times after this.
        onGone(socket);
        return;
    }
    // The limit is in bytes, not characters: 2100 times "é" is 2100 characters but 4200 bytes in
    // UTF-8, and too big.
    const QByteArray frame = text.toUtf8();
    const ReadResult read = readMessage(frame);
    if (!read.request) {
        sendError(socket, read.error, read.message, read.id, read.hasId);
        // Only an oversized message ends the connection; a malformed one is answered and the
        // client may go on.
        if (read.error == Error::TooBig) {
            socket->close(QWebSocketProtocol::CloseCodeTooMuchData);
            onGone(socket);
        }
        return;
    }
    handle(socket, *read.request);
}

// Finds the session and checks the key against the hash stored with it. A null return means the
// error has already been sent, so the caller just stops.
Server::Live* Server::arbiterSession(QWebSocket* socket, const Request& q) {
    const auto it = m_sessions.find(q.session);
    if (it == m_sessions.end()) {
        sendError(socket, Error::UnknownSession, QStringLiteral("Partie inconnue."), q.id, q.hasId);
        return nullptr;
    }
    // The form is checked first, so a text that cannot be a key is refused without being hashed.
    if (!isHexKey(q.arbiter) ||
        secretHash(q.arbiter) != it->second->session->settings().arbiterHash) {
        sendError(socket, Error::NotArbiter,
                  QStringLiteral("Seul l'arbitre de la partie peut faire cela."), q.id, q.hasId);
        return nullptr;
    }
    // The arbiter's connection follows the session from then on.
    it->second->members.insert(socket);
    m_connections[socket].sessions.insert(q.session);
    return it->second.get();
}

// The one path by which new events enter a session that is already running: stored first, applied
// after. If the database refuses them, the session in memory is unchanged and the requester, if
// there is one, is asked to try again.
bool Server::commit(Live& live, const Outcome& o, QWebSocket* socket, const Request* request) {
    Session& s = *live.session;
    bool ended = false;
    // The database is told in the same write that the session has ended, so that its events and
    // its status do not disagree.
    for (const QJsonObject& e : o.events)
        ended |= e.value(QStringLiteral("e")).toString() == QLatin1String("ended");
    // The events are numbered from the one after the last applied, so eventCount() must be read
    // before apply() moves it on.
    if (!m_store.append(s.settings().id, s.eventCount() + 1, o.events, nullptr, ended)) {
        log(QStringLiteral("%1 error: database: %2")
                .arg(s.settings().id, clean(m_store.lastError())));
        if (socket && request)
            sendError(socket, Error::NotNow,
                      QStringLiteral("Non enregistré (base de données indisponible) : "
                                     "réessayez dans un instant. %1")
                          .arg(m_store.lastError()),
                      request->id, request->hasId);
        return false;
    }
    for (const QJsonObject& e : o.events)
        s.apply(e);
    return true;
}

// Writes the results alone, with an empty event list. A failure is only logged: the results are
// computed from the session, and a later save or a resume writes them anew.
void Server::saveResults(Live& live) {
    const QJsonObject r = live.session->results();
    if (!m_store.append(live.session->settings().id, live.session->eventCount() + 1, {}, &r,
                        live.session->phase() == Session::Phase::Ended))
        log(QStringLiteral("%1 error: results not saved: %2")
                .arg(live.session->settings().id, clean(m_store.lastError())));
}

// Starts what an open turn needs: the timer that closes it and the background search for its
// moves. Called for a new turn and for one found open at start-up, so it must cope with a deadline
// already past.
void Server::turnOpened(Live& live) {
    Session& s = *live.session;
    const QString id = s.settings().id;
    const qint64 left = std::max<qint64>(0, s.deadline() - now());
    live.deadline.stop();
    live.deadline.setSingleShot(true);
    live.deadline.setTimerType(Qt::PreciseTimer);
    // Removes the previous turn's connection; without this, one timeout would call closeTurn()
    // once for each turn opened so far.
    live.deadline.disconnect();
    connect(&live.deadline, &QTimer::timeout, this, [this, id] { closeTurn(id); });
    // The cap of 24 hours is 86,400,000 ms, which fits the int that the timer takes.
    live.deadline.start(int(std::min<qint64>(left, 24LL * 3600 * 1000)));
    // The top is looked for while the players think, off the server's thread.
    duplicate::Game& game = s.game();
    // No background search when the moves are known or no time is left.
    if (!game.movesKnown() && left > 0) {
        const move::Position position = game.position();
        const int serial = game.positionSerial();
        std::shared_ptr<const dict::Lexicon> lexicon = m_lexicon;
        live.movesSerial = serial;
        live.moves = std::make_unique<QFutureWatcher<std::vector<finder::Play>>>();
        // The Live object is held by a unique_ptr in m_sessions, so its address stays the same
        // when the container changes.
        Live* l = &live;
        // Connected before setFuture(), so that a search that finishes at once is not missed. The
        // lambda runs on the server's thread and hands the moves back with the serial of the
        // position they were made for.
        connect(live.moves.get(), &QFutureWatcherBase::finished, this,
                [l, serial] { l->session->game().provideMoves(serial, l->moves->result()); });
        // The task works on its own copy of the position and shares ownership of the word list, so
        // it never touches the game, which the server's thread may be using.
        live.moves->setFuture(QtConcurrent::run([lexicon, position] {
            return finder::Finder(*lexicon).allMoves(position, move::Rules::club());
        }));
    }
    const TurnState* t = s.currentTurn();
    log(QStringLiteral("%1 turn %2: draw %3, deadline %4")
            .arg(id)
            .arg(t->number)
            .arg(t->draw, iso(t->deadline)));
}

// Runs when the deadline fires, or again after a failed save. It looks the session up anew and
// returns when no turn is open, as happens if the arbiter's bell closed it first.
void Server::closeTurn(const QString& id) {
    const auto it = m_sessions.find(id);
    if (it == m_sessions.end() || m_stopping)
        return;
    Live& live = *it->second;
    Session& s = *live.session;
    if (s.phase() != Session::Phase::Open)
        return;
    live.deadline.stop();
    // The moves looked for since the turn opened, done or nearly (their signal may still wait).
    if (live.moves && !s.game().movesKnown()) {
        // Blocks the server's thread until the search is done, then hands the moves over directly,
        // because the finished signal cannot be delivered while this function runs.
        live.moves->waitForFinished();
        s.game().provideMoves(live.movesSerial, live.moves->result());
    }
    const Outcome o = s.close(now());
    if (!commit(live, o, nullptr, nullptr)) {
        // The database refused the turn's end: it is tried again shortly, the answers kept.
        QTimer::singleShot(1000, this, [this, id] { closeTurn(id); });
        return;
    }
    afterEvents(live, o.events, nullptr, nullptr);
}

// Turns events into messages, timers and log lines. They must have been committed already: the
// messages are built from the session's state, not from the events. One list may hold several
// kinds, for example a closed turn followed by the end.
void Server::afterEvents(Live& live, const QList<QJsonObject>& events, QWebSocket* requester,
                         const Request* request) {
    Session& s = *live.session;
    const QString id = s.settings().id;
    bool results = false;
    for (const QJsonObject& e : events) {
        const QString kind = e.value(QStringLiteral("e")).toString();
        if (kind == QLatin1String("closed")) {
            const TurnState& t = s.turns().back();
            // Destroying the watcher also drops its pending finished signal, so that moves of the
            // closed turn are not delivered later.
            live.moves.reset();
            broadcast(live, s.topMessage(t), requester, request);
            log(QStringLiteral("%1 top %2: %3")
                    .arg(id)
                    .arg(t.number)
                    .arg(t.top ? QStringLiteral("%1 %2 %3 (%4 ways), %5 answers")
                                     .arg(t.top->points)
                                     .arg(t.top->word, t.top->coord)
                                     .arg(t.top->ways)
                                     .arg(t.answers.size())
                               : QStringLiteral("none")));
            results = true;
        } else if (kind == QLatin1String("ended")) {
            live.deadline.stop();
            broadcast(live, s.endedMessage(), requester, request);
            log(QStringLiteral("%1 ended: %2 players, tops %3")
                    .arg(id)
                    .arg(s.players().size())
                    .arg(s.topsTotal()));
            results = true;
        } else if (kind == QLatin1String("turn") || kind == QLatin1String("draw")) {
            // Only an event matching the turn now open starts the timer and is announced; a draw
            // that opened no turn falls through. The deadline travels as a double, which is exact
            // for times in milliseconds.
            if (s.phase() == Session::Phase::Open &&
                s.currentTurn()->deadline ==
                    qint64(e.value(QStringLiteral("deadline")).toDouble())) {
                turnOpened(live);
                broadcast(live, s.turnMessage(), requester, request);
                progress(live);
            }
        }
    }
    // Saved once after the loop, even when a turn's close and the end came together.
    if (results)
        saveResults(live);
}

// Dispatches a request whose fields have the right kind and length, but whose rights and timing
// are still unchecked. Create and join come first with their own rules, then watch, rejoin and
// answer, which need a known session, and last the arbiter's commands, which share one key check.
// The socket must have its entry in m_connections.
void Server::handle(QWebSocket* socket, const Request& q) {
    using T = Request::Type;
    Connection& conn = m_connections[socket];
    auto fail = [&](Error e, const QString& message) {
        sendError(socket, e, message, q.id, q.hasId);
    };
    const qint64 t = now();

    if (q.type == T::Create) {
        // Creating is checked against the server's own key; the later commands are checked against
        // the hash kept in the session.
        if (!isHexKey(q.arbiter) || secretHash(q.arbiter) != m_keyHash)
            return fail(Error::NotArbiter, QStringLiteral("Clé d'arbitre refusée."));
        Settings s;
        // A random id may already be taken, so up to 20 are tried. A database that cannot answer
        // stops the search at once, and either way an id still empty is answered not-now.
        for (int tries = 0; tries < 20 && s.id.isEmpty(); ++tries) {
            const QString id = randomText("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 8);
            const auto taken = m_store.sessionExists(id);
            if (!taken)
                break;
            if (!*taken)
                s.id = id;
        }
        if (s.id.isEmpty())
            return fail(
                Error::NotNow,
                QStringLiteral("Base de données indisponible : %1").arg(m_store.lastError()));
        s.code = randomText("0123456789", 6);
        s.title = q.title;
        s.group = q.group;
        s.own = q.own;
        s.number = q.game;
        s.seconds = q.seconds;
        s.announce = q.announce;
        s.arbiterHash = m_keyHash;
        const QJsonObject created = createdEvent(s, t);
        auto live = std::make_unique<Live>();
        // Built from the same event that a restart would read back, so a resumed session begins
        // exactly as this one does.
        live->session = Session::fromCreated(created, m_lexicon);
        // Stored before the session becomes reachable in m_sessions: on failure the new object is
        // simply dropped and nobody can have joined it.
        if (!m_store.createSession(s.id, m_keyHash, s.group, s.gameText(), created,
                                   live->session->results())) {
            log(QStringLiteral("error: database: %1").arg(clean(m_store.lastError())));
            return fail(Error::NotNow,
                        QStringLiteral("Partie non enregistrée (base de données) : %1")
                            .arg(m_store.lastError()));
        }
        live->members.insert(socket);
        conn.sessions.insert(s.id);
        m_sessions[s.id] = std::move(live);
        log(QStringLiteral("%1 created: game %2, %3 s a turn, %4%5")
                .arg(s.id, s.gameText())
                .arg(s.seconds)
                .arg(s.announce ? QStringLiteral("judged at once")
                                : QStringLiteral("judged at the top"),
                     s.group.isEmpty() ? QString() : QStringLiteral(", group ") + clean(s.group)));
        return send(socket,
                    {{QStringLiteral("type"), QStringLiteral("created")},
                     {QStringLiteral("session"), s.id},
                     {QStringLiteral("code"), s.code}},
                    &q);
    }

    if (q.type == T::Join) {
        // Kept by address, not by connection, so reconnecting does not reset the count; clients
        // behind one address share it.
        Throttle& th = m_throttle[conn.address];
        while (!th.failures.empty() && th.failures.front() <= t - 60000)
            th.failures.pop_front();
        const auto it = m_sessions.find(q.session);
        // Comes before the code is compared, so even the right code is refused while the block
        // lasts.
        if (th.blockedUntil > t)
            return fail(Error::BadCode,
                        QStringLiteral("Trop de codes faux : réessayez dans une minute."));
        if (it == m_sessions.end())
            return fail(Error::UnknownSession, QStringLiteral("Partie inconnue."));
        Live& live = *it->second;
        if (q.code != live.session->settings().code) {
            th.failures.push_back(t);
            // Five wrong codes within 60 s start the block: failures at 0, 10, 20, 30 and 40 s
            // refuse joins until 100 s. The list is then emptied, so counting starts afresh
            // afterwards. An unknown session does not count.
            if (th.failures.size() >= 5) {
                th.blockedUntil = t + 60000;
                th.failures.clear();
                log(QStringLiteral("%1 error: 5 wrong codes from %2, joins refused for 60 s")
                        .arg(q.session, conn.address));
            }
            return fail(Error::BadCode, QStringLiteral("Code faux."));
        }
        // The player alone receives the token itself; the session is given its hash. It therefore
        // cannot be read back from the session later, and the client must keep it.
        const QString token = newSecret();
        const Outcome o = live.session->join(q.name, secretHash(token), t);
        if (!o.ok())
            return fail(o.error, o.message);
        if (!commit(live, o, socket, &q))
            return;
        // The join just applied put the new player last; this must be read before anything else is
        // applied.
        const Player& p = live.session->players().back();
        live.members.insert(socket);
        conn.sessions.insert(q.session);
        conn.players[q.session] = p.number;
        log(QStringLiteral("%1 player %2 joined: %3")
                .arg(q.session)
                .arg(p.number)
                .arg(clean(p.name)));
        send(socket,
             {{QStringLiteral("type"), QStringLiteral("joined")},
              {QStringLiteral("session"), q.session},
              {QStringLiteral("player"), p.number},
              {QStringLiteral("token"), token}},
             &q);
        // Someone joining in the middle of a turn receives it at once instead of waiting for the
        // next one.
        if (live.session->phase() == Session::Phase::Open)
            send(socket, live.session->turnMessage());
        saveResults(live);
        progress(live);
        return;
    }

    const auto it = m_sessions.find(q.session);
    if (q.type == T::Rejoin || q.type == T::Watch || q.type == T::Answer) {
        if (it == m_sessions.end())
            return fail(Error::UnknownSession, QStringLiteral("Partie inconnue."));
    }
    if (q.type == T::Watch) {
        Live& live = *it->second;
        live.members.insert(socket);
        conn.sessions.insert(q.session);
        // The arbiter's own watch also follows who has answered (never what).
        if (!q.arbiter.isEmpty()) {
            if (!isHexKey(q.arbiter) ||
                secretHash(q.arbiter) != live.session->settings().arbiterHash)
                return fail(Error::NotArbiter,
                            QStringLiteral("Seul l'arbitre de la partie peut suivre les joueurs."));
            // This mark is what sendProgress() looks for; being a member only brings the public
            // messages.
            conn.watching.insert(q.session);
            progress(live);
        }
        return;
    }
    if (q.type == T::Rejoin || q.type == T::Answer) {
        Live& live = *it->second;
        // A token of the wrong shape skips the lookup and gets the same answer as an unknown one.
        const Player* p =
            isHexKey(q.token) ? live.session->playerByToken(secretHash(q.token)) : nullptr;
        if (!p)
            return fail(Error::BadToken, QStringLiteral("Jeton inconnu dans cette partie."));
        // Copied so that nothing below depends on the pointer into the session once new events are
        // applied.
        const int number = p->number;
        if (q.type == T::Rejoin) {
            live.members.insert(socket);
            conn.sessions.insert(q.session);
            conn.players[q.session] = number;
            send(socket,
                 {{QStringLiteral("type"), QStringLiteral("joined")},
                  {QStringLiteral("session"), q.session},
                  {QStringLiteral("player"), number},
                  {QStringLiteral("token"), q.token}},
                 &q);
            if (live.session->phase() == Session::Phase::Open) {
                send(socket, live.session->turnMessage());
                const TurnState& turn = *live.session->currentTurn();
                // Gives a returning player the answer already stored for this turn, so that the
                // page can show it again after a lost connection.
                if (const auto a = turn.answers.find(number); a != turn.answers.end()) {
                    QJsonObject m{{QStringLiteral("type"), QStringLiteral("answered")},
                                  {QStringLiteral("session"), q.session},
                                  {QStringLiteral("turn"), turn.number},
                                  {QStringLiteral("word"), a->second.word},
                                  {QStringLiteral("coord"), a->second.coord}};
                    // Legality and points are added only when the session judges at once;
                    // otherwise the player must not learn them before the top.
                    if (live.session->settings().announce) {
                        m[QStringLiteral("legal")] = a->second.legal;
                        m[QStringLiteral("points")] = a->second.points;
                        m[QStringLiteral("reason")] = a->second.reason;
                    }
                    send(socket, m);
                }
            }
            progress(live);
            return;
        }
        // The last argument is false for a player's own answer and true for a slip entered by the
        // arbiter below.
        const Outcome o = live.session->answer(number, q.turn, q.word, q.coord, t, false);
        if (!o.ok())
            return fail(o.error, o.message);
        if (!commit(live, o, socket, &q))
            return;
        const TurnState& turn = *live.session->currentTurn();
        // Read back from the session after the commit, so the acknowledgement shows what was
        // recorded rather than what was sent.
        const PlayerAnswer& a = turn.answers.at(number);
        QJsonObject ack{{QStringLiteral("type"), QStringLiteral("ack")},
                        {QStringLiteral("turn"), q.turn},
                        {QStringLiteral("word"), a.word},
                        {QStringLiteral("coord"), a.coord}};
        if (live.session->settings().announce) {
            ack[QStringLiteral("legal")] = a.legal;
            ack[QStringLiteral("points")] = a.points;
            ack[QStringLiteral("reason")] = a.reason;
        }
        send(socket, ack, &q);
        progress(live);
        return;
    }

    // The arbiter's commands.
    Live* live = arbiterSession(socket, q);
    if (!live)
        return;
    Session& s = *live->session;
    Outcome o;
    switch (q.type) {
    case T::Start:
        // Start and next both open a turn; they differ in what must hold first. Start needs a game
        // not yet begun, next needs one begun with no turn open.
        o = s.started() ? Outcome::fail(Error::NotNow, QStringLiteral("La partie a déjà commencé."))
                        : s.open(t);
        break;
    case T::Next:
        o = !s.started()
                ? Outcome::fail(Error::NotNow, QStringLiteral("La partie n'a pas commencé."))
            : s.phase() == Session::Phase::Open
                ? Outcome::fail(Error::NotNow, QStringLiteral("Le tour en cours n'est pas fini."))
                : s.open(t);
        break;
    case T::Draw:
        o = s.draw(q.letters, t);
        break;
    case T::Slip: {
        o = s.answer(q.player, q.turn, q.word, q.coord, t, true);
        // The session reports an unknown player as a bad token, but the arbiter sent a number and
        // no token, so the error is replaced by one that fits.
        if (!o.ok() && o.error == Error::BadToken)
            o = Outcome::fail(Error::Malformed,
                              QStringLiteral("Ce joueur n'existe pas dans la partie."));
        break;
    }
    case T::Bell:
        if (s.phase() != Session::Phase::Open)
            return fail(Error::NotNow, QStringLiteral("Aucun tour n'est en cours."));
        // As in closeTurn(): the top needs the finished search, so this waits for it. The deadline
        // timer may still fire afterwards, and closeTurn() then finds no open turn.
        if (live->moves && !s.game().movesKnown()) {
            live->moves->waitForFinished();
            s.game().provideMoves(live->movesSerial, live->moves->result());
        }
        o = s.close(t);
        break;
    case T::End:
        o = s.end(t);
        break;
    // The other types have returned above.
    default:
        return;
    }
    if (!o.ok())
        return fail(o.error, o.message);
    // Taken before the commit, which applies the events: with 7 turns before, 8 afterwards mean
    // that the draw opened one, and 7 that it was rejected.
    const int turnsBefore = int(s.turns().size());
    if (!commit(*live, o, socket, &q))
        return;
    if (q.type == T::Slip) {
        const PlayerAnswer& a = s.currentTurn()->answers.at(q.player);
        // The arbiter sees legality and points in every case, even when the players are judged
        // only at the top.
        QJsonObject ack{{QStringLiteral("type"), QStringLiteral("ack")},
                        {QStringLiteral("turn"), q.turn},
                        {QStringLiteral("player"), q.player},
                        {QStringLiteral("word"), a.word},
                        {QStringLiteral("coord"), a.coord},
                        {QStringLiteral("legal"), a.legal},
                        {QStringLiteral("points"), a.points},
                        {QStringLiteral("reason"), a.reason}};
        send(socket, ack, &q);
        progress(*live);
        return;
    }
    if (q.type == T::Draw && int(s.turns().size()) == turnsBefore) {
        // Stored (the draw went back to the bag), but no turn: the arbiter draws again.
        const QStringList rejected = s.game().rejectedSoFar();
        log(QStringLiteral("%1 draw %2 rejected").arg(q.session, q.letters));
        // An error to the arbiter although the events were saved: the rejected draw is part of the
        // game's record, and sending the same request again would be a new draw.
        return fail(Error::Draw,
                    QStringLiteral("Tirage %1 rejeté (pas assez de voyelles ou de "
                                   "consonnes) : remis dans le sac, tirez-en un autre.")
                        .arg(rejected.value(rejected.size() - 1, q.letters)));
    }
    // The requester and its request go along so that the resulting messages carry its id.
    afterEvents(*live, o.events, socket, &q);
    if (s.phase() == Session::Phase::Closed && s.gameOver()) {
        // The game ran out of draws without the rule foreseeing it (the last guard).
        const Outcome end = s.end(now());
        if (commit(*live, end, nullptr, nullptr))
            afterEvents(*live, end.events, nullptr, nullptr);
    }
}

} // namespace club
