// The classic game against the computer on the fixture word list: the tiles always all there,
// exchanges and their refusals, the end's gains and losses, the player's « Annuler ».
#include "libre/Game.h"

#include "game/LetterTable.h"
#include "testing/WordLists.h"

#include <gtest/gtest.h>

using namespace libre;

namespace {

// The static local loads the word list on the first call and hands the same const object to every
// test after it, so each Game here shares one lexicon.
std::shared_ptr<const dict::Lexicon> fixture() {
    static std::shared_ptr<const dict::Lexicon> lexicon =
        dict::Lexicon::fromFolder(testing_support::fixtureOs());
    return lexicon;
}

// Turns events into their text, so a whole run of play can be compared in one check and a failure
// prints readable lines.
QStringList lines(const QList<Event>& events) {
    QStringList out;
    for (const Event& e : events)
        out << e.line();
    return out;
}

// The 102 tiles are always somewhere: the bag, the racks, the board.
void expectEveryTile(const Game& game) {
    QString all = game.bag();
    for (int s = 0; s < game.seats().size(); ++s)
        all += game.rack(s);
    // Squares are indexed from 1, column first, and a space means an empty square. A blank on the
    // board shows the letter it was played as, so it is added as '?'. Counting it as that letter
    // would give one tile too many of the letter and one blank too few.
    for (int col = 1; col <= 15; ++col)
        for (int row = 1; row <= 15; ++row)
            if (game.board()[col][row] != u' ')
                all += game::isBlankMark(game.blanks()[col][row]) ? QChar(u'?')
                                                                  : game.board()[col][row];
    EXPECT_TRUE(game::isFullBag(all)) << all.toStdString();
}

const Seat Moi{true, Level::Club};
Seat ordi(Level level) {
    return Seat{false, level};
}

} // namespace

TEST(LibreGame, ComputerGamesEndWithEveryTileAccountedAndTheRightTotals) {
    for (std::uint32_t seed : {1u, 2u, 3u, 17u, 4242u}) {
        // A two-seat and a four-seat game for each seed, so the totals are also checked when
        // several racks are left at the end.
        for (const QList<Seat>& seats : {QList<Seat>{ordi(Level::Club), ordi(Level::Expert)},
                                         QList<Seat>{ordi(Level::Facile), ordi(Level::Club),
                                                     ordi(Level::Expert), ordi(Level::Club)}}) {
            Game game(fixture());
            game.start(seed, seats);
            QList<int> points(seats.size(), 0);
            int turns = 0;
            while (game.computerToPlay()) {
                // Read before the turn is played, because playing it can move toPlay() on to
                // another seat and the points would go to the wrong one.
                const int seat = game.toPlay();
                for (const Event& e : game.playComputer())
                    if (e.kind == Event::Kind::Move)
                        points[seat] += e.move.points;
                expectEveryTile(game);
                // Stops the test if a game never reaches its end, instead of looping for good.
                ASSERT_LT(++turns, 1000);
            }
            ASSERT_TRUE(game.over());
            // The end's gains and losses, from the racks left.
            QList<int> expected = points;
            int left = 0;
            for (int s = 0; s < seats.size(); ++s) {
                const int value = core::tilesValue(game.rack(s));
                expected[s] -= value;
                left += value;
            }
            // After a player goes out, toPlay() still names that seat, which is how the test finds
            // who gains the others' tiles. In the other ending nobody gains, and only the
            // deductions apply.
            if (game.end() == Game::End::Out) {
                EXPECT_TRUE(game.bag().isEmpty());
                EXPECT_TRUE(game.rack(game.toPlay()).isEmpty());
                expected[game.toPlay()] += left;
            } else {
                EXPECT_EQ(game.scoreless(), Game::ScorelessTurns);
            }
            EXPECT_EQ(game.scores(), expected) << seed;
        }
    }
}

TEST(LibreGame, AnExchangeDrawsFirstThenReshufflesTheWholeBagWithTheGamesGenerator) {
    Game game(fixture());
    game.start(5, {Moi, ordi(Level::Club)});
    ASSERT_TRUE(game.humanToPlay());
    const QString rack = game.rack(0);
    const QString bag = game.bag();
    const QString back = rack.left(3);
    // The same generator, run as far as the deal's shuffle.
    std::mt19937 twister;
    // Called for its effect on the generator; the bag it returns is dropped. The seed must be the
    // one given to start(), or the shuffle below would differ.
    core::numberedBag(5, twister);
    // The three new tiles come off the front of the bag before the returned ones go in, so a
    // player cannot draw back what was just given up. The returned tiles are appended sorted, and
    // that order matters, since a shuffle's result depends on the order it starts from.
    QString expectedBag = bag.mid(3) + core::sortedTiles(back);
    core::shuffleTiles(expectedBag, twister);

    const QStringList out = lines(game.exchange(back));
    ASSERT_FALSE(out.isEmpty());
    EXPECT_EQ(out.front(), "EXCHANGE 1 " + core::sortedTiles(back));
    // Kept tiles stay in their order and the drawn ones follow, so this compares exact strings,
    // not just the same set of tiles.
    EXPECT_EQ(game.rack(0), rack.mid(3) + bag.left(3));
    EXPECT_EQ(game.bag(), expectedBag);
    expectEveryTile(game);
}

