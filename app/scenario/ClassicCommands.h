// The runner's classic game: the real main window played headlessly (`bag`, `rules`, `start`,
// then the window's keys, clicks and blocks).
#pragma once

#include "app/scenario/Commands.h"
#include "move/Rules.h"

#include <QString>

#include <memory>
#include <optional>

namespace app {
class TForm1;
class WordListChoice;
} // namespace app

namespace classic {
class Dialogs;
}

namespace scenario {

class ClassicCommands {
  public:
    explicit ClassicCommands(classic::Dialogs& dialogs);
    ~ClassicCommands();
    // `lists`: the runner's choice of list before `start`, taken up by the window.
    void addTo(CommandTable& table, Session& session, app::WordListChoice& lists);
    // The window's choice of list once it is open, else nothing.
    app::WordListChoice* windowLists() const;

  private:
    classic::Dialogs& m_dialogs;
    std::unique_ptr<app::TForm1> m_form;
    std::optional<QString> m_bag;
    move::Rules m_rules = move::Rules::own();
};

} // namespace scenario
