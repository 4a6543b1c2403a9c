// « Partie libre » on the small word list of the scenarios: a typed move, pass, exchange,
// « Annuler », the computer's reply named, the hint, and the record written.
#include "app/duplicate/DuplicateWindow.h"
#include "app/libre/LibreCoach.h"
#include "app/libre/LibreWindow.h"

#include "libre/Assess.h"
#include "libre/Record.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct LibreFixture : ::testing::Test {
    QTemporaryDir data;
    app::LibreWindow window{app::DuplicateWindow::buildLexicon(QStringLiteral(BRIVANE_FIXTURE_OS)),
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
    EXPECT_TRUE(window.lastMoveText().startsWith(QStringLiteral("L'ordinateur "))) << window.lastMoveText().toStdString();

    const QString before = game.rack(0);
    window.exchange(before.left(2));
    replies();
    EXPECT_EQ(game.turnsPlayed(), 4);
    EXPECT_EQ(game.turns().at(2).kind, libre::Turn::Kind::Exchange);
    EXPECT_EQ(game.turns().at(2).exchanged, duplicate::sortedTiles(before.left(2)));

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

TEST_F(LibreFixture, TheHintsMoveTypedIsPlayedAndRecorded) {
    libre::Game& game = *window.game();
    // The expert's advice names a move and what it keeps.
    window.hint();
    EXPECT_TRUE(window.hintText().startsWith(QStringLiteral("Conseil : "))) << window.hintText().toStdString();
    const libre::Choice advice = game.advice();
    ASSERT_EQ(advice.kind, libre::Choice::Kind::Move);
    const finder::Move m = finder::Finder::toMove(advice.play);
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
    EXPECT_EQ(record->turns.front().rack, game.turns().front().rack);
}

TEST_F(LibreFixture, TheCoachWeighsEachOfThePlayersTurnsByTheExpertsEquity) {
    libre::Game& game = *window.game();
    // The expert's own move: said to be so.
    const libre::Choice advice = game.advice();
    ASSERT_EQ(advice.kind, libre::Choice::Kind::Move);
    const finder::Move m = finder::Finder::toMove(advice.play);
    window.moveField()->setText(m.word + QLatin1Char(' ') +
                                duplicate::coordinateText(m.col, m.row, m.horizontal));
    window.playEntered();
    EXPECT_TRUE(window.coachText().contains(QStringLiteral("le choix de l'expert"))) << window.coachText().toStdString();
    replies();

    // A pass while moves were there: weighed against the expert's choice, with the numbers the
    // expert gives the position.
    ASSERT_TRUE(game.humanToPlay());
    const libre::Game before = game;
    window.pass();
    const libre::Turn played = before.turns().size() < game.turns().size() ? game.turns().at(before.turnsPlayed()) : libre::Turn{};
    const libre::Assessment expected = libre::assess(before.lexicon(), before.leaves(), before.situation(), &played);
    ASSERT_TRUE(window.coach()->assessment());
    EXPECT_DOUBLE_EQ(window.coach()->assessment()->loss(), expected.loss());
    EXPECT_GT(expected.loss(), 0);
    EXPECT_EQ(window.coachText(), QStringLiteral("Coach : ") + libre::verdictText(expected));
    EXPECT_TRUE(window.coachText().contains(QStringLiteral("L'expert jouait"))) << window.coachText().toStdString();
    EXPECT_TRUE(window.coachText().contains(QStringLiteral(" de mieux — "))) << window.coachText().toStdString();
    replies();
    // « Annuler » takes the word back with the turn.
    window.undo();
    EXPECT_TRUE(window.coachText().isEmpty());
}

namespace {

// The message box named `name` when it is shown.
QMessageBox* shownBox(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->objectName() == name && box->isVisible())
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

TEST(LibreResume, TheUnfinishedGameIsOfferedAndTakenUpOrRefusedUntouched) {
    QTemporaryDir data;
    const auto words = app::DuplicateWindow::buildLexicon(QStringLiteral(BRIVANE_FIXTURE_OS));
    QString fileName;
    QStringList board;
    QString rack;
    QList<int> scores;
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
        if (!QTest::qWaitFor([&] { return asked && shownBox(QStringLiteral("LibreNotResumed")); }, 5000))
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
    EXPECT_TRUE(said.contains(QStringLiteral("ne peut pas être reprise : tour 2 : le sac"))) << said.toStdString();
    EXPECT_EQ(refused.game(), nullptr);
    EXPECT_FALSE(refused.ownsRecord());
    EXPECT_EQ(contentOf(path), text);
}

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QTemporaryDir data;
    qputenv("BRIVANE_DATA_DIR", data.path().toLocal8Bit());
    QApplication::setOrganizationName(QStringLiteral("BrivaneTests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
