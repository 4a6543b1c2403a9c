// « Mes parties »: the list read off the interface thread and sorted, a game stepped through with
// the keys, the costliest moves, an old record, the export; F4 from the game.
#include "app/review/GamesWindow.h"
#include "app/classic/TForm1.h"
#include "app/duplicate/DuplicateWindow.h"
#include "app/libre/LibreWindow.h"
#include "dict/PlayerLists.h"
#include "dict/WordListBuilder.h"
#include "duplicate/Sheet.h"
#include "libre/Record.h"
#include "testing/Files.h"
#include "testing/PlayedDuplicate.h"
#include "testing/PlayedGame.h"
#include "testing/ScriptedPorts.h"
#include "testing/WordLists.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using testing_support::writeFile;

// The games are played with these words and the window is given the same ones, so the best moves
// found in a review can be compared with those of the played game. The list is loaded on the first
// call and kept.
std::shared_ptr<const dict::Lexicon> gameWords() {
    static const std::shared_ptr<const dict::Lexicon> words =
        dict::Lexicon::fromFolder(testing_support::gameOs());
    return words;
}

// The order of the members matters. The store takes its path from the folder, so the folder comes
// first. The window comes last and is destroyed first, while its files still exist.
struct GamesWindowFixture : ::testing::Test {
    QTemporaryDir dir;
    coach::RecordStore store{dir.path()};
    std::unique_ptr<app::GamesWindow> window;

    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Records have to be saved before this call, since the list is read when the window opens. It
    // returns once that reading is over.
    void open() {
        window = std::make_unique<app::GamesWindow>(store, [] { return gameWords(); });
        // The spy is in place before show(), so no signal is missed. The count is looked at before
        // waiting, because wait() sees only what is emitted after it starts.
        QSignalSpy listed(window.get(), &app::GamesWindow::listLoaded);
        window->show();
        ASSERT_TRUE(listed.count() > 0 || listed.wait(60000));
    }
    // A label that is not found gives a text that no expectation looks for, so the test fails with
    // a readable message and does not crash on a null pointer.
    QString label(const char* name) {
        auto* l = window->findChild<QLabel*>(QString::fromLatin1(name));
        return l ? l->text() : QStringLiteral("<none>");
    }
    // Asks the window first and waits only if the lists are not there yet. If the signal had
    // already gone, a spy made now would wait the whole minute for nothing.
    void waitForBest() {
        if (window->bestReady())
            return;
        QSignalSpy ready(window.get(), &app::GamesWindow::reviewReady);
        ASSERT_TRUE(ready.wait(60000));
    }
    // Keys go to the list and not to the window, so the tests also prove that Left, Right, Home
    // and End step through the game although the table has the keyboard. Down still moves from one
    // game to the next.
    void key(Qt::Key k) {
        // Whatever has the keyboard in the window: the list of games here.
        QTest::keyClick(window->findChild<QTableView*>(QStringLiteral("GamesList")), k);
    }
};

// The start time alone is replaced, at a fixed hour in UTC, so the order by date does not depend
// on the day or the time zone of the run. Moves and scores stay as played.
coach::GameRecord playedOn(QDate day, int moves, const QList<int>& ranks) {
    coach::GameRecord game = testing_support::playGame(*gameWords(), moves, ranks).record;
    game.started = QDateTime(day, QTime(20, 0), Qt::UTC);
    return game;
}

