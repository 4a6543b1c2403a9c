// A club session as stored events replayed into state.
#include "club/Session.h"

#include "duplicate/Tiles.h"

#include <QDateTime>
#include <QJsonDocument>

#include <algorithm>

namespace club {

namespace {

// The text is UTC with milliseconds, so 0 gives 1970-01-01T00:00:00.000Z. Messages to clients
// carry this form, while events keep the plain number of milliseconds.
QString iso(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs);
}

// Each stored event starts from these two keys: "e", the kind that apply() branches on, and "at",
// the time in milliseconds. A double holds such a time exactly, being far below 2^53.
QJsonObject event(const char* kind, qint64 now) {
    return {{QStringLiteral("e"), QLatin1String(kind)}, {QStringLiteral("at"), double(now)}};
}

// A missing or non-numeric value reads as 0, not as an error.
qint64 msOf(const QJsonValue& v) {
    return qint64(v.toDouble());
}

// Only the 52 unaccented letters pass, so É is refused. An empty word passes too, as all_of is
// true of no characters, and goes on to the game's own judgement.
bool lettersOnly(const QString& word) {
    return std::all_of(word.begin(), word.end(), [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    });
}

// The finder's play a stored top stands for on `board`, so that a replayed turn lays it
// without looking for the moves again.
std::optional<finder::Play> playOf(const TopMove& top, const game::Grid& board) {
    const auto at = core::parseCoordinate(top.coord);
    // The limit of 15 keeps the index into the letters and the shifts into the 16-bit masks below
    // within range.
    if (!at || top.word.isEmpty() || top.word.size() > 15)
        return std::nullopt;
    finder::Play p;
    p.points = top.points;
    p.col = std::uint8_t(at->start.col);
    p.row = std::uint8_t(at->start.row);
    p.horizontal = at->horizontal;
    p.length = std::uint8_t(top.word.size());
    p.rules = move::Rules::club();
    const game::Direction d = at->direction();
    for (int i = 0; i < top.word.size(); ++i) {
        const QChar c = top.word.at(i);
        // The letter is stored in upper case and its case moves to the mask: in "MAiSON" the joker
        // is letter 2, so blanks becomes 1 << 2 = 4.
        p.letters[i] = char(c.toUpper().unicode());
        if (c.isLower())
            p.blanks |= std::uint16_t(1u << i);
        const game::Square q = d.position(at->start, i + 1);
        // This check has to come before the board is indexed: a stored word that runs off the grid
        // gives no play at all.
        if (q.col < 1 || q.col > 15 || q.row < 1 || q.row > 15)
            return std::nullopt;
        // Only squares still empty take a tile from the rack, so the board passed in must be the
        // one before this play. A five-letter word whose second letter is already there gives
        // newTiles 1 + 4 + 8 + 16 = 29 and tilesLaid 4.
        if (board[q.col][q.row] == u' ') {
            p.newTiles |= std::uint16_t(1u << i);
            ++p.tilesLaid;
        }
    }
    return p;
}

QJsonObject rankJson(const RankEntry& r) {
    return {{QStringLiteral("rank"), r.rank},
            {QStringLiteral("player"), r.player},
            {QStringLiteral("name"), r.name},
            {QStringLiteral("total"), r.total},
            {QStringLiteral("gap"), r.gap}};
}

} // namespace

// Equal totals share a rank and the next one skips: totals 50, 40, 40, 30 get ranks 1, 2, 2, 4.
// The gap is the total less the sum of the tops, so against 60 they get -10, -20, -20, -30. The
// sort is stable, so tied players keep the order they came in, and it must come first because each
// rank looks at the entry before it.
QList<RankEntry> rankTotals(QList<RankEntry> entries, int topsTotal) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const RankEntry& a, const RankEntry& b) { return a.total > b.total; });
    for (qsizetype i = 0; i < entries.size(); ++i) {
        entries[i].rank =
            i > 0 && entries[i].total == entries[i - 1].total ? entries[i - 1].rank : int(i + 1);
        entries[i].gap = entries[i].total - topsTotal;
    }
    return entries;
}

