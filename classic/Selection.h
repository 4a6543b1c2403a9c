// Selecting the start square with a press on the board, and painting laid tiles.
#pragma once

#include "classic/Ports.h"
#include "game/Direction.h"

namespace classic {

// A press of any button at (x, y) of the board picture selects the square drawn there and shows
// its coordinates and type; a press outside the picture selects nothing.
void Shape2MouseDown(classic::GameState& s, int x, int y);

// Paint the tiles of `JeVeInt` from the start square in `direction` onto every square still
// empty in SG; "?" paints the blank picture and marks the square in SG2.
void PaintWord(classic::Context& c, game::Direction direction);
inline void PaintWordH(classic::Context& c) {
    PaintWord(c, game::Direction::horizontal());
}
inline void PaintWordV(classic::Context& c) {
    PaintWord(c, game::Direction::vertical());
}

} // namespace classic
