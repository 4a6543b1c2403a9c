// The coach fed as the window feeds it: positions' moves, committed moves, hints, game ends.
#include "coach/Coach.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

using core::Move;

const QDateTime Start(QDate(2024, 3, 9), QTime(20, 0), Qt::UTC);

// The first position: the best is worth 30; a seven-tile move exists.
const QList<Move> FirstMoves = {
    {QStringLiteral("CHEVAL"), 4, 8, true, 30, 6, QStringLiteral("CHEVAL")},
    {QStringLiteral("ACHEVaT"), 8, 2, false, 28, 7, QStringLiteral("ACHEV?T")},
    {QStringLiteral("CHEVAL"), 8, 4, false, 28, 6, QStringLiteral("CHEVAL")},
    {QStringLiteral("HALE"), 5, 8, true, 14, 4, QStringLiteral("HALE")},
    {QStringLiteral("LAC"), 7, 8, true, 10, 3, QStringLiteral("LAC")},
    {QStringLiteral("LA"), 8, 8, true, 4, 2, QStringLiteral("LA")}};
const Move PlayedFirst{QStringLiteral("HALE"), 5, 8, true, 14, 4, QStringLiteral("HALE")};
// The second position: the player finds the best, a seven-tile move.
const QList<Move> SecondMoves = {
    {QStringLiteral("ZOnAIRES"), 9, 1, false, 83, 7, QStringLiteral("ZO?AIRS")},
    {QStringLiteral("OSE"), 6, 9, true, 12, 3, QStringLiteral("OSE")}};

class CoachTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString dataFolder() const { return m_dir.path(); }
    coach::RecordStore store() const { return coach::RecordStore(dataFolder()); }

  private:
    QTemporaryDir m_dir;
};

TEST_F(CoachTest, BlockFollowsTheGameMoveByMove) {
    coach::Coach c(store());
    c.newGame(Start);
    EXPECT_EQ(c.stateBlock(),
              QStringLiteral("last: none\n"
                             "game: moves 0 score 0 best 0 | 100% | seven 0/0\n"
                             "unseen: ?2 A9 B2 C2 D3 E15 F2 G2 H2 I8 J1 K1 L5 M3 N6 O6 P2 Q1 R6 "
                             "S6 T6 U6 V2 W1 X1 Y1 Z1"));

    c.setPositionMoves(FirstMoves);
    c.movePlayed(PlayedFirst, QStringLiteral("AEHL"), QStringLiteral("ACEHLV?"), FirstMoves);
    coach::TileCounts unseen = coach::unseenTiles(game::Grid{}, game::Grid{}, QString());
    unseen[5] = 3;
    c.setUnseen(unseen);
    EXPECT_EQ(c.stateBlock().section(u'\n', 0, 1),
              QStringLiteral("last: 14 HALE 5 8 h | best: 30 CHEVAL 4 8 h | 47%\n"
                             "game: moves 1 score 14 best 30 | 47% | seven 0/1"));
    EXPECT_TRUE(c.stateBlock().contains(QStringLiteral(" E3 F2 ")));

    c.setPositionMoves(SecondMoves);
    c.movePlayed(SecondMoves.first(), QStringLiteral("?AIORSZ"), QStringLiteral("?AIORSZ"),
                 SecondMoves);
    EXPECT_EQ(c.stateBlock().section(u'\n', 0, 1),
              QStringLiteral("last: 83 ZOnAIRES 9 1 v | best: 83 ZOnAIRES 9 1 v | 100%\n"
                             "game: moves 2 score 97 best 113 | 86% | seven 1/2"));

    c.newGame(Start.addSecs(600));
    EXPECT_TRUE(c.stateBlock().startsWith(
        QStringLiteral("last: none\ngame: moves 0 score 0 best 0 | 100% | seven 0/0")));
}