TEST(LibreGame, RefusalsLeaveTheSameSeatToPlay) {
    Game game(fixture());
    game.start(5, {Moi, ordi(Level::Club)});
    const QString rack = game.rack(0);
    const QString missing = rack.contains(u'Z') ? QStringLiteral("W") : QStringLiteral("Z");
    // A tile tried as one not held, a lower-case letter, a digit among letters, and one tile more
    // than the whole rack.
    for (const QString& bad :
         {missing, QStringLiteral("a"), QStringLiteral("AB1"), rack + rack.left(1)})
        EXPECT_EQ(lines(game.exchange(bad)), QStringList{"REFUSED exchange"}) << bad.toStdString();
    // H1 is a real square, but a two-letter word there does not reach the centre of the empty
    // board. P comes after O, the fifteenth letter, and "8" gives no letter at all.
    for (const auto& [word, at] :
         {std::pair{u"ZZZ", u"H8"}, {u"LA", u"H1"}, {u"LA", u"P8"}, {u"LA", u"8"}})
        EXPECT_EQ(lines(game.play(word, at)), QStringList{"REFUSED play"});
    EXPECT_TRUE(game.humanToPlay());
    EXPECT_EQ(game.rack(0), rack);
    EXPECT_EQ(game.turnsPlayed(), 0);

    // Fewer than 7 tiles in the bag: no exchange; 7 will do.
    Game::State state = game.state();
    // Cutting the bag drops tiles for good, so the full count of tiles no longer holds from here
    // on and is not checked.
    state.bag = state.bag.left(6);
    game.restore(state);
    EXPECT_FALSE(game.canExchange());
    EXPECT_EQ(lines(game.exchange(rack.left(1))), QStringList{"REFUSED exchange"});
    // Six tiles plus one E make exactly seven. The same rack tile is offered before and after, so
    // only the bag's size changes the answer.
    state.bag = game.state().bag + QStringLiteral("E");
    game.restore(state);
    EXPECT_TRUE(game.canExchange());
    // value(0) gives an empty string for an empty list, so a missing event fails the comparison
    // without reading out of range.
    EXPECT_EQ(lines(game.exchange(rack.left(1))).value(0), "EXCHANGE 1 " + rack.left(1));
}

TEST(LibreGame, UndoGoesBackToTheSameGame) {
    Game game(fixture());
    game.start(11, {Moi, ordi(Level::Club), ordi(Level::Facile)});
    const Game::State before = game.state();
    // Used twice from the same state: the player's pass, then the computers' replies up to the
    // player's next turn.
    auto passAndReplies = [&] {
        QStringList out = lines(game.pass());
        return out + lines(game.playComputers());
    };
    const QStringList first = passAndReplies();
    ASSERT_TRUE(game.humanToPlay());
    game.restore(before);
    EXPECT_EQ(game.turnsPlayed(), 0);
    EXPECT_EQ(game.rack(0), before.racks[0]);
    // The computers' generators went back too: the same replies come again.
    EXPECT_EQ(passAndReplies(), first);
}

TEST(LibreGame, AComputerThinkingApartPlaysTheSameGame) {
    // The window works out a computer's choice on a copy of it, then puts the copy back: the
    // game must be the one the runner plays (the generators moved on alike).
    for (std::uint32_t seed : {4u, 9u}) {
        const QList<Seat> seats{ordi(Level::Facile), ordi(Level::Facile), ordi(Level::Club)};
        Game whole(fixture());
        // No seat is human, so playComputers() runs this game to its end, and the deal's events
        // are part of the comparison too.
        QStringList expected = lines(whole.start(seed, seats));
        expected += lines(whole.playComputers());
        Game apart(fixture());
        QStringList got = lines(apart.start(seed, seats));
        while (apart.computerToPlay()) {
            Game::Thinking t = apart.computerThinking();
            const Choice choice = t.computer.choose(t.situation);
            // The computer that made the choice goes back with it, since choosing may have moved
            // its generator on. Without it, later turns could differ from the whole game.
            got += lines(apart.playComputer(choice, t.computer));
            ASSERT_LT(got.size(), 10000);
        }
        EXPECT_EQ(got, expected) << seed;
        EXPECT_TRUE(apart.over());
    }
}
