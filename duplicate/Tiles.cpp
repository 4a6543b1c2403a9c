// The draw's rule of a duplicate game.
#include "duplicate/Tiles.h"

namespace duplicate {

// Classifies tiles and checks whether a draw holds enough of both kinds, the need falling from two
// to one after turn 15.
bool isVowel(QChar tile) {
    switch (tile.unicode()) {
    case u'A':
    case u'E':
    case u'I':
    case u'O':
    case u'U':
    case u'Y':
    case u'?':
        return true;
    default:
        return false;
    }
}

bool isConsonant(QChar tile) {
    const char16_t u = tile.unicode();
    if (u == u'?' || u == u'Y')
        return true;
    return u >= u'A' && u <= u'Z' && !isVowel(tile);
}

int needEach(int turn) {
    return turn <= 15 ? 2 : 1;
}

bool meetsRule(QStringView tiles, int need) {
    int vowels = 0;
    int consonants = 0;
    for (QChar t : tiles) {
        // One tile can raise both counts, so Y and a blank alone satisfy a need of 2.
        vowels += isVowel(t);
        consonants += isConsonant(t);
    }
    return vowels >= need && consonants >= need;
}

} // namespace duplicate
