// The runner's classic game.
#include "app/scenario/ClassicCommands.h"

#include "app/classic/TForm1.h"
#include "classic/Texts.h"
#include "core/Board.h"
#include "finder/Finder.h"
#include "game/LetterTable.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>

namespace scenario {

namespace {

// Recognises a 43 × 43 picture among the tile pictures: the letter, "?" for the blank, or
// `otherwise` when it is none of them.
QChar recognise(const app::TForm1& form, const QImage& picture, const QImage& empty,
                QChar otherwise) {
    // QImage compares equal only for the same format, so every picture is brought to RGB32 first;
    // in that format the alpha byte does not count.
    const QImage seen = picture.convertToFormat(QImage::Format_RGB32);
    // The match is exact, pixel for pixel, and the first of the 27 pictures that fits gives the
    // letter.
    for (int i = 0; i < 27; ++i)
        if (seen == form.tilePicture(i).convertToFormat(QImage::Format_RGB32))
            return game::letterOfTileIndex(i);
    // An empty place reads as a dot. The empty picture may be null, and then this test is passed
    // over.
    if (!empty.isNull() && seen == empty.convertToFormat(QImage::Format_RGB32))
        return QLatin1Char('.');
    return otherwise;
}

void show(QTextStream& out, app::TForm1& form) {
    const classic::GameState& s = form.state();
    // Looks the control up by name and reads it as a label or as a field; a control of any other
    // class gives an empty text.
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
        // Cropped to the size of a tile picture, since images of different sizes never compare
        // equal.
        const QImage picture = form.slotPicture(k).copy(0, 0, 43, 43);
        out << recognise(form, picture, form.emptySlotPicture(), QLatin1Char('#'));
        // Slot k is the control Img(7 + k), so slot 3 is Img10. A caret follows a tile whose
        // control stands at the raised height.
        if (form.control(QStringLiteral("Img%1").arg(7 + k))->y() == rack::RackDrag::RaisedTop)
            out << '^';
    }
    out << "\nboard:\n" << core::boardLines(s.SG, s.SG2).join(QLatin1Char('\n')) << '\n';
    // The board above comes from the game's state, while this one is read back from the pixels
    // drawn, so a script can see whether the two agree.
    out << "picture:\n";
    for (int row = 1; row <= 15; ++row) {
        for (int col = 1; col <= 15; ++col) {
            // Columns and rows count from 1 and squares are 43 pixels wide: column 8, row 8 starts
            // at (301, 301). The same square is cut from the empty board for comparison.
            const QRect square((col - 1) * 43, (row - 1) * 43, 43, 43);
            out << recognise(form, form.boardPicture().copy(square),
                             form.emptyBoardPicture().copy(square), QLatin1Char('#'));
        }
        out << '\n';
    }
}

void mouse(QWidget* target, QEvent::Type type, QPointF at) {
    // As in Qt's own events, a move names no button as its cause, and a release no longer counts
    // its button among those held. Moves are sent here with no button down.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    // sendEvent delivers at once and leaves ownership here, so the event can live on the stack and
    // its effects are in place before the next script line.
    QApplication::sendEvent(target, &event);
}

void typeText(QLineEdit* field, const QString& text) {
    // The old text is selected so that the first key replaces it. With an empty text there is no
    // such key, and a Backspace removes the selection instead.
    field->selectAll();
    if (text.isEmpty()) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(field, &press);
        return;
    }
    // Key by key, a character outside the BMP as one key.
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair takes two UTF-16 units and goes out as one key; a high surrogate at the
        // very end of the text goes alone.
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString key = text.mid(i, n);
        // The field inserts the event's text, so the key code can stay unknown. Real key events
        // pass through the field's own key handling, which setText would skip.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, key);
        QApplication::sendEvent(field, &release);
        i += n;
    }
}

// The finder's list for the current position: its size, then its first `count` moves.
void printBest(QTextStream& out, app::TForm1& form, int count, move::Rules rules) {
    // Built afresh each time, so that the list always answers to the files as they are now.
    const auto lexicon = dict::Lexicon::fromFolder(form.wordLists().folder());
    // A missing word list is written to the output as a result, not raised as a failure of the
    // script.
    if (!lexicon) {
        out << "BEST unavailable\n";
        return;
    }
    const auto plays = finder::Finder(*lexicon).allMoves(classic::positionOf(form.state()), rules);
    // The size is that of the whole list, not of the lines printed: with 120 plays and a count of
    // 3 it says 120, and three moves follow.
    out << "BEST " << plays.size() << " moves\n";
    for (std::size_t i = 0; i < plays.size() && i < std::size_t(count); ++i) {
        const core::Move m = finder::Finder::toMove(plays[i]);
        out << "  " << m.points << ' ' << m.word << ' ' << m.col << ' ' << m.row << ' '
            << (m.horizontal ? 'h' : 'v') << '\n';
    }
}

} // namespace

ClassicCommands::ClassicCommands(classic::Dialogs& dialogs) : m_dialogs(dialogs) {}
// Defined here, where TForm1 is a complete type, as deleting it through m_form requires.
ClassicCommands::~ClassicCommands() = default;

app::WordListChoice* ClassicCommands::windowLists() const {
    // Null until `start` has made the window, so callers must test it.
    return m_form ? &m_form->wordLists() : nullptr;
}

