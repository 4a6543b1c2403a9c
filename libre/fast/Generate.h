// The self-play engine's generator, built twice: for any processor of the family and for those
// that count bits in one instruction (picked at run time, as the finder does).
#pragma once

#include "libre/fast/Engine.h"

namespace libre::fast::detail {

// The premiums by direction, [dir][line][k] as the board's grids; the centre doubles.
struct Premiums {
    std::uint8_t letter[2][17][17]{};
    std::uint8_t word[2][17][17]{};
    Premiums();
};
const Premiums& premiums();

void allMovesPortable(const dict::Lexicon& lexicon, const Board& board, const Counts& rack,
                      std::vector<Move>& out);
void bestMovesPortable(const dict::Lexicon& lexicon, const Board& board, const Counts& rack,
                       const RackLeaves& leaves, const float* equity, TopK& top);
void allMovesPopcount(const dict::Lexicon& lexicon, const Board& board, const Counts& rack,
                      std::vector<Move>& out);
void bestMovesPopcount(const dict::Lexicon& lexicon, const Board& board, const Counts& rack,
                       const RackLeaves& leaves, const float* equity, TopK& top);

} // namespace libre::fast::detail
