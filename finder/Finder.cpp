// Anchor-based generation over the word graph: for each square next to a tile, every left part
// the rack can make on the free squares before it, extended to the right through the
// cross-checks; points counted on the way as the click counts them.
#include "finder/Finder.h"

#include "game/LetterTable.h"
#include "move/Scoring.h"

#include <algorithm>

namespace finder {

namespace {

using Lex = dict::Lexicon;
constexpr std::uint32_t AllLetters = (1u << 26) - 1;
constexpr std::uint8_t Unknown = 27; // a board character that is no letter: nothing matches it

int updated(int multiplier, int wordFactor) {
    // The same steps as the click's word multiplier.
    if (wordFactor == 2 && (multiplier == 1 || multiplier == 2))
        return multiplier * 2;
    if (wordFactor == 3 && (multiplier == 1 || multiplier == 3 || multiplier == 9))
        return multiplier * 3;
    return multiplier;
}

// What one line (a row for horizontal words, a column for vertical ones) offers, index 1..15.
struct Line {
    std::uint8_t letter[17]{};
    bool boardBlank[17]{};
    std::uint32_t mask[17]{}; // empty square: the letters its cross-word allows
    bool cross[17]{};         // empty square: a cross-word is formed there
    int crossBase[17]{};      // the cross-word's other letters, with their letter premiums
    int crossMult[17]{};
    int occCross[17]{};  // occupied square: the points of the run across it (0: none)
    bool occValid[17]{}; // occupied square: that run is a word, or there is none
    bool anchor[17]{};
    int lf[17]{};
    int wf[17]{};
};

class Generator {
  public:
    Generator(const Lex& lex, const move::Position& pos, move::Rules rules, std::vector<Play>& out)
        : m_lex(lex), m_edges(lex.edges()), m_out(out), m_rules(rules), m_club(rules.isClub()) {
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
                m_blank[c][r] = v != 0 && game::isBlankMark(pos.SG2[c][r]);
            }
        for (int i = 0; i <= 27; ++i) {
            const int value =
                i == 0 || i == Unknown
                    ? -1
                    : game::letterValue(pos.letterTable, QChar(char16_t(u'A' + i - 1)));
            m_value[i] = value < 0 ? 0 : value;
        }
        m_rackSize = static_cast<int>(pos.rack.size());
        for (QChar t : pos.rack) {
            if (t == u'?')
                ++m_rack[0];
            else if (t >= u'A' && t <= u'Z')
                ++m_rack[t.unicode() - u'A' + 1];
        }
    }

    void run() {
        for (int h = 0; h < 2; ++h) {
            m_horizontal = h == 0;
            for (int line = 1; line <= 15; ++line) {
                if (m_first && line != 8)
                    continue;
                m_lineIndex = line;
                prepare();
                for (int k = 1; k <= 15; ++k)
                    if (m_line.anchor[k])
                        fromAnchor(k);
            }
        }
    }

  private:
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
        return m_value[at(k, offset)] * move::premiumsAt(colOf(k, offset), rowOf(k, offset)).letter;
    }
    int wordFactorAt(int k, int offset) const {
        return move::premiumsAt(colOf(k, offset), rowOf(k, offset)).word;
    }
    // Club rules: an old tile scores its face value, a blank nothing.
    int faceValueAt(int k, int offset) const {
        return blankAt(k, offset) ? 0 : m_value[at(k, offset)];
    }
    // The word multiplier after one more square: the click's steps under the own rules, a plain
    // product under club rules.
    int times(int multiplier, int wordFactor) const {
        return m_club ? multiplier * wordFactor : updated(multiplier, wordFactor);
    }