// The records are saved out of order, days 1, 9 and 5, so neither the order of writing nor luck
// can give the expected list.
TEST_F(GamesWindowFixture, ListsNewestFirstSortsAndStepsThroughAGame) {
    ASSERT_EQ(store.save(QStringLiteral("1.jsonl"), playedOn(QDate(2025, 3, 1), 3, {0})),
              QString());
    const coach::GameRecord newest = playedOn(QDate(2025, 3, 9), 8, {0, 3, 1, 6});
    ASSERT_EQ(store.save(QStringLiteral("3.jsonl"), newest), QString());
    ASSERT_EQ(store.save(QStringLiteral("2.jsonl"), playedOn(QDate(2025, 3, 5), 5, {2})),
              QString());
    // A lone opening brace is not complete JSON. The file must be counted among the errors and
    // named in the status, without keeping the three good ones from the list.
    ASSERT_TRUE(writeFile(QDir(store.folder()).filePath(QStringLiteral("4.jsonl")), "{\n"));
    open();

    ASSERT_EQ(window->gameCount(), 3);
    EXPECT_EQ(window->listErrors().size(), 1);
    EXPECT_TRUE(label("ListStatus").contains(QStringLiteral("4.jsonl")));
    auto* list = window->findChild<QTableView*>(QStringLiteral("GamesList"));
    // Reads the rows through the view's own model, so the result follows the sorting on screen.
    // The user role holds the date itself, which is cut to its day: 9 March gives "09".
    auto dates = [list] {
        QStringList shown;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            shown << list->model()
                         ->index(row, 0)
                         .data(Qt::UserRole)
                         .toDateTime()
                         .toString(QStringLiteral("dd"));
        return shown;
    };
    EXPECT_EQ(dates(), (QStringList{"09", "05", "01"}));
    // Sorted by score, lowest first: the three-move game, then the five, then the eight.
    list->sortByColumn(2, Qt::AscendingOrder);
    EXPECT_EQ(dates(), (QStringList{"01", "05", "09"}));
    // Back to the newest first. The Down key used later counts on it to reach the game of the 5th.
    list->sortByColumn(0, Qt::DescendingOrder);

    // The newest game opens by itself; the finder's lists follow.
    waitForBest();
    // The pointer is the window's own. After another game is opened the review is asked for again,
    // and this pointer is no longer used.
    const coach::GameReview* review = window->review();
    ASSERT_TRUE(review);
    EXPECT_EQ(review->game.started, newest.started);
    ASSERT_EQ(review->steps.size(), 8);
    EXPECT_TRUE(review->bestListed);
    // Steps count from 0 and the label from 1, so step 0 reads "Coup 1 sur 8".
    EXPECT_EQ(window->step(), 0);
    EXPECT_TRUE(label("Step").startsWith(QStringLiteral("Coup 1 sur 8")));

    key(Qt::Key_Right);
    key(Qt::Key_Right);
    // Two presses from step 0 lead to step 2, the third move.
    EXPECT_EQ(window->step(), 2);
    const coach::ReviewStep& s = review->steps[2];
    EXPECT_TRUE(label("Rack").contains(s.move.rack));
    EXPECT_TRUE(
        label("Totals").contains(QStringLiteral("%1 sur %2").arg(s.scoreSoFar).arg(s.bestSoFar)));
    auto* best = window->findChild<QListWidget*>(QStringLiteral("BestMoves"));
    // The widget has one row for each best move, in the review's order, so row 0 goes with the
    // first of them.
    ASSERT_EQ(best->count(), s.bestMoves.size());
    EXPECT_TRUE(best->item(0)->text().startsWith(s.bestMoves.first().word));
    // Choosing a best move shows its tiles over the board.
    best->setCurrentRow(0);
    EXPECT_FALSE(window->findChild<app::DiagramView*>()->diagram().shown.isEmpty());

    key(Qt::Key_End);
    EXPECT_EQ(window->step(), 7);
    // There is no wrapping round: Right on the last step stays at 7, and Left on the first stays
    // at 0.
    key(Qt::Key_Right);
    EXPECT_EQ(window->step(), 7);
    key(Qt::Key_Home);
    EXPECT_EQ(window->step(), 0);
    key(Qt::Key_Left);
    EXPECT_EQ(window->step(), 0);
    // The tiles of the best move chosen at step 2 must not stay on the board once another step is
    // shown.
    EXPECT_TRUE(window->findChild<app::DiagramView*>()->diagram().shown.isEmpty());

    // The move that lost the most is a click away.
    ASSERT_FALSE(review->worst.isEmpty());
    auto* worst = window->findChild<QPushButton*>(QStringLiteral("Worst1"));
    ASSERT_TRUE(worst);
    worst->click();
    // The button leads to the first entry of worst, which holds indexes into steps and not move
    // numbers.
    EXPECT_EQ(window->step(), review->worst.first());
    EXPECT_TRUE(label("Lost").contains(QString::number(review->steps[window->step()].lost)));
    auto* moves = window->findChild<QTableWidget*>(QStringLiteral("Moves"));
    EXPECT_EQ(moves->rowCount(), 8);
    // The table's rows run in step with the review, so the row of the current step is the one that
    // carries the flag.
    EXPECT_TRUE(moves->item(window->step(), 0)->text().contains(QStringLiteral("⚑")));

    // Another game from the list, by the list's own keys.
    key(Qt::Key_Down);
    // The key changes the row and the game follows with the signal, so the new review is read
    // after the wait. Its five steps show that it is the game of the 5th.
    QSignalSpy opened(window.get(), &app::GamesWindow::gameOpened);
    ASSERT_TRUE(opened.wait(60000));
    EXPECT_EQ(window->review()->steps.size(), 5);

    // Its report.
    waitForBest();
    const QString out = dir.filePath(QStringLiteral("partie.html"));
    EXPECT_EQ(window->exportTo(out), QString());
    EXPECT_TRUE(testing_support::readAll(out).contains("<table class=\"moves\""));
    // And on a printer (here one that prints to a file).
    QPrinter printer(QPrinter::HighResolution);
    // PDF output needs no real printer, and the result can be checked by the mark that opens every
    // PDF file.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    window->printTo(printer);
    EXPECT_TRUE(
        testing_support::readAll(dir.filePath(QStringLiteral("printed.pdf"))).startsWith("%PDF-"));
}

