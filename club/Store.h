// The club's database: SQLite or PostgreSQL through Qt SQL, one schema for both, created and
// brought up to date at open. Sessions are kept as their append-only events; each session's
// results are kept beside them, so that any server on the same database can show them.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace club {

struct StoredSession {
    QString id;
    QList<QJsonObject> events; // in order, the `created` event first
};

class Store {
  public:
    static constexpr int SchemaVersion = 1;

    Store();
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // `url`: `sqlite:PATH`, `postgresql://USER@HOST:PORT/NAME` or `postgresql:///NAME?host=DIR`.
    // False with a French reason in `why`.
    bool open(const QString& url, QString* why);
    bool isPostgres() const { return m_postgres; }
    // What failed last, in French.
    QString lastError() const { return m_error; }

    bool addArbiter(const QString& hash);
    bool isArbiter(const QString& hash);
    // Whether `id` is taken by any session of the database.
    std::optional<bool> sessionExists(const QString& id);
    // A new session with its `created` event (seq 1) and its first results.
    bool createSession(const QString& id, const QString& arbiterHash, const QString& group,
                       const QString& game, const QJsonObject& created, const QJsonObject& results);
    // Events `firstSeq`, `firstSeq + 1`, … of a session in one transaction, with its results
    // when given.
    bool append(const QString& id, int firstSeq, const QList<QJsonObject>& events,
                const QJsonObject* results, bool ended);
    // The unfinished sessions of an arbiter, with their events.
    std::optional<QList<StoredSession>> unfinished(const QString& arbiterHash);
    std::optional<QJsonObject> results(const QString& id);
    // Every session's results in a group, the sessions in the order they were made.
    std::optional<QList<QJsonObject>> groupResults(const QString& group);
    // Every event of a session, for the tests and the resume.
    std::optional<QList<QJsonObject>> events(const QString& id);

  private:
    bool appendOnce(const QString& id, int firstSeq, const QList<QJsonObject>& events,
                    const QJsonObject* results, bool ended);
    bool createOnce(const QString& id, const QString& arbiterHash, const QString& group,
                    const QString& game, const QJsonObject& created, const QJsonObject& results);
    // Opens a lost PostgreSQL connection again; whether it did.
    bool reconnect();
    bool exec(const QString& sql);
    bool migrate();
    bool fail(const QString& what, const QString& detail);

    QString m_name;
    bool m_postgres = false;
    QString m_error;
};

} // namespace club
