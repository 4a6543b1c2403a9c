// The runner's duplicate games: `duplicate`, `draw`, `submit`, `dshow`. They need no window.
#pragma once

#include "app/scenario/Commands.h"

#include <memory>

namespace duplicate {
class Game;
}

namespace scenario {

class DuplicateCommands {
  public:
    DuplicateCommands();
    ~DuplicateCommands();
    void addTo(CommandTable& table, Session& session);

  private:
    std::unique_ptr<duplicate::Game> m_game;
};

} // namespace scenario
