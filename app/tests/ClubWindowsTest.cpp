// « Arbitrage » and the duplicate window's « Rejoindre une partie de club », against the real
// server the arbiter's window starts itself: a session of two turns with two joined windows (one
// answer typed, one laid on the board and changed after it was sent) and a paper player's slip;
// the tops, the rankings, the results sheet, and the session in each player's records.
#include "app/club/ArbiterWindow.h"
#include "app/duplicate/DuplicateWindow.h"
#include "clubclient/Played.h"
#include "coach/Review.h"
#include "duplicate/Tiles.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using Phase = clubclient::Player::Phase;

// Plays one club session from end to end between an arbiter's window, which starts the server, and
// two duplicate windows that connect to it. What one window does reaches the others through the
// server, so nearly every action is followed by a wait on the state it should cause elsewhere. The
// order matters: create the session, join, start a turn, offer the draw, answer, ring the bell,
// and only after the last turn save the results and end. The windows have separate data folders,
// declared before them so that they outlive them.
struct Club : ::testing::Test {
    QTemporaryDir data;
    QTemporaryDir annData;
    QTemporaryDir bobData;
    app::ArbiterWindow arbiter{QStringLiteral(BRIVANE_CLUB), data.path()};
    // The two windows load their word lists separately, and both loads are waited for in SetUp().
    app::DuplicateWindow ann{app::DuplicateWindow::buildLexicon(QStringLiteral(BRIVANE_FIXTURE_OS)),
                             annData.path()};
    app::DuplicateWindow bob{app::DuplicateWindow::buildLexicon(QStringLiteral(BRIVANE_FIXTURE_OS)),
                             bobData.path()};

    void SetUp() override {
        // The casts give the three windows one common pointer type, without which the braced list
        // has no type to loop over.
        for (QWidget* w : {static_cast<QWidget*>(&arbiter), static_cast<QWidget*>(&ann),
                           static_cast<QWidget*>(&bob)}) {
            w->show();
            // A fatal failure in SetUp() keeps the test body from running, so the session does not
            // start with a window missing.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        ann.waitUntilReady();
        bob.waitUntilReady();
    }
    // Valid once the server is listening: the session is created with port 0, and the real port is
    // known only then.
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(arbiter.server()->port()); }
    // Runs the event loop while it polls, so sockets and timers go on working. It returns a bool
    // so that the ASSERT stands in the test itself and stops it there.
    static bool wait(const std::function<bool()>& what, int ms = 10000) {
        return QTest::qWaitFor(what, ms);
    }
};

