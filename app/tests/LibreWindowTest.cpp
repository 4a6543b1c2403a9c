// « Partie libre » on the small word list of the scenarios: a typed move, pass, exchange,
// « Annuler », the computer's reply named, the hint, and the record written; the player's rack
// put in order by drag or « Mélanger », and a move entered by dragging its tiles.
#include "app/libre/LibreWindow.h"
#include "app/duplicate/DuplicateWindow.h"
#include "app/libre/LibreCoach.h"
#include "app/libre/LibreTexts.h"

#include "libre/Assess.h"
#include "libre/Record.h"
#include "testing/WordLists.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "files/tests/FullDisk.h"

#include <iostream>

namespace {

struct LibreFixture : ::testing::Test {
    QTemporaryDir data;
    app::LibreWindow window{app::DuplicateWindow::buildLexicon(testing_support::fixtureOs()),
                            QString(), data.path()};

    void SetUp() override {
        window.setPause(0);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.waitUntilReady();
        window.start(5, {libre::Seat{}, libre::Seat{false, libre::Level::Club}});
        ASSERT_TRUE(window.game()->humanToPlay());
    }
    // Lets the computer's turns come, as the pause's timer would.
    void replies() {
        QTRY_VERIFY_WITH_TIMEOUT(!window.computerPending(), 5000);
        QCoreApplication::processEvents();
    }
    app::RackView* rackView() {
        QApplication::processEvents(); // the window laid out for the turn
        return window.rack()->view();
    }
    QPoint centreOf(int col, int row) {
        return window.boardView()->squareRect({col, row}).center().toPoint();
    }
    // A press on the rack's slot `from`, the pointer moved and let go at `target` (rack
    // coordinates), as the mouse does it.
    void dragRack(int from, QPoint target) {
        app::RackView* rack = rackView();
        QTest::mousePress(rack, Qt::LeftButton, {}, rack->tileRect(from).center().toPoint());
        QTest::mouseMove(rack, target);
        auto* moving = window.findChild<QLabel*>(QStringLiteral("LibreDragTile"));
        ASSERT_TRUE(moving);
        EXPECT_TRUE(moving->isVisible());
        QTest::mouseRelease(rack, Qt::LeftButton, {}, target);
        EXPECT_FALSE(moving->isVisible());
    }
    void dragToSquare(QChar tile, int col, int row) {
        const int index = int(rackView()->tiles().indexOf(tile));
        ASSERT_GE(index, 0) << QString(tile).toStdString();
        const QPoint global = window.boardView()->mapToGlobal(centreOf(col, row));
        dragRack(index, rackView()->mapFromGlobal(global));
    }
};

} // namespace

TEST_F(LibreFixture, PassExchangeAndUndo) {
    libre::Game& game = *window.game();
    const QString rack = game.rack(0);
    const QString bag = game.bag();

    window.pass();
    replies();
    EXPECT_TRUE(game.humanToPlay());
    EXPECT_EQ(game.turnsPlayed(), 2);
    EXPECT_FALSE(window.lastMoveText().isEmpty());
    EXPECT_TRUE(window.lastMoveText().startsWith(QStringLiteral("L'ordinateur ")))
        << window.lastMoveText().toStdString();

    const QString before = game.rack(0);
    window.exchange(before.left(2));
    replies();
    EXPECT_EQ(game.turnsPlayed(), 4);
    EXPECT_EQ(game.turns().at(2).kind, libre::Turn::Kind::Exchange);
    EXPECT_EQ(game.turns().at(2).exchanged, core::sortedTiles(before.left(2)));

    // « Annuler » takes back the exchange and the reply, then the pass and its reply.
    window.undo();
    EXPECT_EQ(game.turnsPlayed(), 2);
    EXPECT_EQ(game.rack(0), before);
    window.undo();
    EXPECT_EQ(game.turnsPlayed(), 0);
    EXPECT_EQ(game.rack(0), rack);
    EXPECT_EQ(game.bag(), bag);
    EXPECT_TRUE(game.humanToPlay());
    EXPECT_FALSE(window.computerPending());
}

