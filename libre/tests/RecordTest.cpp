// A game against the computer written, read back and taken up again: the same game, turn for
// turn, or a refusal that names the turn when the record does not replay.
#include "libre/Record.h"
#include "testing/WordLists.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace libre;

namespace {

std::shared_ptr<const dict::Lexicon> fixture() {
    static std::shared_ptr<const dict::Lexicon> lexicon =
        dict::Lexicon::fromFolder(testing_support::fixtureOs());
    return lexicon;
}

const QDateTime Started =
    QDateTime::fromString(QStringLiteral("2026-12-16T20:15:07.123+01:00"), Qt::ISODateWithMs);

// The player plays the expert's advice (or passes) and the computers reply, `turns` times over.
Game played(int turns) {
    Game game(fixture());
    game.start(11, {Seat{}, Seat{false, Level::Facile}, Seat{false, Level::Club}});
    for (int i = 0; i < turns && game.humanToPlay(); ++i) {
        const Choice c = game.advice();
        if (c.kind == Choice::Kind::Move) {
            const core::Move m = finder::Finder::toMove(c.play);
            game.play(m.word, core::coordinateText(m.col, m.row, m.horizontal));
        } else if (c.kind == Choice::Kind::Exchange && game.canExchange()) {
            game.exchange(c.exchange);
        } else {
            game.pass();
        }
        game.playComputers();
    }
    return game;
}

void expectSameGame(const Game& a, const Game& b) {
    EXPECT_EQ(a.boardLines(), b.boardLines());
    EXPECT_EQ(a.bag(), b.bag());
    EXPECT_EQ(a.scores(), b.scores());
    EXPECT_EQ(a.toPlay(), b.toPlay());
    EXPECT_EQ(a.turnsPlayed(), b.turnsPlayed());
    for (int s = 0; s < a.seats().size(); ++s)
        EXPECT_EQ(a.rack(s), b.rack(s)) << s;
}

QByteArray lineReplaced(const QByteArray& text, int line, const QByteArray& from,
                        const QByteArray& to) {
    QList<QByteArray> lines = text.split('\n');
    lines[line].replace(from, to);
    return lines.join('\n');
}

} // namespace

TEST(LibreRecord, AGameTakenUpAgainIsTheSameGameAndGoesOnTheSame) {
    Game game = played(6);
    ASSERT_GE(game.turnsPlayed(), 12);
    ASSERT_TRUE(game.humanToPlay());
    const QByteArray text = toJsonLines(game, Started, QStringLiteral("ODS 9"));
    QString why;
    const std::optional<Record> record = fromJsonLines(text, &why);
    ASSERT_TRUE(record) << why.toStdString();
    EXPECT_EQ(record->started, Started);
    EXPECT_EQ(record->wordList, QStringLiteral("ODS 9"));
    EXPECT_FALSE(record->finished);

    Game again(fixture());
    EXPECT_EQ(resume(again, *record), QString());
    expectSameGame(game, again);
    // The beginner's generator stands where it stood: the same replies to the same turn.
    game.pass();
    again.pass();
    EXPECT_EQ(game.playComputers().size(), again.playComputers().size());
    expectSameGame(game, again);
}

TEST(LibreRecord, ARecordThatDoesNotReplayIsRefusedNamingTheTurn) {
    const Game game = played(4);
    const QByteArray text = toJsonLines(game, Started);
    const QList<QByteArray> lines = text.split('\n');
    // Line 2 is turn 1, the player's first move.
    ASSERT_TRUE(lines[1].contains("\"play\":\"move\"")) << lines[1].toStdString();
    const QByteArray points = "\"points\":" + QByteArray::number(game.turns().at(0).move.points);
    // Turn 2's rack with a tile it kept changed: still a rack that holds its move.
    const Turn& second = game.turns().at(1);
    const QString kept = *core::without(second.rack, second.move.tiles);
    ASSERT_FALSE(kept.isEmpty());
    QString other = second.rack;
    other[other.indexOf(kept.back())] = kept.back() == u'Z' ? u'W' : u'Z';
    const QByteArray rack = "\"rack\":\"" + second.rack.toUtf8() + "\"";
    const QByteArray otherRack = "\"rack\":\"" + other.toUtf8() + "\"";
    const struct {
        QByteArray text;
        const char* why;
    } cases[] = {
        {lineReplaced(text, 1, points, "\"points\":999"), "tour 1 : "},
        {lineReplaced(text, 2, rack, otherRack), "tour 2 : le chevalet"},
        {lineReplaced(text, 2, "\"seat\":2", "\"seat\":3"), "tour 2 : c'était au joueur 2"},
        {lineReplaced(text, 1, "\"bag\":", "\"bag\":1"), "tour 1 : le sac"},
    };
    for (const auto& c : cases) {
        QString why;
        const std::optional<Record> record = fromJsonLines(c.text, &why);
        ASSERT_TRUE(record) << why.toStdString();
        Game again(fixture());
        const QString refused = resume(again, *record);
        EXPECT_TRUE(refused.startsWith(QString::fromUtf8(c.why))) << refused.toStdString();
    }
}

