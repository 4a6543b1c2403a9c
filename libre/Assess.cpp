// The expert's judgement of a turn: the same weighing as its own choice (Computer::choose).
#include "libre/Assess.h"

#include "core/Notation.h"
#include "core/Tiles.h"
#include "finder/Finder.h"
#include "game/LetterTable.h"

#include <algorithm>
#include <cmath>

namespace libre {

namespace {

// Half a tenth: two equities shown the same are the same.
constexpr double Same = 0.05;

// The full set of tiles is sorted once and kept in a static. Sorting takes away the order of the
// numbered bag, so only its contents matter to the callers.
QString allTiles() {
    static const QString tiles = core::sortedTiles(core::numberedBag(1));
    return tiles;
}

// When the tiles cannot be taken from the rack, the result is an empty string, the same as after
// laying the whole rack. Callers therefore have to pass tiles that are on it.
QString keptOf(const QString& rack, const QString& tiles) {
    return core::sortedTiles(core::without(rack, tiles).value_or(QString()));
}

// The leave is worked backwards from the ranked equity: 24.5 for a move of 20 points gives 4.5. It
// holds whatever the judge counted beyond the points, and points plus leave always gives back the
// equity, which the texts below rely on.
Weighed ofPlay(const Judge::Ranked& r, const Situation& s) {
    Weighed w;
    w.kind = Choice::Kind::Move;
    w.move = finder::Finder::toMove(r.play);
    w.kept = keptOf(s.position.rack, w.move.tiles);
    w.equity = r.equity;
    w.leave = r.equity - w.move.points;
    w.endgame = s.bag == 0;
    return w;
}

// An exchange scores nothing, so its equity is its leave alone. The exchanged tiles are sorted
// because sameTurn compares them as plain strings.
Weighed ofExchange(const Judge& judge, const Situation& s, const QString& tiles) {
    Weighed w;
    w.kind = Choice::Kind::Exchange;
    w.exchanged = core::sortedTiles(tiles);
    w.kept = keptOf(s.position.rack, tiles);
    w.leave = judge.leaveValue(core::countsOf(w.kept));
    w.equity = w.leave;
    return w;
}

// A pass keeps the whole rack and draws nothing; with the bag empty its tiles may be lost twice.
Weighed ofPass(const Judge& judge, const Situation& s) {
    Weighed w;
    w.kept = core::sortedTiles(s.position.rack);
    w.endgame = s.bag == 0;
    // With the bag empty, tiles worth 6 points on the rack weigh −12; otherwise the whole rack is
    // valued like any other leave.
    w.leave =
        w.endgame ? -2.0 * core::tilesValue(w.kept) : judge.leaveValue(core::countsOf(w.kept));
    w.equity = w.leave;
    return w;
}

// The case of the letters counts: tAS with a blank and TAS without one are different moves on the
// same squares. The points are not compared.
bool sameMove(const core::Move& a, const core::Move& b) {
    return a.word == b.word && a.col == b.col && a.row == b.row && a.horizontal == b.horizontal;
}

// A move played that the finder does not list (another word list): weighed as the expert weighs
// the moves it does not look at in depth.
Weighed ofUnlisted(const Judge& judge, const Situation& s, const core::Move& m) {
    Weighed w;
    w.kind = Choice::Kind::Move;
    w.move = m;
    w.kept = keptOf(s.position.rack, m.tiles);
    w.endgame = s.bag == 0;
    // With the bag empty, laying the last tile earns twice the value of the unseen tiles, so 9
    // points of them give +18. Keeping tiles worth 6 gives −12 instead.
    if (!w.endgame)
        w.leave = judge.leaveValue(core::countsOf(w.kept));
    else
        w.leave =
            w.kept.isEmpty() ? 2.0 * core::tilesValue(s.unseen) : -2.0 * core::tilesValue(w.kept);
    w.equity = m.points + w.leave;
    return w;
}

// The value is rounded to a tenth before its sign is looked at, so −0.04 is written as zero
// without a minus. −3.26 becomes "−3,3", with the decimal comma of French.
QString number(double value, bool sign) {
    const double rounded = std::round(value * 10.0) / 10.0;
    QString text = QString::number(std::abs(rounded), 'f', 1).replace(u'.', u',');
    if (rounded < 0)
        return QStringLiteral("−") + text;
    return sign ? QStringLiteral("+") + text : text;
}

QString keptWords(const QString& kept) {
    return kept.isEmpty() ? QStringLiteral("ne garde rien") : QStringLiteral("garde ") + kept;
}

} // namespace

// Two turns are the same by what was done, not by what they are worth, so equities weighed in
// different ways do not matter here. Two passes are always the same.
bool Weighed::sameTurn(const Weighed& o) const {
    if (kind != o.kind)
        return false;
    switch (kind) {
    case Choice::Kind::Move:
        return sameMove(move, o.move);
    case Choice::Kind::Exchange:
        return exchanged == o.exchanged;
    case Choice::Kind::Pass:
        return true;
    }
    return false;
}

// The difference is held at 0 because the played turn is weighed on its own and can come out above
// the best one: 32.4 against 30 loses 2.4, 32.4 against 33 loses nothing.
double Assessment::loss() const {
    if (!played || best.isEmpty())
        return 0;
    return std::max(0.0, best.front().equity - played->equity);
}

// A different turn also counts as the best when its loss is under Same, for instance 0.04. Without
// a played turn the answer is false.
bool Assessment::playedBest() const {
    return played && (best.isEmpty() || played->sameTurn(best.front()) || loss() < Same);
}

// The grids are read from 1 to 15 both ways. The bag count is passed in and not worked out,
// because the unseen tiles are those of the bag and of the other racks together: 20 in the bag and
// 7 on a rack make 27 unseen.
Situation situationOf(const game::Grid& letters, const game::Grid& blanks, const QString& rack,
                      int bag, int opponents) {
    Situation s;
    s.position.SG = letters;
    s.position.SG2 = blanks;
    s.position.rack = rack;
    s.position.letterTable = game::standardLetterTable();
    QString onBoard;
    bool empty = true;
    for (int col = 1; col <= 15; ++col)
        for (int row = 1; row <= 15; ++row)
            if (!game::isEmptySquare(letters[col][row])) {
                empty = false;
                // A blank on the board is counted as "?", since that is the tile gone from the
                // set; counting the letter it stands for would take away a real tile still to
                // come.
                onBoard += game::isBlankMark(blanks[col][row]) ? QChar(u'?') : letters[col][row];
            }
    s.position.firstMove = empty;
    // One tile is removed for each one on the board or the rack, and a tile no longer found is
    // passed over. Removing from a sorted string keeps it sorted.
    QString unseen = allTiles();
    for (const QString& gone : {onBoard, rack})
        for (QChar t : gone)
            if (const qsizetype at = unseen.indexOf(t); at >= 0)
                unseen.remove(at, 1);
    s.unseen = unseen;
    s.bag = bag;
    s.opponents = opponents;
    return s;
}

// The best turns come first in the result, at most `keep` of them when there are moves to lay. A
// null `played` gives only those, and loss() is then 0.
Assessment assess(const dict::Lexicon& lexicon, std::shared_ptr<const Leaves> leaves,
                  const Situation& s, const Turn* played, int keep) {
    const Judge judge(lexicon, std::move(leaves));
    const std::vector<finder::Play> plays =
        finder::Finder(lexicon).allMoves(s.position, move::Rules::club());
    Assessment a;
    if (plays.empty()) {
        // Nothing to lay: the expert changes tiles while the bag allows it, else passes.
        if (const auto exchange = judge.bestExchange(s))
            a.best << ofExchange(judge, s, exchange->exchange);
        else
            a.best << ofPass(judge, s);
    } else {
        // The ranking runs from best to worst: its first entry is the one an exchange has to beat.
        const std::vector<Judge::Ranked> ranked = judge.rank(s, plays);
        for (std::size_t i = 0; i < ranked.size() && a.best.size() < keep; ++i)
            a.best << ofPlay(ranked[i], s);
        // An exchange worth more than every move is the expert's choice.
        if (const auto exchange = judge.bestExchange(s);
            exchange && exchange->equity > ranked.front().equity) {
            // The exchange takes first place and the last move drops out to stay within `keep`:
            // with three kept, A, B, C becomes the exchange, A, B. At equal equity the move stays
            // first.
            a.best.prepend(ofExchange(judge, s, exchange->exchange));
            if (a.best.size() > keep)
                a.best.removeLast();
        }
    }
    if (!played)
        return a;
    switch (played->kind) {
    case Turn::Kind::Pass:
        a.played = ofPass(judge, s);
        break;
    case Turn::Kind::Exchange:
        a.played = ofExchange(judge, s, played->exchanged);
        break;
    case Turn::Kind::Move: {
        // The played move is looked up by word, square and direction, so the equity comes from the
        // finder's own play and not from the points noted in the turn.
        const auto found = std::find_if(plays.begin(), plays.end(), [&](const finder::Play& p) {
            return sameMove(finder::Finder::toMove(p), played->move);
        });
        // Weighed alone: in depth, as the expert weighs its own best moves at the end.
        a.played = found != plays.end() ? ofPlay(judge.rank(s, {*found}).front(), s)
                                        : ofUnlisted(judge, s, played->move);
        break;
    }
    }
    return a;
}

QString equityText(double value) {
    return number(value, false);
}

// The plus sign is for values read as a gain or a cost, such as a leave; an equity is a total and
// goes without one.
QString signedText(double value) {
    return number(value, true);
}

QString turnText(const Weighed& w) {
    switch (w.kind) {
    case Choice::Kind::Move:
        return w.move.word + QLatin1Char(' ') +
               core::coordinateText(w.move.col, w.move.row, w.move.horizontal);
    case Choice::Kind::Exchange:
        return QStringLiteral("change ") + w.exchanged;
    case Choice::Kind::Pass:
        break;
    }
    return QStringLiteral("passe");
}

// "0 point", "1 point", "12 points", as French writes them.
static QString pointsOf(int points) {
    return core::countText(points, QStringLiteral("point"), QStringLiteral("points"));
}

// In the endgame the figure is what the end of the game is worth rather than the value of the
// tiles kept, hence the other wording.
QString leaveText(const Weighed& w) {
    if (w.endgame)
        return QStringLiteral("%1, la fin %2").arg(keptWords(w.kept), signedText(w.leave));
    return QStringLiteral("%1 (%2)").arg(keptWords(w.kept), signedText(w.leave));
}

QString weighedText(const Weighed& w) {
    return QStringLiteral("%1 : %2, %3 = %4")
        .arg(turnText(w), pointsOf(w.points()), leaveText(w), equityText(w.equity));
}

// Explains the gap from the best turn's side: 20 points keeping +8 against 26 points keeping −1
// reads as 6 points fewer, "mais" better tiles kept.
QString whyText(const Weighed& best, const Weighed& played) {
    if (best.sameTurn(played))
        return {};
    QStringList parts;
    const int points = best.points() - played.points();
    if (points != 0)
        parts << QStringLiteral("%1 point%2 de %3")
                     .arg(std::abs(points))
                     .arg(std::abs(points) > 1 ? QStringLiteral("s") : QString())
                     .arg(points > 0 ? QStringLiteral("plus") : QStringLiteral("moins"));
    const double leave = best.leave - played.leave;
    // The tiles kept are named when their values differ visibly or when the tiles themselves
    // differ, even at equal value. Two moves keeping the same tiles at the same value are told
    // apart by points alone.
    if (std::abs(leave) >= Same || best.kept != played.kept) {
        const QString kept = best.endgame ? QStringLiteral("%1 (la fin %2) au lieu de %3 (%4)")
                                          : QStringLiteral("%1 (%2) au lieu de %3 (%4)");
        const QString k = best.kept.isEmpty() ? QStringLiteral("rien") : best.kept;
        const QString p = played.kept.isEmpty() ? QStringLiteral("rien") : played.kept;
        parts << QStringLiteral("garde ") +
                     kept.arg(k, signedText(best.leave), p, signedText(played.leave));
    }
    // Fewer points made up for by the tiles kept: said as such.
    return parts.join(points < 0 && leave > 0 ? QStringLiteral(", mais ") : QStringLiteral(", "));
}

// The text is empty when no turn was played or nothing was weighed against it.
QString verdictText(const Assessment& a) {
    if (!a.played || a.best.isEmpty())
        return {};
    const Weighed& p = *a.played;
    const Weighed& b = a.best.front();
    // This case has to come first. Past it the loss is at least Same, and as equity is points plus
    // leave, one of the two must differ, so whyText has a reason to give.
    if (a.playedBest())
        return QStringLiteral("%1 : le choix de l'expert (%2, %3 = %4).")
            .arg(turnText(p), pointsOf(p.points()), leaveText(p), equityText(p.equity));
    return QStringLiteral("%1 vaut %2 (%3, %4). L'expert jouait %5 : %6 de mieux — %7.")
        .arg(turnText(p), equityText(p.equity), pointsOf(p.points()), leaveText(p), weighedText(b),
             equityText(a.loss()), whyText(b, p));
}

} // namespace libre