TEST_F(CoachTest, ViewShowsYourMoveTheBestTheTopFiveAndTheMissedSeven) {
    coach::Coach c(store());
    c.newGame(Start);
    EXPECT_FALSE(c.view().hasLastMove);
    c.movePlayed(PlayedFirst, QStringLiteral("AEHL"), QStringLiteral("ACEHLV?"), FirstMoves);
    const coach::CoachView v = c.view();
    ASSERT_TRUE(v.hasLastMove);
    EXPECT_EQ(v.yours.text, QStringLiteral("HALE en H5, horizontal : 14 points"));
    EXPECT_EQ(v.best.text, QStringLiteral("CHEVAL en H4, horizontal : 30 points"));
    EXPECT_EQ(v.share, 47);
    EXPECT_TRUE(v.verdict.contains(QStringLiteral("16 points"))) << v.verdict.toStdString();
    // Five words, each once at its best place: CHEVAL in H4 only.
    ASSERT_EQ(v.topMoves.size(), 5);
    EXPECT_EQ(v.topMoves[0].square, QStringLiteral("H4"));
    EXPECT_EQ(v.topMoves[1].word, QStringLiteral("ACHEVaT"));
    EXPECT_EQ(v.topMoves[1].square, QStringLiteral("8B"));
    EXPECT_EQ(v.topMoves[2].word, QStringLiteral("HALE"));
    EXPECT_EQ(v.topMoves[4].word, QStringLiteral("LA"));
    EXPECT_EQ(v.allMoves.size(), FirstMoves.size()); // the full list, a click away
    // What each keeps of the rack ACEHLV?, A–Z then the blank.
    EXPECT_EQ(v.topMoves[0].keeps, QStringLiteral("?"));
    EXPECT_EQ(v.topMoves[2].keeps, QStringLiteral("CV?"));
    EXPECT_EQ(v.yours.keeps, QStringLiteral("CV?"));
    ASSERT_TRUE(v.missedSeven);
    EXPECT_EQ(v.missedSeven->word, QStringLiteral("ACHEVaT"));
    EXPECT_EQ(v.missedSeven->points, 28);
    EXPECT_EQ(v.totals.sevenPossible, 1);

    // Playing the seven-tile move itself misses nothing.
    c.movePlayed(SecondMoves.first(), QStringLiteral("?AIORSZ"), QStringLiteral("?AIORSZ"),
                 SecondMoves);
    EXPECT_FALSE(c.view().missedSeven);
    EXPECT_EQ(c.view().verdict, QStringLiteral("Bravo, c'était le meilleur coup !"));
}

TEST_F(CoachTest, HintRevealsScoreThenWordThenPlaceAndMarksTheGame) {
    coach::Coach c(store());
    c.newGame(Start);
    // Before the finder has answered, a press waits and tells nothing.
    EXPECT_TRUE(c.pressHint().contains(QStringLiteral("je cherche")));
    EXPECT_FALSE(c.currentGame().hintUsed);

    c.setPositionMoves(FirstMoves);
    EXPECT_TRUE(c.view().hintText.isEmpty());
    EXPECT_EQ(c.pressHint(), QStringLiteral("Le meilleur coup rapporte 30 points."));
    EXPECT_EQ(c.pressHint(), QStringLiteral("Le meilleur coup rapporte 30 points : CHEVAL."));
    const QString full = QStringLiteral("Le meilleur coup rapporte 30 points : CHEVAL en H4, "
                                        "horizontal.");
    EXPECT_EQ(c.pressHint(), full);
    EXPECT_EQ(c.pressHint(), full);
    EXPECT_EQ(c.view().hintText, full);
    EXPECT_TRUE(c.currentGame().hintUsed);

    // The hint belongs to the move played from that position, and starts over after it.
    c.movePlayed(FirstMoves.first(), QStringLiteral("ACEHLV"), QStringLiteral("ACEHLV?"),
                 FirstMoves);
    EXPECT_TRUE(c.view().hintText.isEmpty());
    c.setPositionMoves(SecondMoves);
    EXPECT_EQ(c.pressHint(), QStringLiteral("Le meilleur coup rapporte 83 points."));
    c.setPositionMoves({});
    EXPECT_EQ(c.pressHint(), QStringLiteral("Aucun mot ne peut être placé avec ce tirage."));
    c.setPositionUnavailable();
    EXPECT_TRUE(c.pressHint().contains(QStringLiteral("dictionnaire")));

    const auto read = store().readAll();
    ASSERT_EQ(read.games.size(), 1);
    EXPECT_TRUE(read.games[0].game.hintUsed);
    ASSERT_EQ(read.games[0].game.moves.size(), 1);
    EXPECT_TRUE(read.games[0].game.moves[0].hintUsed);

    // A game where the hint was the only thing used is recorded as such.
    c.newGame(Start.addSecs(60));
    c.setPositionMoves(FirstMoves);
    c.pressHint();
    EXPECT_EQ(store().readAll().games.size(), 2);
}

