// Turns the system's French word list into the game's fourteen dictionary files.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace dict {

// The words of each length, sorted and distinct, in capitals A..Z.
struct WordLists {
    // byLength[n] holds the words of n letters; only 2..15 are ever filled.
    std::array<QList<QByteArray>, 16> byLength;

    qsizetype total() const;
};

// The entry folded to capitals A..Z by foldLetters, or an empty text when the entry is left
// out: a proper noun, or a character that does not fold to A..Z.
QString foldEntry(const QString& entry);

// Builds the lists from the UTF-8 text of a word list, one entry per line. On bad input returns
// nothing and sets `error` to a message naming the problem.
std::optional<WordLists> buildWordLists(const QByteArray& source, QString* error);

// Reads the word list at `path` and builds the lists from it.
std::optional<WordLists> readWordListFile(const QString& path, QString* error);

// Writes outDir/Os/Mo2.dat .. outDir/Os/Mx5.dat, one word per line with LF line ends. Every file
// is written in full before any replaces the one in place, so a failure leaves the old set as it
// was. Returns false and sets `error` on failure.
bool writeWordLists(const WordLists& lists, const QString& outDir, QString* error);

// The whole job of the word-list tool: reads `sourcePath`, writes the files under `outDir` and
// returns the report to print (words per file, then the total). On failure returns nothing, sets
// `error` and leaves every file as it was.
std::optional<QString> makeDictionaryFiles(const QString& sourcePath, const QString& outDir,
                                           QString* error);

} // namespace dict