// Letters typed at the arrow, then a space and a coordinate: the move is written in words and
// goes where the coordinate says, shown on the board before it is played (as in duplicate).
TEST_F(LibreFixture, ATypedCoordinateWinsOverTheArrowAndTheMoveIsShownFirst) {
    libre::Game& game = *window.game();
    const core::Move m = finder::Finder::toMove(game.advice().play);
    ASSERT_EQ(m.word, m.word.toUpper()) << "a move without a blank";
    const QString at = core::coordinateText(m.col, m.row, m.horizontal);
    // The arrow placed away from where the move goes.
    QTest::mouseClick(window.boardView(), Qt::LeftButton, {}, centreOf(1, 1));
    ASSERT_TRUE(window.entry().hasCursor());
    QTest::keyClicks(window.boardView(), m.word.toLower() + QLatin1Char(' ') + at);
    EXPECT_EQ(window.moveField()->text(), m.word + QLatin1Char(' ') + at);
    EXPECT_EQ(window.judgementText(), app::libre_view::pointsText(m.points));
    QStringList preview;
    for (const app::BoardView::Tile& t : window.boardView()->pending())
        preview << QStringLiteral("%1%2%3").arg(t.letter).arg(t.square.col).arg(t.square.row);
    QStringList expected;
    m.walk([&](game::Square q, QChar c) {
        if (game::isEmptySquare(game.board()[q.col][q.row]))
            expected << QStringLiteral("%1%2%3").arg(c).arg(q.col).arg(q.row);
    });
    EXPECT_EQ(preview, expected);
    QTest::keyClick(window.moveField(), Qt::Key_Return);
    replies();
    ASSERT_GE(game.turnsPlayed(), 1);
    EXPECT_EQ(game.turns().front().move.word, m.word);
    EXPECT_EQ(game.turns().front().move.col, m.col);
    EXPECT_EQ(game.turns().front().move.row, m.row);
}

