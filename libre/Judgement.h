// The champion's judgement of a position, for the coach, the hint and the runner's lcoach: its
// candidates with their win chance and mean final spread (from its playouts, or from the exact
// end-game search once the bag is empty), and the strongest reply the first one leaves.
#pragma once

#include "dict/Lexicon.h"
#include "libre/Computer.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace libre {

struct JudgedTurn {
    Choice::Kind kind = Choice::Kind::Pass;
    finder::Play play;  // a move
    QString exchange;   // an exchange: the tiles put back, sorted, "?" for a blank
    double win = 0;     // in per cent
    double spread = 0;  // the mean final spread, the score so far included
    int points() const { return kind == Choice::Kind::Move ? play.points : 0; }
};

struct PositionJudgement {
    QList<JudgedTurn> turns; // best first
    bool endgame = false;    // the bag was empty: the figures are the exact search's
    std::optional<finder::Play> reply; // the strongest reply to the first turn
    double replyShare = 0;   // in per cent: the playouts whose drawn rack could play it
};

// Deterministic from `seed` (the game's): the same position judged again gives the same figures.
PositionJudgement judgePosition(const Situation& s, const dict::Lexicon& lexicon,
                         const Leaves* leaves, std::uint32_t seed);

} // namespace libre