TEST(LibreRecord, TheLastGameOfTheFolderIsOfferedOnlyUnfinishedAndACutLineIsNamed) {
    QTemporaryDir dir;
    const Game game = played(3);
    auto write = [&](const QString& name, const QByteArray& text) {
        QFile f(QDir(dir.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    EXPECT_FALSE(lastUnfinished(dir.path()));
    write(QStringLiteral("20261216-201507-123.jsonl"), toJsonLines(game, Started));
    std::optional<Unfinished> last = lastUnfinished(dir.path());
    ASSERT_TRUE(last);
    ASSERT_TRUE(last->record);
    EXPECT_EQ(last->record->turns.size(), game.turnsPlayed());

    // A last line cut short, as a crash mid-write would leave it (a write that never happens
    // through QSaveFile, but a copied or damaged file can): named, its file left as it is.
    const QByteArray full = toJsonLines(game, Started);
    const QByteArray cut = full.left(full.size() - 12);
    write(QStringLiteral("20261217-090000-000.jsonl"), cut);
    last = lastUnfinished(dir.path());
    ASSERT_TRUE(last);
    EXPECT_FALSE(last->record);
    EXPECT_EQ(last->fileName, QStringLiteral("20261217-090000-000.jsonl"));
    EXPECT_TRUE(
        last->unreadable.startsWith(QStringLiteral("ligne %1 : ").arg(game.turnsPlayed() + 1)))
        << last->unreadable.toStdString();
    QFile f(QDir(dir.path()).filePath(last->fileName));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), cut);

    // A newer version is refused, saying so; a finished last game offers nothing.
    QString why;
    EXPECT_FALSE(fromJsonLines(lineReplaced(full, 0, "\"version\":2", "\"version\":3"), &why));
    EXPECT_TRUE(why.contains(QStringLiteral("plus récente"))) << why.toStdString();
    Game whole(fixture());
    whole.start(3, {Seat{false, Level::Club}, Seat{false, Level::Expert}});
    whole.playComputers();
    ASSERT_TRUE(whole.over());
    write(QStringLiteral("20261218-090000-000.jsonl"), toJsonLines(whole, Started));
    EXPECT_FALSE(lastUnfinished(dir.path()));
    // A finished game replays to the same end and scores.
    const std::optional<Record> record = fromJsonLines(toJsonLines(whole, Started));
    ASSERT_TRUE(record && record->finished);
    Game again(fixture());
    EXPECT_EQ(resume(again, *record), QString());
    EXPECT_EQ(again.scores(), whole.scores());
}

// The header's word list becomes a folder under the data folder: a name that would leave the
// lists' folder is refused as an imported list's would be; a seed past the range is refused
// whole, not cut to 32 bits first.
TEST(LibreRecord, AHeaderWithAListNameOutsideTheListsOrASeedOutOfRangeIsRefused) {
    const Game game = played(1);
    const QByteArray text = toJsonLines(game, Started, QStringLiteral("ODS 9"));
    const struct {
        QByteArray from, to;
        const char* why;
    } cases[] = {
        {"\"wordList\":\"ODS 9\"", "\"wordList\":\"../../outside/evil\"", "liste de mots refusée"},
        {"\"wordList\":\"ODS 9\"", "\"wordList\":\"/etc/evil\"", "liste de mots refusée"},
        {"\"wordList\":\"ODS 9\"", "\"wordList\":\".cachee\"", "liste de mots refusée"},
        {"\"wordList\":\"ODS 9\"", "\"wordList\":\"<img src=x>\"", "liste de mots refusée"},
        {"\"seed\":11", "\"seed\":4403389206", "en-tête mal formé"},
        {"\"seed\":11", "\"seed\":2147483648", "en-tête mal formé"},
        {"\"seed\":11", "\"seed\":0", "en-tête mal formé"},
    };
    ASSERT_TRUE(text.contains("\"seed\":11")) << text.left(300).toStdString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to.toStdString());
        QString why;
        EXPECT_FALSE(fromJsonLines(lineReplaced(text, 0, c.from, c.to), &why));
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.why))) << why.toStdString();
    }
    // The largest seed and a list name of every allowed mark still read.
    QString why;
    const auto fine = fromJsonLines(
        lineReplaced(lineReplaced(text, 0, "\"seed\":11", "\"seed\":2147483647"), 0,
                     "\"wordList\":\"ODS 9\"", "\"wordList\":\"ODS_8 (l'été) v1.2-b\""),
        &why);
    ASSERT_TRUE(fine) << why.toStdString();
    EXPECT_EQ(fine->seed, 2147483647u);
    EXPECT_EQ(fine->wordList, QStringLiteral("ODS_8 (l'été) v1.2-b"));
}

// A move that is no word once the record is changed: the refusal is one sentence, one full stop.
TEST(LibreRecord, AMoveThatIsNoWordIsRefusedInOneSentence) {
    const Game game = played(1);
    const QString word = game.turns().at(0).move.word;
    QString reversed = word;
    std::reverse(reversed.begin(), reversed.end());
    const QByteArray text =
        lineReplaced(toJsonLines(game, Started), 1, "\"word\":\"" + word.toUtf8() + "\"",
                     "\"word\":\"" + reversed.toUtf8() + "\"");
    QString why;
    const std::optional<Record> record = fromJsonLines(text, &why);
    ASSERT_TRUE(record) << why.toStdString();
    Game again(fixture());
    const QString refused = resume(again, *record);
    EXPECT_TRUE(refused.contains(QStringLiteral("n'est pas dans la liste de mots")))
        << refused.toStdString();
    EXPECT_FALSE(refused.endsWith(u'.')) << refused.toStdString();
}
