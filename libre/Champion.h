// The champion: the expert's best moves played out against racks the opponent may hold.
#pragma once

#include "libre/Computer.h"

#include <random>
#include <vector>

namespace libre {

struct ChampionSearch {
    // The expert's best moves looked at, and the opponent's racks each is tried against: a
    // fixed number, not a time budget, so that a game replays the same (about a second a move
    // on the development machine).
    int candidates = 10;
    int samples = 250;
    // 2: each move and the opponent's reply, plus the value of the tiles kept; 3: then the
    // player's own next move in place of that value.
    int plies = 3;
};

// Of the expert's best moves (`ranked`, best first), the one whose points, less the opponent's
// best reply by the expert's judgement, plus the player's best next move (or the value of the
// tiles kept, with 2 plies), is the highest on average over `search.samples` racks drawn from
// the tiles the player cannot see, with the tiles the player would draw (the same draws for
// every move). The draws come from `random`; the bag must not be empty.
Choice championChoice(const Situation& s, const std::vector<Judge::Ranked>& ranked,
                      const Judge& judge, const dict::Lexicon& lexicon, std::mt19937& random,
                      const ChampionSearch& search = {});

} // namespace libre
