// The club's database through Qt SQL.
#include "club/Store.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>
#include <QVariant>

#include <atomic>

namespace club {

namespace {

// Qt keeps its connections in one process-wide registry, looked up by name, so two stores must
// never share a name. Each Store takes the next number from here; the counter is atomic so that
// stores built on different threads still get different ones.
std::atomic<int> g_connections{0};

// Compact form, on one line: this is the text bound to the body columns, and object() below reads
// it back.
QString text(const QJsonObject& o) {
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Text that does not parse as a JSON object comes back as an empty object, with no error raised.
QJsonObject object(const QVariant& v) {
    return QJsonDocument::fromJson(v.toString().toUtf8()).object();
}

// Each step brings the schema from the version before it to its own.
const char* const Migrations[][5] = {
    // 1: sessions as their events, the results beside them, the arbiters' key hashes.
    {"CREATE TABLE club_arbiters (hash VARCHAR(64) PRIMARY KEY)",
     "CREATE TABLE club_sessions (id VARCHAR(8) PRIMARY KEY, arbiter VARCHAR(64) NOT NULL, "
     "grp VARCHAR(160) NOT NULL, game VARCHAR(12) NOT NULL, ended INTEGER NOT NULL, "
     "made BIGINT NOT NULL)",
     "CREATE TABLE club_events (session VARCHAR(8) NOT NULL, seq INTEGER NOT NULL, "
     "body TEXT NOT NULL, PRIMARY KEY (session, seq))",
     "CREATE TABLE club_results (session VARCHAR(8) PRIMARY KEY, body TEXT NOT NULL)",
     "CREATE INDEX club_sessions_grp ON club_sessions (grp)"},
};

} // namespace

// The first store is named club-store-0, the next club-store-1. Only the name is chosen here; the
// connection itself is registered by open().
Store::Store() : m_name(QStringLiteral("club-store-%1").arg(g_connections++)) {}

// The handle lives in an inner block because removeDatabase() needs every QSqlDatabase copy of
// that name gone first; otherwise Qt warns that the connection is still in use.
Store::~Store() {
    {
        // The false argument fetches the connection without opening it. If open() never registered
        // one, the handle is invalid and there is nothing to close.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

// Always returns false, so that a caller can record its error and leave in one statement. With a
// detail the two parts are joined by " : "; an empty detail leaves the first part alone.
bool Store::fail(const QString& what, const QString& detail) {
    m_error = detail.isEmpty() ? what : QStringLiteral("%1 : %2").arg(what, detail);
    return false;
}

// Chooses the driver from the URL's prefix, opens the connection, sets it up and then brings the
// schema up to date. On failure the reason goes to *why, which must not be null. The other methods
// find the connection again through m_name, so this must succeed before they are called.
bool Store::open(const QString& url, QString* why) {
    QSqlDatabase db;
    if (url.startsWith(QLatin1String("sqlite:"))) {
        // Drops the seven characters of "sqlite:", so sqlite:data/club.db gives data/club.db, a
        // path relative to the working directory.
        const QString path = url.mid(7);
        if (path.isEmpty()) {
            *why = QStringLiteral("Base de données « %1 » : chemin manquant.").arg(url);
            return false;
        }
        // SQLite creates a missing database file but not its folder. mkpath() also succeeds when
        // the folder already exists.
        if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
            *why = QStringLiteral("Impossible de créer le dossier de la base « %1 ».").arg(path);
            return false;
        }
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        // A writer that finds the file locked waits a little before it gives up.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    } else if (url.startsWith(QLatin1String("postgresql:"))) {
        const QUrl u(url);
        // The path holds the database name after its slash: /club is accepted, while an empty path
        // or a lone / names no database.
        if (!u.isValid() || u.scheme() != QLatin1String("postgresql") || u.path().size() < 2) {
            *why = QStringLiteral("Adresse de base PostgreSQL mal formée : %1 "
                                  "(postgresql://UTILISATEUR@HÔTE:PORT/BASE ou "
                                  "postgresql:///BASE?host=DOSSIER).")
                       .arg(u.toString(QUrl::RemovePassword));
            return false;
        }
        if (!u.password().isEmpty()) {
            // A password on the command line is seen by every user of the machine.
            *why = QStringLiteral("Pas de mot de passe dans l'adresse de la base : mettez-le dans "
                                  "~/.pgpass (ou PGPASSFILE).");
            return false;
        }
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
        db.setDatabaseName(u.path().mid(1));
        const QString host = QUrlQuery(u).queryItemValue(QStringLiteral("host"));
        db.setHostName(!host.isEmpty() ? host : u.host());
        // port() is -1 when the address gives none; the driver's default then stays.
        if (u.port() > 0)
            db.setPort(u.port());
        if (!u.userName().isEmpty())
            db.setUserName(u.userName());
        // Read by the set-up below, by migrate() for its lock and by reconnect(), which acts only
        // on PostgreSQL.
        m_postgres = true;
    } else {
        *why = QStringLiteral("Base de données inconnue « %1 » : sqlite:CHEMIN ou "
                              "postgresql://…")
                   .arg(url);
        return false;
    }
    // addDatabase() returns an invalid handle when the driver plugin cannot be loaded, so this is
    // told apart from a database that refuses to open.
    if (!db.isValid()) {
        *why = QStringLiteral("Le pilote Qt SQL de cette base manque (paquet libqt6sql6-%1).")
                   .arg(m_postgres ? QStringLiteral("psql") : QStringLiteral("sqlite"));
        return false;
    }
    if (!db.open()) {
        *why = QStringLiteral("Impossible d'ouvrir la base de données : %1")
                   .arg(db.lastError().text());
        return false;
    }
    // Set before migrate(), since SQLite does not switch to WAL inside a transaction. In WAL mode
    // it is FULL that syncs the log at each commit.
    if (!m_postgres) {
        // Every commit on the disk before it returns: an acknowledged answer survives a crash.
        if (!exec(QStringLiteral("PRAGMA journal_mode=WAL")) ||
            !exec(QStringLiteral("PRAGMA synchronous=FULL"))) {
            *why = QStringLiteral("Base de données : %1").arg(m_error);
            return false;
        }
    }
    // PostgreSQL's notices ("relation already exists, skipping") are no events of the log.
    if (m_postgres && !exec(QStringLiteral("SET client_min_messages TO WARNING"))) {
        *why = QStringLiteral("Base de données : %1").arg(m_error);
        return false;
    }
    if (!migrate()) {
        *why = QStringLiteral("Impossible de préparer la base de données : %1").arg(m_error);
        return false;
    }
    return true;
}

// For statements without bound values. The database's own message ends up in m_error through
// fail().
bool Store::exec(const QString& sql) {
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    if (!q.exec(sql))
        return fail(QStringLiteral("échec de la requête"), q.lastError().text());
    return true;
}

// Reads the stored schema version and runs the steps that are lacking, all in one transaction:
// both databases can roll back table creation, so a failed step leaves neither half a schema nor a
// wrong version.
bool Store::migrate() {
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    // Created ahead of the transaction, because the lock and the version query below both need the
    // table to exist.
    if (!exec(QStringLiteral("CREATE TABLE IF NOT EXISTS club_meta (name VARCHAR(40) PRIMARY KEY, "
                             "value TEXT NOT NULL)")))
        return false;
    // Two servers starting on one database at once: the second waits for the first's steps.
    if (!db.transaction())
        return fail(QStringLiteral("transaction refusée"), db.lastError().text());
    // Taken before the version is read and held until the transaction ends. A second server
    // therefore reads the version the first one has committed, and finds nothing left to do.
    if (m_postgres && !exec(QStringLiteral("LOCK TABLE club_meta IN EXCLUSIVE MODE"))) {
        db.rollback();
        return false;
    }
    // Stays 0 when there is no schema row, which means a new database.
    int version = 0;
    {
        // The block destroys the query before the steps run, so that no open read is left on the
        // connection while tables are created.
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT value FROM club_meta WHERE name = 'schema'"))) {
            db.rollback();
            return fail(QStringLiteral("lecture de la version"), q.lastError().text());
        }
        if (q.next())
            version = q.value(0).toString().toInt();
    }
    // Refused without touching anything: this code has no steps that lead back from a later
    // schema.
    if (version > SchemaVersion) {
        db.rollback();
        return fail(
            QStringLiteral("la base est d'une version plus récente (%1) que ce serveur (%2)")
                .arg(version)
                .arg(SchemaVersion),
            {});
    }
    // Migrations[v] leads from version v to v + 1, so a new database starts at Migrations[0]. A
    // row with fewer than five statements is padded with null pointers, which are skipped.
    // SchemaVersion must not exceed the number of rows, or this would read past the table.
    for (int v = version; v < SchemaVersion; ++v)
        for (const char* step : Migrations[v])
            if (step && !exec(QString::fromLatin1(step))) {
                db.rollback();
                return false;
            }
    // A new database has no schema row to update, hence the INSERT from version 0 and the UPDATE
    // from later ones.
    if (version < SchemaVersion) {
        QSqlQuery q(db);
        q.prepare(version == 0
                      ? QStringLiteral("INSERT INTO club_meta (name, value) VALUES ('schema', ?)")
                      : QStringLiteral("UPDATE club_meta SET value = ? WHERE name = 'schema'"));
        q.addBindValue(QString::number(SchemaVersion));
        if (!q.exec()) {
            db.rollback();
            return fail(QStringLiteral("écriture de la version"), q.lastError().text());
        }
    }
    if (!db.commit())
        return fail(QStringLiteral("validation refusée"), db.lastError().text());
    return true;
}

// Adding a hash that is already there succeeds and writes nothing; the look-up comes first because
// the primary key would refuse a second insert.
bool Store::addArbiter(const QString& hash) {
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM club_arbiters WHERE hash = ?"));
    q.addBindValue(hash);
    if (!q.exec())
        return fail(QStringLiteral("lecture des arbitres"), q.lastError().text());
    if (q.next())
        return true;
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO club_arbiters (hash) VALUES (?)"));
    insert.addBindValue(hash);
    if (!insert.exec())
        return fail(QStringLiteral("écriture de l'arbitre"), insert.lastError().text());
    return true;
}

bool Store::isArbiter(const QString& hash) {
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    q.prepare(QStringLiteral("SELECT 1 FROM club_arbiters WHERE hash = ?"));
    q.addBindValue(hash);
    return q.exec() && q.next();
}

// Three answers: true, false, or nullopt when the database could not be read, so that a failure is
// not taken for a free id.
std::optional<bool> Store::sessionExists(const QString& id) {
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    q.prepare(QStringLiteral("SELECT 1 FROM club_sessions WHERE id = ?"));
    q.addBindValue(id);
    if (!q.exec()) {
        fail(QStringLiteral("lecture des parties"), q.lastError().text());
        if (!reconnect())
            return std::nullopt;
        // Reached only when reconnect() has replaced a dead connection. A query that fails on a
        // live one ends in nullopt instead of repeating.
        return sessionExists(id);
    }
    return q.next();
}

bool Store::createSession(const QString& id, const QString& arbiterHash, const QString& group,
                          const QString& game, const QJsonObject& created,
                          const QJsonObject& results) {
    if (createOnce(id, arbiterHash, group, game, created, results))
        return true;
    // The attempt to reconnect may overwrite m_error; the first failure is kept and put back, as
    // it tells the caller what went wrong.
    const QString first = m_error;
    if (reconnect() && createOnce(id, arbiterHash, group, game, created, results))
        return true;
    m_error = first;
    return false;
}

// Writes the session's row, its first event and its results row together, so a session never
// exists without the other two. append() relies on this: it only updates the results.
bool Store::createOnce(const QString& id, const QString& arbiterHash, const QString& group,
                       const QString& game, const QJsonObject& created,
                       const QJsonObject& results) {
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.transaction())
        return fail(QStringLiteral("transaction refusée"), db.lastError().text());
    // Runs one statement and, when it fails, records the error and rolls back. The chain of ||
    // below then stops at once, with the transaction already closed.
    auto step = [&](const QString& sql, const QVariantList& values) {
        QSqlQuery q(db);
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        if (q.exec())
            return true;
        fail(QStringLiteral("écriture de la partie"), q.lastError().text());
        db.rollback();
        return false;
    };
    // A null QString would be bound as SQL NULL, which the grp column refuses, so it becomes an
    // empty text. The created event takes seq 1, and later events must be numbered from 2.
    if (!step(QStringLiteral("INSERT INTO club_sessions (id, arbiter, grp, game, ended, made) "
                             "VALUES (?, ?, ?, ?, 0, ?)"),
              {id, arbiterHash, group.isNull() ? QStringLiteral("") : group, game,
               created.value(QStringLiteral("at")).toDouble()}) ||
        !step(QStringLiteral("INSERT INTO club_events (session, seq, body) VALUES (?, 1, ?)"),
              {id, text(created)}) ||
        !step(QStringLiteral("INSERT INTO club_results (session, body) VALUES (?, ?)"),
              {id, text(results)}))
        return false;
    if (!db.commit()) {
        fail(QStringLiteral("validation refusée"), db.lastError().text());
        db.rollback();
        return false;
    }
    return true;
}

// True only when a dead connection was opened anew, which is the callers' signal to try once more.
bool Store::reconnect() {
    // A PostgreSQL server restarted (or a connection cut) leaves Qt's connection dead: it is
    // opened again when a plain query fails too.
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!m_postgres)
        return false;
    {
        QSqlQuery q(db);
        // The connection still answers, so the earlier failure came from the statement itself and
        // repeating it would not help.
        if (q.exec(QStringLiteral("SELECT 1")))
            return false;
    }
    db.close();
    if (!db.open())
        return false;
    // The setting belongs to the server session that was lost, so open()'s choice is made again.
    return exec(QStringLiteral("SET client_min_messages TO WARNING"));
}

