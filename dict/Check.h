// The two dictionary checks of a move: the played word and a cross-word.
#pragma once

#include "game/Ports.h"

namespace dict {

extern const QString MissingDictionary;
extern const QString UnknownWord;

// Looks up the word field `JeVe`. An unknown word is announced, the word fields are emptied and
// `WordLen` is set to 0. A word of a length without a file, or whose file is missing, counts as
// known (the latter after a warning).
void CheckWord(game::Context& c);

// Looks up `CrossText` and sets `CrossWordMissing` to 1 when it is not in its file, 0 otherwise.
// A missing file is announced and closes the main window.
void CheckCrossWord(game::Context& c);

} // namespace dict
