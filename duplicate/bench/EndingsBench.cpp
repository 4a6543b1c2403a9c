// How numbered games end on the real word lists: games 1 to N played to their end (each turn's
// top laid, no answer), counted by the way they ended, under the draw rule of today or, with
// --first-rule, the rule of the first records. A game ended by the last guard against
// rejections shows a rule that keeps dealing the same few draws. Prints figures; asserts nothing.
#include "duplicate/Game.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QtConcurrent>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

// What one game yields. Each worker fills its own and returns it, so the totals are added up later
// on the main thread without a lock.
struct Ending {
    duplicate::Game::End end = duplicate::Game::End::None;
    int turns = 0;
    int rejections = 0;
    int mostInARow = 0;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int games = 1000;
    auto rule = duplicate::Game::DrawRule::Reshuffle;
    // Arguments come in any order, and the last number given wins. Text that atoi cannot read
    // gives 0, which is raised to 1 game.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--first-rule") == 0)
            rule = duplicate::Game::DrawRule::Append;
        else
            games = std::max(1, std::atoi(argv[i]));
    }
    std::shared_ptr<const dict::Lexicon> lexicon =
        dict::Lexicon::fromFolder(QStringLiteral(BRIVANE_GAME_DIR "/Os"));
    if (!lexicon) {
        std::fprintf(stderr, "no word lists in %s/Os: build the dict_files target\n",
                     BRIVANE_GAME_DIR);
        return 1;
    }
    std::vector<int> numbers(static_cast<std::size_t>(games));
    std::iota(numbers.begin(), numbers.end(), 1);
    QElapsedTimer clock;
    clock.start();
    // Blocks until every game is played, so the lambda may capture locals by reference. Results
    // keep the order of the numbers, whichever thread finishes first. Each call plays its own
    // Game; only the const word lists are shared.
    const QList<Ending> endings =
        QtConcurrent::blockingMapped<QList<Ending>>(numbers, [&](int number) {
            duplicate::Game game(lexicon);
            Ending e;
            auto count = [&](const QList<duplicate::Event>& events) {
                for (const duplicate::Event& event : events)
                    if (event.kind == duplicate::Event::Kind::Rejected)
                        ++e.rejections;
            };
            // The opening events are counted too, since the first draw of a numbered game can
            // already be rejected.
            count(game.startNumbered(std::uint32_t(number), rule));
            // Giving no answer moves the game on to its next draw or its end, so the loop stops
            // once the phase is no longer Thinking.
            while (game.phase() == duplicate::Game::Phase::Thinking)
                count(game.submitNothing());
            e.end = game.end();
            e.turns = int(game.turns().size());
            for (const duplicate::Turn& t : game.turns())
                e.mostInARow = std::max(e.mostInARow, int(t.rejected.size()));
            // Rejections that no finished turn holds are looked up here. A run that ends the game
            // is followed by no turn, so the loop above would miss it.
            e.mostInARow = std::max(e.mostInARow, int(game.rejectedSoFar().size()));
            return e;
        });
    int tiles = 0, noMove = 0, guard = 0, rejections = 0, mostInARow = 0;
    QList<int> guarded;
    // Index i holds game i + 1, which is how the guarded list gets its game numbers.
    for (int i = 0; i < endings.size(); ++i) {
        const Ending& e = endings[i];
        rejections += e.rejections;
        mostInARow = std::max(mostInARow, e.mostInARow);
        if (e.end == duplicate::Game::End::Tiles)
            ++tiles;
        else if (e.end == duplicate::Game::End::NoMove)
            ++noMove;
        else if (e.end == duplicate::Game::End::Rejections)
            ++guard, guarded << i + 1;
    }
    // The time is wall-clock time for the whole batch, not a sum over threads, and leaves out
    // loading the word lists.
    std::printf("numbered games 1 to %d, %s rule, %.1f s on %d threads\n", games,
                rule == duplicate::Game::DrawRule::Append ? "first (append)" : "reshuffle",
                double(clock.elapsed()) / 1000.0, QThreadPool::globalInstance()->maxThreadCount());
    std::printf("  ended by the tiles left      %5d\n", tiles);
    std::printf("  ended by a draw with no move %5d\n", noMove);
    std::printf("  ended by the rejection guard %5d", guard);
    // Names at most ten games. The first one opens the parenthesis and the next printf closes it:
    // 3 games end with ")", 12 with ", ...)", and with none neither is printed.
    for (int i = 0; i < std::min<qsizetype>(guarded.size(), 10); ++i)
        std::printf("%s%d", i ? ", " : "  (games ", guarded[i]);
    std::printf("%s\n", guarded.isEmpty() ? "" : guarded.size() > 10 ? ", ...)" : ")");
    std::printf("  rejected draws in all        %5d  (most in a row: %d)\n", rejections,
                mostInARow);
    return 0;
}
