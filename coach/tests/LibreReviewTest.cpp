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

// The static is filled on the first call and shared from then on, so the game that is played and
// the review that judges it work from one and the same lexicon.
std::shared_ptr<const dict::Lexicon> fixtureWords() {
    static const std::shared_ptr<const dict::Lexicon> words =
        dict::Lexicon::fromFolder(testing_support::fixtureOs());
    return words;
}

// The static keeps whatever the first load gave, a null pointer included, for the rest of the run.
// That is why the first test asserts it before playing.
std::shared_ptr<const libre::Leaves> shippedLeaves() {
    static const std::shared_ptr<const libre::Leaves> leaves =
        libre::Leaves::load(QStringLiteral(BRIVANE_LEAVES));
    return leaves;
}

// The player plays the club level's move (the top, whatever it keeps) against the expert.
libre::Game played(std::uint32_t seed) {
    libre::Game game(fixtureWords(), shippedLeaves());
    // Seat 0 is the default seat, played by the loop below; seat 1 is the expert computer. The
    // tests rely on this order to tell the player's turns from the computer's.
    game.start(seed, {libre::Seat{}, libre::Seat{false, libre::Level::Expert}});
    while (!game.over()) {
        if (game.computerToPlay()) {
            game.playComputer();
            continue;
        }
        // The Club computer is built anew at each of the player's turns with the game's own seed,
        // so the object carries nothing from one turn to the next.
        const libre::Choice c =
            libre::Computer(libre::Level::Club, seed, *fixtureWords(), shippedLeaves())
                .choose(game.situation());
        // The finder's play is turned into a core move first, because the game takes a word with
        // its coordinate text, not a play.
        if (c.kind == libre::Choice::Kind::Move) {
            const core::Move m = finder::Finder::toMove(c.play);
            game.play(m.word, core::coordinateText(m.col, m.row, m.horizontal));
        } else if (c.kind == libre::Choice::Kind::Exchange && game.canExchange()) {
            game.exchange(c.exchange);
        } else {
            // Reached for a chosen pass, but also for an exchange the game no longer allows: the
            // turn must still be used up, or the loop would ask for the same choice again.
            game.pass();
        }
    }
    return game;
}

} // namespace

// Plays two whole games, sends each through its file and compares the review made from the file
// with the game still in memory, turn by turn.
TEST(LibreReview, EveryTurnIsAStepJudgedByTheExpertAndThePlayersTurnsAgainstIt) {
    ASSERT_TRUE(shippedLeaves());
    const QDateTime started =
        QDateTime::fromString(QStringLiteral("2026-12-16T20:15:07.123+01:00"), Qt::ISODateWithMs);
    // Counted over both games, since a single one might lose nothing once its losses are rounded.
    int lossesSeen = 0;
    for (std::uint32_t seed : {4u, 12u}) {
        const libre::Game game = played(seed);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("l.jsonl"));
        // replaceFile answers with an error text, so an empty string means the file was written.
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

        // replay builds the steps from the record alone; findAllBest then fills in the expert's
        // verdicts, the losses and the worst turns, so it has to come second.
        coach::GameReview review = coach::replay(*record);
        coach::findAllBest(review, *fixtureWords(), shippedLeaves());
        // Passes and exchanges have steps too, which lets the index i below serve both for the
        // review's steps and for the game's turns.
        ASSERT_EQ(review.steps.size(), game.turnsPlayed());
        EXPECT_TRUE(review.bestListed);
        // The last step must carry the final scores, with whatever the end of the game changed in
        // them.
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
                // The verdict's loss is fractional and the step keeps it rounded to a whole
                // number: 2.4 gives 2, 2.5 gives 3. A loss of 0.4 gives 0 and does not count in
                // lossesSeen.
                EXPECT_EQ(s.lost, int(std::lround(s.expert->loss()))) << i;
                lossesSeen += s.lost > 0;
            }
        }
        // The flagged turns are the player's alone, whatever the computer's steps hold.
        for (int i : review.worst)
            EXPECT_EQ(review.steps[i].move.seat, 0);
    }
    // The top at any price loses equity somewhere.
    EXPECT_GT(lossesSeen, 0);
}

