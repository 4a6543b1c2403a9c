// Letter table, bag, rack draw, end of bag and score file.
#include "classic/Lifecycle.h"
#include "classic/ScoreFile.h"
#include "game/LetterTable.h"
#include "testing/LimitedChild.h"
#include "testing/ScriptedPorts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

using namespace game;
using namespace classic;
using testing_support::bagStartingWith;
using testing_support::RecordedPictures;
using testing_support::ScriptedDialogs;

namespace {

// Takes a game from its first deal through rack refills to the end of the bag and the stop
// command, with scripted dialogs and recorded pictures in place of a window. Most tests call
// StartUp first, set fields of the state to reach the situation they need, run a command, then
// compare the state, the pictures and the dialog log. Answers must be queued before a command that
// asks a question. A derived fixture works in a temporary folder, where the score file can be
// created, filled or blocked.
struct Fixture : ::testing::Test {
    GameState s;
    ScriptedDialogs dialogs;
    RecordedPictures pictures;
    Context c{s, dialogs, pictures};
};

QByteArray readAll(const QString& path) {
    QFile f(path);
    // A marker text instead of an empty array, so that a file that cannot be opened is not
    // mistaken for an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return f.readAll();
}

} // namespace

TEST(LetterTable, EntriesValuesAndDistribution) {
    const auto& table = standardLetterTable();
    // An entry is the letter followed by its value in two digits. Index 0 is the blank and 1 to 26
    // are A to Z, so K, the eleventh letter, stands at 11.
    EXPECT_EQ(table[0], "?00");
    EXPECT_EQ(table[1], "A01");
    EXPECT_EQ(table[11], "K10");
    EXPECT_EQ(table[26], "Z10");
    const std::pair<char, int> values[] = {{'?', 0}, {'A', 1}, {'D', 2},  {'B', 3},  {'F', 4},
                                           {'J', 8}, {'Q', 8}, {'K', 10}, {'W', 10}, {'Z', 10}};
    for (auto [letter, value] : values)
        EXPECT_EQ(letterValue(table, QLatin1Char(letter)), value) << letter;
    // A character without an entry gives -1, because 0 is the real value of the blank.
    EXPECT_EQ(letterValue(table, QLatin1Char('1')), -1);

    int total = 0;
    for (int i = 0; i < 27; ++i)
        total += tileCountOf(i);
    EXPECT_EQ(total, 102);
    // The consecutive ranges of tile numbers agree with the counts.
    std::array<int, 27> seen{};
    for (int n = 0; n < 102; ++n)
        ++seen[tileIndexOf(letterOfTileNumber(n))];
    for (int i = 0; i < 27; ++i)
        EXPECT_EQ(seen[i], tileCountOf(i)) << i;
    // Numbers at the edges of ranges: 1 is the last blank, 2 the first A, and 101 the last of the
    // 102 tiles.
    EXPECT_EQ(letterOfTileNumber(1), '?');
    EXPECT_EQ(letterOfTileNumber(2), 'A');
    EXPECT_EQ(letterOfTileNumber(47), 'J');
    EXPECT_EQ(letterOfTileNumber(101), 'Z');
}

