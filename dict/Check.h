// The dictionary check of the played word, as the word field holds it.
#pragma once

#include "game/Ports.h"

namespace dict {

extern const QString MissingDictionary;
extern const QString UnknownWord;

// Looks up the word field `JeVe`. An unknown word is announced, the word fields are emptied and
// `WordLen` is set to 0. A word of a length without a file, or whose file is missing, counts as
// known (the latter after a warning).
void CheckWord(game::Context& c);

} // namespace dict
