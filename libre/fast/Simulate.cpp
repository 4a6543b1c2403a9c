// The champion's simulation (see Simulate.h).
#include "libre/fast/Simulate.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

namespace libre::fast {

namespace {

// One draw of the unseen tiles: the opponent's rack, then the bag in the order it is drawn.
struct Draw {
    Counts opponent{};
    std::array<std::uint8_t, 102> bag{};
    int bagSize = 0;
};

// The rest of the game from `board` once the candidate is played, both sides static: the final
// spread for the player, `lead` included. `reply` gets the opponent's first move.
struct Outcome {
    double spread = 0;
    double win = 0; // 1, 0.5 or 0 at the end; a chance when the playout stopped before it
};

// A playout stopped with `bag` tiles still to draw ends on an estimate: the spread and both
// leaves' values. Measured over 20,000 static games (`libre_bench uncertainty`), the final spread
// differs from it by about `tempo(bag)` in favour of the player to move, who has a turn in hand,
// with a standard deviation of about `uncertainty(bag)`: 31 points with one tile in the bag, 55
// with 20, 81 with 50, 104 with 80.
double tempo(int bag) {
    return std::min(21.0, 12.5 + 1.5 * bag);
}

double uncertainty(int bag) {
    return std::sqrt(900.0 + 115.0 * bag);
}

} // namespace

StoppedPlayout stoppedPlayout(double spread, double leaves, bool playerToMove, int bag) {
    const double estimate = spread + leaves + (playerToMove ? 1 : -1) * tempo(bag);
    const double z = estimate / uncertainty(bag);
    return {estimate, 0.5 * std::erfc(-z / std::sqrt(2.0))};
}

namespace {

Outcome playOut(const dict::Lexicon& lexicon, Board board, Counts mine, const Draw& draw,
                const StaticChoice& candidate, int lead, int scoreless, int plies,
                const LeaveTable& leaves, Move& reply) {
    Counts racks[2] = {mine, draw.opponent};
    int sizes[2] = {sizeOf(mine), sizeOf(draw.opponent)};
    std::uint8_t bag[110];
    int bagSize = draw.bagSize;
    std::memcpy(bag, draw.bag.data(), std::size_t(bagSize));
    int front = 0;
    int scores[2] = {lead, 0};
    auto drawTiles = [&](int p) {
        while (sizes[p] < 7 && front < bagSize) {
            ++racks[p][bag[front++]];
            ++sizes[p];
        }
    };
    const auto& values = tileValues();
    int p = 0;
    StaticChoice c = candidate;
    reply = Move{};
    for (int turn = 0;; ++turn) {
        if (plies > 0 && turn > plies && front < bagSize) {
            // Stopped with tiles still in the bag: the spread and what each rack is worth, and
            // the chance that it holds.
            const StoppedPlayout s = stoppedPlayout(scores[0] - scores[1],
                                                    leaves.value(racks[0]) - leaves.value(racks[1]),
                                                    p == 0, bagSize - front);
            return {s.spread, s.win};
        }
        if (turn > 0) {
            int face = 0;
            for (int t = 1; t < 27; ++t)
                face += racks[1 - p][std::size_t(t)] * values[std::size_t(t)];
            c = staticChoice(lexicon, board, racks[p], bagSize - front, face, leaves);
        }
        const int points = c.kind == StaticChoice::Kind::Move ? c.move.points : 0;
        if (c.kind == StaticChoice::Kind::Move) {
            if (turn == 1)
                reply = c.move;
            board.lay(c.move, lexicon);
            const Counts used = c.move.used();
            for (int t = 0; t < 27; ++t)
                racks[p][std::size_t(t)] =
                    std::uint8_t(racks[p][std::size_t(t)] - used[std::size_t(t)]);
            sizes[p] -= c.move.tilesLaid;
            scores[p] += points;
            drawTiles(p);
        } else if (c.kind == StaticChoice::Kind::Exchange) {
            // The tiles put back go to the end of the bag: a playout needs no shuffle.
            racks[p] = c.kept;
            sizes[p] -= sizeOf(c.back);
            drawTiles(p);
            std::memmove(bag, bag + front, std::size_t(bagSize - front));
            bagSize -= front;
            front = 0;
            for (int t = 0; t < 27; ++t)
                for (int n = 0; n < c.back[std::size_t(t)]; ++n)
                    bag[bagSize++] = std::uint8_t(t);
        }
        scoreless = points == 0 ? scoreless + 1 : 0;
        const bool out = sizes[p] == 0 && front == bagSize;
        if (out || scoreless >= 6) {
            int others = 0;
            for (int s = 0; s < 2; ++s) {
                int v = 0;
                for (int t = 1; t < 27; ++t)
                    v += racks[s][std::size_t(t)] * values[std::size_t(t)];
                scores[s] -= v;
                others += v;
            }
            if (out)
                scores[p] += others;
            const int spread = scores[0] - scores[1];
            return {double(spread), spread > 0 ? 1.0 : spread == 0 ? 0.5 : 0.0};
        }
        p = 1 - p;
    }
}

// Whether a rack holds the tiles `m` takes, a blank standing in for any letter it lacks.
bool canPlay(const Counts& rack, const Move& m) {
    const Counts used = m.used();
    int missing = used[0];
    for (int t = 1; t < 27; ++t)
        missing += std::max(0, int(used[std::size_t(t)]) - int(rack[std::size_t(t)]));
    return missing <= rack[0];
}

} // namespace

Simulation simulate(const dict::Lexicon& lexicon, const Board& board, const Counts& rack,
                    const Counts& unseen, int bag, int lead, int scoreless,
                    const LeaveTable& leaves, std::mt19937& random,
                    const SimulationSettings& settings) {
    Simulation sim;
    // The candidates: the best moves by equity, and the best exchange while the bag allows one.
    RackLeaves rl;
    leaves.prepare(rack, rl);
    TopK top(std::clamp(settings.candidates, 1, 64));
    bestMoves(lexicon, board, rack, rl, rl.value.data(), top);
    for (int i = 0; i < top.size; ++i) {
        Candidate c;
        c.choice.kind = StaticChoice::Kind::Move;
        c.choice.move = top.moves[std::size_t(i)];
        c.choice.equity = top.equity[std::size_t(i)];
        const Counts used = c.choice.move.used();
        for (int t = 0; t < 27; ++t)
            c.choice.kept[std::size_t(t)] =
                std::uint8_t(rack[std::size_t(t)] - used[std::size_t(t)]);
        sim.candidates.push_back(c);
    }
    if (settings.forced.length) {
        const Move& f = settings.forced;
        const bool listed =
            std::any_of(sim.candidates.begin(), sim.candidates.end(), [&](const Candidate& c) {
                const Move& m = c.choice.move;
                return m.dir == f.dir && m.line == f.line && m.start == f.start &&
                       m.length == f.length && m.blanks == f.blanks && m.word == f.word;
            });
        if (!listed) {
            Candidate c;
            c.choice.kind = StaticChoice::Kind::Move;
            c.choice.move = f;
            const Counts used = f.used();
            for (int t = 0; t < 27; ++t)
                c.choice.kept[std::size_t(t)] =
                    std::uint8_t(rack[std::size_t(t)] - used[std::size_t(t)]);
            c.choice.equity = f.points + leaves.value(c.choice.kept);
            sim.candidates.push_back(c);
        }
    }
    const StaticChoice alone = staticChoice(lexicon, board, rack, bag, 0, leaves);
    if (alone.kind != StaticChoice::Kind::Move) {
        Candidate c;
        c.choice = alone;
        sim.candidates.push_back(c);
    } else if (bag >= 7) {
        // The best exchange, weighed like the others.
        int best = -1;
        for (int i = 0; i < rl.count; ++i)
            if (i != rl.full &&
                (best < 0 || rl.value[std::size_t(i)] > rl.value[std::size_t(best)]))
                best = i;
        if (best >= 0) {
            Candidate c;
            c.choice.kind = StaticChoice::Kind::Exchange;
            c.choice.equity = rl.value[std::size_t(best)];
            for (int t = 0; t < 27; ++t)
                if (rl.radix[std::size_t(t)]) {
                    c.choice.kept[std::size_t(t)] =
                        std::uint8_t(best / rl.radix[std::size_t(t)] % (rack[std::size_t(t)] + 1));
                    c.choice.back[std::size_t(t)] =
                        std::uint8_t(rack[std::size_t(t)] - c.choice.kept[std::size_t(t)]);
                }
            sim.candidates.push_back(c);
        }
    }
    int forcedOther = -1; // the forced pass or exchange's index
    if (settings.forcedOther) {
        const Counts& back = settings.forcedBack;
        const bool pass = sizeOf(back) == 0;
        for (std::size_t i = 0; i < sim.candidates.size(); ++i) {
            const StaticChoice& c = sim.candidates[i].choice;
            if (pass ? c.kind == StaticChoice::Kind::Pass
                     : c.kind == StaticChoice::Kind::Exchange && c.back == back)
                forcedOther = int(i);
        }
        if (forcedOther < 0) {
            Candidate c;
            c.choice.kind = pass ? StaticChoice::Kind::Pass : StaticChoice::Kind::Exchange;
            c.choice.back = back;
            for (int t = 0; t < 27; ++t)
                c.choice.kept[std::size_t(t)] =
                    std::uint8_t(rack[std::size_t(t)] - back[std::size_t(t)]);
            c.choice.equity = leaves.value(c.choice.kept);
            forcedOther = int(sim.candidates.size());
            sim.candidates.push_back(c);
        }
    }
    const int n = int(sim.candidates.size());
    std::vector<double> spreadSq(static_cast<std::size_t>(n), 0.0);
    std::vector<Move> strongest(static_cast<std::size_t>(n));
    std::vector<std::vector<int>> playedRounds(static_cast<std::size_t>(n));
    std::vector<Counts> opponentRacks;
    // The unseen tiles, drawn from afresh for each round.
    std::vector<std::uint8_t> pool;
    for (int t = 0; t < 27; ++t)
        for (int k = 0; k < unseen[std::size_t(t)]; ++k)
            pool.push_back(std::uint8_t(t));
    const int opponentSize = std::max(0, int(pool.size()) - bag);
    const int plies = bag <= settings.toEnd ? 0 : settings.plies;
    constexpr int Batch = 16;
    const int rounds = std::max(1, settings.playouts);
    for (int first = 0; first < rounds && n > 0; first += Batch) {
        const int last = std::min(rounds, first + Batch);
        std::vector<Draw> draws(static_cast<std::size_t>(last - first));
        for (Draw& d : draws) {
            for (std::size_t i = 0; i + 1 < pool.size(); ++i)
                std::swap(pool[i], pool[i + random() % std::uint32_t(pool.size() - i)]);
            for (int i = 0; i < opponentSize; ++i)
                ++d.opponent[pool[std::size_t(i)]];
            d.bagSize = int(pool.size()) - opponentSize;
            std::copy(pool.begin() + opponentSize, pool.end(), d.bag.begin());
            opponentRacks.push_back(d.opponent);
        }
        // Every alive candidate against every draw of the batch, on the threads; the figures are
        // added in a fixed order afterwards.
        std::vector<std::pair<int, int>> jobs;
        for (int c = 0; c < n; ++c)
            if (!sim.candidates[std::size_t(c)].dropped)
                for (int k = 0; k < int(draws.size()); ++k)
                    jobs.emplace_back(c, k);
        std::vector<Outcome> outcomes(jobs.size());
        std::vector<Move> replies(jobs.size());
        std::atomic<std::size_t> next{0};
        auto work = [&] {
            for (std::size_t j; (j = next++) < jobs.size();) {
                const auto [c, k] = jobs[j];
                const Candidate& cand = sim.candidates[std::size_t(c)];
                outcomes[j] = playOut(lexicon, board, rack, draws[std::size_t(k)], cand.choice,
                                      lead, scoreless, plies, leaves, replies[j]);
            }
        };
        std::vector<std::thread> workers;
        for (int t = 1; t < settings.threads; ++t)
            workers.emplace_back(work);
        work();
        for (std::thread& w : workers)
            w.join();
        for (std::size_t j = 0; j < jobs.size(); ++j) {
            const auto [c, k] = jobs[j];
            Candidate& cand = sim.candidates[std::size_t(c)];
            const double s = outcomes[j].spread;
            ++cand.playouts;
            cand.wins += outcomes[j].win;
            cand.spreadSum += s;
            spreadSq[std::size_t(c)] += s * s;
            playedRounds[std::size_t(c)].push_back(first + k);
            if (replies[j].length && replies[j].points > strongest[std::size_t(c)].points)
                strongest[std::size_t(c)] = replies[j];
            cand.replies.push_back(replies[j].length ? replies[j].points : 0);
        }
        sim.rounds = last;
        // Candidates clearly behind the leader are left: their win chance lower by more than
        // 2.5 standard errors, or, as likely to win, their spread lower by as much.
        if (last < 32)
            continue;
        auto better = [&](int a, int b) {
            const Candidate& x = sim.candidates[std::size_t(a)];
            const Candidate& y = sim.candidates[std::size_t(b)];
            return x.winChance() != y.winChance() ? x.winChance() > y.winChance()
                                                  : x.meanSpread() > y.meanSpread();
        };
        int leader = -1;
        for (int c = 0; c < n; ++c)
            if (!sim.candidates[std::size_t(c)].dropped && (leader < 0 || better(c, leader)))
                leader = c;
        const Candidate& L = sim.candidates[std::size_t(leader)];
        int alive = 0;
        for (int c = 0; c < n; ++c) {
            Candidate& x = sim.candidates[std::size_t(c)];
            if (x.dropped || c == leader)
                continue;
            const Move& f = settings.forced;
            if (f.length && x.choice.kind == StaticChoice::Kind::Move &&
                x.choice.move.word == f.word && x.choice.move.dir == f.dir &&
                x.choice.move.line == f.line && x.choice.move.start == f.start &&
                x.choice.move.blanks == f.blanks) {
                ++alive; // the move asked about keeps its playouts to the end
                continue;
            }
            if (c == forcedOther) {
                ++alive;
                continue;
            }
            const double pl = L.winChance();
            const double px = x.winChance();
            const double seWin = std::sqrt((pl * (1 - pl) + px * (1 - px)) / x.playouts);
            const double varL =
                spreadSq[std::size_t(leader)] / L.playouts - L.meanSpread() * L.meanSpread();
            const double varX =
                spreadSq[std::size_t(c)] / x.playouts - x.meanSpread() * x.meanSpread();
            const double seSpread = std::sqrt(std::max(0.0, varL + varX) / x.playouts);
            if (pl - px > 2.5 * seWin + 1e-9 ||
                (pl - px >= 0 && L.meanSpread() - x.meanSpread() > 2.5 * seSpread + 1e-9))
                x.dropped = true;
            else
                ++alive;
        }
        if (alive == 0)
            break;
    }
    // Best first: those kept to the end, by win chance, then spread.
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int c = 0; c < n; ++c)
        order[std::size_t(c)] = c;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const Candidate& x = sim.candidates[std::size_t(a)];
        const Candidate& y = sim.candidates[std::size_t(b)];
        if (x.dropped != y.dropped)
            return !x.dropped;
        if (x.winChance() != y.winChance())
            return x.winChance() > y.winChance();
        return x.meanSpread() > y.meanSpread();
    });
    std::vector<Candidate> sorted;
    for (int c : order) {
        sorted.push_back(sim.candidates[std::size_t(c)]);
        sorted.back().strongest = strongest[std::size_t(c)];
    }
    if (n > 0) {
        const int best = order.front();
        sim.reply = strongest[std::size_t(best)];
        if (sim.reply.length && !playedRounds[std::size_t(best)].empty()) {
            int could = 0;
            for (int r : playedRounds[std::size_t(best)])
                could += canPlay(opponentRacks[std::size_t(r)], sim.reply);
            sim.replyShare = double(could) / double(playedRounds[std::size_t(best)].size());
        }
    }
    sim.candidates = std::move(sorted);
    return sim;
}

} // namespace libre::fast
