// Between the game's types and the self-play engine's: a position's board and racks, a move
// back as the finder writes it.
#pragma once

#include "dict/Lexicon.h"
#include "finder/Finder.h"
#include "libre/Computer.h"
#include "libre/fast/Endgame.h"
#include "libre/fast/Engine.h"
#include "libre/fast/Simulate.h"
#include "move/Evaluate.h"

#include <QStringView>

namespace libre::fast {

Board boardOf(const move::Position& position, const dict::Lexicon& lexicon);
// Tiles A–Z and "?"; anything else is left out.
Counts countsOf(QStringView tiles);
// The move as the finder lists it under club rules.
finder::Play playOf(const Move& m);

} // namespace libre::fast

namespace libre {

// How many positions the end-game search may look at before it plays the best move found: a
// count, not a time, so that a game replays the same.
inline constexpr std::int64_t EndgameBudget = 20000;
// The champion's, which has the time of a move to spend: the deeper search gains about 1.6
// points an end game over the expert's budget (`libre_bench endduel 60 300001 100000`, and the
// same from bags 300061, 300121 and 300181).
inline constexpr std::int64_t ChampionEndgameBudget = 100000;

// The turn whose exact end is best for the player to move, with the bag empty and one opponent
// (whose rack is `s.unseen`); its equity, the final spread that search gives. `result` (if any)
// gets the search itself.
Choice endgameChoice(const Situation& s, const dict::Lexicon& lexicon,
                     std::int64_t budget = EndgameBudget, fast::EndgameResult* result = nullptr);

// The champion's turn with tiles left in the bag and one opponent: its candidates played out to
// the end (fast::simulate), the first by win chance; its equity, that chance in per cent.
// `result` (if any) gets the simulation itself.
Choice simulatedChoice(const Situation& s, const dict::Lexicon& lexicon,
                       const fast::LeaveTable& leaves, std::mt19937& random,
                       const fast::SimulationSettings& settings = {},
                       fast::Simulation* result = nullptr);
// The tiles of counts, A–Z then "?".
QString tilesText(const fast::Counts& counts);

} // namespace libre
