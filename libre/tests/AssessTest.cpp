// The coach's judgement by the expert's equity: the numbers of a position weighed by hand, and the
// coach choosing as the expert plays.
#include "libre/Assess.h"
#include "testing/WordLists.h"

#include <gtest/gtest.h>

using namespace libre;

namespace {

std::shared_ptr<const dict::Lexicon> fixture() {
    // The lexicon is read from disk on the first call only; later calls in the same run share that
    // one read-only copy.
    static std::shared_ptr<const dict::Lexicon> lexicon =
        dict::Lexicon::fromFolder(testing_support::fixtureOs());
    return lexicon;
}

// Gives every square the same character: the test passes a space for the letters and a null QChar
// for the second grid.
game::Grid emptyBoard(QChar fill) {
    game::Grid board;
    for (auto& column : board)
        column.fill(fill);
    return board;
}

// Only "ES" is worth keeping: +20.
std::shared_ptr<const Leaves> onlyES() {
    auto leaves = std::make_shared<Leaves>();
    // The key is built from letter counts, so the order of the letters does not matter. Any leave
    // without an entry, such as E alone, weighs 0 in the checks below.
    leaves->table.insert(Leaves::keyOf(core::countsOf(u"ES")), 20.0);
    return leaves;
}

// The caller supplies the points, which are not worked out from the board, so they must agree with
// the position. The move is always horizontal, and the count of tiles laid is the length of
// `tiles`.
Turn moveTurn(const char* word, int col, int row, int points, const char* tiles) {
    Turn t;
    t.kind = Turn::Kind::Move;
    t.move = core::Move{QString::fromLatin1(word), col, row, true, points, int(qstrlen(tiles)),
                        QString::fromLatin1(tiles)};
    return t;
}

} // namespace

TEST(LibreAssess, TheTopMoveAgainstTheOneThatKeepsTheGoodTiles) {
    // First move from MOTES: MOTS makes 10 and keeps E; MOT makes 8 but keeps ES.
    const Situation s =
        situationOf(emptyBoard(u' '), emptyBoard(QChar()), QStringLiteral("EMOST"), 30, 1);
    ASSERT_TRUE(s.position.firstMove);
    // The unseen tiles are the full set less the player's own rack, 102 - 5 = 97, so the
    // opponent's rack is counted among them.
    EXPECT_EQ(s.unseen.size(), 102 - 5);

    Turn mots = moveTurn("MOTS", 8, 8, 10, "MOTS");
    const Assessment a = assess(*fixture(), onlyES(), s, &mots);
    ASSERT_FALSE(a.best.isEmpty());
    const Weighed& best = a.best.front();
    EXPECT_EQ(best.move.word, QStringLiteral("MOT"));
    EXPECT_EQ(best.points(), 8);
    EXPECT_EQ(best.kept, QStringLiteral("ES"));
    EXPECT_DOUBLE_EQ(best.leave, 20.0);
    // Equity is points plus leave: 8 + 20 = 28 for MOT against 10 + 0 = 10 for MOTS, hence the
    // loss of 18 below.
    EXPECT_DOUBLE_EQ(best.equity, 28.0);
    ASSERT_TRUE(a.played);
    EXPECT_EQ(a.played->kept, QStringLiteral("E"));
    EXPECT_DOUBLE_EQ(a.played->equity, 10.0);
    EXPECT_DOUBLE_EQ(a.loss(), 18.0);
    EXPECT_FALSE(a.playedBest());
    EXPECT_EQ(whyText(best, *a.played),
              QStringLiteral("2 points de moins, mais garde ES (+20,0) au lieu de E (+0,0)"));
    const QString verdict = verdictText(a);
    EXPECT_TRUE(verdict.startsWith(QStringLiteral("MOTS H8 vaut 10,0 (10 points, garde E (+0,0)). "
                                                  "L'expert jouait MOT ")))
        << verdict.toStdString();
    EXPECT_TRUE(
        verdict.contains(QStringLiteral(": 8 points, garde ES (+20,0) = 28,0 : 18,0 de mieux")))
        << verdict.toStdString();

    // The expert's own move is said to be so; an exchange is worth what it keeps, a pass its rack.
    Turn mot = moveTurn("MOT", best.move.col, best.move.row, 8, "MOT");
    // The square and direction are copied from the best move, since `moveTurn` fixes the direction
    // and MOT could cover the centre in several ways.
    mot.move.horizontal = best.move.horizontal;
    EXPECT_TRUE(assess(*fixture(), onlyES(), s, &mot).playedBest());
    EXPECT_TRUE(verdictText(assess(*fixture(), onlyES(), s, &mot))
                    .contains(QStringLiteral("le choix de l'expert")));
    Turn exchange;
    exchange.kind = Turn::Kind::Exchange;
    exchange.exchanged = QStringLiteral("MOT");
    const Assessment e = assess(*fixture(), onlyES(), s, &exchange);
    EXPECT_EQ(turnText(*e.played), QStringLiteral("change MOT"));
    // Changing MOT scores nothing and keeps ES: 0 + 20 = 20, which is 8 short of the best 28.
    EXPECT_DOUBLE_EQ(e.played->equity, 20.0);
    EXPECT_DOUBLE_EQ(e.loss(), 8.0);
    // A turn left at its defaults is judged as a pass. It keeps all of EMOST, which has no entry
    // in the table, so its equity is 0 and its loss the full 28.
    Turn pass;
    const Assessment p = assess(*fixture(), onlyES(), s, &pass);
    EXPECT_DOUBLE_EQ(p.played->equity, 0.0);
    EXPECT_DOUBLE_EQ(p.loss(), 28.0);
    // Points in the singular for none and one, as French writes them.
    EXPECT_TRUE(verdictText(p).startsWith(QStringLiteral("passe vaut 0,0 (0 point, ")))
        << verdictText(p).toStdString();
    EXPECT_TRUE(verdictText(e).contains(QStringLiteral("change MOT vaut 20,0 (0 point, ")))
        << verdictText(e).toStdString();
    // -1.25 lies halfway between two tenths and is rounded away from zero, then written with a
    // decimal comma and a true minus sign rather than a hyphen.
    EXPECT_EQ(signedText(-1.25), QStringLiteral("−1,3"));
}

