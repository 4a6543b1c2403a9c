// The champion's judgement of a position (see Judgement.h).
#include "libre/Judgement.h"

#include "libre/Assess.h"
#include "libre/fast/Bridge.h"

#include "core/Notation.h"

#include <QStringList>

#include <cmath>

#include <algorithm>
#include <memory>
#include <random>

namespace libre {

// Ranks the turns open in a position and words the result in French. An empty bag with tiles still
// unseen goes to the exact end-game search, any other position to seeded playouts; both paths fill
// the same PositionJudgement, which the two text functions then read without searching again. A
// turn asked about is recognised by square, direction, length, letters and blanks, not by points,
// so its judged figures can be found again by the coach's line. Nothing is kept between calls.
bool JudgedTurn::same(const finder::Play& p) const {
    return kind == Choice::Kind::Move && play.col == p.col && play.row == p.row &&
           play.horizontal == p.horizontal && play.length == p.length &&
           play.letters == p.letters && play.blanks == p.blanks;
}

// Letters are stored in upper case and the blanks apart, as one bit per position in the word:
// "JEuNASSE" has its blank at index 2, so blanks is 4. same() compares both fields, so a blank and
// a real tile of the same letter make different plays.
finder::Play playOfMove(const core::Move& m) {
    finder::Play p;
    p.points = m.points;
    p.col = std::uint8_t(m.col);
    p.row = std::uint8_t(m.row);
    p.horizontal = m.horizontal;
    p.length = std::uint8_t(m.word.size());
    p.tilesLaid = std::uint8_t(m.tilesLaid);
    p.rules = move::Rules::club();
    for (int i = 0; i < m.word.size() && i < 15; ++i) {
        const QChar c = m.word.at(i);
        p.letters[std::size_t(i)] = char(c.toUpper().unicode());
        if (c.isLower())
            p.blanks |= std::uint16_t(1u << i);
    }
    return p;
}

namespace {

bool sameMove(const fast::Move& m, const finder::Play& p) {
    const finder::Play q = fast::playOf(m);
    return q.col == p.col && q.row == p.row && q.horizontal == p.horizontal &&
           q.length == p.length && q.letters == p.letters && q.blanks == p.blanks;
}

// A move of length 0 stands for a pass throughout this code.
std::optional<finder::Play> playOrPass(const fast::Move& m) {
    return m.length ? std::optional<finder::Play>(fast::playOf(m)) : std::nullopt;
}

// Each of the best moves of an empty bag, and the pass, searched to the end.
PositionJudgement endgameJudgement(const Situation& s, const dict::Lexicon& lexicon,
                                   const finder::Play* played) {
    PositionJudgement j;
    j.endgame = true;
    const fast::Board board = fast::boardOf(s.position, lexicon);
    const fast::Counts mine = fast::countsOf(s.position.rack);
    const fast::Counts theirs = fast::countsOf(s.unseen);
    // The number of tiles on the rack; a move laying as many goes out.
    int size = 0;
    for (auto k : mine)
        size += k;
    const int theirFace = fast::faceValue(theirs);
    std::vector<fast::Move> moves;
    fast::allMoves(lexicon, board, mine, moves);
    // A cheap estimate used only to pick which moves get searched. Going out earns twice the
    // opponent's tiles, while staying in is charged twice the tiles kept: 20 points going out
    // against 6 left opposite is worth 32, and 30 points keeping 5 is worth 20, so the first is
    // looked at earlier.
    auto worth = [&](const fast::Move& m) {
        const fast::Counts used = m.used();
        fast::Counts left = mine;
        for (int t = 0; t < 27; ++t)
            left[std::size_t(t)] = std::uint8_t(left[std::size_t(t)] - used[std::size_t(t)]);
        return m.tilesLaid == size ? m.points + 2 * theirFace
                                   : m.points - 2 * fast::faceValue(left);
    };
    std::stable_sort(moves.begin(), moves.end(),
                     [&](const fast::Move& a, const fast::Move& b) { return worth(a) > worth(b); });
    constexpr std::size_t Looked = 10;
    if (played) {
        // The move asked about is searched whatever its rank.
        const auto it = std::find_if(moves.begin(), moves.end(),
                                     [&](const fast::Move& m) { return sameMove(m, *played); });
        // A move ranked past the tenth is brought to the tenth place and those between slide down
        // by one, so the cut below drops the former tenth instead. A move already within the ten
        // stays where it is, and one not found changes nothing.
        if (it != moves.end() && std::size_t(it - moves.begin()) >= Looked)
            std::rotate(moves.begin() + Looked - 1, it, it + 1);
    }
    if (moves.size() > Looked)
        moves.resize(Looked);
    // It also keeps the list from being empty when no move can be laid, which the division of the
    // budget and judged.front() below depend on.
    moves.push_back(fast::Move{}); // the pass
    // The search budget is shared equally: ten moves and the pass get an eleventh each, a lone
    // pass gets it all.
    const std::int64_t budget = EndgameBudget / std::int64_t(moves.size());
    std::vector<std::pair<JudgedTurn, fast::Move>> judged;
    for (const fast::Move& m : moves) {
        fast::Counts left = mine;
        const fast::Counts used = m.used();
        for (int t = 0; t < 27; ++t)
            left[std::size_t(t)] = std::uint8_t(left[std::size_t(t)] - used[std::size_t(t)]);
        // Any turn worth 0 points lengthens the scoreless run, a move as well as a pass; a scoring
        // move resets it.
        const int run = m.points == 0 ? s.scoreless + 1 : 0;
        int value;
        JudgedTurn t;
        t.line.append(playOrPass(m));
        if (m.length && m.tilesLaid == size) {
            value = m.points + 2 * theirFace;
        } else if (run >= 6) {
            // The sixth scoreless turn in a row ends the game, and each side loses its own tiles:
            // a pass keeping 8 against 3 gives -8 + 3 = -5.
            value = m.points - fast::faceValue(left) + theirFace;
        } else {
            fast::Board after = board;
            if (m.length)
                after.lay(m, lexicon);
            // The opponent is to play next, so its tiles come first and the spread returned is
            // from its side, hence the subtraction below: 24 points followed by 10 in its favour
            // are worth 14.
            const fast::EndgameResult r =
                fast::solveEndgame(lexicon, after, theirs, left, run, budget);
            value = m.points - r.spread;
            for (const fast::Move& next : r.line)
                t.line.append(playOrPass(next));
        }
        if (m.length) {
            t.kind = Choice::Kind::Move;
            t.play = fast::playOf(m);
        }
        // The lead so far turns the gain from here into the final margin. The outcome is then
        // settled, so the chance is all, half or nothing: 10 behind with a gain of 14 ends at +4,
        // a win.
        t.spread = s.lead + value;
        t.win = t.spread > 0 ? 100.0 : t.spread == 0 ? 50.0 : 0.0;
        judged.emplace_back(t, m);
    }
    // The estimate's order is replaced by the searched one. Each turn keeps its engine move beside
    // it, because the first is laid on the board again below.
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
    // The highest score, which need not be the reply the exact line chooses.
    const auto best = std::max_element(
        replies.begin(), replies.end(),
        [](const fast::Move& a, const fast::Move& b) { return a.points < b.points; });
    if (best != replies.end()) {
        j.reply = fast::playOf(*best);
        j.replyShare = 100.0;
    }
    return j;
}

} // namespace

namespace {

PositionJudgement simulatedJudgement(const Situation& s, const dict::Lexicon& lexicon,
                                     const Leaves* leaves, std::uint32_t seed,
                                     const finder::Play* played,
                                     fast::SimulationSettings settings) {
    PositionJudgement j;
    const fast::LeaveTable table(leaves);
    // A fresh generator for each call, so that the same seed and position draw the same playouts.
    std::mt19937 random(seed);
    fast::Simulation sim;
    if (played) {
        // The player's move as the engine writes it: found among the moves of the position.
        const fast::Board board = fast::boardOf(s.position, lexicon);
        std::vector<fast::Move> all;
        fast::allMoves(lexicon, board, fast::countsOf(s.position.rack), all);
        // Only the generator's own copy of the move is handed over; a play not found in this
        // position leaves the settings as they were.
        for (const fast::Move& m : all)
            if (sameMove(m, *played))
                settings.forced = m;
    }
    // The choice returned is not needed: the figures of all the candidates are read from sim.
    simulatedChoice(s, lexicon, table, random, settings, &sim);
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
        t.replyPoints = c.replies;
        if (c.strongest.length)
            t.strongest = fast::playOf(c.strongest);
        j.turns.append(t);
    }
    if (sim.reply.length) {
        j.reply = fast::playOf(sim.reply);
        j.replyShare = 100.0 * sim.replyShare;
    }
    return j;
}

} // namespace

