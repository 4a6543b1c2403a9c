// The tiles of a duplicate game: the numbered bag, vowels and consonants, the draw's rule, the
// coordinates of a move.
#pragma once

#include "game/Direction.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>
#include <random>

namespace duplicate {

// Tile counts by tile index: 0 for the blank, 1..26 for A..Z.
using TileCounts = std::array<int, 27>;

// The 102 tiles of game number `number`, the first drawn first.
QString numberedBag(std::uint32_t number);
// The same, leaving `twister` (seeded with `number`) as the shuffle left it, for the game to
// shuffle again with.
QString numberedBag(std::uint32_t number, std::mt19937& twister);
// Shuffles `tiles` in place: for i from n − 1 down to 1, swaps i with (next output) mod (i + 1).
void shuffleTiles(QString& tiles, std::mt19937& twister);

// Vowels are A E I O U Y, consonants every other letter and Y; the blank counts as both.
bool isVowel(QChar tile);
bool isConsonant(QChar tile);
// How many vowels and consonants each a draw needs on turn `turn` (1-based).
int needEach(int turn);
// Whether `tiles` hold at least `need` vowels and `need` consonants.
bool meetsRule(QStringView tiles, int need);

// Tiles sorted A–Z, then the blanks.
QString sortedTiles(QString tiles);
TileCounts countsOf(QStringView tiles);
// Whether every character of `tiles` is A–Z or "?".
bool areTiles(QStringView tiles);
// `whole` less the tiles of `part` (each removed once); nothing when `part` is not within it.
std::optional<QString> without(QStringView whole, QStringView part);

// A start square and a direction, written `H4` (row letter first: horizontal) or `4H` (column
// first: vertical).
struct Placement {
    game::Square start;
    bool horizontal = true;
    game::Direction direction() const {
        return horizontal ? game::Direction::horizontal() : game::Direction::vertical();
    }
    bool operator==(const Placement& o) const {
        return start.col == o.start.col && start.row == o.start.row && horizontal == o.horizontal;
    }
};

// Row letter A–O in either case, column 1–15 with at most one leading zero; nothing for
// anything else.
std::optional<Placement> parseCoordinate(QStringView text);
QString coordinateText(const Placement& placement);
QString coordinateText(int col, int row, bool horizontal);

} // namespace duplicate
