// club_load [PLAYERS] [TURNS] [WINDOW_MS]: PLAYERS simulated players (300 by default) join a
// session of brivane-club on the loopback address and answer TURNS turns (20) of a real game
// at random moments within WINDOW_MS (2,500) after each draw, then the arbiter rings the bell:
// tops, lower moves, refused moves, changed answers, none, and late ones after the bell. For
// SQLite, then PostgreSQL (a throwaway cluster), it prints the answers acknowledged and stored,
// the ack latency (median, 95th, 99th percentiles), the time from the bell to the top reaching
// every player, and the server's CPU time and peak memory. A benchmark: it asserts nothing but
// acked = stored, and exits 1 when they differ.
#include "club/Store.h"
#include "club/tests/ClubHarness.h"
#include "dict/Lexicon.h"
#include "duplicate/Game.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

using clubtest::Client;

// Measures how a club server copes with a crowd of simulated players. `main` prepares a temporary
// data folder with a word list and hands it to `run`, once per database; `run` starts a server
// process, joins the players, plays the turns and fills a `Figures`, which `print` turns into
// text. Clients, timing and waiting share one Qt event loop, so a reply is seen when that loop is
// pumped. A local game with the same number supplies real moves and has to advance in step with
// the server's. The stored count is read straight from the database once the server has stopped.
struct Figures {
    qint64 acked = 0, stored = 0, mismatched = 0, late = 0, errors = 0;
    std::vector<double> latencies; // ms
    std::vector<double> topTimes;  // ms, the last player's per turn
    double cpuSeconds = 0, wallSeconds = 0;
    qint64 peakKb = 0;
};

// The value at the rounded position `p * (n - 1)` of the sorted list, with no interpolation; 0 for
// an empty list. With 20 values and p = 0.95, 18.05 + 0.5 truncates to index 18, the 19th
// smallest; p = 1.0 gives the maximum. The vector is taken by value because it is sorted here and
// the caller's order is left alone.
double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
}

// The server's CPU time (user + system) and peak resident memory, from /proc.
void processFigures(qint64 pid, Figures& f) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QString text = QString::fromLatin1(stat.readAll());
        // The second field is the command name in parentheses and may hold spaces or parentheses
        // itself, so the split begins after the last `)` and the space behind it. Index 0 is then
        // the third field of the line, and indexes 11 and 12 are the 14th and 15th, user and
        // system time in clock ticks.
        const QStringList fields = text.mid(text.lastIndexOf(u')') + 2).split(u' ');
        const double tick = double(::sysconf(_SC_CLK_TCK));
        f.cpuSeconds = (fields.value(11).toDouble() + fields.value(12).toDouble()) / tick;
    }
    // `VmHWM:` is followed by blanks, a number and `kB`; cutting the six-character label and
    // trimming leaves the number as the first word. A file that cannot be opened leaves its figure
    // at 0.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                f.peakKb = line.mid(6).trimmed().split(' ').value(0).toLongLong();
}

// One simulated player. `sent` holds just the answers still waiting for a reply, so an empty map
// means that nothing is in flight; `lastAcked` keeps the latest acknowledged answer of a turn, to
// compare with what the server shows in the end.
struct Player {
    std::unique_ptr<Client> client;
    int number = 0;
    QString token;
    std::map<QString, double> sent;   // id → when, in ms
    std::map<int, QString> lastAcked; // turn → "WORD COORD"
};

