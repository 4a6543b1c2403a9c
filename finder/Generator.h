// The generator behind the finder, compiled twice: once for any processor of the family and once
// for those that count bits in one instruction, picked at run time.
#pragma once

#include "dict/Lexicon.h"
#include "move/Evaluate.h"

#include <cstdint>
#include <vector>

namespace finder::detail {

// A found move, compact: its sort key (see Generator::keep) and what the key does not hold.
// Every field is set where a move is found, and nowhere else: left uninitialised, arrays of them
// cost nothing to make.
struct Record {
    std::uint64_t word; // letters 1..10
    std::uint64_t rest; // letters 11..15, direction, row, column, blanks as written
    std::int32_t points;
    std::uint16_t newTiles; // bit p-1: position p takes a tile from the rack
    std::uint8_t length;
    std::uint8_t tilesLaid;
};

// Appends every legal move of `position` under `rules` to `out`, unsorted.
void generate(const dict::Lexicon& lexicon, const move::Position& position, move::Rules rules,
              std::vector<Record>& out);
// The same, built to count bits in one instruction: only where the processor has it.
void generateWithPopcount(const dict::Lexicon& lexicon, const move::Position& position,
                          move::Rules rules, std::vector<Record>& out);

} // namespace finder::detail
