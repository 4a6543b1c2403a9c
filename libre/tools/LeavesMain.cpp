// brivane-leaves: fits the leave values from self-play games and writes the data file.
//
//   brivane-leaves [--games N] [--minutes M] [--rounds R] [--seed S] [--threads T] OS OUT
//
// Round 1 plays club against club; each later round plays expert against expert with the values
// fitted so far, and the fit takes every round's pairs. Each round stops at N games or at its
// share of M minutes, whichever comes first. The same options give the same file.
#include "libre/tools/Training.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>

using namespace libre;

// Learns leave values by playing rounds of games and refitting after each. One fit gathers the
// pairs from all rounds, while the values used for playing change only between rounds, so each
// round plays with what the earlier ones taught. Bags are numbered on from the seed without a
// break, so no two games share one. The file is written once, after the last round; a run stopped
// earlier leaves nothing behind.
int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    int games = 1000;
    double minutes = 0;
    int rounds = 2;
    std::uint32_t seed = 1;
    int threads = 2;
    QStringList paths;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // Takes the next argument and moves `i` past it, so the loop doesn't read it again as an
        // option or path. When none is left it clears `ok`. Numbers are read as doubles and then
        // cut to whole ones: 1e3 gives 1000 games, 2.9 gives 2 rounds.
        auto value = [&](bool* ok) { return i + 1 < args.size() ? args.at(++i).toDouble(ok) : (*ok = false, 0.0); };
        bool ok = true;
        if (a == QLatin1String("--games"))
            games = int(value(&ok));
        else if (a == QLatin1String("--minutes"))
            minutes = value(&ok);
        else if (a == QLatin1String("--rounds"))
            rounds = int(value(&ok));
        else if (a == QLatin1String("--seed"))
            seed = std::uint32_t(value(&ok));
        else if (a == QLatin1String("--threads"))
            threads = int(value(&ok));
        else
            paths << a;
        // Tested after each argument, so the message names the option just read. Minutes have no
        // lower bound here: zero or less means no time limit.
        if (!ok || games < 1 || rounds < 1 || threads < 1 || seed < 1) {
            std::fprintf(stderr, "brivane-leaves: bad value for %s\n", qPrintable(a));
            return 2;
        }
    }
    if (paths.size() != 2) {
        std::fprintf(stderr, "usage: brivane-leaves [--games N] [--minutes M] [--rounds R] "
                             "[--seed S] [--threads T] OS_FOLDER OUT_FILE\n");
        return 2;
    }
    QString why;
    std::shared_ptr<const dict::Lexicon> lexicon = dict::Lexicon::fromFolder(paths.at(0), &why);
    if (!lexicon) {
        std::fprintf(stderr, "brivane-leaves: %s\n", qPrintable(why));
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    LeaveFit fit;
    std::shared_ptr<const Leaves> leaves;
    int played = 0;
    // Carries on across rounds and is never reset.
    std::uint32_t next = seed;
    for (int round = 1; round <= rounds; ++round) {
        // No values exist yet in round 1, so it plays the level that can do without them.
        const Level level = round == 1 ? Level::Club : Level::Expert;
        // Deadlines count from the start of the run: 10 minutes in 2 rounds gives 300000 and
        // 600000 ms. Time a round leaves unused, having reached its games, goes to the next. -1
        // means no deadline.
        const qint64 roundEnd = minutes > 0 ? qint64(minutes * 60000.0 * round / rounds) : -1;
        int roundGames = 0;
        // The clock is read only between batches: one that has started is finished, so a round can
        // run past its deadline.
        while (roundGames < games && (roundEnd < 0 || clock.elapsed() < roundEnd)) {
            // The last batch takes what remains: 120 games are played as 50, 50 and 20.
            const int batch = std::min(games - roundGames, 50);
            for (SelfPlayResult& r : playMany(lexicon, leaves, batch, next, level, level, true, threads))
                fit.merge(*r.fit);
            next += std::uint32_t(batch);
            roundGames += batch;
        }
        played += roundGames;
        // Refits on all pairs so far, not just this round's. As there is at least one round,
        // `leaves` is set by the time it is saved.
        leaves = std::make_shared<const Leaves>(fit.fit());
        std::printf("round %d (%s): %d games, %lld pairs, %.0f s\n", round,
                    qPrintable(levelName(level)), roundGames, static_cast<long long>(fit.samples()),
                    double(clock.elapsed()) / 1000.0);
        // Shows progress at once even when the output goes to a file or a pipe.
        std::fflush(stdout);
    }
    // The 30 in this text is the default `minCount` of LeaveFit::fit, used above; change both
    // together.
    const QString comment =
        QStringLiteral("Leave values of the expert, fitted by brivane-leaves\n"
                       "%1 self-play games in %2 rounds from bag %3, %4 (leave, next-turn points) pairs, "
                       "mean %5 points\n"
                       "The value of a leave: its table line when it was seen 30 times or more "
                       "(its mean pulled towards the model), else the sum of its features' weights.")
            .arg(played)
            .arg(rounds)
            .arg(seed)
            .arg(fit.samples())
            .arg(fit.meanOutcome(), 0, 'f', 2);
    // Any text returned is an error, and the exit code is then 1 even though the games were
    // played.
    const QString error = leaves->save(paths.at(1), comment);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "brivane-leaves: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%d games, %lld pairs, %d leaves in the table, %.0f s: %s\n", played,
                static_cast<long long>(fit.samples()), int(leaves->table.size()),
                double(clock.elapsed()) / 1000.0, qPrintable(paths.at(1)));
    return 0;
}