// Stores a command's events, with the new results and the end flag if given, and tries a second
// time only after a reconnection. False means m_error holds the first attempt's failure.
bool Store::append(const QString& id, int firstSeq, const QList<QJsonObject>& events,
                   const QJsonObject* results, bool ended) {
    if (appendOnce(id, firstSeq, events, results, ended))
        return true;
    const QString first = m_error;
    if (reconnect() && appendOnce(id, firstSeq, events, results, ended))
        return true;
    m_error = first;
    return false;
}

// Everything goes in one transaction: the events, the results and the end flag are all stored or
// none is.
bool Store::appendOnce(const QString& id, int firstSeq, const QList<QJsonObject>& events,
                       const QJsonObject* results, bool ended) {
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.transaction())
        return fail(QStringLiteral("transaction refusée"), db.lastError().text());
    auto failed = [&](const QSqlQuery& q) {
        fail(QStringLiteral("écriture refusée"), q.lastError().text());
        db.rollback();
        return false;
    };
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO club_events (session, seq, body) VALUES (?, ?, ?)"));
    // With firstSeq 5, three events are stored as 5, 6 and 7. The primary key on session and seq
    // refuses a number already taken, and the whole batch is then rolled back.
    int seq = firstSeq;
    for (const QJsonObject& e : events) {
        // The statement is prepared once; after each exec() the bound values start again from the
        // first placeholder.
        insert.addBindValue(id);
        insert.addBindValue(seq++);
        insert.addBindValue(text(e));
        if (!insert.exec())
            return failed(insert);
    }
    // A null pointer leaves the stored results as they are.
    if (results) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("UPDATE club_results SET body = ? WHERE session = ?"));
        q.addBindValue(text(*results));
        q.addBindValue(id);
        if (!q.exec())
            return failed(q);
    }
    // The flag is only ever raised here: passing false does not reopen an ended session.
    if (ended) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("UPDATE club_sessions SET ended = 1 WHERE id = ?"));
        q.addBindValue(id);
        if (!q.exec())
            return failed(q);
    }
    if (!db.commit()) {
        fail(QStringLiteral("validation refusée"), db.lastError().text());
        db.rollback();
        return false;
    }
    return true;
}

