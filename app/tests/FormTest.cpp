// The main window: controls at their places with their texts, start-up, window moves.
#include "app/classic/Modes.h"
#include "app/classic/TForm1.h"
#include "app/club/ArbiterWindow.h"
#include "app/common/HelpWindow.h"
#include "app/common/QtDialogs.h"
#include "app/duplicate/DuplicateWindow.h"
#include "testing/ScriptedPorts.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

// Gives each test its own form and its own scripted dialogs, so no game state or log entry passes
// from one test to the next. `dialogs` has to be declared before `form`: members are built in
// declaration order and the form's constructor takes a reference to it.
struct FormFixture : ::testing::Test {
    testing_support::ScriptedDialogs dialogs;
    app::TForm1 form{dialogs, QStringLiteral("https://example.org/site")};

    QString text(const char* name) {
        QWidget* w = form.control(QString::fromLatin1(name));
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->text();
        if (auto* field = qobject_cast<QLineEdit*>(w))
            return field->text();
        if (auto* button = qobject_cast<QToolButton*>(w))
            return button->text();
        return QStringLiteral("<none>");
    }
    // Sends a left press and release straight to the control, without going through the platform's
    // pointer. A failed ASSERT_NE leaves only this helper, not the test that called it.
    void press(const char* name, QPoint at = {2, 2}) {
        QWidget* w = form.control(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr) << name;
        QMouseEvent down(QEvent::MouseButtonPress, at, w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &down);
        // The last two button arguments differ from the press: the left button is the one that
        // changed, but none is held down any more.
        QMouseEvent up(QEvent::MouseButtonRelease, at, w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &up);
    }
};

} // namespace

TEST_F(FormFixture, ControlsStandAtTheirPlaces) {
    EXPECT_EQ(form.size(), QSize(1176, 745));
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form.windowTitle(), "Brivane");
    // Each rectangle is x, y, width, height relative to the control's own parent, because
    // geometry() is. Two entries with near positions may therefore lie far apart on the form.
    const std::pair<const char*, QRect> places[] = {
        {"Image1", {16, 24, 645, 645}},      {"Panel4", {693, 8, 475, 137}},
        {"Panel1", {693, 263, 475, 390}},    {"Image2", {692, 108, 318, 149}},
        {"Img8", {704, 199, 44, 44}},        {"Img14", {962, 199, 44, 44}},
        {"Edit1", {16, 56, 50, 25}},         {"SpeedButton1", {78, 57, 315, 25}},
        {"Label8", {88, 94, 281, 19}},       {"Label9", {88, 108, 281, 19}},
        {"PanQ", {420, 16, 45, 25}},         {"BI0", {399, 57, 42, 25}},
        {"BA00", {440, 56, 41, 26}},         {"JeVe", {92, 76, 206, 25}},
        {"SpeedButton4", {304, 76, 80, 26}}, {"PlaceH", {88, 189, 105, 97}},
        {"PlaceV", {296, 189, 105, 97}},     {"ST", {106, 312, 30, 24}},
        {"ST2", {356, 312, 30, 24}},         {"Val", {88, 342, 305, 31}},
        {"Image3", {144, 689, 44, 44}},      {"Image4", {184, 689, 44, 44}},
        {"Image19", {664, 688, 44, 44}},     {"Image29", {984, 689, 44, 44}},
        {"Label18", {760, 659, 329, 25}},
    };
    for (const auto& [name, place] : places) {
        QWidget* w = form.control(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr) << name;
        EXPECT_EQ(w->geometry(), place) << name;
    }
    EXPECT_EQ(form.control("BB3")->parentWidget(), form.control("PanQ"));
    EXPECT_EQ(form.control("BB3")->toolTip(), "Quitter");
    EXPECT_EQ(form.control("BI0")->toolTip(), "Site Auteur");
    EXPECT_EQ(form.control("BA00")->toolTip(), "Mini Aide");
    EXPECT_EQ(form.control("ST")->toolTip(), "Coord. Horiz.");
    EXPECT_EQ(form.control("ST2")->toolTip(), "Coord. Vert.");
    EXPECT_EQ(text("SpeedButton1"), "Je désire arrêter cette partie");
    EXPECT_EQ(text("SpeedButton4"), "Effacer");
    EXPECT_EQ(text("Label3"),
              "3- Cliquez ci-dessous pour donner le Sens où s'installera votre mot");
    EXPECT_EQ(text("Label29"), "  Nombre de lettres sorties ");
    // The two literals join into one text: 27 symbols, the blank first, then 27 counts. The counts
    // add up to 102, the total Edit1 reaches when the last test of the document empties the bag.
    // The double space after D is part of the text.
    EXPECT_EQ(text("Label18"), "? A B C D  E F G H I J K L M N O P Q R S T U V W X Y Z 2 9 2 2 3 "
                               "15 2 2 2 8 1 1 5 3 6 6 2 1 6 6 6 6 2 1 1 1 1 ");
    // The strip's tiles overlap, each above its right-hand neighbour.
    const QWidgetList children = [&] {
        QWidgetList list;
        for (QObject* o : form.children())
            if (auto* w = qobject_cast<QWidget*>(o))
                list << w;
        return list;
    }();
    // Qt keeps sibling widgets in stacking order from bottom to top, so a higher index means drawn
    // above. Image3 spans x 144 to 188 and Image4 starts at 184, so the order decides who owns
    // those 4 pixels. Panel4 likewise reaches down to y 145 over Image2, which starts at 108.
    EXPECT_GT(children.indexOf(form.control("Image3")), children.indexOf(form.control("Image4")));
    EXPECT_GT(children.indexOf(form.control("Panel4")), children.indexOf(form.control("Image2")));
}

