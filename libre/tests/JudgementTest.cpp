// The coach's line on a move from the champion's figures: its win chance against the best, what
// it opens to the opponent, the exact end once the bag is empty.
#include "libre/Judgement.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace libre;

namespace {

finder::Play play(const char* word, int col, int row, bool across, int points,
                  std::uint16_t blanks = 0) {
    finder::Play p;
    p.col = std::uint8_t(col);
    p.row = std::uint8_t(row);
    p.horizontal = across;
    p.points = points;
    p.length = std::uint8_t(std::strlen(word));
    p.rules = move::Rules::club();
    p.blanks = blanks;
    for (int i = 0; i < p.length; ++i)
        p.letters[std::size_t(i)] = word[i];
    return p;
}

JudgedTurn turn(const finder::Play& p, double win, double spread) {
    JudgedTurn t;
    t.kind = Choice::Kind::Move;
    t.play = p;
    t.win = win;
    t.spread = spread;
    return t;
}

} // namespace

TEST(LibreJudgement, TheCoachsLineGivesTheChancesAndWhatTheMoveOpens) {
    const finder::Play mine = play("JEUNASSE", 1, 10, true, 80, 1u << 2);
    const finder::Play best = play("STRATEGE", 8, 2, false, 74);
    PositionJudgement j;
    j.turns.append(turn(best, 62.4, 20.0));
    JudgedTurn played = turn(mine, 41.2, -6.0);
    // One draw in three gives the opponent more than 100 points.
    played.replyPoints = {266, 30, 12, 120, 8, 40, 150, 20, 9};
    played.strongest = play("DEJUCHES", 1, 8, false, 266);
    j.turns.append(played);
    EXPECT_EQ(
        chanceText(j, mine),
        QStringLiteral("JEuNASSE J1 : 80 points, 41 % de chances de gagner ; STRATEGE 8B : 62 % ; "
                       "ouvre la colonne 1 : une réponse à plus de 100 points dans 1 tirage sur 3, "
                       "jusqu'à DEJUCHES 1H, 266"));
    // The best move itself, and nothing open worth saying.
    j.turns[1].replyPoints = {10, 12, 9, 20};
    EXPECT_EQ(chanceText(j, best),
              QStringLiteral("STRATEGE 8B : 74 points, 62 % de chances de gagner"));
    EXPECT_EQ(chanceText(j, play("ZOUK", 8, 8, true, 42)), QString());

    EXPECT_EQ(hintText(j),
              QStringLiteral("Conseil : STRATEGE 8B, 74 points, 62 % de chances de gagner, "
                             "écart moyen +20,0"));
    EXPECT_EQ(hintText(PositionJudgement{}), QString());

    // With the bag empty, the exact line that follows.
    PositionJudgement end;
    end.endgame = true;
    JudgedTurn out = turn(play("KA", 5, 3, false, 12), 100.0, 12.0);
    out.line = {out.play, std::nullopt, play("ZOU", 6, 8, true, 15)};
    end.turns.append(out);
    EXPECT_EQ(
        chanceText(end, out.play),
        QStringLiteral("KA 5C : 12 points, 100 % de chances de gagner ; fin exacte : KA 5C, passe, "
                       "ZOU H6 (écart final +12)"));
}
