// Self-play at speed and the leave statistics (see SelfPlay.h).
#include "libre/fast/SelfPlay.h"

#include "game/LetterTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <thread>
#include <vector>

namespace libre::fast {

namespace {

// Index 0 is the blank and 1 to 26 are A to Z in both types, so the counts are copied straight
// across for the functions that take the wider one.
TileCounts wide(const Counts& c) {
    TileCounts t{};
    for (int i = 0; i < 27; ++i)
        t[std::size_t(i)] = c[std::size_t(i)];
    return t;
}

// Tiles 1..26 as capitals, then blanks as "?".
QString tilesText(const Counts& c) {
    QString s;
    for (int t = 1; t < 27; ++t)
        s += QString(c[std::size_t(t)], game::letterOfTileIndex(t));
    return s + QString(c[0], QLatin1Char('?'));
}

} // namespace

// ---- statistics ----

void LeaveStats::add(const Counts& leave, int y) {
    // Gathers the features that are not zero first, so the products below run over those few and
    // not over all F × F cells. The outcome y is a whole number of tenths of a point, which keeps
    // the sums in integers.
    const Leaves::Features f = Leaves::featuresOf(wide(leave));
    int on[F];
    int value[F];
    int n = 0;
    for (int i = 0; i < F; ++i)
        if (f[std::size_t(i)] != 0) {
            on[n] = i;
            value[n++] = int(f[std::size_t(i)]);
        }
    for (int a = 0; a < n; ++a) {
        const int i = on[a];
        m_xty[std::size_t(i)] += std::int64_t(value[a]) * y;
        m_xsum[std::size_t(i)] += value[a];
        // Both (i, j) and (j, i) are added, so the matrix is held whole and fit() can read it
        // without mirroring a triangle.
        for (int b = 0; b < n; ++b)
            m_xtx[std::size_t(i * F + on[b])] += std::int64_t(value[a]) * value[b];
    }
    ++m_n;
    m_sumY += y;
    const int size = sizeOf(leave);
    // Squares are kept by the leave's size, six and above sharing the last slot. fitRich() needs
    // them to tell the noise of single outcomes from real differences between leaves.
    m_sumY2[std::size_t(std::min(size, 6))] += std::int64_t(y) * y;
    Seen& s = m_seen[leaveKey(leave)];
    ++s.n;
    s.sumY += y;
}

// Everything held is a plain integer sum, so statistics gathered apart and merged in whatever
// order equal those of one object that saw all the outcomes.
void LeaveStats::merge(const LeaveStats& o) {
    for (std::size_t i = 0; i < m_xtx.size(); ++i)
        m_xtx[i] += o.m_xtx[i];
    for (std::size_t i = 0; i < m_xty.size(); ++i) {
        m_xty[i] += o.m_xty[i];
        m_xsum[i] += o.m_xsum[i];
    }
    m_n += o.m_n;
    m_sumY += o.m_sumY;
    for (std::size_t i = 0; i < m_sumY2.size(); ++i)
        m_sumY2[i] += o.m_sumY2[i];
    for (const auto& [key, s] : o.m_seen) {
        // A leave known only to the other side gets a fresh zero entry here, then takes the
        // other's sums.
        Seen& mine = m_seen[key];
        mine.n += s.n;
        mine.sumY += s.sumY;
    }
}

// A ridge regression gives each feature a weight; each leave seen at least minCount times then
// gets a table entry of its own, drawn towards the model as if the model were shrink further
// observations.
Leaves LeaveStats::fit(double ridge, int minCount, double shrink) const {
    Leaves leaves;
    // With no outcome there is no mean to centre on, so the default leaves are returned.
    if (m_n == 0)
        return leaves;
    constexpr int n = F;
    const double mean = meanOutcome() * Scale; // in tenths, as the sums
    // (XᵀX + λI) w = Xᵀ(y − mean), by Gaussian elimination with partial pivoting.
    std::vector<double> a(std::size_t(n * (n + 1)));
    // Each row holds n coefficients and then its right-hand side, hence the stride of n + 1. The
    // ridge goes on the diagonal alone; a feature that never occurred would otherwise leave a row
    // of zeros.
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j)
            a[std::size_t(i * (n + 1) + j)] =
                double(m_xtx[std::size_t(i * n + j)]) + (i == j ? ridge : 0);
        // Centring needs no second pass over the outcomes: the sum of x(y − mean) is the sum of xy
        // less mean times the sum of x.
        a[std::size_t(i * (n + 1) + n)] =
            double(m_xty[std::size_t(i)]) - mean * double(m_xsum[std::size_t(i)]);
    }
    leaves.weights = solveModel(std::move(a));
    for (const auto& [key, s] : m_seen) {
        if (s.n < minCount)
            continue;
        const TileCounts counts = Leaves::countsOfKey(key);
        // The weights are still in tenths at this point, as are the sums, so the model's value can
        // be mixed with them. Dividing the weights by Scale before this loop would break the
        // blend.
        const double model = leaves.modelValue(counts);
        // With a mean of 100, a leave seen 4 times for a sum of 520, a model value of 10 and a
        // shrink of 16, this is (520 − 400 + 160) / 20 = 14 tenths, or 1.4 points.
        leaves.table.insert(key, (double(s.sumY) - mean * double(s.n) + shrink * model) /
                                     (double(s.n) + shrink) / Scale);
    }
    // Outcomes are counted in tenths of a point.
    for (double& w : leaves.weights)
        w /= Scale;
    return leaves;
}

