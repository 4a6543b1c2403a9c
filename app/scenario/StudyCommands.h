// The runner's word-study commands: the searches of the window « Vocabulaire », printed.
#pragma once

#include "app/scenario/Commands.h"

namespace scenario {

// Adds them to `table`: each searches the list in use.
void addStudyCommands(CommandTable& table, Session& session);

// True when `command` is one of them (`anagrams`, `subwords`, `plus1`, `hooks`, `benjamins`,
// `pattern`): then it has run on the list of `folder` and printed its lines to `out`.
bool runStudyCommand(const QString& command, const QString& argument, const QString& folder,
                     QTextStream& out);

} // namespace scenario
