// The runner's club session: the session's own commands, driven by the script, its events
// applied as the server applies them once stored.
#include "app/scenario/ClubCommands.h"

#include "club/Session.h"
#include "dict/Lexicon.h"

#include <QStringList>

namespace scenario {

namespace {

// The script's clock starts at a fixed instant, so that its output never changes.
constexpr qint64 Start = 1'800'000'000'000;

// Returns false and leaves *value untouched unless the text is a number from low to high. toInt
// alone would also take a plus sign, so "+60" is turned down although it converts to 60.
bool number(const QString& text, int low, int high, int* value) {
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < low || n > high || text.startsWith(u'+') || text.contains(u' '))
        return false;
    *value = n;
    return true;
}

} // namespace

ClubCommands::ClubCommands() = default;
ClubCommands::~ClubCommands() = default;

// The lambdas keep `this` and a reference to the runner's session, so both must outlive the
// table's use. listFolder is copied as a function, not as a path, so each new `club` asks again
// which list is in use.
void ClubCommands::addTo(CommandTable& table, Session& s) {
    m_listFolder = s.listFolder;
    for (const char* name : {"club", "club-join", "club-start", "club-next", "club-draw",
                             "club-answer", "club-slip", "club-wait", "club-bell", "club-end"}) {
        // Registered as line commands, these skip the script parser and receive the raw line; that
        // is how a player's name can keep its blanks.
        table.addLine(QString::fromLatin1(name), [this, &s](const QString& line) {
            // True with an empty `why` covers success and ordinary refusals alike; only a line
            // that cannot be run sets `why` and stops the script.
            if (QString why; run(line, s.out, &why) && !why.isEmpty())
                s.fail(why);
        });
    }
}

