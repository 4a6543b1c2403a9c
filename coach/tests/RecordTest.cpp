// Game records: the JSON-lines text, the folder, and every way a file can fail.
#include "coach/Record.h"
#include "testing/Files.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// An unfinished game of two moves: 48 and 96 points make 144, against a best of 52 and 96, 148.
// Many expected values below come from these sums. The final score is left unset here.
coach::GameRecord sampleGame() {
    coach::GameRecord game;
    game.started = QDateTime(QDate(2024, 3, 9), QTime(20, 15, 7, 123), Qt::UTC);
    // The fields are given by position: word, column, row, horizontal, tiles, points, best points,
    // seven possible, seven played, hint used, rack. In CHEVaUX the small letter is the blank,
    // which the tiles and the rack write as a question mark.
    game.moves << coach::MoveRecord{QStringLiteral("ZOO"),
                                    7,
                                    8,
                                    true,
                                    QStringLiteral("OOZ"),
                                    48,
                                    52,
                                    false,
                                    false,
                                    false,
                                    QStringLiteral("EOORTZ")}
               << coach::MoveRecord{QStringLiteral("CHEVaUX"),
                                    7,
                                    2,
                                    false,
                                    QStringLiteral("?CEHUVX"),
                                    96,
                                    96,
                                    true,
                                    true,
                                    true,
                                    QStringLiteral("?CEHUVX")};
    game.hintUsed = true;
    return game;
}

// Compares what a game holds except its version and its word list, which the tests concerned with
// them check themselves.
void expectSame(const coach::GameRecord& a, const coach::GameRecord& b) {
    EXPECT_EQ(a.started, b.started);
    EXPECT_EQ(a.end, b.end);
    EXPECT_EQ(a.finalScore, b.finalScore);
    EXPECT_EQ(a.hintUsed, b.hintUsed);
    // A failed ASSERT leaves this helper only, not the calling test, but it does keep the loop
    // from indexing past the end of the shorter list.
    ASSERT_EQ(a.moves.size(), b.moves.size());
    for (qsizetype i = 0; i < a.moves.size(); ++i) {
        const coach::MoveRecord &x = a.moves[i], &y = b.moves[i];
        EXPECT_EQ(x.word, y.word);
        EXPECT_EQ(std::tie(x.col, x.row, x.horizontal, x.points, x.bestPoints, x.sevenPossible,
                           x.sevenPlayed, x.hintUsed),
                  std::tie(y.col, y.row, y.horizontal, y.points, y.bestPoints, y.sevenPossible,
                           y.sevenPlayed, y.hintUsed));
        EXPECT_EQ(x.tiles, y.tiles);
        EXPECT_EQ(x.rack, y.rack);
    }
}

using testing_support::readAll;
using testing_support::writeFile;

// Saves a running game and an ended one, reads the whole folder back, then saves over the second
// to see it replaced.
TEST(Record, RoundTripsThroughTheFolderFinishedOrNot) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const coach::RecordStore store(dir.path());

    coach::GameRecord unfinished = sampleGame();
    coach::GameRecord ended = sampleGame();
    // An hour later, so that the second game gets another file name and is read after the first.
    ended.started = ended.started.addSecs(3600);
    ended.end = coach::GameEnd::Stop;
    ended.finalScore = 144;

    const QString first = store.newFileName(unfinished.started);
    EXPECT_EQ(store.save(first, unfinished), QString());
    const QString second = store.newFileName(ended.started);
    EXPECT_EQ(store.save(second, ended), QString());
    // A game started in the same millisecond as a saved one gets a name of its own.
    EXPECT_NE(store.newFileName(unfinished.started), first);

    const auto read = store.readAll();
    EXPECT_TRUE(read.errors.isEmpty()) << read.errors.join(u'\n').toStdString();
    ASSERT_EQ(read.games.size(), 2);
    EXPECT_EQ(read.games[0].fileName, first);
    unfinished.finalScore = 144; // while a game runs its score is the sum of its moves
    expectSame(read.games[0].game, unfinished);
    expectSame(read.games[1].game, ended);
    EXPECT_EQ(read.games[0].game.end, coach::GameEnd::Unfinished);
    // 144 * 100 / 148 is 97.3, given as 97.
    EXPECT_EQ(read.games[1].game.share(), 97); // 144 of 148

    // Saving again replaces the file whole.
    ended.moves.removeLast();
    ended.end = coach::GameEnd::Bag;
    // One move of 48 points is left while the final score stays at 144, and 144 must come back: an
    // ended game's score is read from its end line, not summed again.
    EXPECT_EQ(store.save(second, ended), QString());
    expectSame(store.readAll().games[1].game, ended);
    EXPECT_EQ(QDir(store.folder()).entryList(QDir::Files).size(), 2); // no temporary left
}

