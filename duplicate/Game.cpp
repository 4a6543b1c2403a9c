// A duplicate game under club rules: draws, the answer, the top, the totals and the end.
#include "duplicate/Game.h"

#include "dict/WordList.h"
#include "game/LetterTable.h"

#include <algorithm>

namespace duplicate {

namespace {

QString moveLine(const finder::Move& m) {
    return QStringLiteral("%1 %2 %3")
        .arg(m.points)
        .arg(m.word, coordinateText(m.col, m.row, m.horizontal));
}

// The first cross-word of `c` the list lacks, with its place ("EH (I6)"); empty when none.
QString missingCrossWord(const move::Position& pos, const move::Candidate& c,
                         const dict::WordList& words) {
    // Cross-words run at right angles to the word, so this flag picks the axis walked, the index
    // of the new letter on it, and the direction of the coordinate reported.
    const bool across = c.direction.isHorizontal();
    for (int p = 1; p <= c.word.size(); ++p) {
        const game::Square q = c.direction.position(c.start, p);
        // A square already holding a letter forms no new cross-word. The bounds are tested first
        // because a candidate may run off the grid, and the board is read with indexes 1 to 15.
        if (q.col < 1 || q.col > 15 || q.row < 1 || q.row > 15 || pos.SG[q.col][q.row] != u' ')
            continue;
        // The run through q the other way: along a column for a word across, else a row.
        auto letterAt = [&](int k) {
            const int col = across ? q.col : k;
            const int row = across ? k : q.row;
            // Beyond the edge this reads as an empty square, which is what stops both walks below
            // at the border without a test of their own.
            return k >= 1 && k <= 15 ? pos.SG[col][row] : QChar(u' ');
        };
        const int at = across ? q.row : q.col;
        // The walk looks at the neighbour, not at the square itself: q is still empty on the
        // board, since the candidate has not been laid.
        int first = at;
        while (letterAt(first - 1) != u' ')
            --first;
        int last = at;
        while (letterAt(last + 1) != u' ')
            ++last;
        // No letter on either side means a run of one, which is not a word to look up.
        if (first == last)
            continue;
        QString text;
        for (int k = first; k <= last; ++k)
            text += k == at ? c.word.at(p - 1).toUpper() : letterAt(k);
        if (dict::checkCrossWord(words, text) == dict::Lookup::NotFound)
            return QStringLiteral("%1 (%2)").arg(
                text, across ? coordinateText(q.col, first, false)
                             : coordinateText(first, q.row, true));
    }
    return {};
}

} // namespace

// Why a candidate is not a move yet, for a player who is typing it.
QString reasonOf(const move::Verdict& v, const move::Candidate& c, const move::Position& pos,
                 const dict::WordList& words) {
    using move::Refusal;
    switch (v.refusal) {
    case Refusal::None:
        return {};
    case Refusal::EmptyWord:
        return QStringLiteral("Entrez un mot.");
    case Refusal::Length:
        return QStringLiteral("Un mot a de 2 à 15 lettres (le premier, de 2 à 7).");
    case Refusal::UnknownWord:
        return QStringLiteral("« %1 » n'est pas dans la liste de mots.").arg(c.word.toUpper());
    case Refusal::Rack:
        // A lower-case letter asks for a blank: say so when the draw has none.
        if (!pos.rack.contains(u'?') &&
            std::any_of(c.word.begin(), c.word.end(), [](QChar l) { return l.isLower(); }))
            return QStringLiteral("Le tirage n'a pas de joker (minuscule = joker) : écrivez "
                                  "ses lettres en majuscules.");
        return QStringLiteral("Une lettre n'est pas dans le tirage.");
    case Refusal::FirstPlace:
        return QStringLiteral("Le premier mot doit couvrir la case centrale H8.");
    case Refusal::Ends:
        return QStringLiteral("Le mot doit tenir sur la grille et n'être ni précédé ni suivi "
                              "d'une lettre.");
    case Refusal::Overlap:
        return QStringLiteral("Le mot ne correspond pas aux lettres déjà posées.");
    case Refusal::CrossWord:
        // The word is searched for again here so that the message can name it; when the search
        // comes back empty, the general sentence below is used.
        if (const QString word = missingCrossWord(pos, c, words); !word.isEmpty())
            return QStringLiteral("Le mot croisé %1 n'est pas dans la liste de mots.").arg(word);
        return QStringLiteral("Un mot croisé n'est pas dans la liste de mots.");
    case Refusal::NoContact:
        return QStringLiteral("Le mot ne touche aucune lettre de la grille.");
    case Refusal::NoNewTile:
        return QStringLiteral("Le mot ne pose aucune lettre nouvelle.");
    }
    return QStringLiteral("Ce n'est pas un coup valable.");
}

QString coordinateReason(QStringView coordinate) {
    return coordinate.isEmpty()
               ? QStringLiteral("Donnez la coordonnée (H4 : horizontal, 4H : vertical).")
               : QStringLiteral("Coordonnée mal formée : une lettre de A à O et un nombre "
                                "de 1 à 15 (H4 : horizontal, 4H : vertical).");
}

int sharePercent(int part, int whole) {
    // This also keeps the division below from dividing by zero: a game in which no top has been
    // counted yet stands at 100.
    if (whole <= 0)
        return 100;
    // Adding half the divisor before the whole-number division rounds halves up: 1 of 8 gives (200
    // + 8) / 16 = 13, and 2 of 3 gives (400 + 3) / 6 = 67. The 64-bit constants keep the products
    // from overflowing an int.
    return int((200LL * part + whole) / (2LL * whole));
}

// The kind decides which fields are read; the others keep their defaults, so whoever builds an
// event must fill the ones its kind prints.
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
        // The three strings go in with a single arg() call, so a percent sign typed by the player
        // is not taken for a placeholder by a later substitution.
        return QStringLiteral("YOU %1 %2 %3%4")
            .arg(answer.legal ? answer.points : 0)
            .arg(answer.word, answer.coordinate,
                 answer.legal ? QString() : QStringLiteral(" refused"));
    case Kind::Top:
        return QStringLiteral("TOP %1 (%2 tops)").arg(moveLine(top)).arg(ties);
    case Kind::NoTop:
        return QStringLiteral("TOP none");
    case Kind::End:
        return QStringLiteral("END score %1 top %2 %3%").arg(score).arg(topSum).arg(percent);
    }
    return {};
}

