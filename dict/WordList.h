// What a move needs of a word list: is this word in it, and can its file be read at all.
#pragma once

#include "dict/Lookup.h"

#include <QStringView>

namespace dict {

class WordList {
  public:
    virtual ~WordList() = default;
    // Found or NotFound for a word of 2..15 letters; Missing when the list of that length
    // cannot be consulted.
    virtual Lookup lookup(QStringView word) const = 0;
};

// The game's own lookups: the file of the word's length under the current directory, opened and
// scanned at each call.
class FileWordList final : public WordList {
  public:
    Lookup lookup(QStringView word) const override;
};

// Whether every character is a capital A..Z: nothing else can ever be a word of the game.
bool isPlainWord(QStringView word);

// The verdict on the played word: NotFound for a word with a character outside A..Z (its file is
// not even consulted), Found for a length without a file.
Lookup checkPlayedWord(const WordList& words, QStringView word);

// The verdict on a cross-word: Found for a length without a file.
Lookup checkCrossWord(const WordList& words, QStringView word);

} // namespace dict
