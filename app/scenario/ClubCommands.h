// The runner's club session, without a network: `club`, `club-join`, `club-start`, `club-next`,
// `club-draw`, `club-answer`, `club-slip`, `club-wait`, `club-bell`, `club-end`, on a clock of
// the script's own.
#pragma once

#include "app/scenario/Commands.h"

#include <QString>
#include <QTextStream>

#include <functional>
#include <memory>

namespace club {
class Session;
}

namespace scenario {

class ClubCommands {
  public:
    ClubCommands();
    ~ClubCommands();
    // Runs `line` when it is one of these commands, printing to `out`; false for any other line.
    // `error` is set (and nothing printed) for a malformed one.
    bool run(const QString& line, QTextStream& out, QString* error);
    // Adds every one of them to the table, each reading its own line; the session plays with the
    // list in use.
    void addTo(CommandTable& table, Session& session);

  private:
    void printTop(QTextStream& out);
    void printRanking(QTextStream& out);

    std::unique_ptr<club::Session> m_session;
    qint64 m_now = 0;
    std::function<QString()> m_listFolder = [] { return QStringLiteral("Os"); };
};

} // namespace scenario
