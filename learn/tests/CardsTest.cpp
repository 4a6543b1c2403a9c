// The cards file: kept whole across a save and a load, two instances' cards merged, a damaged
// file never written over, a card learned counted once on its day.
#include "learn/Cards.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using learn::Cards;
using learn::Missed;
using learn::Theme;

Missed word(const char* w, const char* draw, const char* board = "") {
    return Missed{Missed::Kind::Word,          w,
                  QString::fromLatin1(draw),   QString::fromLatin1(board),
                  QStringLiteral("duplicate"), 1'700'000'000};
}

TEST(Cards, EverythingComesBackAfterASaveAndTwoInstancesKeepEachOthersCards) {
    QTemporaryDir dir;
    const QString progress = dir.filePath(QStringLiteral("etude/Os.json"));
    qint64 now = 1'700'000'000;
    const auto clock = [&] { return now; };

    Cards study(progress, clock); // « Vocabulaire », open all along
    ASSERT_EQ(study.load(), QString());
    EXPECT_EQ(study.filePath(), dir.filePath(QStringLiteral("etude/Os.cartes.json")));

    Cards game(progress, clock); // a game window adding what the player missed
    ASSERT_EQ(game.load(), QString());
    EXPECT_EQ(game.add({word("GLOMERIS", "E+GLMOR?", "I"), word("ZA", "AZ")}), 2);
    EXPECT_EQ(game.add({word("ZA", "AZE")}), 0) << "a word held keeps its one card";
    ASSERT_EQ(game.save(), QString());

    // Meanwhile the study window drilled a theme and added a word of its own list.
    study.answer(study.box(Theme::Sevens), "probables-7", "AEINRST", true);
    study.addOwn("KAWA");
    ASSERT_EQ(study.save(), QString());

    Cards read(progress, clock);
    ASSERT_EQ(read.load(), QString());
    EXPECT_TRUE(read.missedBox().holds("GLOMERIS"));
    EXPECT_TRUE(read.missedBox().holds("ZA"));
    EXPECT_EQ(read.missed().at("GLOMERIS"), word("GLOMERIS", "E+GLMOR?", "I"));
    EXPECT_EQ(read.missed().at("ZA").draw, QStringLiteral("AZE"));
    EXPECT_EQ(read.box(Theme::Sevens).cards().at("AEINRST").box, 2);
    EXPECT_EQ(read.ownWords(), std::set<std::string>{"KAWA"});

    // The game window saves again without knowing of the study's answers: nothing is lost, and
    // a card answered more often wins over its older copy.
    game.answer(game.missedBox(), "manques", "ZA", true);
    ASSERT_EQ(game.save(), QString());
    Cards again(progress, clock);
    ASSERT_EQ(again.load(), QString());
    EXPECT_EQ(again.ownWords(), std::set<std::string>{"KAWA"});
    EXPECT_TRUE(again.box(Theme::Sevens).holds("AEINRST"));
    EXPECT_EQ(again.missedBox().cards().at("ZA").box, 2);

    // A word taken off one's own list stays off, whatever the file still held.
    study.removeOwn("KAWA");
    ASSERT_EQ(study.save(), QString());
    Cards last(progress, clock);
    ASSERT_EQ(last.load(), QString());
    EXPECT_TRUE(last.ownWords().empty());
    EXPECT_EQ(last.missedBox().cards().at("ZA").box, 2);
}

TEST(Cards, ACardLearnedCountsOnceOnTheDayItReachedTheLastBox) {
    QTemporaryDir dir;
    qint64 now = QDateTime(QDate(2027, 1, 4), QTime(12, 0)).toSecsSinceEpoch();
    Cards cards(dir.filePath(QStringLiteral("etude/liste-X.json")), [&] { return now; });
    study::CardBox& box = cards.box(Theme::Rare);
    for (int i = 0; i < 4; ++i)
        cards.answer(box, "kwxyz", "AZ", true); // boxes 2, 3, 4, 5
    EXPECT_EQ(box.cards().at("AZ").box, 5);
    cards.answer(box, "kwxyz", "AZ", true); // still known: not learned again
    now += 86400;
    cards.answer(box, "kwxyz", "AKW", false);
    EXPECT_EQ(cards.learnedPerDay(), (std::map<QString, int>{{QStringLiteral("2027-01-04"), 1}}));
    // Missed, then learned again another day: counted that day too.
    cards.answer(box, "kwxyz", "AZ", false);
    for (int i = 0; i < 4; ++i)
        cards.answer(box, "kwxyz", "AZ", true);
    EXPECT_EQ(cards.learnedPerDay(), (std::map<QString, int>{{QStringLiteral("2027-01-04"), 1},
                                                             {QStringLiteral("2027-01-05"), 1}}));
    ASSERT_EQ(cards.save(), QString());
    EXPECT_EQ(learn::learnedInFolder(dir.path()),
              (std::map<QString, int>{{QStringLiteral("2027-01-04"), 1},
                                      {QStringLiteral("2027-01-05"), 1}}));
}

TEST(Cards, AMissedCardWithoutItsOriginIsDroppedAndAnOriginGetsItsCard) {
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("etude")));
    QFile f(dir.filePath(QStringLiteral("etude/Os.cartes.json")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"version": 1, "manques": {
        "cartes": {"ZA": {"boite": 3, "echeance": 0, "justes": 2, "manquees": 1}},
        "origines": {"KA": {"sorte": "mot", "tirage": "AK", "plateau": "", "source": "libre", "quand": 7}}}})");
    f.close();
    Cards cards(dir.filePath(QStringLiteral("etude/Os.json")), [] { return qint64(100); });
    ASSERT_EQ(cards.load(), QString());
    EXPECT_FALSE(cards.missedBox().holds("ZA")) << "nothing to ask it from";
    ASSERT_TRUE(cards.missedBox().holds("KA"));
    EXPECT_EQ(cards.missedBox().nextDue().value_or(""), "KA");
}

TEST(Cards, ADamagedFileIsSaidAndNeverWrittenOver) {
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("etude")));
    const QString path = dir.filePath(QStringLiteral("etude/Os.cartes.json"));
    // Each a file of ours but for one field.
    const QByteArray bad[] = {
        "not json",
        R"({"version": 2})",
        R"({"version": 1, "manques": {"cartes": {"ab": {"boite": 1, "echeance": 0, "justes": 0, "manquees": 0}}}})",
        R"({"version": 1, "manques": {"cartes": {}, "origines": {"ZA": {"sorte": "mot", "tirage": "<img>", "plateau": "", "source": "duplicate", "quand": 0}}}})",
        R"({"version": 1, "manques": {"cartes": {}, "origines": {"ZA": {"sorte": "mot", "tirage": "AZ", "plateau": "", "source": "duplicate", "quand": 1e300}}}})",
        R"({"version": 1, "ma-liste": ["../x"]})",
        R"({"version": 1, "apprises": [["hier", "manques:ZA"]]})",
    };
    for (const QByteArray& text : bad) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        Cards cards(dir.filePath(QStringLiteral("etude/Os.json")));
        EXPECT_TRUE(cards.load().contains(QStringLiteral("ne peut pas être lu")))
            << text.constData();
        cards.add({word("ZA", "AZ")});
        EXPECT_FALSE(cards.save().isEmpty()) << text.constData();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), text) << "left as it was";
        f.close();
    }
}

} // namespace