// Judges one game twice: first by equity, then by chances of winning, which take over the flags. A
// second review of the same record must then give identical results.
TEST(LibreReview, TheChampionsWinChancesFlagThePlayersTurnsThatGaveAwayTheMost) {
    const libre::Game game = played(4);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("l.jsonl"));
    ASSERT_EQ(files::replaceFile(path, libre::toJsonLines(game, QDateTime::currentDateTime())),
              QString());
    // A null error pointer is accepted where the reason is of no interest.
    const std::optional<coach::GameRecord> record = coach::readGameFile(path, nullptr);
    ASSERT_TRUE(record);
    coach::GameReview review = coach::replay(*record);
    coach::findAllBest(review, *fixtureWords(), shippedLeaves());
    // findAllBest leaves the review judged by equity; only findChances below switches it to
    // chances.
    EXPECT_FALSE(review.byChance);
    coach::findChances(review, *fixtureWords(), shippedLeaves());
    ASSERT_TRUE(review.byChance);
    int judged = 0;
    for (qsizetype i = 0; i < review.steps.size(); ++i) {
        const coach::ReviewStep& s = review.steps[i];
        if (s.move.seat != 0) {
            EXPECT_FALSE(s.chances) << i; // the computer's turns are not the player's lesson
            continue;
        }
        const libre::Turn& t = game.turns().at(i);
        // Passes and exchanges too: the champion plays them out beside its own candidates.
        ASSERT_TRUE(s.chances) << i;
        ++judged;
        // With the two checks that follow, this keeps both figures between 0 and 100, played never
        // above best.
        EXPECT_GE(s.chances->played, 0.0);
        EXPECT_LE(s.chances->best, 100.0);
        // The move asked about is played out to the end, so the champion's choice is at least
        // as likely to win.
        EXPECT_GE(s.chances->best, s.chances->played) << i;
        EXPECT_TRUE(s.chances->line.contains(QStringLiteral("de chances de gagner"))) << i;
        // The line must open with what the player did: the word and a space, "changer " and the
        // letters, or "passer". The space after the word keeps a longer word with the same
        // beginning from matching.
        const QString first = t.kind == libre::Turn::Kind::Move ? t.move.word + QLatin1Char(' ')
                              : t.kind == libre::Turn::Kind::Exchange
                                  ? QStringLiteral("changer ") + t.exchanged
                                  : QStringLiteral("passer");
        EXPECT_TRUE(s.chances->line.startsWith(first)) << s.chances->line.toStdString();
    }
    // Makes sure the loop really judged several of the player's turns, and did not pass by
    // skipping them.
    EXPECT_GT(judged, 3);
    // The flags: the player's turns that lost the most win chance, most first, none lost less
    // than a turn left unflagged.
    ASSERT_FALSE(review.worst.isEmpty());
    // Starts above any percentage, so the first flagged turn always lowers it.
    double least = 101;
    for (qsizetype k = 0; k < review.worst.size(); ++k) {
        const coach::ReviewStep& s = review.steps[review.worst[k]];
        ASSERT_TRUE(s.flagged && s.chances);
        // A flagged turn must lose at least one point once rounded: 0.5 rounds to 1 and qualifies,
        // 0.4 does not.
        EXPECT_GE(std::lround(s.chances->lost()), 1);
        if (k > 0) {
            EXPECT_LE(s.chances->lost(), review.steps[review.worst[k - 1]].chances->lost());
        }
        least = std::min(least, s.chances->lost());
    }
    for (const coach::ReviewStep& s : review.steps) {
        // Compared only when the list is full. With fewer flags there was still room, so no turn
        // was left out in favour of a worse one.
        if (!s.flagged && s.chances && review.worst.size() == coach::FlaggedMoves) {
            EXPECT_LE(s.chances->lost(), least);
        }
    }
    // The same record judged again gives the same figures: the game's seed drives the playouts.
    coach::GameReview again = coach::replay(*record);
    // Called straight after replay, without findAllBest: the chances and the flags must not depend
    // on that earlier pass.
    coach::findChances(again, *fixtureWords(), shippedLeaves());
    for (qsizetype i = 0; i < review.steps.size(); ++i) {
        if (review.steps[i].chances) {
            ASSERT_TRUE(again.steps[i].chances);
            // The figures are compared exactly, without a tolerance, so a playout drawing on
            // anything but the record would show here.
            EXPECT_EQ(again.steps[i].chances->played, review.steps[i].chances->played);
            EXPECT_EQ(again.steps[i].chances->line, review.steps[i].chances->line);
        }
    }
    EXPECT_EQ(again.worst, review.worst);
}