// Near the end of the bag the rack holds tiles it does not show. The play-test's hint told of
// YAWL with a hidden W: the hint keeps to the tiles shown, the judgement to the whole rack.
TEST_F(CoachTest, TheHintTellsOnlyOfTilesShownAndAMoveNeedingAHiddenOneSaysSo) {
    const QList<Move> moves = {{QStringLiteral("YAWL"), 2, 5, true, 41, 2, QStringLiteral("WY")},
                               {QStringLiteral("YAkS"), 2, 5, true, 12, 2, QStringLiteral("Y?")},
                               {QStringLiteral("AY"), 3, 4, false, 9, 1, QStringLiteral("Y")},
                               {QStringLiteral("WU"), 6, 6, false, 8, 2, QStringLiteral("UW")}};
    coach::Coach c(store());
    c.newGame(Start);
    c.setShownRack(QStringLiteral("Y?")); // the rack holds Y?UW; U and W are hidden
    c.setPositionMoves(moves);
    EXPECT_EQ(c.pressHint(), QStringLiteral("Le meilleur coup rapporte 12 points."));
    EXPECT_EQ(c.pressHint(), QStringLiteral("Le meilleur coup rapporte 12 points : YAkS."));
    c.setPositionMoves({moves[0], moves[3]});
    EXPECT_EQ(c.pressHint(),
              QStringLiteral("Aucun mot ne peut être placé avec les lettres que vous voyez."));

    c.setPositionMoves(moves);
    c.movePlayed(moves[2], QStringLiteral("Y"), QStringLiteral("UWY?"), moves);
    // The judgement is on the whole rack, as the runner prints it.
    EXPECT_TRUE(
        c.stateBlock().startsWith(QStringLiteral("last: 9 AY 3 4 v | best: 41 YAWL 2 5 h | 22%")))
        << c.stateBlock().toStdString();
    const coach::CoachView v = c.view();
    EXPECT_TRUE(v.best.needsHidden);
    ASSERT_EQ(v.topMoves.size(), 4);
    EXPECT_EQ(std::vector<bool>({v.topMoves[0].needsHidden, v.topMoves[1].needsHidden,
                                 v.topMoves[2].needsHidden, v.topMoves[3].needsHidden}),
              std::vector<bool>({true, false, false, true}));
    EXPECT_EQ(v.topMoves[0].keeps, QStringLiteral("U?"));
    EXPECT_EQ(v.topMoves[3].keeps, QStringLiteral("Y?"));

    // With the whole rack shown, nothing is hidden.
    c.setShownRack(std::nullopt);
    c.setPositionMoves(moves);
    EXPECT_EQ(c.pressHint(), QStringLiteral("Le meilleur coup rapporte 41 points."));
}