    void prepare() {
        Line& L = m_line;
        const int line = m_lineIndex;
        for (int k = 0; k <= 16; ++k) {
            L.letter[k] = (k >= 1 && k <= 15) ? at(k) : 0;
            L.boardBlank[k] = (k >= 1 && k <= 15) && blankAt(k, 0);
        }
        for (int k = 1; k <= 15; ++k) {
            const move::Premiums prem = move::premiumsAt(colOf(k), rowOf(k));
            L.lf[k] = prem.letter;
            // Club rules: the centre doubles like any double-word square, first move or not.
            L.wf[k] = m_club && colOf(k) == 8 && rowOf(k) == 8 ? 2 : (m_first ? 1 : prem.word);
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
            if (m_club && L.letter[k] != 0)
                continue; // an old tile's run across is neither checked nor scored
            int base = 0;
            int mult = m_club ? L.wf[k] : updated(1, wordFactorAt(k, 0));
            for (int i = 1; m_club && i <= up; ++i)
                base += faceValueAt(k, -i);
            for (int i = 1; m_club && i <= down; ++i)
                base += faceValueAt(k, i);
            for (int i = 1; !m_club && i <= up; ++i) {
                base += pointsAt(k, -i);
                mult = updated(mult, wordFactorAt(k, -i));
            }
            for (int i = 1; !m_club && i <= down; ++i) {
                base += pointsAt(k, i);
                mult = updated(mult, wordFactorAt(k, i));
            }
            if (L.letter[k] != 0) {
                std::uint8_t run[15];
                int n = 0;
                for (int i = -up; i <= down; ++i)
                    run[n++] = at(k, i);
                L.occValid[k] = m_lex.contains(run, n);
                L.occCross[k] = (base + pointsAt(k, 0)) * mult;
                continue;
            }
            L.cross[k] = true;
            L.crossBase[k] = base;
            L.crossMult[k] = mult;
            // The letters x for which (letters above) x (letters below) is a word.
            std::uint32_t node = m_lex.root();
            for (int i = -up; i < 0 && node != 0; ++i) {
                const std::uint32_t e = m_lex.find(node, at(k, i));
                node = e ? Lex::childOf(m_edges[e]) : 0;
            }
            std::uint32_t mask = 0;
            for (std::uint32_t i = node; node != 0; ++i) {
                const Lex::Edge e = m_edges[i];
                bool ok = Lex::endsWord(e);
                std::uint32_t next = Lex::childOf(e);
                for (int j = 1; j <= down; ++j) {
                    const std::uint32_t f = m_lex.find(next, at(k, j));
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
                const std::uint32_t e = m_lex.find(node, L.letter[i]);
                if (!e)
                    return;
                m_word[len] = L.letter[i];
                m_wordBlank[len] = L.boardBlank[i];
                m_wordNew[len] = false;
                ++len;
                sum += L.boardBlank[i] ? 0 : m_value[L.letter[i]] * (m_club ? 1 : L.lf[i]);
                mult = m_club ? mult : updated(mult, L.wf[i]);
                cross += L.occCross[i];
                node = Lex::childOf(m_edges[e]);
            }
            if (node == 0)
                return;
            m_start = j;
            extend(k, node, len, sum, mult, cross, 0);
            return;
        }
        int limit = 0;
        for (int j = k - 1; j >= 1 && L.letter[j] == 0 && !L.anchor[j]; --j)
            ++limit;
        limit = std::min(limit, m_rackSize - 1);
        leftPart(m_lex.root(), 0, limit);
    }

    void leftPart(std::uint32_t node, int len, int limit) {
        const Line& L = m_line;
        m_start = m_anchor - len;
        int sum = 0;
        int mult = 1;
        for (int i = 0; i < len; ++i) {
            const int k = m_start + i;
            sum += m_wordBlank[i] ? 0 : m_value[m_word[i]] * L.lf[k];
            mult = times(mult, L.wf[k]);
        }
        extend(m_anchor, node, len, sum, mult, 0, len);
        if (len >= limit || node == 0)
            return;
        for (std::uint32_t i = node;; ++i) {
            const Lex::Edge e = m_edges[i];
            const int x = Lex::letterOf(e);
            const std::uint32_t child = Lex::childOf(e);
            if (child != 0) {
                int taken[2];
                const int n = tilesFor(x, taken);
                for (int t = 0; t < n; ++t) {
                    --m_rack[taken[t]];
                    m_word[len] = static_cast<std::uint8_t>(x);
                    m_wordBlank[len] = taken[t] == 0;
                    m_wordNew[len] = true;
                    leftPart(child, len + 1, limit);
                    ++m_rack[taken[t]];
                }
            }
            if (Lex::isLast(e))
                break;
        }
    }

    void extend(int j, std::uint32_t node, int len, int sum, int mult, int cross, int tiles) {
        const Line& L = m_line;
        if (j > 15 || node == 0)
            return;
        if (L.letter[j] != 0) {
            if (!L.occValid[j])
                return;
            const int x = L.letter[j];
            const std::uint32_t e = m_lex.find(node, x);
            if (!e)
                return;
            m_word[len] = static_cast<std::uint8_t>(x);
            m_wordBlank[len] = L.boardBlank[j];
            m_wordNew[len] = false;
            const int sum2 = sum + (L.boardBlank[j] ? 0 : m_value[x] * (m_club ? 1 : L.lf[j]));
            const int mult2 = m_club ? mult : updated(mult, L.wf[j]);
            const int cross2 = cross + L.occCross[j];
            if (Lex::endsWord(m_edges[e]) && L.letter[j + 1] == 0)
                record(len + 1, sum2, mult2, cross2, tiles);
            extend(j + 1, Lex::childOf(m_edges[e]), len + 1, sum2, mult2, cross2, tiles);
            return;
        }
        if (tiles >= m_rackSize)
            return;
        const std::uint32_t mask = L.mask[j];
        for (std::uint32_t i = node;; ++i) {
            const Lex::Edge e = m_edges[i];
            const int x = Lex::letterOf(e);
            if (mask & (1u << (x - 1))) {
                int taken[2];
                const int n = tilesFor(x, taken);
                for (int t = 0; t < n; ++t) {
                    --m_rack[taken[t]];
                    const bool blank = taken[t] == 0;
                    m_word[len] = static_cast<std::uint8_t>(x);
                    m_wordBlank[len] = blank;
                    m_wordNew[len] = true;
                    const int points = blank ? 0 : m_value[x] * L.lf[j];
                    const int sum2 = sum + points;
                    const int mult2 = times(mult, L.wf[j]);
                    const int cross2 =
                        L.cross[j] ? cross + (L.crossBase[j] + points) * L.crossMult[j] : cross;
                    if (Lex::endsWord(e) && L.letter[j + 1] == 0 && len + 1 >= 2)
                        record(len + 1, sum2, mult2, cross2, tiles + 1);
                    if (j < 15)
                        extend(j + 1, Lex::childOf(e), len + 1, sum2, mult2, cross2, tiles + 1);
                    ++m_rack[taken[t]];
                }
            }
            if (Lex::isLast(e))
                break;
        }
    }

    // The tiles that can stand for letter x: under the own rules its own tile, or a blank when
    // the rack holds none (as the click takes them); under club rules each that the rack holds.
    int tilesFor(int x, int (&taken)[2]) const {
        int n = 0;
        if (m_rack[x] > 0)
            taken[n++] = x;
        if (m_rack[0] > 0 && (n == 0 || m_club))
            taken[n++] = 0;
        return n;
    }

    void record(int len, int sum, int mult, int cross, int tiles) {
        if (m_first && len > 7)
            return;
        Play p;
        p.rules = m_rules;
        p.points = m_first && !m_club ? sum * 2 : cross + sum * mult;
        if (m_club ? tiles == 7 : tiles == m_rackSize)
            p.points += move::FullRackBonus;
        p.horizontal = m_horizontal;
        p.col = static_cast<std::uint8_t>(m_horizontal ? m_start : m_lineIndex);
        p.row = static_cast<std::uint8_t>(m_horizontal ? m_lineIndex : m_start);
        p.length = static_cast<std::uint8_t>(len);
        p.tilesLaid = static_cast<std::uint8_t>(tiles);
        for (int i = 0; i < len; ++i) {
            p.letters[i] = static_cast<char>('A' + m_word[i] - 1);
            if (m_wordBlank[i])
                p.blanks |= std::uint16_t(1u << i);
            if (m_wordNew[i])
                p.newTiles |= std::uint16_t(1u << i);
        }
        m_out.push_back(p);
    }

    const Lex& m_lex;
    const Lex::Edge* m_edges;
    std::vector<Play>& m_out;
    const move::Rules m_rules;
    const bool m_club;
    bool m_first = false;
    std::uint8_t m_grid[17][17]{};
    bool m_blank[17][17]{};
    int m_value[28]{};
    int m_rack[27]{};
    int m_rackSize = 0;

    bool m_horizontal = true;
    int m_lineIndex = 0;
    Line m_line;
    int m_anchor = 0;
    int m_start = 0;
    std::uint8_t m_word[16]{};
    bool m_wordBlank[16]{};
    bool m_wordNew[16]{};
};

} // namespace

