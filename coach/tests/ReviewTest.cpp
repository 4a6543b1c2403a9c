// The review of a recorded game against the finder: the best of each position, the points lost,
// the totals and the flagged moves; an old record without its racks; the list of the games.
#include "coach/Review.h"
#include "testing/Files.h"
#include "testing/PlayedGame.h"
#include "testing/WordLists.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const dict::Lexicon& gameWords() {
    static const std::unique_ptr<dict::Lexicon> words =
        dict::Lexicon::fromFolder(testing_support::gameOs());
    return *words;
}

TEST(Review, EveryPositionsBestAndThePointsLostAreTheFindersOwn) {
    ASSERT_GT(gameWords().wordCount(), 0u);
    // Best, third, best, eighth…: some moves lose points, some do not.
    const auto played = testing_support::playGame(gameWords(), 10, {0, 2, 0, 7, 1, 0, 4});
    ASSERT_EQ(played.record.moves.size(), 10);

    coach::GameReview review = coach::replay(played.record);
    coach::findAllBest(review, gameWords());
    ASSERT_EQ(review.steps.size(), 10);
    EXPECT_TRUE(review.bestListed);
    int score = 0, best = 0;
    QList<int> lost;
    for (qsizetype i = 0; i < review.steps.size(); ++i) {
        const coach::ReviewStep& s = review.steps[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(s.number, i + 1);
        EXPECT_TRUE(s.bestKnown);
        EXPECT_EQ(s.best, played.bestPoints[i]);
        EXPECT_EQ(s.lost, played.bestPoints[i] - s.move.points);
        score += s.move.points;
        best += s.best;
        EXPECT_EQ(s.scoreSoFar, score);
        EXPECT_EQ(s.bestSoFar, best);
        lost << s.lost;
        // The best words, each once, in the finder's order, its first the finder's first.
        ASSERT_FALSE(s.bestMoves.isEmpty());
        EXPECT_LE(s.bestMoves.size(), coach::BestMovesKept);
        EXPECT_EQ(s.bestMoves.first().points, played.bestPoints[i]);
        QStringList words;
        for (const core::Move& m : s.bestMoves)
            words << m.word.toUpper();
        QStringList expected = played.bestWordsInOrder[i];
        expected.removeDuplicates();
        EXPECT_EQ(words, expected.mid(0, coach::BestMovesKept));
        // The squares the move laid are the ones empty before it, as many as its tiles.
        EXPECT_EQ(s.laid.size(), s.move.tiles.size());
        for (const game::Square& q : s.laid)
            EXPECT_TRUE(game::isEmptySquare(s.before[q.col][q.row]));
    }
    EXPECT_TRUE(std::any_of(lost.begin(), lost.end(), [](int n) { return n > 0; }));

    // The flagged moves: the three that lost the most, most lost first.
    ASSERT_EQ(review.worst.size(), coach::FlaggedMoves);
    QList<int> sorted = lost;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    for (int k = 0; k < coach::FlaggedMoves; ++k) {
        EXPECT_EQ(review.steps[review.worst[k]].lost, sorted[k]);
        EXPECT_TRUE(review.steps[review.worst[k]].flagged);
    }
    EXPECT_EQ(std::count_if(review.steps.begin(), review.steps.end(),
                            [](const coach::ReviewStep& s) { return s.flagged; }),
              coach::FlaggedMoves);

    // The next step's board is this one's with the move laid.
    for (qsizetype i = 0; i + 1 < review.steps.size(); ++i)
        for (const game::Square& q : review.steps[i].laid)
            EXPECT_FALSE(game::isEmptySquare(review.steps[i + 1].before[q.col][q.row]));
}

TEST(Review, AGameWithoutItsRacksShowsTheStoredBestWithoutAList) {
    auto played = testing_support::playGame(gameWords(), 4, {1});
    for (coach::MoveRecord& m : played.record.moves) {
        m.rack.clear();
        m.bestPoints += 3; // stored figures stand, whatever the finder would say
    }
    coach::GameReview review = coach::replay(played.record);
    coach::findAllBest(review, gameWords());
    EXPECT_FALSE(review.bestListed);
    for (qsizetype i = 0; i < review.steps.size(); ++i) {
        const coach::ReviewStep& s = review.steps[i];
        EXPECT_FALSE(s.bestKnown);
        EXPECT_TRUE(s.bestMoves.isEmpty());
        EXPECT_EQ(s.best, played.bestPoints[i] + 3);
        EXPECT_EQ(s.lost, s.best - s.move.points);
    }
    // Nothing lost in a game of best moves: nothing flagged.
    const auto perfect = testing_support::playGame(gameWords(), 3, {0});
    coach::GameReview clean = coach::replay(perfect.record);
    coach::findAllBest(clean, gameWords());
    EXPECT_TRUE(clean.worst.isEmpty());
}

TEST(Review, TheListSummarisesEachGameAndReportsTheUnreadable) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const coach::RecordStore store(dir.path());
    const auto played = testing_support::playGame(gameWords(), 3, {0, 1});
    coach::GameRecord empty;
    empty.started = played.record.started.addDays(1);
    ASSERT_EQ(store.save(QStringLiteral("a.jsonl"), played.record), QString());
    ASSERT_EQ(store.save(QStringLiteral("b.jsonl"), empty), QString()); // no move: not listed
    ASSERT_TRUE(
        testing_support::writeFile(QDir(store.folder()).filePath(QStringLiteral("c.jsonl")), "{"));
    const coach::GameList list = coach::listGames(store);
    ASSERT_EQ(list.games.size(), 1);
    const coach::GameSummary& g = list.games.first();
    EXPECT_EQ(g.fileName, QStringLiteral("a.jsonl"));
    EXPECT_EQ(g.started, played.record.started);
    EXPECT_EQ(g.kind, QStringLiteral("Classique"));
    EXPECT_EQ(g.score, played.record.score());
    EXPECT_EQ(g.share, played.record.share());
    EXPECT_EQ(g.moves, 3);
    EXPECT_EQ(g.end, coach::GameEnd::Stop);
    ASSERT_EQ(list.errors.size(), 1);
    EXPECT_TRUE(list.errors.first().contains(QStringLiteral("c.jsonl")));
}

} // namespace
