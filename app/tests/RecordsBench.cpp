// A benchmark, not a test: with many game records, how long the interface thread is held when the
// coach's window and « Mes parties » open, and how soon their lists come.
//
// Usage: records_bench [COUNT] (10,000 by default). Run under QT_QPA_PLATFORM=offscreen.
#include "app/classic/TForm1.h"
#include "app/review/GamesWindow.h"
#include "testing/ScriptedPorts.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// A finished game of twenty moves, as the game writes it.
QByteArray sampleRecord(int n) {
    coach::GameRecord game;
    game.started = QDateTime(QDate(2025, 1, 1), QTime(12, 0)).addSecs(3600LL * n);
    for (int i = 0; i < 20; ++i)
        game.moves << coach::MoveRecord{QStringLiteral("CHEVAUX"),
                                        8,
                                        8,
                                        true,
                                        QStringLiteral("ACEHUVX"),
                                        40 + i,
                                        60 + i,
                                        true,
                                        false,
                                        false,
                                        QStringLiteral("ACEHUVX")};
    game.end = coach::GameEnd::Bag;
    game.finalScore = 1000;
    return coach::toJsonLines(game);
}

// Runs the event loop until `done`, measuring the longest time between two ticks of a 5 ms
// timer: how long the interface thread was held meanwhile.
double longestStallMs(const std::function<bool()>& done, double* totalMs) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    tick.start();
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    *totalMs = clock.nsecsElapsed() / 1e6;
    return longest / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    QTemporaryDir data;
    qputenv("BRIVANE_DATA_DIR", data.path().toLocal8Bit());
    const coach::RecordStore store(data.path());
    QDir().mkpath(store.folder());
    for (int i = 0; i < count; ++i) {
        QFile file(QDir(store.folder())
                       .filePath(QStringLiteral("%1.jsonl").arg(i, 6, 10, QLatin1Char('0'))));
        if (!file.open(QIODevice::WriteOnly) || file.write(sampleRecord(i)) < 0) {
            std::fprintf(stderr, "cannot write the records\n");
            return 1;
        }
    }
    std::printf("%d records of 20 moves\n", count);

    QElapsedTimer clock;
    clock.start();
    const coach::GameList list = coach::listGames(store);
    std::printf("listing them (off the interface thread): %.0f ms, %lld games\n",
                clock.nsecsElapsed() / 1e6, static_cast<long long>(list.games.size()));

    {
        testing_support::ScriptedDialogs dialogs;
        app::TForm1 form(dialogs, QString());
        form.show();
        clock.restart();
        form.toggleCoach();
        const double opened = clock.nsecsElapsed() / 1e6;
        double total = 0;
        QWidget* window = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("CoachWindow"))
                window = w;
        // The chart is drawn once the records are read: its placeholder hides.
        auto* empty = window ? window->findChild<QWidget*>(QStringLiteral("NoHistory")) : nullptr;
        const double stall =
            longestStallMs([empty] { return !empty || !empty->isVisible(); }, &total);
        std::printf("coach's window: open in %.0f ms, chart after %.0f ms, interface thread held "
                    "at most %.0f ms meanwhile\n",
                    opened, opened + total, stall);
    }
    {
        app::GamesWindow games(store, nullptr);
        clock.restart();
        games.show();
        const double opened = clock.nsecsElapsed() / 1e6;
        double total = 0;
        const double stall = longestStallMs([&games] { return games.listReady(); }, &total);
        std::printf("« Mes parties »: open in %.0f ms, list of %d after %.0f ms, interface thread "
                    "held at most %.0f ms meanwhile\n",
                    opened, games.gameCount(), opened + total, stall);
    }
    return 0;
}