// Once the bag is empty the unseen tiles are the opponent's rack, which is what makes an exact
// search possible. Otherwise the playouts run with default settings, plus the played move if there
// is one.
PositionJudgement judgePosition(const Situation& s, const dict::Lexicon& lexicon,
                                const Leaves* leaves, std::uint32_t seed,
                                const finder::Play* played) {
    if (s.bag == 0 && !s.unseen.isEmpty())
        return endgameJudgement(s, lexicon, played);
    return simulatedJudgement(s, lexicon, leaves, seed, played, {});
}

PositionJudgement judgePassOrExchange(const Situation& s, const dict::Lexicon& lexicon,
                                      const Leaves* leaves, std::uint32_t seed,
                                      const QString& putBack) {
    // With the bag empty the exact search weighs the pass already; no exchange is left.
    if (s.bag == 0 && !s.unseen.isEmpty())
        return endgameJudgement(s, lexicon, nullptr);
    fast::SimulationSettings settings;
    // A pass and an exchange take the same route: an empty putBack gives zero counts, which stand
    // for the pass.
    settings.forcedOther = true;
    settings.forcedBack = fast::countsOf(putBack);
    return simulatedJudgement(s, lexicon, leaves, seed, nullptr, settings);
}

namespace {

QString moveText(const finder::Play& p) {
    const core::Move m = finder::Finder::toMove(p);
    return m.word + QLatin1Char(' ') + core::coordinateText(m.col, m.row, m.horizontal);
}

QString percent(double v) {
    return QString::number(int(std::lround(v))) + QStringLiteral(" %");
}

// « une réponse à plus de 100 points dans 1 tirage sur 3 »: the highest of a few marks that at
// least one playout in five passes.
QString opensText(const JudgedTurn& t) {
    // Turns from the exact search carry no playout replies and so give no text; this also keeps
    // the share below from dividing by zero.
    if (t.replyPoints.empty() || !t.strongest)
        return {};
    // Marks go from high to low and the first one passed often enough is used. With 12 playouts, 1
    // reply over 150 is a share of 0.08 and is skipped, then 4 over 100 make 0.33, told as 1 in 3.
    for (const int mark : {150, 100, 80, 60, 50, 40, 30}) {
        const auto over = std::count_if(t.replyPoints.begin(), t.replyPoints.end(),
                                        [&](int p) { return p > mark; });
        const double share = double(over) / double(t.replyPoints.size());
        if (share < 0.2)
            continue;
        const finder::Play& r = *t.strongest;
        // Rows are named by letter from 1, so row 8 is H; columns keep their number.
        const QString where = r.horizontal
                                  ? QStringLiteral("la ligne %1").arg(QChar(u'A' + r.row - 1))
                                  : QStringLiteral("la colonne %1").arg(r.col);
        // Shares from 0.2 to 0.5 round to 1 in 5 up to 1 in 2; above a half the rounding would
        // give 1 in 2 or 1 in 1, hence the separate wording.
        const QString often =
            share > 0.5 ? QStringLiteral("dans plus d'un tirage sur 2")
                        : QStringLiteral("dans 1 tirage sur %1").arg(std::lround(1.0 / share));
        return QStringLiteral("ouvre %1 : une réponse à plus de %2 points %3, jusqu'à %4, %5")
            .arg(where)
            .arg(mark)
            .arg(often, moveText(r))
            .arg(r.points);
    }
    return {};
}

} // namespace