// fromCreated() reads these same keys back, so a key added or renamed here must change there too.
// The arbiter's secret goes in only as its hash.
QJsonObject createdEvent(const Settings& s, qint64 now) {
    QJsonObject e = event("created", now);
    e[QStringLiteral("id")] = s.id;
    e[QStringLiteral("code")] = s.code;
    e[QStringLiteral("title")] = s.title;
    e[QStringLiteral("group")] = s.group;
    e[QStringLiteral("game")] = s.gameText();
    e[QStringLiteral("seconds")] = s.seconds;
    e[QStringLiteral("announce")] = s.announce;
    e[QStringLiteral("arbiter")] = s.arbiterHash;
    return e;
}

// The lexicon is copied into m_lexicon and then moved into m_game. Members are initialised in the
// order of their declaration, so m_lexicon has to be declared before m_game or it would receive an
// emptied pointer.
Session::Session(const Settings& settings, std::shared_ptr<const dict::Lexicon> lexicon)
    : m_settings(settings), m_lexicon(lexicon), m_game(std::move(lexicon)) {
    if (m_settings.own)
        m_game.startOwn();
    else
        m_game.startNumbered(m_settings.number);
}

// Rebuilds a session from its first event; the later ones are then given to apply() in their
// order. The result is null for another kind of event, for a missing lexicon, and for a game that
// is neither "own" nor an unsigned number.
std::unique_ptr<Session> Session::fromCreated(const QJsonObject& e,
                                              std::shared_ptr<const dict::Lexicon> lexicon) {
    if (e.value(QStringLiteral("e")).toString() != QLatin1String("created") || !lexicon)
        return nullptr;
    Settings s;
    s.id = e.value(QStringLiteral("id")).toString();
    s.code = e.value(QStringLiteral("code")).toString();
    s.title = e.value(QStringLiteral("title")).toString();
    s.group = e.value(QStringLiteral("group")).toString();
    const QString game = e.value(QStringLiteral("game")).toString();
    s.own = game == QLatin1String("own");
    // A game of free draws has no number to parse, so it starts as valid; otherwise toUInt()
    // decides, and an empty text or "12a" fails.
    bool ok = s.own;
    if (!s.own)
        s.number = game.toUInt(&ok);
    if (!ok)
        return nullptr;
    // An event without these keys falls back to 180 seconds and to announcing.
    s.seconds = e.value(QStringLiteral("seconds")).toInt(180);
    s.announce = e.value(QStringLiteral("announce")).toBool(true);
    s.arbiterHash = e.value(QStringLiteral("arbiter")).toString();
    std::unique_ptr<Session> session(new Session(s, std::move(lexicon)));
    // The created event counts as the first, since it never passes through apply(), which counts
    // the others.
    session->m_events = 1;
    return session;
}

// The pointer leads into m_players, and a "joined" event appends to that list, so look the player
// up again instead of keeping the pointer across events.
const Player* Session::playerByToken(const QString& tokenHash) const {
    for (const Player& p : m_players)
        if (p.tokenHash == tokenHash)
            return &p;
    return nullptr;
}

// Players are numbered from 1 in order of joining, so number n sits at index n - 1; a number
// outside the list gives null.
const Player* Session::player(int number) const {
    return number >= 1 && number <= int(m_players.size()) ? &m_players[number - 1] : nullptr;
}

