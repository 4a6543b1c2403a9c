// Duplicate records: written after each turn, read back, a game taken up again where it stopped.
#include "duplicate/Record.h"

#include <QTemporaryDir>

#include <functional>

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
            const core::Move top = finder::Finder::toMove(game.moves().front());
            game.submit(top.word, core::coordinateText(top.col, top.row, top.horizontal));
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
        ASSERT_EQ(resume(again, *read), QString()) << number;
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
        {"\"version\":3", "\"version\":4", "plus récente"},
        {"\"draws\":2", "\"draws\":7", "règle des tirages"},
        // A huge number is refused before any integer is made of it.
        {"\"points\":", "\"points\":1e300,\"x\":", "tour incomplet"},
        {"\"number\":1", "\"number\":-1e300", "en-tête incomplet"},
        {"\"kind\":\"duplicate\"", "\"kind\":\"classic\"", "pas une partie duplicate"},
        {"\"type\":\"turn\"", "\"type\":\"tour\"", "ligne inconnue"},
        {"\"points\":", "\"points\":-", "tour incomplet"},
        {"{", "[", "pas du JSON"},
        // A list's name becomes a folder: never one outside the lists' folder.
        {"\"wordList\":\"\"", "\"wordList\":\"../../outside/evil\"", "liste de mots refusée"},
        {"\"wordList\":\"\"", "\"wordList\":\"/tmp/evil\"", "liste de mots refusée"},
        {"\"wordList\":\"\"", "\"wordList\":\".cache\"", "liste de mots refusée"},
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
    EXPECT_NE(resume(again, *other), QString());
}

// A record that parses but does not fit its game stops the replay at the first turn that does
// not fit, naming it, with nothing of that turn applied: the game stands exactly where a record
// cut before that turn leaves it.
TEST(DuplicateRecord, ATurnThatDoesNotFitIsNamedAndChangesNothing) {
    Game game(lexicon());
    game.startNumbered(46);
    play(game, 6);
    const Record good = recordOf(game, QDateTime::currentDateTime(), 0);
    // The last turn with a top, after the first.
    int at = int(good.turns.size()) - 1;
    while (at > 0 && !good.turns[at].hasTop)
        --at;
    ASSERT_GE(at, 1);
    struct Case {
        const char* name;
        std::function<void(Turn&)> damage;
        const char* reason;
    };
    const Case cases[] = {
        {"top word not on the board",
         [](Turn& t) { t.top.word = QString(t.top.word.size(), u'Z'); }, "ne peut pas être posé"},
        {"top off the board",
         [](Turn& t) {
             t.top.col = 14;
             t.top.row = 14;
         },
         "top"},
        {"top worth more", [](Turn& t) { t.top.points += 10; }, "vaut"},
        {"another draw", [](Turn& t) { t.draw = QStringLiteral("AAAAEEE"); }, "tirage"},
        {"answer inflated",
         [](Turn& t) {
             t.answer.given = true;
             t.answer.word = QStringLiteral("ZZZ");
             t.answer.coordinate = QStringLiteral("H8");
             t.answer.legal = true;
             t.answer.points = 90;
         },
         "votre coup"},
        {"points with no answer",
         [](Turn& t) {
             t.answer = Answer{};
             t.answer.legal = true;
             t.answer.points = 50;
         },
         "sans réponse"},
    };
    Record cut = good;
    cut.turns = good.turns.mid(0, at);
    Game expected(lexicon());
    ASSERT_EQ(resume(expected, cut), QString());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record bad = good;
        c.damage(bad.turns[at]);
        Game again(lexicon());
        const QString why = resume(again, bad);
        EXPECT_TRUE(why.startsWith(QStringLiteral("tour %1 : ").arg(at + 1))) << why.toStdString();
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.reason))) << why.toStdString();
        EXPECT_EQ(again.turn(), expected.turn());
        EXPECT_EQ(again.score(), expected.score());
        EXPECT_EQ(again.topSum(), expected.topSum());
        EXPECT_EQ(again.boardLines(), expected.boardLines());
        EXPECT_EQ(again.draw(), expected.draw());
        EXPECT_EQ(again.turns().size(), at);
    }
}

// Records written before the reshuffle still resume under the rule they were dealt with, and
// their start is written with its offset from UTC.
TEST(DuplicateRecord, TheDrawRuleIsRecordedAndAnOlderRecordKeepsItsOwn) {
    // A game whose first draw is rejected, so that the two rules part at once.
    std::uint32_t number = 1;
    while (meetsRule(QStringView(core::numberedBag(number)).left(7), needEach(1)))
        ++number;
    for (const Game::DrawRule rule : {Game::DrawRule::Append, Game::DrawRule::Reshuffle}) {
        Game game(lexicon());
        game.startNumbered(number, rule);
        play(game, 3);
        const QDateTime started = QDateTime::fromString(
            QStringLiteral("2026-12-16T10:00:00.123+01:00"), Qt::ISODateWithMs);
        QByteArray text = toJsonLines(recordOf(game, started, 0));
        EXPECT_TRUE(text.contains("\"started\":\"2026-12-16T10:00:00.123+01:00\""));
        if (rule == Game::DrawRule::Append) {
            // As the earlier versions wrote it: no `draws` key.
            text.replace(",\"draws\":1", "");
            text.replace("\"draws\":1,", "");
            text.replace("\"version\":3", "\"version\":2");
        }
        const std::optional<Record> read = fromJsonLines(text, nullptr);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->drawRule, rule);
        Game again(lexicon());
        EXPECT_EQ(resume(again, *read), QString());
        EXPECT_EQ(again.boardLines(), game.boardLines());
        EXPECT_EQ(again.bag(), game.bag());
    }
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