// Plays one whole session against `database` and adds what it measures to `f`. False when the
// server, a player's connection or the final opening of the database fails. True means that the
// figures were gathered, not that they agree: `main` judges that.
bool run(const QString& label, const QString& database, int players, int turns, int window,
         const QString& listName, const QString& dataFolder,
         std::shared_ptr<const dict::Lexicon> lexicon, Figures& f) {
    clubtest::ClubProcess server(dataFolder, database, {QStringLiteral("--list"), listName});
    QString why;
    if (!server.start(&why)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(label), qPrintable(why));
        return false;
    }
    Client arbiter;
    arbiter.open(server.url());
    // Sent as a double below because a QJsonValue cannot be built from a quint32 without
    // ambiguity. The shadow game starts from this same number, which is what makes its moves valid
    // for the server's draws.
    const quint32 game = 4242;
    auto r = arbiter.request({{"type", "create"},
                              {"arbiter", server.key()},
                              {"game", double(game)},
                              {"seconds", 600},
                              {"announce", true},
                              {"title", "Charge"}});
    const QString session = r->value("session").toString(), code = r->value("code").toString();
    std::vector<Player> ps(static_cast<std::size_t>(players));
    for (int i = 0; i < players; ++i) {
        ps[i].client = std::make_unique<Client>();
        if (!ps[i].client->open(server.url()))
            return false;
        r = ps[i].client->request({{"type", "join"},
                                   {"session", session},
                                   {"code", code},
                                   {"name", QStringLiteral("Joueur %1").arg(i + 1)}});
        ps[i].number = r->value("player").toInt();
        ps[i].token = r->value("token").toString();
    }
    // The same game alongside, to answer with its real moves.
    duplicate::Game shadow(lexicon);
    shadow.startNumbered(game);
    // A fixed seed: with the same players, turns and window, both databases get the same plan of
    // answers, so their figures can be compared.
    QRandomGenerator random(7);
    QElapsedTimer wall;
    wall.start();
    // Shared by the players across the turns, so an id such as `a17` is used once in the session.
    // The `a` keeps these ids apart from the `r1`, `r2`… that Client::request gives its own
    // messages.
    int idCounter = 0;
    for (int turn = 1; turn <= turns; ++turn) {
        // The game can end before the requested number of turns; the load then stops early and the
        // figures cover the turns played.
        if (shadow.phase() != duplicate::Game::Phase::Thinking)
            break;
        r = arbiter.request({{"type", turn == 1 ? "start" : "next"},
                             {"arbiter", server.key()},
                             {"session", session}});
        if (!r || r->value("type").toString() != QLatin1String("turn")) {
            std::fprintf(stderr, "%s: no turn %d\n", qPrintable(label), turn);
            break;
        }
        const std::vector<finder::Play>& moves = shadow.moves();
        QElapsedTimer clock;
        // Restarted for each turn, once the arbiter has its reply. Sending times and
        // acknowledgements are both read on this clock, which is why the turn waits for its
        // answers to be settled before it ends.
        clock.start();
        // Each player's plan: when, and what.
        struct Shot {
            qint64 at;
            int player;
            QString word, coord;
        };
        std::vector<Shot> shots, late;
        for (int i = 0; i < players; ++i) {
            // A draw from 0 to 99 picks the behaviour: 0–29 the first move of the list, 30–59 one
            // at random, 60–74 a made-up word, 75–84 two answers in a row, 85–92 none, 93–99 one
            // sent after the bell. When there are no moves, 0–59 fall through to the made-up word
            // and the rest send nothing.
            const int kind = int(random.bounded(100));
            auto moveText = [&](const finder::Play& p) {
                const core::Move m = finder::Finder::toMove(p);
                return std::make_pair(m.word, core::coordinateText(m.col, m.row, m.horizontal));
            };
            auto add = [&](std::vector<Shot>& to, qint64 at, const std::pair<QString, QString>& m) {
                to.push_back({at, i, m.first, m.second});
            };
            const qint64 at = random.bounded(window);
            if (kind < 30 && !moves.empty())
                add(shots, at, moveText(moves.front()));
            else if (kind < 60 && !moves.empty())
                add(shots, at, moveText(moves[random.bounded(int(moves.size()))]));
            else if (kind < 75)
                add(shots, at, {QStringLiteral("ZQXW"), QStringLiteral("H8")});
            else if (kind < 85 && !moves.empty()) {
                // A changed answer: with `at` = 1,000 the first goes out at 500 ms and its
                // replacement at 1,000 ms. The second acknowledgement then overwrites the first in
                // `lastAcked`.
                add(shots, at / 2, moveText(moves[random.bounded(int(moves.size()))]));
                add(shots, at, moveText(moves.front()));
            } else if (kind < 93)
                continue; // no answer
            else if (!moves.empty())
                add(late, 0, moveText(moves.front()));
        }
        // The firing loop stops at the first shot that is not yet due, so it needs them in order
        // of time.
        std::sort(shots.begin(), shots.end(),
                  [](const Shot& a, const Shot& b) { return a.at < b.at; });
        auto fire = [&](const Shot& s) {
            Player& p = ps[std::size_t(s.player)];
            const QString id = QStringLiteral("a%1").arg(++idCounter);
            // Noted before the send, so that the latency includes writing the message, and kept as
            // fractional milliseconds because an acknowledgement can take less than one.
            p.sent[id] = double(clock.nsecsElapsed()) / 1e6;
            p.client->send({{"type", "answer"},
                            {"id", id},
                            {"session", session},
                            {"token", p.token},
                            {"turn", turn},
                            {"word", s.word},
                            {"coord", s.coord}});
        };
        // Takes the replies to answers out of the players' queues and counts each as acknowledged,
        // too late or another error. Messages without a known id, such as the `top` sent to the
        // players, stay queued for the scan after the bell.
        auto drain = [&] {
            for (Player& p : ps) {
                auto& q = p.client->received();
                for (auto it = q.begin(); it != q.end();) {
                    const QString id = it->value("id").toString();
                    const auto sent = p.sent.find(id);
                    if (sent == p.sent.end()) {
                        ++it;
                        continue;
                    }
                    if (it->value("type").toString() == QLatin1String("ack")) {
                        ++f.acked;
                        f.latencies.push_back(double(clock.nsecsElapsed()) / 1e6 - sent->second);
                        p.lastAcked[turn] =
                            it->value("word").toString() + u' ' + it->value("coord").toString();
                    } else if (it->value("code").toString() == QLatin1String("too-late")) {
                        ++f.late;
                    } else {
                        ++f.errors;
                    }
                    // Forgetting the id both marks the answer as settled and keeps it from being
                    // counted twice.
                    p.sent.erase(sent);
                    it = q.erase(it);
                }
            }
        };
        std::size_t next = 0;
        // Planned times stop at `window - 1`, so the extra 200 ms leaves room to fire the last
        // ones. Event handling is limited to about 2 ms a pass, to get back quickly to shots that
        // have come due.
        while (clock.elapsed() < window + 200) {
            while (next < shots.size() && shots[next].at <= clock.elapsed())
                fire(shots[next++]);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            drain();
        }
        // Answers sent in time must be settled before the bell rings; otherwise the server could
        // turn some down as late and the counts would mix the two kinds.
        clubtest::waitFor(
            [&] {
                drain();
                return std::all_of(ps.begin(), ps.end(),
                                   [](const Player& p) { return p.sent.empty(); });
            },
            30000);
        // The bell, then the top to everyone.
        const qint64 bell = clock.elapsed();
        // Sent without waiting for a reply, so that the late answers leave right behind the bell.
        // They travel on other connections, so their order of arrival is not fixed here; `drain`
        // counts them by the reply they get.
        arbiter.send({{"type", "bell"}, {"arbiter", server.key()}, {"session", session}});
        for (const Shot& s : late)
            fire(s);
        // Marks who has seen the top. `last` moves on each time another player is marked, so it
        // ends at the slowest one: bell at 2,700 and last mark at 2,745 give 45 ms.
        std::vector<bool> got(ps.size(), false);
        qint64 last = bell;
        clubtest::waitFor(
            [&] {
                bool all = true;
                for (std::size_t i = 0; i < ps.size(); ++i) {
                    if (!got[i])
                        for (const QJsonObject& m : ps[i].client->received())
                            if (m.value("type").toString() == QLatin1String("top")) {
                                got[i] = true;
                                last = clock.elapsed();
                            }
                    all = all && got[i];
                }
                return all;
            },
            60000);
        f.topTimes.push_back(double(last - bell));
        // The late answers are still in flight; their replies must be taken out before the queues
        // are cleared below.
        clubtest::waitFor(
            [&] {
                drain();
                return std::all_of(ps.begin(), ps.end(),
                                   [](const Player& p) { return p.sent.empty(); });
            },
            30000);
        // A `top` left in a queue would be taken for the next turn's and stop that measurement at
        // once.
        for (Player& p : ps)
            p.client->received().clear();
        arbiter.received().clear();
        // Closes the turn in the shadow game without an answer, so that its next list of moves
        // matches the draw the server gives on `next`.
        shadow.submitNothing();
    }
    f.wallSeconds = double(wall.elapsed()) / 1000.0;
    // What the server kept: every acknowledged answer stored, the last one of each turn shown.
    const auto [status, body] =
        clubtest::httpGet(server.http() + "/api/v1/sessions/" + session + "/results");
    const QJsonObject results = QJsonDocument::fromJson(body).object();
    for (const QJsonValue& t : results.value("turns").toArray()) {
        const int turn = t.toObject().value("turn").toInt();
        for (const QJsonValue& v : t.toObject().value("answers").toArray()) {
            const QJsonObject a = v.toObject();
            // Counts on the server numbering players from 1 in the order they joined, so that
            // player 1 is `ps[0]`.
            const Player& p = ps[std::size_t(a.value("player").toInt() - 1)];
            const auto it = p.lastAcked.find(turn);
            const QString shown = a.value("word").isNull() ? QString()
                                                           : a.value("word").toString() + u' ' +
                                                                 a.value("coord").toString();
            // A null word and a turn without an acknowledgement both become an empty string, so
            // they match. Otherwise word and coordinate must be equal, as in `ZQXW H8`.
            if ((it == p.lastAcked.end() ? QString() : it->second) != shown)
                ++f.mismatched;
        }
    }
    // Must come before `terminate`: the process's entry in /proc disappears with it.
    processFigures(server.pid(), f);
    arbiter.request({{"type", "end"}, {"arbiter", server.key()}, {"session", session}});
    ps.clear();
    // Waits for the server to exit, so that the count below reads the database after its last
    // write.
    server.terminate();
    club::Store store;
    QString error;
    if (!store.open(database, &error)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(label), qPrintable(error));
        return false;
    }
    // Adds 1 for each event of kind `answer`. If the events cannot be read the count stays 0,
    // which differs from the acknowledged total as soon as there was one.
    for (const QJsonObject& e : store.events(session).value_or(QList<QJsonObject>()))
        f.stored += e.value("e").toString() == QLatin1String("answer");
    (void)status;
    return true;
}

