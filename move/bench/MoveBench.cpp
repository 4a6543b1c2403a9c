// Prints the median time of one later move with six cross-words on the real word list, from the
// click to the refilled rack.
#include "classic/Lifecycle.h"
#include "classic/PlaceWord.h"
#include "game/LetterTable.h"

#include <QDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

class SilentDialogs : public classic::Dialogs {
  public:
    int messages = 0;
    void message(const QString&) override { ++messages; }
    bool ask(const QString&, std::optional<QPoint>) override { return true; }
    void closeMainWindow() override {}
    bool openPage(const QString&) override { return true; }
};

class NoPictures : public classic::Pictures {
  public:
    void paintTile(int, int, int) override {}
    void setSlotTile(int, int) override {}
    QString setSlotEmpty(int) override { return {}; }
    QString reloadBoard() override { return {}; }
};

} // namespace

int main(int argc, char** argv) {
    const QString folder =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(BRIVANE_GAME_DIR);
    if (!QDir::setCurrent(folder)) {
        std::fprintf(stderr, "cannot enter the game folder %s\n", qPrintable(folder));
        return 1;
    }
    SilentDialogs dialogs;
    NoPictures pictures;
    classic::GameState start;
    classic::Context c0{start, dialogs, pictures};
    classic::StartUp(c0, folder);
    // MAISON lies on row 8; INFUSE below it forms MI, AN, IF, SU, OS and NE.
    const QString laid = QStringLiteral("MAISON");
    // Columns 5 to 10 of row 8, so the word covers the centre square (8, 8).
    for (int i = 0; i < laid.size(); ++i)
        start.SG[5 + i][8] = laid.at(i);
    start.MoveCount = 1;
    // Holds each letter of INFUSE plus an A, so the move needs no blank and leaves one tile over.
    start.Jai = QStringLiteral("AEFINSU");
    start.StartCol = 5;
    start.StartRow = 9;

    std::vector<double> micros;
    for (int run = 0; run < 41; ++run) {
        // Copied before the clock starts: the copy is not timed, and no run sees the board or rack
        // left by another.
        classic::GameState s = start;
        s.JeVe = QStringLiteral("INFUSE");
        classic::Context c{s, dialogs, pictures};
        const auto t0 = std::chrono::steady_clock::now();
        classic::PlaceHClick(c);
        const auto t1 = std::chrono::steady_clock::now();
        if (s.MoveCount != 2) {
            std::fprintf(stderr,
                         "the move was refused (%d messages): is the real word list in %s?\n",
                         dialogs.messages, qPrintable(folder));
            return 1;
        }
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(micros.begin(), micros.end());
    // With 41 sorted times, index 20 has twenty on either side, so a few slow runs barely shift
    // the result.
    std::printf("later move INFUSE with 6 cross-words (7 lookups): median %.0f us over %zu runs\n",
                micros[micros.size() / 2], micros.size());
    return 0;
}
