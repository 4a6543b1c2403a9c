// The two move commands: the word in the word field placed across or down.
#pragma once

#include "game/Direction.h"
#include "game/Ports.h"

namespace move {

// One click on a direction button: ends in exactly one refusal or one committed move.
void PlaceClick(game::Context& c, game::Direction direction);
inline void PlaceHClick(game::Context& c) {
    PlaceClick(c, game::Direction::horizontal());
}
inline void PlaceVClick(game::Context& c) {
    PlaceClick(c, game::Direction::vertical());
}

} // namespace move
