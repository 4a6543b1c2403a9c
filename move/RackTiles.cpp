// The tiles a move takes from the rack.
#include "move/RackTiles.h"

namespace move {

// Matches a word's letters against a copy of the rack, for judging a move and for spending its
// tiles.
TileTaking takeTiles(const QString& rack, const QString& word, const QList<int>& positions) {
    TileTaking result;
    QString left = rack;
    for (int p : positions) {
        const QChar letter = word.at(p - 1);
        // The letter itself goes before a blank: rack "AB?" and word "ABA" at positions 1 to 3
        // give "AB?", with blank position 3.
        qsizetype at = left.indexOf(letter);
        if (at >= 0) {
            result.tiles += letter;
        } else if ((at = left.indexOf(QLatin1Char('?'))) >= 0) {
            result.tiles += QLatin1Char('?');
            result.blankPositions << p;
        } else {
            return result;
        }
        left.remove(at, 1);
    }
    result.ok = true;
    return result;
}

QString removeTiles(QString rack, const QString& tiles) {
    for (QChar t : tiles) {
        const qsizetype at = rack.indexOf(t);
        if (at >= 0)
            rack.remove(at, 1);
    }
    return rack;
}

} // namespace move
