// libre_bench static GAMES [FIRST_BAG] [THREADS] [LEAVES_A [LEAVES_B]]: self-play games of two
// static players on the fast engine (points plus the leave's value, no look-ahead), on the
// shipped list, seats alternated. Prints the games per second per thread, and the wins of A.
#include "libre/bench/FastBench.h"

#include "libre/Game.h"
#include "libre/fast/Bridge.h"
#include "libre/fast/Endgame.h"
#include "libre/fast/SelfPlay.h"

#include <algorithm>
#include <mutex>

#include <QElapsedTimer>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

namespace libre {

// Plays batches of computer games over consecutive bag numbers and prints win rates, speed or
// end-game search times. Each bench checks its arguments, returning 2 after a usage line when they
// are unusable, then loads the word list and leave values, returning 1 when that fails. The two
// matches share their games among threads through an atomic counter, give each game its own result
// slot, and tally only after the threads have joined. The end-game bench stays on one thread and
// times the search from inside a callback of the static games.
std::optional<GameFolder> loadGameFolder(const QString& gameDir) {
    QString why;
    GameFolder folder{dict::Lexicon::fromFolder(gameDir + QStringLiteral("/Os"), &why), nullptr};
    if (folder.lexicon)
        folder.leaves =
            Leaves::load(gameDir + QLatin1Char('/') + QString::fromLatin1(LeavesFileName), &why);
    if (!folder.lexicon || !folder.leaves) {
        std::fprintf(stderr, "libre_bench: %s\n", qPrintable(why));
        return std::nullopt;
    }
    return folder;
}

int fastBench(const QStringList& args, const QString& gameDir) {
    const int games = args.size() >= 3 ? args.at(2).toInt() : 0;
    const std::uint32_t first = args.size() >= 4 ? args.at(3).toUInt() : 1;
    const int threads = args.size() >= 5 ? args.at(4).toInt() : 1;
    // Qt's toInt and toUInt give 0 for text that is not a number, so a mistyped count ends here
    // too.
    if (games < 1 || first < 1 || threads < 1) {
        std::fprintf(
            stderr,
            "usage: libre_bench static GAMES [FIRST_BAG] [THREADS] [LEAVES_A [LEAVES_B]]\n");
        return 2;
    }
    QString why;
    const std::shared_ptr<const dict::Lexicon> lexicon =
        dict::Lexicon::fromFolder(gameDir + QStringLiteral("/Os"), &why);
    if (!lexicon) {
        std::fprintf(stderr, "libre_bench: %s\n", qPrintable(why));
        return 1;
    }
    const QString shipped = gameDir + QLatin1Char('/') + QString::fromLatin1(LeavesFileName);
    const QString pathA = args.size() >= 6 ? args.at(5) : shipped;
    // B follows A, not the shipped file: with LEAVES_A alone both sides weigh the same values, so
    // comparing new values with the shipped ones takes both paths.
    const QString pathB = args.size() >= 7 ? args.at(6) : pathA;
    const auto leavesA = Leaves::load(pathA, &why);
    const auto leavesB = Leaves::load(pathB, &why);
    if (!leavesA || !leavesB) {
        std::fprintf(stderr, "libre_bench: %s\n", qPrintable(why));
        return 1;
    }
    const fast::LeaveTable a(leavesA.get());
    const fast::LeaveTable b(leavesB.get());
    // Sized before the threads start: each game writes only its own element and the vector never
    // grows, so no lock is needed.
    std::vector<fast::GameResult> results(static_cast<std::size_t>(games));
    std::atomic<int> next{0};
    QElapsedTimer clock;
    // Started after the loading and the building of the tables, so that the speed printed is that
    // of play alone.
    clock.start();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            // The increment hands each index to one thread only; a thread stops at the first index
            // past the end, so faster threads simply take more games.
            for (int i; (i = next++) < games;) {
                const bool swapped = i % 2 == 1;
                results[std::size_t(i)] = fast::playStatic(*lexicon, first + std::uint32_t(i),
                                                           swapped ? b : a, swapped ? a : b);
            }
        });
    for (std::thread& w : workers)
        w.join();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    double wins = 0;
    double spread = 0;
    long turns = 0;
    // A digest of every game's scores and turns, in bag order: a faster engine must play the
    // same games.
    std::uint64_t digest = 1469598103934665603ull;
    auto mix = [&digest](std::uint64_t v) { digest = (digest ^ v) * 1099511628211ull; };
    for (int i = 0; i < games; ++i) {
        const auto& r = results[std::size_t(i)];
        // Through 32 bits first, so that a negative score goes in as its 32-bit pattern, without
        // sign extension. The tally runs by index, so the digest does not depend on the number of
        // threads.
        mix(std::uint64_t(std::uint32_t(r.scores[0])));
        mix(std::uint64_t(std::uint32_t(r.scores[1])));
        mix(std::uint64_t(r.turns));
        // Must mirror `swapped` above: in game 3, B's table went in first, so A's score is
        // scores[1].
        const int seatA = i % 2;
        const int sa = r.scores[std::size_t(seatA)];
        const int sb = r.scores[std::size_t(1 - seatA)];
        wins += sa > sb ? 1.0 : sa == sb ? 0.5 : 0.0;
        spread += sa - sb;
        turns += r.turns;
    }
    const double p = wins / games;
    // Normal approximation, a draw counting as half a win: 200 wins in 400 games give p = 0.5 and
    // half = 0.049, so 45.1 % to 54.9 %. The printing clamps the ends to 0 and 100 %.
    const double half = 1.96 * std::sqrt(p * (1 - p) / games);
    std::printf("%d games, static against static, bags %u to %u, seats alternated\n", games, first,
                first + std::uint32_t(games) - 1);
    std::printf("values A: %s\nvalues B: %s\n", qPrintable(pathA), qPrintable(pathB));
    std::printf("wins of A: %.1f %% (95 %% interval %.1f %% to %.1f %%), mean spread %+.1f\n",
                100 * p, 100 * std::max(0.0, p - half), 100 * std::min(1.0, p + half),
                spread / games);
    // Wall time shared out over the threads: 1000 games in 2 s on 4 threads print as 125.
    std::printf("self-play: %.0f games/s per thread (%d threads, %.2f s, %.1f turns a game)\n",
                games / seconds / threads, threads, seconds, double(turns) / games);
    std::printf("games' digest: %016llx\n", static_cast<unsigned long long>(digest));
    return 0;
}

