// The duplicate window: tiles laid by keys and by drag (blanks included) judged as evaluate
// judges them, a turn to its top and the sheet, the clock.
#include "app/duplicate/DuplicateWindow.h"
#include "dict/PlayerLists.h"
#include "duplicate/Sheet.h"
#include "testing/WordLists.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The text of the message box `name` the window opened, closed once read.
QString boxText(QWidget& window, const char* name) {
    auto* box = window.findChild<QMessageBox*>(QString::fromLatin1(name));
    if (!box)
        return QStringLiteral("<no box %1>").arg(QString::fromLatin1(name));
    const QString text = box->text();
    box->close();
    return text;
}

struct DuplicateFixture : ::testing::Test {
    app::DuplicateWindow window{app::DuplicateWindow::buildLexicon(testing_support::fixtureOs())};

    void SetUp() override {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.waitUntilReady();
    }
    // An own-draws game at its first draw.
    void ownDraw(const QString& tiles, int minutes = 0) {
        window.startOwn(minutes);
        window.offerOwnDraw(tiles);
        ASSERT_EQ(window.game()->phase(), duplicate::Game::Phase::Thinking);
    }
    QPoint centreOf(int col, int row) {
        return window.boardView()->squareRect({col, row}).center().toPoint();
    }
    void clickSquare(int col, int row) {
        QTest::mouseClick(window.boardView(), Qt::LeftButton, {}, centreOf(col, row));
    }
    void keys(const QString& text) {
        for (QChar c : text) {
            if (c == u'\b')
                QTest::keyClick(window.boardView(), Qt::Key_Backspace);
            else if (c == u'\x1b')
                QTest::keyClick(window.boardView(), Qt::Key_Escape);
            else
                QTest::keyClicks(window.boardView(), QString(c));
        }
    }
    // What the window must say of the move in the field: evaluate's verdict under club rules.
    QString expectedJudgement() {
        const QStringList parts = window.moveField()->text().split(QLatin1Char(' '));
        const core::Judgement j = window.game()->judge(parts.value(0), parts.value(1));
        return j.legal ? QStringLiteral("%1 points").arg(j.points) : j.reason;
    }
    // Drags the rack's tile `tile` onto a board square.
    void dragFromRack(QChar tile, int col, int row) {
        QApplication::processEvents(); // the window laid out for the turn
        app::RackView* rack = window.rackView();
        const int index = int(rack->tiles().indexOf(tile));
        ASSERT_GE(index, 0) << QString(tile).toStdString();
        QTest::mousePress(rack, Qt::LeftButton, {}, rack->tileRect(index).center().toPoint());
        const QPoint target =
            rack->mapFromGlobal(window.boardView()->mapToGlobal(centreOf(col, row)));
        QTest::mouseMove(rack, target);
        // The tile follows the pointer, drawn under it, until the button comes up.
        auto* moving = window.findChild<QLabel*>(QStringLiteral("DuplicateDragTile"));
        ASSERT_TRUE(moving);
        EXPECT_TRUE(moving->isVisible());
        EXPECT_TRUE(moving->geometry().contains(window.mapFromGlobal(rack->mapToGlobal(target))));
        EXPECT_FALSE(moving->pixmap().isNull());
        QTest::mouseRelease(rack, Qt::LeftButton, {}, target);
        EXPECT_FALSE(moving->isVisible());
    }
    // Drags a tile laid now from the board back onto the rack.
    void dragToRack(int col, int row) {
        app::BoardView* board = window.boardView();
        QTest::mousePress(board, Qt::LeftButton, {}, centreOf(col, row));
        const QPoint target = board->mapFromGlobal(
            window.rackView()->mapToGlobal(window.rackView()->rect().center()));
        QTest::mouseRelease(board, Qt::LeftButton, {}, target);
    }
};

TEST_F(DuplicateFixture, KeysLayTilesAndBlanksJudgedAsEvaluateJudgesThem) {
    ownDraw(QStringLiteral("PARDO?S"));
    struct Case {
        int col, row;
        bool down;        // the arrow turned down
        const char* keys; // \b Backspace, \x1b Escape
        const char* field;
        bool legal;
    };
    const Case cases[] = {
        {4, 8, false, "pardons", "PARDOnS H4", true},  // N not in the draw: the blank
        {4, 8, false, "pardons\b", "PARDOn H4", true}, // Backspace takes the last tile back
        {4, 8, false, "?pardons", "pARDOS H4", false}, // ? lays a blank; no tile left for the N
        {8, 8, false, "rue", "Ru H8", true},           // U from the blank; nothing left for E
        {8, 5, true, "pardon", "PARDOn 8E", true},     // down through the centre
        {8, 2, true, "pros", "PROS 8B", false},        // down from B8: misses the centre
        {4, 8, false, "pa\x1b", "", false},            // Escape: nothing laid
    };
    for (const Case& c : cases) {
        keys(QStringLiteral("\x1b"));
        EXPECT_EQ(window.rackView()->tiles(), QStringLiteral("ADOPRS?")) << c.keys;
        clickSquare(c.col, c.row);
        if (window.entry().horizontal() == c.down)
            clickSquare(c.col, c.row); // a second click turns the arrow
        EXPECT_EQ(window.entry().horizontal(), !c.down) << c.keys;
        keys(QString::fromLatin1(c.keys));
        EXPECT_EQ(window.moveField()->text(), QString::fromLatin1(c.field)) << c.keys;
        if (QString::fromLatin1(c.field).isEmpty())
            continue;
        EXPECT_EQ(window.judgementText(), expectedJudgement()) << c.keys;
        EXPECT_EQ(window.judgementText().endsWith(QStringLiteral(" points")), c.legal) << c.keys;
    }
}

