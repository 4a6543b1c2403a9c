// Every legal move of a position, best first: the word graph proposes, with the cross-checks of
// each square, and the points are counted as the click counts them.
#pragma once

#include "core/Move.h"
#include "dict/Lexicon.h"
#include "move/Evaluate.h"

#include <array>
#include <cstdint>
#include <vector>

namespace finder {

// One legal move in compact form.
struct Play {
    std::int32_t points = 0;
    std::uint8_t col = 0; // start square
    std::uint8_t row = 0;
    bool horizontal = true;
    std::uint8_t length = 0;
    std::uint8_t tilesLaid = 0;
    move::Rules rules;              // the rules it was found under
    std::uint16_t blanks = 0;       // bit p-1: a blank stands at position p (laid now or before)
    std::uint16_t newTiles = 0;     // bit p-1: position p takes a tile from the rack
    std::array<char, 15> letters{}; // 'A'..'Z'
};

class Finder {
  public:
    explicit Finder(const dict::Lexicon& lexicon) : m_lexicon(lexicon) {}

    // Every move the click would commit in `position` (first move or later), with the points it
    // would score, in the finder's order.
    // Under club rules each choice of blanks is its own play.
    std::vector<Play> allMoves(const move::Position& position,
                               move::Rules rules = move::Rules::own()) const;

    static core::Move toMove(const Play& play);
    // The candidate the click would be given for `play`; under club rules its blanks are written
    // in lower case, so that the evaluation judges exactly this choice of blanks.
    static move::Candidate candidateOf(const Play& play);

  private:
    const dict::Lexicon& m_lexicon;
};

// The squares a play lays tiles on, in board order: "rrcc=L" (rows and columns from 00, the
// letter in lower case for a blank), separated by single spaces.
QString laidTiles(const Play& play);

} // namespace finder
