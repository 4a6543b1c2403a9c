// The exact end of the game (see Endgame.h).
#include "libre/fast/Endgame.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <random>

namespace libre::fast {

int faceValue(const Counts& rack) {
    const auto& values = tileValues();
    int v = 0;
    for (int t = 1; t < 27; ++t)
        v += rack[std::size_t(t)] * values[std::size_t(t)];
    return v;
}

namespace {

constexpr int Infinity = 1 << 28;
constexpr int MaxPly = 64;

bool sameMove(const Move& a, const Move& b) {
    return a.length == b.length && a.dir == b.dir && a.line == b.line && a.start == b.start &&
           a.blanks == b.blanks && a.newTiles == b.newTiles && a.word == b.word;
}

// The finder's order among moves of the same points: the word A–Z (a shorter word before its
// extensions), across before down, row, column, then the blanks as written (a capital before a
// lower-case letter, from the first letter on).
bool finderBefore(const Move& a, const Move& b) {
    for (int i = 0; i < 15; ++i)
        if (a.word[std::size_t(i)] != b.word[std::size_t(i)])
            return a.word[std::size_t(i)] < b.word[std::size_t(i)];
    if (a.dir != b.dir)
        return a.dir < b.dir;
    const int rowA = a.dir == 0 ? a.line : a.start;
    const int rowB = b.dir == 0 ? b.line : b.start;
    if (rowA != rowB)
        return rowA < rowB;
    const int colA = a.dir == 0 ? a.start : a.line;
    const int colB = b.dir == 0 ? b.start : b.line;
    if (colA != colB)
        return colA < colB;
    auto written = [](const Move& m) {
        unsigned w = 0;
        for (int i = 0; i < 15; ++i)
            if ((m.blanks >> i) & 1)
                w |= 1u << (14 - i);
        return w;
    };
    return written(a) < written(b);
}

// Random keys of the position's parts, the same on every run: a position's key is the exclusive or
// of those of its tiles, racks, the side to move and the scoreless turns.
struct Keys {
    std::uint64_t square[15 * 15][27][2];
    std::uint64_t rack[2][27][8];
    std::uint64_t side[2];
    std::uint64_t scoreless[8];
    Keys() {
        std::mt19937_64 random(20270104);
        for (auto& sq : square)
            for (auto& l : sq)
                for (auto& b : l)
                    b = random();
        for (auto& r : rack)
            for (auto& t : r)
                for (auto& n : t)
                    n = random();
        for (auto& k : side)
            k = random();
        for (auto& k : scoreless)
            k = random();
    }
};

const Keys& keys() {
    static const Keys k;
    return k;
}

std::uint64_t keyOf(const Board& board, const Counts* racks, int p, int scoreless) {
    const Keys& k = keys();
    std::uint64_t key = k.side[p] ^ k.scoreless[std::min(scoreless, 7)];
    for (int row = 1; row <= 15; ++row)
        for (int col = 1; col <= 15; ++col)
            if (const int x = board.letter[0][row][col])
                key ^= k.square[(row - 1) * 15 + col - 1][x][board.blank[0][row][col]];
    for (int s = 0; s < 2; ++s)
        for (int t = 0; t < 27; ++t)
            key ^= k.rack[s][t][std::min<int>(racks[s][std::size_t(t)], 7)];
    return key;
}

// What the search learnt of a position: a value, whether it is exact or a bound, how deep it
// looked, and whether every line under it was played to the end (then it holds at any depth).
struct Entry {
    std::uint64_t key = 0;
    int value = 0;
    std::int8_t depth = 0;
    std::uint8_t bound = 0; // 0 exact, 1 at least, 2 at most
    bool complete = false;
};

struct Search {
    const dict::Lexicon& lexicon;
    std::int64_t budget;
    std::int64_t nodes = 0;
    int iteration = 0;
    bool aborted = false;
    std::int64_t cuts = 0; // lines cut before the end in this iteration
    std::vector<Entry> table = std::vector<Entry>(std::size_t(1) << 16);
    std::optional<Move> rootFirst{};
    std::array<std::vector<Move>, MaxPly> moves{};
    std::array<std::array<Move, MaxPly>, MaxPly> pv{};
    std::array<int, MaxPly> pvLength{};