// Events come in seq order, the order in which they must be replayed. An unknown session gives an
// empty list, a failed read nullopt.
std::optional<QList<QJsonObject>> Store::events(const QString& id) {
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT body FROM club_events WHERE session = ? ORDER BY seq"));
    q.addBindValue(id);
    if (!q.exec()) {
        fail(QStringLiteral("lecture des événements"), q.lastError().text());
        return std::nullopt;
    }
    QList<QJsonObject> out;
    while (q.next())
        out << object(q.value(0));
    return out;
}

// The arbiter's sessions not yet ended, oldest first, each with its events. If one session's
// events cannot be read the whole answer is nullopt, so the caller never takes a partial list for
// a full one.
std::optional<QList<StoredSession>> Store::unfinished(const QString& arbiterHash) {
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT id FROM club_sessions WHERE arbiter = ? AND ended = 0 "
                             "ORDER BY made"));
    q.addBindValue(arbiterHash);
    if (!q.exec()) {
        fail(QStringLiteral("lecture des parties"), q.lastError().text());
        return std::nullopt;
    }
    // The ids are all read before events() runs its own queries on the same connection.
    QStringList ids;
    while (q.next())
        ids << q.value(0).toString();
    QList<StoredSession> out;
    for (const QString& id : ids) {
        auto e = events(id);
        if (!e)
            return std::nullopt;
        out << StoredSession{id, *e};
    }
    return out;
}

// nullopt stands both for a session without a results row and for a read that failed.
std::optional<QJsonObject> Store::results(const QString& id) {
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    q.prepare(QStringLiteral("SELECT body FROM club_results WHERE session = ?"));
    q.addBindValue(id);
    if (!q.exec()) {
        if (!reconnect())
            return std::nullopt;
        return results(id);
    }
    if (!q.next())
        return std::nullopt;
    return object(q.value(0));
}

// Sessions in order of creation, with the id settling equal times so that the order is stable.
// Those still under way are included, since their results row exists from creation. A group
// without sessions gives an empty list.
std::optional<QList<QJsonObject>> Store::groupResults(const QString& group) {
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT r.body FROM club_sessions s JOIN club_results r ON "
                             "r.session = s.id WHERE s.grp = ? ORDER BY s.made, s.id"));
    q.addBindValue(group);
    if (!q.exec()) {
        fail(QStringLiteral("lecture du groupe"), q.lastError().text());
        if (!reconnect())
            return std::nullopt;
        return groupResults(group);
    }
    QList<QJsonObject> out;
    while (q.next())
        out << object(q.value(0));
    return out;
}

} // namespace club