TEST_F(DuplicateFixture, TilesDraggedOntoTheBoardAndBack) {
    ownDraw(QStringLiteral("PRDONS?"));
    dragFromRack(QLatin1Char('P'), 4, 8);
    ASSERT_EQ(window.entry().laid().size(), 1u);
    EXPECT_EQ(window.entry().laid().front().letter, QLatin1Char('P'));
    // A blank dropped waits on its square for the letter it stands for.
    dragFromRack(QLatin1Char('?'), 5, 8);
    keys(QStringLiteral("a"));
    keys(QStringLiteral("rdons"));
    EXPECT_EQ(window.moveField()->text(), QStringLiteral("PaRDONS H4"));
    EXPECT_EQ(window.judgementText(), expectedJudgement());
    EXPECT_TRUE(window.judgementText().endsWith(QStringLiteral(" points")));
    EXPECT_EQ(window.rackView()->tiles(), QString());

    dragToRack(10, 8);
    EXPECT_EQ(window.moveField()->text(), QStringLiteral("PaRDON H4"));
    EXPECT_EQ(window.rackView()->tiles(), QStringLiteral("S"));
    EXPECT_EQ(window.judgementText(), expectedJudgement());
    // A tile laid now moves to another square.
    QTest::mousePress(window.boardView(), Qt::LeftButton, {}, centreOf(9, 8));
    QTest::mouseMove(window.boardView(), centreOf(9, 10));
    auto* moving = window.findChild<QLabel*>(QStringLiteral("DuplicateDragTile"));
    EXPECT_TRUE(moving->isVisible());
    EXPECT_TRUE(moving->geometry().contains(
        window.mapFromGlobal(window.boardView()->mapToGlobal(centreOf(9, 10)))));
    QTest::mouseRelease(window.boardView(), Qt::LeftButton, {}, centreOf(9, 10));
    EXPECT_FALSE(moving->isVisible());
    EXPECT_EQ(window.moveField()->text(), QString());
    EXPECT_TRUE(window.entry().laidAt({9, 10}).has_value());
}

TEST_F(DuplicateFixture, ATypedMoveEndsTheTurnWithTheTopTheBestAndTheSheet) {
    ownDraw(QStringLiteral("PARDO?S"));
    QTest::keyClicks(window.moveField(), QStringLiteral("PARDOnS H4"));
    EXPECT_EQ(window.judgementText(), expectedJudgement());
    EXPECT_EQ(window.moveField()->text(), QStringLiteral("PARDOnS H4"));
    QTest::keyClick(window.moveField(), Qt::Key_Return);
    ASSERT_TRUE(window.reviewing());
    const duplicate::Turn& turn = window.game()->turns().front();
    EXPECT_TRUE(window.turnText().contains(QStringLiteral("top : %1").arg(turn.top.word)))
        << window.turnText().toStdString();
    EXPECT_TRUE(window.turnText().contains(QStringLiteral("Vous : PARDOnS H4")));
    // One line a placed word, the top's first.
    ASSERT_GE(window.bestList()->count(), 1);
    EXPECT_LE(window.bestList()->count(), 10);
    EXPECT_TRUE(window.bestList()->item(0)->text().contains(turn.top.word + u' '));
    EXPECT_TRUE(window.bestList()->item(0)->text().contains(QStringLiteral("top")));
    QStringList listed;
    for (int i = 0; i < window.bestList()->count(); ++i) {
        const QString word = window.bestList()->item(i)->text().simplified().section(u' ', 1, 1);
        EXPECT_FALSE(listed.contains(word.toUpper())) << word.toStdString();
        listed << word.toUpper();
    }
    // The turn's line and the totals line.
    ASSERT_EQ(window.sheet()->rowCount(), 2);
    EXPECT_EQ(window.sheet()->item(0, app::DuplicateSheet::Draw)->text(),
              QStringLiteral("ADOPRS?"));
    EXPECT_EQ(window.sheet()->item(0, app::DuplicateSheet::YourPoints)->text(),
              QString::number(turn.answer.points));
    // Enter brings the next turn: here, a draw to give.
    QTest::keyClick(window.boardView(), Qt::Key_Return);
    EXPECT_FALSE(window.reviewing());
    EXPECT_EQ(window.game()->phase(), duplicate::Game::Phase::AwaitingDraw);
}

