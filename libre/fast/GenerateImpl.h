// Anchor-based generation over the word graph for the self-play engine. Included once per build
// flavour (GeneratePortable.cpp, GeneratePopcount.cpp), each naming its functions with
// BRIVANE_FAST_NAME; everything else here has internal linkage.
#pragma once

#include "libre/fast/Generate.h"

#include "move/Scoring.h"

#include <algorithm>
#include <cstring>

namespace libre::fast::detail {

using Lex = dict::Lexicon;

namespace {

// Set bits: one instruction where the build allows it, else the portable count.
inline std::uint32_t countBits(std::uint32_t x) {
#if defined(__POPCNT__)
    return std::uint32_t(__builtin_popcount(x));
#else
    return Lex::bitCount(x);
#endif
}

inline std::uint32_t edgeAt(std::uint32_t node, std::uint32_t letters, int x) {
    return Lex::edgeOf<countBits>(node, letters, x);
}

// The product of a span's word premiums, by how many of each it holds.
constexpr int Pow2[8] = {1, 2, 4, 8, 16, 32, 64, 128};
constexpr int Pow3[8] = {1, 3, 9, 27, 81, 243, 729, 2187};

// A left part of the rack, in the list walked at each anchor.
struct Prefix {
    std::uint32_t node;
    std::uint32_t letters; // the node's
    std::uint32_t skip;    // the entry after its longer left parts
    std::uint32_t follow;  // the letters that can come next, from the rack that is left
    std::uint32_t reach;   // the same for it and every longer left part from it
    std::uint8_t len;
    std::uint8_t letter; // its last letter and the tile that lays it (0: a blank)
    std::uint8_t tile;
    bool blank; // a blank lies in it
};

// The list's room, kept from turn to turn by each thread: it grows to the busiest rack once.
std::vector<Prefix>& prefixStore() {
    thread_local std::vector<Prefix> store;
    return store;
}

// Anchor-based generation, line by line: for each empty square next to a tile (the anchor), the
// left parts the rack makes on the free squares before it, or the tiles already there, carried
// through the anchor along the word graph within the cross-checks. Each move is found once, at
// the first anchor it covers. For the best moves only, the anchors go from the highest bound on
// what their moves can be worth down, and whatever cannot enter the best found so far (an
// anchor, a left part's length, its blanks, one left part's moves) is left unwalked; the moves
// that enter are those a plain run would keep, ties included.
template <class Sink> class Gen {
  public:
    Gen(const Lex& lex, const Board& board, const Counts& rack, const RackLeaves& leaves,
        Sink& sink)
        : m_lex(lex), m_E(lex.edges()), m_board(board), m_leaves(leaves), m_sink(sink),
          m_values(tileValues()), m_premiums(premiums()) {
        for (int t = 0; t < 27; ++t) {
            m_rack[t] = rack[std::size_t(t)];
            m_rackSize += m_rack[t];
            if (t && m_rack[t])
                m_rackLetters |= 1u << (t - 1);
        }
        m_leave = leaves.full;
        prepareBound();
    }

    void run() {
        if (m_rackSize == 0)
            return;
        if (m_prune)
            return runByBound();
        for (int dir = 0; dir < 2; ++dir)
            for (int line = 1; line <= 15; ++line) {
                if (m_board.empty() && line != 8)
                    continue;
                if (!setLine(dir, line))
                    continue;
                for (int k = 1; k <= 15; ++k)
                    if (m_anchor[k])
                        fromAnchor(k);
            }
    }

    // The position of the move found last in the order of a plain run (lines, then anchors,
    // then the order found), so that ties go the same way whatever order the anchors are taken
    // in.
    std::uint64_t orderKey() const { return m_ordinal << 40 | m_found; }

    // The move found last, whole.
    void current(Move& m) const {
        m.dir = std::uint8_t(m_dir);
        m.line = std::uint8_t(m_line);
        m.start = std::uint8_t(m_start);
        m.length = std::uint8_t(m_len);
        m.tilesLaid = std::uint8_t(m_tiles);
        m.newTiles = 0;
        m.blanks = 0;
        for (int i = 0; i < m_len; ++i) {
            m.word[std::size_t(i)] = m_word[i];
            m.newTiles |= std::uint16_t(m_new[i] << i);
            m.blanks |= std::uint16_t(m_blank[i] << i);
        }
        for (int i = m_len; i < 15; ++i)
            m.word[std::size_t(i)] = 0;
        m.points = m_points;
    }

  private:
    std::uint32_t avail() const { return m_rack[0] && !m_noBlank ? AllLetters : m_rackLetters; }
    void take(int t) {
        --m_rack[t];
        ++m_tiles;
        m_leave -= m_leaves.radix[std::size_t(t)];
        if (t && !m_rack[t])
            m_rackLetters &= ~(1u << (t - 1));
    }
    void giveBack(int t) {
        ++m_rack[t];
        --m_tiles;
        m_leave += m_leaves.radix[std::size_t(t)];
        if (t)
            m_rackLetters |= 1u << (t - 1);
    }

    // The letters a word can go on with at square j: the tile there, or what its cross-check
    // and the rack allow once `more` tiles are laid; none past the edge.
    std::uint32_t need(int j, int more) const {
        if (j > 15)
            return 0;
        if (m_L[j])
            return 1u << (m_L[j] - 1);
        return m_tiles + more < m_rackSize ? m_M[j] & avail() : 0;
    }

    // The line's grids and its anchors; false when it has none.
    bool setLine(int dir, int line) {
        m_dir = dir;
        m_line = line;
        m_L = m_board.letter[dir][line];
        m_B = m_board.blank[dir][line];
        m_M = m_board.mask[dir][line];
        m_CS = m_board.crossSum[dir][line];
        m_LF = m_premiums.letter[dir][line];
        m_WF = m_premiums.word[dir][line];
        m_squareTop = m_tops[dir][line];
        const std::uint8_t* above = m_board.letter[dir][line - 1];
        const std::uint8_t* below = m_board.letter[dir][line + 1];
        bool any = false;
        for (int k = 1; k <= 15; ++k) {
            m_anchor[k] = m_board.empty()
                              ? k == 8
                              : !m_L[k] && (m_L[k - 1] || m_L[k + 1] || above[k] || below[k]);
            any = any || m_anchor[k];
        }
        return any;
    }

    // The free squares before anchor k that a left part may take.
    int leftRoom(int k) const {
        if (m_L[k - 1])
            return 0;
        int limit = 0;
        for (int j = k - 1; j >= 1 && !m_L[j] && !m_anchor[j]; --j)
            ++limit;
        return std::min(limit, m_rackSize - 1);
    }

    // Every anchor's bound first, then the anchors from the highest bound down, each skipped,
    // and the rest with it, once its bound is below the best found: the best moves are found
    // early and most anchors never walked.
    void runByBound() {
        int count = 0;
        for (int dir = 0; dir < 2; ++dir)
            for (int line = 1; line <= 15; ++line) {
                if (m_board.empty() && line != 8)
                    continue;
                if (!setLine(dir, line))
                    continue;
                squareTops();
                for (int k = 1; k <= 15; ++k) {
                    if (!m_anchor[k])
                        continue;
                    Anchor& a = m_anchors[count];
                    a.dir = std::uint8_t(dir);
                    a.line = std::uint8_t(line);
                    a.k = std::uint8_t(k);
                    a.limit = std::uint8_t(leftRoom(k));
                    m_limit = a.limit;
                    a.bound = anchorBound(k, a.byLeft);
                    if (a.bound <= -1e299)
                        continue;
                    m_order[count] = std::uint16_t(count);
                    ++count;
                }
            }
        std::sort(m_order, m_order + count, [&](std::uint16_t x, std::uint16_t y) {
            return m_anchors[x].bound > m_anchors[y].bound ||
                   (m_anchors[x].bound == m_anchors[y].bound && x < y);
        });
        int dir = -1;
        int line = -1;
        for (int i = 0; i < count; ++i) {
            const Anchor& a = m_anchors[m_order[i]];
            const double worst = m_sink.worst();
            if (a.bound < worst)
                break;
            if (a.dir != dir || a.line != line) {
                dir = a.dir;
                line = a.line;
                setLine(dir, line);
            }
            m_ordinal = std::uint64_t((a.dir * 16 + a.line) * 16 + a.k);
            m_limit = a.limit;
            double blankByLeft[8];
            if (m_rack[0])
                blankBound(a.k, blankByLeft);
            while (m_limit > 0 && a.byLeft[m_limit] < worst)
                --m_limit;
            m_blankLimit = -1;
            for (int m = m_rack[0] ? m_limit : -1; m >= 0 && m_blankLimit < 0; --m)
                if (blankByLeft[m] >= worst)
                    m_blankLimit = m;
            m_noBlank = m_blankLimit < 0;
            fromAnchor(a.k);
        }
    }

    // What the bounds are made of, once a turn: the rack's values and the best leaves.
    void prepareBound() {
        m_prune = m_sink.prunes();
        if (!m_prune)
            return;
        // The rack's values, highest first, summed: the most its n best tiles can bring.
        int values[8]{};
        int n = 0;
        for (int t = 0; t < 27; ++t)
            for (int c = 0; c < m_rack[t] && n < 7; ++c)
                values[n++] = t ? m_values[t] : 0;
        for (int i = 1; i < n; ++i)
            for (int j = i; j > 0 && values[j - 1] < values[j]; --j)
                std::swap(values[j - 1], values[j]);
        for (int i = 0; i < n; ++i)
            m_valueSum[i + 1] = m_valueSum[i] + values[i];
        for (int i = n + 1; i < 8; ++i)
            m_valueSum[i] = m_valueSum[n];
        // The best leave of each size (every move lays a tile: not the whole rack), and the
        // best of each size with fewer blanks than the rack, for the moves that lay one. The
        // blanks come first in a leave's index.
        for (float& v : m_leaveBySize)
            v = -1e30f;
        for (int i = 0; i < m_leaves.count; ++i)
            if (i != m_leaves.full) {
                float& v = m_leaveBySize[m_leaves.size[std::size_t(i)]];
                v = std::max(v, m_sink.equity[i]);
            }
        if (m_rack[0]) {
            for (float& v : m_blankLeaveBySize)
                v = -1e30f;
            for (int i = 0; i < m_leaves.count; ++i)
                if (i % (m_rack[0] + 1) < m_rack[0]) {
                    float& v = m_blankLeaveBySize[m_leaves.size[std::size_t(i)]];
                    v = std::max(v, m_sink.equity[i]);
                }
        }
        // Whether the whole rack can make a word alone or with one letter from the board.
        m_bingo7 = false;
        m_bingo8 = 0;
        if (m_rackSize != 7)
            return;
        const BingoSets& sets = bingoSets(m_lex);
        std::uint64_t hash = 0;
        for (int t = 1; t < 27; ++t)
            hash += std::uint64_t(m_rack[t]) * BingoSets::letterHash(t);
        if (m_rack[0] >= 2) {
            m_bingo7 = true;
            m_bingo8 = AllLetters;
            return;
        }
        for (int z = m_rack[0] ? 1 : 0; z <= (m_rack[0] ? 26 : 0); ++z) {
            const std::uint64_t h = hash + (z ? BingoSets::letterHash(z) : 0);
            m_bingo7 = m_bingo7 || sets.mayBeWord(h);
            for (int y = 1; y <= 26; ++y)
                if (sets.mayBeWord(h + BingoSets::letterHash(y)))
                    m_bingo8 |= 1u << (y - 1);
        }
    }

    // An upper bound on the points of any move through anchor k: over each square it can end
    // on, the widest span the rack can fill, its tiles' values matched to its letter premiums,
    // all its word premiums, every cross-word as if its new tile were the rack's best.
    // By the number of tiles left of the anchor, in `byLeft`, and over all.
    double anchorBound(int k, double* byLeft) const {
        std::fill(byLeft, byLeft + 8, -1e300);
        spans(k, [&](int n, int c3, int c32, int old, int w, int cross, int m) {
            const int letters =
                m_valueSum[n] + 2 * m_valueSum[c3] + m_valueSum[c32] - m_valueSum[c3];
            const int points = (old + letters) * w + cross + (n == 7 ? move::FullRackBonus : 0);
            byLeft[m] = std::max(byLeft[m], double(points) + double(m_leaveBySize[m_rackSize - n]));
        });
        return *std::max_element(byLeft, byLeft + 8);
    }

    // The same for the moves that lay a blank, each with the best leave of its size that keeps
    // fewer blanks: a blank scores nothing, and the tiles left are fewer the more are laid.
    double blankBound(int k, double* byLeft) const {
        std::fill(byLeft, byLeft + 8, -1e300);
        spans(k, [&](int n, int c3, int c32, int old, int w, int cross, int m) {
            auto sum = [&](int j) { return m_valueSum[std::min(j, n - 1)]; };
            const int letters = sum(n) + 2 * sum(c3) + sum(c32) - sum(c3);
            const int points = (old + letters) * w + cross + (n == 7 ? move::FullRackBonus : 0);
            byLeft[m] =
                std::max(byLeft[m], double(points) + double(m_blankLeaveBySize[m_rackSize - n]));
        });
        return *std::max_element(byLeft, byLeft + 8);
    }

    // Calls `f(n, lf3, lf2+lf3, old, word factor, cross, m)` for the widest span ending on
    // each square with m tiles left of the anchor (every span through the anchor lies within
    // one of them): n new tiles, lf3 and lf2 the letter premiums among them (at most n), old
    // the face value of the tiles already there, cross the most its cross-words can score.
    template <class F> void spans(int k, F&& f) const {
        struct Span {
            int n = 0, lf3 = 0, lf2 = 0, wf2 = 0, wf3 = 0, cross = 0;
            void add(int lf, int wf, int cs, int top) {
                ++n;
                lf3 += lf == 3;
                lf2 += lf == 2;
                wf2 += wf == 2;
                wf3 += wf == 3;
                if (cs >= 0)
                    cross += (cs + top * lf) * wf;
            }
        };
        const int R = m_rackSize;
        Span left[8];
        int oldLeft = 0;
        int leftMost = 0;
        int olds = 0;      // tiles already on the board in the span
        int oldLetter = 0; // the last of them
        if (m_L[k - 1]) {
            for (int j = k - 1; m_L[j]; --j) {
                oldLeft += m_B[j] ? 0 : m_values[m_L[j]];
                ++olds;
                oldLetter = m_L[j];
            }
        } else {
            leftMost = m_limit;
            for (int m = 1; m <= leftMost; ++m) {
                left[m] = left[m - 1];
                left[m].add(m_LF[k - m], m_WF[k - m], -1, 0);
            }
        }
        Span right;
        int oldRight = 0;
        for (int b = k; b <= 15; ++b) {
            if (m_L[b]) {
                oldRight += m_B[b] ? 0 : m_values[m_L[b]];
                ++olds;
                oldLetter = m_L[b];
            } else {
                // No tile of the rack can go there: no span reaches past it.
                if (m_CS[b] >= 0 && m_squareTop[b] < 0)
                    break;
                right.add(m_LF[b], m_WF[b], m_CS[b], m_squareTop[b]);
            }
            if (right.n > R)
                break;
            if (m_L[b + 1])
                continue;
            int m = std::min(leftMost, R - right.n);
            // Seven tiles where no word of the whole rack fits: one tile fewer on the left.
            if (m + right.n == 7 && !bingoPossible(olds, oldLetter)) {
                if (m == 0)
                    continue;
                --m;
            }
            for (; m >= 0; --m) {
                const Span& l = left[m];
                const int n = l.n + right.n;
                const int c3 = std::min(l.lf3 + right.lf3, n);
                const int c32 = std::min(l.lf3 + right.lf3 + l.lf2 + right.lf2, n);
                f(n, c3, c32, oldLeft + oldRight, Pow2[l.wf2 + right.wf2] * Pow3[l.wf3 + right.wf3],
                  l.cross + right.cross, m);
            }
        }
    }

    // The spans from anchor k rightwards a word can end with, for the bound of each left part.
    void rightSpans(int k) {
        m_rightCount = 0;
        RightSpan r;
        int lf3 = 0;
        int lf2 = 0;
        int w2 = 0;
        int w3 = 0;
        for (int b = k; b <= 15; ++b) {
            if (m_L[b]) {
                r.old += m_B[b] ? 0 : m_values[m_L[b]];
                ++r.olds;
                r.oldLetter = m_L[b];
            } else {
                if (m_CS[b] >= 0 && m_squareTop[b] < 0)
                    break;
                ++r.n;
                lf3 += m_LF[b] == 3;
                lf2 += m_LF[b] == 2;
                w2 += m_WF[b] == 2;
                w3 += m_WF[b] == 3;
                if (m_CS[b] >= 0)
                    r.cross += (m_CS[b] + m_squareTop[b] * m_LF[b]) * m_WF[b];
            }
            if (r.n > m_rackSize)
                break;
            if (m_L[b + 1])
                continue;
            const int c3 = std::min(lf3, r.n);
            const int c32 = std::min(lf3 + lf2, r.n);
            r.letters = m_valueSum[r.n] + 2 * m_valueSum[c3] + m_valueSum[c32] - m_valueSum[c3];
            r.factor = Pow2[w2] * Pow3[w3];
            m_right[m_rightCount++] = r;
        }
    }

    // Whether a word of the whole rack and the span's `olds` tiles may exist (`oldLetter`: the
    // only one).
    bool bingoPossible(int olds, int oldLetter) const {
        return olds == 0 ? m_bingo7 : olds == 1 ? (m_bingo8 >> (oldLetter - 1)) & 1u : true;
    }

    // Whether every move of a left part of `len` tiles worth `sum` (letter premiums counted)
    // under a word factor `mult` is below the best found so far.
    bool prefixBeaten(int sum, int mult, int len, bool blank) const {
        const double worst = m_sink.worst();
        const float* leave = blank ? m_blankLeaveBySize : m_leaveBySize;
        for (int e = 0; e < m_rightCount; ++e) {
            const RightSpan& r = m_right[e];
            const int n = len + r.n;
            if (n > m_rackSize)
                break;
            if (n == 7 && !bingoPossible(r.olds, r.oldLetter))
                continue;
            const int points = (sum + r.old + r.letters) * mult * r.factor + r.cross +
                               (n == 7 ? move::FullRackBonus : 0);
            if (double(points) + double(leave[m_rackSize - n]) >= worst)
                return false;
        }
        return true;
    }

    // For each empty square of the line with a cross-word, the best value a rack tile its
    // cross-check allows there can score (-1: none can go there).
    void squareTops() {
        for (int j = 1; j <= 15; ++j) {
            int top = -1;
            if (!m_L[j] && m_CS[j] >= 0) {
                const std::uint32_t allowed = m_M[j] & m_rackLetters;
                for (std::uint32_t open = allowed; open; open &= open - 1)
                    top = std::max(top, m_values[__builtin_ctz(open) + 1]);
                if (top < 0 && m_rack[0] && m_M[j])
                    top = 0;
            }
            m_tops[m_dir][m_line][j] = std::int8_t(top);
        }
    }

    void fromAnchor(int k) {
        if (m_L[k - 1]) {
            int j = k - 1;
            while (m_L[j - 1])
                --j;
            std::uint32_t node = m_lex.root();
            int sum = 0;
            for (int i = j; i < k; ++i) {
                const std::uint32_t e = m_lex.find<countBits>(node, m_L[i]);
                if (!e)
                    return;
                node = Lex::childOf(m_E[e]);
                m_word[i - j] = m_L[i];
                m_new[i - j] = false;
                m_blank[i - j] = m_B[i];
                sum += m_B[i] ? 0 : m_values[m_L[i]];
                if (!node)
                    return;
            }
            m_start = j;
            extend(k, node, m_lex.lettersOf(node), sum, 1, 0);
            return;
        }
        if (m_prune)
            rightSpans(k);
        else
            m_limit = leftRoom(k);
        m_k = k;
        leftParts();
    }

    // Every left part the whole rack makes, up to one tile short of it, in depth-first order:
    // the same for every anchor, so walked from the graph once a turn.
    void collect(std::uint32_t node, int len, int letter, int tile, bool blank) {
        const std::size_t self = m_prefixes.size();
        const std::uint32_t letters = m_lex.lettersOf(node);
        const std::uint32_t follow = letters & avail();
        m_prefixes.push_back({node, letters, 0, follow, follow, std::uint8_t(len),
                              std::uint8_t(letter), std::uint8_t(tile), blank});
        if (len < m_rackSize - 1) {
            for (std::uint32_t open = follow; open; open &= open - 1) {
                const int x = __builtin_ctz(open) + 1;
                const std::uint32_t child = Lex::childOf(m_E[edgeAt(node, letters, x)]);
                if (!child)
                    continue;
                for (int t : {x, 0}) {
                    if (!m_rack[t])
                        continue;
                    take(t);
                    const std::size_t at = m_prefixes.size();
                    collect(child, len + 1, x, t, blank || t == 0);
                    m_prefixes[self].reach |= m_prefixes[at].reach;
                    giveBack(t);
                }
            }
        }
        m_prefixes[self].skip = std::uint32_t(m_prefixes.size());
    }

    // Each left part of at most m_limit tiles on the free squares before the anchor m_k,
    // carried through it when one of its next letters may lie there.
    void leftParts() {
        if (!m_collected) {
            m_prefixes.clear();
            const bool noBlank = m_noBlank;
            m_noBlank = false;
            collect(m_lex.root(), 0, 0, 0, false);
            m_noBlank = noBlank;
            m_collected = true;
        }
        const std::uint32_t anchorMask = m_M[m_k];
        const std::size_t count = m_prefixes.size();
        std::uint8_t taken[16];
        int depth = 0;
        for (std::size_t i = 0; i < count;) {
            const Prefix& p = m_prefixes[i];
            if (!(p.reach & anchorMask) || (p.blank && p.len > m_blankLimit)) {
                i = p.skip;
                continue;
            }
            // Every entry reached had its parent reached just before its subtree: the rack
            // follows the walk one tile at a time.
            while (depth >= p.len && depth > 0)
                giveBack(taken[--depth]);
            if (p.len > 0) {
                m_word[p.len - 1] = p.letter;
                m_new[p.len - 1] = true;
                m_blank[p.len - 1] = p.tile == 0;
                take(p.tile);
                taken[depth++] = p.tile;
            }
            if (p.follow & anchorMask) {
                m_start = m_k - p.len;
                int sum = 0;
                int mult = 1;
                for (int j = 0; j < p.len; ++j) {
                    sum += m_blank[j] ? 0 : m_values[m_word[j]] * m_LF[m_start + j];
                    mult *= m_WF[m_start + j];
                }
                // Blanks on the right only where a move laying one can still enter.
                m_noBlank = p.len > m_blankLimit;
                if (!m_prune || !prefixBeaten(sum, mult, p.len, p.blank))
                    extend(m_k, p.node, p.letters, sum, mult, 0);
            }
            i = p.len >= m_limit ? p.skip : i + 1;
        }
        while (depth > 0)
            giveBack(taken[--depth]);
    }

    // `letters`: those of node `node`, read with the edge that led there.
    void extend(int j, std::uint32_t node, std::uint32_t letters, int sum, int mult, int cross) {
        if (j > 15)
            return;
        const int i = j - m_start;
        if (m_L[j]) {
            const int x = m_L[j];
            if (!((letters >> (x - 1)) & 1u))
                return;
            const Lex::Edge e = m_E[edgeAt(node, letters, x)];
            m_word[i] = std::uint8_t(x);
            m_new[i] = false;
            m_blank[i] = m_B[j];
            const int sum2 = sum + (m_B[j] ? 0 : m_values[x]);
            if (Lex::endsWord(e) && !m_L[j + 1])
                record(i + 1, sum2, mult, cross);
            if (Lex::nextLettersOf(e) & need(j + 1, 0))
                extend(j + 1, Lex::childOf(e), Lex::nextLettersOf(e), sum2, mult, cross);
            return;
        }
        if (m_tiles >= m_rackSize)
            return;
        const bool endsHere = !m_L[j + 1] && i >= 1;
        const int lf = m_LF[j];
        const int wf = m_WF[j];
        const int cs = m_CS[j];
        // What the next square can take once a tile lies here (the rack as it is now holds at
        // least what it will hold then).
        const std::uint32_t onwards = need(j + 1, 1);
        for (std::uint32_t open = letters & m_M[j] & avail(); open; open &= open - 1) {
            const int x = __builtin_ctz(open) + 1;
            const Lex::Edge e = m_E[edgeAt(node, letters, x)];
            const bool child = (Lex::nextLettersOf(e) & onwards) != 0;
            const bool ends = endsHere && Lex::endsWord(e);
            if (!ends && !child)
                continue;
            m_word[i] = std::uint8_t(x);
            m_new[i] = true;
            for (int blank = 0; blank < 2 - m_noBlank; ++blank) {
                const int t = blank ? 0 : x;
                if (!m_rack[t])
                    continue;
                m_blank[i] = blank;
                take(t);
                const int v = blank ? 0 : m_values[x] * lf;
                const int cross2 = cs >= 0 ? cross + (cs + v) * wf : cross;
                if (ends)
                    record(i + 1, sum + v, mult * wf, cross2);
                if (child)
                    extend(j + 1, Lex::childOf(e), Lex::nextLettersOf(e), sum + v, mult * wf,
                           cross2);
                giveBack(t);
            }
        }
    }

    void record(int len, int sum, int mult, int cross) {
        ++m_found;
        m_len = len;
        m_points = sum * mult + cross + (m_tiles == 7 ? move::FullRackBonus : 0);
        m_sink(m_points, m_leave, *this);
    }

    const Lex& m_lex;
    const Lex::Edge* m_E;
    const Board& m_board;
    const RackLeaves& m_leaves;
    Sink& m_sink;
    const std::array<int, 27>& m_values;
    const Premiums& m_premiums;
    int m_rack[27]{};
    int m_rackSize = 0;
    std::uint32_t m_rackLetters = 0;
    int m_leave = 0;
    int m_tiles = 0;
    int m_dir = 0;
    int m_line = 0;
    const std::uint8_t* m_L = nullptr;
    const bool* m_B = nullptr;
    const std::uint32_t* m_M = nullptr;
    const std::int16_t* m_CS = nullptr;
    const std::uint8_t* m_LF = nullptr;
    const std::uint8_t* m_WF = nullptr;
    bool m_anchor[17]{};
    bool m_prune = false;
    int m_valueSum[8]{}; // of the rack's n best values
    float m_leaveBySize[8]{};
    float m_blankLeaveBySize[8]{};
    std::int8_t m_tops[2][16][17];
    const std::int8_t* m_squareTop = nullptr;
    // An anchor's bounds, by the tiles of its left part (see anchorBound, blankBound).
    struct Anchor {
        double bound;
        double byLeft[8];
        std::uint8_t dir, line, k, limit;
    };
    Anchor m_anchors[450];
    std::uint16_t m_order[450];
    std::uint64_t m_ordinal = 0;
    std::uint64_t m_found = 0;
    struct RightSpan {
        int n = 0, old = 0, olds = 0, oldLetter = 0, cross = 0, letters = 0, factor = 1;
    };
    RightSpan m_right[16];
    int m_rightCount = 0;
    bool m_noBlank = false;
    int m_blankLimit = 7;
    bool m_bingo7 = false;
    std::uint32_t m_bingo8 = 0; // the board's letters the rack makes a word of 8 with
    std::vector<Prefix>& m_prefixes = prefixStore();
    bool m_collected = false;
    int m_k = 0;
    int m_limit = 0;
    int m_start = 0;
    int m_len = 0;
    int m_points = 0;
    std::uint8_t m_word[16]{};
    bool m_new[16]{};
    bool m_blank[16]{};
};

struct AllSink {
    std::vector<Move>* out;
    const float* equity = nullptr;
    static bool prunes() { return false; }
    static double worst() { return -1e300; }
    template <class G> void operator()(int, int, const G& gen) { gen.current(out->emplace_back()); }
};

struct TopSink {
    TopK* top;
    const float* equity;
    static bool prunes() { return true; }
    double worst() const { return top->worst(); }
    template <class G> void operator()(int points, int leave, const G& gen) {
        const double v = points + double(equity[leave]);
        TopK& t = *top;
        const std::uint64_t key = gen.orderKey();
        auto before = [&](int i) {
            return t.equity[std::size_t(i)] > v ||
                   (t.equity[std::size_t(i)] == v && t.keys[std::size_t(i)] < key);
        };
        if (t.size == t.limit && before(t.size - 1))
            return;
        // Ties go to the move a plain run finds first, so that the choice hangs neither on the
        // sink nor on the order the anchors are walked in.
        int at = std::min(t.size, t.limit - 1);
        while (at > 0 && !before(at - 1)) {
            if (at < t.limit) {
                t.equity[std::size_t(at)] = t.equity[std::size_t(at - 1)];
                t.keys[std::size_t(at)] = t.keys[std::size_t(at - 1)];
                t.moves[std::size_t(at)] = t.moves[std::size_t(at - 1)];
            }
            --at;
        }
        t.equity[std::size_t(at)] = v;
        t.keys[std::size_t(at)] = key;
        gen.current(t.moves[std::size_t(at)]);
        t.size = std::min(t.size + 1, t.limit);
    }
};

} // namespace

void BRIVANE_FAST_NAME(allMoves)(const dict::Lexicon& lexicon, const Board& board,
                                 const Counts& rack, std::vector<Move>& out) {
    RackLeaves none; // the leave's index is kept but unused
    int radix = 1;
    for (int t = 0; t < 27; ++t) {
        none.radix[std::size_t(t)] = std::uint8_t(rack[std::size_t(t)] ? radix : 0);
        none.full += radix * rack[std::size_t(t)];
        radix *= rack[std::size_t(t)] + 1;
    }
    AllSink sink{&out};
    Gen<AllSink>(lexicon, board, rack, none, sink).run();
}

void BRIVANE_FAST_NAME(bestMoves)(const dict::Lexicon& lexicon, const Board& board,
                                  const Counts& rack, const RackLeaves& leaves, const float* equity,
                                  TopK& top) {
    TopSink sink{&top, equity};
    Gen<TopSink>(lexicon, board, rack, leaves, sink).run();
}

} // namespace libre::fast::detail
