// The progress page's figures from a folder of records written by the games' own writers.
#include "learn/Trends.h"

#include "learn/Cards.h"
#include "testing/WordLists.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using learn::Period;

// Zero points make a refused answer. The tiles laid and the possible seven are set apart from each
// other, so a turn can offer a seven-tile play that the player did not find.
duplicate::Turn turn(int yours, int top, bool sevenPossible, int tilesLaid) {
    duplicate::Turn t;
    t.number = 1;
    t.draw = QStringLiteral("AEINRST");
    t.answer = duplicate::Answer{
        true, QStringLiteral("X"), QStringLiteral("H8"), yours > 0, yours, tilesLaid, 0};
    t.hasTop = true;
    t.top.word = QStringLiteral("X");
    t.top.points = top;
    t.sevenPossible = sevenPossible;
    return t;
}

QDateTime at(int month, int day) {
    return QDateTime(QDate(2027, month, day), QTime(20, 0));
}

// The scores stand in the same order as the seats, whichever seat the person has.
libre::Record libreGame(QDateTime started, QList<libre::Seat> seats, QList<int> scores,
                        bool finished = true) {
    libre::Record r;
    r.started = started;
    r.seats = seats;
    r.scores = scores;
    r.finished = finished;
    return r;
}

const libre::Seat Me{true, libre::Level::Club};
libre::Seat ordi(libre::Level l) {
    return libre::Seat{false, l};
}

TEST(Trends, FiguresByWeekAndByMonth) {
    duplicate::Record a; // Monday 4 January
    a.started = at(1, 4);
    // The first turn lays seven tiles where that was possible, so it is a seven found. The second
    // adds nothing to the score but 20 to the top's total.
    a.turns = {turn(50, 80, true, 7), turn(0, 20, false, 0)};
    duplicate::Record b; // Sunday 10 January: the same week
    b.started = at(1, 10);
    // The top's points are reached with three tiles, so the share gains in full while the possible
    // seven still counts as not found.
    b.turns = {turn(30, 30, true, 3)};
    duplicate::Record c; // 12 January: the next week
    c.started = at(1, 12);
    c.turns = {turn(90, 90, true, 7)};
    duplicate::Record empty; // started, no turn: nothing to count
    // 1 February is a Monday, so this record falls in the week of the game of 3 February, where
    // the share must stay absent and not become 0.
    empty.started = at(2, 1);

    // The person is compared with each computer in turn. In the game of three, 300 against 300 is
    // a draw with the expert and 300 against 250 a win over the club level, so one game counts
    // under two levels.
    const QList<libre::Record> libres = {
        libreGame(at(1, 5), {Me, ordi(libre::Level::Expert)}, {400, 380}),
        libreGame(at(1, 6), {ordi(libre::Level::Champion), Me}, {450, 390}),
        libreGame(at(1, 7), {Me, ordi(libre::Level::Expert), ordi(libre::Level::Club)},
                  {300, 300, 250}),
        libreGame(at(1, 7), {Me, ordi(libre::Level::Expert)}, {0, 50}, false), // not finished
        libreGame(at(2, 3), {Me, ordi(libre::Level::Facile)}, {300, 100}),
    };
    // The last date has no game near it: a learned card is enough to make a week of its own.
    const std::map<QString, int> learned = {{QStringLiteral("2027-01-05"), 3},
                                            {QStringLiteral("2027-01-13"), 2},
                                            {QStringLiteral("2027-02-20"), 1}};

    const auto weeks = learn::trendsOf({a, b, c, empty}, libres, learned, Period::Week);
    // Weeks with nothing in them are left out, such as those of 18 and 25 January, so the list is
    // not continuous in time.
    ASSERT_EQ(weeks.size(), 4u);
    EXPECT_EQ(weeks[0].start, QDate(2027, 1, 4));
    EXPECT_EQ(weeks[0].label, QStringLiteral("4 janv. 2027"));
    EXPECT_EQ(weeks[0].duplicateGames, 2);
    EXPECT_EQ(weeks[0].score, 80);
    EXPECT_EQ(weeks[0].topSum, 130);
    // 80 of 130 is 61.5 percent, rounded to 62.
    EXPECT_EQ(weeks[0].share(), 62);
    EXPECT_EQ(weeks[0].sevensFound, 1);
    EXPECT_EQ(weeks[0].sevensPossible, 2);
    const auto& r0 = weeks[0].results;
    EXPECT_EQ(r0[std::size_t(libre::Level::Expert)].won, 1);
    EXPECT_EQ(r0[std::size_t(libre::Level::Expert)].drawn, 1);
    EXPECT_EQ(r0[std::size_t(libre::Level::Expert)].games(), 2) << "the unfinished game left out";
    EXPECT_EQ(r0[std::size_t(libre::Level::Champion)].lost, 1) << "the person in the second seat";
    EXPECT_EQ(r0[std::size_t(libre::Level::Club)].won, 1);
    EXPECT_EQ(weeks[0].learned, 3);

    EXPECT_EQ(weeks[1].start, QDate(2027, 1, 11));
    EXPECT_EQ(weeks[1].share(), 100);
    EXPECT_EQ(weeks[1].sevensFound, 1);
    EXPECT_EQ(weeks[1].learned, 2);
    EXPECT_EQ(weeks[2].start, QDate(2027, 2, 1)) << "the week of 3 February";
    // The share is an optional value: with no top to divide by, it is empty.
    EXPECT_FALSE(weeks[2].share()) << "no duplicate turn that week";
    EXPECT_EQ(weeks[2].results[std::size_t(libre::Level::Facile)].won, 1);
    EXPECT_EQ(weeks[3].start, QDate(2027, 2, 15));
    EXPECT_EQ(weeks[3].learned, 1);

    const auto months = learn::trendsOf({a, b, c, empty}, libres, learned, Period::Month);
    ASSERT_EQ(months.size(), 2u);
    EXPECT_EQ(months[0].label, QStringLiteral("janvier 2027"));
    EXPECT_EQ(months[0].duplicateGames, 3);
    // The month is worked out from the sums, 80 + 90 over 130 + 90, which gives 77.3. Averaging
    // the weeks' 62 and 100 would give 81.
    EXPECT_EQ(months[0].share(), 77) << "170 of 220";
    EXPECT_EQ(months[0].sevensFound, 2);
    EXPECT_EQ(months[0].sevensPossible, 3);
    EXPECT_EQ(months[0].learned, 5);
    EXPECT_EQ(months[1].label, QStringLiteral("février 2027"));
}