// Like the other commands, this changes nothing in the session: it checks the request and returns
// the event, and the player exists only once apply() has received it. Joining is possible in every
// phase but Ended, so also in the middle of a turn.
Outcome Session::join(const QString& name, const QString& tokenHash, qint64 now) const {
    if (m_phase == Phase::Ended)
        return Outcome::fail(Error::NotNow, QStringLiteral("La partie est terminée."));
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > 30)
        return Outcome::fail(Error::Name,
                             QStringLiteral("Le nom doit avoir de 1 à 30 caractères."));
    // Trimming removes white space only at the two ends, so a tab or a line break inside the name
    // is caught here.
    if (std::any_of(trimmed.begin(), trimmed.end(),
                    [](QChar c) { return c.category() == QChar::Other_Control; }))
        return Outcome::fail(Error::Name,
                             QStringLiteral("Le nom contient un caractère invisible."));
    for (const Player& p : m_players)
        if (p.name.compare(trimmed, Qt::CaseInsensitive) == 0)
            return Outcome::fail(
                Error::Name,
                QStringLiteral("Le nom « %1 » est déjà pris dans cette partie.").arg(trimmed));
    QJsonObject e = event("joined", now);
    // apply() numbers the player by its own count and does not read this value. The two agree as
    // long as no other "joined" event is applied in between.
    e[QStringLiteral("player")] = int(m_players.size()) + 1;
    e[QStringLiteral("name")] = trimmed;
    e[QStringLiteral("token")] = tokenHash;
    return {Error::None, {}, {e}};
}

// Opens the next turn of a numbered game, whose draws come from the game itself; a game of free
// draws goes through draw() instead. The phase must be Waiting or Closed, with the game not over.
Outcome Session::open(qint64 now) const {
    if (m_settings.own)
        return Outcome::fail(Error::NotNow,
                             QStringLiteral("Partie à tirages libres : donnez le tirage."));
    if (m_phase == Phase::Open)
        return Outcome::fail(Error::NotNow, QStringLiteral("Un tour est déjà en cours."));
    if (m_phase == Phase::Ended || gameOver())
        return Outcome::fail(Error::NotNow, QStringLiteral("La partie est terminée."));
    QJsonObject e = event("turn", now);
    e[QStringLiteral("turn")] = int(m_turns.size()) + 1;
    // The deadline is fixed here and stored, so a replay restores the same instant whenever it
    // runs. The seconds are widened to 64 bits before the multiplication; 180 seconds add 180000.
    e[QStringLiteral("deadline")] = double(now + qint64(m_settings.seconds) * 1000);
    return {Error::None, {}, {e}};
}

Outcome Session::draw(const QString& letters, qint64 now) const {
    if (!m_settings.own)
        return Outcome::fail(
            Error::NotNow, QStringLiteral("Les tirages de cette partie sont ceux de son numéro."));
    if (m_phase == Phase::Open)
        return Outcome::fail(Error::NotNow, QStringLiteral("Un tour est déjà en cours."));
    if (m_phase == Phase::Ended || gameOver())
        return Outcome::fail(Error::NotNow, QStringLiteral("La partie est terminée."));
    const QString kept = m_game.kept();
    const QString bag = m_game.bag();
    std::optional<QString> fresh;
    // The draw must be full, hold all the kept letters and take the rest from the bag. With 2 kept
    // and 60 in the bag it needs 7 letters, 5 of them fresh; with 2 kept and 3 in the bag, exactly
    // 5. The order of the tests matters: fresh is set before it is dereferenced, and it is tested
    // for having a value, so a draw that adds no letter still passes.
    const bool fits = letters.size() <= 7 && core::areTiles(letters) &&
                      letters.size() == std::min<qsizetype>(7, kept.size() + bag.size()) &&
                      (fresh = core::without(letters, kept)) && core::without(bag, *fresh);
    if (!fits)
        return Outcome::fail(
            Error::Draw,
            kept.isEmpty()
                ? QStringLiteral("Tirage refusé : %1 lettres de A à Z ou ?, prises dans le sac.")
                      .arg(std::min<qsizetype>(7, kept.size() + bag.size()))
                : QStringLiteral("Tirage refusé : il doit garder le reliquat %1 et prendre le "
                                 "reste dans le sac (%2 lettres en tout).")
                      .arg(kept)
                      .arg(std::min<qsizetype>(7, kept.size() + bag.size())));
    QJsonObject e = event("draw", now);
    e[QStringLiteral("letters")] = letters;
    e[QStringLiteral("deadline")] = double(now + qint64(m_settings.seconds) * 1000);
    return {Error::None, {}, {e}};
}

