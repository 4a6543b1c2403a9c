// « Partie libre » on the small word list of the scenarios: a typed move, pass, exchange,
// « Annuler », the computer's reply named, the hint, and the record written.
#include "app/duplicate/DuplicateWindow.h"
#include "app/libre/LibreWindow.h"

#include "libre/Record.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives a real, shown window through a whole game: the fixture starts it from seed 5 with a human
// in seat 0 and a club-level computer in seat 1, and each test acts through the window, then reads
// the result from the game, the window's texts or the record on disk. A move by the human leaves
// the computer's turn pending, so `replies()` has to run before turns are counted. `data` is
// declared before `window`, so the folder exists when the window receives its path and is removed
// only after the window is gone.
struct LibreFixture : ::testing::Test {
    QTemporaryDir data;
    app::LibreWindow window{app::DuplicateWindow::buildLexicon(QStringLiteral(BRIVANE_FIXTURE_OS)),
                            QString(), data.path()};

    void SetUp() override {
        window.setPause(0);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The game can start only once the window says it is ready, so this wait comes before
        // `start`.
        window.waitUntilReady();
        window.start(5, {libre::Seat{}, libre::Seat{false, libre::Level::Club}});
        ASSERT_TRUE(window.game()->humanToPlay());
    }
    // Lets the computer's turns come, as the pause's timer would.
    void replies() {
        // Polls while the event loop runs, for at most 5 seconds; a plain sleep would keep the
        // computer's turn from coming.
        QTRY_VERIFY_WITH_TIMEOUT(!window.computerPending(), 5000);
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(LibreFixture, PassExchangeAndUndo) {
    libre::Game& game = *window.game();
    // Rack and bag are copied before the first turn, because the last `undo` has to bring back
    // exactly these strings.
    const QString rack = game.rack(0);
    const QString bag = game.bag();

    window.pass();
    replies();
    EXPECT_TRUE(game.humanToPlay());
    // One turn for the pass and one for the reply: the human's turns have even indexes, so the
    // exchange below is turn 2.
    EXPECT_EQ(game.turnsPlayed(), 2);
    EXPECT_FALSE(window.lastMoveText().isEmpty());
    EXPECT_TRUE(window.lastMoveText().startsWith(QStringLiteral("L'ordinateur "))) << window.lastMoveText().toStdString();

    const QString before = game.rack(0);
    window.exchange(before.left(2));
    replies();
    EXPECT_EQ(game.turnsPlayed(), 4);
    EXPECT_EQ(game.turns().at(2).kind, libre::Turn::Kind::Exchange);
    // The turn holds the exchanged tiles sorted, so the two letters taken from the rack are sorted
    // before comparing.
    EXPECT_EQ(game.turns().at(2).exchanged, duplicate::sortedTiles(before.left(2)));

    // « Annuler » takes back the exchange and the reply, then the pass and its reply.
    window.undo();
    // One `undo` removes a pair of turns, 4 to 2 and then 2 to 0, so it is the human's turn again
    // after each.
    EXPECT_EQ(game.turnsPlayed(), 2);
    EXPECT_EQ(game.rack(0), before);
    window.undo();
    EXPECT_EQ(game.turnsPlayed(), 0);
    EXPECT_EQ(game.rack(0), rack);
    // Strings compare in order, so the drawn tiles must be back at their old places in the bag,
    // not merely be the same letters.
    EXPECT_EQ(game.bag(), bag);
    EXPECT_TRUE(game.humanToPlay());
    EXPECT_FALSE(window.computerPending());
}

TEST_F(LibreFixture, TheHintsMoveTypedIsPlayedAndRecorded) {
    libre::Game& game = *window.game();
    // The expert's advice names a move and what it keeps.
    window.hint();
    EXPECT_TRUE(window.hintText().startsWith(QStringLiteral("Conseil : "))) << window.hintText().toStdString();
    const libre::Choice advice = game.advice();
    ASSERT_EQ(advice.kind, libre::Choice::Kind::Move);
    const finder::Move m = finder::Finder::toMove(advice.play);
    // Builds what a player would type, the word, a space and the square; the coordinate's form
    // also carries the direction.
    window.moveField()->setText(m.word + QLatin1Char(' ') +
                                duplicate::coordinateText(m.col, m.row, m.horizontal));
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
    // The first turn's rack is the one held before the move, so it must survive the trip through
    // the file.
    EXPECT_EQ(record->turns.front().rack, game.turns().front().rack);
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
