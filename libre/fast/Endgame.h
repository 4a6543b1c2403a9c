// The end of the game searched exactly: once the bag is empty both racks are known, and every
// line of moves and passes of both sides can be played out to the end (a player going out, or
// six scoreless turns in a row). Alpha-beta, deepened one turn at a time, within a budget of
// positions rather than of time, so that a game replays the same; when the budget runs out
// before the search is exact, the best move of the deepest finished search stands.
#pragma once

#include "libre/fast/Engine.h"

#include <cstdint>
#include <vector>

namespace libre::fast {

struct EndgameResult {
    bool exact = false;     // every line was played out to the end
    int spread = 0;         // the final spread it leads to, for the player to move (exact or not)
    Move best;              // length 0: a pass
    std::vector<Move> line; // the moves both sides then play, this one first (passes: length 0)
    std::int64_t nodes = 0; // positions whose moves were generated
    int depth = 0;          // turns looked ahead by the deepest finished search
};

// The player to move holds `mine`, the opponent `theirs`, and `scoreless` turns in a row have
// scored nothing so far. Going out gains twice the other rack's value; six scoreless turns take
// from each player the value of their own rack.
EndgameResult solveEndgame(const dict::Lexicon& lexicon, const Board& board, const Counts& mine,
                           const Counts& theirs, int scoreless, std::int64_t budget = 20000);

// The face value of a rack.
int faceValue(const Counts& rack);

} // namespace libre::fast