TEST_F(LibreFixture, TheHintsMoveTypedIsPlayedAndRecorded) {
    libre::Game& game = *window.game();
    // The expert's advice names a move and what it keeps.
    window.hint();
    EXPECT_TRUE(window.hintText().startsWith(QStringLiteral("Conseil : ")))
        << window.hintText().toStdString();
    const libre::Choice advice = game.advice();
    ASSERT_EQ(advice.kind, libre::Choice::Kind::Move);
    const core::Move m = finder::Finder::toMove(advice.play);
    window.moveField()->setText(m.word + QLatin1Char(' ') +
                                core::coordinateText(m.col, m.row, m.horizontal));
    window.playEntered();
    replies();
    ASSERT_GE(game.turnsPlayed(), 2);
    EXPECT_EQ(game.turns().front().move.word, m.word);
    EXPECT_EQ(game.scores().front(), m.points);

    QFile file(QDir(data.path()).filePath(QStringLiteral("libre/") + window.recordFile()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    QString why;
    const auto record = libre::fromJsonLines(file.readAll(), &why);
    ASSERT_TRUE(record) << why.toStdString();
    EXPECT_EQ(record->seed, 5u);
    EXPECT_EQ(record->turns.size(), game.turnsPlayed());
    EXPECT_EQ(record->turns.front().rack, game.turns().front().rack);
}

TEST_F(LibreFixture, TheCoachWeighsEachOfThePlayersTurnsByTheExpertsEquity) {
    libre::Game& game = *window.game();
    // The expert's own move: said to be so.
    const libre::Choice advice = game.advice();
    ASSERT_EQ(advice.kind, libre::Choice::Kind::Move);
    const core::Move m = finder::Finder::toMove(advice.play);
    window.moveField()->setText(m.word + QLatin1Char(' ') +
                                core::coordinateText(m.col, m.row, m.horizontal));
    window.playEntered();
    EXPECT_TRUE(window.coachText().contains(QStringLiteral("le choix de l'expert")))
        << window.coachText().toStdString();
    replies();

    // A pass while moves were there: weighed against the expert's choice, with the numbers the
    // expert gives the position.
    ASSERT_TRUE(game.humanToPlay());
    const libre::Game before = game;
    window.pass();
    const libre::Turn played = before.turns().size() < game.turns().size()
                                   ? game.turns().at(before.turnsPlayed())
                                   : libre::Turn{};
    const libre::Assessment expected =
        libre::assess(before.lexicon(), before.leaves(), before.situation(), &played);
    ASSERT_TRUE(window.coach()->assessment());
    EXPECT_DOUBLE_EQ(window.coach()->assessment()->loss(), expected.loss());
    EXPECT_GT(expected.loss(), 0);
    EXPECT_EQ(window.coachText(), QStringLiteral("Coach : ") + libre::verdictText(expected));
    EXPECT_TRUE(window.coachText().contains(QStringLiteral("L'expert jouait")))
        << window.coachText().toStdString();
    EXPECT_TRUE(window.coachText().contains(QStringLiteral(" de mieux — ")))
        << window.coachText().toStdString();
    replies();
    // « Annuler » takes the word back with the turn.
    window.undo();
    EXPECT_TRUE(window.coachText().isEmpty());
}

namespace {

// The message box named `name` when it is shown.
QMessageBox* shownBox(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w);
            box && box->objectName() == name && box->isVisible())
            return box;
    return nullptr;
}

// Answers the message box named `name`, once shown, with `button`.
void answer(const QString& name, QMessageBox::StandardButton button, bool* seen) {
    QTimer::singleShot(0, [=] {
        if (!QTest::qWaitFor([&] { return shownBox(name) != nullptr; }, 5000))
            return;
        *seen = true;
        shownBox(name)->button(button)->click();
    });
}

QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// « Échanger… »: the letters typed tick their boxes (a letter the rack lacks is not taken), and
// the exchange puts back those.
TEST_F(LibreFixture, TheLettersToExchangeCanBeTyped) {
    libre::Game& game = *window.game();
    ASSERT_TRUE(game.canExchange());
    const QString rack = game.rack(0);
    const QString two = rack.left(2);
    QString shown;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto* typed = dialog->findChild<QLineEdit*>(QStringLiteral("LibreExchangeLetters"));
        if (typed) {
            // In lower case, with a letter the rack lacks.
            QString keys = two.toLower();
            for (QChar c : QStringLiteral("ZQWXKJY"))
                if (!rack.contains(c)) {
                    keys += QString(c).toLower();
                    break;
                }
            QTest::keyClicks(typed, keys);
            shown = typed->text();
            int ticked = 0;
            for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
                ticked += box->isChecked();
            EXPECT_EQ(ticked, 2);
        }
        dialog->accept();
    });
    window.findChild<QPushButton*>(QStringLiteral("LibreExchange"))->click();
    EXPECT_EQ(shown, two);
    replies();
    ASSERT_FALSE(game.turns().isEmpty());
    EXPECT_EQ(game.turns().at(0).kind, libre::Turn::Kind::Exchange);
    EXPECT_EQ(game.turns().at(0).exchanged, core::sortedTiles(two));
}

