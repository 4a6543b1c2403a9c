// A benchmark, not a test: GAMES self-play games of LEVEL_A against LEVEL_B on the shipped word
// list, seats alternated, on both cores. Prints the wins of A with a 95 % interval, the mean
// final spread, the mean scores, and each level's time per move.
//
//   libre_bench GAMES LEVEL_A LEVEL_B [FIRST_BAG [AT_ONCE]]   (AT_ONCE games at a time, 2 by
//   default) libre_bench static GAMES [FIRST_BAG] [THREADS] [LEAVES_A [LEAVES_B]]
//   (bench/FastBench.cpp) libre_bench versus GAMES LEVEL FIRST_BAG LEAVES_A LEAVES_B [THREADS]
//   libre_bench endgame GAMES [FIRST_BAG] [BUDGET]
//   libre_bench uncertainty GAMES [FIRST_BAG] (bench/ChampionBench.cpp)
#include "libre/bench/ChampionBench.h"
#include "libre/bench/FastBench.h"
#include "libre/tools/Training.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace libre;

namespace {

// Plays a batch of self-play games between two levels and prints how they compare. After the
// arguments are checked, the word list is loaded, without which nothing runs, then the leave
// values, which may be absent. playMany returns one result per game; these are summed from A's
// side and the move times pooled per level for the median and percentile. The position of a result
// in the list matters, since it tells which seat A held.
double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // With an even count, the mean of the two middle values: for 4 values, those at 1 and 2.
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Takes the value at rank p times the count, rounded down, with no interpolation: 10 values at
// 0.95 give index 9, the largest. The cap keeps p = 1 inside the list. The vector is a copy, so
// sorting leaves the caller's order alone.
double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() >= 2 && args.at(1) == QLatin1String("static"))
        return fastBench(args, QStringLiteral(BRIVANE_GAME_DIR));
    if (args.size() >= 2 && args.at(1) == QLatin1String("versus"))
        return versusBench(args, QStringLiteral(BRIVANE_GAME_DIR));
    if (args.size() >= 2 && args.at(1) == QLatin1String("endgame"))
        return endgameBench(args, QStringLiteral(BRIVANE_GAME_DIR));
    if (args.size() >= 2 && args.at(1) == QLatin1String("uncertainty"))
        return uncertaintyBench(args, QStringLiteral(BRIVANE_GAME_DIR));
    if (args.size() >= 2 && args.at(1) == QLatin1String("endduel"))
        return endDuelBench(args, QStringLiteral(BRIVANE_GAME_DIR));
    const int games = args.size() >= 4 ? args.at(1).toInt() : 0;
    std::optional<Level> a;
    std::optional<Level> b;
    if (args.size() >= 4) {
        a = levelOf(args.at(2));
        b = levelOf(args.at(3));
    }
    const std::uint32_t first = args.size() >= 5 ? args.at(4).toUInt() : 1;
    // The champion thinks on two threads of its own: one game at a time keeps a run on two cores.
    const int atOnce = args.size() >= 6 ? args.at(5).toInt() : 2;
    if (games < 1 || !a || !b || first < 1 || atOnce < 1) {
        std::fprintf(stderr, "usage: libre_bench GAMES LEVEL_A LEVEL_B [FIRST_BAG [AT_ONCE]] "
                             "(levels: facile, club, expert, champion)\n");
        return 2;
    }
    const QDir folder(QStringLiteral(BRIVANE_GAME_DIR));
    QString why;
    std::shared_ptr<const dict::Lexicon> lexicon =
        dict::Lexicon::fromFolder(folder.filePath(QStringLiteral("Os")), &why);
    if (!lexicon) {
        std::fprintf(stderr, "libre_bench: %s\n", qPrintable(why));
        return 1;
    }
    std::shared_ptr<const Leaves> leaves =
        Leaves::load(folder.filePath(QString::fromLatin1(LeavesFileName)), &why);
    if (!leaves)
        std::fprintf(stderr, "libre_bench: no leave values (%s): the expert weighs none\n",
                     qPrintable(why));

    QElapsedTimer clock;
    clock.start();
    const std::vector<SelfPlayResult> results =
        playMany(lexicon, leaves, games, first, *a, *b, false, atOnce);
    const double seconds = double(clock.elapsed()) / 1000.0;

    double wins = 0;
    double spread = 0;
    double scoreA = 0;
    double scoreB = 0;
    std::vector<double> timesA;
    std::vector<double> timesB;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const SelfPlayResult& r = results[i];
        const int seatA = i % 2 == 1 ? 1 : 0;
        const int sa = r.scores[seatA];
        const int sb = r.scores[1 - seatA];
        wins += sa > sb ? 1.0 : sa == sb ? 0.5 : 0.0;
        spread += sa - sb;
        scoreA += sa;
        scoreB += sb;
        timesA.insert(timesA.end(), r.msPerMove[seatA].begin(), r.msPerMove[seatA].end());
        timesB.insert(timesB.end(), r.msPerMove[1 - seatA].begin(), r.msPerMove[1 - seatA].end());
    }
    const double n = double(results.size());
    const double p = wins / n;
    const double half = 1.96 * std::sqrt(p * (1 - p) / n);
    const QString nameA = levelName(*a);
    const QString nameB = levelName(*b);
    std::printf("%d games, %s against %s, bags %u to %u, seats alternated\n", games,
                qPrintable(nameA), qPrintable(nameB), first, first + std::uint32_t(games) - 1);
    std::printf("wins of %s: %.1f %% (95 %% interval %.1f %% to %.1f %%)\n", qPrintable(nameA),
                100 * p, 100 * std::max(0.0, p - half), 100 * std::min(1.0, p + half));
    std::printf("mean final spread (%s - %s): %+.1f\n", qPrintable(nameA), qPrintable(nameB),
                spread / n);
    std::printf("mean score: %s %.1f, %s %.1f\n", qPrintable(nameA), scoreA / n, qPrintable(nameB),
                scoreB / n);
    std::printf("time per move, %s: median %.2f ms, 95th percentile %.2f ms (%zu moves)\n",
                qPrintable(nameA), median(timesA), percentile(timesA, 0.95), timesA.size());
    std::printf("time per move, %s: median %.2f ms, 95th percentile %.2f ms (%zu moves)\n",
                qPrintable(nameB), median(timesB), percentile(timesB, 0.95), timesB.size());
    std::printf("whole run: %.1f s, %d games at a time\n", seconds, atOnce);
    return 0;
}
