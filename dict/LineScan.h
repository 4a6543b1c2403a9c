// The line rule of the word files: whether a whole line equals a word.
#pragma once

#include <string_view>

namespace dict {

// Whether a line of `data`, once its trailing blanks and control characters (codes below 33) are
// removed, equals `word` byte for byte. Lines end at LF, CR LF or a lone CR; the last one needs
// no line end; a line starting below the blank never matches.
bool containsLine(std::string_view data, std::string_view word);

} // namespace dict
