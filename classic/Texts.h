// The classic window's texts that carry the state of a game, and what it is judged against.
#pragma once

#include "classic/GameState.h"
#include "move/Evaluate.h"

#include <QString>

namespace classic {

QString moveText(int points); // the text of Label8
QString scoreText(int score); // the text of Label9

// The position the classic window's move is judged in.
move::Position positionOf(const GameState& s);

} // namespace classic