TEST_F(GamesWindowFixture, ADuplicateGameIsListedBesideTheClassicAndReviewedAgainstItsTops) {
    ASSERT_EQ(store.save(QStringLiteral("c.jsonl"), playedOn(QDate(2025, 3, 1), 3, {0})),
              QString());
    // The arguments come back in what the window shows: game number 3 in the title, and five
    // turns.
    const auto played = testing_support::playDuplicate(gameWords(), 3, 5);
    ASSERT_EQ(played.record.turns.size(), 5);
    // Duplicate records have their own folder, found from the data folder and not from the classic
    // store's folder. The window has to gather both kinds.
    const duplicate::RecordFolder folder(store.dataFolder());
    ASSERT_EQ(folder.save(QStringLiteral("d.jsonl"), played.record), QString());
    open();

    ASSERT_EQ(window->gameCount(), 2);
    EXPECT_TRUE(window->listErrors().isEmpty());
    auto* list = window->findChild<QTableView*>(QStringLiteral("GamesList"));
    // Newest first; the duplicate game unfinished, and marked so.
    EXPECT_EQ(list->model()->index(0, 1).data().toString(), QStringLiteral("Duplicate n° 3 …"));
    EXPECT_EQ(list->model()->index(1, 1).data().toString(), QStringLiteral("Classique"));
    // An unfinished game is marked twice, by the "…" after its name and by italics. The finished
    // look of the classic row proves that the font is set row by row.
    EXPECT_TRUE(list->model()->index(0, 0).data(Qt::FontRole).value<QFont>().italic());
    EXPECT_FALSE(list->model()->index(1, 0).data(Qt::FontRole).value<QFont>().italic());
    EXPECT_TRUE(label("ListStatus").contains(QStringLiteral("inachevées")));
    EXPECT_EQ(list->model()->index(0, 2).data().toInt(), played.record.score);

    waitForBest();
    const coach::GameReview* review = window->review();
    ASSERT_TRUE(review);
    ASSERT_TRUE(review->game.duplicate);
    // A duplicate game is reviewed under the club rules, so the finder's lists are made with them
    // as well.
    EXPECT_EQ(review->rules, move::Rules::club());
    ASSERT_EQ(review->steps.size(), 5);
    EXPECT_TRUE(label("Step").startsWith(QStringLiteral("Tour 1 sur 5")));
    EXPECT_TRUE(label("GameTitle").contains(QStringLiteral("des tops")));
    auto* best = window->findChild<QListWidget*>(QStringLiteral("BestMoves"));
    auto* moves = window->findChild<QTableWidget*>(QStringLiteral("Moves"));
    // The same column carries another heading according to the kind of game: here it is the top.
    EXPECT_EQ(moves->horizontalHeaderItem(4)->text(), QStringLiteral("Top"));
    // Turn by turn: your answer, the top, the finder's best under club rules first.
    const char* answers[] = {"", "pas de réponse", "", "refusé : ZZZZ H8", ""};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // The Right key at the end of each round keeps the window in step with i. The fifth press
        // finds no further turn, which is why step 4 is still expected after the loop.
        EXPECT_EQ(window->step(), i);
        const coach::ReviewStep& s = review->steps[i];
        const duplicate::Turn& t = played.record.turns[i];
        EXPECT_TRUE(label("Rack").contains(t.draw));
        EXPECT_TRUE(label("Played").contains(QStringLiteral("Top : %1").arg(t.top.word)));
        // An empty entry means that this turn's answer has no special wording to look for.
        if (*answers[i]) {
            EXPECT_TRUE(label("Played").contains(QString::fromUtf8(answers[i])));
        }
        // Green only for the top found; a refused answer never.
        const QString colour = window->findChild<QLabel*>(QStringLiteral("Played"))->styleSheet();
        // The equality works both ways: green must appear when the top was found with a legal
        // answer, and must be absent in the other cases.
        EXPECT_EQ(colour.contains(QStringLiteral("#00ff00")), s.lost == 0 && s.move.answerLegal)
            << colour.toStdString();
        ASSERT_GE(best->count(), 1);
        EXPECT_TRUE(best->item(0)->text().startsWith(played.finderFirst[i].word));
        // The loss is counted against the top. With a top of 30 points and an answer worth 22, it
        // is 8.
        EXPECT_EQ(s.lost, t.top.points - played.answerPoints[i]);
        EXPECT_TRUE(label("Totals").contains(
            QStringLiteral("%1 sur %2 au top").arg(s.scoreSoFar).arg(s.bestSoFar)));
        // The board shows the top laid, its tiles marked.
        EXPECT_EQ(window->findChild<app::DiagramView*>()->diagram().marked.size(), s.laid.size());
        // Each tile that the top lays is marked on the board, and the tiles there before the turn
        // are not counted.
        EXPECT_EQ(s.laid.size(), t.topTiles.size());
        key(Qt::Key_Right);
    }
    EXPECT_EQ(window->step(), 4);
    key(Qt::Key_Home);
    EXPECT_EQ(window->step(), 0);

    // The costliest turn (an answer missing) is a click away.
    ASSERT_FALSE(review->worst.isEmpty());
    window->findChild<QPushButton*>(QStringLiteral("Worst1"))->click();
    EXPECT_EQ(window->step(), review->worst.first());
    EXPECT_TRUE(label("Lost").contains(QString::number(review->steps[window->step()].lost)));

    const QString out = dir.filePath(QStringLiteral("duplicate.html"));
    EXPECT_EQ(window->exportTo(out), QString());
    EXPECT_TRUE(QString::fromUtf8(testing_support::readAll(out))
                    .contains(QStringLiteral("Duplicate n° 3")));

    // Its club sheet as CSV; an unfinished game cannot be played again.
    auto* sheet = window->findChild<QPushButton*>(QStringLiteral("ExportSheet"));
    auto* replay = window->findChild<QPushButton*>(QStringLiteral("ReplayGame"));
    ASSERT_TRUE(sheet && replay);
    // Both buttons exist for a duplicate game, but an unfinished one leaves the replay button
    // disabled.
    EXPECT_TRUE(sheet->isVisible() && sheet->isEnabled());
    const QString csv = dir.filePath(QStringLiteral("feuille.csv"));
    EXPECT_EQ(window->exportSheetTo(csv), QString());
    // The expected sheet comes from the record in memory and the exported one from the record read
    // back from disk, so equal bytes also show that saving and loading lost nothing the sheet
    // uses.
    EXPECT_EQ(testing_support::readAll(csv), duplicate::sheetCsv(played.record));
    EXPECT_FALSE(window->canReplay());
    EXPECT_FALSE(replay->isEnabled());
    // A classic game has neither.
    key(Qt::Key_Down);
    QSignalSpy opened(window.get(), &app::GamesWindow::gameOpened);
    // The game may have opened by now or may still be on its way, so both cases are accepted
    // before the review is read.
    ASSERT_TRUE(opened.count() > 0 || opened.wait(60000));
    EXPECT_FALSE(window->review()->game.duplicate);
    // For a classic game the two buttons are hidden, not just disabled.
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_FALSE(replay->isVisible());
}

