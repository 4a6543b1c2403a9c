// The tiles of a duplicate game: the numbered bag, vowels and consonants, coordinates.
#include "duplicate/Tiles.h"

#include "game/LetterTable.h"

#include <algorithm>
#include <random>

namespace duplicate {

// Runs the other overload with a generator that is dropped on return, so both give the same order
// for the same number.
QString numberedBag(std::uint32_t number) {
    std::mt19937 twister;
    return numberedBag(number, twister);
}

// Reseeds the generator after building the unshuffled bag, so whatever state the caller passes in
// has no effect. The caller gets it back advanced past the shuffle.
QString numberedBag(std::uint32_t number, std::mt19937& twister) {
    // The distribution in the order A..Z, then the blanks; the tile index order puts the blank
    // first, so it is rebuilt here.
    QString bag;
    // The order before the shuffle decides the order after it: another starting order would change
    // the bag of every game number, and records of numbered games would no longer match their
    // draws.
    for (int index = 1; index <= 26; ++index)
        bag += QString(game::tileCountOf(index), game::letterOfTileIndex(index));
    bag += QString(game::tileCountOf(0), QLatin1Char('?'));
    twister.seed(number);
    shuffleTiles(bag, twister);
    return bag;
}

void shuffleTiles(QString& tiles, std::mt19937& twister) {
    // Walks down from the last tile. Position 0 has nothing left to swap with, and a bag of one
    // tile or none is left as it is.
    for (int i = int(tiles.size()) - 1; i >= 1; --i) {
        // The output of mt19937 is fixed by the C++ standard, while that of std::shuffle and the
        // standard distributions is not. The plain remainder therefore gives the same bag on every
        // platform, at one output per step.
        const int j = int(twister() % std::uint32_t(i + 1));
        std::swap(tiles[i], tiles[j]);
    }
}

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
        // Y and the blank add to both counts: "AEIOUY?" has 7 vowels and 2 consonants, so it meets
        // a need of 2.
        vowels += isVowel(t);
        consonants += isConsonant(t);
    }
    return vowels >= need && consonants >= need;
}

QString sortedTiles(QString tiles) {
    // '?' sorts before the capitals in Unicode: move the blanks to the end.
    std::sort(tiles.begin(), tiles.end(), [](QChar a, QChar b) {
        const bool blankA = a == u'?';
        const bool blankB = b == u'?';
        // When just one of the two is a blank, a goes first exactly if b is that blank. Two blanks
        // compare equal.
        return blankA != blankB ? blankB : a < b;
    });
    return tiles;
}

TileCounts countsOf(QStringView tiles) {
    TileCounts counts{};
    for (QChar t : tiles) {
        const int index = game::tileIndexOf(t);
        // Characters with no tile index are skipped, so the counts may add up to less than the
        // text's length.
        if (index >= 0)
            ++counts[std::size_t(index)];
    }
    return counts;
}

bool areTiles(QStringView tiles) {
    return std::all_of(tiles.begin(), tiles.end(),
                       [](QChar t) { return game::tileIndexOf(t) >= 0; });
}

std::optional<QString> without(QStringView whole, QStringView part) {
    QString rest = whole.toString();
    for (QChar t : part) {
        // Searching what is left, not the whole, makes duplicates count: "AAB" less "AA" leaves
        // "B", but "AAB" less "BB" fails at the second B.
        const qsizetype at = rest.indexOf(t);
        if (at < 0)
            return std::nullopt;
        rest.remove(at, 1);
    }
    return rest;
}

namespace {

// 1..15, written with at most one leading zero; 0 for anything else.
int columnOf(QStringView digits) {
    // The length limit accepts "4" and "04" but not "004", and keeps n at 99 or less.
    if (digits.isEmpty() || digits.size() > 2)
        return 0;
    int n = 0;
    for (QChar d : digits) {
        if (d < u'0' || d > u'9')
            return 0;
        n = n * 10 + (d.unicode() - u'0');
    }
    return n >= 1 && n <= 15 ? n : 0;
}

int rowOf(QChar letter) {
    const char16_t u = letter.unicode();
    // Rows count from 1, which leaves 0 free to mean "no row" in the tests of parseCoordinate.
    if (u >= u'A' && u <= u'O')
        return u - u'A' + 1;
    return u >= u'a' && u <= u'o' ? u - u'a' + 1 : 0;
}

} // namespace

std::optional<Placement> parseCoordinate(QStringView text) {
    if (text.size() < 2 || text.size() > 3)
        return std::nullopt;
    // "H4" gives column 4, row 8, horizontal; "4H" gives the same square, vertical. Once the first
    // character is a row letter the other form is not tried, so "HH" fails here.
    if (const int row = rowOf(text.front())) {
        if (const int col = columnOf(text.mid(1)))
            return Placement{{col, row}, true};
        return std::nullopt;
    }
    if (const int row = rowOf(text.back())) {
        if (const int col = columnOf(text.first(text.size() - 1)))
            return Placement{{col, row}, false};
    }
    return std::nullopt;
}

QString coordinateText(int col, int row, bool horizontal) {
    const QChar letter(char16_t(u'A' + row - 1));
    return horizontal ? QString(letter) + QString::number(col) : QString::number(col) + letter;
}

QString coordinateText(const Placement& p) {
    return coordinateText(p.start.col, p.start.row, p.horizontal);
}

} // namespace duplicate
