// The champion: each of the expert's best moves, the opponent's best reply and the player's
// next move, over racks and draws taken again and again from the unseen tiles.
#include "libre/Champion.h"

#include <QHash>

#include <algorithm>

namespace libre {

namespace {

// The best of `plays` by the expert's judgement: points and the value of the tiles kept while
// the bag can refill the rack. Its index and that value; -1 and 0 when there is none (a pass).
std::pair<int, double> bestOf(const std::vector<finder::Play>& plays, const TileCounts& rack,
                              bool bagLeft, const Judge& judge, QHash<quint64, double>& leaves) {
    std::pair<int, double> best{-1, 0.0};
    for (std::size_t i = 0; i < plays.size(); ++i) {
        const finder::Play& play = plays[i];
        double leave = 0;
        if (bagLeft) {
            const TileCounts kept = leaveOf(rack, play);
            const quint64 key = Leaves::keyOf(kept);
            auto found = leaves.constFind(key);
            if (found == leaves.cend())
                found = leaves.insert(key, judge.leaveValue(kept));
            leave = *found;
        }
        if (best.first < 0 || play.points + leave > best.second)
            best = {int(i), play.points + leave};
    }
    return best;
}

// The rack's tiles that `play` leaves there.
QString leftAfter(const QString& rack, const finder::Play& play) {
    QString left = rack;
    for (const QChar t : tilesOf(play))
        left.remove(left.indexOf(t), 1);
    return left;
}

} // namespace

Choice championChoice(const Situation& s, const std::vector<Judge::Ranked>& ranked,
                      const Judge& judge, const dict::Lexicon& lexicon, std::mt19937& random,
                      const ChampionSearch& search) {
    Choice choice{Choice::Kind::Move, ranked.front().play, {}, ranked.front().equity};
    const std::size_t n = std::min(ranked.size(), std::size_t(std::max(1, search.candidates)));
    if (n < 2 || s.unseen.isEmpty())
        return choice;
    const finder::Finder finder(lexicon);
    std::vector<double> total(n, 0.0);
    QHash<quint64, double> leaves;
    QString pool = s.unseen;
    const int rackSize = int(std::min<qsizetype>(7, pool.size()));
    // The opponent's rack, then the tiles the player draws after the move.
    const int shuffled = int(std::min<qsizetype>(rackSize + 7, pool.size()));
    for (int k = 0; k < search.samples; ++k) {
        // The first tiles of a partly shuffled pool are a draw from the unseen tiles.
        for (int i = 0; i < shuffled; ++i) {
            const int j = i + int(random() % std::uint32_t(pool.size() - i));
            std::swap(pool[i], pool[j]);
        }
        const QString rack = pool.left(rackSize);
        const TileCounts counts = core::countsOf(rack);
        for (std::size_t c = 0; c < n; ++c) {
            const finder::Play& mine = ranked[c].play;
            const bool bagLeft = s.bag > mine.tilesLaid;
            const move::Position theirs = positionAfter(s.position, mine, rack);
            const auto replies = finder.allMoves(theirs, move::Rules::club());
            const auto [reply, replyValue] = bestOf(replies, counts, bagLeft, judge, leaves);
            if (search.plies < 3) {
                total[c] += mine.points + ranked[c].leave - replyValue;
                continue;
            }
            // The player's next move, from the tiles kept and those drawn: its value takes the
            // place of the leave's.
            const int drawn = std::min(int(mine.tilesLaid), s.bag);
            const QString next = leftAfter(s.position.rack, mine) + pool.mid(rackSize, drawn);
            move::Position again = theirs;
            int bagThen = s.bag - drawn;
            if (reply >= 0) {
                const finder::Play& answer = replies[std::size_t(reply)];
                again = positionAfter(theirs, answer, next);
                bagThen -= answer.tilesLaid;
            }
            again.rack = next;
            const auto moves = finder.allMoves(again, move::Rules::club());
            const double nextValue =
                bestOf(moves, core::countsOf(next), bagThen > 0, judge, leaves).second;
            total[c] += mine.points - replyValue + nextValue;
        }
    }
    const std::size_t best =
        std::size_t(std::max_element(total.begin(), total.end()) - total.begin());
    choice.play = ranked[best].play;
    choice.equity = total[best] / double(search.samples);
    return choice;
}

} // namespace libre
