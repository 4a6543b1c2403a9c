// Duplicate records: written after each turn, read back, a game taken up again where it stopped.
#include "duplicate/Record.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace duplicate;

namespace {

std::shared_ptr<const dict::Lexicon> lexicon() {
    return dict::Lexicon::fromWords({"BRAS", "BAS", "ARBRE", "TAS", "SA", "TA", "AS", "ETA",
                                     "ET",   "TE",  "RA",    "RE",  "EN", "NE", "UN", "NU",
                                     "LA",   "LE",  "IL",    "ES",  "SE", "US", "TU", "RU",
                                     "AN",   "NA",  "SI",    "IN",  "NI"});
}

// A numbered game played a few turns, answers of every kind.
void play(Game& game, int turns) {
    for (int t = 0; t < turns && game.phase() == Game::Phase::Thinking; ++t) {
        if (t % 3 == 0 || game.moves().empty())
            game.submitNothing();
        else if (t % 3 == 1)
            game.submit(u"ZZZ", u"H8");
        else {
            const finder::Move top = finder::Finder::toMove(game.moves().front());
            game.submit(top.word, coordinateText(top.col, top.row, top.horizontal));
        }
    }
}

// The record of numbered game 7 after three turns.
Record numberedRecord(const QDateTime& started) {
    Game game(lexicon());
    game.startNumbered(7);
    play(game, 3);
    return recordOf(game, started, 2);
}

} // namespace

TEST(DuplicateRecord, ReadBackAsWrittenAndTakenUpWhereTheGameStopped) {
    for (const std::uint32_t number : {1u, 46u, 0u}) {
        Game game(lexicon());
        if (number) {
            game.startNumbered(number);
        } else {
            game.startOwn();
            game.offerDraw(u"AEIOUAE"); // sent back
            game.offerDraw(u"ABRSTEU");
        }
        play(game, number ? 6 : 1);
        const QDateTime started =
            QDateTime::fromString(QStringLiteral("2026-12-16T10:00:00.123Z"), Qt::ISODateWithMs);
        const Record written = recordOf(game, started, 3);
        QString why;
        const std::optional<Record> read = fromJsonLines(toJsonLines(written), &why);
        ASSERT_TRUE(read) << why.toStdString();
        EXPECT_EQ(toJsonLines(*read), toJsonLines(written));
        EXPECT_EQ(read->started, started);
        EXPECT_EQ(read->score, game.score());
        EXPECT_EQ(read->topSum, game.topSum());
        EXPECT_EQ(read->minutes, 3);
        EXPECT_FALSE(read->turns.isEmpty());

        Game again(lexicon());
        ASSERT_TRUE(resume(again, *read)) << number;
        EXPECT_EQ(again.turn(), game.turn());
        EXPECT_EQ(again.phase(), game.phase());
        EXPECT_EQ(again.draw(), game.draw());
        EXPECT_EQ(again.kept(), game.kept());
        EXPECT_EQ(again.score(), game.score());
        EXPECT_EQ(again.topSum(), game.topSum());
        EXPECT_EQ(again.boardLines(), game.boardLines());
    }
}

TEST(DuplicateRecord, DamagedOrNewerRecordsAreRefusedWithAReason) {
    Game game(lexicon());
    game.startNumbered(1);
    play(game, 2);
    const QByteArray good = toJsonLines(recordOf(game, QDateTime::currentDateTime(), 0));
    ASSERT_TRUE(fromJsonLines(good, nullptr));
    struct Case {
        QByteArray from, to;
        const char* reason;
    };
    const Case cases[] = {
        {"\"version\":2", "\"version\":3", "plus récente"},
        {"\"kind\":\"duplicate\"", "\"kind\":\"classic\"", "pas une partie duplicate"},
        {"\"type\":\"turn\"", "\"type\":\"tour\"", "ligne inconnue"},
        {"\"points\":", "\"points\":-", "tour incomplet"},
        {"{", "[", "pas du JSON"},
    };
    for (const Case& c : cases) {
        QByteArray bad = good;
        bad.replace(bad.indexOf(c.from), c.from.size(), c.to);
        QString why;
        EXPECT_FALSE(fromJsonLines(bad, &why)) << c.reason;
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.reason))) << why.toStdString();
    }
    // A record whose draws are not the numbered game's is not taken up.
    std::optional<Record> other = fromJsonLines(good, nullptr);
    other->number = 2;
    Game again(lexicon());
    EXPECT_FALSE(resume(again, *other));
}