// Both results are written on every path, and an illegal word is worth 0. The judgement is made on
// the game's present position, so it has to happen before the turn's top is laid.
QString Session::judgeReason(const QString& word, const QString& coord, bool* legal,
                             int* points) const {
    *legal = false;
    *points = 0;
    if (!lettersOnly(word))
        return QStringLiteral("Un mot s'écrit avec les lettres A à Z (minuscule = joker).");
    const core::Judgement j = m_game.judge(word, coord);
    *legal = j.legal;
    *points = j.legal ? j.points : 0;
    return j.legal ? QString() : j.reason;
}

// Checks only the player, the turn and the clock. The word is not judged here: an illegal one is
// still recorded as an answer, and apply() gives it its 0 points and its reason.
Outcome Session::answer(int player, int turn, const QString& word, const QString& coord, qint64 now,
                        bool slip) const {
    if (!this->player(player))
        return Outcome::fail(Error::BadToken, QStringLiteral("Ce joueur n'existe pas."));
    const int current = int(m_turns.size());
    // With turn 3 open, an answer to turn 4 is NotNow, one to turn 2 is TooLate, and one to turn 3
    // is accepted until the deadline, the deadline itself being too late. Past this check turn
    // lies between 1 and the number of turns, so m_turns.back() below has an element.
    if (turn < 1 || turn > current || (turn == current && m_phase == Phase::Waiting))
        return Outcome::fail(Error::NotNow, QStringLiteral("Ce n'est pas le tour en cours."));
    if (turn < current || m_phase != Phase::Open || now >= m_turns.back().deadline)
        return Outcome::fail(Error::TooLate,
                             QStringLiteral("Trop tard : le tour %1 est fini.").arg(turn));
    QJsonObject e = event("answer", now);
    e[QStringLiteral("player")] = player;
    e[QStringLiteral("turn")] = turn;
    e[QStringLiteral("word")] = word;
    e[QStringLiteral("coord")] = coord;
    e[QStringLiteral("slip")] = slip;
    return {Error::None, {}, {e}};
}

// Closes the open turn with the best play found, and adds an "ended" event when the game cannot go
// on. The two events come back in one outcome and must be applied in that order, because "closed"
// is ignored once the session has ended.
Outcome Session::close(qint64 now) {
    if (m_phase != Phase::Open)
        return Outcome::fail(Error::NotNow, QStringLiteral("Aucun tour n'est en cours."));
    QJsonObject e = event("closed", now);
    e[QStringLiteral("turn")] = int(m_turns.size());
    const std::vector<finder::Play>& plays = m_game.moves();
    if (plays.empty()) {
        e[QStringLiteral("top")] = QJsonValue::Null;
    } else {
        const core::Move top = finder::Finder::toMove(plays.front());
        // Counts the plays that score as much as the first: points 80, 80, 78 give 2 ways.
        const int ways = int(std::count_if(plays.begin(), plays.end(), [&](const finder::Play& p) {
            return p.points == top.points;
        }));
        e[QStringLiteral("top")] = QJsonObject{
            {QStringLiteral("points"), top.points},
            {QStringLiteral("word"), top.word},
            {QStringLiteral("coord"), core::coordinateText(top.col, top.row, top.horizontal)},
            {QStringLiteral("ways"), ways}};
    }
    Outcome out{Error::None, {}, {e}};
    // Whether the game goes on after this top is known only once it is laid: try it on the
    // rules of the tiles left, as the game itself does at the start of a turn.
    if (plays.empty())
        out.events << event("ended", now);
    else {
        // The top is not on the board yet, so the letters it leaves are worked out by hand: the
        // draw less the tiles it would lay.
        const QString laid = finder::Finder::toMove(plays.front()).tiles;
        const QString kept = core::without(m_game.draw(), laid).value_or(QString());
        // The rule is that of the coming turn, hence the + 1: closing turn 4 asks what turn 5
        // needs of the kept letters and the bag together.
        if (!duplicate::meetsRule(kept + m_game.bag(),
                                  duplicate::needEach(int(m_turns.size()) + 1)))
            out.events << event("ended", now);
    }
    return out;
}

