// Laying an accepted move: the board and its blank marks, the painting, the score and the refill.
#pragma once

#include "game/Direction.h"
#include "game/Ports.h"
#include "move/Evaluate.h"

namespace move {

// Lays the move the word field holds (WordText from StartCol, StartRow in direction `d`), as
// `verdict` accepted it; `first` for the game's first move.
void commitMove(game::Context& c, game::Direction d, const Verdict& verdict, bool first);

} // namespace move