TEST(DuplicateRecord, TheFolderKeepsOneFilePerGame) {
    QTemporaryDir data;
    const RecordFolder folder(data.path());
    Game game(lexicon());
    game.startNumbered(7);
    play(game, 3);
    const QDateTime started = QDateTime::currentDateTime();
    const QString name = folder.newFileName(started);
    EXPECT_EQ(folder.save(name, recordOf(game, started, 2)), QString());
    EXPECT_NE(folder.newFileName(started), name);
    QStringList errors;
    const auto all = folder.readAll(&errors);
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all.front().record.turns.size(), game.turns().size());
    EXPECT_TRUE(errors.isEmpty());
}

// The chart's shares are read once, off the interface thread, while games may finish: a game
// the read missed or found unfinished counts, and once.
TEST(DuplicateRecord, GamesFinishingWhileTheSharesAreReadCountOnce) {
    FinishedShares shares;
    shares.finished(QStringLiteral("before.jsonl"), 40); // not read yet: the read will find it
    EXPECT_FALSE(shares.known());
    shares.startReading();
    shares.finished(QStringLiteral("missed.jsonl"), 55);
    shares.finished(QStringLiteral("seen.jsonl"), 70);
    shares.readDone({{QStringLiteral("before.jsonl"), 40}, {QStringLiteral("seen.jsonl"), 70}});
    ASSERT_TRUE(shares.known());
    EXPECT_FALSE(shares.reading());
    EXPECT_EQ(shares.shares(), (QList<int>{40, 70, 55}));
    shares.finished(QStringLiteral("later.jsonl"), 81);
    EXPECT_EQ(shares.shares(), (QList<int>{40, 70, 55, 81}));

    // The read itself: finished games only, oldest first.
    QTemporaryDir data;
    const RecordFolder folder(data.path());
    const QDateTime started = QDateTime::currentDateTime();
    Record unfinished = numberedRecord(started);
    unfinished.end = Game::End::None;
    ASSERT_EQ(folder.save(folder.newFileName(started), unfinished), QString());
    Record done = numberedRecord(started.addSecs(60));
    done.end = Game::End::Tiles;
    const QString finished = folder.newFileName(started.addSecs(60));
    ASSERT_EQ(folder.save(finished, done), QString());
    EXPECT_EQ(FinishedShares::read(data.path()),
              (FinishedShares::Entries{{finished, done.share()}}));
}

// The list a game is played with is named in its record; a record written before the list was
// named reads as played with the game's own.
TEST(DuplicateRecord, NamesTheWordListAndReadsOlderRecordsAsTheGamesOwn) {
    const QDateTime started =
        QDateTime::fromString(QStringLiteral("2026-12-16T10:00:00.123Z"), Qt::ISODateWithMs);
    Record written = numberedRecord(started);
    for (const QString& list : {QStringLiteral("ODS 9"), QString()}) {
        written.wordList = list;
        const QByteArray text = toJsonLines(written);
        EXPECT_TRUE(text.split('\n').front().contains(
            QStringLiteral("\"wordList\":\"%1\"").arg(list).toUtf8()))
            << text.constData();
        QString why;
        const std::optional<Record> read = fromJsonLines(text, &why);
        ASSERT_TRUE(read) << why.toStdString();
        EXPECT_EQ(read->wordList, list);
    }
    written.wordList = QStringLiteral("ODS 9");
    QByteArray older = toJsonLines(written);
    older.replace(",\"wordList\":\"ODS 9\"", "");
    ASSERT_FALSE(older.contains("wordList"));
    QString why;
    const std::optional<Record> read = fromJsonLines(older, &why);
    ASSERT_TRUE(read) << why.toStdString();
    EXPECT_TRUE(read->wordList.isEmpty());
    EXPECT_EQ(read->turns.size(), written.turns.size());
}