TEST_F(FormFixture, FirstActivationDealsOnceWithTheInitialTexts) {
    // The zero before activation shows that building the form draws no tiles; the 7 after it is
    // the first rack.
    EXPECT_EQ(text("Edit1"), "0");
    form.FormActivate();
    EXPECT_EQ(text("Edit1"), "7");
    EXPECT_EQ(text("ST"), "9");
    EXPECT_EQ(text("ST2"), "9");
    EXPECT_EQ(text("Label8"), "");
    EXPECT_EQ(text("Label9"), "");
    EXPECT_EQ(text("Val"), "");
    EXPECT_EQ(form.state().StartDir, QDir::currentPath());
    EXPECT_EQ(form.focusWidget(), form.wordField());
    EXPECT_EQ(form.state().Jai.size(), 7);
    // Slots count from 1 and the bag from 0, so slot k shows letter k - 1: slot 1 holds Lettres[0]
    // and slot 7 holds Lettres[6]. The first rack is thus the first seven letters of the bag, in
    // order.
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(form.slotPicture(k),
                  form.tilePicture(game::tileIndexOf(form.state().Lettres.at(k - 1).at(0))));
    // A value copy, not a reference, so a reshuffle by the second activation would show as a
    // difference.
    const QStringList bag = form.state().Lettres;
    // A marker that a fresh deal would not leave behind: a count still at 3 shows that the running
    // game was kept.
    form.state().MoveCount = 3;
    form.FormActivate(); // coming back to the window deals nothing
    EXPECT_EQ(form.state().MoveCount, 3);
    EXPECT_EQ(form.state().Lettres, bag);
}

TEST_F(FormFixture, OnlyTheBareAreasAndTheColumnNumbersMoveTheWindow) {
    form.show();
    form.FormActivate();
    struct Case {
        const char* name;
        QPoint at;
        bool moves;
    };
    // Points are local to the named control. They matter as much as the name, since a panel moves
    // the window only where the press lands on the panel itself and not on a control lying on it.
    const Case cases[] = {
        {"Form1", {5, 740}, true},  {"Panel4", {10, 5}, true},  {"Panel1", {5, 380}, true},
        {"Label2", {5, 5}, true},   {"Label10", {5, 5}, false}, {"Label11", {5, 5}, false},
        {"Label12", {5, 5}, false}, {"Image1", {5, 5}, false},  {"Image2", {5, 140}, false},
        {"Img8", {5, 5}, false},    {"Label7", {5, 5}, false},  {"Label25", {5, 5}, false},
        {"Label18", {5, 5}, false}, {"Image10", {5, 5}, false}, {"Label16", {5, 5}, false},
    };
    // The request counter runs on through the whole loop, so each case looks at the difference
    // made by its own press.
    for (const Case& k : cases) {
        const int before = form.moveRequests();
        // The form is its own target here and takes the events directly. This case uses the right
        // button while the others go through press() with the left, so both buttons are covered.
        if (QString::fromLatin1(k.name) == QLatin1String("Form1")) {
            QMouseEvent down(QEvent::MouseButtonPress, k.at, form.mapToGlobal(QPointF(k.at)),
                             Qt::RightButton, Qt::RightButton, Qt::NoModifier);
            QApplication::sendEvent(&form, &down);
            QMouseEvent up(QEvent::MouseButtonRelease, k.at, form.mapToGlobal(QPointF(k.at)),
                           Qt::RightButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&form, &up);
        } else {
            press(k.name, k.at);
        }
        EXPECT_EQ(form.moveRequests() - before, k.moves ? 1 : 0) << k.name;
    }
}

