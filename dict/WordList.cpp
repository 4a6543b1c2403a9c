// The file-backed word list and the two word verdicts of a move.
#include "dict/WordList.h"

#include <QDir>

#include <algorithm>

namespace dict {

Lookup FileWordList::lookup(QStringView word) const {
    const QString name = dictionaryFileName(word.size());
    if (name.isEmpty())
        return Lookup::NotFound;
    // "Os/Mo3.dat" less its "Os/", in the folder of the list in use.
    return lookupInFile(QDir(m_folder).filePath(name.mid(3)), word.toString());
}

bool isPlainWord(QStringView word) {
    return std::all_of(word.begin(), word.end(),
                       [](QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); });
}

Lookup checkPlayedWord(const WordList& words, QStringView word) {
    if (dictionaryFileName(word.size()).isEmpty())
        return Lookup::Found;
    // A digit, a dash or an accent typed for a blank must not reach the board, even when the
    // file of that length is missing and the word would otherwise go through unchecked.
    if (!isPlainWord(word))
        return Lookup::NotFound;
    return words.lookup(word);
}

Lookup checkCrossWord(const WordList& words, QStringView word) {
    if (dictionaryFileName(word.size()).isEmpty())
        return Lookup::Found;
    return words.lookup(word);
}

} // namespace dict
