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

// Which sets of 7 and of 8 letters make a word, as one bit per set's hash: a set that hashes as
// one that does may pass for one, never the other way round, which is all a bound needs to rule
// out a move of the whole rack. A set's hash is the sum of its letters', so that one more letter
// costs an addition. Built once for each graph, the first time a full rack asks.
class BingoSets {
  public:
    explicit BingoSets(const dict::Lexicon& lexicon);
    static std::uint64_t letterHash(int letter) { return LetterHashes[std::size_t(letter)]; }
    bool mayBeWord(std::uint64_t hash) const {
        const std::uint64_t bit = (hash * 0x9E3779B97F4A7C15ull) >> m_shift;
        return (m_bits[std::size_t(bit >> 6)] >> (bit & 63)) & 1u;
    }

  private:
    static const std::array<std::uint64_t, 27> LetterHashes;
    std::vector<std::uint64_t> m_bits;
    int m_shift = 58;
};
const BingoSets& bingoSets(const dict::Lexicon& lexicon);

void allMovesPortable(const dict::Lexicon& lexicon, const Board& board, const Counts& rack,
                      std::vector<Move>& out);
void bestMovesPortable(const dict::Lexicon& lexicon, const Board& board, const Counts& rack,
                       const RackLeaves& leaves, const float* equity, TopK& top);
void allMovesPopcount(const dict::Lexicon& lexicon, const Board& board, const Counts& rack,
                      std::vector<Move>& out);
void bestMovesPopcount(const dict::Lexicon& lexicon, const Board& board, const Counts& rack,
                       const RackLeaves& leaves, const float* equity, TopK& top);

} // namespace libre::fast::detail
