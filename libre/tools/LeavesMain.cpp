// brivane-leaves: learns the leave values from self-play games of two static players on the fast
// engine, generation after generation, and writes the data file.
//
//   brivane-leaves [--games N[,N2,…]] [--seed S] [--threads T] [--start VALUES] [--stats DIR] OS
//   OUT
//       Generation g plays its N games (one count for every generation, or one each) with the
//       values of generation g − 1 (the first with VALUES, or none: the points alone), on bags
//       S, S + 1, … (generation after generation); its own pairs give the next values. OUT gets
//       the last values; DIR, each generation's statistics (generation-G.txt).
//   brivane-leaves shard --games N --seed S [--threads T] [--start VALUES] OS STATS
//       One shard: N games on bags S … S + N − 1 with VALUES, their statistics written to STATS.
//   brivane-leaves fit OS STATS… OUT
//       Merges shards (exactly: the statistics are whole numbers) and writes the values.
//
// The fit (runs and fit): --model rich (the default: letters, pairs of letters, the chances of a
// seven- and an eight-letter word from the word list OS), pairs (without the chances) or plain
// (the additive model alone, each leave seen 30 times getting its mean pulled towards it by 30);
// --min-count N, the sightings that give a leave its own line (1); --spread-count N, the
// sightings of the leaves whose spread about the model is measured (30).
//
// The same options give the same files, whatever the number of threads.
#include "libre/fast/SelfPlay.h"

#include "files/SafeFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

using namespace libre;
using namespace libre::fast;

