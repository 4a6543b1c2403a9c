// The runner's duplicate games.
#include "app/scenario/DuplicateCommands.h"

#include "duplicate/Game.h"

namespace scenario {

namespace {

void print(QTextStream& out, const QList<duplicate::Event>& events) {
    for (const duplicate::Event& e : events)
        out << e.line() << '\n';
}

} // namespace

DuplicateCommands::DuplicateCommands() = default;
DuplicateCommands::~DuplicateCommands() = default;

// The four commands share one game, replaced by each `duplicate`. The session is held by
// reference, so it must outlive the table.
void DuplicateCommands::addTo(CommandTable& table, Session& s) {
    table.add(QStringLiteral("duplicate"), [this, &s](const ScriptLine& line) {
        std::shared_ptr<const dict::Lexicon> lexicon = dict::Lexicon::fromFolder(s.listFolder());
        // The previous game is dropped too: a later `draw` then prints a refusal and a later
        // `submit` or `dshow` stops the script.
        if (!lexicon) {
            m_game.reset();
            s.out << "DUPLICATE unavailable\n";
            return;
        }
        m_game = std::make_unique<duplicate::Game>(std::move(lexicon));
        // The parser has already limited the number to 1..2147483647, so the cast loses nothing;
        // for "own" it is not read.
        print(s.out, line.text == QLatin1String("own")
                         ? m_game->startOwn()
                         : m_game->startNumbered(std::uint32_t(line.numbers[0])));
    });
    table.add(QStringLiteral("draw"), [this, &s](const ScriptLine& line) {
        print(s.out,
              m_game ? m_game->offerDraw(line.text)
                     : QList<duplicate::Event>{duplicate::Event(duplicate::Event::Kind::Refused)});
    });
    // Serves both `submit` and `dshow`, each holding its own copy. `dshow` needs only a game,
    // `submit` also a turn in its thinking phase. An empty coordinate is how the parser passes on
    // "submit -".
    auto turn = [this, &s](const ScriptLine& line, bool dshow) {
        // The lines below use the game unchecked, which relies on fail never returning.
        if (!m_game || (!dshow && m_game->phase() != duplicate::Game::Phase::Thinking))
            s.fail(QStringLiteral("no duplicate turn waits for this: ") + s.line);
        if (dshow)
            s.out << "turn " << m_game->turn() << " score " << m_game->score() << " top "
                  << m_game->topSum() << "\nboard:\n"
                  << m_game->boardLines().join(QLatin1Char('\n')) << '\n';
        else if (line.coordinate.isEmpty())
            print(s.out, m_game->submitNothing());
        else
            print(s.out, m_game->submit(line.text, line.coordinate));
    };
    table.add(QStringLiteral("submit"), [turn](const ScriptLine& line) { turn(line, false); });
    table.add(QStringLiteral("dshow"), [turn](const ScriptLine& line) { turn(line, true); });
}

} // namespace scenario
