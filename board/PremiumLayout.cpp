// The premium layout of the 15 × 15 board and the click geometry of the board picture.
#include "board/PremiumLayout.h"

#include <array>

namespace board {

namespace {

// Row by row, row 1 first: 3 word ×3, 2 word ×2, t letter ×3, d letter ×2, * centre.
constexpr std::array<const char*, 15> Layout = {
    "3..d...3...d..3", //
    ".2...t...t...2.", //
    "..2...d.d...2..", //
    "d..2...d...2..d", //
    "....2.....2....", //
    ".t...t...t...t.", //
    "..d...d.d...d..", //
    "3..d...*...d..3", //
    "..d...d.d...d..", //
    ".t...t...t...t.", //
    "....2.....2....", //
    "d..2...d...2..d", //
    "..2...d.d...2..", //
    ".2...t...t...2.", //
    "3..d...3...d..3", //
};

} // namespace

// Columns and rows count from 1 but the table counts from 0, row first: column 1, row 4 reads
// Layout[3][0], a 'd', so LetterDouble. The range test must come before the lookup, as it keeps
// both indexes inside the 15 strings of 15 characters.
SquareType PremiumLayout(int col, int row) {
    if (col < 1 || col > 15 || row < 1 || row > 15)
        return SquareType::Normal;
    switch (Layout[row - 1][col - 1]) {
    case '3':
        return SquareType::WordTriple;
    case '2':
        return SquareType::WordDouble;
    case 't':
        return SquareType::LetterTriple;
    case 'd':
        return SquareType::LetterDouble;
    case '*':
        return SquareType::Centre;
    default:
        return SquareType::Normal;
    }
}

QString squareTypeText(SquareType type) {
    switch (type) {
    case SquareType::LetterDouble:
        return QStringLiteral("Case LETTRE compte DOUBLE");
    case SquareType::LetterTriple:
        return QStringLiteral("Case LETTRE compte TRIPLE");
    case SquareType::WordDouble:
        return QStringLiteral("Case MOT compte DOUBLE");
    case SquareType::WordTriple:
        return QStringLiteral("Case MOT compte TRIPLE");
    case SquareType::Centre:
        return QStringLiteral("1er MOT compte DOUBLE");
    case SquareType::Normal:
        // Leaves the switch for the shared return below. With no default label, a compiler that
        // warns about switches can point out a new SquareType that has no text here.
        break;
    }
    return QStringLiteral("Case NORMALE");
}

// Coordinates 0 to 42 give 1, 43 gives 2 and 644 gives 15. Negative values need their own test
// because integer division rounds toward zero: -1 / 43 is 0, which would count as square 1.
int squareAt(int v) {
    if (v < 0 || v >= BoardPixels)
        return 0;
    return v / SquareSize + 1;
}

} // namespace board
