// Laying an accepted move: the board and its blank marks, the painting, the score and the refill.
#pragma once

#include "classic/Ports.h"
#include "game/Direction.h"
#include "move/Evaluate.h"

namespace classic {

// Lays the move the word field holds (WordText from StartCol, StartRow in direction `d`), as
// `verdict` accepted it; `first` for the game's first move.
void commitMove(classic::Context& c, game::Direction d, const move::Verdict& verdict, bool first);

} // namespace classic