// Writes the raw sums and not a fitted result, so a file read back can still be merged or fitted
// with other settings. Cross products of zero are left out, and fromText() leaves those cells
// untouched.
QByteArray LeaveStats::toText() const {
    QByteArray out = "brivane-leave-stats 2\n";
    out += "pairs " + QByteArray::number(qint64(m_n)) + ' ' + QByteArray::number(qint64(m_sumY)) +
           '\n';
    out += "squares";
    for (const std::int64_t q : m_sumY2)
        out += ' ' + QByteArray::number(qint64(q));
    out += '\n';
    for (int i = 0; i < F; ++i)
        out += "feature " + QByteArray::number(i) + ' ' +
               QByteArray::number(qint64(m_xty[std::size_t(i)])) + ' ' +
               QByteArray::number(qint64(m_xsum[std::size_t(i)])) + '\n';
    for (int i = 0; i < F * F; ++i)
        if (m_xtx[std::size_t(i)])
            out += "cross " + QByteArray::number(i / F) + ' ' + QByteArray::number(i % F) + ' ' +
                   QByteArray::number(qint64(m_xtx[std::size_t(i)])) + '\n';
    std::vector<std::uint64_t> keys;
    keys.reserve(m_seen.size());
    for (const auto& entry : m_seen)
        keys.push_back(entry.first);
    // The map's own order is not fixed, so the keys are sorted to give equal statistics the same
    // text.
    std::sort(keys.begin(), keys.end());
    for (const std::uint64_t key : keys) {
        const Seen& s = m_seen.at(key);
        Counts c{};
        const TileCounts t = Leaves::countsOfKey(key);
        for (int i = 0; i < 27; ++i)
            c[std::size_t(i)] = std::uint8_t(t[std::size_t(i)]);
        const QString tiles = tilesText(c);
        // An empty leave is written "-" so that the line still has four fields, which fromText()
        // requires.
        out += "leave " + (tiles.isEmpty() ? QByteArray("-") : tiles.toLatin1()) + ' ' +
               QByteArray::number(qint64(s.n)) + ' ' + QByteArray::number(qint64(s.sumY)) + '\n';
    }
    return out;
}