std::vector<Play> Finder::allMoves(const move::Position& position, move::Rules rules) const {
    std::vector<Play> plays;
    plays.reserve(1 << 15); // room for the busiest positions: no copy while generating
    Generator(m_lexicon, position, rules, plays).run();
    // The finder's order: points first (highest first), by one counting pass over the points;
    // then, among equal points, the word (5 bits a letter, a shorter word before its
    // extensions), horizontal first, row and column, and last the blanks as written (a capital
    // before a lower-case letter, from the first letter on), packed into two 64-bit halves.
    struct Key {
        std::uint64_t word = 0; // letters 1..10
        std::uint64_t rest = 0; // letters 11..15, direction, row, column
        std::uint32_t index = 0;
    };
    static constexpr int MaxPoints = 4095;
    std::vector<std::uint32_t> start(MaxPoints + 2, 0);
    auto bucketOf = [](const Play& p) { return MaxPoints - std::clamp(p.points, 0, MaxPoints); };
    for (const Play& p : plays)
        ++start[std::size_t(bucketOf(p)) + 1];
    for (std::size_t b = 1; b < start.size(); ++b)
        start[b] += start[b - 1];
    std::vector<Key> keys(plays.size());
    std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < plays.size(); ++i) {
        const Play& p = plays[i];
        auto letter = [&p](int j) -> std::uint64_t {
            return j < p.length ? std::uint64_t(p.letters[std::size_t(j)] - 'A' + 1) : 0;
        };
        Key k;
        for (int j = 0; j < 10; ++j)
            k.word = (k.word << 5) | letter(j);
        for (int j = 10; j < 15; ++j)
            k.rest = (k.rest << 5) | letter(j);
        k.rest = (((k.rest << 1 | (p.horizontal ? 0u : 1u)) << 4 | p.row) << 4) | p.col;
        std::uint64_t written = 0;
        for (int j = 0; j < 15; ++j)
            written = (written << 1) | ((p.blanks >> j) & 1u);
        k.rest = (k.rest << 15) | written;
        k.index = static_cast<std::uint32_t>(i);
        keys[next[std::size_t(bucketOf(p))]++] = k;
    }
    for (std::size_t b = 0; b + 1 < start.size(); ++b)
        if (start[b + 1] - start[b] > 1)
            std::sort(keys.begin() + start[b], keys.begin() + start[b + 1],
                      [](const Key& x, const Key& y) {
                          return x.word != y.word ? x.word < y.word : x.rest < y.rest;
                      });
    std::vector<Play> sorted;
    sorted.reserve(plays.size());
    for (const Key& k : keys)
        sorted.push_back(plays[k.index]);
    return sorted;
}

