// How soon the top follows the player's answer, on the real word lists: every turn of many
// numbered games, the answer submitted (the top's own move, judged under club rules) and the top
// laid. Two ways: with the turn's moves found while the player thought (as the window does) and
// with the finder run only at the answer. Turns whose draw holds both blanks are counted apart.
// Prints figures; asserts nothing.
#include "duplicate/Game.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Figures {
    std::vector<double> all;
    std::vector<double> twoBlanks;
};

void print(const char* what, std::vector<double> ms) {
    if (ms.empty()) {
        std::printf("  %-34s no turn\n", what);
        return;
    }
    std::sort(ms.begin(), ms.end());
    const auto at = [&ms](double q) { return ms[std::size_t(q * double(ms.size() - 1))]; };
    std::printf("  %-34s %5zu turns  median %7.2f ms  p95 %7.2f ms  max %7.2f ms\n", what,
                ms.size(), at(0.5), at(0.95), ms.back());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int games = argc > 1 ? std::atoi(argv[1]) : 40;
    QElapsedTimer load;
    load.start();
    std::shared_ptr<const dict::Lexicon> lexicon =
        dict::Lexicon::fromFolder(QStringLiteral(BRIVANE_GAME_DIR "/Os"));
    if (!lexicon) {
        std::fprintf(stderr, "no word lists in %s/Os: build the dict_files target\n",
                     BRIVANE_GAME_DIR);
        return 1;
    }
    std::printf("word graph built in %lld ms; %d numbered games\n", load.elapsed(), games);

    Figures ahead, atAnswer;
    for (const bool found : {true, false}) {
        Figures& f = found ? ahead : atAnswer;
        for (int n = 1; n <= games; ++n) {
            duplicate::Game game(lexicon);
            game.startNumbered(std::uint32_t(n));
            while (game.phase() == duplicate::Game::Phase::Thinking) {
                const bool twoBlanks = game.draw().count(QLatin1Char('?')) == 2;
                // The answer: the top itself, written as the player writes it.
                std::vector<finder::Play> plays =
                    finder::Finder(*lexicon).allMoves(game.position(), move::Rules::club());
                QString word, coord;
                if (!plays.empty()) {
                    const core::Move top = finder::Finder::toMove(plays.front());
                    word = top.word;
                    coord = core::coordinateText(top.col, top.row, top.horizontal);
                }
                if (found)
                    game.provideMoves(game.positionSerial(), std::move(plays));
                QElapsedTimer t;
                t.start();
                if (word.isEmpty())
                    game.submitNothing();
                else
                    game.submit(word, coord);
                const double ms = double(t.nsecsElapsed()) / 1e6;
                f.all.push_back(ms);
                if (twoBlanks)
                    f.twoBlanks.push_back(ms);
            }
        }
    }
    std::printf("answer to top laid and next draw dealt:\n");
    print("moves found ahead (the window)", ahead.all);
    print("  draws with two blanks", ahead.twoBlanks);
    print("finder run at the answer", atAnswer.all);
    print("  draws with two blanks", atAnswer.twoBlanks);
    return 0;
}
