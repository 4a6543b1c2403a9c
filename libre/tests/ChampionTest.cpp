// The champion: a move that gives the opponent a big reply is left for one that does not, and
// its games replay the same from the same bag.
#include "libre/Champion.h"
#include "libre/Game.h"

#include "game/LetterTable.h"
#include "testing/WordLists.h"

#include <gtest/gtest.h>

using namespace libre;

TEST(LibreChampion, AMoveThatOpensABigReplyIsLeftForOneThatDoesNot) {
    // ZA scores 22 on the centre, DA 6; but every ZA lets the opponent's K lengthen it to ZAKKK.
    const std::shared_ptr<const dict::Lexicon> lexicon(
        dict::Lexicon::fromWords({"DA", "ZA", "ZAKKK"}));
    Situation s;
    s.position.rack = QStringLiteral("ADZ");
    s.position.firstMove = true;
    for (auto& column : s.position.SG)
        column.fill(QLatin1Char(' '));
    s.position.letterTable = game::standardLetterTable();
    s.bag = 20;
    s.unseen = QStringLiteral("KKKKKKK"); // every rack drawn is the opponent's own
    const Judge judge(*lexicon, nullptr);
    const auto plays = finder::Finder(*lexicon).allMoves(s.position, move::Rules::club());
    const std::vector<Judge::Ranked> ranked = judge.rank(s, plays);
    ASSERT_FALSE(ranked.empty());
    const core::Move expert = finder::Finder::toMove(ranked.front().play);
    EXPECT_EQ(expert.word, QStringLiteral("ZA"));
    EXPECT_EQ(expert.points, 22);

    struct Case {
        int candidates;
        int plies;
        const char* word;
    };
    for (const Case c : {Case{10, 2, "DA"}, Case{10, 3, "DA"}, Case{1, 3, "ZA"}}) {
        std::mt19937 random(1);
        const Choice choice =
            championChoice(s, ranked, judge, *lexicon, random, {c.candidates, 3, c.plies});
        ASSERT_EQ(choice.kind, Choice::Kind::Move);
        EXPECT_EQ(finder::Finder::toMove(choice.play).word, QString::fromLatin1(c.word))
            << c.candidates << " candidates, " << c.plies << " plies";
    }
}

TEST(LibreChampion, GamesReplayTheSameAndKeepEveryTile) {
    const std::shared_ptr<const dict::Lexicon> lexicon(
        dict::Lexicon::fromFolder(testing_support::fixtureOs()));
    ASSERT_TRUE(lexicon);
    auto play = [&](std::uint32_t seed) {
        Game game(lexicon);
        QStringList lines;
        for (const Event& e :
             game.start(seed, {Seat{false, Level::Champion}, Seat{false, Level::Expert}}))
            lines << e.line();
        int turns = 0;
        while (game.computerToPlay() && ++turns < 1000)
            for (const Event& e : game.playComputer())
                lines << e.line();
        EXPECT_TRUE(game.over());
        // The 102 tiles: the bag (empty or not), the racks, the board.
        QString all = game.bag() + game.rack(0) + game.rack(1);
        for (int col = 1; col <= 15; ++col)
            for (int row = 1; row <= 15; ++row)
                if (game.board()[col][row] != u' ')
                    all += game::isBlankMark(game.blanks()[col][row]) ? QChar(u'?')
                                                                      : game.board()[col][row];
        EXPECT_TRUE(game::isFullBag(all)) << all.toStdString();
        return lines;
    };
    for (std::uint32_t seed : {2u, 17u}) {
        const QStringList first = play(seed);
        EXPECT_GT(first.size(), 4);
        EXPECT_TRUE(first.front().startsWith(
            QStringLiteral("LIBRE %1 ordi:champion ordi:expert").arg(seed)));
        EXPECT_EQ(play(seed), first) << seed;
    }
}
