// The runner's games against the computer.
#include "app/scenario/LibreCommands.h"

#include "libre/Game.h"
#include "libre/Judgement.h"

#include "duplicate/Tiles.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace scenario {

namespace {

void print(QTextStream& out, const QList<libre::Event>& events) {
    for (const libre::Event& e : events)
        out << e.line() << '\n';
}

// "ZOUK H4" with a blank's letter in lower case, as in MOVE lines.
QString moveText(const finder::Play& play) {
    const core::Move m = finder::Finder::toMove(play);
    return m.word + QLatin1Char(' ') + core::coordinateText(m.col, m.row, m.horizontal);
}

QString oneDecimal(double v, bool sign) {
    // Halves away from zero, and never "-0.0".
    const double rounded = std::round(v * 10.0) / 10.0;
    // Adding no sign to zero needs care: -0.04 rounds to -0.0, which equals 0 and is replaced by
    // plain 0.0, giving "0.0", or "+0.0" when a sign is asked for.
    QString text = QString::number(rounded == 0 ? 0.0 : rounded, 'f', 1);
    if (sign && rounded >= 0)
        text.prepend(QLatin1Char('+'));
    return text;
}

} // namespace

LibreCommands::LibreCommands() = default;
LibreCommands::~LibreCommands() = default;

void LibreCommands::addTo(CommandTable& table, Session& s) {
    for (const char* name : {"libre", "play", "pass", "exchange", "lcoach", "lshow"})
        table.add(QString::fromLatin1(name), [this, &s](const ScriptLine& line) {
            // The folder is asked for at each command but used only by `libre`, so changing the
            // list does not touch a game already under way.
            if (QString why; run(line, s.out, s.listFolder(), &why) && !why.isEmpty())
                s.fail(why);
        });
}

// False means the command is not one of these. True with `error` empty means it was dealt with,
// even if only by printing REFUSED; true with `error` set makes the caller stop the script.
bool LibreCommands::run(const ScriptLine& line, QTextStream& out, const QString& listFolder,
                        QString* error) {
    const QString& command = line.command;
    if (command == QLatin1String("libre")) {
        std::shared_ptr<const dict::Lexicon> lexicon = dict::Lexicon::fromFolder(listFolder);
        if (!lexicon) {
            // Without a list the old game is dropped as well, so later turns are refused rather
            // than played in it.
            m_game.reset();
            out << "LIBRE unavailable\n";
            return true;
        }
        // The game folder's leave values; without them the expert weighs no leave.
        m_game = std::make_unique<libre::Game>(
            std::move(lexicon), libre::Leaves::load(QString::fromLatin1(libre::LeavesFileName)));
        QList<libre::Seat> seats;
        // parse is dereferenced unchecked: the parser lets through only the seat names it knows,
        // so a new level must be added in both places.
        for (const QString& name : line.text.split(QLatin1Char(' ')))
            seats << *libre::Seat::parse(name);
        print(out, m_game->start(std::uint32_t(line.numbers[0]), seats));
        // No script command plays for a computer, so the computers' turns are run here, before the
        // first human command, and again after each human turn.
        print(out, m_game->playComputers());
        return true;
    }
    const bool play = command == QLatin1String("play");
    const bool pass = command == QLatin1String("pass");
    const bool exchange = command == QLatin1String("exchange");
    if (play || pass || exchange) {
        // Playing without a game or out of turn is printed and the script goes on, unlike `lshow`,
        // which stops it.
        if (!m_game || !m_game->humanToPlay()) {
            out << "REFUSED " << command << '\n';
            return true;
        }
        const QList<libre::Event> events = play   ? m_game->play(line.text, line.coordinate)
                                           : pass ? m_game->pass()
                                                  : m_game->exchange(line.text);
        // The human turn's events are printed before the computers play, so the output keeps the
        // order of play.
        print(out, events);
        print(out, m_game->playComputers());
        return true;
    }
    if (command == QLatin1String("lcoach")) {
        bool ok = false;
        const int n = line.text.toInt(&ok);
        // The parser accepts any word for `lcoach`, so the number is checked here and a bad one
        // such as "abc" or "21" is refused in the output instead of stopping the run.
        if (!ok || n < 1 || n > 20 || !m_game || !m_game->humanToPlay()) {
            out << "REFUSED lcoach\n";
            return true;
        }
        const libre::PositionJudgement j = libre::judgePosition(
            m_game->situation(), m_game->lexicon(), m_game->leaves().get(), m_game->seed());
        // Fewer turns may have been judged than were asked for: "lcoach 5" with three judged
        // prints "COACH 3" and three lines, so the header always matches what follows.
        const qsizetype listed = std::min<qsizetype>(n, j.turns.size());
        out << "COACH " << listed << '\n';
        for (qsizetype i = 0; i < listed; ++i) {
            // Each line gives win, signed spread, points and move. Exchanges and passes have no
            // move, so they put "0 -" or "0" where the points stand, followed by their own word.
            const libre::JudgedTurn& t = j.turns.at(i);
            out << "  " << oneDecimal(t.win, false) << ' ' << oneDecimal(t.spread, true) << ' ';
            if (t.kind == libre::Choice::Kind::Move)
                out << t.points() << ' ' << moveText(t.play) << '\n';
            else if (t.kind == libre::Choice::Kind::Exchange)
                out << "0 - echange:" << t.exchange << '\n';
            else
                out << "0 - passe\n";
        }
        if (j.reply)
            out << "REPLY " << j.reply->points << ' ' << moveText(*j.reply) << ' '
                << oneDecimal(j.replyShare, false) << '\n';
        else
            out << "REPLY none\n";
        return true;
    }
    if (command == QLatin1String("lshow")) {
        if (!m_game) {
            *error = QStringLiteral("no game against the computer to show: lshow");
            return true;
        }
        // Counts from one: before anyone has played, this shows turn 1.
        out << "turn " << m_game->turnsPlayed() + 1 << " scores";
        for (int s : m_game->scores())
            out << ' ' << s;
        out << " bag " << m_game->bag().size() << "\nboard:\n"
            << m_game->boardLines().join(QLatin1Char('\n')) << '\n';
        return true;
    }
    return false;
}

} // namespace scenario
