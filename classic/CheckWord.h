// The dictionary check of the played word, as the word field holds it.
#pragma once

#include "classic/Ports.h"

namespace classic {

// Looks up the word field `JeVe`. An unknown word is announced, the word fields are emptied and
// `WordLen` is set to 0. A word of a length without a file, or whose file is missing, counts as
// known (the latter after a warning).
void CheckWord(Context& c);

} // namespace classic