TEST(Trends, ReadFromADataFolderOfRecords) {
    QTemporaryDir dir;
    // A duplicate game played on the fixture list and written as the window writes it: the
    // first turn's top found, the others missed.
    const auto os = std::shared_ptr<const dict::Lexicon>(
        dict::Lexicon::fromFolder(testing_support::fixtureOs()));
    duplicate::Game played(os);
    played.startNumbered(7);
    for (int i = 0; i < 4 && played.phase() == duplicate::Game::Phase::Thinking; ++i) {
        if (i == 0 && !played.moves().empty()) {
            const core::Move top = finder::Finder::toMove(played.moves().front());
            played.submit(top.word, core::coordinateText(top.col, top.row, top.horizontal));
        } else {
            played.submitNothing();
        }
    }
    // Makes sure at least one top was really missed; a share of 100 percent would check the
    // reading less well.
    ASSERT_GT(played.topSum(), played.score());
    // Counted from the game's own turns, each true adding 1, so the expected figure follows the
    // fixture list instead of being written in by hand.
    int sevens = 0;
    for (const duplicate::Turn& t : played.turns())
        sevens += t.sevenPossible;
    const duplicate::RecordFolder folder(dir.path());
    // The folder is made before the save, which must then return an empty string, the sign of
    // success.
    ASSERT_TRUE(QDir().mkpath(folder.folder()));
    ASSERT_EQ(folder.save(folder.newFileName(at(1, 4)), duplicate::recordOf(played, at(1, 4), 0)),
              QString());
    // A game against the expert, played to its end on a list of two words.
    auto lexicon = std::shared_ptr<const dict::Lexicon>(dict::Lexicon::fromWords({"ZA", "AZ"}));
    libre::Game game(lexicon);
    game.start(3, {Me, ordi(libre::Level::Expert)});
    // The person passes at each turn, and with so few words the game soon ends. The limit of 20
    // rounds keeps a game that never ended from hanging the test; the check after the loop would
    // then fail.
    for (int i = 0; i < 20 && !game.over(); ++i) {
        game.playComputers();
        if (game.humanToPlay())
            game.pass();
    }
    ASSERT_TRUE(game.over());
    const QString libreFolder = libre::recordFolder(dir.path());
    // QFile creates the file but not the folders above it, so the folder must exist before the
    // open.
    ASSERT_TRUE(QDir().mkpath(libreFolder));
    QFile f(QDir(libreFolder).filePath(libre::newRecordName(libreFolder, at(1, 6))));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(libre::toJsonLines(game, at(1, 6)));
    f.close();
    // A broken record is named, the rest still counted.
    QFile broken(QDir(libreFolder).filePath(libre::newRecordName(libreFolder, at(1, 7))));
    // A single opening brace is not complete JSON, so this file cannot be read as a record, though
    // it has a proper record name.
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{");
    broken.close();
    // A card learned on the 5th.
    qint64 now = at(1, 5).toSecsSinceEpoch();
    learn::Cards cards(dir.filePath(QStringLiteral("etude/Os.json")), [&] { return now; });
    // Four right answers take the card through boxes 2, 3, 4 and 5. It is learned on reaching the
    // last one, at the clock's date of 5 January.
    for (int i = 0; i < 4; ++i)
        cards.answer(cards.missedBox(), "manques", "ZA", true);
    ASSERT_EQ(cards.save(), QString());

    QStringList unreadable;
    const auto weeks = learn::readTrends(dir.path(), Period::Week, &unreadable);
    EXPECT_EQ(unreadable.size(), 1) << unreadable.join(u'|').toStdString();
    // The games of the 4th and the 6th and the card of the 5th all belong to the week starting
    // Monday 4 January.
    ASSERT_EQ(weeks.size(), 1u);
    EXPECT_EQ(weeks[0].share(), duplicate::sharePercent(played.score(), played.topSum()));
    EXPECT_EQ(weeks[0].sevensPossible, sevens);
    const learn::Results& expert = weeks[0].results[std::size_t(libre::Level::Expert)];
    EXPECT_EQ(expert.games(), 1);
    const QList<int> scores = game.scores();
    // The result is taken from the final scores, so the test does not depend on who wins. A draw
    // gives 0 won and 0 lost, and still one game.
    EXPECT_EQ(expert.won, scores[0] > scores[1] ? 1 : 0);
    EXPECT_EQ(expert.lost, scores[0] < scores[1] ? 1 : 0);
    EXPECT_EQ(weeks[0].learned, 1);
}

} // namespace