// The arbiter's end is accepted in any phase but Ended, even during an open turn, which apply()
// then drops.
Outcome Session::end(qint64 now) const {
    if (m_phase == Phase::Ended)
        return Outcome::fail(Error::NotNow, QStringLiteral("La partie est déjà terminée."));
    return {Error::None, {}, {event("ended", now)}};
}

// Takes a snapshot of the game as the turn begins. The board, the draw and the rejected draws are
// copied because the game moves on when the turn closes, while turnMessage() must still describe
// this start. The kept letters are the last draw less the tiles of its top, and stay empty on the
// first turn.
void Session::openTurn(qint64 deadline) {
    TurnState t;
    t.number = int(m_turns.size()) + 1;
    t.draw = m_game.draw();
    if (!m_game.turns().isEmpty()) {
        const duplicate::Turn& last = m_game.turns().last();
        t.kept = core::sortedTiles(core::without(last.draw, last.topTiles).value_or(QString()));
    }
    t.rejected = m_game.rejectedSoFar();
    t.board = m_game.boardLines();
    t.deadline = deadline;
    m_turns.push_back(t);
    m_phase = Phase::Open;
}

// The one place where events change the state, the same for a fresh command and for a replay, so
// it must not depend on the clock or on anything outside the event and the session. An event that
// does not fit the phase is counted but otherwise ignored, and so is an unknown kind.
void Session::apply(const QJsonObject& e) {
    ++m_events;
    const QString kind = e.value(QStringLiteral("e")).toString();
    if (kind == QLatin1String("joined")) {
        Player p;
        p.number = int(m_players.size()) + 1;
        p.name = e.value(QStringLiteral("name")).toString();
        p.tokenHash = e.value(QStringLiteral("token")).toString();
        m_players.push_back(p);
    } else if (kind == QLatin1String("turn")) {
        if (m_game.phase() == duplicate::Game::Phase::Thinking)
            openTurn(msOf(e.value(QStringLiteral("deadline"))));
    } else if (kind == QLatin1String("draw")) {
        // The game may turn the letters down; the turn opens only if the last thing it reports is
        // a draw.
        const QList<duplicate::Event> events =
            m_game.offerDraw(e.value(QStringLiteral("letters")).toString());
        if (!events.isEmpty() && events.last().kind == duplicate::Event::Kind::Draw)
            openTurn(msOf(e.value(QStringLiteral("deadline"))));
    } else if (kind == QLatin1String("answer")) {
        if (m_phase != Phase::Open)
            return;
        PlayerAnswer a;
        a.word = e.value(QStringLiteral("word")).toString();
        a.coord = e.value(QStringLiteral("coord")).toString();
        a.at = msOf(e.value(QStringLiteral("at")));
        a.slip = e.value(QStringLiteral("slip")).toBool();
        // The verdict is not part of the stored event, so a replay works it out again, on the
        // board as it stood during the turn.
        a.reason = judgeReason(a.word, a.coord, &a.legal, &a.points);
        // One answer is held per player and turn: a later one replaces the earlier, even if it
        // scores less.
        m_turns.back().answers[e.value(QStringLiteral("player")).toInt()] = a;
    } else if (kind == QLatin1String("closed")) {
        if (m_phase != Phase::Open)
            return;
        TurnState& t = m_turns.back();
        std::optional<TopMove> top;
        if (const QJsonValue v = e.value(QStringLiteral("top")); v.isObject()) {
            const QJsonObject o = v.toObject();
            top = TopMove{o.value(QStringLiteral("points")).toInt(),
                          o.value(QStringLiteral("word")).toString(),
                          o.value(QStringLiteral("coord")).toString(),
                          o.value(QStringLiteral("ways")).toInt()};
        }
        if (!m_game.movesKnown()) {
            // Replayed: the stored top is laid as the finder found it then.
            std::vector<finder::Play> plays;
            // The play is repeated once for each way, so ways 3 gives three equal plays; a missing
            // count reads as 0 and still gives one. With no top, or one that playOf() cannot
            // rebuild, the list stays empty.
            if (top)
                if (const auto p = playOf(*top, m_game.board()))
                    plays.assign(std::size_t(std::max(1, top->ways)), *p);
            m_game.provideMoves(m_game.positionSerial(), std::move(plays));
        }
        // The moves have to be known before this call. The game gets no answer of its own because
        // the players' points are kept in the turn's answers.
        m_game.submitNothing();
        t.closed = true;
        t.top = top;
        m_phase = Phase::Closed;
    } else if (kind == QLatin1String("ended")) {
        if (m_phase == Phase::Open && !m_turns.empty())
            m_turns.pop_back(); // a turn cut short by the end counts for no one
        m_phase = Phase::Ended;
    }
}

