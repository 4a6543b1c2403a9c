/*
 * Converts what the club server sent into the types of the duplicate, game and core code. For each
 * turn, turnOf() rebuilds the board, places the top on it and picks out one player's answer;
 * recordOf() then gathers those turns with the result of clubPartOf() and adds up the scores. The
 * functions keep no state between calls.
 */
#include "clubclient/Played.h"

#include "duplicate/Tiles.h"

namespace clubclient {

// Grids are indexed column first, from 1. A first row of "..Pa" puts P at [3][1] and A at [4][1],
// with a ? at [4][1] in blanks. Short or missing rows leave spaces.
void boardOf(const QStringList& lines, game::Grid& letters, game::Grid& blanks) {
    for (auto& column : letters)
        column.fill(QLatin1Char(' '));
    for (auto& column : blanks)
        column.fill(QLatin1Char(' '));
    for (int row = 1; row <= 15 && row <= lines.size(); ++row) {
        const QString& line = lines.at(row - 1);
        for (int col = 1; col <= 15 && col <= line.size(); ++col) {
            const QChar c = line.at(col - 1);
            if (!c.isLetter())
                continue;
            letters[col][row] = c.toUpper();
            if (c.isLower())
                blanks[col][row] = QLatin1Char('?');
        }
    }
}

// Gives nothing for an empty word or an unreadable coordinate, which is how turnOf() sees that a
// turn has no top.
std::optional<core::Move> moveOf(const QString& word, const QString& coord, int points) {
    const std::optional<core::Placement> p = core::parseCoordinate(coord);
    if (!p || word.isEmpty())
        return std::nullopt;
    core::Move m;
    m.word = word;
    m.col = p->start.col;
    m.row = p->start.row;
    m.horizontal = p->horizontal;
    m.points = points;
    return m;
}

// turn and top must belong to the same turn: the number comes from top, the draw and board from
// turn, and the board must be the one before the top is laid.
duplicate::Turn turnOf(const Turn& turn, const Top& top, int player) {
    duplicate::Turn t;
    t.number = top.turn;
    t.rejected = turn.rejected;
    t.draw = turn.draw;
    game::Grid letters{}, blanks{};
    boardOf(turn.board, letters, blanks);
    if (const auto m = moveOf(top.word, top.coord, top.points)) {
        t.hasTop = true;
        t.top = *m;
        // The tiles the top took from the draw: its squares empty before it.
        for (int i = 0; i < m->word.size(); ++i) {
            const int col = m->col + (m->horizontal ? i : 0);
            const int row = m->row + (m->horizontal ? 0 : i);
            if (col > 15 || row > 15)
                break;
            if (letters[col][row] == u' ')
                t.topTiles += m->word.at(i).isLower() ? QChar(u'?') : m->word.at(i);
        }
        // Set before the check below, which may clear topTiles: the move keeps its tiles and count
        // even then.
        t.top.tilesLaid = int(t.topTiles.size());
        t.top.tiles = t.topTiles;
        t.ties = std::max(1, top.ways);
        // Kept only when the draw really holds them: a record is read back strictly.
        if (!core::without(t.draw, t.topTiles))
            t.topTiles.clear();
    }
    for (const PlayerAnswer& a : top.answers) {
        if (a.player != player)
            continue;
        t.answer.given = !a.word.isEmpty();
        t.answer.word = a.word;
        t.answer.coordinate = a.coord;
        t.answer.points = a.points;
        // Legality is inferred from the points, so an answer worth 0 is recorded as not legal.
        t.answer.legal = a.points > 0;
    }
    return t;
}

duplicate::ClubPart clubPartOf(const QString& session, const QString& title, int player,
                               const QString& name, const QList<Ranked>& ranking, int topsTotal) {
    duplicate::ClubPart c;
    c.session = session;
    c.title = title;
    c.player = player;
    c.name = name;
    c.topsTotal = topsTotal;
    for (const Ranked& r : ranking)
        c.ranking << duplicate::ClubRanked{r.rank, r.player, r.name, r.total, r.gap};
    return c;
}

// Seconds are rounded to the nearest minute, then capped: 89 gives 1, 90 gives 2 and 400 gives 5.
// Answers not marked legal add nothing to the score, and turns without a top add nothing to
// topSum.
duplicate::Record recordOf(const QList<duplicate::Turn>& turns, const duplicate::ClubPart& club,
                           const QDateTime& started, int seconds, bool ended) {
    duplicate::Record r;
    r.started = started;
    r.number = 0;
    // The record's clock is in whole minutes, up to five.
    r.minutes = std::clamp((seconds + 30) / 60, 0, 5);
    r.turns = turns;
    r.club = club;
    for (const duplicate::Turn& t : turns) {
        r.score += t.answer.legal ? t.answer.points : 0;
        r.topSum += t.hasTop ? t.top.points : 0;
    }
    if (ended)
        r.end = duplicate::Game::End::Tiles;
    return r;
}

} // namespace clubclient
