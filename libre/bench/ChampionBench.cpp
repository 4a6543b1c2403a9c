// The champion's part of libre_bench: how far the spread still moves between a turn with n tiles
// in the bag and the end of the game, which the simulation's stopped playouts lean on.
#include "libre/bench/ChampionBench.h"

#include "game/LetterTable.h"
#include "libre/fast/Endgame.h"
#include "libre/fast/SelfPlay.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

namespace libre {

namespace {

int sizeOf(const fast::Counts& c) {
    int n = 0;
    for (auto k : c)
        n += k;
    return n;
}

} // namespace

int uncertaintyBench(const QStringList& args, const QString& gameDir) {
    const int games = args.size() >= 3 ? args.at(2).toInt() : 0;
    const std::uint32_t first = args.size() >= 4 ? args.at(3).toUInt() : 1;
    if (games < 1 || first < 1) {
        std::fprintf(stderr, "usage: libre_bench uncertainty GAMES [FIRST_BAG]\n");
        return 2;
    }
    QString why;
    const std::shared_ptr<const dict::Lexicon> lexicon =
        dict::Lexicon::fromFolder(gameDir + QStringLiteral("/Os"), &why);
    const auto leaves =
        Leaves::load(gameDir + QLatin1Char('/') + QString::fromLatin1(LeavesFileName), &why);
    if (!lexicon || !leaves) {
        std::fprintf(stderr, "libre_bench: %s\n", qPrintable(why));
        return 1;
    }
    const fast::LeaveTable table(leaves.get());
    const auto& values = fast::tileValues();
    // Per tiles in the bag (0 to 100) at the turn's start, from the side of the player to move:
    // the final spread less the estimate (spread and both leaves' values).
    std::array<double, 101> n{}, sum{}, sq{};
    for (int g = 0; g < games; ++g) {
        std::mt19937 twister(first + std::uint32_t(g));
        std::uint8_t bag[102];
        int bagSize = 0;
        for (int t = 1; t <= 26; ++t)
            for (int k = 0; k < game::tileCountOf(t); ++k)
                bag[bagSize++] = std::uint8_t(t);
        for (int k = 0; k < game::tileCountOf(0); ++k)
            bag[bagSize++] = 0;
        for (int i = bagSize - 1; i >= 1; --i)
            std::swap(bag[i], bag[twister() % std::uint32_t(i + 1)]);
        int front = 0;
        fast::Counts racks[2]{};
        int sizes[2]{};
        auto draw = [&](int p) {
            while (sizes[p] < 7 && front < bagSize) {
                ++racks[p][bag[front++]];
                ++sizes[p];
            }
        };
        draw(0);
        draw(1);
        fast::Board board;
        int scores[2]{};
        struct Seen {
            int bag, player;
            double estimate;
        };
        std::vector<Seen> seen;
        int scoreless = 0;
        for (int p = 0;; p = 1 - p) {
            const int inBag = bagSize - front;
            seen.push_back(
                {inBag, p,
                 scores[p] - scores[1 - p] + table.value(racks[p]) - table.value(racks[1 - p])});
            int face = 0;
            for (int t = 1; t < 27; ++t)
                face += racks[1 - p][std::size_t(t)] * values[std::size_t(t)];
            const fast::StaticChoice c =
                fast::staticChoice(*lexicon, board, racks[p], inBag, face, table);
            const int points = c.kind == fast::StaticChoice::Kind::Move ? c.move.points : 0;
            if (c.kind == fast::StaticChoice::Kind::Move) {
                board.lay(c.move, *lexicon);
                racks[p] = c.kept;
                sizes[p] -= c.move.tilesLaid;
                scores[p] += points;
                draw(p);
            } else if (c.kind == fast::StaticChoice::Kind::Exchange) {
                racks[p] = c.kept;
                sizes[p] -= sizeOf(c.back);
                draw(p);
                std::memmove(bag, bag + front, std::size_t(bagSize - front));
                bagSize -= front;
                front = 0;
                for (int t = 0; t < 27; ++t)
                    for (int k = 0; k < c.back[std::size_t(t)]; ++k)
                        bag[bagSize++] = std::uint8_t(t);
                for (int i = bagSize - 1; i >= 1; --i)
                    std::swap(bag[i], bag[twister() % std::uint32_t(i + 1)]);
            }
            scoreless = points == 0 ? scoreless + 1 : 0;
            const bool out = sizes[p] == 0 && front == bagSize;
            if (out || scoreless >= 6) {
                int others = 0;
                for (int s = 0; s < 2; ++s) {
                    int v = 0;
                    for (int t = 1; t < 27; ++t)
                        v += racks[s][std::size_t(t)] * values[std::size_t(t)];
                    scores[s] -= v;
                    others += v;
                }
                if (out)
                    scores[p] += others;
                break;
            }
        }
        for (const Seen& s : seen) {
            const double r = scores[s.player] - scores[1 - s.player] - s.estimate;
            n[std::size_t(s.bag)] += 1;
            sum[std::size_t(s.bag)] += r;
            sq[std::size_t(s.bag)] += r * r;
        }
    }
    std::printf("%d static games from bag %u: final spread less the estimate, player to move\n",
                games, first);
    std::printf("bag  turns   mean     sd\n");
    for (int b = 0; b <= 100; ++b)
        if (n[std::size_t(b)] >= 20) {
            const double m = sum[std::size_t(b)] / n[std::size_t(b)];
            std::printf("%3d %6.0f %6.1f %6.1f\n", b, n[std::size_t(b)], m,
                        std::sqrt(sq[std::size_t(b)] / n[std::size_t(b)] - m * m));
        }
    return 0;
}

namespace {

// The end played out from a position with the bag empty, each side searching with its budget:
// the final spread for the player to move first.
int playEnd(const dict::Lexicon& lexicon, fast::Board board, fast::Counts first,
            fast::Counts second, int scoreless, std::int64_t budgetFirst,
            std::int64_t budgetSecond) {
    fast::Counts racks[2] = {first, second};
    int scores[2]{};
    for (int p = 0;; p = 1 - p) {
        const fast::EndgameResult r = fast::solveEndgame(lexicon, board, racks[p], racks[1 - p],
                                                         scoreless, p ? budgetSecond : budgetFirst);
        if (r.best.length) {
            board.lay(r.best, lexicon);
            const fast::Counts used = r.best.used();
            for (int t = 0; t < 27; ++t)
                racks[p][std::size_t(t)] =
                    std::uint8_t(racks[p][std::size_t(t)] - used[std::size_t(t)]);
            scores[p] += r.best.points;
            scoreless = r.best.points ? 0 : scoreless + 1;
        } else {
            ++scoreless;
        }
        if (sizeOf(racks[p]) == 0) {
            scores[p] += 2 * fast::faceValue(racks[1 - p]);
            break;
        }
        if (scoreless >= 6) {
            scores[0] -= fast::faceValue(racks[0]);
            scores[1] -= fast::faceValue(racks[1]);
            break;
        }
    }
    return scores[0] - scores[1];
}

} // namespace

int endDuelBench(const QStringList& args, const QString& gameDir) {
    const int games = args.size() >= 3 ? args.at(2).toInt() : 0;
    const std::uint32_t first = args.size() >= 4 ? args.at(3).toUInt() : 1;
    const std::int64_t a = args.size() >= 5 ? args.at(4).toLongLong() : 0;
    const std::int64_t b = args.size() >= 6 ? args.at(5).toLongLong() : 20000;
    if (games < 1 || first < 1 || a < 1 || b < 1) {
        std::fprintf(stderr, "usage: libre_bench endduel GAMES FIRST_BAG BUDGET_A [BUDGET_B]\n");
        return 2;
    }
    QString why;
    const std::shared_ptr<const dict::Lexicon> lexicon =
        dict::Lexicon::fromFolder(gameDir + QStringLiteral("/Os"), &why);
    const auto leaves =
        Leaves::load(gameDir + QLatin1Char('/') + QString::fromLatin1(LeavesFileName), &why);
    if (!lexicon || !leaves) {
        std::fprintf(stderr, "libre_bench: %s\n", qPrintable(why));
        return 1;
    }
    const fast::LeaveTable table(leaves.get());
    double gain = 0;
    int n = 0, won = 0, lost = 0;
    for (int i = 0; i < games; ++i)
        fast::playStatic(*lexicon, first + std::uint32_t(i), table, table, nullptr,
                         [&](const fast::Board& board, const fast::Counts& mine,
                             const fast::Counts& theirs, int scoreless) {
                             // The same end with A to move, then with B: A's gain for the mover.
                             const int withA =
                                 playEnd(*lexicon, board, mine, theirs, scoreless, a, b);
                             const int withB =
                                 playEnd(*lexicon, board, mine, theirs, scoreless, b, a);
                             gain += withA - withB;
                             ++n;
                             won += withA > 0 && withB <= 0;
                             lost += withA <= 0 && withB > 0;
                         });
    std::printf("%d end games: budget %lld against %lld, %+.2f points for the mover with A, "
                "%d won by A only, %d by B only\n",
                n, static_cast<long long>(a), static_cast<long long>(b), n ? gain / n : 0.0, won,
                lost);
    return 0;
}

} // namespace libre