// Stops at the first line it cannot take and returns nothing, with the reason and line number in
// why when that is given. The header must be the first line that is not empty; the others may
// follow in any order, and a repeated one replaces the values before it.
std::optional<LeaveStats> LeaveStats::fromText(const QByteArray& text, QString* why) {
    LeaveStats s;
    int lineNumber = 0;
    auto fail = [&](const char* reason) {
        if (why)
            *why = QStringLiteral("ligne %1 : %2").arg(lineNumber).arg(QLatin1String(reason));
        return std::nullopt;
    };
    bool header = false;
    // The text ends in a line break, so the split gives an empty last piece; empty lines are
    // counted for the messages but otherwise skipped.
    for (const QByteArray& raw : text.split('\n')) {
        ++lineNumber;
        if (raw.isEmpty())
            continue;
        const QList<QByteArray> w = raw.split(' ');
        if (!header) {
            if (raw != "brivane-leave-stats 2")
                return fail("pas un fichier de statistiques");
            header = true;
            continue;
        }
        std::vector<qint64> v;
        bool ok = true;
        // The numbers start after the keyword, or after the tiles on a "leave" line. The loop ends
        // at the first field that is not a number, and ok then stays false.
        for (qsizetype i = (w.at(0) == "leave" ? 2 : 1); i < w.size() && ok; ++i)
            v.push_back(w.at(i).toLongLong(&ok));
        if (!ok)
            return fail("nombre mal formé");
        if (w.at(0) == "pairs" && v.size() == 2) {
            s.m_n = v[0];
            s.m_sumY = v[1];
        } else if (w.at(0) == "squares" && v.size() == s.m_sumY2.size()) {
            std::copy(v.begin(), v.end(), s.m_sumY2.begin());
        } else if (w.at(0) == "feature" && v.size() == 3 && v[0] >= 0 && v[0] < F) {
            s.m_xty[std::size_t(v[0])] = v[1];
            s.m_xsum[std::size_t(v[0])] = v[2];
        } else if (w.at(0) == "cross" && v.size() == 3 && v[0] >= 0 && v[0] < F && v[1] >= 0 &&
                   v[1] < F) {
            s.m_xtx[std::size_t(v[0] * F + v[1])] = v[2];
        } else if (w.at(0) == "leave" && w.size() == 4 && v.size() == 2) {
            const QString tiles = w.at(1) == "-" ? QString() : QString::fromLatin1(w.at(1));
            // The tiles are checked before they are counted, as the key below is built from those
            // counts.
            if (tiles.size() > 7 || !core::areTiles(tiles))
                return fail("reliquat mal formé");
            const TileCounts t = core::countsOf(tiles);
            Counts c{};
            for (int i = 0; i < 27; ++i)
                c[std::size_t(i)] = std::uint8_t(t[std::size_t(i)]);
            Seen& seen = s.m_seen[leaveKey(c)];
            seen.n = v[0];
            seen.sumY = v[1];
        } else {
            return fail("ligne mal formée");
        }
    }
    if (!header)
        return fail("pas un fichier de statistiques");
    return s;
}

// ---- the static player ----

StaticChoice staticChoice(const dict::Lexicon& lexicon, const Board& board, const Counts& rack,
                          int bag, int unseenFace, const LeaveTable& leaves) {
    // Numbers every set of tiles that can be kept from this rack; the equity array, the move
    // search and decode below all use that numbering.
    RackLeaves rl;
    leaves.prepare(rack, rl);
    // Seven tiles, all different, can be kept in 2^7 = 128 ways; repeated tiles give fewer.
    float equity[128];
    // With tiles in the bag a leave is worth its learned value. With none, playing out gains twice
    // the other rack's face, as playStatic() takes it from one score and adds it to the other: 9
    // points there count 18. Tiles still held cost twice their own face, so 5 points kept count
    // −10.
    for (int i = 0; i < rl.count; ++i)
        equity[i] = bag > 0                        ? rl.value[std::size_t(i)]
                    : rl.size[std::size_t(i)] == 0 ? float(2 * unseenFace)
                                                   : -2.0f * rl.face[std::size_t(i)];
    TopK top(1);
    bestMoves(lexicon, board, rack, rl, equity, top);
    StaticChoice c;
    // Turns a leave's number back into tiles, reading it as digits that run from 0 to the rack's
    // count of each tile. With two of a tile whose radix is 3, number 7 gives 7 / 3 % 3 = 2 kept.
    // A radix of zero is skipped, which also avoids dividing by it.
    auto decode = [&](int index) {
        Counts kept{};
        for (int t = 0; t < 27; ++t)
            if (rl.radix[std::size_t(t)])
                kept[std::size_t(t)] =
                    std::uint8_t(index / rl.radix[std::size_t(t)] % (rack[std::size_t(t)] + 1));
        return kept;
    };
    if (top.size > 0) {
        c.kind = StaticChoice::Kind::Move;
        c.move = top.moves[0];
        c.equity = top.equity[0];
        const Counts used = c.move.used();
        for (int t = 0; t < 27; ++t)
            c.kept[std::size_t(t)] = std::uint8_t(rack[std::size_t(t)] - used[std::size_t(t)]);
    }
    // Exchanging needs at least seven tiles in the bag. playStatic() relies on this to refill the
    // rack in full before the tiles go back.
    if (bag >= 7) {
        // The best tiles to keep, putting back at least one.
        int best = -1;
        for (int i = 0; i < rl.count; ++i)
            if (i != rl.full &&
                (best < 0 || rl.value[std::size_t(i)] > rl.value[std::size_t(best)]))
                best = i;
        // An exchange scores nothing, so its equity is the value of what it keeps. The comparison
        // is strict: on a tie the move stands.
        if (best >= 0 && (top.size == 0 || rl.value[std::size_t(best)] > c.equity)) {
            c.kind = StaticChoice::Kind::Exchange;
            c.move = Move{};
            c.equity = rl.value[std::size_t(best)];
            c.kept = decode(best);
            for (int t = 0; t < 27; ++t)
                c.back[std::size_t(t)] =
                    std::uint8_t(rack[std::size_t(t)] - c.kept[std::size_t(t)]);
        }
    }
    return c;
}

