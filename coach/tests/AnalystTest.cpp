// The analyst hands the coach each event in order, with the moves of the right position, however
// the finder's runs finish.
#include "coach/Analyst.h"

#include "game/LetterTable.h"
#include "testing/WordLists.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

move::Position firstMove(const QString& rack) {
    move::Position pos;
    for (auto& column : pos.SG)
        column.fill(QLatin1Char(' '));
    pos.letterTable = game::standardLetterTable();
    pos.firstMove = true;
    pos.rack = rack;
    return pos;
}

struct AnalystFixture : ::testing::Test {
    QTemporaryDir records;
    coach::Coach coach{coach::RecordStore(records.path())};
};

TEST_F(AnalystFixture, APositionLeftBehindGivesWayToTheNewOne) {
    coach::Analyst analyst(coach, testing_support::fixtureOs());
    coach.newGame();
    // ZOO would make 24; the rack that replaces it makes at most RUE, 6.
    analyst.positionNow(firstMove(QStringLiteral("ZOOABCD")), {});
    analyst.positionNow(firstMove(QStringLiteral("RUEAAAA")), {});
    analyst.settle();
    EXPECT_EQ(coach.pressHint(), QStringLiteral("Le meilleur coup rapporte 6 points."));
}

TEST_F(AnalystFixture, AMoveIsJudgedAgainstThePositionItWasPlayedFrom) {
    coach::Analyst analyst(coach, testing_support::fixtureOs());
    coach.newGame();
    analyst.positionNow(firstMove(QStringLiteral("ZOORUEX")), {});
    // Played at once, before the finder may have answered: the coach still gets that list.
    analyst.moveCommitted(
        core::Move{QStringLiteral("RUE"), 8, 8, true, 6, 3, QStringLiteral("RUE")},
        QStringLiteral("RUE"));
    move::Position after = firstMove(QStringLiteral("ZOOXAAA"));
    after.firstMove = false;
    after.SG[8][8] = QLatin1Char('R');
    after.SG[9][8] = QLatin1Char('U');
    after.SG[10][8] = QLatin1Char('E');
    analyst.positionNow(after, {});
    analyst.settle();
    EXPECT_TRUE(analyst.settled());
    EXPECT_TRUE(coach.stateBlock().startsWith(
        QStringLiteral("last: 6 RUE 8 8 h | best: 24 EUX 6 8 h | 25%")))
        << coach.stateBlock().toStdString();
    // The record keeps the whole rack the move was played from, for a later review.
    ASSERT_EQ(coach.currentGame().moves.size(), 1);
    EXPECT_EQ(coach.currentGame().moves[0].rack, QStringLiteral("ZOORUEX"));
}

TEST_F(AnalystFixture, WithoutWordListsEveryPositionIsUnavailable) {
    QTemporaryDir empty;
    coach::Analyst analyst(coach, empty.path());
    coach.newGame();
    analyst.positionNow(firstMove(QStringLiteral("ZOORUEX")), {});
    analyst.moveCommitted(
        core::Move{QStringLiteral("RUE"), 8, 8, true, 6, 3, QStringLiteral("RUE")},
        QStringLiteral("RUE"));
    analyst.settle();
    // The move counts as the best of its position: nothing to compare it with.
    EXPECT_TRUE(coach.stateBlock().startsWith(QStringLiteral("last: 6 RUE 8 8 h | best: 6 RUE")))
        << coach.stateBlock().toStdString();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
