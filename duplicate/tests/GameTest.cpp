// The duplicate game's flow on a tiny word list: own draws, rejections, the clock, the end.
#include "duplicate/Game.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>

using namespace duplicate;

namespace {

std::shared_ptr<const dict::Lexicon> tinyLexicon() {
    return dict::Lexicon::fromWords({"BRAS", "BAS", "ARBRE", "TAS", "SA", "TA", "AS", "ETA"});
}

QStringList lines(const QList<Event>& events) {
    QStringList out;
    for (const Event& e : events)
        out << e.line();
    return out;
}

} // namespace

TEST(OwnDraws, RefusedUnlessTheyAreTheTurnsDraw) {
    Game game(tinyLexicon());
    EXPECT_EQ(lines(game.startOwn()), QStringList{"DUPLICATE own"});
    const QStringList refused{"REFUSED draw"};
    for (const char* bad : {"ABRST", "ABRSTEEE", "ABRSTEe", "ABRSTE!", "KKABRST", "ZZABEIO"})
        EXPECT_EQ(lines(game.offerDraw(QString::fromLatin1(bad))), refused) << bad;
    EXPECT_EQ(lines(game.offerDraw(u"SARBTEU")), QStringList{"DRAW 1 ABERSTU"});
    // A draw waits for its answer.
    EXPECT_EQ(lines(game.offerDraw(u"ABEIRST")), refused);
    EXPECT_EQ(game.phase(), Game::Phase::Thinking);

    const QStringList turn = lines(game.submit(u"BRAS", u"H5"));
    ASSERT_EQ(turn.size(), 2);
    EXPECT_TRUE(turn[0].startsWith("YOU ")) << turn[0].toStdString();
    EXPECT_TRUE(turn[1].startsWith("TOP ")) << turn[1].toStdString();
    EXPECT_EQ(game.phase(), Game::Phase::AwaitingDraw);
    // The next draw must hold the tiles the top left.
    const QString kept = game.kept();
    ASSERT_FALSE(kept.isEmpty());
    ASSERT_LE(kept.size(), 3);
    EXPECT_EQ(lines(game.offerDraw(QStringLiteral("BCDFGHJ").left(7))), refused);
    const QString next = (kept + QStringLiteral("BLAENRS")).left(7);
    EXPECT_EQ(lines(game.offerDraw(next)).value(0).left(7), QStringLiteral("DRAW 2 "));
}

TEST(OwnDraws, ARejectedDrawGoesBackWholeAndTheLastGuardEndsTheGame) {
    // The guard: a thousand rejections in a row, a hundred for games dealt under the first rule.
    for (const auto& [rule, guard] :
         {std::pair{Game::DrawRule::Reshuffle, 1000}, std::pair{Game::DrawRule::Append, 100}}) {
        Game game(tinyLexicon());
        game.startOwn(rule);
        EXPECT_EQ(lines(game.offerDraw(u"EAAAAAA")), QStringList{"REJECTED AAAAAAE"});
        EXPECT_EQ(game.bag().size(), 102);
        for (int i = 2; i < guard; ++i)
            ASSERT_EQ(lines(game.offerDraw(u"BCDFGHJ")), QStringList{"REJECTED BCDFGHJ"});
        EXPECT_EQ(lines(game.offerDraw(u"AAAAAAE")),
                  (QStringList{"REJECTED AAAAAAE", "END score 0 top 0 100%"}));
        EXPECT_EQ(game.end(), Game::End::Rejections);
        EXPECT_EQ(lines(game.offerDraw(u"ABEIRST")), QStringList{"REFUSED draw"});
    }
}

// A rejected draw in a numbered game: every tile back at the end of the bag, sorted, then the
// whole bag shuffled again by the game's own generator, as an arbiter mixes the bag.
TEST(NumberedGame, ARejectedDrawGoesBackAndTheWholeBagIsShuffledAgain) {
    std::uint32_t number = 1;
    while (meetsRule(QStringView(core::numberedBag(number)).left(7), needEach(1)))
        ++number;
    std::mt19937 twister;
    QString bag = core::numberedBag(number, twister);
    const QString back = core::sortedTiles(bag.left(7));
    bag = bag.mid(7) + back;
    core::shuffleTiles(bag, twister);

    Game game(tinyLexicon());
    const QStringList events = lines(game.startNumbered(number));
    ASSERT_GE(events.size(), 3);
    EXPECT_EQ(events[1], QStringLiteral("REJECTED ") + back);
    if (meetsRule(QStringView(bag).left(7), needEach(1))) {
        EXPECT_EQ(events[2], QStringLiteral("DRAW 1 ") + core::sortedTiles(bag.left(7)));
        EXPECT_EQ(game.bag(), bag.mid(7));
    }
    // Under the first rule the draw only went to the end of the bag.
    Game before(tinyLexicon());
    const QStringList old = lines(before.startNumbered(number, Game::DrawRule::Append));
    EXPECT_EQ(old[1], events[1]);
    EXPECT_NE(old.mid(2), events.mid(2));
}

TEST(NumberedGame, DrawsFromTheNumberedBagAndRefusesGivenDraws) {
    Game game(tinyLexicon());
    const QList<Event> events = game.startNumbered(42);
    // The bag of game 42 begins SVUHNIW: two vowels, five consonants.
    EXPECT_EQ(lines(events), (QStringList{"DUPLICATE 42", "DRAW 1 HINSUVW"}));
    EXPECT_EQ(game.bag(), core::numberedBag(42).mid(7));
    EXPECT_EQ(lines(game.offerDraw(game.draw())), QStringList{"REFUSED draw"});
    EXPECT_EQ(game.draw(), QStringLiteral("HINSUVW"));
}

TEST(Clock, TheTimeRunningOutSubmitsTheEntryOnlyWhenLegal) {
    for (const bool legalEntry : {true, false}) {
        Game game(tinyLexicon());
        ManualTicks ticks;
        game.setClock(&ticks, 60);
        game.startOwn();
        game.offerDraw(u"ABRSTEU");
        QList<Event> ended;
        QObject::connect(&game, &Game::timedOut, [&](const QList<Event>& e) { ended = e; });
        game.setEntry(legalEntry ? QStringLiteral("BRAS") : QStringLiteral("BRAT"),
                      QStringLiteral("H5"));
        ticks.step(59'000);
        EXPECT_EQ(game.msLeft(), 1000);
        EXPECT_TRUE(ended.isEmpty());
        ticks.step(1'500);
        ASSERT_FALSE(ended.isEmpty());
        if (legalEntry)
            EXPECT_TRUE(ended.front().line().startsWith("YOU ")) << legalEntry;
        else
            EXPECT_EQ(ended.front().line(), QStringLiteral("YOU 0 -"));
        ASSERT_EQ(game.turns().size(), 1);
        EXPECT_EQ(game.turns().front().answer.ms, 60'500);
        EXPECT_EQ(game.turns().front().answer.given, legalEntry);
    }
}

TEST(Share, RoundedHalvesUpAndAHundredForNothing) {
    EXPECT_EQ(sharePercent(0, 0), 100);
    EXPECT_EQ(sharePercent(1, 8), 13); // 12.5
    EXPECT_EQ(sharePercent(1, 3), 33);
    EXPECT_EQ(sharePercent(2, 3), 67);
    EXPECT_EQ(sharePercent(50, 50), 100);
}
