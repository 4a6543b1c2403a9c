// The champion's judgement of a position (see Judgement.h).
#include "libre/Judgement.h"

#include "libre/fast/Bridge.h"

#include <algorithm>
#include <memory>
#include <random>

namespace libre {

namespace {

// Each of the best moves of an empty bag, and the pass, searched to the end.
PositionJudgement endgameJudgement(const Situation& s, const dict::Lexicon& lexicon) {
    PositionJudgement j;
    j.endgame = true;
    const fast::Board board = fast::boardOf(s.position, lexicon);
    const fast::Counts mine = fast::countsOf(s.position.rack);
    const fast::Counts theirs = fast::countsOf(s.unseen);
    int size = 0;
    for (auto k : mine)
        size += k;
    const int theirFace = fast::faceValue(theirs);
    std::vector<fast::Move> moves;
    fast::allMoves(lexicon, board, mine, moves);
    auto worth = [&](const fast::Move& m) {
        const fast::Counts used = m.used();
        fast::Counts left = mine;
        for (int t = 0; t < 27; ++t)
            left[std::size_t(t)] = std::uint8_t(left[std::size_t(t)] - used[std::size_t(t)]);
        return m.tilesLaid == size ? m.points + 2 * theirFace : m.points - 2 * fast::faceValue(left);
    };
    std::stable_sort(moves.begin(), moves.end(),
                     [&](const fast::Move& a, const fast::Move& b) { return worth(a) > worth(b); });
    constexpr std::size_t Looked = 10;
    if (moves.size() > Looked)
        moves.resize(Looked);
    moves.push_back(fast::Move{}); // the pass
    const std::int64_t budget = EndgameBudget / std::int64_t(moves.size());
    std::vector<std::pair<JudgedTurn, fast::Move>> judged;
    for (const fast::Move& m : moves) {
        fast::Counts left = mine;
        const fast::Counts used = m.used();
        for (int t = 0; t < 27; ++t)
            left[std::size_t(t)] = std::uint8_t(left[std::size_t(t)] - used[std::size_t(t)]);
        const int run = m.points == 0 ? s.scoreless + 1 : 0;
        int value;
        if (m.length && m.tilesLaid == size) {
            value = m.points + 2 * theirFace;
        } else if (run >= 6) {
            value = m.points - fast::faceValue(left) + theirFace;
        } else {
            fast::Board after = board;
            if (m.length)
                after.lay(m, lexicon);
            value = m.points - fast::solveEndgame(lexicon, after, theirs, left, run, budget).spread;
        }
        JudgedTurn t;
        if (m.length) {
            t.kind = Choice::Kind::Move;
            t.play = fast::playOf(m);
        }
        t.spread = s.lead + value;
        t.win = t.spread > 0 ? 100.0 : t.spread == 0 ? 50.0 : 0.0;
        judged.emplace_back(t, m);
    }
    std::stable_sort(judged.begin(), judged.end(),
                     [](const auto& a, const auto& b) { return a.first.spread > b.first.spread; });
    for (const auto& [t, m] : judged)
        j.turns.append(t);
    // The opponent's rack is known: its best-scoring reply to the first turn, always open to it.
    fast::Board after = board;
    if (judged.front().second.length)
        after.lay(judged.front().second, lexicon);
    std::vector<fast::Move> replies;
    fast::allMoves(lexicon, after, theirs, replies);
    const auto best = std::max_element(replies.begin(), replies.end(),
                                       [](const fast::Move& a, const fast::Move& b) { return a.points < b.points; });
    if (best != replies.end()) {
        j.reply = fast::playOf(*best);
        j.replyShare = 100.0;
    }
    return j;
}

} // namespace

PositionJudgement judgePosition(const Situation& s, const dict::Lexicon& lexicon,
                                const Leaves* leaves, std::uint32_t seed) {
    if (s.bag == 0 && !s.unseen.isEmpty())
        return endgameJudgement(s, lexicon);
    PositionJudgement j;
    const fast::LeaveTable table(leaves);
    std::mt19937 random(seed);
    fast::Simulation sim;
    simulatedChoice(s, lexicon, table, random, {}, &sim);
    for (const fast::Candidate& c : sim.candidates) {
        JudgedTurn t;
        if (c.choice.kind == fast::StaticChoice::Kind::Move) {
            t.kind = Choice::Kind::Move;
            t.play = fast::playOf(c.choice.move);
        } else if (c.choice.kind == fast::StaticChoice::Kind::Exchange) {
            t.kind = Choice::Kind::Exchange;
            t.exchange = tilesText(c.choice.back);
        }
        t.win = 100.0 * c.winChance();
        t.spread = c.meanSpread();
        j.turns.append(t);
    }
    if (sim.reply.length) {
        j.reply = fast::playOf(sim.reply);
        j.replyShare = 100.0 * sim.replyShare;
    }
    return j;
}

} // namespace libre