QString hintText(const PositionJudgement& j) {
    if (j.turns.isEmpty())
        return {};
    const JudgedTurn& best = j.turns.front();
    const QString what =
        best.kind == Choice::Kind::Move
            ? QStringLiteral("%1, %2 points").arg(moveText(best.play)).arg(best.play.points)
        : best.kind == Choice::Kind::Exchange ? QStringLiteral("changez ") + best.exchange
                                              : QStringLiteral("passez");
    // The texts go in through a single arg() call, so the percent sign inside the win chance is
    // not taken for a place marker.
    return QStringLiteral("Conseil : %1, %2 de chances de gagner, écart %3%4")
        .arg(what, percent(best.win),
             j.endgame ? QStringLiteral("final ") : QStringLiteral("moyen "),
             signedText(best.spread));
}

QString chanceText(const PositionJudgement& j, const finder::Play& played) {
    const auto mine = std::find_if(j.turns.begin(), j.turns.end(),
                                   [&](const JudgedTurn& t) { return t.same(played); });
    // Without figures for this play there is nothing to say, and the caller gets an empty text.
    if (mine == j.turns.end() || j.turns.isEmpty())
        return {};
    QString text = QStringLiteral("%1 : %2 points, %3 de chances de gagner")
                       .arg(moveText(played))
                       .arg(played.points)
                       .arg(percent(mine->win));
    const JudgedTurn& best = j.turns.front();
    // Both refer to elements of the same constant list, so comparing addresses tells whether the
    // play is itself the first choice; it is then not compared with itself.
    if (&best != &*mine) {
        const QString what = best.kind == Choice::Kind::Move ? moveText(best.play)
                             : best.kind == Choice::Kind::Exchange
                                 ? QStringLiteral("changer ") + best.exchange
                                 : QStringLiteral("passer");
        text += QStringLiteral(" ; %1 : %2").arg(what, percent(best.win));
    }
    if (j.endgame) {
        QStringList steps;
        for (const auto& step : mine->line)
            steps << (step ? moveText(*step) : QStringLiteral("passe"));
        // A negative number brings its own sign, so only zero and above get a plus: a draw reads
        // +0.
        text += QStringLiteral(" ; fin exacte : %1 (écart final %2)")
                    .arg(steps.join(QStringLiteral(", ")))
                    .arg(QString::number(int(std::lround(mine->spread)))
                             .prepend(mine->spread >= 0 ? QStringLiteral("+") : QString()));
    } else if (const QString opens = opensText(*mine); !opens.isEmpty()) {
        text += QStringLiteral(" ; ") + opens;
    }
    return text;
}

} // namespace libre