// Tries each command in turn. The return value says whether the line belonged here, not whether it
// succeeded: a refusal by the session is printed as ERROR and the script goes on, while `error` is
// for lines that make no sense.
bool ClubCommands::run(const QString& line, QTextStream& out, QString* error) {
    // With no blank in the line this is -1, and left(-1) then gives the whole line as the command.
    const qsizetype space = line.indexOf(u' ');
    const QString command = line.left(space);
    if (command != QLatin1String("club") && !command.startsWith(QLatin1String("club-")))
        return false;
    const QString rest = space < 0 ? QString() : line.mid(space + 1);
    // Splitting an empty string would give one empty argument, so that case is handled apart and
    // "club-start " with a trailing blank still counts as having none. Empty parts are kept
    // otherwise: "club-answer 1  H4" gives "1", "" and "H4", and is refused for its empty middle
    // argument.
    const QStringList args = rest.isEmpty() ? QStringList() : rest.split(u' ');
    auto malformed = [&] {
        *error = QStringLiteral("malformed line: ") + line;
        return true;
    };
    // Goes to the output rather than to `error`, so a script can show a refusal and carry on.
    auto refuse = [&](const club::Outcome& o) {
        out << "ERROR " << club::errorCode(o.error) << ' ' << o.message << '\n';
    };
    // Hides the member function of the same name from here on. On success the events have been
    // applied in order before it returns true, so callers can read the session's new state
    // straight after; on failure nothing is applied and the refusal is already printed.
    auto run = [&](const club::Outcome& o) {
        if (!o.ok()) {
            refuse(o);
            return false;
        }
        for (const QJsonObject& e : o.events)
            m_session->apply(e);
        return true;
    };

    if (command == QLatin1String("club")) {
        int seconds = 0;
        if (args.size() != 2 || !number(args[1], 30, 600, &seconds))
            return malformed();
        club::Settings s;
        s.id = QStringLiteral("SCRIPT01");
        s.code = QStringLiteral("000000");
        s.title = QStringLiteral("Script");
        s.own = args[0] == QLatin1String("own");
        int n = 0;
        // For an own game n is not read and stays 0, which becomes the settings' number below.
        if (!s.own && !number(args[0], 1, 2147483647, &n))
            return malformed();
        s.number = quint32(n);
        s.seconds = seconds;
        // Loaded only once the arguments have been checked, so a malformed line leaves the current
        // session as it was.
        std::shared_ptr<const dict::Lexicon> lexicon = dict::Lexicon::fromFolder(m_listFolder());
        // The old session goes even when the list cannot be loaded; any later `club-` command then
        // stops the script instead of playing on in the previous game.
        m_session.reset();
        if (!lexicon) {
            out << "CLUB unavailable\n";
            return true;
        }
        // Each `club` sets the clock back to the start, so a second session in one script prints
        // the same times as it would alone.
        m_now = Start;
        m_session = club::Session::fromCreated(club::createdEvent(s, m_now), std::move(lexicon));
        out << "CLUB " << s.gameText() << ' ' << seconds << '\n';
        return true;
    }
    // Everything below dereferences the session, so this check has to come before the other
    // commands.
    if (!m_session) {
        *error = QStringLiteral("no club session for this: ") + line;
        return true;
    }
    club::Session& session = *m_session;
    // Call it only after an outcome that left a turn open, since currentTurn() is dereferenced
    // unchecked. The deadline is shown relative to the script's start, not to now: one at Start +
    // 90000 ms prints "+90s" however far the clock has moved.
    auto printTurn = [&] {
        const club::TurnState* t = session.currentTurn();
        for (const QString& r : t->rejected)
            out << "REJECTED " << r << '\n';
        out << "TURN " << t->number << ' ' << t->draw << " kept "
            << (t->kept.isEmpty() ? QStringLiteral("-") : t->kept) << " until +"
            << (t->deadline - Start) / 1000 << "s\n";
    };
    // The whole rest of the line is the name, blanks included.
    if (command == QLatin1String("club-join")) {
        if (rest.isEmpty())
            return malformed();
        // Each player needs a key of their own; it is built from the count before joining, so the
        // first is script-1 and the second script-2.
        if (run(session.join(rest, QStringLiteral("script-%1").arg(session.players().size() + 1),
                             m_now)))
            out << "JOINED " << session.players().back().number << ' '
                << session.players().back().name << '\n';
        return true;
    }
    if (command == QLatin1String("club-start") || command == QLatin1String("club-next")) {
        if (!args.isEmpty())
            return malformed();
        const bool start = command == QLatin1String("club-start");
        // Both commands open a turn through the same call; they differ only in this test.
        // `club-start` is refused once the game has started and `club-next` until it has.
        if (start == session.started()) {
            refuse(club::Outcome::fail(club::Error::NotNow,
                                       start ? QStringLiteral("La partie a déjà commencé.")
                                             : QStringLiteral("La partie n'a pas commencé.")));
            return true;
        }
        if (run(session.open(m_now)))
            printTurn();
        return true;
    }
    if (command == QLatin1String("club-draw")) {
        if (args.size() != 1)
            return malformed();
        // A draw can be accepted as a command and yet be rejected as a draw. The number of turns
        // tells the two apart: if it grew, a turn was opened; if not, the last entry of the
        // rejected draws is the one just offered.
        const std::size_t before = session.turns().size();
        if (run(session.draw(args[0], m_now))) {
            if (session.turns().size() > before)
                printTurn();
            else
                out << "REJECTED "
                    << session.game().rejectedSoFar().value(session.game().rejectedSoFar().size() -
                                                            1)
                    << '\n';
        }
        return true;
    }
    if (command == QLatin1String("club-answer") || command == QLatin1String("club-slip")) {
        int player = 0;
        if (args.size() != 3 || !number(args[0], 1, 1000000, &player) || args[1].isEmpty() ||
            args[2].isEmpty())
            return malformed();
        // An answer is for the latest turn; the script cannot name another.
        const int turn = int(session.turns().size());
        const bool slip = command == QLatin1String("club-slip");
        if (run(session.answer(player, turn, args[1], args[2], m_now, slip))) {
            // at() relies on the events just applied having stored this player's answer. An answer
            // that is not legal is still acknowledged, with its reason after "refused:".
            const club::PlayerAnswer& a = session.currentTurn()->answers.at(player);
            out << (slip ? "SLIP " : "ACK ") << player << ' ' << turn << ' ' << a.word << ' '
                << a.coord << ' ' << a.points
                << (a.legal ? QString() : QStringLiteral(" refused: ") + a.reason) << '\n';
        }
        return true;
    }
    if (command == QLatin1String("club-wait")) {
        int seconds = 0;
        if (args.size() != 1 || !number(args[0], 0, 100000, &seconds))
            return malformed();
        // The clock moves first and the deadline is compared after, with >=, so waiting exactly up
        // to the deadline closes the turn.
        m_now += qint64(seconds) * 1000;
        // The deadline ends the turn, as the server's clock does.
        if (session.phase() == club::Session::Phase::Open && m_now >= session.deadline()) {
            // Closed at the deadline, not at the new time: with a deadline at +60s, waiting 100
            // seconds from the start closes the turn at +60s and leaves the clock at +100s.
            if (run(session.close(session.deadline())))
                printTop(out);
        }
        return true;
    }
    // Ends the turn at the script's present time instead of waiting for the deadline.
    if (command == QLatin1String("club-bell")) {
        if (!args.isEmpty())
            return malformed();
        if (run(session.close(m_now)))
            printTop(out);
        return true;
    }
    if (command == QLatin1String("club-end")) {
        if (!args.isEmpty())
            return malformed();
        if (run(session.end(m_now))) {
            out << "ENDED\n";
            printRanking(out);
        }
        return true;
    }
    return malformed();
}

// Expects the last turn to have just been closed, and at least one turn to exist, since it reads
// turns().back().
void ClubCommands::printTop(QTextStream& out) {
    const club::TurnState& t = m_session->turns().back();
    if (t.top)
        out << "TOP " << t.number << ' ' << t.top->points << ' ' << t.top->word << ' '
            << t.top->coord << " (" << t.top->ways << " ways)\n";
    else
        out << "TOP " << t.number << " none\n";
    // Goes through the players rather than the answers, so that someone who sent nothing still
    // gets a line, "- 0".
    for (const club::Player& p : m_session->players()) {
        const auto a = t.answers.find(p.number);
        out << "ANSWER " << p.number << ' ';
        if (a == t.answers.end())
            out << "- 0\n";
        else
            out << a->second.word << ' ' << a->second.coord << ' ' << a->second.points << '\n';
    }
    printRanking(out);
    // Closing a turn may also end the game. ENDED then follows the ranking, whereas `club-end`
    // prints it before.
    if (m_session->phase() == club::Session::Phase::Ended)
        out << "ENDED\n";
}

void ClubCommands::printRanking(QTextStream& out) {
    for (const club::RankEntry& r : m_session->ranking())
        out << "RANK " << r.rank << ' ' << r.player << ' ' << r.name << ' ' << r.total << ' '
            << r.gap << '\n';
}

} // namespace scenario
