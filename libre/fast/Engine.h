// The self-play engine: a board that keeps its cross-checks up to date move after move, a move
// generator over the word graph that hands each move to a sink instead of listing them, and the
// leave values read as flat tables. Nothing here allocates or touches QString once a game runs:
// it is what the leave values are learned with, millions of games at a time.
//
// Club rules only: a new tile scores its value times its letter premium, old tiles their face
// value, the word premiums of the new squares multiply, the centre doubles, 50 for seven tiles.
#pragma once

#include "dict/Lexicon.h"
#include "libre/Leaves.h"

#include <array>
#include <cstdint>
#include <vector>

namespace libre::fast {

// Tile indices as the leave values count them: 0 the blank, 1..26 A..Z.
using Counts = std::array<std::uint8_t, 27>;

inline constexpr std::uint32_t AllLetters = (1u << 26) - 1;

// How many tiles.
inline int sizeOf(const Counts& c) {
    int n = 0;
    for (auto k : c)
        n += k;
    return n;
}

// The leave's tiles packed as Leaves::keyOf packs them.
inline std::uint64_t leaveKey(const Counts& c) {
    std::uint64_t key = 0;
    for (int t = 0; t < 27; ++t)
        for (int n = 0; n < c[std::size_t(t)]; ++n)
            key = (key << 5) | std::uint64_t(t + 1);
    return key;
}

// The face value of each tile index (the blank 0).
const std::array<int, 27>& tileValues();

// One move, compact. Squares are numbered along their line: `dir` 0 lays the word across row
// `line` from column `start`, 1 down column `line` from row `start` (all 1..15).
struct Move {
    std::uint8_t dir = 0;
    std::uint8_t line = 0;
    std::uint8_t start = 0;
    std::uint8_t length = 0; // 0: no move (a pass or an exchange)
    std::uint8_t tilesLaid = 0;
    std::uint16_t newTiles = 0; // bit i: position i takes a tile from the rack
    std::uint16_t blanks = 0;   // bit i: a blank stands at position i (laid now or before)
    std::int32_t points = 0;
    std::array<std::uint8_t, 15> word{}; // 1..26
    // The tiles taken from the rack, by tile index.
    Counts used() const;
};

class Board {
  public:
    Board() { clear(); }
    void clear();
    bool empty() const { return m_empty; }
    // Lays `m` (a legal move) and brings the cross-checks of the squares it touches up to date.
    void lay(const Move& m, const dict::Lexicon& lexicon);
    // A board set tile by tile (col, row 1..15), then every cross-check worked out once.
    void place(int col, int row, std::uint8_t letter, bool blank);
    void refreshAll(const dict::Lexicon& lexicon);

    // Grids by direction: [dir][line][k], borders 0 and 16 always empty. letter 0: empty.
    std::uint8_t letter[2][17][17];
    bool blank[2][17][17];
    // An empty square, for words laid in `dir`: the letters its cross-word allows, and the face
    // value of that cross-word's other tiles (-1: no cross-word there).
    std::uint32_t mask[2][17][17];
    std::int16_t crossSum[2][17][17];

  private:
    void put(int col, int row, std::uint8_t letter, bool blank);
    void crossAt(int dir, int line, int k, const dict::Lexicon& lexicon);
    bool m_empty = true;
};

// The values of every leave of one rack, by the leave's index in the rack's mixed radix (see
// RackLeaves::indexOf): filled once a turn, read once a move.
struct RackLeaves {
    std::array<std::uint8_t, 27> radix{};
    int full = 0;  // the whole rack's index
    int count = 0; // how many leaves
    std::array<float, 128> value{};
    std::array<std::uint8_t, 128> face{}; // the leave's face value, for the end of the game
    std::array<std::uint8_t, 128> size{};
};

// The leave values as one flat table and the model's weights, built once from Leaves.
class LeaveTable {
  public:
    LeaveTable() = default;
    explicit LeaveTable(const Leaves* leaves);
    double value(const Counts& leave) const;
    // The values of the leaves of `rack`.
    void prepare(const Counts& rack, RackLeaves& out) const;

  private:
    std::array<float, Leaves::FeatureCount> m_weights{};
    std::vector<std::uint64_t> m_keys; // open addressing, 0: free
    std::vector<float> m_values;
    std::uint64_t m_mask = 0;
};

// The moves of highest equity (points + a leave's value), best first, without keeping the rest.
struct TopK {
    explicit TopK(int k) : limit(k) {}
    int limit;
    int size = 0;
    std::array<double, 64> equity{};
    std::array<std::uint64_t, 64> keys{}; // the order a plain run finds them in (ties)
    std::array<Move, 64> moves{};
    double worst() const { return size < limit ? -1e300 : equity[std::size_t(size - 1)]; }
};

// Every move (for tests and the coach): points and the move.
void allMoves(const dict::Lexicon& lexicon, const Board& board, const Counts& rack,
              std::vector<Move>& out);
// The best `top.limit` moves by `equity[leave] + points`.
void bestMoves(const dict::Lexicon& lexicon, const Board& board, const Counts& rack,
               const RackLeaves& leaves, const float* equity, TopK& top);

} // namespace libre::fast