TEST_F(Fixture, NewGameDealsAFullShuffledBagAndResetsTheGame) {
    StartUp(c, QStringLiteral("/somewhere"));
    // Leave traces of a previous game.
    s.SG[3][4] = QLatin1Char('X');
    s.SG2[3][4] = QLatin1Char('?');
    s.Score = 57;
    s.MoveCount = 4;
    s.WordText = QStringLiteral("MOT");
    NewGame(c);

    ASSERT_EQ(s.Lettres.size(), 102);
    std::array<int, 27> counts{};
    for (const QString& item : s.Lettres) {
        ASSERT_EQ(item.size(), 1);
        ++counts[tileIndexOf(item.at(0))];
    }
    for (int i = 0; i < 27; ++i)
        EXPECT_EQ(counts[i], tileCountOf(i)) << i;

    // Slots show the first seven tiles in bag order; the rack text is them sorted.
    QString dealt = s.Lettres.mid(0, 7).join(QString());
    EXPECT_EQ(pictures.slotLetters(), dealt);
    EXPECT_EQ(s.Jai, sortRackText(dealt));
    EXPECT_TRUE(std::is_sorted(s.Jai.begin(), s.Jai.end()));
    // DrawIndex is the bag index of the last tile drawn: seven tiles take 0 to 6. Edit1 shows how
    // many were drawn, which is DrawIndex + 1.
    EXPECT_EQ(s.DrawIndex, 6);
    EXPECT_EQ(s.Edit1, "7");
    EXPECT_TRUE(s.ListTirs.isEmpty());
    EXPECT_EQ(s.Score, 0);
    EXPECT_EQ(s.MoveCount, 0);
    EXPECT_TRUE(s.WordText.isEmpty());
    // The arrays have a border of one square around the 15 by 15 board, so indexes 0 and 16 must
    // be reset too.
    for (int col = 0; col <= 16; ++col)
        for (int row = 0; row <= 16; ++row) {
            // The two arrays mark an empty square differently: a space in SG, a null character in
            // SG2.
            EXPECT_EQ(s.SG[col][row], QLatin1Char(' '));
            EXPECT_TRUE(s.SG2[col][row].isNull());
        }
}

TEST_F(Fixture, TwoGamesInTheSameSecondDealTheSameBag) {
    StartUp(c, QString());
    QStringList first = s.Lettres;
    NewGame(c);
    // Seeded with the time in seconds: equal unless the clock ticked in between.
    if (s.Lettres != first) {
        // The clock ticked between the first two deals, so two new ones are made at once; they
        // differ only if it ticks again between them.
        NewGame(c);
        first = s.Lettres;
        NewGame(c);
    }
    EXPECT_EQ(s.Lettres, first);
}

TEST_F(Fixture, RefillAppendsNewTilesAndSortsTheRackText) {
    s.FixedBag = bagStartingWith(QStringLiteral("EIRSTXYAE"));
    StartUp(c, QString());
    // A move used X and Y: the kept letters stay in order, the new ones follow them.
    s.Jai = QStringLiteral("EIRST");
    // Five letters are left, so two tiles are drawn: A and E at bag indexes 7 and 8, which moves
    // DrawIndex from 6 to 8. The slots are filled before Jai is sorted, so they show EIRST and
    // then AE.
    RackRefill(c);
    EXPECT_EQ(pictures.slotLetters(), "EIRSTAE");
    EXPECT_EQ(s.Jai, "AEEIRST");
    EXPECT_EQ(s.DrawIndex, 8);
    EXPECT_EQ(s.Edit1, "9");
}

TEST_F(Fixture, RackWithBothBlanksShowsTwoBlankPictures) {
    s.FixedBag = bagStartingWith(QStringLiteral("Q?ZE?AB"));
    StartUp(c, QString());
    EXPECT_EQ(s.Jai, "??ABEQZ");
    // Slots count from 1 in bag order, so the blanks of Q?ZE?AB are in slots 2 and 5, although
    // sorting puts them first in Jai. Picture 0 is the blank.
    EXPECT_EQ(pictures.rack[2], 0);
    EXPECT_EQ(pictures.rack[5], 0);
}

TEST(EndOfBag, SlotsShownForEveryDrawIndex) {
    // Seven slots are shown up to index 94; from there the count is 101 - drawIndex, so 95 gives 6
    // and 101 gives none.
    const std::pair<int, int> table[] = {{6, 7},  {93, 7}, {94, 7}, {95, 6},  {96, 5},
                                         {97, 4}, {98, 3}, {99, 2}, {100, 1}, {101, 0}};
    for (auto [drawIndex, shown] : table)
        EXPECT_EQ(slotsShown(drawIndex), shown) << drawIndex;
}

TEST_F(Fixture, RefreshRackNearTheEndEmptiesTheLastSlots) {
    StartUp(c, QString());
    for (int drawIndex = 94; drawIndex <= 100; ++drawIndex) {
        SCOPED_TRACE(drawIndex);
        s.DrawIndex = drawIndex;
        // Unsorted on purpose of the check: the slots must show the letters in this order, while
        // Jai ends up sorted.
        s.Jai = QStringLiteral("TSRIEBA");
        RefreshRack(c);
        const int n = slotsShown(drawIndex);
        // The dots stand for emptied slots. With DrawIndex 97, for example, four letters are shown
        // as TSRI and three dots follow.
        EXPECT_EQ(pictures.slotLetters(),
                  QStringLiteral("TSRIEBA").left(n) + QString(7 - n, QLatin1Char('.')));
        EXPECT_EQ(s.Jai, "ABEIRST"); // the hidden letters stay on the rack
    }
    // Redrawing the rack asks nothing, even at 100; the end of the game is announced by the
    // refill.
    EXPECT_TRUE(dialogs.log.isEmpty());
}