// ---- the game ----

GameResult playStatic(const dict::Lexicon& lexicon, std::uint32_t number, const LeaveTable& first,
                      const LeaveTable& second, LeaveStats* stats, const TurnHook& turn) {
    // The numbered bag: A..Z then the blanks, shuffled by the game's generator.
    std::mt19937 twister(number);
    // The tiles from front up to bagSize are those still in the bag; drawing moves front on and
    // leaves the array as it is.
    std::uint8_t bag[102];
    int bagSize = 0;
    for (int t = 1; t <= 26; ++t)
        for (int k = 0; k < game::tileCountOf(t); ++k)
            bag[bagSize++] = std::uint8_t(t);
    for (int k = 0; k < game::tileCountOf(0); ++k)
        bag[bagSize++] = 0;
    // Swaps from the top down, taking the generator's raw output modulo i + 1. The sequence of
    // std::mt19937 is fixed by the standard, so a number gives the same bag everywhere, which
    // std::shuffle would not promise. Changing the order of the calls changes every numbered game.
    auto shuffle = [&] {
        for (int i = bagSize - 1; i >= 1; --i)
            std::swap(bag[i], bag[twister() % std::uint32_t(i + 1)]);
    };
    shuffle();
    int front = 0; // tiles are drawn from the front
    const auto& values = tileValues();
    Counts racks[2]{};
    int rackSize[2]{};
    // Fills the rack up to seven tiles, or to fewer when the bag runs out.
    auto draw = [&](int p) {
        while (rackSize[p] < 7 && front < bagSize) {
            ++racks[p][bag[front++]];
            ++rackSize[p];
        }
    };
    draw(0);
    draw(1);
    Board board;
    GameResult result;
    // The leave a player kept last turn, waiting for that player's next turn to show what it was
    // worth.
    struct Pending {
        bool has = false;
        Counts leave{};
    } pending[2];
    int scoreless = 0;
    int p = 0;
    bool seenEmpty = false;
    for (;;) {
        const int inBag = bagSize - front;
        // The hook sees the position before the choice is made, with the lead counted for the
        // player to move. The empty-bag flag is true on one turn at most, the first to begin with
        // no tile in the bag.
        if (turn) {
            const int lead = result.scores[std::size_t(p)] - result.scores[std::size_t(1 - p)];
            turn({board, racks[p], racks[1 - p], p, inBag, inBag == 0 && !seenEmpty, scoreless,
                  lead});
        }
        // Must come after the hook, or the flag above could never be true.
        seenEmpty = seenEmpty || inBag == 0;
        // The face value of the other rack, blanks counting nothing. staticChoice() uses it when
        // the bag is empty, and the tiles a player cannot see are then exactly that rack.
        int unseenFace = 0;
        for (int t = 1; t < 27; ++t)
            unseenFace += racks[1 - p][std::size_t(t)] * values[std::size_t(t)];
        const StaticChoice c =
            staticChoice(lexicon, board, racks[p], inBag, unseenFace, p == 0 ? first : second);
        const int points = c.kind == StaticChoice::Kind::Move ? c.move.points : 0;
        if (stats && pending[p].has) {
            // What the leave led to: the next turn's points and the value, by the values played
            // with, of what that turn keeps while the bag still refills the rack.
            const bool refilled =
                c.kind == StaticChoice::Kind::Exchange ||
                (c.kind == StaticChoice::Kind::Move && inBag - c.move.tilesLaid >= 1);
            const double kept = refilled ? (p == 0 ? first : second).value(c.kept) : 0.0;
            // A turn of 24 points that keeps a leave worth 3.26 gives 240 + 33 = 273 tenths.
            stats->add(pending[p].leave,
                       LeaveStats::Scale * points + int(std::lround(LeaveStats::Scale * kept)));
        }
        // Cleared on every turn, so a turn that neither moves nor exchanges leaves nothing to be
        // credited later.
        pending[p].has = false;
        if (c.kind == StaticChoice::Kind::Move) {
            board.lay(c.move, lexicon);
            racks[p] = c.kept;
            rackSize[p] -= c.move.tilesLaid;
            result.scores[std::size_t(p)] += points;
            // The leave is followed up when at least one tile stays in the bag after the refill:
            // from a bag of 5, laying 4 tiles counts and laying 5 does not.
            if (inBag - c.move.tilesLaid >= 1)
                pending[p] = {true, c.kept};
            draw(p);
        } else if (c.kind == StaticChoice::Kind::Exchange) {
            const int k = sizeOf(c.back);
            racks[p] = c.kept;
            rackSize[p] -= k;
            // Drawn before the old tiles go back, so a player cannot draw again what was just put
            // back.
            draw(p);
            // The tiles put back go to the end, A–Z then blanks, and the whole bag is shuffled.
            std::memmove(bag, bag + front, std::size_t(bagSize - front));
            // The rest of the bag now starts at index 0, which makes room at the end for the tiles
            // put back.
            bagSize -= front;
            front = 0;
            for (int t = 1; t <= 27; ++t)
                for (int n = 0; n < c.back[std::size_t(t % 27)]; ++n)
                    bag[bagSize++] = std::uint8_t(t % 27);
            shuffle();
            // As many tiles went back as were drawn, so the bag is as full as before and the leave
            // always counts.
            pending[p] = {true, c.kept};
        }
        ++result.turns;
        // Counts turns without points in a row, by both players together; a move worth 0 counts as
        // well.
        scoreless = points == 0 ? scoreless + 1 : 0;
        // Tested after the refill, so an empty rack means that the bag had nothing left to give.
        const bool out = rackSize[p] == 0 && front == bagSize;
        if (out || scoreless >= 6) {
            // Each player loses the face of the tiles still held, and a player who went out gains
            // the sum. With 8 points left on the other rack the lead shifts by 16, the doubling
            // that staticChoice() counts on.
            int others = 0;
            for (int s = 0; s < 2; ++s) {
                int v = 0;
                for (int t = 1; t < 27; ++t)
                    v += racks[s][std::size_t(t)] * values[std::size_t(t)];
                result.scores[std::size_t(s)] -= v;
                others += v;
            }
            if (out)
                result.scores[std::size_t(p)] += others;
            return result;
        }
        p = 1 - p;
    }
}

