// Self-play games between two computer levels, on both cores: their results, the time each level
// takes per move, and the (leave, outcome) pairs the leave values are fitted from.
#pragma once

#include "libre/Game.h"
#include "libre/Leaves.h"

#include <QList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace libre {

struct SelfPlayResult {
    QList<int> scores;                // by seat
    QList<Level> levels;              // by seat
    std::vector<double> msPerMove[2]; // by seat: each computer turn's time
    std::shared_ptr<LeaveFit> fit;    // when asked for
};

// One game of bag `seed` between `first` (seat 1) and `second`.
SelfPlayResult playSelfPlay(const dict::Lexicon& lexicon,
                            std::shared_ptr<const dict::Lexicon> shared,
                            std::shared_ptr<const Leaves> leaves, std::uint32_t seed, Level first,
                            Level second, bool collect);

// The leave of each turn whose player draws again with tiles left in the bag, paired with what
// that player scores on its next turn; added to `fit`.
void collectLeaves(const Game& game, LeaveFit& fit);

// `games` games, game i on bag `firstSeed + i`, levels `a` and `b` taking turns at seat 1; run on
// `threads` threads. `done` (if any) is called from the worker threads after each game.
std::vector<SelfPlayResult> playMany(std::shared_ptr<const dict::Lexicon> lexicon,
                                     std::shared_ptr<const Leaves> leaves, int games,
                                     std::uint32_t firstSeed, Level a, Level b, bool collect,
                                     int threads, const std::function<void(int)>& done = {});

} // namespace libre