// Two turns with the keyboard alone: on the empty board the cursor waits on the centre; later,
// with no square chosen, what is typed is the move in words.
TEST_F(DuplicateFixture, TwoTurnsByKeyboardAlone) {
    window.startNumbered(1, 0);
    ASSERT_EQ(window.game()->draw(), QStringLiteral("AEMPRTT"));
    QTest::keyClicks(window.boardView(), QStringLiteral("par"));
    EXPECT_EQ(window.moveField()->text(), QStringLiteral("PAR H8"));
    EXPECT_EQ(window.judgementText(), QStringLiteral("10 points"));
    QTest::keyClick(window.boardView(), Qt::Key_Return);
    ASSERT_TRUE(window.reviewing());
    QTest::keyClick(window.boardView(), Qt::Key_Return);
    ASSERT_FALSE(window.reviewing());
    EXPECT_FALSE(window.entry().hasCursor());
    // The first key gives the field the keyboard; the next ones go there.
    QTest::keyClicks(window.boardView(), QStringLiteral("E"));
    EXPECT_EQ(window.moveField()->text(), QStringLiteral("E"));
    QTest::keyClicks(window.moveField(), QStringLiteral("T I8"));
    EXPECT_EQ(window.moveField()->text(), QStringLiteral("ET I8"));
    EXPECT_EQ(window.judgementText(), expectedJudgement());
    QTest::keyClick(window.moveField(), Qt::Key_Return);
    ASSERT_EQ(window.game()->turns().size(), 2);
    EXPECT_EQ(window.game()->turns().at(0).answer.points, 10);
    EXPECT_EQ(window.game()->turns().at(1).answer.word, QStringLiteral("ET"));
    EXPECT_TRUE(window.game()->turns().at(1).answer.legal);
    // At the window's default size the sheet's columns fit its width: no scrolling sideways.
    app::DuplicateSheet* sheet = window.sheet();
    QApplication::processEvents();
    int width = 0;
    for (int c = 0; c < sheet->columnCount(); ++c)
        width += sheet->columnWidth(c);
    EXPECT_LE(width, sheet->viewport()->width());
    EXPECT_FALSE(sheet->horizontalScrollBar()->isVisible());
    EXPECT_EQ(sheet->item(1, app::DuplicateSheet::Yours)->toolTip(), QStringLiteral("ET I8"));
}

// Keys typed on the empty board, the arrow waiting on the centre: a coordinate typed after the
// word wins over the arrow, and the move shows on the board before it is played.
TEST_F(DuplicateFixture, ATypedCoordinateWinsOverTheArrowAndTheMoveIsShownFirst) {
    window.startNumbered(1, 0);
    ASSERT_EQ(window.game()->draw(), QStringLiteral("AEMPRTT"));
    ASSERT_TRUE(window.entry().hasCursor());
    QTest::keyClicks(window.boardView(), QStringLiteral("par h6"));
    EXPECT_EQ(window.moveField()->text(), QStringLiteral("PAR h6"));
    EXPECT_EQ(window.judgementText(), expectedJudgement());
    EXPECT_TRUE(window.judgementText().endsWith(QStringLiteral(" points")));
    EXPECT_FALSE(window.entry().hasCursor());
    // The preview: the three tiles where they would lie, from H6.
    QStringList preview;
    for (const app::BoardView::Tile& t : window.boardView()->pending())
        preview << QStringLiteral("%1%2%3").arg(t.letter).arg(t.square.col).arg(t.square.row);
    EXPECT_EQ(preview, (QStringList{"P68", "A78", "R88"}));
    // Down, from 8F: the preview follows the field.
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(window.moveField(), Qt::Key_Backspace);
    QTest::keyClicks(window.moveField(), QStringLiteral("8F"));
    preview.clear();
    for (const app::BoardView::Tile& t : window.boardView()->pending())
        preview << QStringLiteral("%1%2%3").arg(t.letter).arg(t.square.col).arg(t.square.row);
    EXPECT_EQ(preview, (QStringList{"P86", "A87", "R88"}));
    QTest::keyClick(window.moveField(), Qt::Key_Return);
    ASSERT_EQ(window.game()->turns().size(), 1);
    const duplicate::Answer& a = window.game()->turns().front().answer;
    EXPECT_EQ(a.word, QStringLiteral("PAR"));
    EXPECT_EQ(a.coordinate, QStringLiteral("8F"));
    EXPECT_TRUE(a.legal);
}