TEST_F(GamesWindowFixture, AFinishedNumberedGameIsPlayedAgainFromItsFirstDraw) {
    auto played = testing_support::playDuplicate(gameWords(), 7, 2);
    // The helper leaves the game unfinished. Setting its end by hand is enough to make it
    // replayable, even after two turns.
    played.record.end = duplicate::Game::End::Tiles;
    const duplicate::RecordFolder folder(store.dataFolder());
    ASSERT_EQ(folder.save(QStringLiteral("d.jsonl"), played.record), QString());
    open();
    QSignalSpy opened(window.get(), &app::GamesWindow::gameOpened);
    // The newest game opens by itself after the listing, so the review may be there before the spy
    // is.
    ASSERT_TRUE(window->review() || opened.wait(60000));
    ASSERT_TRUE(window->canReplay());
    QSignalSpy replay(window.get(), &app::GamesWindow::replayRequested);
    window->findChild<QPushButton*>(QStringLiteral("ReplayGame"))->click();
    ASSERT_EQ(replay.count(), 1);
    // The signal carries what a new game needs to repeat the draws: the number first, then the
    // draw rule as an integer.
    EXPECT_EQ(replay.at(0).at(0).value<std::uint32_t>(), 7u);
    EXPECT_EQ(replay.at(0).at(1).toInt(), int(played.record.drawRule));
}

// The old format is made from a current record: its racks are emptied, then the text is changed so
// that it says version 1 and has no rack field.
TEST_F(GamesWindowFixture, AnOldRecordShowsItsStoredBestWithoutAList) {
    coach::GameRecord old = playedOn(QDate(2024, 6, 1), 3, {1});
    // With the rack empty, each move holds the same piece of text, which one plain replacement can
    // then remove.
    for (coach::MoveRecord& m : old.moves)
        m.rack.clear();
    QByteArray text = coach::toJsonLines(old);
    text.replace("\"version\":2", "\"version\":1").replace("\"rack\":\"\",", "");
    // The file is written directly and not through the store, so its folder has to be made first.
    ASSERT_TRUE(QDir().mkpath(store.folder()));
    ASSERT_TRUE(writeFile(QDir(store.folder()).filePath(QStringLiteral("old.jsonl")), text));
    open();
    waitForBest();
    ASSERT_TRUE(window->review());
    // This also guards the replacements above: if the text had not matched, the version would
    // still be 2.
    EXPECT_EQ(window->review()->game.version, 1);
    auto* best = window->findChild<QListWidget*>(QStringLiteral("BestMoves"));
    ASSERT_GE(best->count(), 1);
    // Without racks the finder has nothing to search with, so the first row shows the points kept
    // in the record itself.
    EXPECT_TRUE(best->item(0)->text().contains(
        QString::number(window->review()->steps[0].move.bestPoints)));
    EXPECT_TRUE(best->item(1)->text().contains(QStringLiteral("sans ses tirages")));
}

