// Small texts and numbers the coach builds from a move: squares, directions, shares.
#pragma once

#include "core/Move.h"

#include <QString>

namespace coach {

// The square as the board strips label it: the row's letter from the left strip and the
// column's number from the top strip. A horizontal word reads letter first ("H8"), a vertical
// one number first ("8H"), as club players write a move's place: the one notation of every
// window and report (the duplicate window's too).
QString squareLabel(int col, int row, bool horizontal);
// "horizontal" or "vertical".
QString directionText(bool horizontal);
// 100 × points ÷ best, to the nearest whole number with halves up; 100 when best is 0.
int sharePercent(int points, int best);
// "<points> <WORD> <C> <R> <h|v>", the form of the finder's lists.
QString moveCode(const core::Move& move);
// "point" or "points" after a number, as French writes it (0 and 1 take the singular).
QString pointsText(int points);

} // namespace coach