// The turn as an arbiter calls it: the draw kept+new with the bag's count, the rejections when
// they happen; and after it, the sheet's line with its gaps and totals.
TEST_F(DuplicateFixture, TheDrawIsCalledKeptPlusNewAndTheSheetKeepsTheTotals) {
    window.startNumbered(1, 0);
    EXPECT_TRUE(window.announcement().contains(QStringLiteral("Tour 1 — tirage : AEMPRTT")))
        << window.announcement().toStdString();
    EXPECT_TRUE(window.announcement().contains(QStringLiteral("Restent 95 lettres dans le sac.")))
        << window.announcement().toStdString();
    QTest::keyClicks(window.moveField(), QStringLiteral("PAR H6"));
    QTest::keyClick(window.moveField(), Qt::Key_Return);
    const duplicate::Turn first = window.game()->turns().front();
    window.nextDraw();
    // Every turn from now on calls the tiles the top left, then the new ones.
    for (int turn = 2; turn <= 6 && window.game()->phase() == duplicate::Game::Phase::Thinking;
         ++turn) {
        SCOPED_TRACE(turn);
        const duplicate::Turn& last = window.game()->turns().back();
        const QString kept = window.game()->rejectedSoFar().isEmpty()
                                 ? core::sortedTiles(*core::without(last.draw, last.topTiles))
                                 : QString();
        const QString called = duplicate::announcedDraw(kept, window.game()->draw());
        EXPECT_EQ(called.startsWith(kept + u'+'), !kept.isEmpty()) << called.toStdString();
        EXPECT_TRUE(window.announcement().contains(
            QStringLiteral("Tour %1 — tirage : %2").arg(turn).arg(called)))
            << window.announcement().toStdString();
        for (const QString& rejected : window.game()->rejectedSoFar())
            EXPECT_TRUE(window.announcement().contains(
                QStringLiteral("Rejet : %1 — nouveau tirage").arg(rejected)));
        window.submitEntered(); // nothing entered
        window.nextDraw();
    }
    const QList<duplicate::Turn>& turns = window.game()->turns();
    app::DuplicateSheet* sheet = window.sheet();
    ASSERT_EQ(sheet->rowCount(), turns.size() + 1);
    using C = app::DuplicateSheet;
    auto cell = [sheet](qsizetype r, int c) { return sheet->item(int(r), c)->text(); };
    EXPECT_EQ(cell(0, C::Top),
              QStringLiteral("%1 %2").arg(
                  first.top.word,
                  core::coordinateText(first.top.col, first.top.row, first.top.horizontal)));
    EXPECT_EQ(cell(0, C::Yours), QStringLiteral("PAR H6"));
    int total = 0, tops = 0;
    for (qsizetype r = 0; r < turns.size(); ++r) {
        const duplicate::Turn& t = turns.at(r);
        const int yours = t.answer.legal ? t.answer.points : 0;
        total += yours;
        tops += t.top.points;
        EXPECT_EQ(cell(r, C::Gap), yours == t.top.points
                                       ? QStringLiteral("top")
                                       : QStringLiteral("−%1").arg(t.top.points - yours));
        EXPECT_EQ(cell(r, C::Total), QString::number(total));
        EXPECT_EQ(cell(r, C::TopTotal), QString::number(tops));
        EXPECT_EQ(cell(r, C::RunningGap),
                  total == tops ? QStringLiteral("0") : QStringLiteral("−%1").arg(tops - total));
        EXPECT_EQ(cell(r, C::Rejected), t.rejected.join(u' '));
    }
    // The totals line.
    const qsizetype last = turns.size();
    EXPECT_EQ(cell(last, C::Turn), QStringLiteral("Total"));
    EXPECT_EQ(cell(last, C::Total), QString::number(total));
    EXPECT_EQ(cell(last, C::TopTotal), QString::number(tops));
    EXPECT_EQ(cell(last, C::RunningGap), QStringLiteral("−%1").arg(tops - total));
    // At the window's default size every cell is read whole, no scrolling sideways.
    window.resize(app::DuplicateWindow::defaultSize());
    QApplication::processEvents();
    EXPECT_EQ(sheet->elidedColumns(), QList<int>());
    EXPECT_FALSE(sheet->horizontalScrollBar()->isVisible());

    // Game 282 sends back its first two draws: each announced, before the draw that stands.
    window.startNumbered(282, 0);
    EXPECT_TRUE(window.announcement().startsWith(
        QStringLiteral("Rejet : AADEEOU — nouveau tirage\nRejet : ELNRRST — nouveau tirage\n"
                       "Tour 1 — tirage : ACEKLQV")))
        << window.announcement().toStdString();
    window.submitEntered();
    EXPECT_EQ(sheet->item(0, C::Rejected)->text(), QStringLiteral("AADEEOU ELNRRST"));
}