// ---- the richer fit ----

namespace {

// Packs the letters in alphabetical order, five bits each, so anagrams share a key; one A and two
// Bs give ((1 × 32) + 2) × 32 + 2 = 1090. Blanks are not packed, and an extra of 0 adds no letter.
// Twelve letters fit in 64 bits.
std::uint64_t packLetters(const int* counts, int extra) {
    std::uint64_t key = 0;
    for (int t = 1; t <= 26; ++t) {
        int n = counts[t] + (t == extra ? 1 : 0);
        for (; n > 0; --n)
            key = (key << 5) | std::uint64_t(t);
    }
    return key;
}

// Multiplies before dividing, so each step is itself a whole binomial: choose(5, 2) goes 1, 4, 10.
// Outside 0 to n it gives 0.
double choose(int n, int k) {
    if (k < 0 || k > n)
        return 0;
    double c = 1;
    for (int i = 1; i <= k; ++i)
        c = c * double(n - k + i) / double(i);
    return c;
}

} // namespace

// For each word of seven or eight letters, stores the letters themselves, then what is left with
// one letter and with two letters removed. A rack with blanks is thus looked up by its real
// letters alone. The words must be in capitals A to Z, as the letters index the counts directly.
BingoChances::BingoChances(const dict::Lexicon& lexicon) {
    for (const std::string& word : lexicon.words()) {
        const int length = int(word.size());
        if (length != 7 && length != 8)
            continue;
        int counts[27]{};
        for (const char ch : word)
            ++counts[ch - 'A' + 1];
        auto& sets = m_sets[length - 7];
        sets[0].push_back(packLetters(counts, 0));
        for (int a = 1; a <= 26; ++a) {
            if (!counts[a])
                continue;
            --counts[a];
            sets[1].push_back(packLetters(counts, 0));
            // Starts at a, so each pair of letters is removed once. The count of a is already one
            // lower, so taking the same letter twice needs two of it in the word.
            for (int b = a; b <= 26; ++b) {
                if (!counts[b])
                    continue;
                --counts[b];
                sets[2].push_back(packLetters(counts, 0));
                ++counts[b];
            }
            ++counts[a];
        }
    }
    for (auto& byLength : m_sets)
        for (auto& set : byLength) {
            // has() searches by halves and needs the order; anagrams and shared remainders leave
            // duplicates, which are dropped.
            std::sort(set.begin(), set.end());
            set.erase(std::unique(set.begin(), set.end()), set.end());
        }
}

