// The verdict of a move in a club-rules game, as the player reads it: legal or not, its points,
// the reason in plain French.
#pragma once

#include "core/Board.h"
#include "dict/WordList.h"
#include "move/Evaluate.h"

#include <QString>

namespace core {

struct Judgement {
    bool legal = false;
    int points = 0;
    int tilesLaid = 0;
    QString reason; // in plain French when not legal
    move::Candidate candidate;
    move::Verdict verdict;
};

// Whose tiles a move is judged from, for the reason a letter is missing.
enum class Holder {
    Draw, // duplicate: the turn's draw
    Rack  // a player's own rack
};

// `candidate` judged under club rules on `board` from `tiles`.
Judgement judge(const Board& board, const QString& tiles, const move::Candidate& candidate,
                const dict::WordList& words, Holder holder);
// Not a move at all: `reason` says why.
Judgement notAMove(const QString& reason, const move::Candidate& candidate = {});

// Why a candidate is not a move, for a player who is typing it; `position` and `words` let it
// name a refused cross-word and its place.
QString reasonOf(const move::Verdict& verdict, const move::Candidate& candidate,
                 const move::Position& position, const dict::WordList& words, Holder holder);

} // namespace core