TEST(LibreAssess, TheCoachsBestIsTheExpertsOwnChoiceAllGameLong) {
    const std::shared_ptr<const Leaves> leaves = Leaves::load(QStringLiteral(BRIVANE_LEAVES));
    ASSERT_TRUE(leaves);
    int checked = 0;
    for (std::uint32_t seed : {2u, 9u, 17u, 40u}) {
        Game game(fixture(), leaves);
        game.start(seed, {Seat{false, Level::Expert}, Seat{false, Level::Club}});
        while (game.computerToPlay()) {
            if (game.toPlay() == 0) {
                // No played turn is given here, so only the ranking is used. Both judgements must
                // be made before `playComputer` changes the situation.
                const Assessment a = assess(*fixture(), leaves, game.situation());
                const Choice c =
                    Computer(Level::Expert, seed, *fixture(), leaves).choose(game.situation());
                ASSERT_FALSE(a.best.isEmpty());
                const Weighed& w = a.best.front();
                // Kinds are compared by number, so each must have the same number on both sides.
                // For a pass this is the whole comparison.
                EXPECT_EQ(int(w.kind), int(c.kind));
                if (c.kind == Choice::Kind::Move) {
                    EXPECT_EQ(w.move.word, finder::Finder::toMove(c.play).word);
                    EXPECT_NEAR(w.equity, c.equity, 1e-9);
                } else if (c.kind == Choice::Kind::Exchange) {
                    EXPECT_EQ(w.exchanged, c.exchange);
                }
                ++checked;
            }
            // Plays whichever seat is to move, so the Club's turns advance the game without being
            // compared.
            game.playComputer();
        }
    }
    // Keeps the test from passing with hardly any turns compared; the count runs over all four
    // games.
    EXPECT_GT(checked, 15);
}
