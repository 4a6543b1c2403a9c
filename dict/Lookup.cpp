// Dictionary file names and the line scan of one file.
#include "dict/Lookup.h"

#include "dict/LineScan.h"
#include "files/SafeFile.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <array>
#include <string_view>

namespace dict {

namespace {

constexpr qint64 ReadWholeLimit = 4 << 20;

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
    // Only a regular file of a sane size is read: a directory, a device, a pipe or a huge file in
    // its place counts as missing, and so does a file that cannot be opened.
    QFile file;
    if (!files::openRegularFile(file, path, WordFileMaxBytes).isEmpty())
        return Lookup::Missing;

    // The files are 8-bit text; a word with characters beyond Latin-1 cannot be written in one.
    if (std::any_of(word.begin(), word.end(), [](QChar c) { return c.unicode() > 0xff; }))
        return Lookup::NotFound;
    const QByteArray bytes = word.toLatin1();

    // Reading the file whole into memory beats mapping it: the page faults of a mapping cost more
    // than the copy at dictionary sizes. Only a much larger file, below the cap, is mapped.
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
