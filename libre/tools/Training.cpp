// Self-play games on the thread pool, timed, and the leaves they show.
#include "libre/tools/Training.h"

#include <QElapsedTimer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <atomic>
#include <numeric>

namespace libre {

void collectLeaves(const Game& game, LeaveFit& fit) {
    const QList<Turn>& turns = game.turns();
    for (qsizetype i = 0; i < turns.size(); ++i) {
        const Turn& t = turns[i];
        QString used;
        if (t.kind == Turn::Kind::Move)
            used = t.move.tiles;
        else if (t.kind == Turn::Kind::Exchange)
            used = t.exchanged;
        else
            continue;
        // Only while the bag still fills the rack and the game goes on to the player's next turn.
        const int drawn = int(used.size());
        // With 7 tiles in the bag, a turn that uses 7 leaves 0 and is skipped, while one that uses
        // 6 leaves 1 and counts.
        if (t.bag - drawn < 1)
            continue;
        // Matched by seat, not by a fixed step; a seat's last turn finds no later one and adds
        // nothing.
        qsizetype next = i + 1;
        while (next < turns.size() && turns[next].seat != t.seat)
            ++next;
        if (next >= turns.size())
            continue;
        const std::optional<QString> leave = core::without(t.rack, used);
        if (!leave)
            continue;
        const Turn& n = turns[next];
        // A next turn that is not a move counts as 0 points, so weak leaves are not left out of
        // the data.
        fit.add(core::countsOf(*leave), n.kind == Turn::Kind::Move ? n.move.points : 0);
    }
}

SelfPlayResult playSelfPlay(const dict::Lexicon&, std::shared_ptr<const dict::Lexicon> shared,
                            std::shared_ptr<const Leaves> leaves, std::uint32_t seed, Level first,
                            Level second, bool collect) {
    SelfPlayResult result;
    result.levels = {first, second};
    Game game(std::move(shared), std::move(leaves));
    game.start(seed, {Seat{false, first}, Seat{false, second}});
    QElapsedTimer clock;
    while (game.computerToPlay()) {
        // Read before the move, since playing it can change whose turn it is.
        const int seat = game.toPlay();
        clock.start();
        game.playComputer();
        result.msPerMove[seat].push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    result.scores = game.scores();
    if (collect) {
        // Each game fills its own fit, so games on different threads share none; without collect
        // the pointer stays null.
        result.fit = std::make_shared<LeaveFit>();
        collectLeaves(game, *result.fit);
    }
    return result;
}

std::vector<SelfPlayResult> playMany(std::shared_ptr<const dict::Lexicon> lexicon,
                                     std::shared_ptr<const Leaves> leaves, int games,
                                     std::uint32_t firstSeed, Level a, Level b, bool collect,
                                     int threads, const std::function<void(int)>& done) {
    // A pool of its own keeps the thread limit off Qt's global pool.
    QThreadPool pool;
    pool.setMaxThreadCount(std::max(1, threads));
    std::vector<int> indices(std::size_t(std::max(0, games)));
    std::iota(indices.begin(), indices.end(), 0);
    std::atomic<int> finished{0};
    // Results come back in index order, whichever game ends first. The call blocks until all are
    // done, so the captured references stay valid.
    return QtConcurrent::blockingMapped<std::vector<SelfPlayResult>>(&pool, indices, [&](int i) {
        // Odd games swap the seats: game 1 seats b first, so its scores.at(0) belongs to b; levels
        // tells which.
        const bool swapped = i % 2 == 1;
        SelfPlayResult r = playSelfPlay(*lexicon, lexicon, leaves, firstSeed + std::uint32_t(i),
                                        swapped ? b : a, swapped ? a : b, collect);
        // Workers can call this at the same time, so done must be thread-safe; it gets the number
        // of games finished, not the game's index, and 5 may arrive before 4.
        if (done)
            done(++finished);
        return r;
    });
}

} // namespace libre