// Slower than fastBench since each game goes through Game and Computer; both leave files must be
// named, with no fallback to the shipped one.
int versusBench(const QStringList& args, const QString& gameDir) {
    const int games = args.size() >= 7 ? args.at(2).toInt() : 0;
    const std::optional<Level> level = args.size() >= 7 ? levelOf(args.at(3)) : std::nullopt;
    const std::uint32_t first = args.size() >= 7 ? args.at(4).toUInt() : 0;
    const int threads = args.size() >= 8 ? args.at(7).toInt() : 2;
    if (games < 1 || !level || first < 1 || threads < 1) {
        std::fprintf(
            stderr,
            "usage: libre_bench versus GAMES LEVEL FIRST_BAG LEAVES_A LEAVES_B [THREADS]\n");
        return 2;
    }
    QString why;
    const std::shared_ptr<const dict::Lexicon> lexicon =
        dict::Lexicon::fromFolder(gameDir + QStringLiteral("/Os"), &why);
    const auto leavesA = Leaves::load(args.at(5), &why);
    const auto leavesB = Leaves::load(args.at(6), &why);
    if (!lexicon || !leavesA || !leavesB) {
        std::fprintf(stderr, "libre_bench: %s\n", qPrintable(why));
        return 1;
    }
    std::vector<std::array<int, 2>> scores(static_cast<std::size_t>(games));
    std::atomic<int> next{0};
    QElapsedTimer clock;
    clock.start();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (int i; (i = next++) < games;) {
                // A plays seat 1 in the odd games, seat 2 in the even ones; each seat's computer
                // weighs its own values.
                const int seatA = i % 2;
                const std::uint32_t bag = first + std::uint32_t(i);
                Game game(lexicon, leavesA);
                game.start(bag, {Seat{false, *level}, Seat{false, *level}});
                // Game takes a single set of leave values, so the two computers are exchanged in a
                // copy of the started game's state. The game itself changes only at restore, which
                // must therefore come before the first turn is played.
                Game::State s = game.state();
                s.computers[std::size_t(1 - seatA)] = Computer(*level, bag, *lexicon, leavesB);
                s.computers[std::size_t(seatA)] = Computer(*level, bag, *lexicon, leavesA);
                game.restore(s);
                while (game.computerToPlay())
                    game.playComputer();
                const QList<int> final = game.scores();
                // Stored with A first whatever its seat, so the tally below needs no seat
                // arithmetic, unlike fastBench's.
                scores[std::size_t(i)] = {final[seatA], final[1 - seatA]};
            }
        });
    for (std::thread& w : workers)
        w.join();
    double wins = 0;
    double spread = 0;
    for (const auto& [a, b] : scores) {
        wins += a > b ? 1.0 : a == b ? 0.5 : 0.0;
        spread += a - b;
    }
    const double p = wins / games;
    const double half = 1.96 * std::sqrt(p * (1 - p) / games);
    std::printf("%d games, %s (A: %s) against %s (B: %s), bags %u to %u, seats alternated\n", games,
                qPrintable(levelName(*level)), qPrintable(args.at(5)),
                qPrintable(levelName(*level)), qPrintable(args.at(6)), first,
                first + std::uint32_t(games) - 1);
    std::printf("wins of A: %.1f %% (95 %% interval %.1f %% to %.1f %%), mean spread %+.1f, %.1f s "
                "on %d threads\n",
                100 * p, 100 * std::max(0.0, p - half), 100 * std::min(1.0, p + half),
                spread / games, double(clock.elapsed()) / 1000.0, threads);
    return 0;
}

