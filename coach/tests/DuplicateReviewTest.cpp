// The review of a duplicate game: played by the duplicate game on the small word list, written
// to its record, read back; each turn's best is the finder's first under club rules, the points
// lost are against the top, the totals are yours against the tops. The list holds both kinds.
#include "coach/Review.h"
#include "coach/Texts.h"
#include "testing/Files.h"
#include "testing/PlayedDuplicate.h"
#include "testing/PlayedGame.h"
#include "testing/WordLists.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

std::shared_ptr<const dict::Lexicon> fixtureWords() {
    static const std::shared_ptr<const dict::Lexicon> words =
        dict::Lexicon::fromFolder(testing_support::fixtureOs());
    return words;
}

bool sameBoard(const game::Grid& a, const game::Grid& b) {
    for (int col = 1; col <= 15; ++col)
        for (int row = 1; row <= 15; ++row) {
            const bool empty = game::isEmptySquare(a[col][row]);
            if (empty != game::isEmptySquare(b[col][row]) ||
                (!empty && a[col][row].toUpper() != b[col][row].toUpper()))
                return false;
        }
    return true;
}

} // namespace

TEST(DuplicateReview, EachTurnsBestIsTheFindersFirstUnderClubRulesAgainstTheTop) {
    ASSERT_GT(fixtureWords()->wordCount(), 0u);
    const auto played = testing_support::playDuplicate(fixtureWords(), 7, 8);
    ASSERT_GE(played.record.turns.size(), 5);

    // Written, then read back from the file as the review reads any record.
    QTemporaryDir dir;
    const duplicate::RecordFolder folder(dir.path());
    ASSERT_EQ(folder.save(QStringLiteral("d.jsonl"), played.record), QString());
    QString error;
    const std::optional<coach::GameRecord> game =
        coach::readGameFile(QDir(folder.folder()).filePath(QStringLiteral("d.jsonl")), &error);
    ASSERT_TRUE(game) << error.toStdString();
    ASSERT_TRUE(game->duplicate);
    EXPECT_EQ(coach::rulesOf(*game), move::Rules::club());
    EXPECT_EQ(coach::kindText(*game), QStringLiteral("Duplicate n° 7"));

    coach::GameReview review = coach::replay(*game);
    coach::findAllBest(review, *fixtureWords());
    ASSERT_EQ(review.steps.size(), played.record.turns.size());
    EXPECT_TRUE(review.bestListed);
    int score = 0, tops = 0;
    for (qsizetype i = 0; i < review.steps.size(); ++i) {
        SCOPED_TRACE(i);
        const coach::ReviewStep& s = review.steps[i];
        const duplicate::Turn& turn = played.record.turns[i];
        const core::Move& first = played.finderFirst[i];
        // The board before the turn: the tops laid so far.
        EXPECT_TRUE(sameBoard(s.before, played.before[i]));
        EXPECT_EQ(s.move.rack, turn.draw);
        ASSERT_TRUE(s.bestKnown);
        ASSERT_FALSE(s.bestMoves.isEmpty());
        const core::Move& best = s.bestMoves.first();
        EXPECT_EQ(best.word, first.word);
        EXPECT_EQ(std::tie(best.col, best.row, best.horizontal, best.points),
                  std::tie(first.col, first.row, first.horizontal, first.points));
        EXPECT_EQ(s.best, turn.top.points);
        EXPECT_EQ(s.move.points, played.answerPoints[i]);
        EXPECT_EQ(s.lost, turn.top.points - played.answerPoints[i]);
        score += played.answerPoints[i];
        tops += turn.top.points;
        EXPECT_EQ(s.scoreSoFar, score);
        EXPECT_EQ(s.bestSoFar, tops);
        // The top's tiles are the ones laid on the board.
        EXPECT_EQ(s.laid.size(), turn.topTiles.size());
        // Your answer as you gave it.
        const QString answer = coach::playedText(*game, s.move);
        switch (i % 4) {
        case 1:
            EXPECT_EQ(answer, QStringLiteral("pas de réponse"));
            break;
        case 3:
            EXPECT_EQ(answer, QStringLiteral("refusé : ZZZZ H8"));
            break;
        default:
            // In the notation of the review's other moves, not as written ("H5").
            const core::Move& m = played.answered[i];
            EXPECT_EQ(answer, QStringLiteral("%1 %2").arg(
                                  m.word, coach::squareLabel(m.col, m.row, m.horizontal)));
        }
    }
    EXPECT_EQ(score, played.record.score);
    EXPECT_EQ(tops, played.record.topSum);
    // The turns with no answer lost the whole top: the costliest are flagged, most lost first.
    ASSERT_FALSE(review.worst.isEmpty());
    for (qsizetype k = 1; k < review.worst.size(); ++k)
        EXPECT_GE(review.steps[review.worst[k - 1]].lost, review.steps[review.worst[k]].lost);
    for (const coach::ReviewStep& s : review.steps) {
        if (!s.flagged) {
            EXPECT_LE(s.lost, review.steps[review.worst.last()].lost);
        }
    }
}

