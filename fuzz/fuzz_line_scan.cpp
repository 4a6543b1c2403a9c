// The word files' line scan against a reader that first cuts the file into lines.
#include "dict/LineScan.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool below(char c, int code) {
    return static_cast<unsigned char>(c) < code;
}

// Lines end at LF, CR LF or a lone CR; a line starting below the blank is skipped; the others
// lose their trailing characters below 33 and must then equal the word.
bool model(std::string_view data, std::string_view word) {
    if (word.empty())
        return false;
    size_t start = 0;
    while (start <= data.size()) {
        size_t end = data.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = data.size();
        std::string_view line = data.substr(start, end - start);
        if (!line.empty() && !below(line.front(), 32)) {
            while (!line.empty() && below(line.back(), 33))
                line.remove_suffix(1);
            if (line == word)
                return true;
        }
        start = end + 1;
    }
    return false;
}

// A word that a line can hold: the scan must find it on a line of its own.
bool writable(std::string_view word) {
    return !word.empty() && !below(word.front(), 32) && !below(word.back(), 33) &&
           word.find_first_of("\r\n") == std::string_view::npos;
}

void check(const std::vector<char>& file, std::string_view word) {
    const std::string_view data(file.data(), file.size());
    if (dict::containsLine(data, word) != model(data, word))
        std::abort();
}

} // namespace

// Input: one byte for the word's length, the word, then the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size == 0)
        return 0;
    const size_t length = bytes[0] % 18;
    const std::string_view rest(reinterpret_cast<const char*>(bytes + 1), size - 1);
    if (rest.size() < length)
        return 0;
    // Word and file in allocations of their own, so that a read past either end is caught.
    const std::string word(rest.substr(0, length));
    std::vector<char> file(rest.begin() + static_cast<std::ptrdiff_t>(length), rest.end());
    check(file, word);

    // The same file with the word added as its last line, with and without a line end.
    file.push_back('\n');
    file.insert(file.end(), word.begin(), word.end());
    check(file, word);
    if (writable(word) && !dict::containsLine({file.data(), file.size()}, word))
        std::abort();
    file.push_back('\r');
    check(file, word);
    return 0;
}
