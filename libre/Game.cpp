// A classic game under club rules against the computer: deal, turns, exchanges and the end.
#include "libre/Game.h"

#include "core/Notation.h"
#include "core/Tiles.h"

#include <algorithm>

namespace libre {

// Keeps the whole game in one state, m_s, and advances it turn by turn. start deals and opens the
// first turn; a person's command, a computer's choice and a recorded turn then all end in doMove,
// doPass or doExchange, which build a Turn and hand it to close. close records it and either
// finishes the game or passes to the next seat and opens its turn. What happened comes back as
// events in order, and a refused command yields one Refused event and leaves the state alone.
QString Seat::name() const {
    return human ? QStringLiteral("moi") : QStringLiteral("ordi:") + levelName(level);
}

// Reads back what name() writes. "ordi:club" loses its first five characters and levelOf reads the
// rest; case matters, so "Moi" gives nothing.
std::optional<Seat> Seat::parse(QStringView text) {
    if (text == u"moi")
        return Seat{true, Level::Club};
    if (!text.startsWith(u"ordi:"))
        return std::nullopt;
    if (const auto level = levelOf(text.mid(5)))
        return Seat{false, *level};
    return std::nullopt;
}

QString Event::line() const {
    // Seats count from 0 in the state and from 1 in the texts.
    const QString who = QString::number(seat + 1);
    switch (kind) {
    case Kind::Started:
        return QStringLiteral("LIBRE ") + text;
    case Kind::Rack:
        return QStringLiteral("RACK %1 %2").arg(who, text);
    case Kind::Move:
        // Seat 0 laying ZOUK at 8H for 42 points reads "MOVE 1 42 ZOUK 8H".
        return QStringLiteral("MOVE %1 %2 %3 %4")
            .arg(who)
            .arg(move.points)
            .arg(move.word, core::coordinateText(move.col, move.row, move.horizontal));
    case Kind::Pass:
        return QStringLiteral("PASS ") + who;
    case Kind::Exchange:
        return QStringLiteral("EXCHANGE %1 %2").arg(who, text);
    case Kind::Refused:
        return QStringLiteral("REFUSED ") + text;
    case Kind::End: {
        QString line = QStringLiteral("END");
        for (int s : scores)
            line += QLatin1Char(' ') + QString::number(s);
        return line;
    }
    }
    return {};
}

Game::Game(std::shared_ptr<const dict::Lexicon> lexicon, std::shared_ptr<const Leaves> leaves)
    : m_lexicon(std::move(lexicon)), m_leaves(std::move(leaves)) {}

QList<Event> Game::start(std::uint32_t seed, const QList<Seat>& seats) {
    m_s = State{};
    m_s.seed = seed;
    m_s.seats = seats;
    m_s.bag = core::numberedBag(seed, m_s.twister);
    // A person's seat gets a computer too, never asked to play, so that one seat number indexes
    // seats, computers, racks and scores alike.
    for (const Seat& seat : seats) {
        m_s.computers.emplace_back(seat.level, seed, *m_lexicon, m_leaves);
        m_s.racks << QString();
        m_s.scores << 0;
    }
    QStringList names;
    for (const Seat& seat : seats)
        names << seat.name();
    Event started;
    started.text = QString::number(seed) + QLatin1Char(' ') + names.join(QLatin1Char(' '));
    QList<Event> events{started};
    // Seats draw in order from the same bag, so this order decides who holds what for a given
    // seed.
    for (int s = 0; s < seats.size(); ++s)
        draw(s);
    beginTurn(events);
    return events;
}

// The tiles played must already be off the rack, as doMove sees to, or they would count among
// those kept.
void Game::draw(int seat) {
    m_s.racks[seat] = core::keptAndNew(m_s.racks[seat], m_s.bag);
}

void Game::beginTurn(QList<Event>& events) {
    Event e;
    e.kind = Event::Kind::Rack;
    e.seat = m_s.toPlay;
    e.text = core::sortedTiles(m_s.racks[m_s.toPlay]);
    events.append(e);
}

move::Position Game::position(int seat) const {
    return m_s.board.position(m_s.racks.value(seat));
}

// Sorting the bag and the other racks together hides both who holds a tile and the order in which
// the bag will give them out.
QString Game::unseen(int seat) const {
    QString tiles = m_s.bag;
    for (int s = 0; s < m_s.racks.size(); ++s)
        if (s != seat)
            tiles += m_s.racks[s];
    return core::sortedTiles(tiles);
}

Situation Game::situation() const {
    Situation s;
    s.position = position(m_s.toPlay);
    s.bag = int(m_s.bag.size());
    s.unseen = unseen(m_s.toPlay);
    s.opponents = int(m_s.seats.size()) - 1;
    s.scoreless = m_s.scoreless;
    int best = 0;
    bool any = false;
    // The flag makes the first other score count even when it is below 0. With scores 120, 90 and
    // 105 and seat 0 to play, best ends at 105 and the lead is 15.
    for (int seat = 0; seat < m_s.scores.size(); ++seat)
        if (seat != m_s.toPlay && (!any || m_s.scores[seat] > best)) {
            best = m_s.scores[seat];
            any = true;
        }
    s.lead = m_s.scores.value(m_s.toPlay) - best;
    return s;
}

// A fresh expert answers, whoever is to play, so asking for advice does not move the generator of
// a computer in the game.
Choice Game::advice() const {
    Computer expert(Level::Expert, m_s.seed, *m_lexicon, m_leaves);
    return expert.choose(situation());
}

QList<Event> Game::refused(const char* command) const {
    Event e;
    e.kind = Event::Kind::Refused;
    e.seat = m_s.toPlay;
    e.text = QString::fromLatin1(command);
    return {e};
}

QList<Event> Game::playComputer() {
    if (!computerToPlay())
        return {};
    return playChoice(m_s.computers[std::size_t(m_s.toPlay)].choose(situation()));
}

// Lets the choice be worked out apart from the game; playComputer(choice, after) then brings back
// the choice and the computer that made it.
Game::Thinking Game::computerThinking() const {
    return {m_s.computers.at(std::size_t(m_s.toPlay)), situation()};
}

QList<Event> Game::playComputer(const Choice& choice, const Computer& after) {
    if (!computerToPlay())
        return {};
    // Choosing may have moved the computer's generator on, so the one that chose replaces the
    // seat's. This must precede playChoice, which changes m_s.toPlay.
    m_s.computers[std::size_t(m_s.toPlay)] = after;
    return playChoice(choice);
}

// The choice is not checked here: it must have been made for the present situation, since its
// tiles are taken from the rack to play.
QList<Event> Game::playChoice(const Choice& c) {
    QList<Event> events;
    switch (c.kind) {
    case Choice::Kind::Move:
        doMove(finder::Finder::toMove(c.play), events);
        break;
    case Choice::Kind::Exchange:
        doExchange(c.exchange, events);
        break;
    case Choice::Kind::Pass:
        doPass(events);
        break;
    }
    return events;
}

QList<Event> Game::playComputers() {
    QList<Event> events;
    // Each round plays one turn. finish leaves m_s.toPlay where it is, so computerToPlay must turn
    // false at the end of the game for this loop to stop.
    while (computerToPlay())
        events += playComputer();
    return events;
}

core::Judgement Game::judge(QStringView word, QStringView coordinate) const {
    if (const auto c = m_s.board.written(word, coordinate))
        return judge(*c);
    return core::notAMove(core::coordinateReason(coordinate));
}

core::Judgement Game::judge(const move::Candidate& candidate) const {
    if (!humanToPlay())
        return core::notAMove(QStringLiteral("Ce n'est pas à vous de jouer."), candidate);
    return evaluate(candidate);
}

// Judges without asking who is to play, which lets replay check a computer's recorded moves as
// well as a person's.
core::Judgement Game::evaluate(const move::Candidate& candidate) const {
    return core::judge(m_s.board, m_s.racks.value(m_s.toPlay), candidate, *m_lexicon,
                       core::Holder::Rack);
}

QList<Event> Game::play(QStringView word, QStringView coordinate) {
    const auto c = m_s.board.written(word, coordinate);
    if (!c || !humanToPlay())
        return refused("play");
    return play(*c);
}

QList<Event> Game::play(const move::Candidate& candidate) {
    const core::Judgement j = judge(candidate);
    if (!j.legal)
        return refused("play");
    QList<Event> events;
    doMove(m_s.board.moveOf(candidate, j.verdict), events);
    return events;
}

QList<Event> Game::pass() {
    if (!humanToPlay())
        return refused("pass");
    QList<Event> events;
    doPass(events);
    return events;
}

QList<Event> Game::exchange(QStringView tiles) {
    // The bag needs 7 tiles however few are exchanged: with 6 left, even one tile is refused. The
    // last test also guards doExchange, which takes the result of core::without as present.
    if (!humanToPlay() || m_s.bag.size() < 7 || tiles.isEmpty() || !core::areTiles(tiles) ||
        !core::without(m_s.racks[m_s.toPlay], tiles))
        return refused("exchange");
    QList<Event> events;
    doExchange(tiles.toString(), events);
    return events;
}

// Plays recorded turns through the same steps as a live game, which must have been started with
// the same seed and seats. Returns an empty text when all of them pass, otherwise the reason, with
// turns counted from 1. The turns before the refused one stay played.
QString Game::replay(const QList<Turn>& turns) {
    for (qsizetype i = 0; i < turns.size(); ++i) {
        const Turn& t = turns[i];
        auto refuse = [i](const QString& why) {
            return QStringLiteral("tour %1 : %2").arg(i + 1).arg(why);
        };
        if (over())
            return refuse(QStringLiteral("la partie était déjà finie"));
        if (t.seat != m_s.toPlay)
            return refuse(QStringLiteral("c'était au joueur %1 de jouer, pas au joueur %2")
                              .arg(m_s.toPlay + 1)
                              .arg(t.seat + 1));
        // Rack and bag are compared before the turn is played, so a record that strays from the
        // deal stops at the first turn where it shows.
        const QString rack = core::sortedTiles(m_s.racks[m_s.toPlay]);
        if (t.rack != rack)
            return refuse(QStringLiteral("le chevalet est %1, pas %2").arg(rack, t.rack));
        if (t.bag != m_s.bag.size())
            return refuse(
                QStringLiteral("le sac compte %1 lettres, pas %2").arg(m_s.bag.size()).arg(t.bag));
        // A beginner's generator moves on with each of its choices: it must stand where the
        // game had it, for the turns to come.
        const Seat& seat = m_s.seats[m_s.toPlay];
        // The choice itself is dropped. It must be made before the turn is played, while the
        // situation is still the one the computer faced.
        if (!seat.human && seat.level == Level::Facile)
            m_s.computers[std::size_t(m_s.toPlay)].choose(situation());
        QList<Event> events;
        switch (t.kind) {
        case Turn::Kind::Move: {
            const QString at = core::coordinateText(t.move.col, t.move.row, t.move.horizontal);
            const QString written = t.move.word + QLatin1Char(' ') + at;
            const auto c = m_s.board.written(t.move.word, at);
            if (!c || t.move.word.isEmpty())
                return refuse(QStringLiteral("le coup %1 ne se lit pas").arg(written));
            const core::Judgement j = evaluate(*c);
            if (!j.legal)
                // The judge's sentence ends with its own full stop; the refusal adds one.
                return refuse(
                    QStringLiteral("%1 ne se joue pas : %2")
                        .arg(written, j.reason.endsWith(u'.') ? j.reason.chopped(1) : j.reason));
            if (j.points != t.move.points)
                return refuse(QStringLiteral("%1 vaut %2 points, pas %3")
                                  .arg(written)
                                  .arg(j.points)
                                  .arg(t.move.points));
            // Sorted on both sides, so the order in which the tiles were noted does not matter.
            if (core::sortedTiles(j.verdict.tiles) != core::sortedTiles(t.move.tiles))
                return refuse(QStringLiteral("%1 pose %2, pas %3")
                                  .arg(written, j.verdict.tiles, t.move.tiles));
            doMove(m_s.board.moveOf(*c, j.verdict), events);
            break;
        }
        case Turn::Kind::Exchange:
            if (m_s.bag.size() < 7)
                return refuse(QStringLiteral("un échange avec moins de 7 lettres dans le sac"));
            if (t.exchanged.isEmpty() || !core::areTiles(t.exchanged) ||
                !core::without(m_s.racks[m_s.toPlay], t.exchanged))
                return refuse(QStringLiteral("l'échange de %1 ne se fait pas avec %2")
                                  .arg(t.exchanged, rack));
            doExchange(t.exchanged, events);
            break;
        case Turn::Kind::Pass:
            doPass(events);
            break;
        }
    }
    return {};
}

void Game::doMove(const core::Move& m, QList<Event>& events) {
    const int seat = m_s.toPlay;
    Turn t;
    t.kind = Turn::Kind::Move;
    t.move = m;
    // Rack and bag are noted as they stood before the move, because replay compares them with the
    // state before it plays the turn.
    t.rack = core::sortedTiles(m_s.racks[seat]);
    t.bag = int(m_s.bag.size());
    m_s.board.lay(m);
    m_s.racks[seat] = core::without(m_s.racks[seat], m.tiles).value_or(QString());
    m_s.scores[seat] += m.points;
    Event e;
    e.kind = Event::Kind::Move;
    e.seat = seat;
    e.move = m;
    events.append(e);
    // The draw comes before close, which takes an empty rack and an empty bag to mean that the
    // seat has gone out.
    draw(seat);
    close(t, m.points, events);
}

void Game::doPass(QList<Event>& events) {
    Turn t;
    // Rack and bag are left for close to fill in, since a pass changes neither.
    t.kind = Turn::Kind::Pass;
    close(t, 0, events);
}

void Game::doExchange(const QString& tiles, QList<Event>& events) {
    const int seat = m_s.toPlay;
    Turn t;
    t.kind = Turn::Kind::Exchange;
    t.rack = core::sortedTiles(m_s.racks[seat]);
    t.exchanged = core::sortedTiles(tiles);
    t.bag = int(m_s.bag.size());
    // New tiles first, then the old ones go back and the whole bag is shuffled again.
    QString rack = *core::without(m_s.racks[seat], tiles);
    // With 20 tiles in the bag and 2 exchanged, it goes down to 18 and back to 20. The old tiles
    // are not yet in it, so none of them can be drawn straight back.
    rack += m_s.bag.left(tiles.size());
    m_s.bag.remove(0, tiles.size());
    m_s.racks[seat] = rack;
    // The sorted tiles go back, not the tiles as typed: EUE and EEU leave the same bag before the
    // shuffle, and replay, which only has the sorted form, gets the same draws.
    m_s.bag += t.exchanged;
    core::shuffleTiles(m_s.bag, m_s.twister);
    Event e;
    e.kind = Event::Kind::Exchange;
    e.seat = seat;
    e.text = t.exchanged;
    events.append(e);
    close(t, 0, events);
}

void Game::close(Turn t, int points, QList<Event>& events) {
    t.seat = m_s.toPlay;
    if (t.rack.isEmpty())
        t.rack = core::sortedTiles(m_s.racks[m_s.toPlay]);
    if (t.kind == Turn::Kind::Pass) {
        t.bag = int(m_s.bag.size());
        Event e;
        e.kind = Event::Kind::Pass;
        e.seat = m_s.toPlay;
        events.append(e);
    }
    m_s.turns << t;
    // The count runs across all seats, and a move worth 0 points adds to it just as a pass or an
    // exchange does.
    m_s.scoreless = points == 0 ? m_s.scoreless + 1 : 0;
    // Both endings are tested before m_s.toPlay moves on, because finish credits the seat that has
    // just played.
    if (m_s.racks[m_s.toPlay].isEmpty() && m_s.bag.isEmpty())
        return finish(End::Out, events);
    if (m_s.scoreless >= ScorelessTurns)
        return finish(End::Scoreless, events);
    m_s.toPlay = (m_s.toPlay + 1) % int(m_s.seats.size());
    beginTurn(events);
}

// Each seat loses the value of its own rack; after going out, the last player also gains the sum.
// If the only opponent holds 6 points, one score falls by 6 and the other rises by 6, a swing of
// 12, which is why Judge::rank counts the unseen tiles twice.
void Game::finish(End why, QList<Event>& events) {
    m_s.end = why;
    int others = 0;
    for (int s = 0; s < m_s.seats.size(); ++s) {
        const int value = core::tilesValue(m_s.racks[s]);
        m_s.scores[s] -= value;
        others += value;
    }
    // The seat that went out has an empty rack, so the sum comes from the other seats alone. After
    // a scoreless ending nobody receives it.
    if (why == End::Out)
        m_s.scores[m_s.toPlay] += others;
    Event e;
    e.kind = Event::Kind::End;
    e.seat = m_s.toPlay;
    e.scores = m_s.scores;
    events.append(e);
}

} // namespace libre
