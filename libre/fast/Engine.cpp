// The self-play engine's board, generator and leave tables (see Engine.h).
#include "libre/fast/Engine.h"
#include "libre/fast/Generate.h"

#include "game/LetterTable.h"
#include "move/Scoring.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace libre::fast {

using Lex = dict::Lexicon;

// Indexed by tile, with the blank at 0 left at zero because the loop starts at 1. Negative values
// from the letter table are raised to zero.
const std::array<int, 27>& tileValues() {
    static const std::array<int, 27> values = [] {
        std::array<int, 27> v{};
        const auto& table = game::standardLetterTable();
        for (int t = 1; t < 27; ++t)
            v[std::size_t(t)] = std::max(0, game::letterValue(table, game::letterOfTileIndex(t)));
        return v;
    }();
    return values;
}

namespace detail {

// Stores each premium twice, by row and by column, so that the generator reads a line of either
// direction with the same index k. Borders 0 and 16 keep their zeros.
Premiums::Premiums() {
    for (int c = 1; c <= 15; ++c)
        for (int r = 1; r <= 15; ++r) {
            const move::Premiums p = move::premiumsAt(c, r);
            const int w = c == 8 && r == 8 ? 2 : p.word;
            letter[0][r][c] = letter[1][c][r] = std::uint8_t(p.letter);
            word[0][r][c] = word[1][c][r] = std::uint8_t(w);
        }
}

const Premiums& premiums() {
    static const Premiums p;
    return p;
}

namespace {

// Spreads neighbouring tile numbers over 64 bits, so that sums of letter hashes seldom coincide.
constexpr std::uint64_t mixed(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// The hashes of the words of 7 and 8 letters below `node`, whose first `depth` letters sum to
// `hash`.
void collectBingos(const Lex& lex, std::uint32_t node, int depth, std::uint64_t hash,
                   std::vector<std::uint64_t>& out) {
    const Lex::Edge* E = lex.edges();
    const std::uint32_t letters = lex.lettersOf(node);
    // Takes the letters from lowest to highest: open &= open - 1 clears the lowest set bit. With
    // bits 0 and 2 set, x is 1, then 3.
    for (std::uint32_t open = letters; open; open &= open - 1) {
        const int x = __builtin_ctz(open) + 1;
        const Lex::Edge e = E[Lex::edgeOf(node, letters, x)];
        const std::uint64_t h = hash + BingoSets::letterHash(x);
        // The walk goes on past a word of 7, since it may also begin one of 8. Anagrams give the
        // same sum, because the order of additions does not matter.
        if (depth + 1 >= 7 && Lex::endsWord(e))
            out.push_back(h);
        if (depth + 1 < 8 && Lex::childOf(e))
            collectBingos(lex, Lex::childOf(e), depth + 1, h, out);
    }
}

} // namespace

const std::array<std::uint64_t, 27> BingoSets::LetterHashes = [] {
    std::array<std::uint64_t, 27> h{};
    for (int t = 0; t < 27; ++t)
        h[std::size_t(t)] = mixed(std::uint64_t(t) + 1);
    return h;
}();

BingoSets::BingoSets(const dict::Lexicon& lexicon) {
    std::vector<std::uint64_t> hashes;
    collectBingos(lexicon, lexicon.root(), 0, 0, hashes);
    // About one bit in 32 set: few sets pass for a word by chance.
    int bits = 6;
    // For 1000 hashes, 32000 bits are wanted: bits stops at 15 (32768 bits), the shift is 49 and
    // the table has 512 words. Starting at 6 guarantees one whole word even with no hashes.
    while ((std::size_t(1) << bits) < 32 * hashes.size())
        ++bits;
    m_shift = 64 - bits;
    m_bits.assign((std::size_t(1) << bits) / 64, 0);
    for (const std::uint64_t h : hashes) {
        // Must stay the same formula as in mayBeWord; otherwise real words would be ruled out and
        // the search would drop good moves.
        const std::uint64_t bit = (h * 0x9E3779B97F4A7C15ull) >> m_shift;
        m_bits[std::size_t(bit >> 6)] |= std::uint64_t(1) << (bit & 63);
    }
}

const BingoSets& bingoSets(const dict::Lexicon& lexicon) {
    // Each thread remembers the graph it asked for last; the tables live as long as the run.
    thread_local std::uint64_t lastSerial = 0;
    thread_local const BingoSets* last = nullptr;
    // Skips the lock when the thread asks for the same graph again. The null test matters on the
    // first call, when lastSerial is still 0 without a table behind it.
    if (last && lastSerial == lexicon.serial())
        return *last;
    static std::mutex mutex;
    // Held by pointer so that a table keeps its address when the vector grows: callers and each
    // thread's last refer to it long after the lock is released.
    static std::vector<std::pair<std::uint64_t, std::unique_ptr<BingoSets>>> tables;
    // Held while a table is built too, so two threads asking for the same graph cannot build it
    // twice.
    const std::lock_guard<std::mutex> lock(mutex);
    auto it = std::find_if(tables.begin(), tables.end(),
                           [&](const auto& t) { return t.first == lexicon.serial(); });
    if (it == tables.end()) {
        tables.emplace_back(lexicon.serial(), std::make_unique<BingoSets>(lexicon));
        it = tables.end() - 1;
    }
    lastSerial = lexicon.serial();
    last = it->second.get();
    return *last;
}

} // namespace detail

// A new blank counts as tile 0, not as the letter it stands for. With newTiles 101 and blanks 110
// in binary, position 0 counts its letter, position 1 is already on the board and is skipped, and
// position 2 counts a blank.
Counts Move::used() const {
    Counts c{};
    for (int i = 0; i < length; ++i)
        if ((newTiles >> i) & 1)
            ++c[(blanks >> i) & 1 ? 0 : word[std::size_t(i)]];
    return c;
}

// Clears the borders as well: the scans along a run have no bounds test and stop at the empty
// squares 0 and 16.
void Board::clear() {
    std::memset(letter, 0, sizeof letter);
    std::memset(blank, 0, sizeof blank);
    for (auto& d : mask)
        for (auto& l : d)
            std::fill(std::begin(l), std::end(l), AllLetters);
    for (auto& d : crossSum)
        for (auto& l : d)
            std::fill(std::begin(l), std::end(l), std::int16_t(-1));
    m_empty = true;
}

void Board::put(int col, int row, std::uint8_t x, bool b) {
    letter[0][row][col] = letter[1][col][row] = x;
    blank[0][row][col] = blank[1][col][row] = b;
}

// Leaves the cross-checks stale; refreshAll must follow before moves are generated.
void Board::place(int col, int row, std::uint8_t x, bool b) {
    put(col, row, x, b);
    m_empty = false;
}

// Occupied squares keep whatever cross-check they had, which is harmless because the generator
// reads masks and sums on empty squares only.
void Board::refreshAll(const dict::Lexicon& lexicon) {
    for (int row = 1; row <= 15; ++row)
        for (int col = 1; col <= 15; ++col)
            if (!letter[0][row][col]) {
                crossAt(0, row, col, lexicon);
                crossAt(1, col, row, lexicon);
            }
}

void Board::lay(const Move& m, const dict::Lexicon& lexicon) {
    const int d = m.dir;
    auto colOf = [&](int k) { return d == 0 ? k : int(m.line); };
    auto rowOf = [&](int k) { return d == 0 ? int(m.line) : k; };
    // The whole word goes down before any cross-check is worked out, since crossAt reads the runs
    // around a square and would otherwise see half a word.
    for (int i = 0; i < m.length; ++i)
        if ((m.newTiles >> i) & 1)
            put(colOf(m.start + i), rowOf(m.start + i), m.word[std::size_t(i)],
                (m.blanks >> i) & 1);
    m_empty = false;
    // Only the empty squares at the ends of a run that changed see another cross-word: the ends
    // of the word, and the ends of the run across each new tile.
    auto refresh = [&](int col, int row) {
        if (col < 1 || col > 15 || row < 1 || row > 15 || letter[0][row][col])
            return;
        crossAt(0, row, col, lexicon);
        crossAt(1, col, row, lexicon);
    };
    refresh(colOf(m.start - 1), rowOf(m.start - 1));
    refresh(colOf(m.start + m.length), rowOf(m.start + m.length));
    for (int i = 0; i < m.length; ++i) {
        if (!((m.newTiles >> i) & 1))
            continue;
        // The run across the new tile, read in the other grid. For a word along row 8 with a new
        // tile in column 5 above which rows 6 and 7 are filled, a stops at 5 and b at 9 if row 9
        // is empty.
        const std::uint8_t* across = letter[1 - d][m.start + i];
        int a = m.line - 1;
        while (across[a])
            --a;
        int b = m.line + 1;
        while (across[b])
            ++b;
        // The squares across are numbered by the word's line in the other grid.
        if (d == 0) {
            refresh(m.start + i, a);
            refresh(m.start + i, b);
        } else {
            refresh(a, m.start + i);
            refresh(b, m.start + i);
        }
    }
}

// The square is [line][k] in grid d, so its cross-word runs along line k of the other grid, at
// position line. For row 8, column 5 and d 0, that is column 5 at position 8. The square itself
// must be empty.
void Board::crossAt(int d, int line, int k, const dict::Lexicon& lex) {
    const std::uint8_t* P = letter[1 - d][k];
    const bool* B = blank[1 - d][k];
    int first = line;
    while (P[first - 1])
        --first;
    int last = line;
    while (P[last + 1])
        ++last;
    if (first == line && last == line) {
        mask[d][line][k] = AllLetters;
        crossSum[d][line][k] = -1;
        return;
    }
    const auto& values = tileValues();
    int sum = 0;
    for (int p = first; p <= last; ++p)
        if (p != line && !B[p])
            sum += values[P[p]];
    // A cross-word made of blanks alone sums to 0, which still differs from -1: the generator
    // scores a cross-word whenever the sum is not negative.
    crossSum[d][line][k] = std::int16_t(sum);
    const Lex::Edge* E = lex.edges();
    std::uint32_t node = lex.root();
    // Follows the tiles before the square from the root; node becomes 0 once no word goes on from
    // them.
    for (int p = first; p < line && node; ++p) {
        const std::uint32_t e = lex.find(node, P[p]);
        node = e ? Lex::childOf(E[e]) : 0;
    }
    std::uint32_t allowed = 0;
    const std::uint32_t letters = lex.lettersOf(node);
    for (std::uint32_t open = letters; open; open &= open - 1) {
        const int x = __builtin_ctz(open) + 1;
        Lex::Edge edge = E[Lex::edgeOf(node, letters, x)];
        bool ok = true;
        std::uint32_t n = Lex::childOf(edge);
        // Tries x by following the tiles after the square. The end-of-word mark sits on the edge,
        // so edge has to end up as that of the last letter, or stay x's own when nothing follows.
        for (int p = line + 1; p <= last; ++p) {
            const std::uint32_t f = lex.find(n, P[p]);
            if (!f) {
                ok = false;
                break;
            }
            edge = E[f];
            n = Lex::childOf(edge);
        }
        // Between C and T, a graph holding CAT and CUT sets bits 0 and 20. A mask of 0 means no
        // tile can go there.
        if (ok && Lex::endsWord(edge))
            allowed |= 1u << (x - 1);
    }
    mask[d][line][k] = allowed;
}

// ---- the leave values ----

LeaveTable::LeaveTable(const Leaves* leaves) {
    // Without leaves the weights stay zero and the table empty, so value returns 0 for any leave.
    if (!leaves)
        return;
    for (int i = 0; i < Leaves::FeatureCount; ++i)
        m_weights[std::size_t(i)] = float(leaves->weights[std::size_t(i)]);
    std::size_t capacity = 16;
    // A power of two, so that m_mask can wrap the index, and at least twice the entries, so that a
    // probe reaches a free slot and ends. 100 entries need 202 slots and get 256.
    while (capacity < 2 * std::size_t(leaves->table.size()) + 2)
        capacity *= 2;
    m_keys.assign(capacity, 0);
    m_values.assign(capacity, 0);
    m_mask = capacity - 1;
    for (auto it = leaves->table.cbegin(); it != leaves->table.cend(); ++it) {
        // Key 0, the empty leave, is stored as the all-ones key, which no leave has.
        const std::uint64_t key = it.key() ? it.key() : ~std::uint64_t(0);
        // The shift binds before the mask. The start slot and the step of one must match those in
        // value, or stored leaves would not be found.
        std::uint64_t h = (key * 0x9E3779B97F4A7C15ull) >> 20 & m_mask;
        while (m_keys[h] != 0)
            h = (h + 1) & m_mask;
        m_keys[h] = key;
        m_values[h] = float(it.value());
    }
}

// Looks the leave up first and falls back on the weighted features when it is not in the table; a
// free slot ends the search.
double LeaveTable::value(const Counts& c) const {
    if (!m_keys.empty()) {
        std::uint64_t key = leaveKey(c);
        key = key ? key : ~std::uint64_t(0);
        for (std::uint64_t h = (key * 0x9E3779B97F4A7C15ull) >> 20 & m_mask; m_keys[h] != 0;
             h = (h + 1) & m_mask)
            if (m_keys[h] == key)
                return m_values[h];
    }
    TileCounts counts{};
    for (int t = 0; t < 27; ++t)
        counts[std::size_t(t)] = c[std::size_t(t)];
    const Leaves::Features f = Leaves::featuresOf(counts);
    double v = 0;
    for (int i = 0; i < Leaves::FeatureCount; ++i)
        if (f[std::size_t(i)] != 0)
            v += double(m_weights[std::size_t(i)]) * f[std::size_t(i)];
    return v;
}

// Numbers the leaves in mixed radix, one digit per kind of tile. Two blanks, an A and a C get
// radices 1, 3 and 6, so full is 11 and count 12; index 7 is one blank and the C. The rack must
// hold at most seven tiles: seven different ones already fill the 128 entries.
void LeaveTable::prepare(const Counts& rack, RackLeaves& out) const {
    int radix = 1;
    int full = 0;
    int types[27];
    int n = 0;
    // Tile 0 goes first so that the blanks are the lowest digit; the generator's bounds read the
    // number of blanks kept as index % (blanks + 1).
    for (int t = 0; t < 27; ++t) {
        out.radix[std::size_t(t)] = std::uint8_t(rack[std::size_t(t)] ? radix : 0);
        if (rack[std::size_t(t)]) {
            full += radix * rack[std::size_t(t)];
            radix *= rack[std::size_t(t)] + 1;
            types[n++] = t;
        }
    }
    out.full = full;
    out.count = radix;
    const auto& values = tileValues();
    for (int index = 0; index < radix; ++index) {
        Counts c{};
        int face = 0;
        int size = 0;
        for (int i = 0; i < n; ++i) {
            const int t = types[i];
            const int k = index / out.radix[std::size_t(t)] % (rack[std::size_t(t)] + 1);
            c[std::size_t(t)] = std::uint8_t(k);
            face += k * values[std::size_t(t)];
            size += k;
        }
        out.value[std::size_t(index)] = float(value(c));
        out.face[std::size_t(index)] = std::uint8_t(face);
        out.size[std::size_t(index)] = std::uint8_t(size);
    }
}

// ---- the generator, in the flavour the processor allows ----

namespace {

bool hasPopcount() {
#if defined(BRIVANE_FAST_POPCOUNT) && (defined(__x86_64__) || defined(__i386__))
    // Asked of the processor once, then remembered.
    static const bool popcount = __builtin_cpu_supports("popcnt");
    return popcount;
#else
    return false;
#endif
}

} // namespace

// Appends to out without clearing it. Moves come in the plain order of lines and anchors, with no
// pruning.
void allMoves(const dict::Lexicon& lexicon, const Board& board, const Counts& rack,
              std::vector<Move>& out) {
#if defined(BRIVANE_FAST_POPCOUNT)
    if (hasPopcount())
        return detail::allMovesPopcount(lexicon, board, rack, out);
#endif
    detail::allMovesPortable(lexicon, board, rack, out);
}

// equity is indexed by leave, so it needs leaves.count entries, and leaves must have been prepared
// from this same rack: the generator starts at leaves.full and subtracts a radix for each tile
// laid.
void bestMoves(const dict::Lexicon& lexicon, const Board& board, const Counts& rack,
               const RackLeaves& leaves, const float* equity, TopK& top) {
    // At least 1, because worst reads the entry at size - 1 once the list is full, and at most the
    // 64 the arrays hold.
    top.limit = std::clamp(top.limit, 1, int(top.moves.size()));
    // A reused TopK would otherwise prune this turn's moves against the last turn's equities.
    top.size = 0;
#if defined(BRIVANE_FAST_POPCOUNT)
    if (hasPopcount())
        return detail::bestMovesPopcount(lexicon, board, rack, leaves, equity, top);
#endif
    detail::bestMovesPortable(lexicon, board, rack, leaves, equity, top);
}

} // namespace libre::fast