// Each damaged file is made from a good text with one thing changed, so its error can only come
// from that change. The good file beside them must still be read.
TEST(Record, DamagedFilesAreSkippedEachWithItsNameAndReason) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const coach::RecordStore store(dir.path());
    const QByteArray good = coach::toJsonLines(sampleGame());
    const QList<QByteArray> lines = good.split('\n');
    // Saving the good game also makes the folder, which the files written directly below need.
    ASSERT_EQ(store.save(QStringLiteral("a.jsonl"), sampleGame()), QString());

    // file, text, a word of the reason
    const std::tuple<const char*, QByteArray, const char*> damaged[] = {
        {"b.jsonl", good.left(good.size() - 9), "ligne 3"}, // cut short
        {"c.jsonl", "", "vide"},                            // empty
        {"d.jsonl", lines[1] + '\n', "en-tête"},            // header lost
        {"e.jsonl", QByteArray(good).replace("\"version\":2", "\"version\":7"), "plus récente"},
        {"f.jsonl", QByteArray(good).replace("\"points\":48", "\"points\":\"48\""), "ligne 2"},
        {"g.jsonl", good + "{\"type\":\"end\",\"how\":\"bag\",\"score\":1}\n" + lines[1],
         "ligne 5"},
        {"h.jsonl", QByteArray(good).replace("\"move\"", "\"mvoe\""), "mvoe"},
        // A duplicate game's record is another kind, said as such.
        {"h1.jsonl", QByteArray(good).replace("\"game\",", "\"game\",\"kind\":\"duplicate\","),
         "duplicate"},
        {"i.jsonl", "\xff\xfe garbage", "ligne 1"},
        // The rack a move was played from must hold its tiles and be a rack.
        {"i1.jsonl", QByteArray(good).replace("\"rack\":\"EOORTZ\"", "\"rack\":\"EORTZ\""),
         "EORTZ"},
        {"i2.jsonl", QByteArray(good).replace("\"rack\":\"EOORTZ\"", "\"rack\":\"EOORTZAB\""),
         "ligne 2"},
        {"i3.jsonl", QByteArray(good).replace("\"rack\":\"EOORTZ\"", "\"rack\":\"eoortz\""),
         "ligne 2"},
        {"i4.jsonl", QByteArray(good).replace("\"rack\":\"EOORTZ\",", ""), "ligne 2"}};
    for (const auto& [name, text, why] : damaged)
        ASSERT_TRUE(writeFile(QDir(store.folder()).filePath(QLatin1String(name)), text));
    // It bears a record's suffix, so it must be reported and not ignored. The text file below has
    // another suffix and must appear neither among the games nor among the errors.
    ASSERT_TRUE(QDir(store.folder()).mkdir(QStringLiteral("j.jsonl"))); // a folder: unreadable
    ASSERT_TRUE(writeFile(QDir(store.folder()).filePath(QStringLiteral("notes.txt")), "x"));

    const auto read = store.readAll();
    ASSERT_EQ(read.games.size(), 1);
    EXPECT_EQ(read.games[0].fileName, QStringLiteral("a.jsonl"));
    // One error for each row of the table and one for the folder j.jsonl.
    ASSERT_EQ(read.errors.size(), std::size(damaged) + 1);
    // Errors are matched to rows by index, so the table has to stay in the order the files are
    // read; a new row goes where its file name sorts.
    for (qsizetype i = 0; i < qsizetype(std::size(damaged)); ++i) {
        const auto& [name, text, why] = damaged[i];
        EXPECT_TRUE(read.errors[i].contains(QDir(store.folder()).filePath(QLatin1String(name))))
            << read.errors[i].toStdString();
        EXPECT_TRUE(read.errors[i].contains(QString::fromUtf8(why)))
            << read.errors[i].toStdString();
    }
    EXPECT_TRUE(read.errors.last().contains(QStringLiteral("j.jsonl")));
}

