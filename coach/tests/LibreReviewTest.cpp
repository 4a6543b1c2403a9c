// The review of a game against the computer: played on the small word list, written to its
// record, read back; every seat's turn is a step, each position judged by the expert's equity,
// the player's turns set against it. The list holds it beside the other kinds.
#include "coach/Review.h"

#include "files/SafeFile.h"
#include "testing/WordLists.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

std::shared_ptr<const dict::Lexicon> fixtureWords() {
    static const std::shared_ptr<const dict::Lexicon> words =
        dict::Lexicon::fromFolder(testing_support::fixtureOs());
    return words;
}

std::shared_ptr<const libre::Leaves> shippedLeaves() {
    static const std::shared_ptr<const libre::Leaves> leaves =
        libre::Leaves::load(QStringLiteral(BRIVANE_LEAVES));
    return leaves;
}

// The player plays the club level's move (the top, whatever it keeps) against the expert.
libre::Game played(std::uint32_t seed) {
    libre::Game game(fixtureWords(), shippedLeaves());
    game.start(seed, {libre::Seat{}, libre::Seat{false, libre::Level::Expert}});
    while (!game.over()) {
        if (game.computerToPlay()) {
            game.playComputer();
            continue;
        }
        const libre::Choice c =
            libre::Computer(libre::Level::Club, seed, *fixtureWords(), shippedLeaves())
                .choose(game.situation());
        if (c.kind == libre::Choice::Kind::Move) {
            const core::Move m = finder::Finder::toMove(c.play);
            game.play(m.word, core::coordinateText(m.col, m.row, m.horizontal));
        } else if (c.kind == libre::Choice::Kind::Exchange && game.canExchange()) {
            game.exchange(c.exchange);
        } else {
            game.pass();
        }
    }
    return game;
}

} // namespace

TEST(LibreReview, EveryTurnIsAStepJudgedByTheExpertAndThePlayersTurnsAgainstIt) {
    ASSERT_TRUE(shippedLeaves());
    const QDateTime started =
        QDateTime::fromString(QStringLiteral("2026-12-16T20:15:07.123+01:00"), Qt::ISODateWithMs);
    int lossesSeen = 0;
    for (std::uint32_t seed : {4u, 12u}) {
        const libre::Game game = played(seed);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("l.jsonl"));
        ASSERT_EQ(
            files::replaceFile(path, libre::toJsonLines(game, started, QStringLiteral("Mes mots"))),
            QString());
        QString error;
        const std::optional<coach::GameRecord> record = coach::readGameFile(path, &error);
        ASSERT_TRUE(record) << error.toStdString();
        ASSERT_TRUE(record->libre);
        EXPECT_EQ(record->wordList, QStringLiteral("Mes mots"));
        EXPECT_EQ(coach::kindText(*record), QStringLiteral("Libre contre l'ordinateur (expert)"));
        EXPECT_EQ(record->score(), game.scores().at(0));
        EXPECT_EQ(coach::rulesOf(*record), move::Rules::club());

        coach::GameReview review = coach::replay(*record);
        coach::findAllBest(review, *fixtureWords(), shippedLeaves());
        ASSERT_EQ(review.steps.size(), game.turnsPlayed());
        EXPECT_TRUE(review.bestListed);
        EXPECT_EQ(review.steps.last().scores, game.scores());
        QList<int> worst;
        for (qsizetype i = 0; i < review.steps.size(); ++i) {
            const coach::ReviewStep& s = review.steps[i];
            ASSERT_TRUE(s.expert);
            ASSERT_TRUE(s.expert->played);
            const libre::Turn& t = game.turns().at(i);
            EXPECT_EQ(s.move.seat, t.seat);
            if (t.seat == 1) {
                // The review weighs as the expert played: its turns are its own choice.
                EXPECT_TRUE(s.expert->playedBest())
                    << i << " " << libre::verdictText(*s.expert).toStdString();
                EXPECT_EQ(s.lost, 0);
            } else {
                EXPECT_EQ(s.lost, int(std::lround(s.expert->loss()))) << i;
                lossesSeen += s.lost > 0;
            }
        }
        for (int i : review.worst)
            EXPECT_EQ(review.steps[i].move.seat, 0);
    }
    // The top at any price loses equity somewhere.
    EXPECT_GT(lossesSeen, 0);
}

TEST(LibreReview, TheListHoldsLibreGamesWithTheirResultAndNamesAFileItCannotRead) {
    QTemporaryDir data;
    const coach::RecordStore store(data.path());
    const QString folder = libre::recordFolder(data.path());
    ASSERT_TRUE(QDir().mkpath(folder));
    const libre::Game whole = played(4);
    const QDateTime started =
        QDateTime::fromString(QStringLiteral("2026-12-16T20:15:07.123+01:00"), Qt::ISODateWithMs);
    ASSERT_EQ(files::replaceFile(QDir(folder).filePath(QStringLiteral("a.jsonl")),
                                 libre::toJsonLines(whole, started)),
              QString());
    libre::Game part(fixtureWords(), shippedLeaves());
    part.start(9, {libre::Seat{false, libre::Level::Club}, libre::Seat{},
                   libre::Seat{false, libre::Level::Club}});
    part.playComputers();
    part.pass();
    ASSERT_EQ(files::replaceFile(QDir(folder).filePath(QStringLiteral("b.jsonl")),
                                 libre::toJsonLines(part, started.addDays(1))),
              QString());
    ASSERT_EQ(files::replaceFile(QDir(folder).filePath(QStringLiteral("c.jsonl")),
                                 QByteArray("{\"type\":\"game\",\"kind\":\"libre\"")),
              QString());

    const coach::GameList list = coach::listGames(store);
    ASSERT_EQ(list.games.size(), 2);
    ASSERT_EQ(list.errors.size(), 1);
    EXPECT_TRUE(list.errors.front().contains(QStringLiteral("c.jsonl")))
        << list.errors.front().toStdString();

    const coach::GameSummary& a = list.games[0];
    EXPECT_TRUE(a.libre);
    EXPECT_EQ(a.score, whole.scores()[0]);
    EXPECT_EQ(a.spread, whole.scores()[0] - whole.scores()[1]);
    const int spread = a.spread;
    const QString scores =
        QStringLiteral("vous %1, Expert %2").arg(whole.scores()[0]).arg(whole.scores()[1]);
    EXPECT_EQ(a.result, (spread > 0   ? QStringLiteral("gagnée de %1").arg(spread)
                         : spread < 0 ? QStringLiteral("perdue de %1").arg(-spread)
                                      : QStringLiteral("égalité")) +
                            QStringLiteral(" (%1)").arg(scores));

    const coach::GameSummary& b = list.games[1];
    EXPECT_EQ(b.kind, QStringLiteral("Libre contre 2 ordinateurs (club, club)"));
    EXPECT_EQ(b.end, coach::GameEnd::Unfinished);
    EXPECT_TRUE(b.result.startsWith(QStringLiteral("en cours : "))) << b.result.toStdString();
    EXPECT_TRUE(b.result.contains(QStringLiteral("Club 1 ")) &&
                b.result.contains(QStringLiteral("Club 3 ")))
        << b.result.toStdString();
    QString error;
    const std::optional<coach::GameRecord> read = coach::readListed(store, b, &error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(read->moves.size(), part.turnsPlayed());
    EXPECT_EQ(read->libre->me, 1);
}