// Adds up the tops of the first closed turns, or of all of them when turns is negative, stopping
// at a turn still open. A turn without a top adds 0 but is counted: with tops 70, none and 82, two
// turns give 70 and all give 152.
int Session::topsTotal(int turns) const {
    int sum = 0;
    int seen = 0;
    for (const TurnState& t : m_turns) {
        if (!t.closed || (turns >= 0 && seen >= turns))
            break;
        ++seen;
        sum += t.top ? t.top->points : 0;
    }
    return sum;
}

// Entries are built in the order of m_players, so player n is at index n - 1 until rankTotals()
// sorts them. A turn without an answer adds nothing, which is also how a late arrival is treated
// for the turns missed. The gap is measured over the same number of turns as the totals.
QList<RankEntry> Session::ranking(int turns) const {
    QList<RankEntry> entries;
    for (const Player& p : m_players)
        entries << RankEntry{0, p.number, p.name, 0, 0};
    int seen = 0;
    for (const TurnState& t : m_turns) {
        if (!t.closed || (turns >= 0 && seen >= turns))
            break;
        ++seen;
        for (const auto& [number, a] : t.answers)
            if (number >= 1 && number <= entries.size())
                entries[number - 1].total += a.points;
    }
    return rankTotals(entries, topsTotal(turns));
}

// Reads the last turn, so at least one must have been opened.
QJsonObject Session::turnMessage() const {
    const TurnState& t = m_turns.back();
    QJsonObject m{{QStringLiteral("type"), QStringLiteral("turn")},
                  {QStringLiteral("session"), m_settings.id},
                  {QStringLiteral("turn"), t.number},
                  {QStringLiteral("draw"), t.draw},
                  {QStringLiteral("kept"), t.kept},
                  {QStringLiteral("rejected"), QJsonArray::fromStringList(t.rejected)},
                  {QStringLiteral("board"), QJsonArray::fromStringList(t.board)},
                  {QStringLiteral("deadline"), iso(t.deadline)},
                  {QStringLiteral("seconds"), m_settings.seconds}};
    return m;
}

// The ranking and the total stop at this turn, so the message for an old turn shows the standing
// of that moment, though players who joined since are listed too.
QJsonObject Session::topMessage(const TurnState& t) const {
    QJsonValue top = QJsonValue::Null;
    if (t.top)
        top = QJsonObject{{QStringLiteral("points"), t.top->points},
                          {QStringLiteral("word"), t.top->word},
                          {QStringLiteral("coord"), t.top->coord},
                          {QStringLiteral("ways"), t.top->ways}};
    QJsonArray answers;
    for (const Player& p : m_players) {
        const auto a = t.answers.find(p.number);
        // No answer gives a null word and coordinate; a refused word keeps its text with 0 points,
        // so the two can be told apart.
        const bool has = a != t.answers.end();
        answers.append(
            QJsonObject{{QStringLiteral("player"), p.number},
                        {QStringLiteral("name"), p.name},
                        {QStringLiteral("word"), has ? QJsonValue(a->second.word) : QJsonValue()},
                        {QStringLiteral("coord"), has ? QJsonValue(a->second.coord) : QJsonValue()},
                        {QStringLiteral("points"), has ? a->second.points : 0}});
    }
    QJsonArray ranking;
    for (const RankEntry& r : this->ranking(t.number))
        ranking.append(rankJson(r));
    return {{QStringLiteral("type"), QStringLiteral("top")},
            {QStringLiteral("session"), m_settings.id},
            {QStringLiteral("turn"), t.number},
            {QStringLiteral("top"), top},
            {QStringLiteral("answers"), answers},
            {QStringLiteral("ranking"), ranking},
            {QStringLiteral("tops_total"), topsTotal(t.number)}};
}