TEST_F(Fixture, RefillJumpingFrom93To98ShowsThreeSlots) {
    StartUp(c, QString());
    s.DrawIndex = 93;
    s.Jai = QStringLiteral("AB");
    RackRefill(c);
    // Two letters on the rack leave room for five, so 93 becomes 98. Only three slots are shown
    // there: A, B and the first new tile.
    EXPECT_EQ(s.DrawIndex, 98);
    EXPECT_EQ(s.Edit1, "99");
    EXPECT_EQ(pictures.slotLetters().mid(3), "....");
    EXPECT_EQ(pictures.slotLetters().left(2), "AB");
}

TEST_F(Fixture, RefillNeverReadsPastTheBag) {
    StartUp(c, QString());
    s.DrawIndex = 99;
    s.Jai = QString(); // a move that used hidden rack letters
    // The refill will ask whether to start another game; this answer declines, which closes the
    // window.
    dialogs.answers = {false};
    RackRefill(c);
    // An empty rack has room for seven tiles, but after 99 only indexes 100 and 101 are left. The
    // draw stops there with two letters on the rack.
    EXPECT_EQ(s.DrawIndex, 101);
    EXPECT_EQ(s.Jai.size(), 2);
    EXPECT_EQ(s.Edit1, "102");
    ASSERT_EQ(dialogs.log.size(), 2);
    EXPECT_TRUE(dialogs.log[0].endsWith("@768,365 -> non"));
    EXPECT_EQ(dialogs.log[1], "CLOSED");
}

TEST_F(Fixture, LastTileEndsTheGameAndYesStartsANewOne) {
    StartUp(c, QString());
    // One tile is left in the bag and the rack of six has room for one, so this refill draws index
    // 101 and ends the game.
    s.DrawIndex = 100;
    s.Score = 321;
    s.Label8 = QStringLiteral("x");
    s.Label9 = QStringLiteral("y");
    s.Jai = QStringLiteral("ABCDEF");
    // A tile on the board, so that the new game can be seen to clear it: -1 in the recorded board
    // means nothing painted.
    pictures.paintTile(8, 8, 1);
    dialogs.answers = {true};
    RackRefill(c);
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(dialogs.log[0],
              "ASK Cette partie est maintenant terminée!\n\nVotre score est de : 321 "
              "Points.\n\nVoulez-vous en faire une autre ? @768,365 -> oui");
    // The yes leads straight to a new deal, so DrawIndex is back at 6 and not at 101.
    EXPECT_EQ(s.DrawIndex, 6);
    EXPECT_EQ(s.Edit1, "7");
    EXPECT_EQ(s.Score, 0);
    EXPECT_TRUE(s.Label8.isEmpty());
    EXPECT_TRUE(s.Label9.isEmpty());
    EXPECT_EQ(pictures.board[8][8], -1);
}

TEST_F(Fixture, UnreadableEmptySlotPictureStopsTheRedraw) {
    StartUp(c, QString());
    const QString before = pictures.slotLetters();
    pictures.slotError = QStringLiteral("no 00.bmp");
    // At 97 only four slots are shown, so the redraw needs the picture of an empty slot, the one
    // that cannot be read.
    s.DrawIndex = 97;
    s.Jai = QStringLiteral("ZYX");
    RefreshRack(c);
    EXPECT_EQ(dialogs.log, QStringList{"MSG no 00.bmp"});
    // The error comes before a slot is changed, so the old rack is still shown whole.
    EXPECT_EQ(pictures.slotLetters(), before);
    EXPECT_EQ(s.Jai, "ZYX"); // left unsorted
}

