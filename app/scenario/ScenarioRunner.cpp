// brivane-scenario: plays the real main window headlessly from a script and prints what happens.
#include "app/classic/TForm1.h"
#include "classic/Texts.h"
#include "app/scenario/LibreCommands.h"
#include "app/scenario/Script.h"
#include "app/scenario/StudyCommands.h"
#include "duplicate/Game.h"
#include "finder/Finder.h"
#include "game/LetterTable.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTextStream>
#include <QToolButton>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>

namespace {

QTextStream out(stdout);

QString escaped(QString text) {
    return text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}

[[noreturn]] void fail(int lineNumber, const QString& why) {
    out.flush();
    std::fprintf(stderr, "line %d: %s\n", lineNumber, why.toLocal8Bit().constData());
    std::fflush(stderr);
    // Leave at once: an unanswered question may stand deep inside a handler.
    std::_Exit(2);
}

class ScriptDialogs : public classic::Dialogs {
  public:
    std::deque<bool> answers;
    bool closed = false;
    int lineNumber = 0;

    void message(const QString& text) override { out << "MSG " << escaped(text) << '\n'; }
    bool ask(const QString& text, std::optional<QPoint> at) override {
        if (answers.empty())
            fail(lineNumber, QStringLiteral("unanswered question: ") + escaped(text));
        const bool yes = answers.front();
        answers.pop_front();
        out << "ASK " << escaped(text) << ' '
            << (at ? QStringLiteral("@%1,%2").arg(at->x()).arg(at->y()) : QStringLiteral("@centre"))
            << " -> " << (yes ? "oui" : "non") << '\n';
        return yes;
    }
    void closeMainWindow() override {
        // A closed window stays closed: later requests within the same handler change nothing.
        if (!closed)
            out << "CLOSED\n";
        closed = true;
    }
    bool openPage(const QString& target) override {
        out << "OPEN " << target << '\n';
        return true;
    }
};

// Recognises a 43 × 43 picture among the tile pictures: the letter, "?" for the blank, or
// `otherwise` when it is none of them.
QChar recognise(const app::TForm1& form, const QImage& picture, const QImage& empty,
                QChar otherwise) {
    const QImage seen = picture.convertToFormat(QImage::Format_RGB32);
    for (int i = 0; i < 27; ++i)
        if (seen == form.tilePicture(i).convertToFormat(QImage::Format_RGB32))
            return game::letterOfTileIndex(i);
    if (!empty.isNull() && seen == empty.convertToFormat(QImage::Format_RGB32))
        return QLatin1Char('.');
    return otherwise;
}

void show(app::TForm1& form) {
    const classic::GameState& s = form.state();
    auto text = [&](const char* name) {
        QWidget* w = form.control(QString::fromLatin1(name));
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->text();
        if (auto* field = qobject_cast<QLineEdit*>(w))
            return field->text();
        return QString();
    };
    out << "label8: " << text("Label8") << '\n';
    out << "label9: " << text("Label9") << '\n';
    out << "edit1: " << text("Edit1") << '\n';
    out << "jai: " << s.Jai << '\n';
    out << "jeve: " << text("JeVe") << '\n';
    out << "selection: " << s.StartCol << ' ' << s.StartRow << " st2=" << text("ST2")
        << " st=" << text("ST") << " val=" << text("Val") << '\n';
    out << "score: " << s.Score << " moves: " << s.MoveCount << " drawn: " << s.DrawIndex << '\n';
    out << "slots: ";
    for (int k = 1; k <= 7; ++k) {
        const QImage picture = form.slotPicture(k).copy(0, 0, 43, 43);
        out << recognise(form, picture, form.emptySlotPicture(), QLatin1Char('#'));
        if (form.control(QStringLiteral("Img%1").arg(7 + k))->y() == rack::RackDrag::RaisedTop)
            out << '^';
    }
    out << "\nboard:\n";
    for (int row = 1; row <= 15; ++row) {
        for (int col = 1; col <= 15; ++col) {
            const QChar letter = s.SG[col][row];
            if (letter == QLatin1Char(' '))
                out << '.';
            else
                out << (game::isBlankMark(s.SG2[col][row]) ? letter.toLower() : letter);
        }
        out << '\n';
    }
    out << "picture:\n";
    for (int row = 1; row <= 15; ++row) {
        for (int col = 1; col <= 15; ++col) {
            const QRect square((col - 1) * 43, (row - 1) * 43, 43, 43);
            out << recognise(form, form.boardPicture().copy(square),
                             form.emptyBoardPicture().copy(square), QLatin1Char('#'));
        }
        out << '\n';
    }
}

void mouse(QWidget* target, QEvent::Type type, QPointF at) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void typeText(QLineEdit* field, const QString& text) {
    field->selectAll();
    if (text.isEmpty()) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(field, &press);
        return;
    }
    // Key by key, a character outside the BMP as one key.
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString key = text.mid(i, n);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, key);
        QApplication::sendEvent(field, &release);
        i += n;
    }
}

