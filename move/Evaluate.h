// Judging a candidate move without playing it: a refusal, or everything the move would lay and
// score. Shared by the click and the move finder.
#pragma once

#include "dict/WordList.h"
#include "game/Direction.h"
#include "game/Grid.h"
#include "move/Rules.h"

#include <array>
#include <vector>

namespace move {

// What a move is judged against.
struct Position {
    game::Grid SG{};  // letters, " " for empty, border 0 and 16
    game::Grid SG2{}; // "?" where a blank lies
    QString rack;     // every tile the player holds, "?" for a blank
    bool firstMove = false;
    std::array<QString, 27> letterTable;
};

struct Candidate {
    // The word whole, letters on the board included; under club rules a new letter in lower case
    // is a blank standing for it.
    QString word;
    game::Square start;
    game::Direction direction = game::Direction::horizontal();
};

enum class Refusal {
    None,
    EmptyWord,
    Length,
    UnknownWord,
    Rack,
    FirstPlace,
    Ends,
    Overlap,
    CrossWord,
    NoContact,
    NoNewTile,
};

// A word file found missing during the judgement, in the order the click meets it.
struct MissingFile {
    bool crossWord = false; // a cross-word's file closes the window; the played word's does not
    QString file;
};

struct ScoredWord {
    QString text;
    int letterPoints = 0; // letters with their letter premiums
    int multiplier = 1;   // word premiums (and the first word's doubling)
    int points() const { return letterPoints * multiplier; }
    bool operator==(const ScoredWord&) const = default;
};

struct Verdict {
    std::vector<MissingFile> missing;

    Refusal refusal = Refusal::None;
    QString message;
    bool emptiesWordFields = false; // JeVe2, JeVe and JeVeInt

    // An accepted move:
    QString tiles; // taken from the rack, one per new square in word order, "?" for a blank
    std::vector<game::Square> newSquares;
    std::vector<game::Square> blankSquares;
    std::vector<ScoredWord> words; // cross-words in position order, then the word itself
    int bonus = 0;
    int total = 0;

    bool accepted() const { return refusal == Refusal::None; }
};

Verdict evaluate(const Position& position, const Candidate& candidate, const dict::WordList& words,
                 Rules rules = Rules::own());

} // namespace move