// A game names the list it was played with; its review finds the best moves with that list while
// it is there, and says so when it is gone.
TEST_F(GamesWindowFixture, AGameIsReviewedWithItsOwnListAndSaysWhenItIsGone) {
    // The imported lists live in the data folder: here, the test's own.
    struct DataFolder {
        // The value is taken when the object is built, before the variable is changed. The
        // destructor puts it back even when an ASSERT leaves the test early, so later tests do not
        // inherit this folder.
        QByteArray before = qgetenv("BRIVANE_DATA_DIR");
        ~DataFolder() { qputenv("BRIVANE_DATA_DIR", before); }
    } restored;
    qputenv("BRIVANE_DATA_DIR", dir.path().toUtf8());
    // A list of one's own that knows two-letter words only.
    dict::WordLists small;
    // With nothing but two-letter words in this list, a longer best move can only come from
    // another list. Both halves of the test rest on that.
    small.byLength[2] = {"AI", "AN", "AS", "EN", "ES", "ET", "IL", "IN",
                         "LA", "LE", "NE", "SE", "SI", "TA", "TE", "UN"};
    QString error;
    // The writer is given the parent of the folder that playerListFolder() names, so the files
    // land where the window looks for this list.
    ASSERT_TRUE(dict::writeWordLists(
        small, QFileInfo(dict::playerListFolder(dir.path(), QStringLiteral("Petite"))).path(),
        &error))
        << error.toStdString();
    // Both games are really played with the full list, and the name is changed afterwards. That
    // name alone decides which list the review uses.
    coach::GameRecord there = playedOn(QDate(2025, 3, 1), 4, {0});
    there.wordList = QStringLiteral("Petite");
    coach::GameRecord gone = playedOn(QDate(2025, 3, 9), 4, {0});
    gone.wordList = QStringLiteral("Disparue");
    ASSERT_EQ(store.save(QStringLiteral("1.jsonl"), there), QString());
    ASSERT_EQ(store.save(QStringLiteral("2.jsonl"), gone), QString());
    open();

    // The newest first: its list is gone, the list in use (the game's own) serves.
    waitForBest();
    EXPECT_TRUE(label("GameTitle")
                    .contains(QStringLiteral(
                        "liste « Disparue », qui n'est plus là : meilleurs coups selon la liste "
                        "en service")))
        << label("GameTitle").toStdString();
    // One word of three letters or more is enough to prove that the list in use served in place of
    // the lost one.
    bool longer = false;
    for (const coach::ReviewStep& step : window->review()->steps)
        for (const core::Move& m : step.bestMoves)
            longer = longer || m.word.size() > 2;
    EXPECT_TRUE(longer);

    // The spy is made before the row is opened, since a reviewReady from the first game would
    // prove nothing. Row 1 is the older game, whose list exists.
    QSignalSpy ready(window.get(), &app::GamesWindow::reviewReady);
    window->openRow(1);
    ASSERT_TRUE(ready.wait(60000));
    // The title must end with the list's name, so no remark about a missing list may follow it.
    EXPECT_TRUE(label("GameTitle").endsWith(QStringLiteral("— liste « Petite »")))
        << label("GameTitle").toStdString();
    for (const coach::ReviewStep& step : window->review()->steps)
        for (const core::Move& m : step.bestMoves)
            EXPECT_EQ(m.word.size(), 2) << m.word.toStdString();
}