    int negamax(const Board& board, const Counts* racks, int p, int scoreless, int depth, int alpha,
                int beta, int ply) {
        pvLength[std::size_t(ply)] = 0;
        if (++nodes > budget && iteration > 1) {
            aborted = true;
            return 0;
        }
        // A position met before, by another order of the same moves (never the root, whose move
        // is wanted).
        const std::uint64_t key = keyOf(board, racks, p, scoreless);
        Entry& entry = table[std::size_t(key & (table.size() - 1))];
        if (ply > 0 && entry.key == key && (entry.complete || entry.depth >= depth)) {
            const bool usable = entry.bound == 0 || (entry.bound == 1 && entry.value >= beta) ||
                                (entry.bound == 2 && entry.value <= alpha);
            if (usable) {
                if (!entry.complete)
                    ++cuts;
                return entry.value;
            }
        }
        const int alphaAtStart = alpha;
        const std::int64_t cutsAtStart = cuts;
        std::vector<Move>& list = moves[std::size_t(ply)];
        list.clear();
        allMoves(lexicon, board, racks[p], list);
        // A single tile that makes a word both ways is found both ways: the same position.
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const Move& m) {
                                      if (m.tilesLaid != 1 || m.dir != 1)
                                          return false;
                                      int at = 0;
                                      while (!((m.newTiles >> at) & 1))
                                          ++at;
                                      const int row = m.start + at;
                                      return board.letter[0][row][m.line - 1] ||
                                             board.letter[0][row][m.line + 1];
                                  }),
                   list.end());
        const int own = faceValue(racks[p]);
        const int theirs = faceValue(racks[1 - p]);
        const int size = sizeOf(racks[p]);
        // Going out first, then the highest scores: the best lines come early and cut the rest.
        // Among equals the finder's order, so that of two moves as good the game plays the one
        // the finder lists first.
        auto worth = [&](const Move& m) {
            return m.points + (m.tilesLaid == size ? 2 * theirs : 0);
        };
        std::sort(list.begin(), list.end(), [&](const Move& a, const Move& b) {
            const int wa = worth(a);
            const int wb = worth(b);
            return wa != wb ? wa > wb : finderBefore(a, b);
        });
        if (ply == 0 && rootFirst) {
            const auto found = std::find_if(list.begin(), list.end(),
                                            [&](const Move& m) { return sameMove(m, *rootFirst); });
            if (found != list.end())
                std::rotate(list.begin(), found, found + 1);
        }
        int best = -Infinity;
        const std::size_t count = list.size();
        for (std::size_t i = 0; i <= count; ++i) {
            // The moves, then the pass.
            const Move m = i < count ? list[i] : Move{};
            const int points = m.points;
            int v;
            if (m.length && m.tilesLaid == size) {
                v = points + 2 * theirs;
                pvLength[std::size_t(ply + 1)] = 0;
            } else {
                Counts next[2] = {racks[0], racks[1]};
                if (m.length) {
                    const Counts used = m.used();
                    for (int t = 0; t < 27; ++t)
                        next[p][std::size_t(t)] =
                            std::uint8_t(next[p][std::size_t(t)] - used[std::size_t(t)]);
                }
                const int ownAfter = m.length ? faceValue(next[p]) : own;
                const int run = points == 0 ? scoreless + 1 : 0;
                if (run >= 6) {
                    v = points - ownAfter + theirs;
                    pvLength[std::size_t(ply + 1)] = 0;
                } else if (depth <= 1 || ply + 1 >= MaxPly) {
                    // Cut here: who is left with more to lose.
                    ++cuts;
                    v = points + theirs - ownAfter;
                    pvLength[std::size_t(ply + 1)] = 0;
                } else {
                    Board child = board;
                    if (m.length)
                        child.lay(m, lexicon);
                    v = points - negamax(child, next, 1 - p, run, depth - 1, points - beta,
                                         points - alpha, ply + 1);
                    if (aborted)
                        return 0;
                }
            }
            if (v > best) {
                best = v;
                auto& line = pv[std::size_t(ply)];
                line[0] = m;
                const int n = pvLength[std::size_t(ply + 1)];
                for (int k = 0; k < n && k + 1 < MaxPly; ++k)
                    line[std::size_t(k + 1)] = pv[std::size_t(ply + 1)][std::size_t(k)];
                pvLength[std::size_t(ply)] = std::min(n + 1, MaxPly);
            }
            alpha = std::max(alpha, best);
            if (alpha >= beta)
                break;
        }
        entry.key = key;
        entry.value = best;
        entry.depth = std::int8_t(depth);
        entry.bound = best <= alphaAtStart ? 2 : best >= beta ? 1 : 0;
        entry.complete = cuts == cutsAtStart;
        return best;
    }
};

} // namespace

EndgameResult solveEndgame(const dict::Lexicon& lexicon, const Board& board, const Counts& mine,
                           const Counts& theirs, int scoreless, std::int64_t budget) {
    auto search = std::make_unique<Search>(
        Search{.lexicon = lexicon, .budget = std::max<std::int64_t>(budget, 1)});
    const Counts racks[2] = {mine, theirs};
    EndgameResult result;
    for (int depth = 1; depth < MaxPly; ++depth) {
        search->iteration = depth;
        search->cuts = 0;
        const int v = search->negamax(board, racks, 0, scoreless, depth, -Infinity, Infinity, 0);
        if (search->aborted)
            break;
        result.spread = v;
        result.depth = depth;
        result.best = search->pv[0][0];
        result.line.assign(search->pv[0].begin(), search->pv[0].begin() + search->pvLength[0]);
        search->rootFirst = result.best;
        if (search->cuts == 0) {
            result.exact = true;
            break;
        }
    }
    result.nodes = search->nodes;
    return result;
}

} // namespace libre::fast