TEST_F(DuplicateFixture, TheClockMarksTheLastSecondsAndSubmitsALegalMoveAtZero) {
    duplicate::ManualTicks ticks;
    window.setTicks(&ticks);
    ownDraw(QStringLiteral("PARDO?S"), 1);
    EXPECT_EQ(window.clockText(), QStringLiteral("1:00"));
    ticks.step(29'000);
    EXPECT_EQ(window.clockText(), QStringLiteral("0:31"));
    auto* clock = window.findChild<QLabel*>(QStringLiteral("DuplicateClock"));
    EXPECT_FALSE(clock->styleSheet().contains(QStringLiteral("#c00000")));
    ticks.step(2'000);
    EXPECT_EQ(window.clockText(), QStringLiteral("0:29"));
    EXPECT_TRUE(clock->styleSheet().contains(QStringLiteral("#c00000")));
    clickSquare(4, 8);
    keys(QStringLiteral("pardon"));
    ticks.step(29'000);
    ASSERT_TRUE(window.reviewing());
    const duplicate::Answer& a = window.game()->turns().front().answer;
    EXPECT_TRUE(a.given);
    EXPECT_TRUE(a.legal);
    EXPECT_EQ(a.word, QStringLiteral("PARDOn"));
    EXPECT_EQ(a.ms, 60'000);
}

// A training game: the clock stops at will, a move that would be refused is not played at once,
// and the record says the game was one.
TEST_F(DuplicateFixture, ATrainingGamePausesTheClockAndIsMarkedSo) {
    duplicate::ManualTicks ticks;
    window.setTicks(&ticks);
    window.setTraining(true);
    ownDraw(QStringLiteral("PARDO?S"), 1);
    window.setTraining(false); // for the games after this one
    ASSERT_TRUE(window.training());
    ticks.step(10'000);
    EXPECT_EQ(window.clockText(), QStringLiteral("0:50"));
    window.togglePause();
    ASSERT_TRUE(window.paused());
    ticks.step(30'000);
    EXPECT_EQ(window.clockText(), QStringLiteral("0:50"));
    EXPECT_FALSE(window.moveField()->isEnabled());
    window.togglePause();
    ticks.step(5'000);
    EXPECT_EQ(window.clockText(), QStringLiteral("0:45"));
    // A move that would be refused asks first; « Corriger » keeps the turn going.
    QTest::keyClicks(window.moveField(), QStringLiteral("PARDONS H4"));
    QString asked;
    QTimer::singleShot(0, [&asked] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w);
                box && box->objectName() == QStringLiteral("DuplicateConfirmRefused")) {
                asked = box->text();
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == QStringLiteral("Corriger"))
                        b->click();
            }
    });
    QTest::keyClick(window.moveField(), Qt::Key_Return);
    EXPECT_TRUE(asked.startsWith(QStringLiteral("Ce coup serait refusé"))) << asked.toStdString();
    EXPECT_FALSE(window.reviewing());
    window.moveField()->clear();
    QTest::keyClicks(window.moveField(), QStringLiteral("PARDOnS H4"));
    QTest::keyClick(window.moveField(), Qt::Key_Return);
    ASSERT_TRUE(window.reviewing());
    QApplication::processEvents(); // the record is written once the top is shown
    const auto unfinished = window.records().unfinished();
    ASSERT_TRUE(unfinished.has_value());
    EXPECT_TRUE(unfinished->record.training);
    EXPECT_TRUE(duplicate::toJsonLines(unfinished->record).contains("\"training\":true"));
    // A club game: no pause.
    window.startOwn(1);
    window.offerOwnDraw(QStringLiteral("PARDO?S"));
    EXPECT_FALSE(window.training());
    window.togglePause();
    EXPECT_FALSE(window.paused());
}

TEST_F(DuplicateFixture, AnUnfinishedGameIsTakenUpWhereItStoppedAndAFinishedOneIsNot) {
    window.startNumbered(1, 2);
    for (int t = 0; t < 2; ++t) {
        window.submitEntered(); // nothing entered
        window.nextDraw();
    }
    ASSERT_EQ(window.game()->turns().size(), 2);
    const auto unfinished = window.records().unfinished();
    ASSERT_TRUE(unfinished.has_value());
    EXPECT_EQ(unfinished->record.number, 1u);
    EXPECT_EQ(unfinished->record.minutes, 2);
    const int turn = window.game()->turn();
    const QString draw = window.game()->draw();
    const QStringList board = window.game()->boardLines();
    const int topSum = window.game()->topSum();
    const QString path = window.records().pathOf(unfinished->fileName);
    const QByteArray bytes = fileBytes(path);

    // While this window has the game, another (as another instance would) refuses it and says
    // so, and writes nothing.
    app::DuplicateWindow later{app::DuplicateWindow::buildLexicon(testing_support::fixtureOs())};
    EXPECT_TRUE(window.ownsRecord());
    EXPECT_FALSE(later.resumeRecord(*unfinished));
    EXPECT_EQ(later.game(), nullptr);
    EXPECT_TRUE(boxText(later, "DuplicateNotResumed").contains(QStringLiteral("autre fenêtre")));
    later.startOwn(0); // a game of its own meanwhile, never written over the other
    QApplication::processEvents();
    EXPECT_EQ(fileBytes(path), bytes);

    // Once the first window starts another game, the game is free to be taken up.
    window.startOwn(0);
    EXPECT_TRUE(later.resumeRecord(*unfinished));
    EXPECT_TRUE(later.ownsRecord());
    EXPECT_EQ(later.game()->turn(), turn);
    EXPECT_EQ(later.game()->draw(), draw);
    EXPECT_EQ(later.game()->boardLines(), board);
    EXPECT_EQ(later.game()->topSum(), topSum);
    EXPECT_EQ(later.game()->secondsPerMove(), 120);
    EXPECT_EQ(later.sheet()->rowCount(), 3); // and the totals line

    // A game that ends leaves nothing to take up, and says its share.
    QList<int> shares;
    QObject::connect(&later, &app::DuplicateWindow::gameFinished,
                     [&shares](const QString&, int share) { shares << share; });
    later.startOwn(0);
    later.offerOwnDraw(QStringLiteral("AEKQWXZ")); // no move with these on the small list
    later.submitEntered();
    QApplication::processEvents(); // the record is written once the top is shown
    EXPECT_EQ(later.game()->phase(), duplicate::Game::Phase::Over);
    EXPECT_EQ(shares, QList<int>{100});
    EXPECT_FALSE(later.records().unfinished().has_value());
    later.nextDraw();
    EXPECT_TRUE(later.summaryText().contains(QStringLiteral("Partie terminée")))
        << later.summaryText().toStdString();
}

// A record that parses but does not replay (a top moved, the draw changed) is not taken up: the
// window names the turn, the file stays byte for byte, and nothing of it is played. A record cut
// short in its last line is reported, not silently passed over for a new game.
TEST_F(DuplicateFixture, ARecordThatDoesNotReplayIsNeitherResumedNorWrittenOver) {
    window.startNumbered(1, 0);
    for (int t = 0; t < 3; ++t) {
        window.submitEntered();
        window.nextDraw();
    }
    const auto unfinished = window.records().unfinished();
    ASSERT_TRUE(unfinished && unfinished->record.turns.size() == 3);
    window.startOwn(0); // lets the record go
    const QString path = window.records().pathOf(unfinished->fileName);

    duplicate::RecordFolder::Loaded moved = *unfinished;
    moved.record.turns[1].top.row = 15;
    ASSERT_EQ(window.records().save(moved.fileName, moved.record), QString());
    const QByteArray damaged = fileBytes(path);
    app::DuplicateWindow later{app::DuplicateWindow::buildLexicon(testing_support::fixtureOs())};
    EXPECT_FALSE(later.resumeRecord(moved));
    EXPECT_EQ(later.game(), nullptr);
    EXPECT_FALSE(later.ownsRecord());
    const QString said = boxText(later, "DuplicateNotResumed");
    EXPECT_TRUE(said.contains(QStringLiteral("tour 2 : "))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("gardé tel quel"))) << said.toStdString();
    later.startOwn(0);
    later.offerOwnDraw(QStringLiteral("ABRSTEU"));
    later.submitEntered();
    later.nextDraw();
    QApplication::processEvents();
    EXPECT_EQ(fileBytes(path), damaged);

    // The last line cut in two: reported with the file's name, the file kept.
    QByteArray cut = fileBytes(path);
    cut.chop(cut.size() - cut.lastIndexOf('\n', cut.size() - 2) - 20);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(cut);
    }
    app::DuplicateWindow third{app::DuplicateWindow::buildLexicon(testing_support::fixtureOs())};
    // Its own game's record is newer: only the newest is offered, so remove it for this check.
    for (const QString& name : third.records().fileNames())
        if (name != unfinished->fileName)
            QFile::remove(third.records().pathOf(name));
    third.offerResumeOrNew();
    const QString unreadable = boxText(third, "DuplicateUnreadable");
    EXPECT_TRUE(unreadable.contains(QStringLiteral("n'a pas pu être lue")))
        << unreadable.toStdString();
    EXPECT_TRUE(unreadable.contains(unfinished->fileName)) << unreadable.toStdString();
    EXPECT_EQ(fileBytes(path), cut);
}

// The board view at any size: each square's centre maps back to that square, the strips
// outside the squares map to none; drawn at ratio 2 it fills twice the pixels with the same
// looks in the same places.
TEST(BoardView, SquaresAtAnySizeAndDrawnAtThePixelRatio) {
    app::BoardView view;
    for (const QSize size : {QSize(240, 240), QSize(601, 480), QSize(900, 1200)}) {
        view.resize(size);
        for (int col = 1; col <= 15; ++col)
            for (int row = 1; row <= 15; ++row) {
                const auto q = view.squareAt(view.squareRect({col, row}).center());
                ASSERT_TRUE(q.has_value());
                EXPECT_EQ(q->col, col);
                EXPECT_EQ(q->row, row);
            }
        const QRectF a1 = view.squareRect({1, 1});
        EXPECT_FALSE(view.squareAt(a1.topLeft() - QPointF(2, 2)).has_value());
        EXPECT_FALSE(view.squareAt(view.squareRect({15, 15}).bottomRight() + QPointF(2, 2)));
        EXPECT_NEAR(a1.width(), std::min(size.width(), size.height()) / 15.6, 0.01);
    }
    game::Grid letters;
    for (auto& column : letters)
        column.fill(QLatin1Char(' '));
    game::Grid blanks{};
    letters[8][8] = QLatin1Char('W');
    view.resize(312, 312);
    view.setBoard(letters, blanks);
    auto render = [&view](qreal ratio) {
        QImage image(view.size() * ratio, QImage::Format_ARGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::black);
        view.render(&image);
        return image;
    };
    const QImage one = render(1);
    const QImage two = render(2);
    ASSERT_EQ(two.size(), one.size() * 2);
    // The tile's face and an empty square's fill, at the same logical places.
    const QPointF face = view.squareRect({8, 8}).topLeft() + QPointF(3, 3);
    const QPointF empty = view.squareRect({2, 1}).center();
    for (const QPointF at : {face, empty})
        EXPECT_EQ(one.pixel(at.toPoint()), two.pixel((at * 2).toPoint()));
    EXPECT_EQ(QColor(two.pixel((face * 2).toPoint())), QColor(255, 255, 204));
    EXPECT_EQ(QColor(two.pixel((empty * 2).toPoint())), QColor(0x31, 0xd6, 0x5a));
}

TEST_F(DuplicateFixture, TheNewGameDialogSpeaksFrenchAndNothingElseChanges) {
    window.askNewGame();
    auto* dialog = window.findChild<QDialog*>(QStringLiteral("DuplicateNewGame"));
    ASSERT_TRUE(dialog);
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_TRUE(buttons);
    QStringList texts;
    for (QAbstractButton* b : buttons->buttons())
        texts << QStringLiteral("%1 %2").arg(int(buttons->buttonRole(b))).arg(b->text());
    texts.sort();
    EXPECT_EQ(texts,
              (QStringList{QStringLiteral("%1 OK").arg(int(QDialogButtonBox::AcceptRole)),
                           QStringLiteral("%1 Annuler").arg(int(QDialogButtonBox::RejectRole))}));
    // Still so after a language change, which gives Qt's standard buttons Qt's texts again.
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(buttons, &change);
    EXPECT_EQ(buttons->buttons().size(), 2);
    for (QAbstractButton* b : buttons->buttons())
        EXPECT_TRUE(b->text() == QStringLiteral("OK") || b->text() == QStringLiteral("Annuler"))
            << b->text().toStdString();
    // No translator for the application: another window's buttons keep Qt's own texts.
    QDialogButtonBox other(QDialogButtonBox::Cancel);
    EXPECT_EQ(other.button(QDialogButtonBox::Cancel)->text().remove(u'&'),
              QStringLiteral("Cancel"));
    dialog->reject();
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QTemporaryDir data;
    qputenv("BRIVANE_DATA_DIR", data.path().toLocal8Bit());
    QApplication::setOrganizationName(QStringLiteral("BrivaneTests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

namespace {

// The fixture's word list with one more word, in a folder of its own.
QString listWithOneMoreWord(const QString& dir, const QByteArray& word) {
    const QDir from(testing_support::fixtureOs());
    const QString to = QDir(dir).filePath(QStringLiteral("Os"));
    QDir().mkpath(to);
    for (const QString& name : from.entryList(QDir::Files)) {
        QFile in(from.filePath(name));
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QList<QByteArray> words = in.readAll().split('\n');
        for (QByteArray& w : words)
            w = w.trimmed(); // an imported list's lines end in LF alone
        words.removeAll(QByteArray());
        if (name == QStringLiteral("Mo%1.dat").arg(word.size()))
            words.append(word);
        std::sort(words.begin(), words.end());
        QSaveFile out(QDir(to).filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        if (!words.isEmpty())
            out.write(words.join('\n') + '\n');
        EXPECT_TRUE(out.commit());
    }
    return to;
}

} // namespace

// Another list chosen while the window is open: the game under way keeps the one it began with
// to its end, and says which; the next game takes the new one, and the other way round.
TEST_F(DuplicateFixture, AnotherListServesTheNextGameNotTheOneUnderWay) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString other = listWithOneMoreWord(dir.path(), "WOK");
    auto wokIsAWord = [this] { return window.game()->judge(u"WOK", u"H7").legal; };

    ownDraw(QStringLiteral("WOKAIRS"));
    EXPECT_FALSE(wokIsAWord());
    window.useWordList(app::DuplicateWindow::buildLexicon(other), QStringLiteral("Autre"));
    EXPECT_FALSE(wokIsAWord());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Duplicate — liste du jeu"));
    window.submitEntered(); // nothing entered: the turn is recorded under the game's list
    const auto first = window.records().unfinished();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->record.wordList, QString());

    window.startOwn(0);
    window.waitUntilReady();
    window.offerOwnDraw(QStringLiteral("WOKAIRS"));
    ASSERT_EQ(window.game()->phase(), duplicate::Game::Phase::Thinking);
    EXPECT_TRUE(wokIsAWord());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Duplicate — liste « Autre »"));
    EXPECT_EQ(window.wordListName(), QStringLiteral("Autre"));

    // Back to the game's own list: this game still judges with « Autre » to its end.
    window.useWordList(app::DuplicateWindow::buildLexicon(testing_support::fixtureOs()), QString());
    EXPECT_TRUE(wokIsAWord());
    window.submitEntered();
    const auto second = window.records().unfinished();
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->record.wordList, QStringLiteral("Autre"));
    window.startOwn(0);
    window.waitUntilReady();
    window.offerOwnDraw(QStringLiteral("WOKAIRS"));
    EXPECT_FALSE(wokIsAWord());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Duplicate — liste du jeu"));
}

// A game taken up again is judged to its end with the list it began with, while that list is
// there, and the list in use comes back with the next game; with its list gone, a game whose
// answers that list judged is not taken up, and the reason says the list is gone.
TEST_F(DuplicateFixture, AResumedGameGoesOnWithTheListItBeganWith) {
    const QString lists = QDir(qEnvironmentVariable("BRIVANE_DATA_DIR")).filePath("lists/Autre");
    const QString other = listWithOneMoreWord(lists, "WOK");
    ASSERT_TRUE(dict::checkWordFolder(other, nullptr));
    window.useWordList(app::DuplicateWindow::buildLexicon(other), QStringLiteral("Autre"));
    window.startOwn(0);
    window.waitUntilReady();
    window.offerOwnDraw(QStringLiteral("WOKAIRS"));
    QTest::keyClicks(window.moveField(), QStringLiteral("WOK H7"));
    QTest::keyClick(window.moveField(), Qt::Key_Return);
    ASSERT_TRUE(window.reviewing());
    ASSERT_GT(window.game()->turns().front().answer.points, 0);
    QApplication::processEvents(); // the record is written once the top is shown
    const auto unfinished = window.records().unfinished();
    ASSERT_TRUE(unfinished.has_value());
    ASSERT_EQ(unfinished->record.wordList, QStringLiteral("Autre"));
    window.startOwn(0); // lets the record go

    app::DuplicateWindow later{app::DuplicateWindow::buildLexicon(testing_support::fixtureOs())};
    ASSERT_TRUE(later.resumeRecord(*unfinished))
        << boxText(later, "DuplicateNotResumed").toStdString();
    EXPECT_EQ(later.windowTitle(), QStringLiteral("Duplicate — liste « Autre »"));
    // Under the game's own list the answer WOK would be refused: the replay took « Autre ».
    EXPECT_EQ(later.game()->score(), unfinished->record.turns.front().answer.points);
    later.startOwn(0);
    later.waitUntilReady();
    EXPECT_EQ(later.windowTitle(), QStringLiteral("Duplicate — liste du jeu"));
    later.offerOwnDraw(QStringLiteral("WOKAIRS"));
    ASSERT_EQ(later.game()->phase(), duplicate::Game::Phase::Thinking);
    EXPECT_FALSE(later.game()->judge(u"WOK", u"H7").legal);

    // The list gone: the answer WOK no longer replays, and the window says why.
    QDir(lists).removeRecursively();
    app::DuplicateWindow third{app::DuplicateWindow::buildLexicon(testing_support::fixtureOs())};
    EXPECT_FALSE(third.resumeRecord(*unfinished));
    const QString said = boxText(third, "DuplicateNotResumed");
    EXPECT_TRUE(said.contains(QStringLiteral("la liste « Autre », qui n'est plus là")))
        << said.toStdString();
    EXPECT_EQ(third.windowTitle(), QStringLiteral("Duplicate — liste du jeu"));
}

// The first game of a new data folder (no `duplicate/` yet) is locked like any other: another
// window is not offered it, and cannot take it up while this one plays it.
TEST(DuplicateLock, TheFirstGameOfANewDataFolderIsLockedToo) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    app::DuplicateWindow first{
        app::DuplicateWindow::buildLexicon(QStringLiteral(BRIVANE_FIXTURE_OS)), data.path()};
    first.waitUntilReady();
    first.startNumbered(1, 0);
    for (int t = 0; t < 2; ++t) {
        first.submitEntered(); // nothing entered
        first.nextDraw();
    }
    QApplication::processEvents();
    ASSERT_EQ(first.game()->turns().size(), 2);
    EXPECT_TRUE(first.ownsRecord());
    const auto unfinished = first.records().unfinished();
    ASSERT_TRUE(unfinished.has_value());
    app::DuplicateWindow second{
        app::DuplicateWindow::buildLexicon(QStringLiteral(BRIVANE_FIXTURE_OS)), data.path()};
    second.waitUntilReady();
    EXPECT_FALSE(second.resumeRecord(*unfinished));
    EXPECT_EQ(second.game(), nullptr);
    EXPECT_TRUE(boxText(second, "DuplicateNotResumed").contains(QStringLiteral("autre fenêtre")));
}

// Enter on an empty entry while time is left gives no turn away, training or not, timed or not:
// it says how to pass; « Valider » passes the turn.
TEST_F(DuplicateFixture, EnterOnAnEmptyEntryGivesNoTurnAwayWhileTimeIsLeft) {
    for (const int minutes : {0, 2}) {
        SCOPED_TRACE(minutes);
        window.startNumbered(1, minutes);
        ASSERT_EQ(window.game()->phase(), duplicate::Game::Phase::Thinking);
        QTest::keyClick(window.boardView(), Qt::Key_Return);
        QTest::keyClick(window.moveField(), Qt::Key_Return);
        EXPECT_FALSE(window.reviewing());
        EXPECT_EQ(window.game()->turns().size(), 0);
        EXPECT_TRUE(window.judgementText().contains(QStringLiteral("« Valider »")))
            << window.judgementText().toStdString();
        // « Valider », which Alt+V presses too: the turn passes with no answer.
        auto* submit = window.findChild<QPushButton*>(QStringLiteral("DuplicateSubmit"));
        EXPECT_EQ(submit->shortcut(), QKeySequence(QStringLiteral("Alt+V")));
        EXPECT_TRUE(submit->isEnabled());
        submit->click();
        EXPECT_TRUE(window.reviewing());
        EXPECT_EQ(window.game()->turns().size(), 1);
    }
}

namespace {

// A long game's sheet at its widest: eight-letter tops at two-digit rows, rejected draws, refused
// answers, four-digit totals and gaps.
QList<duplicate::Turn> widestTurns(int count) {
    QList<duplicate::Turn> turns;
    for (int n = 1; n <= count; ++n) {
        duplicate::Turn t;
        t.number = n;
        t.draw = QStringLiteral("EGLMORS");
        t.hasTop = true;
        t.top = core::Move{QStringLiteral("GLOMERIS"), 10, 12, n % 2 == 0, 98, 0, {}};
        t.topTiles = QStringLiteral("GLMORS?");
        t.sevenPossible = true;
        if (n % 3 == 0)
            t.rejected = QStringList{QStringLiteral("BCDFGHJ")};
        t.answer = duplicate::Answer{true,
                                     n % 2 ? QStringLiteral("GLOMERIS") : QStringLiteral("HINSUVW"),
                                     QStringLiteral("12J"),
                                     n % 2 == 1,
                                     n % 2 ? 98 : 0,
                                     7,
                                     20'000};
        turns << t;
    }
    return turns;
}

} // namespace

// The sheet of a long game is whole at the window's default size: every column in view, no
// horizontal scroll bar.
TEST_F(DuplicateFixture, TheSheetOfALongGameIsWholeAtTheDefaultSize) {
    window.resize(app::DuplicateWindow::defaultSize());
    window.sheet()->showTurns(widestTurns(20));
    QApplication::processEvents();
    app::DuplicateSheet* sheet = window.sheet();
    if (const QByteArray shot = qgetenv("BRIVANE_SHEET_SHOT"); !shot.isEmpty())
        window.grab().save(QString::fromLocal8Bit(shot));
    EXPECT_EQ(sheet->horizontalScrollBar()->maximum(), 0);
    const int last = app::DuplicateSheet::Columns - 1;
    EXPECT_LE(sheet->columnViewportPosition(last) + sheet->columnWidth(last),
              sheet->viewport()->width());
    EXPECT_LE(sheet->mapTo(&window, QPoint(sheet->width(), 0)).x(), window.width());
}
