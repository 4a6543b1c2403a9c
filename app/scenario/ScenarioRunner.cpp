// brivane-scenario: plays the real main window headlessly from a script and prints what happens.
#include "app/scenario/ClassicCommands.h"
#include "app/scenario/ClubCommands.h"
#include "app/scenario/Commands.h"
#include "app/scenario/DuplicateCommands.h"
#include "app/scenario/LibreCommands.h"
#include "app/scenario/Script.h"
#include "app/scenario/StudyCommands.h"
#include "app/wordlists/WordListChoice.h"
#include "testing/ScriptedPorts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {

// One stream for the whole runner: the dialogs write to it from inside the window's handlers, so
// their lines and the commands' own come out in the order things happened.
QTextStream out(stdout);

using scenario::escaped;

// Flushes both streams by hand because _Exit runs no destructors and need not write out buffers.
// What the script printed before the failure is thus kept, and the process ends with status 2.
[[noreturn]] void fail(int lineNumber, const QString& why) {
    out.flush();
    std::fprintf(stderr, "line %d: %s\n", lineNumber, why.toLocal8Bit().constData());
    std::fflush(stderr);
    // Leave at once: an unanswered question may stand deep inside a handler.
    std::_Exit(2);
}

} // namespace

int main(int argc, char* argv[]) {
    // As in the game: under a file-size limit a write past it fails like a full disk, and the
    // script goes on to show how the game reports it.
    std::signal(SIGXFSZ, SIG_IGN);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brivane"));
    // Game records of a script stay beside it, never in the player's own data folder.
    if (qEnvironmentVariableIsEmpty("BRIVANE_DATA_DIR"))
        qputenv("BRIVANE_DATA_DIR", QDir::current().filePath("records").toLocal8Bit());
    if (argc != 2) {
        std::fprintf(stderr, "usage: brivane-scenario FILE (or - for standard input)\n");
        return 2;
    }
    QFile script;
    const bool fromStdin = QString::fromLocal8Bit(argv[1]) == QStringLiteral("-");
    if (fromStdin ? !script.open(stdin, QIODevice::ReadOnly)
                  : (script.setFileName(QString::fromLocal8Bit(argv[1])),
                     !script.open(QIODevice::ReadOnly))) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }

    // The boxes of the script: each printed as it comes; a question without an answer stops the
    // run.
    int lineNumber = 0;
    testing_support::ScriptedDialogs dialogs;
    bool closedShown = false;
    dialogs.onLine = [&closedShown](const QString& line) {
        // A closed window stays closed: later requests within the same handler change nothing.
        if (line == QLatin1String("CLOSED") && std::exchange(closedShown, true))
            return;
        out << escaped(line) << '\n';
    };
    dialogs.onUnanswered = [&](const QString& question) {
        fail(lineNumber, QStringLiteral("unanswered question: ") + escaped(question));
    };
    app::WordListChoice lists; // the runner's choice until `start`, then the window's
    scenario::ClassicCommands classicCommands(dialogs);
    auto listsInUse = [&]() -> app::WordListChoice& {
        app::WordListChoice* window = classicCommands.windowLists();
        return window ? *window : lists;
    };
    scenario::Session session{out,
                              [&] { return listsInUse().folder(); },
                              [&](const QString& why) { fail(lineNumber, why); },
                              {}};

    // Every command by name: the runner's own, then each way of playing's.
    scenario::CommandTable commands;
    commands.add(QStringLiteral("list"), [&](const scenario::ScriptLine& line) {
        qsizetype words = 0;
        if (!listsInUse().choose(line.text, nullptr, &words))
            out << "LIST unavailable\n";
        else if (line.text.isEmpty())
            out << "LIST default\n";
        else
            out << "LIST " << line.text << ' ' << words << '\n';
    });
    commands.add(QStringLiteral("answer"),
                 [&](const scenario::ScriptLine& line) { dialogs.answers.push_back(line.yes); });
    classicCommands.addTo(commands, session, lists);
    scenario::DuplicateCommands duplicateCommands;
    duplicateCommands.addTo(commands, session);
    scenario::LibreCommands libreCommands;
    libreCommands.addTo(commands, session);
    scenario::addStudyCommands(commands, session);
    scenario::ClubCommands clubCommands;
    clubCommands.addTo(commands, session);

    QTextStream in(&script);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd() && !dialogs.closed) {
        QString line = in.readLine();
        ++lineNumber;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // A command that reads its own arguments gets the line as written.
        if (const scenario::LineCommand* own = commands.findLine(line.section(u' ', 0, 0))) {
            session.line = line;
            (*own)(line);
            out.flush();
            continue;
        }
        const scenario::ScriptLine parsed = scenario::parseScriptLine(line);
        if (parsed.kind == scenario::ScriptLine::Kind::Skip)
            continue;
        const scenario::Command* command = commands.find(parsed.command);
        if (parsed.kind == scenario::ScriptLine::Kind::Malformed || !command)
            fail(lineNumber, QStringLiteral("malformed line: ") + line);
        session.line = line;
        (*command)(parsed);
        out.flush();
    }
    out.flush();
    return 0;
}
