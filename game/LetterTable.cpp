// The letter table and the tile distribution.
#include "game/LetterTable.h"

namespace game {

namespace {

struct LetterInfo {
    char letter;
    int value;
    int count;
};

// Tile index order: the blank, then A..Z.
constexpr std::array<LetterInfo, 27> Distribution = {{
    {'?', 0, 2}, {'A', 1, 9}, {'B', 3, 2},  {'C', 3, 2},  {'D', 2, 3},  {'E', 1, 15}, {'F', 4, 2},
    {'G', 2, 2}, {'H', 4, 2}, {'I', 1, 8},  {'J', 8, 1},  {'K', 10, 1}, {'L', 1, 5},  {'M', 2, 3},
    {'N', 1, 6}, {'O', 1, 6}, {'P', 3, 2},  {'Q', 8, 1},  {'R', 1, 6},  {'S', 1, 6},  {'T', 1, 6},
    {'U', 1, 6}, {'V', 4, 2}, {'W', 10, 1}, {'X', 10, 1}, {'Y', 10, 1}, {'Z', 10, 1},
}};

} // namespace

const std::array<QString, 27>& standardLetterTable() {
    // Built on the first call and shared by later ones. The value is padded to two digits, so E
    // with 1 becomes `E01` and K with 10 `K10`; letterValue() reads exactly those two places.
    static const std::array<QString, 27> table = [] {
        std::array<QString, 27> t;
        for (std::size_t i = 0; i < t.size(); ++i)
            t[i] = QStringLiteral("%1%2")
                       .arg(QLatin1Char(Distribution[i].letter))
                       .arg(Distribution[i].value, 2, 10, QLatin1Char('0'));
        return t;
    }();
    return table;
}

int tileIndexOf(QChar letter) {
    const char16_t u = letter.unicode();
    if (u == u'?')
        return 0;
    if (u >= u'A' && u <= u'Z')
        return u - u'A' + 1;
    return -1;
}

QChar letterOfTileIndex(int index) {
    // Index 0 and everything out of range give the blank, so the -1 that tileIndexOf() returns for
    // an unknown letter comes back as `?`.
    if (index <= 0 || index > 26)
        return QLatin1Char('?');
    return QChar(u'A' + index - 1);
}

QChar letterOfTileNumber(int number) {
    int upper = 0;
    // `upper` is the first number past the current letter's tiles: 0 and 1 are `?`, 2 to 10 are A,
    // 11 and 12 are B. A negative number gives `?`, one above 101 falls through to Z.
    for (std::size_t i = 0; i < Distribution.size(); ++i) {
        upper += Distribution[i].count;
        if (number < upper)
            return QLatin1Char(Distribution[i].letter);
    }
    return QLatin1Char('Z');
}

int tileCountOf(int index) {
    if (index < 0 || index > 26)
        return 0;
    return Distribution[static_cast<std::size_t>(index)].count;
}

int letterValue(const std::array<QString, 27>& table, QChar letter) {
    for (const QString& entry : table) {
        // The first entry for the letter wins; entries too short to hold two digits are passed
        // over.
        if (entry.size() >= 3 && entry.at(0) == letter)
            return entry.mid(1, 2).toInt();
    }
    return -1;
}

bool isFullBag(const QString& letters) {
    if (letters.size() != 102)
        return false;
    std::array<int, 27> counts{};
    for (QChar letter : letters) {
        const int index = tileIndexOf(letter);
        // Must come before the count, since -1 would index outside the array.
        if (index < 0)
            return false;
        ++counts[static_cast<std::size_t>(index)];
    }
    for (int i = 0; i < 27; ++i)
        if (counts[static_cast<std::size_t>(i)] != tileCountOf(i))
            return false;
    return true;
}

} // namespace game
