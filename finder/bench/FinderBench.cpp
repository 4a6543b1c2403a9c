// finder_bench [--rules own|club] [--points] [--dump FILE] POSITIONS OS_FOLDER: times one
// all-moves call per position under the rule set (own by default) and prints the figures; asserts
// nothing. The dump lists the laid tiles of each move, a blank's letter in lower case (one line per
// blank choice under club rules), with " pts=<points>" at the end under --points.
#include "finder/Finder.h"
#include "testing/PositionsFile.h"

#include "game/LetterTable.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>

namespace {

// Processor time used by the whole process, all threads together, in microseconds: 2 s and 500000
// ns give 2000500. Only the difference between two readings means anything here.
double cpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// Takes its own copy because it sorts, so the caller's samples keep their order. An even count
// averages the two middle values: 4, 1, 3, 2 gives 2.5. An empty list gives 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

} // namespace

int main(int argc, char** argv) {
    QString dumpPath;
    QStringList args;
    move::Rules rules = move::Rules::own();
    bool points = false;
    bool usage = false;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        // An option that needs a value but stands last fails the i + 1 test and drops through to
        // the positional arguments, as does any unknown option.
        if (a == QLatin1String("--dump") && i + 1 < argc) {
            dumpPath = QString::fromLocal8Bit(argv[++i]);
        } else if (a == QLatin1String("--rules") && i + 1 < argc) {
            const QString set = QString::fromLocal8Bit(argv[++i]);
            // Accumulated with |=, so a valid --rules given later does not clear an earlier bad
            // name.
            usage |= set != QLatin1String("own") && set != QLatin1String("club");
            rules = set == QLatin1String("club") ? move::Rules::club() : move::Rules::own();
        } else if (a == QLatin1String("--points")) {
            points = true;
        } else {
            args << a;
        }
    }
    if (args.size() != 2 || usage) {
        std::fprintf(stderr, "usage: finder_bench [--rules own|club] [--points] [--dump FILE] "
                             "POSITIONS OS_FOLDER\n");
        // Exit status 2 is kept for a wrong command line; failures to read or write give 1.
        return 2;
    }
    const char* const setName = rules == move::Rules::club() ? "club" : "own";
    QString error;
    const std::vector<testing_support::NamedPosition> positions =
        testing_support::readPositions(args[0], &error);
    if (positions.empty()) {
        std::fprintf(stderr, "no position read from %s %s\n", qPrintable(args[0]),
                     qPrintable(error));
        return 1;
    }

    using Clock = std::chrono::steady_clock;
    const auto buildStart = Clock::now();
    const double buildCpu = cpuMicros();
    const auto lexicon = dict::Lexicon::fromFolder(args[1], &error);
    const double buildMs =
        std::chrono::duration<double, std::milli>(Clock::now() - buildStart).count();
    const double buildCpuMs = (cpuMicros() - buildCpu) / 1000;
    if (!lexicon) {
        std::fprintf(stderr, "word lists unavailable: %s\n", qPrintable(error));
        return 1;
    }
    const finder::Finder finder(*lexicon);

    // QSaveFile writes to a temporary file and replaces the target only on commit, so a run that
    // stops early leaves an existing dump as it was. With no --dump it is never opened.
    QSaveFile dump(dumpPath);
    QTextStream dumpOut(&dump);
    if (!dumpPath.isEmpty() && !dump.open(QIODevice::WriteOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(dumpPath));
        return 1;
    }

    // Keyed by the number of blanks on the rack, each pair holding a position's wall and processor
    // medians in that order. The map's ordering prints the classes from fewest blanks up.
    std::map<int, std::vector<std::pair<double, double>>> byClass;
    for (const testing_support::NamedPosition& b : positions) {
        const int blanks = static_cast<int>(b.position.rack.count(u'?'));
        std::vector<double> wall;
        std::vector<double> cpu;
        std::size_t moves = 0;
        // Wall microseconds so far, which decide when to stop: at 1000 us a call the loop ends
        // after about 300 runs, at 100 us it reaches the cap of 2001, and at 50 ms it does the
        // minimum of 11.
        double spent = 0;
        // At least 11 runs, and more for quick positions, for a stable median.
        for (int run = 0; run < 11 || (spent < 3e5 && run < 2001); ++run) {
            // The processor clock is read first and last, so its interval encloses the wall one.
            // The plays are freed after both readings, at the end of the turn, and that cost is
            // not counted.
            const double c0 = cpuMicros();
            const auto t0 = Clock::now();
            const std::vector<finder::Play> plays = finder.allMoves(b.position, rules);
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            cpu.push_back(cpuMicros() - c0);
            wall.push_back(us);
            spent += us;
            // The first run alone is counted and dumped, after its times are taken, so writing
            // does not enter the figures.
            if (run == 0) {
                moves = plays.size();
                if (!dumpPath.isEmpty()) {
                    dumpOut << '#' << b.id << '\n';
                    for (const finder::Play& p : plays) {
                        dumpOut << finder::laidTiles(p);
                        if (points)
                            dumpOut << " pts=" << p.points;
                        dumpOut << '\n';
                    }
                }
            }
        }
        const double mw = median(wall);
        const double mc = median(cpu);
        // One pair per position, so the class figure is a median of medians and a position run
        // 2001 times weighs no more than one run 11 times.
        byClass[blanks].push_back({mw, mc});
        std::printf(
            "POS brivane %s blanks=%d moves=%zu median_us=%.1f median_cpu_us=%.1f rules=%s\n",
            qPrintable(b.id), blanks, moves, mw, mc, setName);
    }
    for (const auto& [blanks, figures] : byClass) {
        std::vector<double> w;
        std::vector<double> c;
        for (auto [a, b] : figures) {
            w.push_back(a);
            c.push_back(b);
        }
        std::printf(
            "CLASS brivane blanks=%d positions=%zu median_us=%.1f median_cpu_us=%.1f rules=%s\n",
            blanks, figures.size(), median(w), median(c), setName);
    }
    std::printf("LEXICON brivane bytes=%zu build_ms=%.1f build_cpu_ms=%.1f\n", lexicon->bytes(),
                buildMs, buildCpuMs);
    if (!dumpPath.isEmpty()) {
        // The stream holds text in its own buffer: it must reach the file before the error check
        // and the commit, or the end of the dump could be lost.
        dumpOut.flush();
        if (dump.error() != QFileDevice::NoError || !dump.commit()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(dumpPath));
            return 1;
        }
    }
    return 0;
}