TEST_F(GamesWindowFixture, AGameAgainstTheComputerIsListedAndReviewedTurnByTurnByTheExpert) {
    ASSERT_EQ(store.save(QStringLiteral("c.jsonl"), playedOn(QDate(2025, 3, 1), 3, {0})),
              QString());
    // Four turns each: the player passes once, then plays the top; the club level replies.
    libre::Game game(gameWords());
    // Seat 0 is the player and seat 1 the computer at club level. The checks below rely on that
    // order for the scores, the names and the losses.
    game.start(21, {libre::Seat{}, libre::Seat{false, libre::Level::Club}});
    // The pass on the first turn gives the review a costly mistake, to be found again through the
    // first flag.
    game.pass();
    game.playComputers();
    // The loop would stop early if the turn did not come back to the player. The count below then
    // fails: one pass and three moves, each with a reply, make 8 turns.
    for (int i = 0; i < 3 && game.humanToPlay(); ++i) {
        // The player's words come from a computer choosing for the same situation. toMove() turns
        // its choice into the word and coordinate that play() takes.
        const libre::Choice c =
            libre::Computer(libre::Level::Club, 1, *gameWords(), nullptr).choose(game.situation());
        ASSERT_EQ(c.kind, libre::Choice::Kind::Move);
        const core::Move m = finder::Finder::toMove(c.play);
        game.play(m.word, core::coordinateText(m.col, m.row, m.horizontal));
        game.playComputers();
    }
    ASSERT_EQ(game.turnsPlayed(), 8);
    const QString folder = libre::recordFolder(store.dataFolder());
    // Nothing has been saved for this kind of game, so the folder is made here before the file is
    // written by hand.
    ASSERT_TRUE(QDir().mkpath(folder));
    const QDateTime started(QDate(2025, 3, 9), QTime(20, 0), Qt::UTC);
    ASSERT_TRUE(writeFile(QDir(folder).filePath(QStringLiteral("l.jsonl")),
                          libre::toJsonLines(game, started)));
    open();

    ASSERT_EQ(window->gameCount(), 2);
    EXPECT_TRUE(window->listErrors().isEmpty()) << window->listErrors().join(u'\n').toStdString();
    auto* list = window->findChild<QTableView*>(QStringLiteral("GamesList"));
    EXPECT_EQ(list->model()->index(0, 1).data().toString(),
              QStringLiteral("Libre contre l'ordinateur (club) …"));
    EXPECT_EQ(list->model()->index(0, 2).data().toInt(), game.scores()[0]);
    // The spread is the player's score less the computer's. A lead is shown with its sign, 32 as
    // "+32", while a negative number already has one and zero stays "0".
    const int spread = game.scores()[0] - game.scores()[1];
    EXPECT_EQ(list->model()->index(0, 3).data().toString(),
              spread > 0 ? QStringLiteral("+%1").arg(spread) : QString::number(spread));
    const QString tip = list->model()->index(0, 1).data(Qt::ToolTipRole).toString();
    EXPECT_TRUE(tip.contains(QStringLiteral("8 tours, en cours")) &&
                tip.contains(QStringLiteral("liste du jeu")))
        << tip.toStdString();

    waitForBest();
    const coach::GameReview* review = window->review();
    ASSERT_TRUE(review && review->game.libre);
    ASSERT_EQ(review->steps.size(), 8);
    EXPECT_TRUE(
        label("GameTitle").contains(QStringLiteral("libre contre l'ordinateur (club) n° 21")))
        << label("GameTitle").toStdString();
    EXPECT_TRUE(label("GameTitle").endsWith(QStringLiteral("— liste du jeu")));
    auto* best = window->findChild<QListWidget*>(QStringLiteral("BestMoves"));
    auto* moves = window->findChild<QTableWidget*>(QStringLiteral("Moves"));
    EXPECT_EQ(moves->horizontalHeaderItem(4)->text(), QStringLiteral("Selon l'expert"));
    // The leave values the window weighs with: the game folder's.
    const auto leaves =
        libre::Leaves::load(QDir::current().filePath(QString::fromLatin1(libre::LeavesFileName)));
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(window->step(), i);
        const coach::ReviewStep& s = review->steps[i];
        const libre::Turn& t = game.turns()[i];
        // Every seat's turn, the player's and the computer's, each judged from its position.
        EXPECT_TRUE(label("Step").startsWith(
            QStringLiteral("Tour %1 sur 8 — %2")
                .arg(i + 1)
                .arg(t.seat == 0 ? QStringLiteral("Vous") : QStringLiteral("Club"))))
            << label("Step").toStdString();
        EXPECT_TRUE(label("Rack").contains(t.rack));
        // The test rebuilds the position as it stood before the turn, from the step's board and
        // blanks and the turn's rack and bag. It then has it judged with the leave values loaded
        // above. The window must reach the very same loss.
        const libre::Situation at = libre::situationOf(s.before, s.blanks, t.rack, t.bag, 1);
        const libre::Assessment expected = libre::assess(*gameWords(), leaves, at, &t);
        ASSERT_TRUE(s.expert);
        EXPECT_DOUBLE_EQ(s.expert->loss(), expected.loss());
        // The champion's win chances may follow on the player's turns (below).
        EXPECT_TRUE(label("Lost").startsWith(libre::verdictText(expected).toHtmlEscaped()))
            << label("Lost").toStdString();
        ASSERT_GE(best->count(), 1);
        EXPECT_EQ(best->item(0)->text(), libre::weighedText(expected.best.front()));
        // The expert's loss is rounded to whole points for the player, 7.6 giving 8. For the
        // computer's turns it counts as 0, whatever the verdict says.
        EXPECT_EQ(s.lost, t.seat == 0 ? int(std::lround(expected.loss())) : 0);
        key(Qt::Key_Right);
    }
    // The pass gave away the most: the first of the costliest.
    ASSERT_FALSE(review->worst.isEmpty());
    window->findChild<QPushButton*>(QStringLiteral("Worst1"))->click();
    EXPECT_EQ(window->step(), review->worst.first());
    // The computer's turns lose nothing in the totals, so the costliest one must be the player's.
    EXPECT_EQ(review->steps[window->step()].move.seat, 0);

    // Then the champion weighs the player's turns, off the interface thread: the flags follow
    // the win chance lost, and each turn says it as the coach did during the game.
    if (!window->chancesReady()) {
        QSignalSpy found(window.get(), &app::GamesWindow::chancesFound);
        ASSERT_TRUE(found.wait(120000));
    }
    // The review is fetched again after the wait. From now on worst is ordered by the win chance
    // lost and no longer by points.
    review = window->review();
    ASSERT_TRUE(review->byChance);
    // (coach's LibreReviewTest checks the figures themselves against a run of their own.)
    for (qsizetype k = 1; k < review->worst.size(); ++k)
        EXPECT_GE(review->steps[review->worst[k - 1]].chances->lost(),
                  review->steps[review->worst[k]].chances->lost());
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const coach::ReviewStep& s = review->steps[i];
        // The chances exist for the player's turns and must be absent from the computer's, so the
        // rest of the loop skips those.
        ASSERT_EQ(s.chances.has_value(), s.move.seat == 0);
        if (!s.chances)
            continue;
        EXPECT_TRUE(s.chances->line.contains(QStringLiteral("de chances de gagner")))
            << s.chances->line.toStdString();
        // goTo() shows the step again now that its chances are known. The label then has the
        // verdict, a line break, and the chances escaped as HTML.
        window->goTo(i);
        EXPECT_TRUE(
            label("Lost").endsWith(QStringLiteral("<br>") + s.chances->line.toHtmlEscaped()))
            << label("Lost").toStdString();
        // The loss is rounded to a whole percentage: 12.4 ends the cell with "−12 %". arg() fills
        // %1 and leaves the final percent sign, which no digit follows.
        EXPECT_TRUE(moves->item(i, 5)->text().endsWith(
            QStringLiteral(" ; −%1 %").arg(std::lround(s.chances->lost()))));
    }
    // The flags may be empty once they follow the chances, so the button's text is checked when
    // there is a first entry.
    if (!review->worst.isEmpty()) {
        const coach::ReviewStep& w = review->steps[review->worst.first()];
        EXPECT_EQ(
            window->findChild<QPushButton*>(QStringLiteral("Worst1"))->text(),
            QStringLiteral("⚑ tour %1 : −%2 %").arg(w.number).arg(std::lround(w.chances->lost())));
    }

    const QString out = dir.filePath(QStringLiteral("libre.html"));
    EXPECT_EQ(window->exportTo(out), QString());
    const QString html = QString::fromUtf8(testing_support::readAll(out));
    // The apostrophe may be written as it is or as an entity. Both are right in HTML, so either
    // form passes.
    EXPECT_TRUE(html.contains(QStringLiteral("Libre contre l&#x27;ordinateur (club)")) ||
                html.contains(QStringLiteral("Libre contre l'ordinateur (club)")));
    EXPECT_TRUE(html.contains(QStringLiteral("Vous : passe")));
}