// Puts three files in the folder, a finished game, one under way and one cut short, and expects
// two summaries and one error.
TEST(LibreReview, TheListHoldsLibreGamesWithTheirResultAndNamesAFileItCannotRead) {
    QTemporaryDir data;
    const coach::RecordStore store(data.path());
    const QString folder = libre::recordFolder(data.path());
    // The files are written directly and not through the store, so the folder has to be made
    // first.
    ASSERT_TRUE(QDir().mkpath(folder));
    const libre::Game whole = played(4);
    const QDateTime started =
        QDateTime::fromString(QStringLiteral("2026-12-16T20:15:07.123+01:00"), Qt::ISODateWithMs);
    ASSERT_EQ(files::replaceFile(QDir(folder).filePath(QStringLiteral("a.jsonl")),
                                 libre::toJsonLines(whole, started)),
              QString());
    libre::Game part(fixtureWords(), shippedLeaves());
    // Here the player sits between two club computers, at seat 1, so nothing may assume that the
    // player is seat 0.
    part.start(9, {libre::Seat{false, libre::Level::Club}, libre::Seat{},
                   libre::Seat{false, libre::Level::Club}});
    // The computers play first, so that the pass is the player's own; the game is then left
    // unfinished.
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

    // The first file comes before the second both by name and by start, which fixes the places of
    // the two summaries.
    const coach::GameSummary& a = list.games[0];
    EXPECT_TRUE(a.libre);
    EXPECT_EQ(a.score, whole.scores()[0]);
    EXPECT_EQ(a.spread, whole.scores()[0] - whole.scores()[1]);
    const int spread = a.spread;
    const QString scores =
        QStringLiteral("vous %1, Expert %2").arg(whole.scores()[0]).arg(whole.scores()[1]);
    // The expected text is built for whichever way the game went. With 300 against 320 the spread
    // is -20, and the text reads "perdue de 20 (vous 300, Expert 320)": the word carries the sign,
    // not the number.
    EXPECT_EQ(a.result, (spread > 0   ? QStringLiteral("gagnée de %1").arg(spread)
                         : spread < 0 ? QStringLiteral("perdue de %1").arg(-spread)
                                      : QStringLiteral("égalité")) +
                            QStringLiteral(" (%1)").arg(scores));

    const coach::GameSummary& b = list.games[1];
    EXPECT_EQ(b.kind, QStringLiteral("Libre contre 2 ordinateurs (club, club)"));
    EXPECT_EQ(b.end, coach::GameEnd::Unfinished);
    EXPECT_TRUE(b.result.startsWith(QStringLiteral("en cours : "))) << b.result.toStdString();
    // Computers of the same level are told apart by their seat counted from 1: seats 0 and 2
    // become 1 and 3, and the player's number is skipped.
    EXPECT_TRUE(b.result.contains(QStringLiteral("Club 1 ")) &&
                b.result.contains(QStringLiteral("Club 3 ")))
        << b.result.toStdString();
    QString error;
    const std::optional<coach::GameRecord> read = coach::readListed(store, b, &error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(read->moves.size(), part.turnsPlayed());
    // The player's place is stored counted from 0, unlike the numbers shown in the names.
    EXPECT_EQ(read->libre->me, 1);
}
