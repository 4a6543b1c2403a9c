// What a move needs of a word list: is this word in it, and can its file be read at all.
#pragma once

#include "dict/Lookup.h"

#include <QString>
#include <QStringView>

namespace dict {

class WordList {
  public:
    virtual ~WordList() = default;
    // Found or NotFound for a word of 2..15 letters; Missing when the list of that length
    // cannot be consulted.
    virtual Lookup lookup(QStringView word) const = 0;
};

// The game's own lookups: the file of the word's length in the word-list folder, opened and
// scanned at each call. The folder is "Os" under the current directory (the game folder's list)
// unless the player chose a list of their own.
class FileWordList final : public WordList {
  public:
    explicit FileWordList(QString folder = QStringLiteral("Os")) : m_folder(std::move(folder)) {}
    Lookup lookup(QStringView word) const override;

  private:
    QString m_folder;
};

// Whether every character is a capital A..Z: nothing else can ever be a word of the game.
bool isPlainWord(QStringView word);

// The verdict on the played word: NotFound for a word with a character outside A..Z (its file is
// not even consulted), Found for a length without a file.
Lookup checkPlayedWord(const WordList& words, QStringView word);

// The verdict on a cross-word: Found for a length without a file.
Lookup checkCrossWord(const WordList& words, QStringView word);

} // namespace dict
