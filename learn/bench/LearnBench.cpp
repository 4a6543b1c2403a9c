// learn_bench [OS_FOLDER]: times the themed lists of « Listes à maîtriser » built from the list of
// OS_FOLDER (./Os by default), and the expert's choice that a turn against the computer feeds the
// missed words with; prints the figures, asserts nothing.
#include "learn/Missed.h"
#include "learn/Themes.h"

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstdio>

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

} // namespace

int main(int argc, char** argv) {
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Os");
    QString why;
    const std::shared_ptr<const dict::Lexicon> lexicon = dict::Lexicon::fromFolder(folder, &why);
    if (!lexicon) {
        std::fprintf(stderr, "learn_bench: %s\n", qPrintable(why));
        return 1;
    }
    const study::Searches searches(*lexicon);
    std::printf("%-46s %10s %10s %12s\n", "themed list", "cards", "words", "median ms");
    for (learn::Theme t : {learn::Theme::Sevens, learn::Theme::Eights, learn::Theme::Rare}) {
        std::vector<double> times;
        learn::ThemeList list;
        for (int r = 0; r < 5; ++r) {
            QElapsedTimer clock;
            clock.start();
            list = learn::themeOf(t, searches, nullptr, {});
            times.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        std::printf("%-46s %10zu %10zu %12.1f\n", learn::keyOf(t), list.cards.size(), list.words,
                    median(times));
    }
    // The added words: the list against itself, the walk of every word done all the same.
    {
        std::vector<double> times;
        std::size_t words = 0;
        for (int r = 0; r < 5; ++r) {
            QElapsedTimer clock;
            clock.start();
            words = learn::addedWords(searches, searches).size();
            times.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        std::printf("%-46s %10zu %10zu %12.1f\n", "ajouts (every word walked)", words, words,
                    median(times));
    }
    // A game against the club level, the person passing: each turn's feed asks the expert.
    libre::Game game(lexicon);
    game.start(11, {libre::Seat{true, libre::Level::Club}, libre::Seat{false, libre::Level::Club}});
    std::vector<double> times;
    for (int turn = 0; turn < 12 && !game.over(); ++turn) {
        game.playComputers();
        if (!game.humanToPlay())
            break;
        const libre::Game before = game;
        game.pass();
        QElapsedTimer clock;
        clock.start();
        learn::missedInLibre(before, game.turns().back(), searches, 0);
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::printf("a turn's missed words against the computer: %zu turns, median %.1f ms, slowest "
                "%.1f ms (off the interface thread)\n",
                times.size(), median(times),
                times.empty() ? 0.0 : *std::max_element(times.begin(), times.end()));
    return 0;
}