void print(const QString& label, int players, int turns, const Figures& f) {
    std::printf("%-10s %d players x %d turns: %lld answers acked, %lld stored, %lld shown wrong, "
                "%lld too late, %lld other errors\n",
                qPrintable(label), players, turns, f.acked, f.stored, f.mismatched, f.late,
                f.errors);
    std::printf("%-10s ack latency median %.1f ms, p95 %.1f ms, p99 %.1f ms, max %.1f ms\n",
                qPrintable(label), percentile(f.latencies, 0.5), percentile(f.latencies, 0.95),
                percentile(f.latencies, 0.99), percentile(f.latencies, 1.0));
    std::printf("%-10s bell to top at every player: median %.0f ms, max %.0f ms\n",
                qPrintable(label), percentile(f.topTimes, 0.5), percentile(f.topTimes, 1.0));
    std::printf("%-10s server CPU %.1f s over %.1f s, peak memory %.1f MB\n", qPrintable(label),
                f.cpuSeconds, f.wallSeconds, double(f.peakKb) / 1024.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // --web: the same load with players that act as the web page does (reconnects included),
    // run by the clients' own load program.
    if (argc > 1 && QByteArray(argv[1]) == "--web") {
        QStringList rest;
        for (int i = 2; i < argc; ++i)
            rest << QString::fromLocal8Bit(argv[i]);
        QProcess web;
        // The child writes straight to this program's own output, so its report appears as it is
        // made.
        web.setProcessChannelMode(QProcess::ForwardedChannels);
        web.start(QStringLiteral(BRIVANE_CLUB_LOAD_WEB), rest);
        if (!web.waitForStarted()) {
            std::fprintf(stderr, "club_load: %s did not start\n", BRIVANE_CLUB_LOAD_WEB);
            return 1;
        }
        // -1 removes QProcess's default limit of 30 seconds, which a load run can easily exceed.
        web.waitForFinished(-1);
        return web.exitStatus() == QProcess::NormalExit ? web.exitCode() : 1;
    }
    // `atoi` gives 0 for text that is not a number, and the clamp raises that to the minimum:
    // `abc` means 1 player, and 5000 means 1,000.
    const int players = argc > 1 ? std::clamp(atoi(argv[1]), 1, 1000) : 300;
    const int turns = argc > 2 ? std::clamp(atoi(argv[2]), 1, 40) : 20;
    const int window = argc > 3 ? std::clamp(atoi(argv[3]), 200, 60000) : 2500;
    // Holds the word list and the SQLite file, and is deleted when `main` returns, after both
    // runs.
    QTemporaryDir data;
    // The real word list, imported into the data folder under a name of its own.
    const QString list = QDir(data.path()).filePath(QStringLiteral("lists/bench/Os"));
    QDir().mkpath(list);
    // The game folder's list, or another folder of the fourteen files (a build without one).
    const QString from =
        qEnvironmentVariable("BRIVANE_LOAD_LIST", QStringLiteral(BRIVANE_GAME_DIR "/Os"));
    const QDir source(from);
    for (const QString& name : source.entryList(QDir::Files))
        QFile::copy(source.filePath(name), QDir(list).filePath(name));
    std::shared_ptr<const dict::Lexicon> lexicon = dict::Lexicon::fromFolder(list);
    // Also catches a failed or incomplete copy that leaves no usable list. Exit code 2 sets this
    // apart from the 1 of figures that differ.
    if (!lexicon) {
        std::fprintf(stderr, "club_load: no word list in %s\n", qPrintable(from));
        return 2;
    }
    int status = 0;
    {
        Figures f;
        const QString db = QStringLiteral("sqlite:") + data.filePath(QStringLiteral("load.sqlite"));
        if (run(QStringLiteral("SQLite"), db, players, turns, window, QStringLiteral("bench"),
                data.path(), lexicon, f))
            print(QStringLiteral("SQLite"), players, turns, f);
        // Answers shown wrong count as a failure too. With `|=`, a failure here survives a good
        // PostgreSQL run.
        status |= f.acked != f.stored || f.mismatched;
    }
    clubtest::Postgres pg;
    bool missing = false;
    const QString problem = pg.start(&missing);
    // A cluster that cannot be started is reported and skipped, and the exit code is then SQLite's
    // alone.
    if (!problem.isEmpty()) {
        std::printf("PostgreSQL skipped: %s\n", qPrintable(problem));
        return status;
    }
    const auto url = pg.createDatabase(QStringLiteral("load"));
    Figures f;
    if (url && run(QStringLiteral("PostgreSQL"), *url, players, turns, window,
                   QStringLiteral("bench"), data.path(), lexicon, f))
        print(QStringLiteral("PostgreSQL"), players, turns, f);
    status |= f.acked != f.stored || f.mismatched;
    return status;
}