TEST_F(GamesWindowFixture, ManyRecordsAreListedOffTheInterfaceThread) {
    // Small records, many of them: the window shows at once and the list follows.
    const QByteArray one = coach::toJsonLines(playedOn(QDate(2025, 1, 1), 2, {0}));
    ASSERT_TRUE(QDir().mkpath(store.folder()));
    // The same text is written 2000 times under names padded to five digits, from 00000.jsonl to
    // 01999.jsonl, so each is a file of its own.
    for (int i = 0; i < 2000; ++i)
        ASSERT_TRUE(
            writeFile(QDir(store.folder())
                          .filePath(QStringLiteral("%1.jsonl").arg(i, 5, 10, QLatin1Char('0'))),
                      one));
    // open() is not used here, because it waits for the list and would hide whether show()
    // returned before it.
    window = std::make_unique<app::GamesWindow>(store, [] { return gameWords(); });
    QSignalSpy listed(window.get(), &app::GamesWindow::listLoaded);
    window->show();
    // Showing returned before the records were read: they are read elsewhere.
    EXPECT_FALSE(window->listReady());
    EXPECT_TRUE(listed.wait(120000));
    EXPECT_EQ(window->gameCount(), 2000);
    // Its scroll bar shown, the list's columns still fit its default width, « Sept » whole.
    auto* list = window->findChild<QTableView*>(QStringLiteral("GamesList"));
    // The scroll bar takes its width from the columns, so the layout has to settle before anything
    // is measured.
    QApplication::processEvents();
    EXPECT_TRUE(list->verticalScrollBar()->isVisible());
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    const int seven = list->model()->columnCount() - 1;
    // The left edge of the last column plus its width gives its right edge, which must not pass
    // the visible area.
    EXPECT_LE(list->columnViewportPosition(seven) + list->columnWidth(seven),
              list->viewport()->width());
    // The column must also be wide enough for its text in the list's font. Otherwise it could fit
    // by cutting the words short.
    EXPECT_GE(list->columnWidth(seven), list->fontMetrics().horizontalAdvance(
                                            list->model()->index(0, seven).data().toString()));
}

// Text from the files (a file's name, a record's list name quoted in its refusal) is shown as it
// stands: never read as markup that would load a picture from a path.
TEST_F(GamesWindowFixture, NamesFromTheFilesAreShownAsPlainText) {
    ASSERT_EQ(store.save(QStringLiteral("1.jsonl"), playedOn(QDate(2025, 3, 1), 3, {0})),
              QString());
    // The markup is in the file's name, and its content is broken on purpose, so that the status
    // has to quote that name.
    ASSERT_TRUE(
        writeFile(QDir(store.folder()).filePath(QStringLiteral("<img src=pic.png>.jsonl")), "{\n"));
    coach::GameRecord named = playedOn(QDate(2025, 3, 2), 3, {0});
    // This name is refused as a list's name, and the refusal quotes it. The record is written as
    // text, so it is the reading that has to refuse it.
    named.wordList = QStringLiteral("<font size=40>ODS</font>");
    ASSERT_TRUE(writeFile(QDir(store.folder()).filePath(QStringLiteral("2.jsonl")),
                          coach::toJsonLines(named)));
    open();
    // One good record out of three files: the other two are refused, each for its own reason.
    EXPECT_EQ(window->gameCount(), 1);
    auto* status = window->findChild<QLabel*>(QStringLiteral("ListStatus"));
    ASSERT_TRUE(status);
    // A QLabel guesses by default whether its text is markup. The format has to be set to plain
    // text, or a name like the one above would be drawn as a picture.
    EXPECT_EQ(status->textFormat(), Qt::PlainText);
    EXPECT_TRUE(status->text().contains(QStringLiteral("<img src=pic.png>.jsonl")))
        << status->text().toStdString();
    EXPECT_TRUE(status->text().contains(QStringLiteral("liste de mots refusée")))
        << status->text().toStdString();
    // Every label of the window that shows a record's words, the open game's title among them.
    for (const char* name : {"ListStatus", "GameTitle"}) {
        auto* l = window->findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_TRUE(l) << name;
        EXPECT_EQ(l->textFormat(), Qt::PlainText) << name;
    }
}

