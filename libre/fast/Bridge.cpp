// Between the game's types and the self-play engine's (see Bridge.h).
#include "libre/fast/Bridge.h"

#include "game/LetterTable.h"

namespace libre::fast {

// Translates positions, racks and moves between the game's types and the fast engine's, and wraps
// the engine's two searches as turns the game can play. Both searches follow one path: boardOf and
// countsOf turn the situation into engine types, the search runs, and playOf or tilesText turns
// its answer back. Letters are numbered 1 to 26 on the engine's side, with 0 for a blank in counts
// and for an empty square on the board.
Board boardOf(const move::Position& position, const dict::Lexicon& lexicon) {
    Board board;
    if (position.firstMove)
        return board;
    for (int col = 1; col <= 15; ++col)
        for (int row = 1; row <= 15; ++row) {
            const QChar c = position.SG[std::size_t(col)][std::size_t(row)];
            if (c >= u'A' && c <= u'Z')
                board.place(col, row, std::uint8_t(c.unicode() - u'A' + 1),
                            game::isBlankMark(position.SG2[std::size_t(col)][std::size_t(row)]));
        }
    board.refreshAll(lexicon);
    return board;
}

// "A?AE" gives 2 at index 1, 1 at index 5 and 1 at index 0.
Counts countsOf(QStringView tiles) {
    Counts c{};
    for (const QChar t : tiles) {
        if (t == u'?')
            ++c[0];
        else if (t >= u'A' && t <= u'Z')
            ++c[std::size_t(t.unicode() - u'A' + 1)];
    }
    return c;
}

finder::Play playOf(const Move& m) {
    finder::Play p;
    p.points = m.points;
    p.horizontal = m.dir == 0;
    p.col = p.horizontal ? m.start : m.line;
    p.row = p.horizontal ? m.line : m.start;
    p.length = m.length;
    p.tilesLaid = m.tilesLaid;
    p.rules = move::Rules::club();
    p.blanks = m.blanks;
    p.newTiles = m.newTiles;
    for (int i = 0; i < m.length; ++i)
        p.letters[std::size_t(i)] = char('A' - 1 + m.word[std::size_t(i)]);
    return p;
}

} // namespace libre::fast

namespace libre {

Choice endgameChoice(const Situation& s, const dict::Lexicon& lexicon, std::int64_t budget,
                     fast::EndgameResult* out) {
    const fast::Board board = fast::boardOf(s.position, lexicon);
    const fast::EndgameResult r =
        fast::solveEndgame(lexicon, board, fast::countsOf(s.position.rack),
                           fast::countsOf(s.unseen), s.scoreless, budget);
    Choice c;
    // Counted from this position on, as s.lead is not passed: going out for 30 points against
    // tiles worth 8 gives 30 + 2 * 8 = 46.
    c.equity = r.spread;
    // Length 0 is the search's pass; the choice then keeps its default kind.
    if (r.best.length) {
        c.kind = Choice::Kind::Move;
        c.play = fast::playOf(r.best);
    }
    if (out)
        *out = r;
    return c;
}

QString tilesText(const fast::Counts& counts) {
    QString s;
    for (int t = 1; t < 27; ++t)
        s += QString(counts[std::size_t(t)], QChar(u'A' + t - 1));
    return s + QString(counts[0], QLatin1Char('?'));
}

Choice simulatedChoice(const Situation& s, const dict::Lexicon& lexicon,
                       const fast::LeaveTable& leaves, std::mt19937& random,
                       const fast::SimulationSettings& settings, fast::Simulation* out) {
    const fast::Board board = fast::boardOf(s.position, lexicon);
    fast::Simulation sim =
        fast::simulate(lexicon, board, fast::countsOf(s.position.rack), fast::countsOf(s.unseen),
                       s.bag, s.lead, s.scoreless, leaves, random, settings);
    Choice c;
    if (!sim.candidates.empty()) {
        const fast::Candidate& best = sim.candidates.front();
        // In per cent, whereas endgameChoice's equity is in points: the two must not be compared.
        c.equity = 100.0 * best.winChance();
        if (best.choice.kind == fast::StaticChoice::Kind::Move) {
            c.kind = Choice::Kind::Move;
            c.play = fast::playOf(best.choice.move);
        } else if (best.choice.kind == fast::StaticChoice::Kind::Exchange) {
            c.kind = Choice::Kind::Exchange;
            c.exchange = tilesText(best.choice.back);
        }
    }
    // Last, because `best` refers into `sim`, which the move empties.
    if (out)
        *out = std::move(sim);
    return c;
}

} // namespace libre