TEST_F(FormFixture, WithoutASystemMoveTheWindowFollowsThePointer) {
    form.show();
    form.move(100, 50);
    QWidget* panel = form.control("Panel1");
    const QPointF at(5, 380);
    // Worked out once, before anything moves. Mapping the same local point again after the form
    // has moved would give another global position and spoil the offsets below.
    const QPointF global = panel->mapToGlobal(at);
    QMouseEvent down(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(panel, &down);
    // The request is counted even though the platform cannot carry it out. Without it the drag
    // below would have nothing to continue, so the test stops here.
    ASSERT_EQ(form.moveRequests(), 1);
    // The offscreen platform has no system move, so the form follows the pointer itself.
    QMouseEvent drag(QEvent::MouseMove, QPointF(0, 0), global + QPointF(30, -20), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    // The press went to the panel, but the drag goes to the form, which does the following itself.
    QApplication::sendEvent(&form, &drag);
    // The shift comes from the global positions: 100 + 30 = 130 and 50 - 20 = 30. The local
    // position (0, 0) in the event plays no part in the result.
    EXPECT_EQ(form.pos(), QPoint(130, 30));
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(0, 0), global + QPointF(30, -20),
                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &up);
    // A move after the release, with no button held. If the form were still following, it would
    // end at (190, 140).
    QMouseEvent later(QEvent::MouseMove, QPointF(0, 0), global + QPointF(90, 90), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &later);
    EXPECT_EQ(form.pos(), QPoint(130, 30));
}

TEST_F(FormFixture, WindowCommands) {
    form.FormActivate();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Set after FormActivate because the first activation writes the current directory into
    // StartDir. The help page is looked for in this folder, so the test can decide whether it
    // exists.
    form.state().StartDir = dir.path();
    const QString page = dir.filePath("Brivane.html");
    // One answer is used up per question, in order: the first quit is refused and leaves the
    // window open, the second is accepted and closes it.
    dialogs.answers = {false, true};
    form.BB3Click();
    EXPECT_FALSE(dialogs.closed);
    form.BB3Click();
    EXPECT_TRUE(dialogs.closed);
    form.BA00Click(); // no page: the message alone
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("<p>aide</p>") > 0);
    file.close();
    form.BA00Click();
    form.BA00Click();
    // From here opening is still logged but reports failure, so the fourth help click yields both
    // an OPEN line and the message.
    dialogs.openResult = false;
    form.BA00Click();
    // openResult is still false, yet the log ends with the OPEN line: a failed opening of the site
    // brings no message, unlike the help page.
    form.BI0Click();
    // The whole log is compared, so order and absence count too: four clicks on BA00 give one
    // message without an OPEN, two plain OPEN lines, then an OPEN followed by its message.
    EXPECT_EQ(dialogs.log, (QStringList{
                               "ASK Etes-vous sur de vouloir quitter? @804,460 -> non",
                               "ASK Etes-vous sur de vouloir quitter? @804,460 -> oui",
                               "CLOSED",
                               "MSG Impossible de lancer InternetExplorer.",
                               "OPEN " + page,
                               "OPEN " + page,
                               "OPEN " + page,
                               "MSG Impossible de lancer InternetExplorer.",
                               "OPEN https://example.org/site",
                           }));
}