// A list's name from a record becomes a folder under the data folder: one that would leave the
// lists' folder is refused as an imported list's name would be.
TEST(Record, AListNameThatLeavesTheListsFolderIsRefused) {
    const QByteArray good = coach::toJsonLines(sampleGame());
    // The replacement below depends on this exact text. Were it absent, the bad record would be
    // the good one unchanged.
    ASSERT_TRUE(good.contains("\"wordList\":\"\"")) << good.left(300).toStdString();
    // Up and out of the folder, an absolute path, a hidden name, and a backslash. The last is
    // written with four so that the JSON holds two, which read back as one.
    for (const char* name : {"../../outside/evil", "/etc", ".hidden", "a\\\\b"}) {
        QByteArray bad = good;
        bad.replace("\"wordList\":\"\"", QByteArray("\"wordList\":\"") + name + "\"");
        QString reason;
        EXPECT_FALSE(coach::fromJsonLines(bad, &reason)) << name;
        EXPECT_TRUE(reason.contains(QStringLiteral("liste de mots refusée")))
            << reason.toStdString();
    }
}

// Checks the limits from both sides: values on the very edge are accepted, those past it are
// refused with a reason.
TEST(Record, OutOfRangeValuesAreADamagedRecord) {
    const QByteArray good = coach::toJsonLines(sampleGame());
    const QByteArray header = good.left(good.indexOf('\n') + 1);
    // The tiles and the rack are fixed at a pair that agrees, A out of AB, so the rack rule is met
    // and only the values passed in can cause a refusal.
    auto move = [](const char* word, int col, int row, const char* dir, qint64 points,
                   qint64 best) {
        return QStringLiteral(
                   "{\"type\":\"move\",\"word\":\"%1\",\"col\":%2,\"row\":%3,"
                   "\"dir\":\"%4\",\"tiles\":\"A\",\"rack\":\"AB\",\"points\":%5,\"best\":%6,"
                   "\"sevenPossible\":false,\"sevenPlayed\":false,\"hint\":false}\n")
            .arg(QLatin1String(word))
            .arg(col)
            .arg(row)
            .arg(QLatin1String(dir))
            .arg(points)
            .arg(best)
            .toUtf8();
    };
    // Three letters from column 13 fill 13, 14 and 15, on row 15: the last squares of the board.
    // The vertical move beside it ends on the same corner, and its 0 points are allowed.
    const QByteArray fine = move("ZOO", 13, 15, "h", 20, 30);
    ASSERT_TRUE(coach::fromJsonLines(header + fine + move("ZOO", 15, 13, "v", 0, 10), nullptr));

    // The probe's file: two moves of the largest int summed to -2.
    const QByteArray overflow = header + move("ZOO", 8, 8, "h", 2147483647, 2147483647) +
                                move("ZOO", 8, 9, "h", 2147483647, 2147483647);
    // Columns and rows run from 1 to 15, so 0 and 16 are out, and a three-letter word starting at
    // 14 would need a square 16. The long word has 25 letters and fits nowhere. The end line's
    // score is held to limits as well.
    const QByteArray damaged[] = {
        overflow,
        header + move("ZOO", 8, 8, "h", -5, 10),
        header + move("ZOO", 8, 8, "h", 5, -10),
        header + move("ZOO", 0, 8, "h", 5, 10),
        header + move("ZOO", 8, 16, "h", 5, 10),
        header + move("ZOO", 14, 8, "h", 5, 10), // its last letter off the right edge
        header + move("ZOO", 8, 14, "v", 5, 10), // off the bottom edge
        header + move("ANTICONSTITUTIONNELLEMENT", 1, 1, "h", 5, 10),
        header + fine + "{\"type\":\"end\",\"how\":\"bag\",\"score\":-1}\n",
        header + fine + "{\"type\":\"end\",\"how\":\"stop\",\"score\":2147483647}\n",
        header + fine + "{\"type\":\"end\",\"how\":\"stop\",\"score\":1e300}\n"};
    for (const QByteArray& text : damaged) {
        QString reason;
        EXPECT_FALSE(coach::fromJsonLines(text, &reason)) << text.toStdString();
        EXPECT_FALSE(reason.isEmpty());
    }
    QString reason;
    coach::fromJsonLines(overflow, &reason);
    EXPECT_EQ(reason, QStringLiteral("ligne 2 : valeur hors limites"));
    // Points far above a real game but each in range: the sum is refused, not wrapped.
    QByteArray many = header;
    for (int i = 0; i < 101; ++i)
        many += move("ZOO", 8, 8, "h", 10000, 10000);
    EXPECT_FALSE(coach::fromJsonLines(many, &reason));
    EXPECT_EQ(reason, QStringLiteral("ligne 102 : valeur hors limites"));
}

