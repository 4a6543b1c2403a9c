// The premium layout of the 15 × 15 board and the click geometry of the board picture.
#pragma once

#include <QString>

namespace board {

enum class SquareType { Normal, LetterDouble, LetterTriple, WordDouble, WordTriple, Centre };

inline constexpr int SquareSize = 43;
inline constexpr int BoardPixels = 15 * SquareSize; // 645

// Type of square (col, row), both 1..15; anything outside the board is Normal.
SquareType PremiumLayout(int col, int row);
// The text naming a square type, as the information line shows it.
QString squareTypeText(SquareType type);
// Column (or row) 1..15 under picture coordinate v, 0 when v lies outside the picture.
int squareAt(int v);

} // namespace board
