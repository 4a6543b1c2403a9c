// The runner's commands as a table by name: each way of playing adds its own from a file of its
// own, and the runner looks each script line's command up here.
#pragma once

#include "app/scenario/Script.h"

#include <QHash>
#include <QString>
#include <QTextStream>

#include <functional>

namespace scenario {

// What every command works with.
struct Session {
    QTextStream& out;
    // The folder of the word list in use: the game folder's `Os/`, or the list chosen with
    // `list NAME` (the window's choice once it is open).
    std::function<QString()> listFolder;
    // Stops the run with exit status 2, the line named on standard error; never returns.
    std::function<void(const QString& why)> fail;
    // The script line being run, as written.
    QString line;
};

using Command = std::function<void(const ScriptLine& line)>;
// A command that reads its own arguments from the whole line, as written.
using LineCommand = std::function<void(const QString& line)>;

// A text on one line of output: its line ends written "\n".
inline QString escaped(QString text) {
    return text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}

class CommandTable {
  public:
    void add(const QString& name, Command command) { m_commands.insert(name, std::move(command)); }
    void addLine(const QString& name, LineCommand command) {
        m_lineCommands.insert(name, std::move(command));
    }
    // The command of that name, or nothing.
    const Command* find(const QString& name) const {
        const auto it = m_commands.constFind(name);
        return it == m_commands.constEnd() ? nullptr : &*it;
    }
    // The command of that name that reads its own line, or nothing.
    const LineCommand* findLine(const QString& name) const {
        const auto it = m_lineCommands.constFind(name);
        return it == m_lineCommands.constEnd() ? nullptr : &*it;
    }

  private:
    QHash<QString, Command> m_commands;
    QHash<QString, LineCommand> m_lineCommands;
};

} // namespace scenario