Game::Game(std::shared_ptr<const dict::Lexicon> lexicon, QObject* parent)
    : QObject(parent), m_lexicon(std::move(lexicon)) {
    // Needed before the object is used: a default board holds null characters, which differ from
    // the space that marks an empty square, so each square would look filled.
    reset();
}

// The seconds per move and the tick connection are left alone, so a clock set before a game starts
// still serves it. The serial is not set back either: it goes on rising through freshTurn(), which
// keeps moves found for an earlier game from matching the new one.
void Game::reset() {
    m_phase = Phase::Idle;
    m_end = End::None;
    m_turn = 1;
    m_bag.clear();
    m_kept.clear();
    m_draw.clear();
    m_rejected.clear();
    m_rejectedInARow = 0;
    for (auto& column : m_SG)
        column.fill(QLatin1Char(' '));
    for (auto& column : m_SG2)
        column.fill(QChar());
    m_empty = true;
    m_score = 0;
    m_topSum = 0;
    m_turns.clear();
    freshTurn();
}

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
    // The generator is kept as a member because reject() shuffles with it again; drawing from it
    // anywhere else would change the tiles a numbered game deals from then on.
    m_bag = numberedBag(number, m_twister);
    QList<Event> events{Event(Event::Kind::Started, 0, QString::number(number))};
    beginTurn(events);
    return events;
}

QList<Event> Game::startOwn(DrawRule rule) {
    reset();
    m_numbered = false;
    m_number = 0;
    m_rule = rule;
    m_bag = numberedBag(1); // the tiles only: their order plays no part in these games
    QList<Event> events{Event(Event::Kind::Started, 0, QStringLiteral("own"))};
    beginTurn(events);
    return events;
}

void Game::beginTurn(QList<Event>& events) {
    // The game ends here when the kept tiles and the bag together cannot meet the rule. Once this
    // has passed, rejections need no new test, as they put back the same tiles.
    const int need = needEach(m_turn);
    if (!meetsRule(m_kept + m_bag, need))
        return finish(End::Tiles, events);
    // A game of one's own draws stops here and waits for offerDraw(); a numbered one deals at
    // once.
    if (!m_numbered) {
        m_phase = Phase::AwaitingDraw;
        return;
    }
    // The loop ends with a draw accepted or with the last rejection allowed, which reject()
    // reports by returning true after closing the game.
    for (;;) {
        // With 3 tiles kept, 4 are taken. After a rejection the kept tiles are back in the bag
        // too, so the next pass takes 7, or whatever the bag has left.
        const qsizetype taken = std::min<qsizetype>(7 - m_kept.size(), m_bag.size());
        m_draw = m_kept + m_bag.left(taken);
        m_bag.remove(0, taken);
        m_kept.clear();
        if (meetsRule(m_draw, need))
            return accept(events);
        if (reject(events))
            return;
    }
}

