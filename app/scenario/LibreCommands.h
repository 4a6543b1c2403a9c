// The runner's games against the computer: `libre`, `play`, `pass`, `exchange`, `lcoach`,
// `lshow`.
#pragma once

#include "app/scenario/Commands.h"

#include <QTextStream>

#include <memory>

namespace libre {
class Game;
}

namespace scenario {

class LibreCommands {
  public:
    LibreCommands();
    ~LibreCommands();
    void addTo(CommandTable& table, Session& session);

  private:
    // Runs `line` when it is one of these commands, printing to `out`, a new game with the list
    // of `listFolder`; false for any other. `error` is set (and nothing printed) for a command
    // that cannot run here.
    bool run(const ScriptLine& line, QTextStream& out, const QString& listFolder, QString* error);

    std::unique_ptr<libre::Game> m_game;
};

} // namespace scenario
