// The dictionary files and the scan that decides whether a word is in one of them.
#pragma once

#include <QString>

namespace dict {

enum class Lookup { Found, NotFound, Missing };

// "Os/Mo2.dat" .. "Os/Mx5.dat" for word lengths 2..15, relative to the current directory;
// empty for any other length.
QString dictionaryFileName(int length);

// The largest word file read: a hundred times the largest real one (about 0.6 MB).
inline constexpr qint64 WordFileMaxBytes = 64 << 20;

// Scans the file at `path` for a line equal to `word`. Missing when the file does not exist,
// is not a regular file, is larger than WordFileMaxBytes or cannot be read. Every call opens, scans
// and closes the file: nothing is kept between calls.
Lookup lookupInFile(const QString& path, const QString& word);

// Looks `word` up in the dictionary file of its length under the current directory; NotFound
// for a length that has no file.
Lookup lookupWord(const QString& word);

} // namespace dict