// Makes a temporary folder both the current directory and the folder given to StartUp, so that the
// relative name Scores.txt lands there. oldDir is taken when the fixture is built, before SetUp
// changes the directory, and TearDown returns to it before the folder is removed.
struct StopFixture : Fixture {
    QTemporaryDir dir;
    QString oldDir = QDir::currentPath();
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir::setCurrent(dir.path());
        StartUp(c, dir.path());
    }
    void TearDown() override { QDir::setCurrent(oldDir); }
};

TEST_F(StopFixture, SavingCreatesThenAppendsCrLfLines) {
    s.Score = 187;
    // The stop command asks two questions in this order: save the score, then play a new game.
    dialogs.answers = {true, true};
    SpeedButton1Click(c);
    EXPECT_EQ(readAll("Scores.txt"), "187\r\n");
    EXPECT_EQ(dialogs.log[0],
              "ASK Cette partie est maintenant terminée!\n\nVotre score est de : 187 "
              "Points.\nDésirez-vous sauver votre score ? @centre -> oui");
    EXPECT_EQ(dialogs.log[1], "ASK Voulez-vous faire une nouvelle partie ? @768,365 -> oui");
    EXPECT_EQ(s.Score, 0);
    dialogs.answers = {true, true};
    SpeedButton1Click(c);
    // The second line is 0 because the yes to a new game had reset the score before the second
    // stop.
    EXPECT_EQ(readAll("Scores.txt"), "187\r\n0\r\n");
}

TEST_F(StopFixture, OddScoreFileLinesAreKept) {
    QFile f("Scores.txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("12\nabc\r\n\r\n  7 \r\nlast");
    f.close();
    s.Score = 5;
    dialogs.answers = {true, false};
    SpeedButton1Click(c);
    // LF becomes CR LF, while the empty line and the spaces around 7 stay. The unended last line
    // gets its end first; otherwise the score would run into it as last5.
    EXPECT_EQ(readAll("Scores.txt"), "12\r\nabc\r\n\r\n  7 \r\nlast\r\n5\r\n");
    EXPECT_TRUE(dialogs.closed);
}

TEST_F(StopFixture, AnsweringNoSavesNothingAndNoNewGameCloses) {
    s.Score = 9;
    dialogs.answers = {false, false};
    SpeedButton1Click(c);
    EXPECT_FALSE(QFile::exists("Scores.txt"));
    EXPECT_TRUE(dialogs.closed);
    // The score is reset by a new game, not by the stop itself, so it survives when both answers
    // are no.
    EXPECT_EQ(s.Score, 9);
}

TEST_F(StopFixture, UnwritableScoreFileKeepsTheOldFileAndTheGame) {
    // A directory in the way cannot be read as the score file.
    ASSERT_TRUE(QDir().mkdir("Scores.txt"));
    s.Score = 40;
    const QStringList bag = s.Lettres;
    // One answer is enough: the read error ends the stop before the new-game question, so the log
    // holds the save question and the message.
    dialogs.answers = {true};
    SpeedButton1Click(c);
    ASSERT_EQ(dialogs.log.size(), 2);
    EXPECT_TRUE(dialogs.log[1].startsWith("MSG Impossible de lire le fichier « Scores.txt »"));
    EXPECT_EQ(s.Score, 40);
    EXPECT_EQ(s.Lettres, bag);

    // A failed write leaves the previous file whole.
    QDir().rmdir("Scores.txt");
    QFile f("Scores.txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1\r\n2\r\n");
    f.close();
    // A non-empty result reports the failure; the folder named in this path does not exist.
    EXPECT_FALSE(appendScore(dir.filePath("missing/Scores.txt"), 3).isEmpty());
    EXPECT_EQ(readAll("Scores.txt"), "1\r\n2\r\n");
}

TEST_F(StopFixture, UnreadableBoardPictureKeepsTheGame) {
    s.Score = 12;
    s.Label8 = QStringLiteral("l8");
    pictures.boardError = QStringLiteral("no board");
    // No to saving, yes to a new game: the new game is asked for but cannot start without its
    // board picture.
    dialogs.answers = {false, true};
    SpeedButton1Click(c);
    EXPECT_EQ(dialogs.log.last(), "MSG no board");
    // The failure has to come before the reset, or the player would lose the score, the labels and
    // the rack count of the running game.
    EXPECT_EQ(s.Score, 12);
    EXPECT_EQ(s.Label8, "l8");
    EXPECT_EQ(s.Edit1, "7");
}

TEST(ScoreFile, EveryOldLineIsKeptAndTheScoreComesLast) {
    // In the fourth case a lone CR ends a, CR LF counts as one end after b, and the empty line
    // stays. The fifth holds a single empty line. The last gives its lengths, 4 and 9, because a
    // null byte would otherwise cut the text short.
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"", "42\r\n"},
        {"187\r\n0\r\n", "187\r\n0\r\n42\r\n"},
        {"187\n0", "187\r\n0\r\n42\r\n"},
        {"a\rb\r\n\r\n", "a\r\nb\r\n\r\n42\r\n"},
        {"\n", "\r\n42\r\n"},
        {QByteArray("x\0y\r", 4), QByteArray("x\0y\r\n42\r\n", 9)},
    };
    for (const auto& [old, expected] : cases)
        EXPECT_EQ(scoreFileContent(old, 42), expected) << old.toStdString();
}

