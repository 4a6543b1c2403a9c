// Anchor-based generation over the word graph: for each square next to a tile, every left part
// the rack can make on the free squares before it, extended to the right through the
// cross-checks; points counted on the way as the click counts them.
//
// Included once per build flavour of the generator (each in its own source file): everything here
// has internal linkage, so the two copies never mix.
#pragma once

#include "finder/Generator.h"

#include "game/LetterTable.h"
#include "move/Scoring.h"

#include <algorithm>
#include <cstring>

namespace finder::detail {

namespace {

using Lex = dict::Lexicon;

// Set bits: one instruction in the flavour built for it, else the portable count.
inline std::uint32_t countBits(std::uint32_t x) {
#if defined(__POPCNT__)
    return static_cast<std::uint32_t>(__builtin_popcount(x));
#else
    return Lex::bitCount(x);
#endif
}

constexpr std::uint32_t AllLetters = (1u << 26) - 1;
constexpr std::uint8_t Unknown = 27; // a board character that is no letter: nothing matches it

// The premiums of every square, read once: the layout is asked in the inner loops.
struct PremiumTable {
    move::Premiums at[17][17];
    PremiumTable() {
        for (int c = 1; c <= 15; ++c)
            for (int r = 1; r <= 15; ++r)
                at[c][r] = move::premiumsAt(c, r);
    }
};

const PremiumTable& premiums() {
    static const PremiumTable table;
    return table;
}

// What one line (a row for horizontal words, a column for vertical ones) offers, index 1..15.
struct Line {
    std::uint8_t letter[17]{};
    bool boardBlank[17]{};
    std::uint32_t mask[17]{}; // empty square: the letters its cross-word allows
    bool cross[17]{};         // empty square: a cross-word is formed there
    int crossBase[17]{};      // the cross-word's other letters (own rules: with their premiums)
    int crossMult[17]{};
    int occCross[17]{};  // occupied square: the points of the run across it (0: none)
    bool occValid[17]{}; // occupied square: that run is a word, or there is none
    bool anchor[17]{};
    // The letters a word can carry on with at the square: its cross-check when empty, its tile's
    // letter when that tile may be part of a word, else none (and none past the edge).
    std::uint32_t need[17]{};
    int lf[17]{};
    int wf[17]{};
};

// R is the rule set, fixed at compile time: the inner loops read its fields at every square.
template <move::Rules R> class Generator {
  public:
    Generator(const Lex& lex, const move::Position& pos, std::vector<Record>& out)
        : m_lex(lex), m_edges(lex.edges()), m_out(out) {
        m_first = pos.firstMove;
        for (int c = 0; c < 17; ++c)
            for (int r = 0; r < 17; ++r) {
                const QChar ch = pos.SG[c][r];
                std::uint8_t v = 0;
                if (!m_first && c >= 1 && c <= 15 && r >= 1 && r <= 15 && ch != u' ' &&
                    !ch.isNull())
                    v = (ch >= u'A' && ch <= u'Z') ? std::uint8_t(ch.unicode() - u'A' + 1)
                                                   : Unknown;
                m_grid[c][r] = v;
                m_tilesIn[0][r] += v != 0;
                m_tilesIn[1][c] += v != 0;
                m_blank[c][r] = v != 0 && game::isBlankMark(pos.SG2[c][r]);
            }
        // The letter table read once: the first entry of a letter gives its value, as a lookup
        // of that letter would find it.
        bool valued[28]{};
        for (const QString& entry : pos.letterTable) {
            if (entry.size() < 3 || entry.at(0) < u'A' || entry.at(0) > u'Z')
                continue;
            const int i = entry.at(0).unicode() - u'A' + 1;
            if (!valued[i]) {
                valued[i] = true;
                m_value[i] = std::max(QStringView(entry).mid(1, 2).toInt(), 0);
            }
        }
        std::memset(m_runIsWord, -1, sizeof m_runIsWord);
        m_rackSize = static_cast<int>(pos.rack.size());
        for (QChar t : pos.rack) {
            if (t == u'?')
                ++m_rack[0];
            else if (t >= u'A' && t <= u'Z')
                ++m_rack[t.unicode() - u'A' + 1];
        }
        m_blanks = m_rack[0];
        for (int x = 1; x <= 26; ++x)
            if (m_rack[x] > 0)
                m_rackLetters |= 1u << (x - 1);
    }

    void run() {
        for (int h = 0; h < 2; ++h) {
            m_horizontal = h == 0;
            for (int line = 1; line <= 15; ++line) {
                if (m_first ? line != 8 : !nearTiles(line))
                    continue; // no anchor on this line
                m_lineIndex = line;
                prepare();
                for (int k = 1; k <= 15; ++k)
                    if (m_line.anchor[k])
                        fromAnchor(k);
            }
        }
    }

  private:
    // Whether the line or one beside it holds a tile, in the current direction.
    bool nearTiles(int line) const {
        const int* tiles = m_tilesIn[m_horizontal ? 0 : 1];
        return tiles[line - 1] + tiles[line] + tiles[line + 1] > 0;
    }

    // The word graph's steps, with this flavour's bit count.
    std::uint32_t lettersOf(std::uint32_t node) const { return m_lex.lettersOf(node); }
    static std::uint32_t edgeOf(std::uint32_t node, std::uint32_t letters, int letter) {
        return Lex::edgeOf<countBits>(node, letters, letter);
    }
    std::uint32_t findEdge(std::uint32_t node, int letter) const {
        return m_lex.find<countBits>(node, letter);
    }
    bool contains(const std::uint8_t* letters, int length) const {
        return m_lex.contains<countBits>(letters, length);
    }

    // Board coordinates of index k along the current line, and `offset` squares across it.
    std::uint8_t at(int k, int offset = 0) const {
        return m_horizontal ? m_grid[k][m_lineIndex + offset] : m_grid[m_lineIndex + offset][k];
    }
    int colOf(int k, int offset = 0) const { return m_horizontal ? k : m_lineIndex + offset; }
    int rowOf(int k, int offset = 0) const { return m_horizontal ? m_lineIndex + offset : k; }
    bool blankAt(int k, int offset) const { return m_blank[colOf(k, offset)][rowOf(k, offset)]; }
    int pointsAt(int k, int offset) const {
        if (blankAt(k, offset))
            return 0;
        return m_value[at(k, offset)] * m_premiums.at[colOf(k, offset)][rowOf(k, offset)].letter;
    }
    int wordFactorAt(int k, int offset) const {
        return m_premiums.at[colOf(k, offset)][rowOf(k, offset)].word;
    }
    // Without premiums under old tiles: an old tile scores its face value, a blank nothing.
    int faceValueAt(int k, int offset) const {
        return blankAt(k, offset) ? 0 : m_value[at(k, offset)];
    }
    // The word multiplier after one more square, as the evaluation counts it.
    static constexpr int times(int multiplier, int wordFactor) {
        return move::wordFactorAfter(R, multiplier, wordFactor);
    }

    void prepare() {
        Line& L = m_line;
        const int line = m_lineIndex;
        for (int k = 0; k <= 16; ++k) {
            L.letter[k] = (k >= 1 && k <= 15) ? at(k) : 0;
            L.boardBlank[k] = (k >= 1 && k <= 15) && blankAt(k, 0);
        }
        for (int k = 1; k <= 15; ++k) {
            const move::Premiums prem = m_premiums.at[colOf(k)][rowOf(k)];
            L.lf[k] = prem.letter;
            // The centre doubles like any double-word square, first move or not, when the rules
            // say so; otherwise the first move's other squares hold no word premium.
            L.wf[k] = R.centreIsDoubleWord && colOf(k) == 8 && rowOf(k) == 8
                          ? 2
                          : (m_first ? 1 : prem.word);
            L.cross[k] = false;
            L.occCross[k] = 0;
            L.occValid[k] = true;
            L.mask[k] = AllLetters;
            if (m_first) {
                L.anchor[k] = k == 8 && line == 8;
                continue;
            }
            const bool before = line >= 2 && at(k, -1) != 0;
            const bool after = line <= 14 && at(k, +1) != 0;
            L.anchor[k] = L.letter[k] == 0 &&
                          (before || after || L.letter[k - 1] != 0 || L.letter[k + 1] != 0);
            if (!before && !after)
                continue;
            // The run across: its letters in reading order, and the offset of q within it.
            int up = 0;
            while (line - up - 1 >= 1 && at(k, -up - 1) != 0)
                ++up;
            int down = 0;
            while (line + down + 1 <= 15 && at(k, down + 1) != 0)
                ++down;
            if (!R.checkEveryRun && L.letter[k] != 0)
                continue; // an old tile's run across is neither checked nor scored
            int base = 0;
            int mult = times(1, L.wf[k]);
            constexpr bool oldPremiums = R.premiumsUnderOldTiles;
            for (int i = 1; !oldPremiums && i <= up; ++i)
                base += faceValueAt(k, -i);
            for (int i = 1; !oldPremiums && i <= down; ++i)
                base += faceValueAt(k, i);
            for (int i = 1; oldPremiums && i <= up; ++i) {
                base += pointsAt(k, -i);
                mult = times(mult, wordFactorAt(k, -i));
            }
            for (int i = 1; oldPremiums && i <= down; ++i) {
                base += pointsAt(k, i);
                mult = times(mult, wordFactorAt(k, i));
            }
            if (L.letter[k] != 0) {
                // Every tile of a run asks whether it is a word: the graph answers once a run.
                std::int8_t& known =
                    m_runIsWord[m_horizontal ? 1 : 0][colOf(k, -up)][rowOf(k, -up)];
                if (known < 0) {
                    std::uint8_t run[15];
                    int n = 0;
                    for (int i = -up; i <= down; ++i)
                        run[n++] = at(k, i);
                    known = contains(run, n) ? 1 : 0;
                }
                L.occValid[k] = known == 1;
                L.occCross[k] = (base + pointsAt(k, 0)) * mult;
                continue;
            }
            L.cross[k] = true;
            L.crossBase[k] = base;
            L.crossMult[k] = mult;
            // The letters x for which (letters above) x (letters below) is a word.
            std::uint32_t node = m_lex.root();
            for (int i = -up; i < 0 && node != 0; ++i) {
                const std::uint32_t e = findEdge(node, at(k, i));
                node = e ? Lex::childOf(m_edges[e]) : 0;
            }
            // Only the letters the rack can lay are ever asked of the square.
            std::uint32_t mask = 0;
            const std::uint32_t wanted = available();
            for (std::uint32_t i = node; node != 0; ++i) {
                const Lex::Edge e = m_edges[i];
                if (!((wanted >> (Lex::letterOf(e) - 1)) & 1u)) {
                    if (Lex::isLast(e))
                        break;
                    continue;
                }
                bool ok = Lex::endsWord(e);
                std::uint32_t next = Lex::childOf(e);
                for (int j = 1; j <= down; ++j) {
                    const std::uint32_t f = findEdge(next, at(k, j));
                    if (!f) {
                        ok = false;
                        break;
                    }
                    ok = Lex::endsWord(m_edges[f]);
                    next = Lex::childOf(m_edges[f]);
                }
                if (ok)
                    mask |= 1u << (Lex::letterOf(e) - 1);
                if (Lex::isLast(e))
                    break;
            }
            L.mask[k] = mask;
        }
        for (int k = 1; k <= 15; ++k)
            L.need[k] = L.letter[k] == 0                     ? L.mask[k]
                        : L.occValid[k] && L.letter[k] <= 26 ? 1u << (L.letter[k] - 1)
                                                             : 0;
        L.need[16] = 0;
    }

    void fromAnchor(int k) {
        const Line& L = m_line;
        m_anchor = k;
        if (L.letter[k - 1] != 0) {
            // The tiles just before the anchor begin the word.
            int j = k - 1;
            while (j - 1 >= 1 && L.letter[j - 1] != 0)
                --j;
            std::uint32_t node = m_lex.root();
            int sum = 0;
            int mult = 1;
            int cross = 0;
            int len = 0;
            for (int i = j; i < k; ++i) {
                if (node == 0 || !L.occValid[i])
                    return;
                const std::uint32_t e = findEdge(node, L.letter[i]);
                if (!e)
                    return;
                put(len, L.letter[i], L.boardBlank[i], false);
                ++len;
                sum += L.boardBlank[i]
                           ? 0
                           : m_value[L.letter[i]] * (R.premiumsUnderOldTiles ? L.lf[i] : 1);
                mult = R.premiumsUnderOldTiles ? times(mult, L.wf[i]) : mult;
                cross += L.occCross[i];
                node = Lex::childOf(m_edges[e]);
            }
            if (node == 0)
                return;
            m_start = j;
            extend(k, node, lettersOf(node), len, sum, mult, cross, 0);
            return;
        }
        int limit = 0;
        for (int j = k - 1; j >= 1 && L.letter[j] == 0 && !L.anchor[j]; --j)
            ++limit;
        limit = std::min(limit, m_rackSize - 1);
        leftParts(limit);
    }

    // Every left part the full rack can make, up to `depth` letters, in depth-first order: the same
    // for every anchor, so it is walked from the graph once per position.
    void collectPrefixes(std::uint32_t node, int len, int depth, int letter, int tile) {
        const std::size_t self = m_prefixes.size();
        const std::uint32_t letters = lettersOf(node);
        const std::uint32_t follow = letters & available();
        m_prefixes.push_back({node, letters, 0, follow, follow, std::uint8_t(len),
                              std::uint8_t(letter), std::uint8_t(tile)});
        if (len < depth) {
            for (std::uint32_t open = letters & available(); open != 0; open &= open - 1) {
                const int x = __builtin_ctz(open) + 1;
                const std::uint32_t child = Lex::childOf(m_edges[edgeOf(node, letters, x)]);
                if (child == 0)
                    continue;
                const int tile = tileFor(x);
                take(tile);
                const std::size_t at = m_prefixes.size();
                collectPrefixes(child, len + 1, depth, x, tile);
                m_prefixes[self].reach |= m_prefixes[at].reach;
                giveBack(tile);
            }
        }
        m_prefixes[self].skip = static_cast<std::uint32_t>(m_prefixes.size());
    }

    // Each left part of at most `limit` letters on the free squares before the anchor, extended
    // through the anchor when one of its next letters can lie there.
    void leftParts(int limit) {
        if (m_prefixes.empty())
            collectPrefixes(m_lex.root(), 0, m_rackSize - 1, 0, 0);
        const Line& L = m_line;
        const std::uint32_t anchorMask = L.mask[m_anchor];
        // What the squares before the anchor make of a left part of each length: the word
        // multiplier, and whether a letter there counts its face value.
        int multFor[16];
        bool plain = true;
        multFor[0] = 1;
        for (int n = 1; n <= limit; ++n) {
            multFor[n] = 1;
            for (int k = m_anchor - n; k < m_anchor; ++k)
                multFor[n] = times(multFor[n], L.wf[k]);
            plain = plain && L.lf[m_anchor - n] == 1;
        }
        std::uint8_t taken[16];
        int faceSum[16];
        faceSum[0] = 0;
        int depth = 0;
        // The list does not change while it is walked.
        const Prefix* const prefixes = m_prefixes.data();
        const std::size_t count = m_prefixes.size();
        for (std::size_t i = 0; i < count;) {
            const Prefix& p = prefixes[i];
            if (!(p.reach & anchorMask)) {
                i = p.skip; // no left part from here can be followed on the anchor
                continue;
            }
            // The list is in depth-first order and every entry reached here had its parent
            // reached before: the rack follows the walk, one tile at a time.
            while (depth >= p.len && depth > 0)
                giveBack(taken[--depth]);
            if (p.len > 0) {
                put(p.len - 1, p.letter, p.tile == 0, true);
                take(p.tile);
                taken[depth] = p.tile;
                faceSum[depth + 1] = faceSum[depth] + (p.tile == 0 ? 0 : m_value[p.letter]);
                ++depth;
            }
            if (p.follow & anchorMask) {
                m_start = m_anchor - p.len;
                int sum = faceSum[p.len];
                if (!plain) {
                    sum = 0;
                    for (int j = 0; j < p.len; ++j)
                        sum += m_wordBlank[j] ? 0 : m_value[m_word[j]] * L.lf[m_start + j];
                }
                extend(m_anchor, p.node, p.letters, p.len, sum, multFor[p.len], 0, p.len);
            }
            i = p.len >= limit ? p.skip : i + 1;
        }
        while (depth > 0)
            giveBack(taken[--depth]);
    }

    // `letters`: those of node `node`, read with the edge that led there.
    void extend(int j, std::uint32_t node, std::uint32_t letters, int len, int sum, int mult,
                int cross, int tiles) {
        const Line& L = m_line;
        if (j > 15 || node == 0)
            return;
        if (L.letter[j] != 0) {
            if (!L.occValid[j])
                return;
            const int x = L.letter[j];
            if (x > 26 || !((letters >> (x - 1)) & 1u))
                return;
            const Lex::Edge e = m_edges[edgeOf(node, letters, x)];
            put(len, x, L.boardBlank[j], false);
            const int sum2 =
                sum + (L.boardBlank[j] ? 0 : m_value[x] * (R.premiumsUnderOldTiles ? L.lf[j] : 1));
            const int mult2 = R.premiumsUnderOldTiles ? times(mult, L.wf[j]) : mult;
            const int cross2 = cross + L.occCross[j];
            if (Lex::endsWord(e) && L.letter[j + 1] == 0)
                record(len + 1, sum2, mult2, cross2, tiles);
            const std::uint32_t onwardsNeed = L.letter[j + 1] != 0 ? L.need[j + 1]
                                              : tiles < m_rackSize ? L.need[j + 1] & available()
                                                                   : 0;
            if (Lex::nextLettersOf(e) & onwardsNeed)
                extend(j + 1, Lex::childOf(e), Lex::nextLettersOf(e), len + 1, sum2, mult2, cross2,
                       tiles);
            return;
        }
        if (tiles >= m_rackSize)
            return;
        // The rack is the same at each turn of the loop: every tile taken is given back.
        const std::uint32_t avail = available();
        // Whether a letter here can end a word or lead on, decided before any tile is taken (the
        // rack as it is now holds at least what it will hold then).
        const bool canEnd = L.letter[j + 1] == 0 && len >= 1;
        const std::uint32_t onwardsNeed = L.letter[j + 1] != 0     ? L.need[j + 1]
                                          : tiles + 1 < m_rackSize ? L.need[j + 1] & avail
                                                                   : 0;
        for (std::uint32_t open = letters & L.mask[j] & avail; open != 0; open &= open - 1) {
            const int x = __builtin_ctz(open) + 1;
            const Lex::Edge e = m_edges[edgeOf(node, letters, x)];
            const bool ends = canEnd && Lex::endsWord(e);
            const bool onwards = (Lex::nextLettersOf(e) & onwardsNeed) != 0;
            if (!ends && !onwards)
                continue;
            const int tile = tileFor(x);
            take(tile);
            const bool blank = tile == 0;
            put(len, x, blank, true);
            const int points = blank ? 0 : m_value[x] * L.lf[j];
            const int sum2 = sum + points;
            const int mult2 = times(mult, L.wf[j]);
            const int cross2 =
                L.cross[j] ? cross + (L.crossBase[j] + points) * L.crossMult[j] : cross;
            if (ends)
                record(len + 1, sum2, mult2, cross2, tiles + 1);
            if (onwards)
                extend(j + 1, Lex::childOf(e), Lex::nextLettersOf(e), len + 1, sum2, mult2, cross2,
                       tiles + 1);
            giveBack(tile);
        }
    }

    // Letter x at position `at` of the word, and the key up to it.
    void put(int at, int x, bool blank, bool laid) {
        m_word[at] = static_cast<std::uint8_t>(x);
        m_wordBlank[at] = blank;
        m_key[at + 1] = at < 10 ? m_key[at] << 5 | std::uint64_t(x) : m_key[at];
        m_written[at + 1] = m_written[at] | std::uint32_t(blank) << (14 - at);
        m_laid[at + 1] = m_laid[at] | std::uint32_t(laid) << at;
    }

    // The letters the rack can lay: all with a blank, else those it holds.
    std::uint32_t available() const { return m_rack[0] > 0 ? AllLetters : m_rackLetters; }
    void take(int tile) {
        if (--m_rack[tile] == 0 && tile != 0)
            m_rackLetters &= ~(1u << (tile - 1));
    }
    void giveBack(int tile) {
        if (m_rack[tile]++ == 0 && tile != 0)
            m_rackLetters |= 1u << (tile - 1);
    }

    // The tile that lays letter x, one the rack can lay: its own, or a blank when the rack holds
    // none (as the click takes them). Under club rules the other blank choices of a word are
    // found when it is recorded: the rack left this way can go on with anything theirs could.
    int tileFor(int x) const { return m_rack[x] > 0 ? x : 0; }

    // A found move, with each of its blank choices under club rules.
    void record(int len, int sum, int mult, int cross, int tiles) {
        if (m_first && len > 7)
            return;
        // The first word doubled whole where the centre is a plain square.
        int points = m_first && !R.centreIsDoubleWord ? sum * 2 : cross + sum * mult;
        if (move::earnsBonus(R, tiles, m_rackSize))
            points += move::FullRackBonus;
        if (R.playerNamesBlanks && m_blanks > 0)
            recordBlankChoices(len, points, mult);
        else
            keep(len, points, m_written[len], tiles);
    }

    // Club rules: any new tile may be a blank, so long as the rack's own tiles cover the others.
    // The walk laid a blank only where the rack had no tile of the letter left (those letters must
    // take that many blanks at least); every choice is scored from that one. A blank scores
    // nothing, in the word and in its cross-word.
    [[gnu::noinline]] void recordBlankChoices(int len, int points, int mult) {
        const Line& L = m_line;
        const std::uint32_t laid = m_laid[len];
        int at[7];
        int worth[7]; // what the tile at word position at[t] adds when it is not a blank
        int n = 0;
        std::uint32_t writtenBlanks = 0; // the laid blanks of the walk, as written
        int forcedLetter[2];
        int forcedCount[2] = {0, 0};
        int forced = 0;
        for (std::uint32_t bits = laid; bits != 0; bits &= bits - 1) {
            const int i = __builtin_ctz(bits);
            const int j = m_start + i;
            at[n] = i;
            worth[n] = m_value[m_word[i]] * L.lf[j] * (mult + (L.cross[j] ? L.crossMult[j] : 0));
            if (m_wordBlank[i]) {
                points += worth[n];
                writtenBlanks |= 1u << (14 - i);
                const int k = forced > 0 && forcedLetter[0] == m_word[i] ? 0 : forced++;
                forcedLetter[k] = m_word[i];
                ++forcedCount[k];
            }
            ++n;
        }
        // `points` is now the move's with no blank at all.
        const std::uint32_t written = m_written[len] & ~writtenBlanks;
        const int tiles = n;
        // Whether blanks on word positions a and b (-1: none) leave enough of the rack's tiles.
        const auto covers = [&](int a, int b) {
            for (int k = 0; k < forced; ++k) {
                const int onIt = (a >= 0 && m_word[at[a]] == forcedLetter[k]) +
                                 (b >= 0 && m_word[at[b]] == forcedLetter[k]);
                if (onIt < forcedCount[k])
                    return false;
            }
            return true;
        };
        if (forced == 0)
            keep(len, points, written, tiles);
        for (int a = 0; a < n; ++a) {
            if (covers(a, -1))
                keep(len, points - worth[a], written | 1u << (14 - at[a]), tiles);
            for (int b = a + 1; m_blanks >= 2 && b < n; ++b)
                if (covers(a, b))
                    keep(len, points - worth[a] - worth[b],
                         written | 1u << (14 - at[a]) | 1u << (14 - at[b]), tiles);
        }
    }

    // A found move as its sort key: the word (5 bits a letter, 0 past its end) in two halves,
    // the direction, row, column and its blanks as written (bit 14 for the first letter).
    void keep(int len, int points, std::uint32_t written, int tiles) {
        Record r;
        r.points = points;
        std::uint64_t word = m_key[std::min(len, 10)];
        std::uint64_t rest = 0;
        for (int i = 10; i < len; ++i)
            rest = rest << 5 | m_word[i];
        if (len < 10)
            word <<= 5 * (10 - len);
        rest <<= 5 * (5 - std::max(len - 10, 0));
        const std::uint32_t laid = m_laid[len];
        const int col = m_horizontal ? m_start : m_lineIndex;
        const int row = m_horizontal ? m_lineIndex : m_start;
        rest = ((((rest << 1 | (m_horizontal ? 0u : 1u)) << 4 | std::uint64_t(row)) << 4 |
                 std::uint64_t(col))
                << 15) |
               written;
        r.word = word;
        r.rest = rest;
        r.newTiles = static_cast<std::uint16_t>(laid);
        r.length = static_cast<std::uint8_t>(len);
        r.tilesLaid = static_cast<std::uint8_t>(tiles);
        m_out.push_back(r);
    }

    const Lex& m_lex;
    const Lex::Edge* m_edges;
    const PremiumTable& m_premiums = premiums();
    std::vector<Record>& m_out;
    bool m_first = false;
    std::uint8_t m_grid[17][17]{};
    bool m_blank[17][17]{};
    // Whether the run across starting at a square is a word (-1: not asked yet), by direction of
    // the lines that cross it.
    std::int8_t m_runIsWord[2][17][17];
    int m_tilesIn[2][17]{}; // tiles in each row (0) and column (1)
    int m_value[28]{};
    int m_rack[27]{};
    std::uint32_t m_rackLetters = 0; // letters with a tile on the rack
    int m_rackSize = 0;

    bool m_horizontal = true;
    int m_lineIndex = 0;
    Line m_line;
    int m_anchor = 0;
    struct Prefix {
        std::uint32_t node;
        std::uint32_t letters; // the node's
        std::uint32_t skip;    // the entry after its longer left parts
        std::uint32_t follow;  // the letters that can come next, from the rack that is left
        std::uint32_t reach;   // the same for it and every longer left part from it
        std::uint8_t len;
        std::uint8_t letter; // its last letter, and the tile that lays it (0: a blank)
        std::uint8_t tile;
    };
    std::vector<Prefix> m_prefixes;
    int m_start = 0;
    std::uint8_t m_word[16]{};
    bool m_wordBlank[16]{};
    // The record's key of the first n letters, kept as the letters are put: the first ten
    // packed 5 bits each, the blanks as written (bit 14 for the first letter), the tiles laid.
    std::uint64_t m_key[17]{};
    std::uint32_t m_written[17]{};
    std::uint32_t m_laid[17]{};
    int m_blanks = 0; // on the rack at the start
};

void generateAll(const Lex& lexicon, const move::Position& position, move::Rules rules,
                 std::vector<Record>& out) {
    // Built for the two rule sets the games play by.
    if (rules == move::Rules::club())
        Generator<move::Rules::club()>(lexicon, position, out).run();
    else
        Generator<move::Rules::own()>(lexicon, position, out).run();
}

} // namespace

} // namespace finder::detail