// The finder's list for the current position: its size, then its first `count` moves.
void printBest(app::TForm1& form, int count, move::Rules rules) {
    // Built afresh each time, so that the list always answers to the files as they are now.
    const auto lexicon = dict::Lexicon::fromFolder(form.wordLists().folder());
    if (!lexicon) {
        out << "BEST unavailable\n";
        return;
    }
    const auto plays = finder::Finder(*lexicon).allMoves(classic::positionOf(form.state()), rules);
    out << "BEST " << plays.size() << " moves\n";
    for (std::size_t i = 0; i < plays.size() && i < std::size_t(count); ++i) {
        const core::Move m = finder::Finder::toMove(plays[i]);
        out << "  " << m.points << ' ' << m.word << ' ' << m.col << ' ' << m.row << ' '
            << (m.horizontal ? 'h' : 'v') << '\n';
    }
}

void print(const QList<duplicate::Event>& events) {
    for (const duplicate::Event& e : events)
        out << e.line() << '\n';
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

    ScriptDialogs dialogs;
    app::WordListChoice lists; // the runner's choice until `start`, then the window's
    std::unique_ptr<app::TForm1> form;
    std::optional<QString> bag;
    move::Rules rules = move::Rules::own();
    std::unique_ptr<duplicate::Game> duplicateGame;
    scenario::LibreCommands libreCommands;
    QTextStream in(&script);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd() && !dialogs.closed) {
        QString line = in.readLine();
        ++dialogs.lineNumber;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const scenario::ScriptLine parsed = scenario::parseScriptLine(line);
        if (parsed.kind == scenario::ScriptLine::Kind::Skip)
            continue;
        auto bad = [&] { fail(dialogs.lineNumber, QStringLiteral("malformed line: ") + line); };
        if (parsed.kind == scenario::ScriptLine::Kind::Malformed)
            bad();
        const QString& command = parsed.command;
        const auto [first, second] = parsed.numbers;

        if (command == QLatin1String("bag")) {
            bag = parsed.text;
            if (form)
                form->state().FixedBag = bag;
            continue;
        }
        if (command == QLatin1String("rules")) {
            // Only the finder's list follows it: the window keeps its own rules.
            rules = parsed.text == QLatin1String("club") ? move::Rules::club() : move::Rules::own();
            continue;
        }
        if (command == QLatin1String("start")) {
            if (form)
                bad();
            form = std::make_unique<app::TForm1>(dialogs, QStringLiteral(BRIVANE_SITE_URL));
            form->state().FixedBag = bag;
            if (!lists.name().isEmpty() && !form->wordLists().choose(lists.name()))
                form->wordLists().choose({}); // the list went away since `list`: as the game does
            form->show();
            form->FormActivate();
            out.flush();
            continue;
        }
        if (command == QLatin1String("list")) {
            app::WordListChoice& choice = form ? form->wordLists() : lists;
            qsizetype words = 0;
            if (!choice.choose(parsed.text, nullptr, &words))
                out << "LIST unavailable\n";
            else if (parsed.text.isEmpty())
                out << "LIST default\n";
            else
                out << "LIST " << parsed.text << ' ' << words << '\n';
            out.flush();
            continue;
        }
        if (command == QLatin1String("answer")) {
            dialogs.answers.push_back(parsed.yes);
            continue;
        }
        // Nor do the word-study searches, on the list in use.
        if (scenario::runStudyCommand(command, parsed.text,
                                      (form ? form->wordLists() : lists).folder(), out)) {
            out.flush();
            continue;
        }
        // Duplicate games need no window.
        if (command == QLatin1String("duplicate")) {
            std::shared_ptr<const dict::Lexicon> lexicon =
                dict::Lexicon::fromFolder(QStringLiteral("Os"));
            if (!lexicon) {
                duplicateGame.reset();
                out << "DUPLICATE unavailable\n";
            } else {
                duplicateGame = std::make_unique<duplicate::Game>(std::move(lexicon));
                print(parsed.text == QLatin1String("own")
                          ? duplicateGame->startOwn()
                          : duplicateGame->startNumbered(std::uint32_t(first)));
            }
            out.flush();
            continue;
        }
        if (command == QLatin1String("draw")) {
            print(duplicateGame
                      ? duplicateGame->offerDraw(parsed.text)
                      : QList<duplicate::Event>{duplicate::Event(duplicate::Event::Kind::Refused)});
            out.flush();
            continue;
        }
        if (command == QLatin1String("submit") || command == QLatin1String("dshow")) {
            const bool dshow = command == QLatin1String("dshow");
            if (!duplicateGame ||
                (!dshow && duplicateGame->phase() != duplicate::Game::Phase::Thinking))
                fail(dialogs.lineNumber,
                     QStringLiteral("no duplicate turn waits for this: ") + line);
            if (dshow) {
                out << "turn " << duplicateGame->turn() << " score " << duplicateGame->score()
                    << " top " << duplicateGame->topSum() << "\nboard:\n"
                    << duplicateGame->boardLines().join(QLatin1Char('\n')) << '\n';
            } else if (parsed.coordinate.isEmpty()) {
                print(duplicateGame->submitNothing());
            } else {
                print(duplicateGame->submit(parsed.text, parsed.coordinate));
            }
            out.flush();
            continue;
        }
        if (QString why; libreCommands.run(parsed, out, &why)) {
            if (!why.isEmpty())
                fail(dialogs.lineNumber, why);
            out.flush();
            continue;
        }
        if (!form)
            fail(dialogs.lineNumber, QStringLiteral("'start' must come first: ") + line);

        auto click = [&](const char* name) {
            auto* button = qobject_cast<QToolButton*>(form->control(QString::fromLatin1(name)));
            button->click();
        };
        auto slot = [&](int k) { return form->control(QStringLiteral("Img%1").arg(7 + k)); };
        const QPointF slotCentre(22, 22);
        if (command == QLatin1String("type")) {
            typeText(form->wordField(), parsed.text);
        } else if (command == QLatin1String("erase")) {
            click("SpeedButton4");
        } else if (command == QLatin1String("square")) {
            mouse(form->control(QStringLiteral("Image1")), QEvent::MouseButtonPress,
                  QPointF((first - 1) * 43 + 21, (second - 1) * 43 + 21));
        } else if (command == QLatin1String("press")) {
            mouse(form->control(QStringLiteral("Image1")), QEvent::MouseButtonPress,
                  QPointF(first, second));
        } else if (command == QLatin1String("placeh")) {
            click("PlaceH");
        } else if (command == QLatin1String("placev")) {
            click("PlaceV");
        } else if (command == QLatin1String("stop")) {
            click("SpeedButton1");
        } else if (command == QLatin1String("show")) {
            show(*form);
        } else if (command == QLatin1String("coach")) {
            out << form->coachBlock() << '\n';
        } else if (command == QLatin1String("hint")) {
            out << "HINT " << escaped(form->pressHint()) << '\n';
        } else if (command == QLatin1String("best")) {
            printBest(*form, first, rules);
        } else if (command == QLatin1String("rack-press")) {
            mouse(slot(first), QEvent::MouseButtonPress, slotCentre);
        } else if (command == QLatin1String("rack-release")) {
            mouse(slot(first), QEvent::MouseButtonRelease, slotCentre);
        } else if (command == QLatin1String("rack-move")) {
            mouse(slot(first), QEvent::MouseMove, slotCentre);
        } else if (command == QLatin1String("bg-press")) {
            mouse(form->control(QStringLiteral("Image2")), QEvent::MouseButtonPress,
                  QPointF(5, 140));
        } else if (command == QLatin1String("bg-move")) {
            mouse(form->control(QStringLiteral("Image2")), QEvent::MouseMove, QPointF(5, 140));
        } else if (command == QLatin1String("quit")) {
            click("BB3");
        } else if (command == QLatin1String("help")) {
            click("BA00");
        } else if (command == QLatin1String("site")) {
            click("BI0");
        } else {
            bad();
        }
        out.flush();
    }
    out.flush();
    return 0;
}
