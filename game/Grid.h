// The squares of the board as every game holds them: letters, or blank marks.
#pragma once

#include "game/Direction.h"

#include <QChar>

#include <array>

namespace game {

// 17 × 17 cells addressed [column][row]; indexes 0 and 16 are a border that holds " ".
using Grid = std::array<std::array<QChar, 17>, 17>;

inline constexpr bool onBoard(Square q) {
    return q.col >= 1 && q.col <= 15 && q.row >= 1 && q.row <= 15;
}
inline bool isEmptySquare(QChar c) {
    return c == QLatin1Char(' ');
}
inline bool isBlankMark(QChar c) {
    return c == QLatin1Char('?');
}

} // namespace game
