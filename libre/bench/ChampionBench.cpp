// The champion's part of libre_bench: how far the spread still moves between a turn with n tiles
// in the bag and the end of the game, which the simulation's stopped playouts lean on.
#include "libre/bench/ChampionBench.h"

#include "libre/bench/FastBench.h"

#include "libre/fast/Endgame.h"
#include "libre/fast/SelfPlay.h"

#include <cmath>
#include <cstdio>

namespace libre {

int uncertaintyBench(const QStringList& args, const QString& gameDir) {
    const int games = args.size() >= 3 ? args.at(2).toInt() : 0;
    const std::uint32_t first = args.size() >= 4 ? args.at(3).toUInt() : 1;
    if (games < 1 || first < 1) {
        std::fprintf(stderr, "usage: libre_bench uncertainty GAMES [FIRST_BAG]\n");
        return 2;
    }
    const std::optional<GameFolder> folder = loadGameFolder(gameDir);
    if (!folder)
        return 1;
    const std::shared_ptr<const dict::Lexicon>& lexicon = folder->lexicon;
    const fast::LeaveTable table(folder->leaves.get());
    // Per tiles in the bag (0 to 100) at the turn's start, from the side of the player to move:
    // the final spread less the estimate (spread and both leaves' values).
    std::array<double, 101> n{}, sum{}, sq{};
    struct Seen {
        int bag, player;
        double estimate;
    };
    std::vector<Seen> seen;
    for (int g = 0; g < games; ++g) {
        seen.clear();
        const fast::GameResult result = fast::playStatic(
            *lexicon, first + std::uint32_t(g), table, table, nullptr,
            [&](const fast::TurnStart& t) {
                seen.push_back(
                    {t.inBag, t.player, t.lead + table.value(t.mover) - table.value(t.other)});
            });
        for (const Seen& s : seen) {
            const double r = result.scores[std::size_t(s.player)] -
                             result.scores[std::size_t(1 - s.player)] - s.estimate;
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
        if (fast::sizeOf(racks[p]) == 0) {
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
    const std::optional<GameFolder> folder = loadGameFolder(gameDir);
    if (!folder)
        return 1;
    const std::shared_ptr<const dict::Lexicon>& lexicon = folder->lexicon;
    const fast::LeaveTable table(folder->leaves.get());
    double gain = 0;
    int n = 0, won = 0, lost = 0;
    for (int i = 0; i < games; ++i)
        fast::playStatic(*lexicon, first + std::uint32_t(i), table, table, nullptr,
                         [&](const fast::TurnStart& t) {
                             if (!t.firstEmpty)
                                 return;
                             // The same end with A to move, then with B: A's gain for the mover.
                             const int withA =
                                 playEnd(*lexicon, t.board, t.mover, t.other, t.scoreless, a, b);
                             const int withB =
                                 playEnd(*lexicon, t.board, t.mover, t.other, t.scoreless, b, a);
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
