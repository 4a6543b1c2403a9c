// The tiles the player has not seen: the bag's 102 less the board and the shown rack.
#pragma once

#include "game/Grid.h"

#include <QString>

#include <array>

namespace coach {

// A count per tile index: 0 the blank, 1..26 A..Z.
using TileCounts = std::array<int, 27>;

// The letters the shown rack slots hold ("?" for a blank), from their pictures' tile indexes;
// a negative index is the empty-slot picture. Near the end of the bag the rack text holds tiles
// no slot shows: only the slots count, since the player cannot see the others.
QString shownRackLetters(const std::array<int, 7>& slotImages);

// The distribution less every tile on the board (a square marked as a blank counts as "?")
// and the shown rack letters.
TileCounts unseenTiles(const game::Grid& SG, const game::Grid& SG2, const QString& shownRack);

int totalOf(const TileCounts& counts);

// "?2 A9 B2 … Z1": all 27, the blank first.
QString countsText(const TileCounts& counts);

} // namespace coach