Move Finder::toMove(const Play& play) {
    Move m;
    for (int i = 0; i < play.length; ++i) {
        const char c = play.letters[i];
        const bool blank = (play.blanks >> i) & 1;
        m.word += QLatin1Char(blank ? char(c - 'A' + 'a') : c);
        if ((play.newTiles >> i) & 1)
            m.tiles += QLatin1Char(blank ? '?' : c);
    }
    m.col = play.col;
    m.row = play.row;
    m.horizontal = play.horizontal;
    m.points = play.points;
    m.tilesLaid = play.tilesLaid;
    return m;
}

move::Candidate Finder::candidateOf(const Play& play) {
    move::Candidate c;
    c.word = play.rules.isClub() ? toMove(play).word
                                 : QString::fromLatin1(play.letters.data(), play.length);
    c.start = {play.col, play.row};
    c.direction = play.horizontal ? game::Direction::horizontal() : game::Direction::vertical();
    return c;
}

QString laidTiles(const Play& play) {
    QStringList parts;
    for (int i = 0; i < play.length; ++i) {
        if (!((play.newTiles >> i) & 1))
            continue;
        const int col = play.horizontal ? play.col + i : play.col;
        const int row = play.horizontal ? play.row : play.row + i;
        const char c = play.letters[i];
        parts << QStringLiteral("%1%2=%3")
                     .arg(row - 1, 2, 10, QLatin1Char('0'))
                     .arg(col - 1, 2, 10, QLatin1Char('0'))
                     .arg(QLatin1Char((play.blanks >> i) & 1 ? char(c - 'A' + 'a') : c));
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace finder