// One long test rather than several, because each stage builds on the session left by the stage
// before.
TEST_F(Club, TwoTurnsWithTwoJoinedWindowsAndAPaperPlayer) {
    clubclient::SessionSettings s;
    s.game = 0;
    s.seconds = 120;
    s.announce = true;
    s.title = QStringLiteral("Jeudi");
    s.group = QStringLiteral("Simultané du Nord");
    arbiter.setSettings(s);
    // Port 0 lets the system choose a free port, so the test does not depend on a fixed one being
    // unused.
    arbiter.createWithOwnServer(QStringLiteral("127.0.0.1:0"));
    // The code arrives once the server is up and has opened the session. Starting a process takes
    // longer than a message, hence the twenty seconds.
    ASSERT_TRUE(wait([&] { return !arbiter.arbiter()->code().isEmpty(); }, 20000))
        << arbiter.statusText().toStdString();
    const QString session = arbiter.arbiter()->session();
    const QString code = arbiter.arbiter()->code();
    EXPECT_EQ(arbiter.codeText(), QStringLiteral("Séance %1 — code %2").arg(session, code));
    EXPECT_TRUE(arbiter.addressText().contains(QStringLiteral("/?session=") + session));
    EXPECT_FALSE(arbiter.qrPixmap().isNull());

    ann.joinClub(address(), session, code, QStringLiteral("Ann"));
    // Bob through « Rejoindre une partie de club » and its dialog (the session typed in lower
    // case).
    QTimer::singleShot(0, &bob, [&] {
        auto* dialog = bob.findChild<QDialog*>(QStringLiteral("DuplicateJoinDialog"));
        ASSERT_TRUE(dialog);
        dialog->findChild<QLineEdit*>(QStringLiteral("JoinAddress"))->setText(address());
        // Typed key by key as a player would, unlike the address and the name, which are simply
        // set.
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("JoinSession")),
                         session.toLower());
        // One digit more than the code has. Bob is still admitted below, so the extra key must not
        // count.
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("JoinCode")),
                         code + QStringLiteral("9"));
        dialog->findChild<QLineEdit*>(QStringLiteral("JoinName"))->setText(QStringLiteral("Bob"));
        dialog->accept();
    });
    // The filling of the dialog is queued before this click, because a dialog that runs its own
    // event loop would keep click() from returning until it closes.
    bob.findChild<QPushButton*>(QStringLiteral("DuplicateJoinClub"))->click();
    // Players are numbered from 1: Ann 1, Bob 2, then Claude 3. The table's rows follow the same
    // order from 0, and a paper slip starts with the number.
    ASSERT_TRUE(wait([&] { return ann.clubPlayer()->number() == 1; }));
    ASSERT_TRUE(wait([&] { return bob.clubPlayer()->number() == 2; }));
    arbiter.addPaperPlayer(QStringLiteral("Claude"));
    ASSERT_TRUE(wait([&] { return arbiter.arbiter()->paperPlayers().contains(3); }));

    // Turn 1.
    arbiter.startOrNext();
    // The arbiter gives the tiles by hand, so the answers below can be written in advance. Both
    // players must be thinking before one of them answers.
    arbiter.offerDraw(QStringLiteral("MAISONS"));
    ASSERT_TRUE(wait([&] { return ann.clubPlayer()->phase() == Phase::Thinking; }));
    ASSERT_TRUE(wait([&] { return bob.clubPlayer()->phase() == Phase::Thinking; }));
    EXPECT_TRUE(ann.moveField()->isEnabled());
    // The clock starts at 120 seconds and may already have ticked, so both 2:00 and 1:59 are
    // accepted.
    EXPECT_TRUE(ann.clockText().startsWith(QStringLiteral("2:")) ||
                ann.clockText().startsWith(QStringLiteral("1:")))
        << ann.clockText().toStdString();

    // Ann types it and presses Enter.
    ann.moveField()->setFocus();
    QTest::keyClicks(ann.moveField(), QStringLiteral("MAISONS H4"));
    QTest::keyClick(ann.moveField(), Qt::Key_Return);
    // Empty until the server has replied to the answer; its content can be read only after this
    // wait.
    ASSERT_TRUE(wait([&] { return ann.clubPlayer()->acknowledged().has_value(); }));
    EXPECT_TRUE(ann.clubPlayer()->acknowledged()->legal);
    // Kept rather than written as a number: the turn's result, the ranking and the saved record
    // must all repeat this score.
    const int annPoints = ann.clubPlayer()->acknowledged()->points;
    ASSERT_TRUE(wait([&] { return ann.clubStatus().contains(QStringLiteral("points")); }))
        << ann.clubStatus().toStdString();

    // The arbiter sees who has answered, never what.
    auto cell = [&](int row, int col) {
        // A cell not filled yet has no item. It reads as an empty string, so the waits can poll
        // the table while it is being built.
        const QTableWidgetItem* item = arbiter.playersTable()->item(row, col);
        return item ? item->text() : QString();
    };
    // Ann's answer must show while Bob's cell still holds a dash, so the two rows are tested in
    // the same condition.
    ASSERT_TRUE(wait([&] { return cell(0, 3) == u"a répondu" && cell(1, 3) == u"—"; }))
        << cell(0, 3).toStdString() << " / " << cell(1, 3).toStdString();
    EXPECT_EQ(cell(0, 1), QStringLiteral("Ann"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("connecté"));
    EXPECT_EQ(cell(2, 2), QStringLiteral("papier"));
    // Goes through all the columns of Ann's row, so her word would be found wherever it appeared.
    for (int c = 0; c < arbiter.playersTable()->columnCount(); ++c)
        EXPECT_FALSE(cell(0, c).contains(QStringLiteral("MAISONS")));

    // Bob lays MAISON on the board from H4, sends it, then adds the S: sent again by itself.
    QTest::mouseClick(bob.boardView(), Qt::LeftButton, {},
                      bob.boardView()->squareRect({4, 8}).center().toPoint());
    // The square clicked is column 4 of row H, given as {4, 8}. The letters run across from there,
    // and the move field follows the board: the letter before the number, H4, means a horizontal
    // move.
    QTest::keyClicks(bob.boardView(), QStringLiteral("MAISON"));
    EXPECT_EQ(bob.moveField()->text(), QStringLiteral("MAISON H4"));
    QTest::keyClick(bob.boardView(), Qt::Key_Return);
    ASSERT_TRUE(wait([&] { return bob.clubPlayer()->acknowledged().has_value(); }));
    // The shorter word is acknowledged first, which makes the next step a change of a sent answer
    // rather than a first one.
    EXPECT_EQ(bob.clubPlayer()->acknowledged()->word, QStringLiteral("MAISON"));
    QTest::keyClicks(bob.boardView(), QStringLiteral("S"));
    // An acknowledgement is already there, so waiting for one would end at once; the word itself
    // has to change.
    ASSERT_TRUE(wait([&] { return bob.clubPlayer()->acknowledged()->word == u"MAISONS"; }));

    // Claude's slip, then its correction.
    EXPECT_FALSE(arbiter.typeSlip(QStringLiteral("MAISONS H4")));
    // The form is right, so the slip is taken and true comes back; that the word is refused is
    // learned later, from the judgement.
    ASSERT_TRUE(arbiter.typeSlip(QStringLiteral("3 ZZZ H8")));
    ASSERT_TRUE(wait([&] { return arbiter.slipJudgement().contains(QStringLiteral("refusé")); }))
        << arbiter.slipJudgement().toStdString();
    // The number before the letter means a vertical move: column 8, from row H down. A second slip
    // for player 3 takes the place of the refused one.
    ASSERT_TRUE(arbiter.typeSlip(QStringLiteral("3 MAISONS 8h")));
    ASSERT_TRUE(wait([&] { return arbiter.slipJudgement().contains(QStringLiteral("points")); }))
        << arbiter.slipJudgement().toStdString();

    // Rung after the three answers have been acknowledged or judged, as it closes the turn for
    // everybody.
    arbiter.ringBell();
    ASSERT_TRUE(wait([&] { return ann.clubTurns().size() == 1 && bob.clubTurns().size() == 1; }));
    ASSERT_TRUE(wait([&] { return arbiter.topsTable()->rowCount() == 1; }));
    // The paper player is ranked with the two connected ones.
    EXPECT_EQ(arbiter.rankingTable()->rowCount(), 3);
    // The group's ranking beside the session's (one session in it here): each player's session.
    ASSERT_TRUE(wait([&] { return arbiter.groupTable()->rowCount() == 3; }));
    EXPECT_FALSE(arbiter.groupTable()->isHidden());
    EXPECT_EQ(arbiter.groupTable()->item(0, 1)->text(), session);
    EXPECT_EQ(arbiter.topsTable()->item(0, 3)->text(), QStringLiteral("3 sur 3"));
    // Pictures of the two windows at the first top, for the README.
    QDir().mkpath(QStringLiteral(BRIVANE_SHOTS));
    arbiter.grab().save(
        QDir(QStringLiteral(BRIVANE_SHOTS)).filePath(QStringLiteral("arbitrage.png")));
    ann.grab().save(
        QDir(QStringLiteral(BRIVANE_SHOTS)).filePath(QStringLiteral("duplicate-club.png")));
    const duplicate::Turn& t1 = ann.clubTurns().back();
    // The score told when the answer was sent and the one counted after the bell must be the same.
    EXPECT_EQ(t1.answer.points, annPoints);
    // Closed between turns; it opens again with the second draw.
    EXPECT_FALSE(ann.moveField()->isEnabled());
    auto* result = ann.findChild<QLabel*>(QStringLiteral("DuplicateTurnResult"));
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->text().startsWith(QStringLiteral("Tour 1 — top : ")))
        << result->text().toStdString();
    EXPECT_TRUE(
        result->text().contains(QStringLiteral("Vous : MAISONS H4 — %1 points").arg(annPoints)))
        << result->text().toStdString();
    QStringList ranking;
    for (int i = 0; i < ann.bestList()->count(); ++i)
        ranking << ann.bestList()->item(i)->text();
    // A heading and one line for each of the three players.
    ASSERT_EQ(ranking.size(), 4) << ranking.join(u'|').toStdString();
    EXPECT_TRUE(ranking[0].startsWith(QStringLiteral("Classement")));
    EXPECT_TRUE(ranking.join(u'|').contains(QStringLiteral("Ann — %1 (").arg(annPoints)));
    EXPECT_TRUE(ranking.join(u'|').contains(QStringLiteral("← vous")));

    // Turn 2: the top's leave and new tiles; nobody answers.
    QString draw = core::without(t1.draw, t1.topTiles).value_or(QString());
    // Completes the leave to seven tiles: a leave of two takes ERTIA, and an empty one takes the
    // whole of ERTIALU.
    draw += QStringLiteral("ERTIALU").left(7 - draw.size());
    arbiter.startOrNext();
    arbiter.offerDraw(draw);
    // Waits for the turn's number, which tells the new turn from the one just closed.
    ASSERT_TRUE(wait([&] { return ann.clubPlayer()->turn().turn == 2; }));
    EXPECT_TRUE(ann.moveField()->isEnabled());
    arbiter.ringBell();
    // A turn without an answer still counts: both windows must list two turns.
    ASSERT_TRUE(wait([&] { return ann.clubTurns().size() == 2 && bob.clubTurns().size() == 2; }));
    ASSERT_TRUE(wait([&] { return arbiter.topsTable()->rowCount() == 2; }));

    // The results sheet, as CSV.
    const QString csv = data.filePath(QStringLiteral("resultats.csv"));
    // An empty string means success, so the wait needs another value to tell « not called back yet
    // » from « saved ». The callback writes here by reference, possibly after saveResults() has
    // returned.
    QString error = QStringLiteral("<pending>");
    arbiter.saveResults(csv, [&](const QString& e) { error = e; });
    ASSERT_TRUE(wait([&] { return error != u"<pending>"; }));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // The header and three players. The header has one column per turn played, here two.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("rang;joueur;nom;tour 1;tour 2;total;écart"));

    // As PDF and HTML too; another suffix is refused.
    for (const char* name : {"resultats.pdf", "resultats.html"}) {
        // Reset before each save, or the result of the one before would end the wait at once.
        error = QStringLiteral("<pending>");
        arbiter.saveResults(data.filePath(QString::fromLatin1(name)),
                            [&](const QString& e) { error = e; });
        ASSERT_TRUE(wait([&] { return error != u"<pending>"; }));
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    }
    QFile pdf(data.filePath(QStringLiteral("resultats.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // The file's first five bytes, which tell a real PDF from a file that merely has the suffix.
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF-"));
    QFile html(data.filePath(QStringLiteral("resultats.html")));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    EXPECT_TRUE(
        QString::fromUtf8(html.readAll()).contains(QStringLiteral("<td class=\"n\">Claude</td>")));
    error = QStringLiteral("<pending>");
    arbiter.saveResults(data.filePath(QStringLiteral("resultats.txt")),
                        [&](const QString& e) { error = e; });
    EXPECT_TRUE(error.contains(QStringLiteral(".html, .pdf ou .csv"))) << error.toStdString();

    arbiter.endSession();
    // The end has to reach Ann's window before her records are read from disk.
    ASSERT_TRUE(wait([&] { return ann.clubPlayer()->phase() == Phase::Ended; }));
    // The session in Ann's records, as a club game with its ranking.
    const QList<duplicate::RecordFolder::Loaded> records =
        duplicate::RecordFolder(annData.path()).readAll();
    ASSERT_EQ(records.size(), 1);
    const duplicate::Record& r = records[0].record;
    ASSERT_TRUE(r.club);
    EXPECT_TRUE(r.finished());
    EXPECT_EQ(r.turns.size(), 2);
    // The second turn had no answer, so the total is still the score of the first.
    EXPECT_EQ(r.score, annPoints);
    EXPECT_EQ(r.club->ranking.size(), 3);
    EXPECT_EQ(r.club->player, 1);
    // An ended session must not be left as a game to resume.
    EXPECT_FALSE(duplicate::RecordFolder(annData.path()).unfinished());
    // The same record is then read as the coach's review sees it: it must be named as a club game
    // and keep its three ranked players.
    const coach::GameRecord game = coach::fromDuplicate(r);
    EXPECT_TRUE(coach::kindText(game).startsWith(QStringLiteral("Club")));
    EXPECT_EQ(game.duplicate->clubRanking.size(), 3);
}

} // namespace

// The fixture builds its windows for the test, so the QApplication must exist before the tests are
// run.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
