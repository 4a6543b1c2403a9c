// The draw's rule of a duplicate game: vowels and consonants.
#pragma once

#include <QChar>
#include <QStringView>

namespace duplicate {

// Vowels are A E I O U Y, consonants every other letter and Y; the blank counts as both.
bool isVowel(QChar tile);
bool isConsonant(QChar tile);
// How many vowels and consonants each a draw needs on turn `turn` (1-based).
int needEach(int turn);
// Whether `tiles` hold at least `need` vowels and `need` consonants.
bool meetsRule(QStringView tiles, int need);

} // namespace duplicate