// The whole draw goes back, the tiles kept from the last turn included; both callers have already
// emptied m_kept, so no tile is counted twice.
bool Game::reject(QList<Event>& events) {
    const QString back = sortedTiles(m_draw);
    events.append(Event(Event::Kind::Rejected, m_turn, back));
    m_rejected << back;
    m_bag += back;
    // As an arbiter puts every tile back and mixes the bag: without it the same few draws can
    // come round again and again while the bag still holds enough vowels and consonants.
    if (m_numbered && m_rule == DrawRule::Reshuffle)
        shuffleTiles(m_bag, m_twister);
    m_draw.clear();
    // The count runs over one turn and is set back in closeTurn(). With a limit of 100, the 99th
    // rejection still lets the turn go on and the 100th ends the game.
    if (++m_rejectedInARow < maxRejections(m_rule))
        return false;
    finish(End::Rejections, events);
    return true;
}

void Game::accept(QList<Event>& events) {
    m_draw = sortedTiles(m_draw);
    m_phase = Phase::Thinking;
    // Called once the draw is settled: it moves the serial on, so moves found for an earlier
    // position are not taken for this one.
    freshTurn();
    events.append(Event(Event::Kind::Draw, m_turn, m_draw));
    emit clockChanged(m_msLeft);
}

QList<Event> Game::offerDraw(QStringView tiles) {
    QList<Event> events;
    const qsizetype left = m_kept.size() + m_bag.size();
    std::optional<QString> fresh;
    // The order of these tests matters: `fresh`, the offered tiles without the kept ones, is set
    // just before it is read. With A and E kept, an offer of AEBCDRT leaves B, C, D, R and T to be
    // found in the bag. Nothing in the game changes until all the tests have passed.
    const bool fits = !m_numbered && m_phase == Phase::AwaitingDraw && areTiles(tiles) &&
                      tiles.size() == std::min<qsizetype>(7, left) &&
                      (fresh = without(tiles, m_kept)) && without(m_bag, *fresh);
    if (!fits) {
        events.append(Event(Event::Kind::Refused));
        return events;
    }
    m_bag = *without(m_bag, *fresh);
    m_kept.clear();
    m_draw = tiles.toString();
    if (meetsRule(m_draw, needEach(m_turn))) {
        accept(events);
        return events;
    }
    // The result can be ignored: if this was the last rejection, the phase is already Over and the
    // End event is in the list. Otherwise the game still awaits a draw, now of tiles taken wholly
    // from the bag.
    reject(events);
    return events;
}

move::Position Game::position() const {
    move::Position p;
    p.SG = m_SG;
    p.SG2 = m_SG2;
    p.rack = m_draw;
    p.firstMove = m_empty;
    p.letterTable = game::standardLetterTable();
    return p;
}

std::optional<move::Candidate> writtenCandidate(const game::Board& board, QStringView word,
                                                QStringView coordinate) {
    const std::optional<Placement> at = parseCoordinate(coordinate);
    if (!at)
        return std::nullopt;
    move::Candidate c;
    c.start = at->start;
    c.direction = at->direction();
    c.word = word.toString();
    // The case of a letter already on the board says nothing: it is the board's letter.
    for (int p = 1; p <= c.word.size(); ++p) {
        const game::Square q = c.direction.position(c.start, p);
        if (q.col >= 1 && q.col <= 15 && q.row >= 1 && q.row <= 15 && board[q.col][q.row] != u' ')
            c.word[p - 1] = c.word.at(p - 1).toUpper();
    }
    return c;
}

std::optional<move::Candidate> Game::candidateOf(QStringView word, QStringView coordinate) const {
    return writtenCandidate(m_SG, word, coordinate);
}

Judgement Game::judge(QStringView word, QStringView coordinate) const {
    if (const auto c = candidateOf(word, coordinate))
        return judge(*c);
    Judgement j;
    j.reason = coordinateReason(coordinate);
    return j;
}

Judgement Game::judge(const move::Candidate& candidate) const {
    Judgement j;
    j.candidate = candidate;
    // Outside a turn there is no draw to judge against, so the candidate is returned with a reason
    // and without a verdict.
    if (m_phase != Phase::Thinking) {
        j.reason = QStringLiteral("Aucun tirage en cours.");
        return j;
    }
    const move::Position pos = position();
    j.verdict = move::evaluate(pos, candidate, *m_lexicon, move::Rules::club());
    j.legal = j.verdict.accepted();
    if (j.legal) {
        j.points = j.verdict.total;
        j.tilesLaid = int(j.verdict.newSquares.size());
    } else {
        j.reason = reasonOf(j.verdict, candidate, pos, *m_lexicon);
    }
    return j;
}

