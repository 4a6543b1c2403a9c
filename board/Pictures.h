// Every picture the game shows, drawn by code: board, tiles, rack, slot, button icons.
#pragma once

#include "board/PremiumLayout.h"

#include <QImage>
#include <QString>

#include <array>

namespace board {

// Tile pictures: index 0 is the blank, 1..26 are A..Z.
inline constexpr int TilePictureCount = 27;

// Sizes below are in logical pixels. Drawn at a device pixel ratio `dpr` above 1, a picture
// holds size × dpr pixels (rounded up) and carries that ratio, with the same looks at the same
// logical places: a high-density screen shows it sharp. At ratio 1 it is the game's picture.

// The fill of a square type, and the points printed on tile index 0..26: for views that draw the
// board at their own size.
QRgb squareFill(SquareType type);
int tileValue(int index);

// The 645 × 645 empty board: square fills, premium labels, the centre star and the bevels.
QImage drawEmptyBoard(qreal dpr = 1);

// The 43 × 43 picture of tile index 0..26; a null image for any other index.
QImage drawTile(int index, qreal dpr = 1);

// The 1161 × 43 strip of the 27 tiles in index order, cell i at x = 43·i.
QImage drawTileStrip();
// The same strip from tiles already drawn.
QImage tileStripOf(const std::array<QImage, TilePictureCount>& tiles);

// The 318 × 149 rack holder (transparent around the wood); the seven 44 × 44 slots
// stand on it at y = 91, x = 12 + 43·k.
QImage drawRackBackground(qreal dpr = 1);

// The 43 × 43 picture of a rack slot that holds no tile.
QImage drawEmptySlot(qreal dpr = 1);

enum class Icon { Stop, Erase, Quit, Site, Help, PlaceH, PlaceV };

// Button pictures on a transparent background: Stop and Erase 16 × 16, Quit 45 × 25,
// Site and Help 20 × 20, PlaceH and PlaceV 96 × 88.
QImage drawIcon(Icon icon, qreal dpr = 1);
// The size of drawIcon(icon) in logical pixels, known without drawing it.
QSize iconSize(Icon icon);

// An 8-bit palette copy of an opaque picture (alpha is dropped). The colours are kept
// exactly when there are at most 256 of them; otherwise the board, bevel, star and tile
// colours stay exact and the remaining pixels take the nearest of the most frequent colours.
// The palette always has more than 16 entries so a BMP written from it is 8 bits per pixel.
QImage toPaletteBitmap(const QImage& image);

// Far above the game folder's pictures (the board bitmap is about 0.4 MB).
inline constexpr qint64 PictureFileMaxBytes = 16 << 20;

// The picture in the file at `path`; a null image when it is not a regular file of at most
// PictureFileMaxBytes (a pipe or a device is never opened for reading) or cannot be decoded.
QImage readPictureFile(const QString& path);

// Writes dir/"BrivanGrille.bmp" (the empty board) and dir/"00.bmp" (the empty slot),
// both 8-bit palette bitmaps, and dir/"BrivaneAide.png", the board of the help page. On failure
// returns false and, when error is given, says why.
bool writeGameFolderPictures(const QString& dir, QString* error);

} // namespace board