// The static players supply realistic end positions; the search is only measured, and its move is
// not handed back to the game.
int endgameBench(const QStringList& args, const QString& gameDir) {
    const int games = args.size() >= 3 ? args.at(2).toInt() : 0;
    const std::uint32_t first = args.size() >= 4 ? args.at(3).toUInt() : 1;
    const std::int64_t budget = args.size() >= 5 ? args.at(4).toLongLong() : EndgameBudget;
    if (games < 1 || first < 1 || budget < 1) {
        std::fprintf(stderr, "usage: libre_bench endgame GAMES [FIRST_BAG] [BUDGET]\n");
        return 2;
    }
    const std::optional<GameFolder> folder = loadGameFolder(gameDir);
    if (!folder)
        return 1;
    const std::shared_ptr<const dict::Lexicon>& lexicon = folder->lexicon;
    const fast::LeaveTable table(folder->leaves.get());
    std::vector<double> ms;
    std::vector<double> nodes;
    int exact = 0;
    for (int i = 0; i < games; ++i)
        fast::playStatic(*lexicon, first + std::uint32_t(i), table, table, nullptr,
                         [&](const fast::TurnStart& t) {
                             // The callback sees other turns as well; this keeps the one where the
                             // bag is first empty. The sample's size is therefore ms.size(), not
                             // the number of games.
                             if (!t.firstEmpty)
                                 return;
                             QElapsedTimer clock;
                             clock.start();
                             const fast::EndgameResult r = fast::solveEndgame(
                                 *lexicon, t.board, t.mover, t.other, t.scoreless, budget);
                             ms.push_back(double(clock.nsecsElapsed()) / 1e6);
                             // A search stopped by its budget reports one position more than the
                             // budget, because solveEndgame counts the position at which it gives
                             // up: 20001 for 20000.
                             nodes.push_back(double(r.nodes));
                             exact += r.exact;
                         });
    // Takes its vector by value, so sorting leaves the caller's order alone.
    auto at = [](std::vector<double> v, double q) {
        if (v.empty())
            return 0.0;
        std::sort(v.begin(), v.end());
        // Picks a measured value without interpolating: of 10 values, 0.5 gives index 5, the upper
        // of the two middle ones, and 0.95 gives index 9, the largest. The min keeps q = 1 inside
        // the vector.
        return v[std::min(v.size() - 1, std::size_t(q * double(v.size())))];
    };
    std::printf(
        "%zu end games (the first turn with the bag empty of games %u to %u, static players), "
        "budget %lld positions\n",
        ms.size(), first, first + std::uint32_t(games) - 1, static_cast<long long>(budget));
    std::printf("exact within the budget: %.1f %% (%d)\n",
                ms.empty() ? 0.0 : 100.0 * exact / double(ms.size()), exact);
    std::printf(
        "time per search: median %.1f ms, 95th percentile %.1f ms; positions: median %.0f\n",
        at(ms, 0.5), at(ms, 0.95), at(nodes, 0.5));
    return 0;
}

} // namespace libre