TEST(Record, TheStartIsWrittenWithItsOffsetFromUtc) {
    coach::GameRecord game = sampleGame(); // UTC
    // UTC too is written as a numeric offset, +00:00, and not as a Z.
    EXPECT_TRUE(coach::toJsonLines(game).contains("\"started\":\"2024-03-09T20:15:07.123+00:00\""));
    game.started = QDateTime(QDate(2024, 3, 9), QTime(20, 15, 7, 123), Qt::OffsetFromUTC, 3600);
    EXPECT_TRUE(coach::toJsonLines(game).contains("\"started\":\"2024-03-09T20:15:07.123+01:00\""));
    // A negative offset that is not a whole number of hours, with 5 milliseconds, which must be
    // padded to three digits.
    game.started =
        QDateTime(QDate(2024, 7, 1), QTime(6, 0, 0, 5), Qt::OffsetFromUTC, -(9 * 3600 + 30 * 60));
    EXPECT_TRUE(coach::toJsonLines(game).contains("\"started\":\"2024-07-01T06:00:00.005-09:30\""));
    const auto back = coach::fromJsonLines(coach::toJsonLines(game), nullptr);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->started, game.started);
    // Comparing two QDateTime values compares the instants only, so a lost offset would go unseen
    // without this line.
    EXPECT_EQ(back->started.offsetFromUtc(), game.started.offsetFromUtc());
    // A local time, as the game takes it, carries its own offset.
    game.started = QDateTime::currentDateTime();
    const QByteArray text = coach::toJsonLines(game);
    // The offset depends on the machine's time zone, so only its form is checked, with either
    // sign.
    EXPECT_TRUE(QString::fromUtf8(text).contains(
        QRegularExpression(QStringLiteral("\"started\":\"[-0-9T:.]+[+-]\\d\\d:\\d\\d\""))))
        << text.toStdString();
    EXPECT_EQ(coach::fromJsonLines(text, nullptr)->started, game.started);
}

