// The runner's word-study commands: the searches of the window « Vocabulaire », printed.
#pragma once

#include <QString>
#include <QTextStream>

namespace scenario {

// True when `command` is one of them (`anagrams`, `subwords`, `plus1`, `hooks`, `benjamins`,
// `pattern`): then it has run on the list of `folder` and printed its lines to `out`.
bool runStudyCommand(const QString& command, const QString& argument, const QString& folder,
                     QTextStream& out);

} // namespace scenario
