// The duplicate window on the real word lists: the time from the player's answer (Enter) to the
// top shown, the window repainted, over every turn of numbered games; the draw's moves found
// while the player thinks, as in play. Draws with both blanks are counted apart. Prints figures;
// asserts nothing.
#include "app/duplicate/DuplicateWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void print(const char* what, std::vector<double> ms) {
    if (ms.empty()) {
        std::printf("  %-28s no turn\n", what);
        return;
    }
    std::sort(ms.begin(), ms.end());
    const auto at = [&ms](double q) { return ms[std::size_t(q * double(ms.size() - 1))]; };
    std::printf("  %-28s %5zu turns  median %6.2f ms  p95 %6.2f ms  max %6.2f ms\n", what,
                ms.size(), at(0.5), at(0.95), ms.back());
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's notes on window hints, one per window shown, are no figures.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication application(argc, argv);
    QTemporaryDir data;
    qputenv("BRIVANE_DATA_DIR", data.path().toLocal8Bit());
    const int games = argc > 1 ? std::atoi(argv[1]) : 20;
    app::DuplicateWindow window(
        app::DuplicateWindow::buildLexicon(QStringLiteral(BRIVANE_GAME_DIR "/Os")), data.path());
    window.show();
    window.waitUntilReady();
    std::vector<double> all, twoBlanks, refresh;
    for (int n = 1; n <= games; ++n) {
        window.startNumbered(std::uint32_t(n), 0);
        duplicate::Game* game = window.game();
        while (game->phase() == duplicate::Game::Phase::Thinking) {
            // The player thinks: the moves are found meanwhile.
            while (!game->movesKnown())
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            const bool blanks = game->draw().count(QLatin1Char('?')) == 2;
            QString answer;
            if (!game->moves().empty()) {
                const core::Move top = finder::Finder::toMove(game->moves().front());
                answer = top.word + QLatin1Char(' ') +
                         core::coordinateText(top.col, top.row, top.horizontal);
            }
            window.moveField()->setText(answer);
            QElapsedTimer t;
            t.start();
            window.submitEntered();
            const double submitted = double(t.nsecsElapsed()) / 1e6;
            window.repaint();
            const double ms = double(t.nsecsElapsed()) / 1e6;
            refresh.push_back(submitted);
            all.push_back(ms);
            if (blanks)
                twoBlanks.push_back(ms);
            window.nextDraw();
        }
    }
    std::printf("answer to top shown (duplicate window, offscreen, %d numbered games):\n", games);
    print("every turn", all);
    print("  of which before the repaint", refresh);
    print("draws with two blanks", twoBlanks);
    return 0;
}