// Entries that cannot be read as files must each give an error, without blocking the reading or
// hiding the good records.
TEST(Record, PipesBrokenLinksAndLinkLoopsAreReportedNotPassedOver) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const coach::RecordStore store(dir.path());
    ASSERT_EQ(store.save(QStringLiteral("a.jsonl"), sampleGame()), QString());
    const QDir folder(store.folder());
    // The POSIX calls take bytes, so the name is encoded as Qt encodes file names. The returned
    // array lives until the end of the statement, long enough for constData() to stay valid during
    // the call.
    auto path = [&folder](const char* name) {
        return QFile::encodeName(folder.filePath(QLatin1String(name)));
    };
    ASSERT_EQ(::mkfifo(path("b.jsonl").constData(), 0600), 0);
    // A link's target need not exist when the link is made, and a relative one is looked up from
    // the link's own folder. This one leads nowhere.
    ASSERT_EQ(::symlink("nowhere.jsonl", path("c.jsonl").constData()), 0);
    // The two links point at each other, so following either never reaches a file.
    ASSERT_EQ(::symlink("e.jsonl", path("d.jsonl").constData()), 0);
    ASSERT_EQ(::symlink("d.jsonl", path("e.jsonl").constData()), 0);
    // A link to a good record is a record.
    ASSERT_EQ(::symlink("a.jsonl", path("f.jsonl").constData()), 0);

    const auto read = store.readAll(); // a pipe would block here if it were opened to wait
    ASSERT_EQ(read.games.size(), 2);
    EXPECT_EQ(read.games[1].fileName, QStringLiteral("f.jsonl"));
    // The pipe, the broken link and both halves of the loop, in the order of their names.
    ASSERT_EQ(read.errors.size(), 4) << read.errors.join(u'\n').toStdString();
    const char* names[] = {"b.jsonl", "c.jsonl", "d.jsonl", "e.jsonl"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(read.errors[i].startsWith(QStringLiteral("Partie illisible")));
        EXPECT_TRUE(read.errors[i].contains(folder.filePath(QLatin1String(names[i]))))
            << read.errors[i].toStdString();
    }
}

TEST(Record, AVersionOneFileIsReadWithoutItsRacks) {
    // As the first version wrote it: no rack, and nothing a newer reader would miss otherwise.
    const QByteArray v1 =
        "{\"type\":\"game\",\"version\":1,\"started\":\"2024-03-09T20:15:07.123+01:00\","
        "\"hint\":false}\n"
        "{\"type\":\"move\",\"word\":\"ZOO\",\"col\":7,\"row\":8,\"dir\":\"h\",\"tiles\":\"OOZ\","
        "\"points\":48,\"best\":52,\"sevenPossible\":false,\"sevenPlayed\":false,\"hint\":false}\n"
        "{\"type\":\"end\",\"how\":\"stop\",\"score\":48}\n";
    QString reason;
    const auto game = coach::fromJsonLines(v1, &reason);
    ASSERT_TRUE(game) << reason.toStdString();
    // The version stays as the file gave it and is not raised by the reading.
    EXPECT_EQ(game->version, 1);
    ASSERT_EQ(game->moves.size(), 1);
    // A missing rack is accepted because the header says version 1; in a version 2 file it is
    // damage, as i4.jsonl shows above.
    EXPECT_EQ(game->moves[0].rack, QString());
    EXPECT_EQ(game->moves[0].bestPoints, 52);
    // 48 * 100 / 52 is 92.3, given as 92.
    EXPECT_EQ(game->share(), 92);

    // What is written is the newest version, racks included, and reads back as written.
    const QByteArray written = coach::toJsonLines(sampleGame());
    // The number is spelled out here and in the e.jsonl case above; both texts have to follow when
    // RecordVersion changes.
    EXPECT_TRUE(written.left(written.indexOf('\n')).contains("\"version\":2"))
        << written.toStdString();
    const auto again = coach::fromJsonLines(written, &reason);
    ASSERT_TRUE(again) << reason.toStdString();
    EXPECT_EQ(again->version, coach::RecordVersion);
    coach::GameRecord expected = sampleGame();
    // The sample leaves its final score unset, while reading an unfinished game fills it with the
    // sum of the moves, 144.
    expected.finalScore = expected.score();
    expectSame(*again, expected);
}