void ClassicCommands::addTo(CommandTable& table, Session& s, app::WordListChoice& lists) {
    // The bag is remembered as well as applied, so the command works before `start` and on an open
    // window alike.
    table.add(QStringLiteral("bag"), [this](const ScriptLine& line) {
        m_bag = line.text;
        if (m_form)
            m_form->state().FixedBag = m_bag;
    });
    table.add(QStringLiteral("rules"), [this](const ScriptLine& line) {
        // Only the finder's list follows it: the window keeps its own rules.
        m_rules = line.text == QLatin1String("club") ? move::Rules::club() : move::Rules::own();
    });
    table.add(QStringLiteral("start"), [this, &s, &lists](const ScriptLine&) {
        // Only one window per run: a second `start` is reported as a malformed line.
        if (m_form)
            s.fail(QStringLiteral("malformed line: ") + s.line);
        m_form = std::make_unique<app::TForm1>(m_dialogs, QStringLiteral(BRIVANE_SITE_URL));
        // Hands over a bag given earlier, before the window is shown and activated.
        m_form->state().FixedBag = m_bag;
        if (!lists.name().isEmpty() && !m_form->wordLists().choose(lists.name()))
            m_form->wordLists().choose({}); // the list went away since `list`: as the game does
        m_form->show();
        m_form->FormActivate();
    });

    // The window's own commands: only once it is open.
    auto window = [this, &s, &table](const char* name,
                                     std::function<void(app::TForm1&, const ScriptLine&)> run) {
        // `run` is copied into the table because it is called long after addTo has returned, while
        // `s` is held by reference and must outlive the table. m_form is looked up at each call,
        // so the commands can be registered before the window exists.
        table.add(QString::fromLatin1(name), [this, &s, run](const ScriptLine& line) {
            // Relies on fail not returning, since the next line dereferences m_form.
            if (!m_form)
                s.fail(QStringLiteral("'start' must come first: ") + s.line);
            run(*m_form, line);
        });
    };
    auto click = [](app::TForm1& form, const char* name) {
        // click() does nothing on a disabled button, so a script can do no more than a user could.
        qobject_cast<QToolButton*>(form.control(QString::fromLatin1(name)))->click();
    };
    auto button = [&](const char* command, const char* name) {
        // `click` and `name` are captured by value because the locals of addTo are gone when the
        // command runs; the name is a string literal, so its pointer stays valid.
        window(command, [click, name](app::TForm1& form, const ScriptLine&) { click(form, name); });
    };
    auto slot = [](app::TForm1& form, int k) {
        return form.control(QStringLiteral("Img%1").arg(7 + k));
    };
    // About the middle of a 43-pixel tile, in the slot's own coordinates.
    const QPointF slotCentre(22, 22);
    auto rackMouse = [&](const char* command, QEvent::Type type) {
        window(command, [slot, type, slotCentre](app::TForm1& form, const ScriptLine& line) {
            mouse(slot(form, line.numbers[0]), type, slotCentre);
        });
    };

    window("type", [](app::TForm1& form, const ScriptLine& line) {
        typeText(form.wordField(), line.text);
    });
    button("erase", "SpeedButton4");
    // Takes a column and a row counted from 1 and aims at the middle of the square: 8 and 8 give
    // the point (322, 322).
    window("square", [](app::TForm1& form, const ScriptLine& line) {
        mouse(form.control(QStringLiteral("Image1")), QEvent::MouseButtonPress,
              QPointF((line.numbers[0] - 1) * 43 + 21, (line.numbers[1] - 1) * 43 + 21));
    });
    // Takes raw pixels of the board image instead, so a script can press on an edge or between two
    // squares.
    window("press", [](app::TForm1& form, const ScriptLine& line) {
        mouse(form.control(QStringLiteral("Image1")), QEvent::MouseButtonPress,
              QPointF(line.numbers[0], line.numbers[1]));
    });
    button("placeh", "PlaceH");
    button("placev", "PlaceV");
    button("stop", "SpeedButton1");
    window("show", [&s](app::TForm1& form, const ScriptLine&) { show(s.out, form); });
    window("coach",
           [&s](app::TForm1& form, const ScriptLine&) { s.out << form.coachBlock() << '\n'; });
    window("hint", [&s](app::TForm1& form, const ScriptLine&) {
        s.out << "HINT " << escaped(form.pressHint()) << '\n';
    });
    // m_rules is read when the command runs, so a `rules` line applies to each `best` after it.
    window("best", [this, &s](app::TForm1& form, const ScriptLine& line) {
        printBest(s.out, form, line.numbers[0], m_rules);
    });
    // Press, move and release are separate commands, which lets a script compose a drag and look
    // at the rack between its stages.
    rackMouse("rack-press", QEvent::MouseButtonPress);
    rackMouse("rack-release", QEvent::MouseButtonRelease);
    rackMouse("rack-move", QEvent::MouseMove);
    // Both background commands aim at the same fixed point, in the coordinates of Image2.
    window("bg-press", [](app::TForm1& form, const ScriptLine&) {
        mouse(form.control(QStringLiteral("Image2")), QEvent::MouseButtonPress, QPointF(5, 140));
    });
    window("bg-move", [](app::TForm1& form, const ScriptLine&) {
        mouse(form.control(QStringLiteral("Image2")), QEvent::MouseMove, QPointF(5, 140));
    });
    button("quit", "BB3");
    button("help", "BA00");
    button("site", "BI0");
}

} // namespace scenario