// The key must hold exactly length less blanks letters to match. The sets stop at two blanks, and
// more than that counts as a yes.
bool BingoChances::has(int length, int blanks, std::uint64_t key) const {
    if (blanks > 2)
        return true;
    const auto& set = m_sets[length - 7][blanks];
    return std::binary_search(set.begin(), set.end(), key);
}

// Goes through every way to fill the leave up to seven tiles from the rest of the full tile set,
// and returns the share of draws that make a word. Nothing on a board or another rack is taken
// into account.
double BingoChances::chance(const Counts& leave, int length) const {
    const int size = sizeOf(leave);
    const int draws = 7 - size;
    int unseen[27];
    int total = 0;
    for (int t = 0; t < 27; ++t) {
        unseen[t] = std::max(0, game::tileCountOf(t) - int(leave[std::size_t(t)]));
        total += unseen[t];
    }
    int letterTiles = 0;
    for (int t = 1; t <= 26; ++t)
        letterTiles += game::tileCountOf(t);
    int rack[27];
    for (int t = 0; t < 27; ++t)
        rack[t] = leave[std::size_t(t)];
    double sum = 0;
    // Every draw as counts by tile, its weight the number of ways the bag gives it.
    auto visit = [&](auto& self, int t, int left, double ways) -> void {
        if (left == 0) {
            const int blanks = rack[0];
            if (length == 7) {
                if (has(7, blanks, packLetters(rack, 0)))
                    sum += ways;
            } else {
                // An eight-letter word needs one letter from the board, and each letter is
                // weighted by its share of the letter tiles. If two letters fit, with 9 and 6
                // tiles, the draw counts for 15 / letterTiles of its ways.
                double through = 0;
                for (int c = 1; c <= 26; ++c)
                    if (has(8, blanks, packLetters(rack, c)))
                        through += game::tileCountOf(c);
                sum += ways * through / letterTiles;
            }
            return;
        }
        // The tiles ran out before the draw was complete, so this branch adds nothing.
        if (t > 26)
            return;
        // Taking 2 of 4 unseen copies multiplies the ways by 6. The rack is shared by all levels,
        // so each count is taken off again before the next is tried.
        for (int d = 0; d <= std::min(left, unseen[t]); ++d) {
            rack[t] += d;
            self(self, t + 1, left - d, ways * choose(unseen[t], d));
            rack[t] -= d;
        }
    };
    visit(visit, 0, draws, 1.0);
    // The ways over all draws add up to this binomial, so the result lies between 0 and 1.
    return sum / choose(total, draws);
}

// The sizes accepted here and in eight() match the columns that fitRich() sets aside; other sizes
// give 0.
double BingoChances::seven(const Counts& leave) const {
    const int size = sizeOf(leave);
    return size >= 3 && size <= 6 ? chance(leave, 7) : 0.0;
}

double BingoChances::eight(const Counts& leave) const {
    const int size = sizeOf(leave);
    return size >= 5 && size <= 6 ? chance(leave, 8) : 0.0;
}