TEST(DuplicateReview, TheListHoldsBothKindsAndNamesTheUnreadable) {
    QTemporaryDir dir;
    const coach::RecordStore store(dir.path());
    coach::GameRecord classic = testing_support::playGame(*fixtureWords(), 3, {0}).record;
    classic.end = coach::GameEnd::Stop;
    for (const coach::MoveRecord& m : classic.moves)
        classic.finalScore += m.points;
    ASSERT_EQ(store.save(QStringLiteral("c.jsonl"), classic), QString());

    const duplicate::RecordFolder folder(store.dataFolder());
    const auto numbered = testing_support::playDuplicate(fixtureWords(), 12, 3);
    ASSERT_EQ(folder.save(QStringLiteral("n.jsonl"), numbered.record), QString());
    const auto own = testing_support::playDuplicate(fixtureWords(), 0, 1);
    ASSERT_EQ(own.record.turns.size(), 1);
    ASSERT_EQ(folder.save(QStringLiteral("o.jsonl"), own.record), QString());
    ASSERT_TRUE(testing_support::writeFile(
        QDir(folder.folder()).filePath(QStringLiteral("x.jsonl")), "{\"type\":\"game\""));
    // A pipe named like a record is named too, not waited on.
    ASSERT_EQ(::mkfifo(QFile::encodeName(QDir(folder.folder()).filePath(QStringLiteral("p.jsonl")))
                           .constData(),
                       0600),
              0);

    const coach::GameList list = coach::listGames(store);
    ASSERT_EQ(list.games.size(), 3);
    ASSERT_EQ(list.errors.size(), 2);
    EXPECT_TRUE(list.errors[0].contains(QStringLiteral("p.jsonl")));
    EXPECT_TRUE(list.errors[1].contains(QStringLiteral("x.jsonl")));
    QMap<QString, coach::GameSummary> byKind;
    for (const coach::GameSummary& g : list.games)
        byKind.insert(g.kind, g);
    ASSERT_EQ(byKind.keys(),
              (QStringList{"Classique", "Duplicate n° 12", "Duplicate, tirages personnels"}));
    const coach::GameSummary& n = byKind["Duplicate n° 12"];
    EXPECT_TRUE(n.duplicate);
    EXPECT_EQ(n.end, coach::GameEnd::Unfinished); // three turns of a longer game
    EXPECT_EQ(n.moves, numbered.record.turns.size());
    EXPECT_EQ(n.score, numbered.record.score);
    EXPECT_EQ(n.share, duplicate::sharePercent(numbered.record.score, numbered.record.topSum));
    int possible = 0;
    for (const duplicate::Turn& t : numbered.record.turns)
        possible += t.sevenPossible;
    EXPECT_EQ(n.sevenPossible, possible);
    EXPECT_FALSE(byKind["Classique"].duplicate);
    EXPECT_EQ(byKind["Classique"].end, coach::GameEnd::Stop);

    // A line of the list opens its own game.
    QString error;
    const std::optional<coach::GameRecord> read = coach::readListed(store, n, &error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(read->moves.size(), numbered.record.turns.size());
    EXPECT_EQ(read->started, numbered.record.started);
    const std::optional<coach::GameRecord> classicRead =
        coach::readListed(store, byKind["Classique"], &error);
    ASSERT_TRUE(classicRead);
    EXPECT_FALSE(classicRead->duplicate);

    // A file of neither kind, even in the duplicate folder: the classic reader's reason; a
    // damaged duplicate one: the duplicate reader's.
    const QString odd = QDir(folder.folder()).filePath(QStringLiteral("odd.jsonl"));
    ASSERT_TRUE(testing_support::writeFile(odd, "nothing\n"));
    EXPECT_FALSE(coach::readGameFile(odd, &error));
    EXPECT_FALSE(error.startsWith(QStringLiteral("Partie duplicate"))) << error.toStdString();
    QByteArray damaged = duplicate::toJsonLines(numbered.record);
    damaged.replace("\"type\":\"turn\"", "\"type\":\"tour\"");
    ASSERT_TRUE(testing_support::writeFile(odd, damaged));
    EXPECT_FALSE(coach::readGameFile(odd, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Partie duplicate illisible")))
        << error.toStdString();
}
