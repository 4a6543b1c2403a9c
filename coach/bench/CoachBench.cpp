// coach_bench POSITIONS OS_FOLDER: how long after a move the coach knows the best moves of the
// new position (the finder's run off the interface thread, its list handed to the coach), for
// each position of the file; prints figures, asserts nothing.
#include "coach/Analyst.h"
#include "testing/PositionsFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: coach_bench POSITIONS OS_FOLDER\n");
        return 2;
    }
    QString error;
    const auto positions = testing_support::readPositions(QString::fromLocal8Bit(argv[1]), &error);
    if (positions.empty()) {
        std::fprintf(stderr, "no position read: %s\n", qPrintable(error));
        return 1;
    }
    QTemporaryDir records;
    coach::Coach coach{coach::RecordStore(records.path())};
    coach.newGame();

    QElapsedTimer build;
    build.start();
    coach::Analyst analyst(coach, QString::fromLocal8Bit(argv[2]));
    // The first position also waits for the word graph, as the first one of a run does.
    analyst.positionNow(positions.front().position, {});
    analyst.settle();
    std::printf("COACH first position with the word graph built: %.1f ms\n",
                build.nsecsElapsed() / 1e6);

    std::vector<double> latencies;
    for (int round = 0; round < 3; ++round)
        for (const testing_support::NamedPosition& p : positions) {
            analyst.positionNow(p.position, {});
            analyst.settle();
            latencies.push_back(analyst.lastLatencyMs());
            if (round == 0)
                std::printf("POS %s coach_ms=%.1f\n", qPrintable(p.id), analyst.lastLatencyMs());
        }
    std::sort(latencies.begin(), latencies.end());
    std::printf("COACH positions=%zu median_ms=%.1f max_ms=%.1f\n", latencies.size(),
                latencies[latencies.size() / 2], latencies.back());
    return 0;
}