TEST_F(CoachTest, RecordsEveryMoveAndHowTheGameEnded) {
    coach::Coach c(store());
    c.newGame(Start);
    c.movePlayed(PlayedFirst, QStringLiteral("AEHL"), QStringLiteral("ACEHLV?"), FirstMoves);
    auto read = store().readAll();
    ASSERT_EQ(read.games.size(), 1);
    EXPECT_EQ(read.games[0].game.end, coach::GameEnd::Unfinished);
    EXPECT_EQ(read.games[0].game.moves[0].tiles, QStringLiteral("AEHL"));
    EXPECT_EQ(read.games[0].game.moves[0].bestPoints, 30);
    EXPECT_TRUE(read.games[0].game.moves[0].sevenPossible);

    c.movePlayed(SecondMoves.first(), QStringLiteral("?AIORSZ"), QStringLiteral("?AIORSZ"),
                 SecondMoves);
    c.gameEnded(coach::GameEnd::Bag, 97);
    c.gameEnded(coach::GameEnd::Stop, 0); // the same game cannot end twice
    read = store().readAll();
    ASSERT_EQ(read.games.size(), 1);
    EXPECT_EQ(read.games[0].game.end, coach::GameEnd::Bag);
    EXPECT_EQ(read.games[0].game.finalScore, 97);
    EXPECT_EQ(read.games[0].game.moves.size(), 2);

    const QString summary = c.view().summary;
    for (const char* part : {"fin du sac", "97 points en 2 coups", "113 points", "86 %", "1 / 2",
                             "ZOnAIRES, 83 points"})
        EXPECT_TRUE(summary.contains(QString::fromUtf8(part))) << part << "\n"
                                                               << summary.toStdString();

    // The summary goes when the next game starts (the play-test saw it stay through a whole
    // game); a game without a move leaves no file.
    c.newGame(Start.addSecs(900));
    EXPECT_EQ(c.view().summary, QString());
    c.gameEnded(coach::GameEnd::Stop, 0);
    EXPECT_TRUE(c.view().summary.contains(QStringLiteral("arrêtée")));
    EXPECT_EQ(store().readAll().games.size(), 1);
}

// A list chosen after a game starts but before its first move is the one its moves are judged
// with: the record names it. Once a move is played the record keeps the list it began with.
TEST_F(CoachTest, TheRecordNamesTheListOfTheGamesFirstMove) {
    coach::Coach c(store());
    c.setWordList(QStringLiteral("Avant"));
    c.newGame(Start);
    EXPECT_EQ(c.currentGame().wordList, QStringLiteral("Avant"));
    c.setWordList(QStringLiteral("Club"));
    c.movePlayed(PlayedFirst, QStringLiteral("AEHL"), QStringLiteral("ACEHLV?"), FirstMoves);
    c.setWordList(QString());
    const auto read = store().readAll();
    ASSERT_EQ(read.games.size(), 1);
    EXPECT_EQ(read.games[0].game.wordList, QStringLiteral("Club"));
    c.newGame(Start.addSecs(60));
    EXPECT_EQ(c.currentGame().wordList, QString());
}

