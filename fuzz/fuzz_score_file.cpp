// The score file's update against a reader that collects the old lines first.
#include "classic/ScoreFile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The lines of a file: each ends at LF, CR LF or a lone CR; text after the last end is a line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    bool open = false; // characters seen since the last line end
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            open = false;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
            open = true;
        }
    }
    if (open)
        lines.push_back(line);
    return lines;
}

std::string crLf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

std::string str(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<size_t>(bytes.size())};
}

} // namespace

// Input: four bytes of score, then the old file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size < 4)
        return 0;
    int32_t score = 0;
    std::memcpy(&score, bytes, 4);
    const std::string old(reinterpret_cast<const char*>(bytes + 4), size - 4);

    // Every old line kept, in order, then the score: nothing lost, nothing added.
    std::vector<std::string> lines = linesOf(old);
    const std::string updated = str(classic::scoreFileContent(
        QByteArray(old.data(), static_cast<qsizetype>(old.size())), score));
    lines.push_back(std::to_string(score));
    if (updated != crLf(lines) || linesOf(updated) != lines)
        std::abort();

    // A file the game wrote is only appended to on the next save.
    const std::string again = str(classic::scoreFileContent(
        QByteArray(updated.data(), static_cast<qsizetype>(updated.size())), 0));
    if (again != updated + "0\r\n")
        std::abort();
    return 0;
}