// Fits from the distinct leaves, one weighted row for each, since all outcomes of a leave share
// its features. The richer model shows in the table entries alone: the weights returned are those
// of the plain fit.
Leaves LeaveStats::fitRich(const FitOptions& o, FitReport* report) const {
    // The leaves never seen: the plain additive model.
    Leaves leaves = fit(1.0, std::numeric_limits<int>::max(), 0.0);
    if (m_n == 0)
        return leaves;
    std::vector<std::uint64_t> keys;
    keys.reserve(m_seen.size());
    for (const auto& entry : m_seen)
        keys.push_back(entry.first);
    // A fixed order of rows keeps the floating-point sums below the same from run to run.
    std::sort(keys.begin(), keys.end());

    // Features: the plain ones, then a pair of different tiles, then the chance of a seven-letter
    // word by the leave's size (3..6), of an eight-letter one (5, 6).
    constexpr int PairAt = F;
    constexpr int Pairs = 27 * 26 / 2;
    // A block that is switched off has no width, so the starts of the later blocks move down and n
    // shrinks with them.
    const int sevenAt = PairAt + (o.pairs ? Pairs : 0);
    const int eightAt = sevenAt + (o.bingo ? 4 : 0);
    const int n = eightAt + (o.bingo ? 2 : 0);
    // Numbers the pairs row by row and needs a < b: (0, 1) is 0, (0, 26) is 25, (1, 2) is 26 and
    // (25, 26) is 350, the last of the 351.
    auto pairIndex = [](int a, int b) { return a * 27 - a * (a + 1) / 2 + (b - a - 1); };

    struct Row {
        std::vector<std::pair<int, double>> on;
    };
    std::vector<Row> rows(keys.size());
    // Writes to its own range of rows only, so the threads need no lock.
    auto build = [&](std::size_t from, std::size_t to) {
        for (std::size_t r = from; r < to; ++r) {
            const TileCounts t = Leaves::countsOfKey(keys[r]);
            Counts c{};
            int size = 0;
            for (int i = 0; i < 27; ++i) {
                c[std::size_t(i)] = std::uint8_t(t[std::size_t(i)]);
                size += t[std::size_t(i)];
            }
            const Leaves::Features f = Leaves::featuresOf(t);
            auto& on = rows[r].on;
            for (int i = 0; i < F; ++i)
                if (f[std::size_t(i)] != 0)
                    on.emplace_back(i, f[std::size_t(i)]);
            if (o.pairs)
                for (int a = 0; a < 27; ++a)
                    for (int b = a + 1; b < 27 && c[std::size_t(a)]; ++b)
                        if (c[std::size_t(b)])
                            on.emplace_back(PairAt + pairIndex(a, b), 1.0);
            if (o.bingo) {
                if (size >= 3 && size <= 6)
                    on.emplace_back(sevenAt + size - 3, o.bingo->seven(c));
                if (size >= 5 && size <= 6)
                    on.emplace_back(eightAt + size - 5, o.bingo->eight(c));
            }
        }
    };
    {
        // Each row on its own: the same rows whatever the number of threads.
        const std::size_t threads = std::size_t(std::max(1, o.threads));
        std::vector<std::thread> workers;
        // Rounded up so that no row is left over: 10 rows on 4 threads go as 3, 3, 3 and 1.
        const std::size_t step = (rows.size() + threads - 1) / threads;
        for (std::size_t from = 0; from < rows.size(); from += step)
            workers.emplace_back(build, from, std::min(rows.size(), from + step));
        for (std::thread& w : workers)
            w.join();
    }

    const double mean = double(m_sumY) / double(m_n); // tenths
    std::vector<double> a(std::size_t(n) * std::size_t(n + 1), 0.0);
    auto at = [&](int r, int c) -> double& {
        return a[std::size_t(r) * std::size_t(n + 1) + std::size_t(c)];
    };
    for (std::size_t r = 0; r < keys.size(); ++r) {
        const Seen& s = m_seen.at(keys[r]);
        const double w = double(s.n);
        // The sum of the leave's outcomes less the mean for each of them. It already carries the
        // count, which is why the right-hand side is not multiplied by w while the matrix is.
        const double y = double(s.sumY) - mean * w;
        for (const auto& [i, fi] : rows[r].on) {
            at(i, n) += fi * y;
            for (const auto& [j, fj] : rows[r].on)
                at(i, j) += w * fi * fj;
        }
    }
    // Pairs have a ridge of their own, so their many weights can be held back without touching the
    // rest.
    for (int i = 0; i < n; ++i)
        at(i, i) += i >= PairAt && i < sevenAt ? o.pairRidge : 1.0;
    const std::vector<double> weights = solveNormal(std::move(a), n);
    auto model = [&](std::size_t r) {
        double v = 0;
        for (const auto& [i, fi] : rows[r].on)
            v += weights[std::size_t(i)] * fi;
        return v;
    };

    // Empirical Bayes: the spread of one outcome about its leave's mean, and by the leave's size
    // the spread of the leaves' true values about the model's; their ratio is how many
    // observations the model is worth.
    std::array<double, 7> within{};
    {
        // Here between sums each leave's squared total over its count, to be taken from the sum of
        // squares. Outcomes 100, 200 and 300 give 140000 − 120000 = 20000 over 2 degrees of
        // freedom, a variance of 10000, or 10 points of deviation.
        std::array<double, 7> between{};
        std::array<double, 7> pairs{};
        std::array<double, 7> seen{};
        for (const std::uint64_t key : keys) {
            const Seen& s = m_seen.at(key);
            int size = 0;
            for (const int k : Leaves::countsOfKey(key))
                size += k;
            between[std::size_t(size)] += double(s.sumY) * double(s.sumY) / double(s.n);
            pairs[std::size_t(size)] += double(s.n);
            seen[std::size_t(size)] += 1;
        }
        for (std::size_t size = 0; size < within.size(); ++size) {
            // One degree of freedom goes to each leave's own mean, so leaves seen once tell
            // nothing about the noise. The floor at zero catches rounding.
            const double dof = pairs[size] - seen[size];
            within[size] =
                dof > 0 ? std::max(0.0, (double(m_sumY2[size]) - between[size]) / dof) : 0.0;
        }
    }
    std::array<double, 7> spread{};
    std::array<double, 7> count{};
    std::vector<double> modelOf(keys.size());
    std::vector<int> sizeOfRow(keys.size());
    for (std::size_t r = 0; r < keys.size(); ++r) {
        modelOf[r] = model(r);
        const Seen& s = m_seen.at(keys[r]);
        int size = 0;
        for (const int k : Leaves::countsOfKey(keys[r]))
            size += k;
        sizeOfRow[r] = size;
        // Rarely seen leaves are kept out of the spread, but their model value and size are stored
        // first because the last loop needs them.
        if (s.n < o.spreadCount)
            continue;
        const double d = double(s.sumY) / double(s.n) - mean - modelOf[r];
        // A squared gap holds the true spread plus the noise of the leave's mean, so the noise is
        // taken off: a gap of 30 with variance 10000 over 25 outcomes gives 900 − 400 = 500.
        // Single terms can be negative.
        spread[std::size_t(size)] += d * d - within[std::size_t(size)] / double(s.n);
        count[std::size_t(size)] += 1;
    }
    if (report) {
        *report = FitReport{};
        for (std::size_t size = 0; size < within.size(); ++size)
            report->within[size] = std::sqrt(within[size]) / Scale;
        if (o.bingo) {
            for (int i = 0; i < 4; ++i)
                report->seven[std::size_t(i)] = weights[std::size_t(sevenAt + i)] / Scale;
            for (int i = 0; i < 2; ++i)
                report->eight[std::size_t(i)] = weights[std::size_t(eightAt + i)] / Scale;
        }
    }
    // A floor on the true values' spread, so that the model never stands for a leave alone.
    std::array<double, 7> shrink{};
    for (std::size_t size = 0; size < shrink.size(); ++size) {
        const double sigma2 = within[size];
        // The floor keeps the shrink to 10000 observations at most. With no leave seen often
        // enough, the spread is set equal to the noise and the model counts as one observation.
        const double tau2 =
            count[size] > 0 ? std::max(spread[size] / count[size], sigma2 / 10000.0) : sigma2;
        shrink[size] = tau2 > 0 ? sigma2 / tau2 : 0.0;
        if (report) {
            report->tau[size] = std::sqrt(tau2) / Scale;
            report->shrink[size] = shrink[size];
        }
    }
    for (std::size_t r = 0; r < keys.size(); ++r) {
        const Seen& s = m_seen.at(keys[r]);
        if (s.n < o.minCount)
            continue;
        const double k = shrink[std::size_t(sizeOfRow[r])];
        if (report)
            ++report->lines[std::size_t(sizeOfRow[r])];
        // The same blend as in fit(), with a shrink for each size: at k = 25, a leave seen 75
        // times takes three quarters of its value from its own mean and a quarter from the model.
        leaves.table.insert(keys[r], (double(s.sumY) - mean * double(s.n) + k * modelOf[r]) /
                                         (double(s.n) + k) / Scale);
    }
    return leaves;
}

} // namespace libre::fast