TEST_F(CoachTest, HistoryHoldsPastGamesAndSkipsWhatItCannotRead) {
    {
        coach::Coach earlier(store());
        earlier.newGame(Start);
        earlier.movePlayed(PlayedFirst, QStringLiteral("AEHL"), QStringLiteral("ACEHLV?"),
                           FirstMoves);
        earlier.gameEnded(coach::GameEnd::Stop, 14);
        earlier.newGame(Start.addSecs(60));
        earlier.movePlayed(FirstMoves.first(), QStringLiteral("ACEHLV"), QStringLiteral("ACEHLV?"),
                           FirstMoves);
        // left unfinished, as by a quit
    }
    QFile damaged(QDir(store().folder()).filePath(QStringLiteral("20240309-203000-000.jsonl")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("{\"type\":\"game\"");
    damaged.close();

    coach::Coach c(store());
    c.newGame(Start.addSecs(7200));
    c.movePlayed(PlayedFirst, QStringLiteral("AEHL"), QStringLiteral("ACEHLV?"), FirstMoves);
    QList<coach::PastGame> past = c.history();
    ASSERT_EQ(past.size(), 2); // the current game is not past yet
    EXPECT_EQ(past[0].score, 14);
    EXPECT_EQ(past[0].share, 47);
    EXPECT_EQ(past[0].end, coach::GameEnd::Stop);
    EXPECT_EQ(past[1].score, 30);
    EXPECT_EQ(past[1].end, coach::GameEnd::Unfinished);

    ASSERT_EQ(c.recordErrors().size(), 1);
    EXPECT_TRUE(c.recordErrors()[0].contains(damaged.fileName()));
    EXPECT_EQ(c.view().recordError, c.recordErrors()[0]);

    c.gameEnded(coach::GameEnd::Bag, 14);
    c.newGame(Start.addSecs(9000));
    past = c.history();
    ASSERT_EQ(past.size(), 3);
    EXPECT_EQ(past[2].end, coach::GameEnd::Bag);
    EXPECT_EQ(c.recordErrors().size(), 1); // reported once
}

// The window reads the records off the interface thread: a game may end while they are read,
// and the read may have missed it or caught it half-way.
TEST_F(CoachTest, GamesEndingWhileTheRecordsAreReadJoinTheHistory) {
    coach::Coach c(store());
    const coach::Coach::PastGames beforeAny = coach::Coach::readPastGames(c.store());
    c.newGame(Start);
    c.movePlayed(PlayedFirst, QStringLiteral("AEHL"), QStringLiteral("ACEHLV?"), FirstMoves);
    const coach::Coach::PastGames halfWay = coach::Coach::readPastGames(c.store());
    ASSERT_EQ(halfWay.games.size(), 1);
    c.gameEnded(coach::GameEnd::Stop, 14);
    c.newGame(Start.addSecs(60));
    c.movePlayed(PlayedFirst, QStringLiteral("AEHL"), QStringLiteral("ACEHLV?"), FirstMoves);

    for (const auto* read : {&beforeAny, &halfWay}) {
        coach::Coach copy = c;
        copy.setPastGames(*read);
        const QList<coach::PastGame> past = copy.history();
        ASSERT_EQ(past.size(), 1);
        EXPECT_EQ(past[0].end, coach::GameEnd::Stop);
        EXPECT_EQ(past[0].score, 14);
        // The game under way joins when it ends, once.
        copy.gameEnded(coach::GameEnd::Bag, 30);
        ASSERT_EQ(copy.history().size(), 2);
        EXPECT_EQ(copy.history()[1].end, coach::GameEnd::Bag);
    }
}

TEST_F(CoachTest, AnUnwritableFolderIsReportedOnceAndTheGameGoesOn) {
    QFile plain(QDir(dataFolder()).filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    coach::Coach c(coach::RecordStore(plain.fileName()));
    EXPECT_TRUE(c.history().isEmpty());
    for (int game = 0; game < 2; ++game) {
        c.newGame(Start.addSecs(game * 60));
        c.movePlayed(PlayedFirst, QStringLiteral("AEHL"), QStringLiteral("ACEHLV?"), FirstMoves);
        c.movePlayed(FirstMoves.first(), QStringLiteral("ACEHLV"), QStringLiteral("ACEHLV?"),
                     FirstMoves);
        c.gameEnded(coach::GameEnd::Stop, 44);
    }
    ASSERT_EQ(c.recordErrors().size(), 1);
    EXPECT_TRUE(c.recordErrors()[0].contains(plain.fileName()));
    EXPECT_EQ(c.totals().moves, 2);
    EXPECT_TRUE(c.view().summary.contains(QStringLiteral("44 points")));
    EXPECT_EQ(c.history().size(), 2); // this run's games, though none could be kept
}

} // namespace
