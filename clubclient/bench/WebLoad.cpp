// A benchmark, not a test: club_load's players as the web page runs them. Each simulated player
// is the game's own client (clubclient::Player, the same messages as the page: join, an answer
// sent at once and again on each change, back with its token after a drop, the results fetched
// on coming back); some drop their connection mid-turn and come back by themselves. Prints the
// answers acknowledged against those the server shows, the ack latency, the reconnections and
// the time from the bell to the top at every player.
//   club_load_web [PLAYERS=300] [TURNS=20] [WINDOW_MS=2500]
#include "clubclient/Arbiter.h"
#include "clubclient/Player.h"
#include "clubclient/tests/ClubServer.h"
#include "dict/Lexicon.h"
#include "duplicate/Game.h"
#include "duplicate/Tiles.h"
#include "finder/Finder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

namespace {

// Takes the nearest rank in a sorted copy, which is why `v` comes by value. With 10 values, p =
// 0.95 gives 0.95 * 9 + 0.5 = 9.05, so index 9, the largest; p = 0.5 gives index 5. An empty list
// gives 0.
double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
}

// One simulated player with what the run remembers about it. A `sentAt` of -1 means that no send
// is being timed; `lastAcked` is kept for the whole run, to be compared with the server's results
// at the end.
struct Sim {
    std::unique_ptr<clubclient::Player> player;
    qint64 sentAt = -1;               // when the last answer went, on the run's clock
    std::map<int, QString> lastAcked; // turn → "WORD COORD"
    int drops = 0;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // `atoi` gives 0 for a word that is not a number, and the clamp then raises it to the lower
    // bound.
    const int players = argc > 1 ? std::clamp(atoi(argv[1]), 1, 1000) : 300;
    const int turns = argc > 2 ? std::clamp(atoi(argv[2]), 1, 40) : 20;
    const int window = argc > 3 ? std::clamp(atoi(argv[3]), 200, 60000) : 2500;
    std::shared_ptr<const dict::Lexicon> lexicon =
        dict::Lexicon::fromFolder(QStringLiteral(BRIVANE_GAME_DIR "/Os"));
    if (!lexicon) {
        std::fprintf(stderr, "club_load_web: no word list in the game folder\n");
        return 2;
    }
    clubtest::RunningServer server;
    if (!server.start()) {
        std::fprintf(stderr, "club_load_web: brivane-club did not start\n");
        return 1;
    }
    clubclient::Arbiter arbiter;
    arbiter.connectTo(server.address(), server.server.key());
    (void)QTest::qWaitFor([&] { return arbiter.connected(); }, 5000);
    // The same number goes to the server's session and to the shadow game below: the answers are
    // picked from the shadow's moves, so both have to play the same game.
    const std::uint32_t game = 4242;
    clubclient::SessionSettings s;
    s.game = int(game);
    s.seconds = 600; // the bell ends each turn, once every planned answer is in
    s.title = QStringLiteral("Charge web");
    arbiter.create(s);
    (void)QTest::qWaitFor([&] { return !arbiter.code().isEmpty(); }, 5000);

    QElapsedTimer clock;
    clock.start();
    // Sized once and never grown: the handlers below hold references to its elements, which a
    // reallocation would leave dangling.
    std::vector<Sim> sims(static_cast<std::size_t>(players));
    std::vector<double> latencies;
    long long acked = 0, errors = 0, late = 0;
    for (int i = 0; i < players; ++i) {
        Sim& sim = sims[std::size_t(i)];
        sim.player = std::make_unique<clubclient::Player>();
        // Pauses of 300 to 999 ms, drawn for each player, spread the returns instead of bringing
        // everyone back at the same instant.
        sim.player->setRetryMs(300 + int(QRandomGenerator::global()->bounded(700)));
        QObject::connect(sim.player.get(), &clubclient::Player::acknowledgedAnswer,
                         [&sim, &latencies, &acked, &clock](const clubclient::Ack& a) {
                             ++acked;
                             // Only a timed send gives a latency. Clearing `sentAt` afterwards
                             // keeps a further ack from being measured against the same send.
                             if (sim.sentAt >= 0)
                                 latencies.push_back(double(clock.elapsed() - sim.sentAt));
                             sim.sentAt = -1;
                             sim.lastAcked[a.turn] = a.word + u' ' + a.coord;
                         });
        QObject::connect(sim.player.get(), &clubclient::Player::failed,
                         [&errors, &late](const QString& code, const QString&) {
                             // An answer that misses the bell is counted apart from the other
                             // errors.
                             code == u"too-late" ? ++late : ++errors;
                         });
        // Each join is awaited before the next one starts, so that the numbers follow the index:
        // the check at the end takes player n to be `sims[n - 1]`.
        sim.player->join(server.address(), arbiter.session(), arbiter.code(),
                         QStringLiteral("Web %1").arg(i + 1));
        // Joined in turn, as phones do when a room fills.
        (void)QTest::qWaitFor([&] { return sim.player->number() > 0; }, 10000);
    }