// The finder runs in the caller's thread on the first call of a turn, and later calls reuse its
// result. The reference points into m_moves and dies when closeTurn() or freshTurn() resets it.
const std::vector<finder::Play>& Game::moves() {
    if (!m_moves)
        m_moves = finder::Finder(*m_lexicon).allMoves(position(), move::Rules::club());
    return *m_moves;
}

void Game::provideMoves(int serial, std::vector<finder::Play> plays) {
    // Moves that arrive late, for another draw or after the turn has ended, are dropped. Moves
    // already known are not replaced, so references handed out by moves() stay good.
    if (serial == m_serial && m_phase == Phase::Thinking && !m_moves)
        m_moves = std::move(plays);
}

// An illegal move ends the turn as well, counting 0. The word and coordinate are copied and judged
// before finishTurn(), because the views may point at m_entryWord and m_entryCoordinate, which the
// next turn clears.
QList<Event> Game::submit(QStringView word, QStringView coordinate) {
    QList<Event> events;
    if (m_phase != Phase::Thinking)
        return events;
    Answer a;
    a.given = true;
    a.word = word.toString();
    a.coordinate = coordinate.toString();
    const Judgement j = judge(word, coordinate);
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

// Records the answer, gathers what the finder knows of the turn, then hands over to closeTurn(),
// which lays the top and starts the next turn. The You event is added first so that it comes
// before Top or NoTop.
void Game::finishTurn(Answer answer, QList<Event>& events) {
    answer.ms = m_msUsed;
    Event you(Event::Kind::You, m_turn);
    you.answer = answer;
    events.append(you);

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
        // The first play is taken as the top, so this relies on the finder listing the best first.
        // Plays worth 80, 80 and 76 give 2 ties.
        const finder::Play& top = plays.front();
        t.hasTop = true;
        t.top = finder::Finder::toMove(top);
        t.ties = int(std::count_if(plays.begin(), plays.end(),
                                   [&](const finder::Play& p) { return p.points == top.points; }));
    }
    // Copied before closeTurn(), which resets m_moves and so destroys the vector `plays` refers
    // to.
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

// Reads the current board and draw, so it must run before closeTurn() changes them. `laid` is
// written only when the top fits.
QString Game::topMisfit(const Turn& t, QString* laid) const {
    const finder::Move& top = t.top;
    const std::optional<move::Candidate> c =
        candidateOf(top.word, coordinateText(top.col, top.row, top.horizontal));
    if (!c)
        return QStringLiteral("le top est hors de la grille");
    const move::Verdict v = move::evaluate(position(), *c, AnyWord(), move::Rules::club());
    if (!v.accepted())
        return QStringLiteral("le top %1 %2 ne peut pas être posé sur la grille avec ce tirage")
            .arg(top.word, coordinateText(top.col, top.row, top.horizontal));
    // The points are worked out anew on this board, so a record that disagrees with the position
    // is turned away before it reaches the totals.
    if (v.total != top.points)
        return QStringLiteral("le top %1 %2 vaut %3 points, pas %4")
            .arg(top.word, coordinateText(top.col, top.row, top.horizontal))
            .arg(v.total)
            .arg(top.points);
    *laid = v.tiles;
    return {};
}

// Shared by a played turn and a replayed one. The caller must have had `laid` from topMisfit()
// when there is a top, since nothing is checked again here.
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
    const finder::Move& top = t.top;
    const game::Direction d =
        top.horizontal ? game::Direction::horizontal() : game::Direction::vertical();
    for (int p = 1; p <= top.word.size(); ++p) {
        const game::Square q = d.position({top.col, top.row}, p);
        const QChar c = top.word.at(p - 1);
        // The letters the word passes through are skipped, which keeps their blank marks as they
        // were.
        if (m_SG[q.col][q.row] != u' ')
            continue;
        m_SG[q.col][q.row] = c.toUpper();
        m_SG2[q.col][q.row] = c.isLower() ? QLatin1Char('?') : QChar();
    }
    t.topTiles = laid;
    m_empty = false;
    // What stays for the next draw: from AEIRST? with E, S and T laid, the tiles A, I, R and ? are
    // kept. Reading the result directly counts on `laid` being part of the draw.
    m_kept = *without(m_draw, laid);
    m_topSum += top.points;
    m_turns << t;

    Event e(Event::Kind::Top, m_turn);
    e.top = t.top;
    e.ties = t.ties;
    events.append(e);

    // The rejections and their count must be cleared, and the turn number raised, before
    // beginTurn(): it may deal and reject draws at once, and the tile rule depends on the turn.
    m_draw.clear();
    m_rejected.clear();
    m_rejectedInARow = 0;
    m_moves.reset();
    ++m_serial;
    ++m_turn;
    beginTurn(events);
    // An end by rejections keeps the new number, because draws were made in that turn.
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
    // The score, the turn number and the boards need no copy, as nothing before closeTurn() alters
    // them.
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
    // A numbered game has already dealt this turn's draw, so it is compared further down. Here the
    // recorded draws are offered one by one, as a player would give them.
    if (!m_numbered) {
        for (const QString& back : t.rejected)
            if (m_phase != Phase::AwaitingDraw ||
                offerDraw(back).value(0).kind != Event::Kind::Rejected) {
                undo();
                return misfit(QStringLiteral("le tirage rejeté %1 ne peut pas venir du sac")
                                  .arg(back));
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
    else if (m_draw != sortedTiles(t.draw) || m_rejected != t.rejected)
        why = QStringLiteral("le tirage enregistré %1 n'est pas celui de la partie, %2")
                  .arg(sortedTiles(t.draw), m_draw);
    QString laid;
    // The one place where a replay may run the finder: a recorded turn without a top ends the
    // game, so it must be true that the draw has no move.
    if (why.isEmpty() && !t.hasTop && !moves().empty())
        why = QStringLiteral("aucun top n'est enregistré pour un tirage qui a des coups");
    if (why.isEmpty() && t.hasTop)
        why = topMisfit(t, &laid);
    if (why.isEmpty() && t.answer.given) {
        // Unlike the top, the answer is judged with the present word list, so a word since added
        // or removed makes the turn misfit.
        const Judgement j = judge(t.answer.word, t.answer.coordinate);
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
    // From here on the turn is final and undo() must not be called. The events are dropped, since
    // the caller learns the outcome from the returned text and the game's state.
    closeTurn(played, laid, events);
    return {};
}

void Game::finish(End why, QList<Event>& events) {
    // With the phase at Over, submit(), offerDraw() and the clock have no further effect on the
    // game.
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
    // The old connection goes first, or two sources would both count time down.
    if (m_tickConnection)
        disconnect(m_tickConnection);
    m_secondsPerMove = std::max(0, secondsPerMove);
    if (ticks)
        m_tickConnection = connect(ticks, &TickSource::ticked, this, &Game::onTick);
    // Time already spent counts against the new allowance: after 20 seconds used, a change from 60
    // to 30 leaves 10 000 ms.
    m_msLeft = qint64(m_secondsPerMove) * 1000 - m_msUsed;
}

void Game::setEntry(const QString& word, const QString& coordinate) {
    m_entryWord = word;
    m_entryCoordinate = coordinate;
}

void Game::onTick(int ms) {
    if (m_phase != Phase::Thinking || ms <= 0)
        return;
    // Time is counted even without a limit, because the answer records how long it took.
    m_msUsed += ms;
    if (m_secondsPerMove <= 0)
        return;
    m_msLeft = std::max<qint64>(0, qint64(m_secondsPerMove) * 1000 - m_msUsed);
    emit clockChanged(m_msLeft);
    if (m_msLeft > 0)
        return;
    // An entry that is not legal is dropped and the turn counts as unanswered, whereas the same
    // text given to submit() would be recorded as refused.
    const bool legal = !m_entryWord.isEmpty() && judge(m_entryWord, m_entryCoordinate).legal;
    const QList<Event> events = legal ? submit(m_entryWord, m_entryCoordinate) : submitNothing();
    // By now the next draw may already be out, so clockChanged for the new turn can reach
    // listeners before this signal does.
    emit timedOut(events);
}

QStringList Game::boardLines() const {
    return duplicate::boardLines(m_SG, m_SG2);
}

QStringList boardLines(const game::Board& SG, const game::Board& SG2) {
    QStringList lines;
    for (int row = 1; row <= 15; ++row) {
        QString line;
        for (int col = 1; col <= 15; ++col) {
            // Boards are indexed by column first, so the row loop has to be the outer one to give
            // lines that read from left to right.
            const QChar letter = SG[col][row];
            if (letter == u' ')
                line += QLatin1Char('.');
            else
                line += game::isBlankMark(SG2[col][row]) ? letter.toLower() : letter;
        }
        lines << line;
    }
    return lines;
}

} // namespace duplicate
