// The tiles a move takes from the rack: part of judging a move, shared by the click and the finder.
#pragma once

#include <QList>
#include <QString>

namespace move {

struct TileTaking {
    bool ok = false;
    QString tiles;             // one character per walked position, "?" for a blank
    QList<int> blankPositions; // positions supplied by a blank
};
// Walk the given positions (1-based, increasing) of `word`, taking each letter from `rack`,
// or a blank when the rest of the rack no longer holds the letter.
TileTaking takeTiles(const QString& rack, const QString& word, const QList<int>& positions);
// The rack without the tiles in `tiles`, each deleting its first occurrence.
QString removeTiles(QString rack, const QString& tiles);

} // namespace move