QJsonObject Session::endedMessage() const {
    QJsonArray ranking;
    for (const RankEntry& r : this->ranking())
        ranking.append(rankJson(r));
    return {{QStringLiteral("type"), QStringLiteral("ended")},
            {QStringLiteral("session"), m_settings.id},
            {QStringLiteral("ranking"), ranking},
            {QStringLiteral("tops_total"), topsTotal()}};
}

// Can be asked for while the game is running: an open turn is left out, and "ended" tells whether
// the standing is final.
QJsonObject Session::results() const {
    QJsonArray turns;
    for (const TurnState& t : m_turns)
        if (t.closed) {
            QJsonObject m = topMessage(t);
            // The closed turns reuse the "top" message, but here each is an entry in a list, so
            // the type goes.
            m.remove(QStringLiteral("type"));
            turns.append(m);
        }
    QJsonArray ranking;
    for (const RankEntry& r : this->ranking())
        ranking.append(rankJson(r));
    QJsonObject r{{QStringLiteral("session"), m_settings.id},
                  {QStringLiteral("title"), m_settings.title},
                  {QStringLiteral("game"), m_settings.own ? QJsonValue(QStringLiteral("own"))
                                                          : QJsonValue(double(m_settings.number))},
                  {QStringLiteral("turns"), turns},
                  {QStringLiteral("ranking"), ranking},
                  {QStringLiteral("tops_total"), topsTotal()},
                  {QStringLiteral("ended"), m_phase == Phase::Ended}};
    if (!m_settings.group.isEmpty())
        r[QStringLiteral("group")] = m_settings.group;
    return r;
}

QByteArray Session::resultsCsv() const {
    return rankingCsv(results().value(QStringLiteral("ranking")).toArray(), false);
}

// The columns of each row must follow the header's order. With withSession, each entry needs a
// "session" key, which rankJson() does not write, so the caller has to add it; without one the
// field is empty.
QByteArray rankingCsv(const QJsonArray& ranking, bool withSession) {
    // A field holding the separator, a quote or a line break is quoted, its quotes doubled.
    auto field = [](QString s) {
        // The name Jo;"B" becomes "Jo;""B""" in the file.
        if (s.contains(u';') || s.contains(u'"') || s.contains(u'\n') || s.contains(u'\r'))
            s = u'"' + s.replace(u'"', QStringLiteral("\"\"")) + u'"';
        return s;
    };
    QString out = withSession ? QStringLiteral("rank;session;player;name;total;gap\n")
                              : QStringLiteral("rank;player;name;total;gap\n");
    for (const QJsonValue& v : ranking) {
        const QJsonObject r = v.toObject();
        QStringList f{QString::number(r.value(QStringLiteral("rank")).toInt())};
        if (withSession)
            f << field(r.value(QStringLiteral("session")).toString());
        f << QString::number(r.value(QStringLiteral("player")).toInt())
          << field(r.value(QStringLiteral("name")).toString())
          << QString::number(r.value(QStringLiteral("total")).toInt())
          << QString::number(r.value(QStringLiteral("gap")).toInt());
        out += f.join(u';') + u'\n';
    }
    return out.toUtf8();
}

} // namespace club