// Without the leave values (none given here), the window says so once, where it stays, naming
// what is degraded (the advice, the coach, the computers); the advice says it weighs points alone.
TEST_F(LibreFixture, WithoutLeaveValuesTheWindowSaysWhatIsDegraded) {
    auto* warning = window.findChild<QLabel*>(QStringLiteral("LibreLeavesWarning"));
    ASSERT_TRUE(warning);
    EXPECT_TRUE(warning->isVisible());
    EXPECT_TRUE(
        warning->text().contains(QStringLiteral("« Conseil », l'entraîneur et les ordinateurs")))
        << warning->text().toStdString();
    window.hint();
    EXPECT_TRUE(window.hintText().contains(QStringLiteral("aux seuls points")))
        << window.hintText().toStdString();

    // With them, nothing is said.
    app::LibreWindow with(app::DuplicateWindow::buildLexicon(QStringLiteral(BRIVANE_FIXTURE_OS)),
                          QStringLiteral(BRIVANE_LEAVES), data.path());
    EXPECT_TRUE(with.findChild<QLabel*>(QStringLiteral("LibreLeavesWarning"))->isHidden());
}

TEST(LibreResume, TheUnfinishedGameIsOfferedAndTakenUpOrRefusedUntouched) {
    QTemporaryDir data;
    const auto words = app::DuplicateWindow::buildLexicon(testing_support::fixtureOs());
    QString fileName;
    QStringList board;
    QString rack;
    QList<int> scores;
    QStringList logLines;
    {
        app::LibreWindow first(words, QString(), data.path());
        first.setPause(0);
        first.waitUntilReady();
        first.start(7, {libre::Seat{}, libre::Seat{false, libre::Level::Facile}});
        first.pass();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !first.computerPending(); }, 5000));
        ASSERT_TRUE(first.game()->humanToPlay());
        first.exchange(first.game()->rack(0).left(3));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !first.computerPending(); }, 5000));
        ASSERT_TRUE(first.ownsRecord());
        fileName = first.recordFile();
        board = first.game()->boardLines();
        rack = first.game()->rack(0);
        scores = first.game()->scores();
        auto* log = first.findChild<QListWidget*>(QStringLiteral("LibreLog"));
        for (int i = 0; i < log->count(); ++i)
            logLines << log->item(i)->text();
    }
    const QString path = QDir(libre::recordFolder(data.path())).filePath(fileName);

    // Opened again: offered, and taken up where it stopped.
    {
        app::LibreWindow again(words, QString(), data.path());
        again.setPause(0);
        bool asked = false;
        answer(QStringLiteral("LibreResume"), QMessageBox::Yes, &asked);
        again.offerResumeOrNew();
        ASSERT_TRUE(QTest::qWaitFor([&] { return again.game() != nullptr; }, 5000));
        EXPECT_TRUE(asked);
        EXPECT_EQ(again.recordFile(), fileName);
        EXPECT_TRUE(again.ownsRecord());
        EXPECT_EQ(again.game()->boardLines(), board);
        EXPECT_EQ(again.game()->rack(0), rack);
        EXPECT_EQ(again.game()->scores(), scores);
        EXPECT_TRUE(again.game()->humanToPlay());
        // The move log replayed, then where the game goes on.
        auto* log = again.findChild<QListWidget*>(QStringLiteral("LibreLog"));
        QStringList shown;
        for (int i = 0; i < log->count(); ++i)
            shown << log->item(i)->text();
        ASSERT_GE(logLines.size(), 4);
        ASSERT_EQ(shown.size(), logLines.size() + 1);
        EXPECT_EQ(shown.mid(0, logLines.size()), logLines);
        EXPECT_TRUE(shown.last().contains(QStringLiteral("reprise au tour")))
            << shown.last().toStdString();
    }

    // A record that does not replay (a rack changed by hand): refused with the turn named, its
    // file left byte for byte, no game taken up.
    QByteArray text = contentOf(path);
    const qsizetype at = text.indexOf("\"seat\":2");
    ASSERT_GT(at, 0);
    text.replace(text.indexOf("\"bag\":", text.lastIndexOf('\n', at)), 6, "\"bag\":1");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    app::LibreWindow refused(words, QString(), data.path());
    bool asked = false;
    bool told = false;
    answer(QStringLiteral("LibreResume"), QMessageBox::Yes, &asked);
    // The refusal, then the new game's dialog, which is turned down.
    QString said;
    QTimer::singleShot(0, [&] {
        if (!QTest::qWaitFor([&] { return asked && shownBox(QStringLiteral("LibreNotResumed")); },
                             5000))
            return;
        QMessageBox* box = shownBox(QStringLiteral("LibreNotResumed"));
        said = box->text();
        told = true;
        QTimer::singleShot(0, [] {
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                modal->reject();
        });
        box->button(QMessageBox::Ok)->click();
    });
    refused.offerResumeOrNew();
    ASSERT_TRUE(QTest::qWaitFor([&] { return told; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(said.contains(QStringLiteral("ne peut pas être reprise : tour 2 : le sac")))
        << said.toStdString();
    EXPECT_EQ(refused.game(), nullptr);
    EXPECT_FALSE(refused.ownsRecord());
    EXPECT_EQ(contentOf(path), text);
}

TEST(LibreRack, TilesKeptStayInTheirOrderNewOnesComeAfter) {
    struct Case {
        const char* order;
        const char* rack;
        const char* shown;
    };
    const Case cases[] = {
        {"SAEZRT?", "?ZSTARE", "SAEZRT?"}, // the same tiles: the player's order
        {"SAEZRT?", "TEBUSIL", "SETBUIL"}, // S E T kept, the four drawn after them
        {"EAEE", "EEIO", "EEIO"},          // each kept tile once: two of the three E
        {"", "ZOUKAIE", "ZOUKAIE"},        // a first rack as dealt
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::keptInPlace(QString::fromLatin1(c.order), QString::fromLatin1(c.rack)),
                  QString::fromLatin1(c.shown))
            << c.order << " " << c.rack;
}

TEST_F(LibreFixture, TheRackPutInOrderByDragOrShuffledKeepsItsTiles) {
    libre::Game& game = *window.game();
    const QString dealt = rackView()->tiles();
    ASSERT_EQ(dealt.size(), 7);
    EXPECT_EQ(core::sortedTiles(dealt), core::sortedTiles(game.rack(0)));
    // A tile let go on another slot of the rack goes there, the others close up.
    struct Case {
        int from, to;
    };
    QString expected = dealt;
    for (const Case c : {Case{0, 6}, Case{5, 1}, Case{3, 3}}) {
        const QChar moved = expected.at(c.from);
        expected.remove(c.from, 1);
        expected.insert(c.to, moved);
        dragRack(c.from, rackView()->tileRect(c.to).center().toPoint());
        EXPECT_EQ(rackView()->tiles(), expected) << c.from << " to " << c.to;
        EXPECT_EQ(window.entry().rackLeft(), expected);
        EXPECT_TRUE(window.entry().laid().empty());
    }
    // Let go past the last tile, on the rack: the last slot.
    expected = expected.mid(1) + expected.front();
    const QRectF last = rackView()->tileRect(6);
    dragRack(0, QPoint(int(last.right()) + 2, int(last.center().y())));
    EXPECT_EQ(rackView()->tiles(), expected);

    // « Mélanger »: the same tiles in another order; a move typed in words stays as typed.
    QTest::keyClicks(window.moveField(), QStringLiteral("ZZZ H4"));
    QTest::mouseClick(window.rack()->shuffleButton(), Qt::LeftButton);
    const QString shuffled = rackView()->tiles();
    EXPECT_NE(shuffled, expected);
    EXPECT_EQ(core::sortedTiles(shuffled), core::sortedTiles(dealt));
    EXPECT_EQ(window.entry().rackLeft(), shuffled);
    EXPECT_EQ(window.moveField()->text(), QStringLiteral("ZZZ H4"));

    // The order holds through the opponent's turn and the next one.
    window.pass();
    replies();
    ASSERT_TRUE(game.humanToPlay());
    EXPECT_EQ(rackView()->tiles(), shuffled);
    EXPECT_EQ(window.entry().rackLeft(), shuffled);
    EXPECT_EQ(core::sortedTiles(game.rack(0)), core::sortedTiles(dealt));

    // A new game's rack stands as dealt, whatever the last game's order.
    window.start(5, {libre::Seat{}, libre::Seat{false, libre::Level::Club}});
    EXPECT_EQ(rackView()->tiles(), dealt);
}

TEST_F(LibreFixture, AMoveEnteredByDraggingItsTilesIsPlayed) {
    libre::Game& game = *window.game();
    const libre::Choice advice = game.advice();
    ASSERT_EQ(advice.kind, libre::Choice::Kind::Move);
    const core::Move m = finder::Finder::toMove(advice.play);
    const QString written =
        m.word + QLatin1Char(' ') + core::coordinateText(m.col, m.row, m.horizontal);
    const QString rack = rackView()->tiles();

    // The first tile dragged shows in the entry, on the board and off the rack.
    const int dc = m.horizontal ? 1 : 0;
    const int dr = m.horizontal ? 0 : 1;
    for (int i = 0; i < m.word.size(); ++i) {
        const QChar c = m.word.at(i);
        dragToSquare(c.isLower() ? QLatin1Char('?') : c, m.col + i * dc, m.row + i * dr);
        if (c.isLower())
            QTest::keyClicks(window.boardView(), QString(c)); // the blank's letter
        ASSERT_EQ(window.entry().laid().size(), size_t(i + 1)) << m.word.toStdString();
        const core::LaidTile laid = window.entry().laid().back();
        EXPECT_EQ(laid.square.col, m.col + i * dc);
        EXPECT_EQ(laid.square.row, m.row + i * dr);
        EXPECT_EQ(laid.letter, c.toUpper());
        EXPECT_EQ(laid.blank, c.isLower());
        EXPECT_EQ(window.boardView()->pending().size(), i + 1);
        EXPECT_EQ(rackView()->tiles().size(), rack.size() - i - 1);
    }
    EXPECT_EQ(window.moveField()->text(), written);
    EXPECT_EQ(window.judgementText(), QStringLiteral("%1 points").arg(m.points));

    // The last tile dragged back to the rack, then onto its square again.
    const int lastAt = int(m.word.size()) - 1;
    const game::Square end{m.col + lastAt * dc, m.row + lastAt * dr};
    QTest::mousePress(window.boardView(), Qt::LeftButton, {}, centreOf(end.col, end.row));
    const QPoint onRack = rackView()->mapToGlobal(rackView()->rect().center());
    QTest::mouseRelease(window.boardView(), Qt::LeftButton, {},
                        window.boardView()->mapFromGlobal(onRack));
    EXPECT_EQ(window.entry().laid().size(), size_t(m.word.size() - 1));
    EXPECT_NE(window.moveField()->text(), written);
    const QChar lastTile = m.word.back().isLower() ? QLatin1Char('?') : m.word.back();
    EXPECT_TRUE(rackView()->tiles().contains(lastTile));
    dragToSquare(lastTile, end.col, end.row);
    if (m.word.back().isLower())
        QTest::keyClicks(window.boardView(), QString(m.word.back()));
    EXPECT_EQ(window.moveField()->text(), written);

    QTest::keyClick(window.boardView(), Qt::Key_Return);
    replies();
    ASSERT_GE(game.turnsPlayed(), 1);
    EXPECT_EQ(game.turns().front().move.word, m.word);
    EXPECT_EQ(game.scores().front(), m.points);
}

TEST_F(LibreFixture, TheChampionThinksOffTheWindowAndAnUndoDropsItsChoice) {
    window.start(5, {libre::Seat{}, libre::Seat{false, libre::Level::Champion}});
    libre::Game& game = *window.game();
    auto* thinking = window.findChild<app::LibreThinking*>();
    ASSERT_TRUE(thinking);
    const QString rack = game.rack(0);

    // The pause over, the choice is worked out while the window goes on.
    window.pass();
    QTRY_VERIFY_WITH_TIMEOUT(thinking->busy(), 5000);
    EXPECT_EQ(game.turnsPlayed(), 1);
    EXPECT_TRUE(window.computerPending());
    // « Annuler » meanwhile: the choice, when it comes, is not played.
    window.undo();
    EXPECT_FALSE(thinking->busy());
    QTest::qWait(50);
    replies();
    EXPECT_EQ(game.turnsPlayed(), 0);
    EXPECT_TRUE(game.humanToPlay());
    EXPECT_EQ(game.rack(0), rack);

    // Left to think, it plays its reply.
    window.pass();
    replies();
    EXPECT_EQ(game.turnsPlayed(), 2);
    EXPECT_TRUE(game.humanToPlay());
    EXPECT_TRUE(window.lastMoveText().startsWith(QStringLiteral("L'ordinateur ")))
        << window.lastMoveText().toStdString();
}

namespace {

// The fixture's list as an imported list of the player's, under `data`: lines ending in LF.
QString importedCopy(const QString& data, const QString& name) {
    const QDir from(testing_support::fixtureOs());
    const QString to = QDir(data).filePath(QStringLiteral("lists/%1/Os").arg(name));
    QDir().mkpath(to);
    for (const QString& file : from.entryList(QDir::Files)) {
        QFile in(from.filePath(file));
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QFile out(QDir(to).filePath(file));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(in.readAll().replace("\r\n", "\n"));
    }
    return to;
}

} // namespace

// Another list chosen while the window is open: the game under way keeps its own to its end,
// the next game takes the new one, and the title says which; a game taken up again goes on
// with the list it was played with, the list in use coming back with the next game.
TEST_F(LibreFixture, AnotherListServesTheNextGameAndAResumedGameKeepsItsOwn) {
    const QString other = importedCopy(data.path(), QStringLiteral("Autre"));
    const dict::Lexicon* first = &window.game()->lexicon();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Partie libre — liste du jeu"));
    window.useWordList(app::DuplicateWindow::buildLexicon(other), QStringLiteral("Autre"));
    EXPECT_EQ(&window.game()->lexicon(), first);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Partie libre — liste du jeu"));

    window.start(6, {libre::Seat{}, libre::Seat{false, libre::Level::Club}});
    window.waitUntilReady();
    ASSERT_TRUE(window.game() && window.game()->humanToPlay());
    EXPECT_NE(&window.game()->lexicon(), first);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Partie libre — liste « Autre »"));
    window.pass();
    replies();
    const QString folder = libre::recordFolder(data.path());
    const auto unfinished = libre::lastUnfinished(folder);
    ASSERT_TRUE(unfinished && unfinished->record);
    ASSERT_EQ(unfinished->record->wordList, QStringLiteral("Autre"));
    window.start(7, {libre::Seat{}, libre::Seat{false, libre::Level::Club}}); // lets it go

    app::LibreWindow later{app::DuplicateWindow::buildLexicon(testing_support::fixtureOs()),
                           QString(), data.path()};
    later.setPause(0);
    ASSERT_TRUE(later.resumeRecord(unfinished->fileName, *unfinished->record));
    EXPECT_EQ(later.windowTitle(), QStringLiteral("Partie libre — liste « Autre »"));
    EXPECT_EQ(later.game()->seed(), 6u);
    later.start(8, {libre::Seat{}, libre::Seat{false, libre::Level::Club}});
    later.waitUntilReady();
    EXPECT_EQ(later.windowTitle(), QStringLiteral("Partie libre — liste du jeu"));
}

// A record that cannot be written (a file where its folder goes, a full disk) is said at the
// first failed save, with what can be done: retried once there is room, or the game goes on
// unrecorded, knowingly, and is not asked about again.
TEST(LibreRecordFailed, TheFirstFailedSaveIsSaidAndRetriedOrGoneOnWithKnowingly) {
    testing_support::FullDisk disk;
    const QString noDisk = disk.mount();
    const auto words = app::DuplicateWindow::buildLexicon(QStringLiteral(BRIVANE_FIXTURE_OS));
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full disk" : "a file in place of the folder");
        if (full && !noDisk.isEmpty()) {
            std::cout << "No full disk to test on: " << noDisk.toStdString() << "\n";
            continue;
        }
        QTemporaryDir scratch;
        const QString data = full ? disk.filePath(QStringLiteral("data")) : scratch.path();
        QDir().mkpath(data);
        const QString folder = QDir(data).filePath(QStringLiteral("libre"));
        for (const bool retry : {true, false}) {
            SCOPED_TRACE(retry ? "retried" : "gone on");
            QDir(folder).removeRecursively();
            QFile::remove(folder);
            if (full) {
                QDir().mkpath(folder);
                disk.fill();
            } else {
                QFile blocker(folder);
                ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
            }
            app::LibreWindow window(words, QString(), data);
            window.setPause(0);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            window.waitUntilReady();
            window.start(7, {libre::Seat{}, libre::Seat{false, libre::Level::Facile}});
            window.pass();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !window.computerPending(); }, 5000));
            auto* box = window.findChild<QMessageBox*>(QStringLiteral("LibreRecordFailed"));
            ASSERT_TRUE(box);
            EXPECT_TRUE(box->isVisible());
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            EXPECT_TRUE(box->text().contains(full ? QStringLiteral("plus de place sur le disque")
                                                  : QStringLiteral("un fichier porte ce nom")))
                << box->text().toStdString();
            EXPECT_FALSE(window.recordError().isEmpty());
            if (retry) {
                // Room made: the retry writes the game as it stands.
                if (full)
                    disk.empty();
                else
                    QFile::remove(folder);
                box->findChild<QPushButton*>(QStringLiteral("LibreRecordRetry"))->click();
                ASSERT_TRUE(QTest::qWaitFor([&] { return window.recordError().isEmpty(); }, 2000));
                const QStringList files = QDir(folder).entryList({QStringLiteral("*.jsonl")});
                EXPECT_EQ(files.size(), 1);
                continue;
            }
            box->findChild<QPushButton*>(QStringLiteral("LibreRecordGoOn"))->click();
            QApplication::processEvents();
            auto* log = window.findChild<QListWidget*>(QStringLiteral("LibreLog"));
            ASSERT_TRUE(log);
            EXPECT_TRUE(log->item(log->count() - 1)
                            ->text()
                            .startsWith(QStringLiteral("Partie non enregistrée")));
            // The next turn is not recorded either, and not asked about again.
            window.pass();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !window.computerPending(); }, 5000));
            QApplication::processEvents();
            auto* again = window.findChild<QMessageBox*>(QStringLiteral("LibreRecordFailed"));
            EXPECT_TRUE(!again || !again->isVisible());
            EXPECT_FALSE(window.recordError().isEmpty());
            if (full)
                disk.empty();
        }
    }
}

TEST(LibreNewGame, ARandomGameNumberIsShortEnoughToSayAndTypeAgain) {
    std::uint32_t low = 100000, high = 0;
    for (int i = 0; i < 5000; ++i) {
        const std::uint32_t n = app::LibreWindow::randomGameNumber();
        low = std::min(low, n);
        high = std::max(high, n);
    }
    EXPECT_GE(low, 1u);
    EXPECT_LE(high, 99999u);
    EXPECT_GT(high, 90000u) << "the whole range is used";
}

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QTemporaryDir data;
    // Set before the tests run, so that code asking for this variable finds the temporary folder,
    // which lasts until `main` returns.
    qputenv("BRIVANE_DATA_DIR", data.path().toLocal8Bit());
    QApplication::setOrganizationName(QStringLiteral("BrivaneTests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