TEST_F(FormFixture, CoachAndDuplicateButtonsCoverNoOtherControl) {
    for (const char* name : {"CoachButton", "DuplicateButton"}) {
        QWidget* button = form.control(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        // Direct children only, because geometry() is relative to the parent: the rectangle of a
        // control nested in a panel could not be compared with one measured on the form.
        for (QWidget* w : form.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // The form is never shown in this test, so isVisible() would be false for every
            // control and the loop would check nothing. isVisibleTo() asks whether the control
            // would appear once the form does.
            if (w == button || !w->isVisibleTo(&form))
                continue;
            EXPECT_FALSE(w->geometry().intersects(button->geometry()))
                << name << " covers " << w->objectName().toStdString() << " at "
                << w->geometry().x() << ',' << w->geometry().y() << ' ' << w->geometry().width()
                << 'x' << w->geometry().height();
        }
    }
}

// F3 and the button open the duplicate window, a window of its own that asks for a new game;
// the classic window is left as it was.
TEST_F(FormFixture, F3AndItsButtonOpenTheDuplicateWindow) {
    form.show();
    form.FormActivate();
    // Taken before the other window exists and compared at the end, to show that opening it twice
    // leaves the classic board untouched.
    const QImage before = form.boardPicture();
    // The window is made on first use, so the accessor gives null until then. After that, closing
    // only hides it: the same accessor is used again below without a new null check.
    EXPECT_EQ(form.duplicateWindow(), nullptr);
    qobject_cast<QToolButton*>(form.control(QStringLiteral("DuplicateButton")))->click();
    ASSERT_NE(form.duplicateWindow(), nullptr);
    EXPECT_TRUE(form.duplicateWindow()->isVisible());
    EXPECT_TRUE(form.duplicateWindow()->isWindow());
    EXPECT_EQ(form.duplicateWindow()->windowTitle(), QStringLiteral("Duplicate — liste du jeu"));
    form.duplicateWindow()->close();
    // The offscreen platform activates no window: the F3 shortcut is fired as a key would.
    QShortcut* f3 = nullptr;
    for (QShortcut* s : form.findChildren<QShortcut*>())
        if (s->key() == QKeySequence(Qt::Key_F3))
            f3 = s;
    ASSERT_NE(f3, nullptr);
    emit f3->activated();
    EXPECT_TRUE(form.duplicateWindow()->isVisible());
    // Pending events run before the dialog is looked for, so one that is opened through the event
    // queue is found as well.
    QApplication::processEvents();
    EXPECT_NE(form.duplicateWindow()->findChild<QDialog*>(QStringLiteral("DuplicateNewGame")),
              nullptr);
    EXPECT_EQ(form.boardPicture(), before);
    // A minimised window comes back to the front at F3 and at its button.
    form.duplicateWindow()->showMinimized();
    ASSERT_TRUE(form.duplicateWindow()->isMinimized());
    emit f3->activated();
    // A minimised window still counts as visible in Qt, so isVisible() alone could not tell
    // whether it came back.
    EXPECT_FALSE(form.duplicateWindow()->isMinimized());
    EXPECT_TRUE(form.duplicateWindow()->isVisible());
    form.duplicateWindow()->showMinimized();
    qobject_cast<QToolButton*>(form.control(QStringLiteral("DuplicateButton")))->click();
    EXPECT_FALSE(form.duplicateWindow()->isMinimized());
    form.duplicateWindow()->close();
}

// Every way of playing of the table has its button and its key in the main window, and an
// action of the menu entry that opens it by its option.
TEST_F(FormFixture, EveryModeOfTheTableHasItsButtonItsKeyAndItsMenuAction) {
    QFile entry(QStringLiteral(BRIVANE_DESKTOP_ENTRY));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'));
    // Returns the non-empty lines between a heading and the next line that starts with a bracket.
    // For an absent heading indexOf gives -1, the `at >= 0` test stops the loop at once and the
    // result is empty.
    auto section = [&](const QString& head) {
        QStringList body;
        const qsizetype at = lines.indexOf(head);
        for (qsizetype i = at + 1; at >= 0 && i < lines.size() && !lines[i].startsWith(u'['); ++i)
            if (!lines[i].isEmpty())
                body << lines[i];
        return body;
    };
    QStringList names;
    for (const app::Mode& mode : app::modes()) {
        names << mode.name;
        auto* button = form.findChild<QToolButton*>(mode.button.objectName);
        ASSERT_NE(button, nullptr) << mode.name.toStdString();
        EXPECT_EQ(button->text(), mode.button.text);
        // Counts matches by adding booleans. The number must be exactly 1: with two enabled
        // shortcuts on one key Qt reports the press as ambiguous and activates neither in the
        // normal way.
        int shortcuts = 0;
        for (QShortcut* s : form.findChildren<QShortcut*>())
            shortcuts += s->key() == QKeySequence(mode.key);
        EXPECT_EQ(shortcuts, 1) << mode.name.toStdString();
        // An exact comparison: the section holds these two lines in this order and nothing more,
        // so an extra key in the desktop entry fails the test too.
        EXPECT_EQ(section(QStringLiteral("[Desktop Action %1]").arg(mode.name)),
                  (QStringList{QStringLiteral("Name=") + mode.title,
                               QStringLiteral("Exec=brivane --") + mode.name}));
    }
    // The names follow the order of the table, and the list ends with a semicolon as the desktop
    // entry format has it. Modes a and b would give "Actions=a;b;".
    EXPECT_TRUE(lines.contains(QStringLiteral("Actions=") + names.join(u';') + u';'));
    // The option opens the window; it comes back where it was left.
    form.show();
    // The first item stands for the program name, as in argv, and the option follows it.
    form.openModes({QStringLiteral("brivane"), QStringLiteral("--study")});
    QWidget* study = form.modeWindow(QStringLiteral("study"));
    ASSERT_NE(study, nullptr);
    EXPECT_TRUE(study->isVisible());
    // Only the mode asked for gets a window; the others stay null until they are opened.
    EXPECT_EQ(form.modeWindow(QStringLiteral("libre")), nullptr);
    // Closing is what stores the geometry read on the next line. The value lands in the scratch
    // settings that main() sets up.
    study->close();
    EXPECT_FALSE(QSettings().value(QStringLiteral("study/geometry")).toByteArray().isEmpty());
}

// « Arbitrage »: its button in the commands panel covers none of the panel's controls; it and F8
// open the arbiter's window, which starts nothing before a session is asked for.
TEST_F(FormFixture, F8AndItsButtonOpenArbitrage) {
    QWidget* button = form.control(QStringLiteral("ArbiterButton"));
    ASSERT_NE(button, nullptr);
    // The button's neighbours are those of its own parent, not of the form, so that all rectangles
    // share one origin.
    for (QWidget* w :
         button->parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w == button || !w->isVisibleTo(&form))
            continue;
        EXPECT_FALSE(w->geometry().intersects(button->geometry()))
            << "covers " << w->objectName().toStdString();
    }
    EXPECT_EQ(form.arbiterWindow(), nullptr);
    qobject_cast<QToolButton*>(button)->click();
    ASSERT_NE(form.arbiterWindow(), nullptr);
    EXPECT_TRUE(form.arbiterWindow()->isVisible());
    EXPECT_EQ(form.arbiterWindow()->windowTitle(), QStringLiteral("Arbitrage"));
    EXPECT_FALSE(form.arbiterWindow()->server()->running());
    form.arbiterWindow()->close();
    QShortcut* f8 = nullptr;
    for (QShortcut* s : form.findChildren<QShortcut*>())
        if (s->key() == QKeySequence(Qt::Key_F8))
            f8 = s;
    ASSERT_NE(f8, nullptr);
    // The window was closed above but kept, so the shortcut has to show the existing one again.
    emit f8->activated();
    EXPECT_TRUE(form.arbiterWindow()->isVisible());
    form.arbiterWindow()->close();
}

