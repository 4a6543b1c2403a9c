// The letter table and the tile distribution.
#pragma once

#include <QChar>
#include <QString>

#include <array>

namespace game {

// "?00" .. "Z10": letter, then its value in two digits; index = tile index.
const std::array<QString, 27>& standardLetterTable();

// Tile index of a letter: 0 for "?", 1..26 for A..Z, -1 for anything else.
int tileIndexOf(QChar letter);
// Letter of a tile index 0..26.
QChar letterOfTileIndex(int index);
// Letter of tile number 0..101 by the distribution's consecutive ranges.
QChar letterOfTileNumber(int number);
// Number of tiles of tile index 0..26.
int tileCountOf(int index);
// Value of a letter found by scanning the table; -1 when the letter is in no entry.
int letterValue(const std::array<QString, 27>& table, QChar letter);

// True for exactly 102 tiles, A..Z and "?", in the counts of the distribution.
bool isFullBag(const QString& letters);

} // namespace game
