// Dictionary file names and the line scan of one file.
#include "dict/Lookup.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace dict {

namespace {

constexpr qint64 ReadWholeLimit = 4 << 20;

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

// Whether a line of `data`, once its trailing blanks and control characters are removed, equals
// `word` byte for byte. A lone CR ends a line too: files saved by old Mac tools use nothing else.
// Lines are compared whole, however long, and the last one needs no line end.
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

} // namespace

QString dictionaryFileName(int length) {
    static const std::array<const char*, 14> names = {
        "Os/Mo2.dat", "Os/Mo3.dat", "Os/Mo4.dat", "Os/Mo5.dat", "Os/Mo6.dat",
        "Os/Mo7.dat", "Os/Mo8.dat", "Os/Mo9.dat", "Os/Mx0.dat", "Os/Mx1.dat",
        "Os/Mx2.dat", "Os/Mx3.dat", "Os/Mx4.dat", "Os/Mx5.dat"};
    if (length < 2 || length > 15)
        return {};
    return QString::fromLatin1(names[length - 2]);
}

Lookup lookupInFile(const QString& path, const QString& word) {
    // Only a plain file is read: a directory, a device or a pipe in its place counts as missing,
    // and so does a file that cannot be opened.
    if (!QFileInfo(path).isFile())
        return Lookup::Missing;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Lookup::Missing;

    // The files are 8-bit text; a word with characters beyond Latin-1 cannot be written in one.
    if (std::any_of(word.begin(), word.end(), [](QChar c) { return c.unicode() > 0xff; }))
        return Lookup::NotFound;
    const QByteArray bytes = word.toLatin1();

    // Reading the file whole into memory beats mapping it: the page faults of a mapping cost more
    // than the copy at dictionary sizes. Only a file too big to hold is mapped.
    QByteArray copy;
    std::string_view data;
    const qint64 size = file.size();
    if (size > ReadWholeLimit) {
        const uchar* mapped = file.map(0, size);
        if (!mapped)
            return Lookup::Missing;
        data = {reinterpret_cast<const char*>(mapped), static_cast<size_t>(size)};
    } else {
        copy = QByteArray(size, Qt::Uninitialized);
        const qint64 got = file.read(copy.data(), size);
        if (got < 0)
            return Lookup::Missing;
        data = {copy.constData(), static_cast<size_t>(got)};
    }
    return containsLine(data, {bytes.constData(), static_cast<size_t>(bytes.size())})
               ? Lookup::Found
               : Lookup::NotFound;
}

Lookup lookupWord(const QString& word) {
    const QString name = dictionaryFileName(word.size());
    if (name.isEmpty())
        return Lookup::NotFound;
    return lookupInFile(name, word);
}

} // namespace dict
