// The tiles of every club-rules game: counts, sorting, the numbered bag and its shuffle, a rack
// refilled from the bag, a rack less some tiles, and their values.
#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>
#include <random>

namespace core {

// Tile counts by tile index: 0 for the blank, 1..26 for A..Z.
using TileCounts = std::array<int, 27>;

// The 102 tiles of game number `number`, the first drawn first.
QString numberedBag(std::uint32_t number);
// The same, leaving `twister` (seeded with `number`) as the shuffle left it, for the game to
// shuffle again with.
QString numberedBag(std::uint32_t number, std::mt19937& twister);
// Shuffles `tiles` in place: for i from n − 1 down to 1, swaps i with (next output) mod (i + 1).
void shuffleTiles(QString& tiles, std::mt19937& twister);

// The tiles kept, then as many from the front of `bag` as make seven (fewer when the bag runs
// out); those are taken from the bag.
QString keptAndNew(const QString& kept, QString& bag);

// Tiles sorted A–Z, then the blanks.
QString sortedTiles(QString tiles);
TileCounts countsOf(QStringView tiles);
// Whether every character of `tiles` is A–Z or "?".
bool areTiles(QStringView tiles);
// `whole` less the tiles of `part` (each removed once); nothing when `part` is not within it.
std::optional<QString> without(QStringView whole, QStringView part);
// The sum of the tiles' values; blanks are worth 0.
int tilesValue(QStringView tiles);

} // namespace core
