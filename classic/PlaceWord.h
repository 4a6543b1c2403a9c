// The two move commands: the word in the word field placed across or down.
#pragma once

#include "classic/Ports.h"
#include "game/Direction.h"

namespace classic {

// One click on a direction button: ends in exactly one refusal or one committed move.
void PlaceClick(classic::Context& c, game::Direction direction);
inline void PlaceHClick(classic::Context& c) {
    PlaceClick(c, game::Direction::horizontal());
}
inline void PlaceVClick(classic::Context& c) {
    PlaceClick(c, game::Direction::vertical());
}

} // namespace classic