// A full disk: the stop command shows the system's reason and ends before the new-game question;
// the score file keeps every byte it had, and the game goes on.
TEST_F(StopFixture, FullDiskKeepsTheScoreFileAndEndsTheStop) {
    const QByteArray old = "187\r\n0\r\n";
    // The old content has 8 bytes and the new one needs 13. A limit of 0 refuses the first byte; a
    // limit of 8 is reached only at the added score.
    for (const rlim_t limit : {rlim_t(0), rlim_t(old.size())}) {
        SCOPED_TRACE(limit);
        QFile f("Scores.txt");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
        f.close();
        s.Score = 243;
        const QStringList bag = s.Lettres;
        // The log, the score and the bag's state are packed into the returned bytes, and the
        // checks below read only that text and the folder.
        const QByteArray outcome = testing_support::runWithFileSizeLimit(limit, [&] {
            dialogs.log.clear();
            // Only the first answer should be used. If the stop went on after the failed save, a
            // second question would show up in the outcome.
            dialogs.answers = {true, true};
            SpeedButton1Click(c);
            dialogs.log << QStringLiteral("score %1, bag kept: %2")
                               .arg(s.Score)
                               .arg(s.Lettres == bag ? "yes" : "no");
            return dialogs.log.join(QLatin1Char('|')).toUtf8();
        });
        EXPECT_EQ(
            QString::fromUtf8(outcome),
            QStringLiteral("ASK Cette partie est maintenant terminée!\n\nVotre score est de : "
                           "243 Points.\nDésirez-vous sauver votre score ? @centre -> oui|"
                           "MSG Impossible d'écrire le fichier « Scores.txt » : ") +
                QStringLiteral("fichier trop gros") + // the system's reason, in French
                QStringLiteral("|score 243, bag kept: yes"));
        EXPECT_EQ(readAll("Scores.txt"), old);
        // Nothing but the score file may remain, so a failed save must not leave a partly written
        // file beside it.
        EXPECT_EQ(QDir().entryList(QDir::Files), QStringList{"Scores.txt"});
    }
}

// A pipe or a device in place of the score file is an unreadable file: no wait, no endless read.
TEST_F(StopFixture, SpecialScoreFileIsUnreadable) {
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    // Opening a pipe that has no writer blocks, and /dev/zero has no end, so the kind of file must
    // be known before it is read.
    for (const char* target : {"pipe", "/dev/zero"}) {
        SCOPED_TRACE(target);
        // Removes the link of the previous round, not its target; QFile::link fails if the name is
        // taken.
        QFile::remove("Scores.txt");
        ASSERT_TRUE(QFile::link(QString::fromLatin1(target), "Scores.txt"));
        dialogs.log.clear();
        dialogs.answers = {true};
        s.Score = 5;
        SpeedButton1Click(c);
        // value(1) gives an empty string when the log is too short, so the comparison fails
        // instead of reading past the list.
        EXPECT_EQ(
            dialogs.log.value(1),
            "MSG Impossible de lire le fichier « Scores.txt » : ce n'est pas un fichier ordinaire");
        EXPECT_EQ(dialogs.log.size(), 2);
        EXPECT_EQ(s.Score, 5);
    }
}