TEST(Record, AFolderThatCannotBeMadeIsAnErrorNotAStop) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Root ignores permissions: a data folder under a regular file can never be made.
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("plain")), "x"));
    const coach::RecordStore store(dir.filePath(QStringLiteral("plain/data")));
    // The failure comes back as a text naming the folder, so a game can go on without its record.
    const QString error = store.save(store.newFileName(sampleGame().started), sampleGame());
    EXPECT_TRUE(error.contains(QStringLiteral("Impossible d'enregistrer"))) << error.toStdString();
    EXPECT_TRUE(error.contains(store.folder())) << error.toStdString();
    const auto read = store.readAll();
    EXPECT_TRUE(read.games.isEmpty());
    // A folder that does not exist counts as one without games, not as an error.
    EXPECT_TRUE(read.errors.isEmpty());
}

// Makes a save fail part way in a child process, then checks from the parent that the old record
// is untouched.
TEST(Record, AWriteCutShortKeepsTheFileAsItWas) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const coach::RecordStore store(dir.path());
    coach::GameRecord game = sampleGame();
    const QString name = store.newFileName(game.started);
    ASSERT_EQ(store.save(name, game), QString());
    const QString path = QDir(store.folder()).filePath(name);
    const QByteArray before = readAll(path);

    // A child process may write no file beyond a few bytes: the write fails part way, as on a
    // full disk, and the failure must be caught before the temporary file replaces the record.
    for (int i = 0; i < 20; ++i)
        game.moves << game.moves.first();
    // The size limit holds for the process that sets it, so it is set in a child and the test run
    // itself keeps writing freely.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Passing the limit raises SIGXFSZ, which would end the child by default. Ignored, it lets
        // the write fail with an error that save can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // 64 bytes is less than the header line alone, so the write cannot complete.
        const rlimit limit{64, 64};
        setrlimit(RLIMIT_FSIZE, &limit);
        const QString error = store.save(name, game);
        // _exit runs no destructors or exit handlers: the child must not delete the temporary
        // folder the parent is still using, nor go on with the tests. Its status is 0 only when
        // the error names the file.
        _exit(error.contains(path) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // False if a signal killed the child, in which case its exit status would mean nothing.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write was not reported";
    EXPECT_EQ(readAll(path), before);
    // The record is the only file left, so the failed save also removed its temporary.
    EXPECT_EQ(QDir(store.folder()).entryList(QDir::Files), QStringList{name});
}

} // namespace

// The list a game was played with is named in its header; an older header, without it, reads as
// the game's own list.
TEST(Record, NamesTheWordListItWasPlayedWith) {
    coach::GameRecord game = sampleGame();
    game.wordList = QStringLiteral("Mon ODS");
    const QByteArray written = coach::toJsonLines(game);
    EXPECT_TRUE(written.left(written.indexOf('\n')).contains("\"wordList\":\"Mon ODS\""))
        << written.toStdString();
    QString reason;
    const auto read = coach::fromJsonLines(written, &reason);
    ASSERT_TRUE(read) << reason.toStdString();
    EXPECT_EQ(read->wordList, QStringLiteral("Mon ODS"));

    QByteArray older = written;
    // The comma goes with the field, so that the header stays valid JSON.
    older.replace(",\"wordList\":\"Mon ODS\"", "");
    // Proves that the replacement took place; otherwise the check on the older form would be
    // reading the new one.
    ASSERT_FALSE(older.contains("wordList"));
    const auto old = coach::fromJsonLines(older, &reason);
    ASSERT_TRUE(old) << reason.toStdString();
    EXPECT_EQ(old->wordList, QString());
    EXPECT_EQ(old->moves.size(), game.moves.size());
}
