// The name of a word list, as it comes from the player or from any file of the game: it becomes a
// folder name under the data folder, so it is checked wherever it is read.
#pragma once

#include <QString>

namespace files {

// Why `name` cannot name a list (empty when it can): no "/", no "..", no leading dot, at most 40
// letters, digits, blanks and - _ . ' ( ).
QString listNameProblem(const QString& name);

} // namespace files