namespace {

// The fit's settings: a leave seen this often has its own value.
constexpr int MinCount = 30;
constexpr double Shrink = 30.0;

LeaveStats playShard(const dict::Lexicon& lexicon, const LeaveTable& values, std::uint32_t first,
                     int games, int threads) {
    std::vector<LeaveStats> part(std::size_t(std::max(1, threads)));
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    for (std::size_t t = 0; t < part.size(); ++t)
        workers.emplace_back([&, t] {
            for (int i; (i = next++) < games;)
                playStatic(lexicon, first + std::uint32_t(i), values, values, &part[t]);
        });
    for (std::thread& w : workers)
        w.join();
    // Whole numbers: the order of the merge changes nothing.
    for (std::size_t t = 1; t < part.size(); ++t)
        part[0].merge(part[t]);
    return std::move(part[0]);
}

QString comment(const LeaveStats& stats, const QString& how, const QString& model, int minCount) {
    const QString rule =
        model == QLatin1String("plain")
            ? QStringLiteral("The value of a leave: its table line when it was seen %1 times or "
                             "more (its mean pulled towards the model), else the sum of its "
                             "features' weights.")
                  .arg(MinCount)
            : QStringLiteral(
                  "The value of a leave: its table line when it was seen %1 times or more (its "
                  "mean pulled towards a model of its letters, its pairs of letters%2, as far "
                  "as the spread of the data says), else the sum of its features' weights.")
                  .arg(minCount)
                  .arg(model == QLatin1String("rich")
                           ? QStringLiteral(" and its chances of a seven- and an eight-letter word")
                           : QString());
    return QStringLiteral(
               "Leave values of the expert, fitted by brivane-leaves\n%1\n"
               "%2 (leave, next turn's points and kept value) pairs, mean %3 points, %4 leaves "
               "seen\n%5")
        .arg(how)
        .arg(stats.samples())
        .arg(stats.meanOutcome(), 0, 'f', 2)
        .arg(stats.leavesSeen())
        .arg(rule);
}

int usage() {
    std::fprintf(
        stderr,
        "usage: brivane-leaves [--games N[,N2...]] [--seed S] [--threads T] [--start VALUES] OS "
        "OUT\n"
        "       brivane-leaves shard --games N --seed S [--threads T] [--start VALUES] OS STATS\n"
        "       brivane-leaves fit OS STATS... OUT\n"
        "options of the fit: [--model plain|pairs|rich] [--min-count N] [--spread-count N]\n"
        "and of a run: [--stats DIR] (each generation's statistics)\n");
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    QString mode;
    if (!args.isEmpty() &&
        (args.front() == QLatin1String("shard") || args.front() == QLatin1String("fit")))
        mode = args.takeFirst();
    std::vector<int> games{100000};
    std::uint32_t seed = 10000001;
    int threads = 2;
    QString start;
    QString model = QStringLiteral("rich");
    int minCount = 1;
    int spreadCount = 30;
    QString statsDir;
    QStringList paths;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const bool hasValue = i + 1 < args.size();
        bool ok = true;
        if (a == QLatin1String("--games") && hasValue) {
            games.clear();
            for (const QString& n : args.at(++i).split(QLatin1Char(','))) {
                games.push_back(n.toInt(&ok));
                ok = ok && games.back() >= 1;
                if (!ok)
                    break;
            }
        } else if (a == QLatin1String("--seed") && hasValue) {
            seed = args.at(++i).toUInt(&ok);
            ok = ok && seed >= 1;
        } else if (a == QLatin1String("--threads") && hasValue) {
            threads = args.at(++i).toInt(&ok);
            ok = ok && threads >= 1 && threads <= 64;
        } else if (a == QLatin1String("--start") && hasValue) {
            start = args.at(++i);
        } else if (a == QLatin1String("--model") && hasValue) {
            model = args.at(++i);
            ok = model == QLatin1String("plain") || model == QLatin1String("pairs") ||
                 model == QLatin1String("rich");
        } else if (a == QLatin1String("--stats") && hasValue) {
            statsDir = args.at(++i);
        } else if (a == QLatin1String("--spread-count") && hasValue) {
            spreadCount = args.at(++i).toInt(&ok);
            ok = ok && spreadCount >= 1;
        } else if (a == QLatin1String("--min-count") && hasValue) {
            minCount = args.at(++i).toInt(&ok);
            ok = ok && minCount >= 1;
        } else if (a.startsWith(QLatin1String("--"))) {
            ok = false;
        } else {
            paths << a;
        }
        if (!ok) {
            std::fprintf(stderr, "brivane-leaves: bad value for %s\n", qPrintable(a));
            return 2;
        }
    }
    QString why;
    if (mode == QLatin1String("fit") ? paths.size() < 3 : paths.size() != 2)
        return usage();
    const std::shared_ptr<const dict::Lexicon> lexicon =
        dict::Lexicon::fromFolder(paths.at(0), &why);
    if (!lexicon) {
        std::fprintf(stderr, "brivane-leaves: %s\n", qPrintable(why));
        return 1;
    }
    std::unique_ptr<BingoChances> bingo;
    auto fitValues = [&](const LeaveStats& stats) {
        if (model == QLatin1String("plain"))
            return stats.fit(1.0, MinCount, Shrink);
        if (model == QLatin1String("rich") && !bingo)
            bingo = std::make_unique<BingoChances>(*lexicon);
        FitOptions options;
        options.minCount = minCount;
        options.spreadCount = spreadCount;
        options.threads = threads;
        options.bingo = bingo.get();
        FitReport report;
        Leaves values = stats.fitRich(options, &report);
        std::printf("fit, by the leave's size 0..6: spread of an outcome");
        for (int size = 0; size <= 6; ++size)
            std::printf(" %.1f", report.within[std::size_t(size)]);
        std::printf(" points; of the values about the model");
        for (int size = 0; size <= 6; ++size)
            std::printf(" %.2f", report.tau[std::size_t(size)]);
        std::printf("; the model worth");
        for (int size = 0; size <= 6; ++size)
            std::printf(" %.1f", report.shrink[std::size_t(size)]);
        std::printf(" observations; lines");
        for (int size = 0; size <= 6; ++size)
            std::printf(" %d", report.lines[std::size_t(size)]);
        if (options.bingo)
            std::printf("; a seven-letter word (3..6 tiles) %.1f %.1f %.1f %.1f, an eight-letter "
                        "one (5, 6) %.1f %.1f",
                        report.seven[0], report.seven[1], report.seven[2], report.seven[3],
                        report.eight[0], report.eight[1]);
        std::printf("\n");
        return values;
    };
    if (mode == QLatin1String("fit")) {
        LeaveStats all;
        for (int i = 1; i + 1 < paths.size(); ++i) {
            const auto bytes = files::readRegularFile(paths.at(i), qint64(1) << 31, &why);
            const auto stats = bytes ? LeaveStats::fromText(*bytes, &why) : std::nullopt;
            if (!stats) {
                std::fprintf(stderr, "brivane-leaves: %s: %s\n", qPrintable(paths.at(i)),
                             qPrintable(why));
                return 1;
            }
            all.merge(*stats);
        }
        const QString error = fitValues(all).save(
            paths.back(), comment(all, QStringLiteral("%1 shards merged").arg(paths.size() - 2),
                                  model, minCount));
        if (!error.isEmpty()) {
            std::fprintf(stderr, "brivane-leaves: %s\n", qPrintable(error));
            return 1;
        }
        return 0;
    }
    std::shared_ptr<const Leaves> values;
    if (!start.isEmpty() && !(values = Leaves::load(start, &why))) {
        std::fprintf(stderr, "brivane-leaves: %s: %s\n", qPrintable(start), qPrintable(why));
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    if (mode == QLatin1String("shard")) {
        const LeaveStats stats =
            playShard(*lexicon, LeaveTable(values.get()), seed, games.front(), threads);
        const QString error = files::replaceFile(paths.at(1), stats.toText());
        if (!error.isEmpty()) {
            std::fprintf(stderr, "brivane-leaves: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("%d games from bag %u, %lld pairs, %.0f s: %s\n", games.front(), seed,
                    static_cast<long long>(stats.samples()), double(clock.elapsed()) / 1000.0,
                    qPrintable(paths.at(1)));
        return 0;
    }
    std::uint32_t next = seed;
    long long played = 0;
    LeaveStats last;
    QStringList steps;
    for (std::size_t g = 0; g < games.size(); ++g) {
        last = playShard(*lexicon, LeaveTable(values.get()), next, games[g], threads);
        if (!statsDir.isEmpty()) {
            const QString path = statsDir + QStringLiteral("/generation-%1.txt").arg(g + 1);
            const QString error = files::replaceFile(path, last.toText());
            if (!error.isEmpty()) {
                std::fprintf(stderr, "brivane-leaves: %s\n", qPrintable(error));
                return 1;
            }
        }
        next += std::uint32_t(games[g]);
        played += games[g];
        values = std::make_shared<const Leaves>(fitValues(last));
        steps << QString::number(games[g]);
        std::printf(
            "generation %zu: %d games, %lld pairs, %zu leaves seen, %d in the table, %.0f s\n",
            g + 1, games[g], static_cast<long long>(last.samples()), last.leavesSeen(),
            int(values->table.size()), double(clock.elapsed()) / 1000.0);
        std::fflush(stdout);
    }
    const QString how =
        QStringLiteral("%1 self-play games in %2 generations (%3 games) from bag %4%5; the last "
                       "generation's pairs give these values")
            .arg(played)
            .arg(games.size())
            .arg(steps.join(QStringLiteral(", ")))
            .arg(seed)
            .arg(start.isEmpty() ? QString()
                                 : QStringLiteral(", the first playing with given values"));
    const QString error = values->save(paths.at(1), comment(last, how, model, minCount));
    if (!error.isEmpty()) {
        std::fprintf(stderr, "brivane-leaves: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%lld games, %.0f s: %s\n", played, double(clock.elapsed()) / 1000.0,
                qPrintable(paths.at(1)));
    return 0;
}
