// The line rule of the word files: whether a whole line equals a word.
#include "dict/LineScan.h"

#include <algorithm>
#include <cstring>

namespace dict {

namespace {

bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}
bool isBelowPrintable(char c) {
    return static_cast<unsigned char>(c) < 33;
}

// The first occurrence of `needle` in [from, to), or null.
const char* findBytes(const char* from, const char* to, std::string_view needle) {
#ifdef __GLIBC__
    // glibc's memmem is about twice as fast as the portable searches on the dictionary files.
    return static_cast<const char*>(memmem(from, to - from, needle.data(), needle.size()));
#else
    const std::string_view haystack(from, to - from);
    const size_t at = haystack.find(needle);
    return at == std::string_view::npos ? nullptr : from + at;
#endif
}

} // namespace

// A lone CR ends a line too: files saved by old Mac tools use nothing else. Lines are compared
// whole, however long.
bool containsLine(std::string_view data, std::string_view word) {
    // No line can equal these: a line holds no line end, loses its trailing characters below 33,
    // and is skipped when it starts below the blank.
    if (word.empty() || static_cast<unsigned char>(word.front()) < 32 ||
        isBelowPrintable(word.back()) || word.find_first_of("\r\n") != std::string_view::npos)
        return false;

    // Searching for the word itself and then checking its surroundings skips the lines that
    // cannot match at the speed of the search, instead of stopping at every line end.
    const char* from = data.data();
    const char* const end = data.data() + data.size();
    while (from != end) {
        const char* hit = findBytes(from, end, word);
        if (!hit)
            return false;
        const char* rest = hit;
        if (hit == data.data() || isLineEnd(hit[-1])) {
            rest = hit + word.size();
            while (rest != end && isBelowPrintable(*rest) && !isLineEnd(*rest))
                ++rest;
            if (rest == end || isLineEnd(*rest))
                return true;
        }
        // Only a line start can begin a match: go on from the end of this line.
        from = std::find_if(rest, end, isLineEnd);
    }
    return false;
}

} // namespace dict
