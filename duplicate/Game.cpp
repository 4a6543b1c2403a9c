// A duplicate game under club rules: draws, the answer, the top, the totals and the end.
#include "duplicate/Game.h"

#include "dict/WordList.h"
#include "game/LetterTable.h"

#include <algorithm>

namespace duplicate {

namespace {

QString moveLine(const core::Move& m) {
    return QStringLiteral("%1 %2 %3")
        .arg(m.points)
        .arg(m.word, core::coordinateText(m.col, m.row, m.horizontal));
}

} // namespace

// Rounding is done in integers: adding `whole` before dividing by twice `whole` adds the missing
// half. For 1 out of 8 this gives (200 + 8) / 16 = 13, where the exact share is 12.5. The 64-bit
// constants keep the product from overflowing an int.
int sharePercent(int part, int whole) {
    if (whole <= 0)
        return 100;
    return int((200LL * part + whole) / (2LL * whole));
}

QString Event::line() const {
    switch (kind) {
    case Kind::Started:
        return QStringLiteral("DUPLICATE ") + text;
    case Kind::Draw:
        return QStringLiteral("DRAW %1 %2").arg(turn).arg(text);
    case Kind::Rejected:
        return QStringLiteral("REJECTED ") + text;
    case Kind::Refused:
        return QStringLiteral("REFUSED draw");
    case Kind::You:
        if (!answer.given)
            return QStringLiteral("YOU 0 -");
        // The word and coordinate are the player's own text, so they go in through a single
        // multi-argument arg(): a "%3" typed by the player is then printed as it stands and not
        // taken for a placeholder.
        return QStringLiteral("YOU %1 %2 %3%4")
            .arg(answer.legal ? answer.points : 0)
            .arg(answer.word, answer.coordinate,
                 answer.legal ? QString() : QStringLiteral(" refused"));
    case Kind::Top:
        return QStringLiteral("TOP %1 (%2 tops)").arg(moveLine(top)).arg(ties);
    case Kind::NoTop:
        return QStringLiteral("TOP none");
    case Kind::End:
        // The last "%" has no digit after it, so arg() leaves it as a plain percent sign.
        return QStringLiteral("END score %1 top %2 %3%").arg(score).arg(topSum).arg(percent);
    }
    return {};
}

Game::Game(std::shared_ptr<const dict::Lexicon> lexicon, QObject* parent)
    : QObject(parent), m_lexicon(std::move(lexicon)) {
    reset();
}

// Leaves alone what outlives a game or is set by the caller: the clock's connection and seconds
// per move carry over to the next game, while startNumbered() and startOwn() set the number and
// the rule right after. They must call this first, since it empties the bag they then fill.
void Game::reset() {
    m_phase = Phase::Idle;
    m_end = End::None;
    m_turn = 1;
    m_bag.clear();
    m_kept.clear();
    m_draw.clear();
    m_rejected.clear();
    m_rejectedInARow = 0;
    m_board = core::Board();
    m_score = 0;
    m_topSum = 0;
    m_turns.clear();
    freshTurn();
}

// Raising the serial together with dropping the moves is what makes provideMoves() turn away a
// list still being found for the former position. The seconds are widened before the
// multiplication, so the milliseconds are computed in 64 bits.
void Game::freshTurn() {
    m_moves.reset();
    ++m_serial;
    m_msUsed = 0;
    m_msLeft = qint64(m_secondsPerMove) * 1000;
    m_entryWord.clear();
    m_entryCoordinate.clear();
}

QList<Event> Game::startNumbered(std::uint32_t number, DrawRule rule) {
    reset();
    m_numbered = true;
    m_number = number;
    m_rule = rule;
    // The same generator serves this first shuffle and each later reshuffle in reject(), so it
    // must not be used for anything else during a game: one extra number taken from it would
    // change the draws that follow.
    m_bag = core::numberedBag(number, m_twister);
    QList<Event> events{Event(Event::Kind::Started, 0, QString::number(number))};
    beginTurn(events);
    return events;
}

QList<Event> Game::startOwn(DrawRule rule) {
    reset();
    m_numbered = false;
    m_number = 0;
    m_rule = rule;
    m_bag = core::numberedBag(1); // the tiles only: their order plays no part in these games
    QList<Event> events{Event(Event::Kind::Started, 0, QStringLiteral("own"))};
    beginTurn(events);
    return events;
}

// Leaves the game in one of three phases: Over when it ends, AwaitingDraw in a game of one's own
// draws, Thinking once a numbered game has dealt an acceptable draw. Callers read m_phase
// afterwards to know which.
void Game::beginTurn(QList<Event>& events) {
    const int need = needEach(m_turn);
    // Tests everything that is left, kept tiles and bag together. If even that cannot meet the
    // rule, no draw can, and the loop below would merely run up rejections.
    if (!meetsRule(m_kept + m_bag, need))
        return finish(End::Tiles, events);
    if (!m_numbered) {
        m_phase = Phase::AwaitingDraw;
        return;
    }
    for (;;) {
        m_draw = core::keptAndNew(m_kept, m_bag);
        // The kept tiles are part of the draw from here on. Were they left in m_kept, a rejected
        // draw would put them in the bag while the next draw used them again.
        m_kept.clear();
        if (meetsRule(m_draw, need))
            return accept(events);
        if (reject(events))
            return;
    }
}

// Puts the whole draw back, the tiles kept from the turn before included, so the next draw is
// entirely new. The tiles are appended in sorted order, and under the Append rule that order
// decides later draws of a numbered game.
bool Game::reject(QList<Event>& events) {
    const QString back = core::sortedTiles(m_draw);
    events.append(Event(Event::Kind::Rejected, m_turn, back));
    m_rejected << back;
    m_bag += back;
    // As an arbiter puts every tile back and mixes the bag: without it the same few draws can
    // come round again and again while the bag still holds enough vowels and consonants.
    if (m_numbered && m_rule == DrawRule::Reshuffle)
        core::shuffleTiles(m_bag, m_twister);
    m_draw.clear();
    // The count is raised before the test, so under Append the 100th rejection in a row ends the
    // game and under Reshuffle the 1000th does. closeTurn() sets it back to zero.
    if (++m_rejectedInARow < maxRejections(m_rule))
        return false;
    finish(End::Rejections, events);
    return true;
}

// The phase and the fresh clock are set before the signal goes out, so a slot that asks the game
// for its state already finds the new turn. The caller gets the list of events only afterwards.
void Game::accept(QList<Event>& events) {
    m_draw = core::sortedTiles(m_draw);
    m_phase = Phase::Thinking;
    freshTurn();
    events.append(Event(Event::Kind::Draw, m_turn, m_draw));
    emit clockChanged(m_msLeft);
}

QList<Event> Game::offerDraw(QStringView tiles) {
    QList<Event> events;
    const qsizetype left = m_kept.size() + m_bag.size();
    std::optional<QString> fresh;
    // The draw must hold all the kept tiles, and the rest must be in the bag. With two tiles kept
    // and 40 in the bag, seven tiles are expected, five of them new; with three left in all,
    // exactly those three. The order matters: `fresh` is set before it is dereferenced, and
    // nothing in the game has changed when the test fails.
    const bool fits = !m_numbered && m_phase == Phase::AwaitingDraw && core::areTiles(tiles) &&
                      tiles.size() == std::min<qsizetype>(7, left) &&
                      (fresh = core::without(tiles, m_kept)) && core::without(m_bag, *fresh);
    if (!fits) {
        events.append(Event(Event::Kind::Refused));
        return events;
    }
    m_bag = *core::without(m_bag, *fresh);
    m_kept.clear();
    m_draw = tiles.toString();
    if (meetsRule(m_draw, needEach(m_turn))) {
        accept(events);
        return events;
    }
    // Unless this was the last rejection allowed, the phase stays AwaitingDraw. As m_kept is now
    // empty, the next draw offered need not contain the formerly kept tiles.
    reject(events);
    return events;
}

move::Position Game::position() const {
    return m_board.position(m_draw);
}

std::optional<move::Candidate> Game::candidateOf(QStringView word, QStringView coordinate) const {
    return m_board.written(word, coordinate);
}

core::Judgement Game::judge(QStringView word, QStringView coordinate) const {
    if (const auto c = candidateOf(word, coordinate))
        return judge(*c);
    return core::notAMove(core::coordinateReason(coordinate));
}

core::Judgement Game::judge(const move::Candidate& candidate) const {
    if (m_phase != Phase::Thinking)
        return core::notAMove(QStringLiteral("Aucun tirage en cours."), candidate);
    return core::judge(m_board, m_draw, candidate, *m_lexicon, core::Holder::Draw);
}

// Runs the finder in the calling thread the first time, then answers from the cache. The reference
// points into that cache and is no longer good once the turn is closed.
const std::vector<finder::Play>& Game::moves() {
    if (!m_moves)
        m_moves = finder::Finder(*m_lexicon).allMoves(position(), move::Rules::club());
    return *m_moves;
}

// Moves already known are not replaced, so a reference handed out by moves() stays good when a
// late list arrives. A list asked for under another serial is dropped silently.
void Game::provideMoves(int serial, std::vector<finder::Play> plays) {
    if (serial == m_serial && m_phase == Phase::Thinking && !m_moves)
        m_moves = std::move(plays);
}

// An illegal move also ends the turn: it is kept as given, with no points. There is no second try,
// so a caller that wants to warn the player must ask judge() beforehand.
QList<Event> Game::submit(QStringView word, QStringView coordinate) {
    QList<Event> events;
    if (m_phase != Phase::Thinking)
        return events;
    Answer a;
    a.given = true;
    a.word = word.toString();
    a.coordinate = coordinate.toString();
    const core::Judgement j = judge(word, coordinate);
    a.legal = j.legal;
    a.points = j.legal ? j.points : 0;
    a.tilesLaid = j.tilesLaid;
    finishTurn(a, events);
    return events;
}

QList<Event> Game::submitNothing() {
    QList<Event> events;
    if (m_phase == Phase::Thinking)
        finishTurn(Answer{}, events);
    return events;
}

void Game::finishTurn(Answer answer, QList<Event>& events) {
    // The time must be read here, since accepting the next draw sets m_msUsed back to zero.
    answer.ms = m_msUsed;
    Event you(Event::Kind::You, m_turn);
    you.answer = answer;
    events.append(you);

    // This may run the finder if no list was provided. The rest of the method relies on the list's
    // order, taking its first move as the top.
    const std::vector<finder::Play>& plays = moves();
    Turn t;
    t.number = m_turn;
    t.rejected = m_rejected;
    t.draw = m_draw;
    t.answer = answer;
    t.sevenPossible = std::any_of(plays.begin(), plays.end(),
                                  [](const finder::Play& p) { return p.tilesLaid == 7; });
    for (std::size_t i = 0; i < plays.size() && i < 10; ++i)
        t.best << finder::Finder::toMove(plays[i]);
    if (!plays.empty()) {
        const finder::Play& top = plays.front();
        t.hasTop = true;
        t.top = finder::Finder::toMove(top);
        // Counts every move worth as much as the first: with 84, 84 and 80 points the result is 2.
        t.ties = int(std::count_if(plays.begin(), plays.end(),
                                   [&](const finder::Play& p) { return p.points == top.points; }));
    }
    // A copy, because closeTurn() empties the cache that `plays` refers to.
    m_lastMoves = plays;
    QString laid;
    if (t.hasTop)
        topMisfit(t, &laid); // the finder's own move: it fits
    closeTurn(t, laid, events);
}

namespace {

// Every word counts as found: a recorded top is checked for its place and points, not against
// the word list, which may have changed since it was played.
class AnyWord final : public dict::WordList {
  public:
    dict::Lookup lookup(QStringView) const override { return dict::Lookup::Found; }
};

} // namespace

// Goes through the written form, as for a player's move: the word and coordinate become a
// candidate, which is evaluated with the current draw, and its total is compared with the recorded
// points. `laid` is written only on success, and the board must not yet hold the top.
QString Game::topMisfit(const Turn& t, QString* laid) const {
    const core::Move& top = t.top;
    const std::optional<move::Candidate> c =
        candidateOf(top.word, core::coordinateText(top.col, top.row, top.horizontal));
    if (!c)
        return QStringLiteral("le top est hors de la grille");
    const move::Verdict v = move::evaluate(position(), *c, AnyWord(), move::Rules::club());
    if (!v.accepted())
        return QStringLiteral("le top %1 %2 ne peut pas être posé sur la grille avec ce tirage")
            .arg(top.word, core::coordinateText(top.col, top.row, top.horizontal));
    if (v.total != top.points)
        return QStringLiteral("le top %1 %2 vaut %3 points, pas %4")
            .arg(top.word, core::coordinateText(top.col, top.row, top.horizontal))
            .arg(v.total)
            .arg(top.points);
    *laid = v.tiles;
    return {};
}

// The shared end of a played turn and of a replayed one. `laid` must come from topMisfit() on this
// same board and draw, because the tiles kept are worked out from it without another check.
void Game::closeTurn(Turn t, const QString& laid, QList<Event>& events) {
    m_score += t.answer.legal ? t.answer.points : 0;
    if (!t.hasTop) {
        m_turns << t;
        events.append(Event(Event::Kind::NoTop, m_turn));
        finish(End::NoMove, events);
        return;
    }
    // The top is laid: its letters on empty squares are the draw's tiles, a lower-case one a
    // blank. It was checked to fit before anything changed.
    const core::Move& top = t.top;
    m_board.lay(top);
    t.topTiles = laid;
    m_kept = *core::without(m_draw, laid);
    m_topSum += top.points;
    m_turns << t;

    Event e(Event::Kind::Top, m_turn);
    e.top = t.top;
    e.ties = t.ties;
    events.append(e);

    m_draw.clear();
    m_rejected.clear();
    m_rejectedInARow = 0;
    m_moves.reset();
    // Needed besides the increase in freshTurn(): in a game of one's own draws no draw is accepted
    // yet, but the board has changed and a list of moves under way must already count as out of
    // date.
    ++m_serial;
    ++m_turn;
    beginTurn(events);
    if (m_phase == Phase::Over && m_end == End::Tiles)
        --m_turn; // the game ended before this turn began: the last turn is the one played
}

QString Game::replay(const Turn& t) {
    // Tried on a copy of the game's own state first: a turn that does not fit leaves the game
    // exactly as it was, a game of one's own draws included.
    auto misfit = [&](const QString& why) {
        return QStringLiteral("tour %1 : %2").arg(t.number).arg(why);
    };
    if (m_phase == Phase::Over)
        return misfit(QStringLiteral("la partie était déjà finie"));
    // Board, totals and turns need no copy: they change in closeTurn(), which is reached after the
    // last check that can fail. Offering draws can change the bag, the phase and even end the
    // game, so those are saved.
    const QString bag = m_bag, kept = m_kept, draw = m_draw;
    const QStringList rejected = m_rejected;
    const int inARow = m_rejectedInARow;
    const Phase phase = m_phase;
    const End end = m_end;
    const int serial = m_serial;
    auto undo = [&] {
        m_bag = bag;
        m_kept = kept;
        m_draw = draw;
        m_rejected = rejected;
        m_rejectedInARow = inARow;
        m_phase = phase;
        m_end = end;
        m_serial = serial;
        m_moves.reset();
    };
    if (!m_numbered) {
        // Each recorded rejection is offered again and must be rejected again. The phase is tested
        // each time because a rejection may have been the last allowed, which ends the game.
        for (const QString& back : t.rejected)
            if (m_phase != Phase::AwaitingDraw ||
                offerDraw(back).value(0).kind != Event::Kind::Rejected) {
                undo();
                return misfit(
                    QStringLiteral("le tirage rejeté %1 ne peut pas venir du sac").arg(back));
            }
        if (m_phase != Phase::AwaitingDraw ||
            offerDraw(t.draw).value(0).kind != Event::Kind::Draw) {
            undo();
            return misfit(QStringLiteral("le tirage %1 ne peut pas venir du sac").arg(t.draw));
        }
    }
    QString why;
    if (m_phase != Phase::Thinking || m_turn != t.number)
        why = QStringLiteral("ce n'est pas le tour %1 de la partie").arg(m_turn);
    else if (m_draw != core::sortedTiles(t.draw) || m_rejected != t.rejected)
        why = QStringLiteral("le tirage enregistré %1 n'est pas celui de la partie, %2")
                  .arg(core::sortedTiles(t.draw), m_draw);
    QString laid;
    // A missing top can be confirmed only by looking for moves, so this is the case where a replay
    // may run the finder.
    if (why.isEmpty() && !t.hasTop && !moves().empty())
        why = QStringLiteral("aucun top n'est enregistré pour un tirage qui a des coups");
    if (why.isEmpty() && t.hasTop)
        why = topMisfit(t, &laid);
    if (why.isEmpty() && t.answer.given) {
        // Unlike the top, the answer is judged with the game's own word list, so both its legality
        // and its points must come out as recorded.
        const core::Judgement j = judge(t.answer.word, t.answer.coordinate);
        if (j.legal != t.answer.legal || (j.legal && j.points != t.answer.points))
            why = QStringLiteral("votre coup %1 %2 ne vaut pas ce qui est enregistré")
                      .arg(t.answer.word, t.answer.coordinate);
    } else if (why.isEmpty() && (t.answer.legal || t.answer.points != 0)) {
        why = QStringLiteral("des points pour un tour sans réponse");
    }
    if (!why.isEmpty()) {
        undo();
        return misfit(why);
    }
    Turn played = t;
    played.draw = m_draw;
    QList<Event> events;
    closeTurn(played, laid, events);
    return {};
}

// closeTurn() adds its points before it can lead here, so the totals in the event are final. With
// no top laid the share is 100.
void Game::finish(End why, QList<Event>& events) {
    m_phase = Phase::Over;
    m_end = why;
    m_draw.clear();
    Event e{Event::Kind::End, m_turn};
    e.score = m_score;
    e.topSum = m_topSum;
    e.percent = sharePercent(m_score, m_topSum);
    events.append(e);
}

void Game::setClock(TickSource* ticks, int secondsPerMove) {
    // Without this a second call would leave two connections, and each tick would be counted
    // twice.
    if (m_tickConnection)
        disconnect(m_tickConnection);
    m_secondsPerMove = std::max(0, secondsPerMove);
    if (ticks)
        m_tickConnection = connect(ticks, &TickSource::ticked, this, &Game::onTick);
    // Time already spent on the turn still counts: setting 60 seconds after 20 have passed leaves
    // 40000 ms.
    m_msLeft = qint64(m_secondsPerMove) * 1000 - m_msUsed;
}

void Game::setEntry(const QString& word, const QString& coordinate) {
    m_entryWord = word;
    m_entryCoordinate = coordinate;
}

void Game::onTick(int ms) {
    if (m_phase != Phase::Thinking || ms <= 0)
        return;
    // Counted even when there is no limit, so that the answer's time is known as long as ticks
    // arrive.
    m_msUsed += ms;
    if (m_secondsPerMove <= 0)
        return;
    m_msLeft = std::max<qint64>(0, qint64(m_secondsPerMove) * 1000 - m_msUsed);
    emit clockChanged(m_msLeft);
    if (m_msLeft > 0)
        return;
    // An entry that is not legal is dropped here and the turn goes down as unanswered, whereas
    // submit() would record it as a refused move.
    const bool legal = !m_entryWord.isEmpty() && judge(m_entryWord, m_entryCoordinate).legal;
    // submit() receives views of the entry fields, which the next turn clears. It works because
    // submit() copies the text and judges it before it closes the turn.
    const QList<Event> events = legal ? submit(m_entryWord, m_entryCoordinate) : submitNothing();
    emit timedOut(events);
}

} // namespace duplicate
