// The tiles of every club-rules game.
#include "core/Tiles.h"

#include "game/LetterTable.h"

#include <algorithm>

namespace core {

// Builds a game's bag as a string used up from the front, and does the arithmetic of racks as
// strings or counts. The bag starts in a fixed order and is shuffled by a generator seeded with
// the game number, so one number gives one bag. This overload drops its generator afterwards; a
// caller that passes its own can shuffle on from there.
QString numberedBag(std::uint32_t number) {
    std::mt19937 twister;
    return numberedBag(number, twister);
}

QString numberedBag(std::uint32_t number, std::mt19937& twister) {
    // The distribution in the order A..Z, then the blanks; the tile index order puts the blank
    // first, so it is rebuilt here.
    QString bag;
    for (int index = 1; index <= 26; ++index)
        bag += QString(game::tileCountOf(index), game::letterOfTileIndex(index));
    bag += QString(game::tileCountOf(0), QLatin1Char('?'));
    // Seeding here discards any state the caller's generator had, so the bag depends on `number`
    // alone.
    twister.seed(number);
    shuffleTiles(bag, twister);
    return bag;
}

void shuffleTiles(QString& tiles, std::mt19937& twister) {
    // With fewer than two tiles nothing is drawn from the generator.
    for (int i = int(tiles.size()) - 1; i >= 1; --i) {
        const int j = int(twister() % std::uint32_t(i + 1));
        std::swap(tiles[i], tiles[j]);
    }
}

QString keptAndNew(const QString& kept, QString& bag) {
    // A kept rack of seven or more takes none; two kept tiles and a bag of eight take five.
    const qsizetype taken = std::clamp<qsizetype>(7 - kept.size(), 0, bag.size());
    const QString tiles = kept + bag.left(taken);
    bag.remove(0, taken);
    return tiles;
}

QString sortedTiles(QString tiles) {
    // '?' sorts before the capitals in Unicode: move the blanks to the end.
    std::sort(tiles.begin(), tiles.end(), [](QChar a, QChar b) {
        const bool blankA = a == u'?';
        const bool blankB = b == u'?';
        // Two blanks compare as equal, which `std::sort` needs.
        return blankA != blankB ? blankB : a < b;
    });
    return tiles;
}

TileCounts countsOf(QStringView tiles) {
    TileCounts counts{};
    for (QChar t : tiles) {
        const int index = game::tileIndexOf(t);
        // Characters that are not tiles are skipped, so the counts may add up to less than the
        // length.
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
        const qsizetype at = rest.indexOf(t);
        if (at < 0)
            return std::nullopt;
        rest.remove(at, 1);
    }
    return rest;
}

int tilesValue(QStringView tiles) {
    const auto& table = game::standardLetterTable();
    int sum = 0;
    for (QChar t : tiles)
        if (t != u'?')
            sum += std::max(0, game::letterValue(table, t));
    return sum;
}

} // namespace core