// Counts in the window agree with their number: « en 1 coup », « un plateau tous les coups ».
TEST_F(GamesWindowFixture, CountsReadAsFrenchWritesThem) {
    ASSERT_EQ(store.save(QStringLiteral("1.jsonl"), playedOn(QDate(2025, 3, 1), 1, {0})),
              QString());
    open();
    ASSERT_EQ(window->gameCount(), 1);
    waitForBest();
    // The comma belongs to the check: "en 1 coups," would not match.
    EXPECT_TRUE(label("GameTitle").contains(QStringLiteral(" en 1 coup,")))
        << label("GameTitle").toStdString();
    auto* every = window->findChild<QSpinBox*>(QStringLiteral("DiagramEvery"));
    ASSERT_TRUE(every);
    every->setValue(1);
    // text() gives the spin box's whole wording. At 1 the number disappears, so the phrase reads «
    // tous les coups », and from 3 it reads "3 coups".
    EXPECT_EQ(every->text(), QStringLiteral("coups"));
    every->setValue(3);
    EXPECT_EQ(every->text(), QStringLiteral("3 coups"));
}

TEST(GamesWindowInGame, F4OpensAndClosesMesParties) {
    QTemporaryDir data;
    // The variable is set before the form is built, so the game works in the temporary folder and
    // not in the player's own data.
    qputenv("BRIVANE_DATA_DIR", data.path().toLocal8Bit());
    testing_support::ScriptedDialogs dialogs;
    app::TForm1 form(dialogs, QString());
    form.show();
    form.activateWindow();
    // Key presses reach the shortcuts of the active window, so the test waits for activation
    // before it sends F4.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The window does not exist until it is first asked for.
    EXPECT_EQ(form.gamesWindow(), nullptr);
    QTest::keyClick(&form, Qt::Key_F4);
    ASSERT_TRUE(form.gamesWindow());
    EXPECT_TRUE(form.gamesWindow()->isVisible());
    EXPECT_EQ(form.gamesWindow()->windowTitle(), QStringLiteral("Mes parties"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.gamesWindow()));
    // Here the key goes to the games window itself, which must answer F4 too, since it has the
    // keyboard once it is open.
    QTest::keyClick(form.gamesWindow(), Qt::Key_F4);
    // Closing hides the window and does not delete it: the form still returns it, and the coach's
    // button below brings it back.
    EXPECT_FALSE(form.gamesWindow()->isVisible());

    // The coach's window has a button for it too.
    form.toggleCoach();
    QPushButton* button = nullptr;
    // The coach's window is a top-level window of its own, so it is searched for by object name
    // among all of them.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("CoachWindow"))
            button = w->findChild<QPushButton*>(QStringLiteral("GamesButton"));
    ASSERT_TRUE(button);
    button->click();
    EXPECT_TRUE(form.gamesWindow()->isVisible());
    form.toggleCoach();
}

} // namespace

int main(int argc, char** argv) {
    // The test written after this function runs as well: TEST registers its case during static
    // initialization, before main() starts.
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// A game that ends in another window while « Mes parties » is open: its row is read again, not
// left as it was listed (« 32 % », in italics).
TEST(GamesWindowInGame, AGameFinishedElsewhereIsListedAsItNowStands) {
    QTemporaryDir data;
    qputenv("BRIVANE_DATA_DIR", data.path().toLocal8Bit());
    testing_support::ScriptedDialogs dialogs;
    app::TForm1 form(dialogs, QString());
    form.show();
    form.toggleGames();
    ASSERT_TRUE(form.gamesWindow());
    QSignalSpy listed(form.gamesWindow(), &app::GamesWindow::listLoaded);
    ASSERT_TRUE(listed.count() > 0 || listed.wait(60000));
    // The count is taken as it stands and the later checks are made against it, so nothing is
    // assumed about what the folder held at the start.
    const int before = form.gamesWindow()->gameCount();
    // The windows opened ask for a new game: turned down, whatever asks.
    QTimer decline;
    QObject::connect(&decline, &QTimer::timeout, [] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            modal->reject();
        // A second pass over the top-level windows catches visible modal dialogs that are not the
        // active one.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->isModal())
                d->reject();
    });
    // The timer must be running before the next window is opened, since nothing after that call
    // could dismiss its dialog.
    decline.start(20);
    form.openDuplicate();
    ASSERT_TRUE(form.duplicateWindow());
    // The record of the game that ended, then the window's word that it did.
    coach::RecordStore store(data.path());
    ASSERT_EQ(store.save(QStringLiteral("fini.jsonl"), playedOn(QDate(2025, 4, 1), 2, {0})),
              QString());
    // Earlier readings are forgotten, so the count below speaks of the one that the signal sets
    // off.
    listed.clear();
    // The signal is sent by hand, which spares playing a whole game. The record is saved first,
    // because the list is read again as a result of this signal.
    emit form.duplicateWindow()->gameFinished(QStringLiteral("fini.jsonl"), 100);
    ASSERT_TRUE(listed.count() > 0 || listed.wait(60000));
    EXPECT_EQ(form.gamesWindow()->gameCount(), before + 1);
    form.openMode(QStringLiteral("libre"));
    ASSERT_TRUE(form.libreWindow());
    // The same is asked of the other window, whose signal carries the file's name alone. A second
    // record brings the count to two more than at the start.
    ASSERT_EQ(store.save(QStringLiteral("fini2.jsonl"), playedOn(QDate(2025, 4, 2), 2, {0})),
              QString());
    listed.clear();
    emit form.libreWindow()->gameFinished(QStringLiteral("fini2.jsonl"));
    ASSERT_TRUE(listed.count() > 0 || listed.wait(60000));
    EXPECT_EQ(form.gamesWindow()->gameCount(), before + 2);
}
