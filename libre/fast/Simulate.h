// The champion's simulation: the best candidates by equity, each played out a few turns (or to
// the end of the game) many times over draws of the tiles the player cannot see (the opponent's
// rack, then the bag's order), both sides played by the static player; for each candidate its win
// chance and mean final spread. Every candidate meets the same draws; those clearly worse are
// dropped early so that the playouts go to the close ones. Deterministic from the generator and the
// number of playouts, whatever the number of threads.
#pragma once

#include "libre/fast/SelfPlay.h"

#include <cstdint>
#include <random>
#include <vector>

namespace libre::fast {

struct SimulationSettings {
    int candidates = 20;
    int playouts = 600; // rounds at most: each alive candidate meets every draw of a round
    // Turns played after the candidate's before the playout stops (0: to the end of the game);
    // a playout stopped early counts the chance that its spread, with the leaves' values and a
    // turn in hand for the player to move, holds until the end. Three: two turns each, so that
    // the stop comes with the player to move, as the estimate was measured.
    int plies = 3;
    int threads = 2;
    // A move always among the candidates (the player's, for the coach), length 0 for none.
    Move forced;
    // Or a pass (`back` all zero) or an exchange of `back`, the review's turn played.
    bool forcedOther = false;
    Counts forcedBack{};
    // With this many tiles in the bag or fewer, the playouts go to the end of the game.
    int toEnd = 7;
};

struct Candidate {
    StaticChoice choice; // the turn: a move, an exchange or a pass
    int playouts = 0;
    double wins = 0;          // a draw counts half
    double spreadSum = 0;     // final spreads, the score so far included
    bool dropped = false;     // left early as clearly worse
    std::vector<int> replies; // the points of the opponent's first reply in each playout
    Move strongest;           // the strongest of those replies
    double winChance() const { return playouts ? wins / playouts : 0; }
    double meanSpread() const { return playouts ? spreadSum / playouts : 0; }
};

struct Simulation {
    std::vector<Candidate> candidates; // best first: win chance, then mean spread
    // The first candidate's strongest reply the opponent played in the playouts, and the share
    // of playouts whose drawn rack could have played it (length 0: none seen).
    Move reply;
    double replyShare = 0;
    int rounds = 0;
};

// A playout stopped with `bag` tiles still to draw (1 or more): the final spread it expects for
// the player, from the spread so far, the player's leave value less the opponent's and a turn in
// hand for whoever is to move, and the chance that the spread ends above 0.
struct StoppedPlayout {
    double spread = 0;
    double win = 0;
};
StoppedPlayout stoppedPlayout(double spread, double leaves, bool playerToMove, int bag);

// The player to move holds `rack`; `unseen` are the bag and the opponent's rack together, `bag`
// of them in the bag; `lead` is the player's score less the opponent's.
Simulation simulate(const dict::Lexicon& lexicon, const Board& board, const Counts& rack,
                    const Counts& unseen, int bag, int lead, int scoreless,
                    const LeaveTable& leaves, std::mt19937& random,
                    const SimulationSettings& settings = {});

} // namespace libre::fast