TEST_F(FormFixture, ABlankOnTheBoardNamesItsLetterOnHover) {
    form.FormActivate();
    // A blank takes both arrays: its chosen letter in SG and a '?' at the same square in SG2. The
    // T beside it has no '?' and stands for an ordinary tile.
    form.state().SG[8][8] = QLatin1Char('E');
    form.state().SG2[8][8] = QLatin1Char('?');
    form.state().SG[9][8] = QLatin1Char('T');
    QWidget* board = form.control(QStringLiteral("Image1"));
    auto hover = [&](int col, int row) {
        // Squares are 43 pixels wide and count from 1, so this lands near the middle of one:
        // column 8 gives 7 * 43 + 20 = 321.
        const QPoint at((col - 1) * 43 + 20, (row - 1) * 43 + 20);
        QHelpEvent tip(QEvent::ToolTip, at, board->mapToGlobal(at));
        QApplication::sendEvent(board, &tip);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // The silent case goes first. Qt may keep a tip on screen for a moment after it is told to
    // hide, so the blank's tip could otherwise be read here.
    EXPECT_EQ(hover(9, 8), QString()); // a letter tile says nothing
    EXPECT_EQ(hover(8, 8), QStringLiteral("Joker : E"));
}

// The game draws its icon once the window's first picture is out: the work runs once, after it.
TEST(FormAppearance, WorkPutOffUntilTheFirstPictureRunsOnceAfterIt) {
    testing_support::ScriptedDialogs dialogs;
    app::TForm1 form(dialogs, QStringLiteral("https://example.org/site"));
    int runs = 0;
    form.afterFirstPicture([&runs] { ++runs; });
    form.show();
    EXPECT_EQ(runs, 0);
    // repaint() paints at once, which makes this the first picture. The work may still wait for
    // the event loop, hence the loop below; its five-second limit keeps a failure from hanging the
    // run.
    form.repaint();
    QDeadlineTimer deadline(5000);
    while (runs == 0 && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    // A second picture and another round of events give the work a chance to run again, which the
    // final count would show as 2.
    form.repaint();
    QApplication::processEvents();
    EXPECT_EQ(runs, 1);
}

// The records are read before the coach's window first shows its view: a damaged one is
// reported at once, not at the second opening.
TEST(FormCoach, ARecordErrorShowsTheFirstTimeTheWindowOpens) {
    // main() points this variable at a scratch folder before the tests start, so the damaged
    // record never sits among real ones.
    const QString folder = qEnvironmentVariable("BRIVANE_DATA_DIR") + QStringLiteral("/parties");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString damaged = folder + QStringLiteral("/damaged.jsonl");
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a record\n");
    file.close();
    {
        // The inner block destroys the form before the damaged file is removed at the end.
        testing_support::ScriptedDialogs dialogs;
        app::TForm1 form(dialogs, QStringLiteral("https://example.org/site"));
        form.toggleCoach();
        QWidget* window = nullptr;
        // The coach's window is not reached through the form here: it is a top-level window, found
        // by its object name.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("CoachWindow"))
                window = w;
        ASSERT_NE(window, nullptr);
        auto* error = window->findChild<QLabel*>(QStringLiteral("RecordError"));
        ASSERT_NE(error, nullptr);
        // The records are read off the interface thread: the error shows once they are read.
        QDeadlineTimer deadline(30000);
        // Events must keep running while waiting, because the result of the background reading has
        // to reach the interface thread. The limit turns a missing result into a failed check
        // instead of an endless loop.
        while (!error->isVisibleTo(window) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_TRUE(error->isVisibleTo(window));
        EXPECT_TRUE(error->text().contains(QStringLiteral("damaged.jsonl")))
            << error->text().toStdString();
        form.toggleCoach();
    }
    // The folder is shared by the whole run, so a file left here would make the coach report an
    // error in later tests as well.
    QFile::remove(damaged);
}

// Quitting closes every window after the game's own: the coach's state is the one it had when
// the game closed, open or not.
TEST(FormCoach, TheCoachStaysOpenAtTheNextRunWhenTheGameQuitsWithItOpen) {
    for (const bool open : {true, false}) {
        // Each pass starts with no stored state, so the second cannot read what the first one
        // saved.
        QSettings().remove(QStringLiteral("coach"));
        {
            testing_support::ScriptedDialogs dialogs;
            app::TForm1 form(dialogs, QStringLiteral("https://example.org/site"));
            form.rememberCoachWindow();
            form.show();
            if (open)
                form.toggleCoach();
            // The order matters: the game closes first and the coach's window after it. That later
            // close must not overwrite the stored state with "closed".
            form.close();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QStringLiteral("CoachWindow"))
                    w->close(); // as the application's quit does
        }
        // Read after the block, when the form is gone too. In the second pass a stored false and a
        // missing entry look the same, since an empty value converts to false.
        EXPECT_EQ(QSettings().value(QStringLiteral("coach/open")).toBool(), open);
    }
    QSettings().remove(QStringLiteral("coach"));
}

// The play-test found the coach's window 97 px over the quit cross, the help and the site.
TEST(FormCoach, TheCoachWindowLeavesTheTitleControlsFree) {
    testing_support::ScriptedDialogs dialogs;
    app::TForm1 form(dialogs, QStringLiteral("https://example.org/site"));
    form.show();
    form.toggleCoach();
    QWidget* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("CoachWindow") && w->isVisible())
            window = w;
    ASSERT_NE(window, nullptr);
    for (const char* name : {"BB3", "BI0", "BA00"}) {
        const QWidget* control = form.control(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        // The controls and the coach's window belong to different top-level windows, so both are
        // compared in screen coordinates. frameGeometry() includes the window's title bar and
        // borders, which can cover a control as well.
        const QRect area(control->mapToGlobal(QPoint(0, 0)), control->size());
        EXPECT_FALSE(window->frameGeometry().intersects(area)) << name;
    }
    form.toggleCoach();
}

// The game's own help window shows the page with its picture, without a web browser, and the
// same window again at the next click.
TEST(HelpWindow, ShowsTheLocalPageWithItsPicture) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(8, 8, QImage::Format_RGB32);
    // One even colour lets a single pixel identify the picture, and PNG keeps it exact.
    picture.fill(QColor(49, 214, 90));
    ASSERT_TRUE(picture.save(dir.filePath("grille.png")));
    QFile page(dir.filePath("Brivane.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body><h1>Mini aide</h1><img src=\"grille.png\"></body></html>");
    page.close();

    QWidget window;
    app::QtDialogs dialogs;
    // The window given here becomes the parent of the help window, as checked below.
    dialogs.setMainWindow(&window);
    // A page that does not exist is reported by the return value, which is what lets the caller
    // show its own message.
    EXPECT_FALSE(dialogs.openPage(dir.filePath("Absente.html")));
    ASSERT_TRUE(dialogs.openPage(page.fileName()));
    app::HelpWindow* help = dialogs.helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->parentWidget(), &window);
    EXPECT_TRUE(help->browser()->toPlainText().contains("Mini aide"));
    // Asks the document for the picture by its full local address, while the page names it only as
    // "grille.png". A match shows that relative names are resolved against the page's folder.
    const QVariant shown = help->browser()->document()->resource(
        QTextDocument::ImageResource, QUrl::fromLocalFile(dir.filePath("grille.png")));
    EXPECT_EQ(shown.value<QImage>().pixelColor(4, 4), QColor(49, 214, 90));
    help->close();
    ASSERT_TRUE(dialogs.openPage(page.fileName()));
    // Comparing the pointers shows that closing hid the help window and the second opening used it
    // again.
    EXPECT_EQ(dialogs.helpWindow(), help);
    EXPECT_TRUE(help->isVisible());
}

// The game's own page tells of the coach, its keys and windows, and its window closes by a button
// as well as by Esc.
TEST(HelpWindow, TheGamesPageTellsOfTheCoachAndClosesByItsButton) {
    QWidget window;
    app::QtDialogs dialogs;
    dialogs.setMainWindow(&window);
    ASSERT_TRUE(dialogs.openPage(QStringLiteral(BRIVANE_HELP_PAGE)));
    app::HelpWindow* help = dialogs.helpWindow();
    ASSERT_NE(help, nullptr);
    const QString text = help->browser()->toPlainText();
    // These phrases tie the test to the wording of the real help page, accents and guillemets
    // included: renaming a key or a window there means changing it here.
    for (const char* part : {"Entraîneur (F2)", "Indice", "lettres que vous voyez", "H4", "8B",
                             "« Mes parties » (F4)", "« Duplicate » (F3)", "Fermer"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
    auto* close = help->findChild<QPushButton*>(QStringLiteral("HelpClose"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), QStringLiteral("Fermer"));
    close->click();
    EXPECT_FALSE(help->isVisible());
}

// A box can open in the middle of a handler: the end-of-bag question stands over the board with
// the last word, the new score lines and the full drawn count, not the window before the click.
TEST(FormBoxes, TheWindowBehindABoxIsUpToDate) {
    // What the main window showed at the moment of the question, copied so that later changes
    // cannot alter it.
    struct Seen {
        QString edit1, label8, label9;
        bool boardShown = false;
    };
    struct RecordingDialogs : testing_support::ScriptedDialogs {
        std::function<void()> onAsk;
        bool ask(const QString& text, std::optional<QPoint> at) override {
            // The snapshot is taken before the scripted answer is given. onAsk must be set before
            // any question comes, since calling an empty std::function throws.
            onAsk();
            return ScriptedDialogs::ask(text, at);
        }
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("Os"));
    // The word list is found relative to the current directory, so it is written first and the
    // directory is changed before the form exists. The five bytes are the three letters plus CR
    // and LF.
    QFile words(dir.filePath("Os/Mo3.dat"));
    ASSERT_TRUE(words.open(QIODevice::WriteOnly) && words.write("RUE\r\n") == 5);
    words.close();
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));

    RecordingDialogs dialogs;
    app::TForm1 form(dialogs, QStringLiteral("https://example.org/site"));
    auto text = [&](const char* name) {
        QWidget* w = form.control(QString::fromLatin1(name));
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->text();
        return qobject_cast<QLineEdit*>(w)->text();
    };
    Seen seen;
    // The lambda refers to the form and to `seen`, so it can only be set once both exist. The
    // board is judged by comparing the image held by the control with the form's own picture,
    // which differ while a redraw is still due.
    dialogs.onAsk = [&] {
        seen = {text("Edit1"), text("Label8"), text("Label9"),
                static_cast<app::PictureBox*>(form.control("Image1"))->image() ==
                    form.boardPicture()};
    };
    // The fixed bag has to be in place before the activation that deals from it, so that the rack
    // holds R, U and E.
    form.state().FixedBag = testing_support::bagStartingWith("RUEAAAA");
    form.FormActivate();
    form.state().DrawIndex = 98; // three tiles left: RUE empties the bag
    form.wordField()->setText("RUE");
    form.state().JeVe = "RUE";
    // The pixel in the middle of a 43-pixel square: 6 * 43 - 21 = 237 across and 8 * 43 - 21 = 323
    // down.
    form.Shape2MouseDown(6 * 43 - 21, 8 * 43 - 21); // square (6, 8)
    // Set before the click because the question is asked inside it, before PlaceHClick returns.
    dialogs.answers = {false};
    form.PlaceHClick();
    // Restored before the checks: a failing ASSERT leaves the test at once, and later tests would
    // then run in a folder that has been deleted.
    QDir::setCurrent(before);

    ASSERT_EQ(dialogs.log.size(), 2) << dialogs.log.join('\n').toStdString();
    EXPECT_TRUE(dialogs.log[0].startsWith("ASK Cette partie est maintenant terminée!"));
    EXPECT_EQ(seen.edit1.toStdString(), "102");
    EXPECT_EQ(seen.label8.toStdString(), "Ce coup vous rapporte: 6 Points.");
    EXPECT_EQ(seen.label9.toStdString(), "Votre score actuel: 6 Points.");
    EXPECT_TRUE(seen.boardShown) << "the board behind the question lacks the last word";
    // Rules out an empty success: the two pictures compared above would also match if the word had
    // never been laid.
    EXPECT_NE(form.boardPicture(), form.emptyBoardPicture());
}

int main(int argc, char** argv) {
    // Must exist before any test builds a widget.
    QApplication application(argc, argv);
    // Game records of these tests go to a scratch folder, never the user's.
    QTemporaryDir records;
    // Set before the tests run, so that each form finds the scratch folder. `records` lives until
    // main() returns, and its folder is deleted only then.
    qputenv("BRIVANE_DATA_DIR", records.path().toLocal8Bit());
    // Settings too: never the user's.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, records.path());
    // Both formats are redirected, so the settings stay in the scratch folder whichever of the two
    // is in use.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, records.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