    // A local copy of the game that supplies the moves playable at each turn, which the players'
    // messages do not carry.
    duplicate::Game shadow(lexicon);
    shadow.startNumbered(game);
    // A fixed seed: the same arguments plan the same answers on each run. The retry pauses come
    // from the global generator and still vary.
    QRandomGenerator random(11);
    std::vector<double> topTimes;
    int reconnections = 0, played = 0;
    for (int turn = 1; turn <= turns && shadow.phase() == duplicate::Game::Phase::Thinking;
         ++turn) {
        // The first turn is opened by `start`, the following ones by `next`.
        turn == 1 ? arbiter.start() : arbiter.next();
        if (!QTest::qWaitFor(
                [&] {
                    // Phase and number are both needed: after the last top a player still holds
                    // the former turn until the new message comes.
                    return std::all_of(sims.begin(), sims.end(), [turn](const Sim& m) {
                        return m.player->phase() == clubclient::Player::Phase::Thinking &&
                               m.player->turn().turn == turn;
                    });
                },
                30000)) {
            // The turns stop here, but those already played are still compared and reported.
            std::fprintf(stderr, "club_load_web: turn %d did not reach everyone\n", turn);
            break;
        }
        ++played;
        const std::vector<finder::Play>& moves = shadow.moves();
        auto text = [](const finder::Play& p) {
            const core::Move m = finder::Finder::toMove(p);
            return std::make_pair(m.word, core::coordinateText(m.col, m.row, m.horizontal));
        };
        // One planned action: who does it, and when in milliseconds from the start of the turn.
        struct Step {
            qint64 at;
            int who;
            QString word, coord; // empty word: the connection drops
        };
        std::vector<Step> steps;
        for (int i = 0; i < players; ++i) {
            // Out of 100 draws, on average 30 give the first move of the list, 25 a random one, 10
            // the fixed word ZQXW, 15 an answer changed twice, 12 a drop between two answers and 8
            // nothing.
            const int kind = int(random.bounded(100));
            const qint64 at = random.bounded(window);
            // With no move to pick from, the fixed word stands in, so that a player meant to
            // answer still sends something.
            auto any = [&] {
                return moves.empty() ? std::make_pair(QStringLiteral("ZQXW"), QStringLiteral("H8"))
                                     : text(moves[random.bounded(int(moves.size()))]);
            };
            auto top = [&] { return moves.empty() ? any() : text(moves.front()); };
            if (kind < 30) {
                auto [w, c] = top();
                steps.push_back({at, i, w, c});
            } else if (kind < 55) {
                auto [w, c] = any();
                steps.push_back({at, i, w, c});
            } else if (kind < 65) {
                steps.push_back({at, i, QStringLiteral("ZQXW"), QStringLiteral("H8")});
            } else if (kind < 80) {
                // Typed, changed, changed again: each change is sent, the last one counts.
                auto [w1, c1] = any();
                auto [w2, c2] = any();
                auto [w3, c3] = top();
                // With `at` = 1200 the three answers leave at 400, 600 and 1200 ms.
                steps.push_back({at / 3, i, w1, c1});
                steps.push_back({at / 2, i, w2, c2});
                steps.push_back({at, i, w3, c3});
            } else if (kind < 92) {
                // The network drops after the answer; a change made on coming back.
                auto [w1, c1] = any();
                auto [w2, c2] = top();
                // The last answer leaves at least 1500 ms after the drop, longer than the longest
                // retry pause. With `at` = 1200: answer at 400, drop at 600, change at max(1200,
                // 2100) = 2100 ms. Steps may therefore fall after the window's end.
                steps.push_back({at / 3, i, w1, c1});
                steps.push_back({at / 2, i, QString(), QString()});
                steps.push_back({std::max<qint64>(at, at / 2 + 1500), i, w2, c2});
            }
            // else: no answer
        }
        // The plan was built player by player; the loop below reads it in order of time and only
        // looks at the next step.
        std::sort(steps.begin(), steps.end(),
                  [](const Step& a, const Step& b) { return a.at < b.at; });
        QElapsedTimer turnClock;
        turnClock.start();
        std::size_t next = 0;
        const qint64 end = steps.empty() ? 0 : steps.back().at;
        while (next < steps.size() || turnClock.elapsed() < end) {
            // Plays every step already due, so a slow pass catches up instead of pushing the rest
            // of the plan back.
            while (next < steps.size() && steps[next].at <= turnClock.elapsed()) {
                const Step& st = steps[next++];
                Sim& sim = sims[std::size_t(st.who)];
                if (st.word.isEmpty()) {
                    // Only the cut is made here: the player's own retry timer brings it back while
                    // the loop runs on.
                    sim.player->dropConnection();
                    ++sim.drops;
                    ++reconnections;
                } else {
                    // Timed only when it leaves at once: one given while away goes on coming back.
                    sim.sentAt = sim.player->connected() ? clock.elapsed() : -1;
                    sim.player->answer(st.word, st.coord);
                }
            }
            // Players, arbiter and sockets all live on this thread: without this call no message
            // would move between two steps. The 2 ms limit keeps the steps close to their times.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        }
        // Everyone back and every answer acknowledged before the bell.
        (void)QTest::qWaitFor(
            [&] {
                return std::all_of(sims.begin(), sims.end(), [](const Sim& m) {
                    // Comparing words and places, not just the presence of an ack, matters for a
                    // changed answer: the ack of its first version must not end the wait. A player
                    // who gave nothing only has to be connected.
                    const auto& given = m.player->given();
                    const auto& ack = m.player->acknowledged();
                    return m.player->connected() && (!given || (ack && ack->word == given->word &&
                                                                ack->coord == given->coord));
                });
            },
            30000);
        const qint64 bell = clock.elapsed();
        arbiter.bell();
        qint64 last = bell;
        (void)QTest::qWaitFor(
            [&] {
                // The wait ends with the slowest player, so `last - bell` is the time for the
                // whole room and not an average.
                const bool all = std::all_of(sims.begin(), sims.end(), [turn](const Sim& m) {
                    return !m.player->tops().isEmpty() && m.player->tops().back().turn == turn;
                });
                if (all)
                    last = clock.elapsed();
                return all;
            },
            60000);
        topTimes.push_back(double(last - bell));
        // Ends the shadow's turn without an answer, so that its moves are those of the next turn
        // when the loop opens it on the server.
        shadow.submitNothing();
    }

    // What the server shows against what each player had acknowledged last.
    QJsonObject results;
    bool got = false;
    // The results come through a callback that runs during the wait below; `got` tells that they
    // are in.
    arbiter.fetchResults([&](const QJsonObject& r) {
        results = r;
        got = true;
    });
    (void)QTest::qWaitFor([&] { return got; }, 30000);
    long long shown = 0, wrong = 0;
    for (const QJsonValue& t : results.value(u"turns").toArray()) {
        const int turn = t.toObject().value(u"turn").toInt();
        for (const QJsonValue& v : t.toObject().value(u"answers").toArray()) {
            const QJsonObject a = v.toObject();
            // Player numbers start at 1, the vector at 0.
            const Sim& sim = sims[std::size_t(a.value(u"player").toInt() - 1)];
            const auto it = sim.lastAcked.find(turn);
            // A null word and an empty one both become an empty string, which is also what a
            // player without any ack for the turn is compared as.
            const QString answer =
                a.value(u"word").isNull() || a.value(u"word").toString().isEmpty()
                    ? QString()
                    : a.value(u"word").toString() + u' ' + a.value(u"coord").toString();
            shown += !answer.isEmpty();
            // Counts differences both ways: with "PAIES H4" acknowledged last, another word,
            // another place or a blank shown by the server adds one, and so does an answer shown
            // that was never acknowledged.
            wrong += (it == sim.lastAcked.end() ? QString() : it->second) != answer;
        }
    }
    std::printf(
        "web players %d x %d turns: %lld answers acked, %lld last answers shown, %lld shown "
        "otherwise than last acked, %lld too late, %lld other errors, %d connections "
        "dropped and taken up again\n",
        players, played, acked, shown, wrong, late, errors, reconnections);
    // The 1.0 percentile is the last value of the sorted list, the slowest turn.
    std::printf(
        "ack latency median %.1f ms, p95 %.1f ms, p99 %.1f ms; bell to top at every player: "
        "median %.0f ms, max %.0f ms\n",
        percentile(latencies, 0.5), percentile(latencies, 0.95), percentile(latencies, 0.99),
        percentile(topTimes, 0.5), percentile(topTimes, 1.0));
    arbiter.end();
    // Lets the event loop send the end message before everything is taken down.
    QTest::qWait(200);
    // The players go while the counters their handlers refer to still exist: those were declared
    // after `sims` and would be destroyed before it.
    sims.clear();
    // Only a mismatch with the acknowledged answers fails the run; late answers and other errors
    // are just printed.
    return wrong == 0 ? 0 : 1;
}
