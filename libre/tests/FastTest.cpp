// The self-play engine: on the positions of whole games it finds exactly the finder's moves and
// points (the finder is itself checked by brute force), its games keep every tile and replay the
// same, and the leave statistics of shards merge into exactly those of the whole run.
#include "libre/fast/Endgame.h"
#include "libre/fast/SelfPlay.h"
#include "libre/fast/Simulate.h"

#include "finder/Finder.h"
#include "game/LetterTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <tuple>

using namespace libre;
using namespace libre::fast;

namespace {

using Key = std::tuple<int, int, bool, std::string, int, int, int>;

Key keyOf(const finder::Play& p) {
    return {p.col,    p.row,      p.horizontal, std::string(p.letters.data(), p.length),
            p.blanks, p.newTiles, p.points};
}

Key keyOf(const Move& m) {
    std::string word;
    for (int i = 0; i < m.length; ++i)
        word += char('A' - 1 + m.word[std::size_t(i)]);
    const bool across = m.dir == 0;
    return {across ? m.start : m.line,
            across ? m.line : m.start,
            across,
            word,
            m.blanks,
            m.newTiles,
            m.points};
}

move::Position positionOf(const Board& board, const Counts& rack) {
    move::Position p;
    for (auto& column : p.SG)
        column.fill(QLatin1Char(' '));
    for (int col = 1; col <= 15; ++col)
        for (int row = 1; row <= 15; ++row)
            if (const int x = board.letter[0][row][col]) {
                p.SG[col][row] = QChar(u'A' + x - 1);
                p.SG2[col][row] = board.blank[0][row][col] ? QChar(u'?') : QChar();
            }
    for (int t = 1; t < 27; ++t)
        p.rack += QString(rack[std::size_t(t)], game::letterOfTileIndex(t));
    p.rack += QString(rack[0], QLatin1Char('?'));
    p.firstMove = board.empty();
    p.letterTable = game::standardLetterTable();
    return p;
}

// Compares the two generators on `board` for `rack`; the number of moves compared.
std::size_t expectSameMoves(const dict::Lexicon& lexicon, const Board& board, const Counts& rack) {
    std::vector<Move> fast;
    allMoves(lexicon, board, rack, fast);
    std::vector<Key> mine;
    for (const Move& m : fast)
        mine.push_back(keyOf(m));
    std::vector<Key> theirs;
    for (const finder::Play& p :
         finder::Finder(lexicon).allMoves(positionOf(board, rack), move::Rules::club()))
        theirs.push_back(keyOf(p));
    std::sort(mine.begin(), mine.end());
    std::sort(theirs.begin(), theirs.end());
    EXPECT_EQ(mine.size(), theirs.size()) << positionOf(board, rack).rack.toStdString();
    EXPECT_TRUE(mine == theirs) << positionOf(board, rack).rack.toStdString();
    return mine.size();
}

// A game of static players, with both generators compared at every turn, and now and then a
// rack with blanks tried on the same board.
void compareAlongGame(const dict::Lexicon& lexicon, std::uint32_t number, int blankRacks) {
    std::mt19937 random(number);
    const LeaveTable none;
    Board board;
    // Racks drawn at random from a full bag, as many turns as a game holds.
    std::vector<std::uint8_t> tiles;
    for (int t = 0; t < 27; ++t)
        for (int k = 0; k < game::tileCountOf(t); ++k)
            tiles.push_back(std::uint8_t(t));
    int tried = 0;
    for (int turn = 0; turn < 40; ++turn) {
        std::shuffle(tiles.begin(), tiles.end(), random);
        Counts rack{};
        for (int i = 0; i < 7; ++i)
            ++rack[tiles[std::size_t(i)]];
        if (tried < blankRacks && turn % 5 == 2) {
            ++tried;
            // One more blank in place of a letter.
            for (int t = 1; t < 27 && rack[0] < 2; ++t)
                if (rack[std::size_t(t)]) {
                    --rack[std::size_t(t)];
                    ++rack[0];
                    break;
                }
        }
        expectSameMoves(lexicon, board, rack);
        const StaticChoice c = staticChoice(lexicon, board, rack, 50, 0, none);
        if (c.kind == StaticChoice::Kind::Move)
            board.lay(c.move, lexicon);
        if (::testing::Test::HasFailure())
            return;
    }
}

std::shared_ptr<const dict::Lexicon> gameList() {
    return std::shared_ptr<const dict::Lexicon>(
        dict::Lexicon::fromFolder(QStringLiteral(BRIVANE_GAME_OS)));
}

} // namespace

TEST(FastEngine, FindsTheFindersMovesOnTheBoardsOfWholeGames) {
    const auto fixture = std::shared_ptr<const dict::Lexicon>(
        dict::Lexicon::fromFolder(QStringLiteral(BRIVANE_FIXTURE_OS)));
    ASSERT_TRUE(fixture);
    for (std::uint32_t n : {1u, 2u, 3u})
        compareAlongGame(*fixture, n, 4);
    const auto real = gameList();
    ASSERT_TRUE(real);
    compareAlongGame(*real, 7, 2);
}

TEST(FastEngine, TheBestMovesAreTheFirstOfAllMovesByEquity) {
    const auto lexicon = gameList();
    ASSERT_TRUE(lexicon);
    std::shared_ptr<const Leaves> leaves = Leaves::load(QStringLiteral(BRIVANE_LEAVES));
    ASSERT_TRUE(leaves);
    const LeaveTable table(leaves.get());
    Board board;
    std::mt19937 random(5);
    std::vector<std::uint8_t> tiles;
    for (int t = 0; t < 27; ++t)
        for (int k = 0; k < game::tileCountOf(t); ++k)
            tiles.push_back(std::uint8_t(t));
    for (int turn = 0; turn < 12; ++turn) {
        std::shuffle(tiles.begin(), tiles.end(), random);
        Counts rack{};
        for (int i = 0; i < 7; ++i)
            ++rack[tiles[std::size_t(i)]];
        RackLeaves rl;
        table.prepare(rack, rl);
        TopK top(10);
        bestMoves(*lexicon, board, rack, rl, rl.value.data(), top);
        std::vector<Move> all;
        allMoves(*lexicon, board, rack, all);
        std::vector<double> equities;
        for (const Move& m : all) {
            const Counts used = m.used();
            Counts kept{};
            for (int t = 0; t < 27; ++t)
                kept[std::size_t(t)] = std::uint8_t(rack[std::size_t(t)] - used[std::size_t(t)]);
            equities.push_back(m.points + double(float(table.value(kept))));
            // The leave's value as the shipped table gives it.
            TileCounts wide{};
            for (int t = 0; t < 27; ++t)
                wide[std::size_t(t)] = kept[std::size_t(t)];
            EXPECT_NEAR(table.value(kept), leaves->value(wide), 1e-3);
        }
        std::sort(equities.begin(), equities.end(), std::greater<>());
        ASSERT_EQ(top.size, std::min<int>(10, int(all.size())));
        for (int i = 0; i < top.size; ++i)
            EXPECT_NEAR(top.equity[std::size_t(i)], equities[std::size_t(i)], 1e-3) << i;
        if (top.size)
            board.lay(top.moves[0], *lexicon);
    }
}

// The best k moves, skipping what cannot enter them, are exactly the first k of every move by
// equity, ties kept in the order the moves are found: on the boards of a game, for racks
// without blanks, with one and with two, racks that make words of seven or eight letters and
// the equities of the end of the game.
TEST(FastEngine, TheBestMovesSkipNothingThatCouldEnter) {
    const auto lexicon = gameList();
    ASSERT_TRUE(lexicon);
    std::shared_ptr<const Leaves> leaves = Leaves::load(QStringLiteral(BRIVANE_LEAVES));
    ASSERT_TRUE(leaves);
    const LeaveTable table(leaves.get());
    std::mt19937 random(17);
    std::vector<std::uint8_t> tiles;
    for (int t = 0; t < 27; ++t)
        for (int k = 0; k < game::tileCountOf(t); ++k)
            tiles.push_back(std::uint8_t(t));
    Board board;
    int compared = 0;
    for (int turn = 0; turn < 24; ++turn) {
        std::shuffle(tiles.begin(), tiles.end(), random);
        std::vector<Counts> racks(4);
        for (int i = 0; i < 7; ++i)
            ++racks[0][tiles[std::size_t(i)]];
        racks[1] = racks[0];
        for (int t = 1; t < 27 && racks[1][0] < 1 + turn % 2; ++t)
            if (racks[1][std::size_t(t)]) {
                --racks[1][std::size_t(t)];
                ++racks[1][0];
            }
        // Letters that make many words of seven and eight, one of them a blank every other turn.
        for (const char c : std::string("AEINRST"))
            ++racks[2][std::size_t(c - 'A' + 1)];
        if (turn % 2) {
            --racks[2][std::size_t(turn % 7 == 0 ? 5 : 19)];
            ++racks[2][0];
        }
        // A short rack, as at the end of the game.
        for (int i = 0; i < 3; ++i)
            ++racks[3][tiles[std::size_t(7 + i)]];
        for (std::size_t r = 0; r < racks.size(); ++r) {
            const Counts& rack = racks[r];
            RackLeaves rl;
            table.prepare(rack, rl);
            std::array<float, 128> endEquity{};
            for (int i = 0; i < rl.count; ++i)
                endEquity[std::size_t(i)] =
                    rl.size[std::size_t(i)] == 0 ? 2.0f * 23 : -2.0f * rl.face[std::size_t(i)];
            std::vector<Move> all;
            allMoves(*lexicon, board, rack, all);
            for (const float* equity : {rl.value.data(), endEquity.data()})
                for (const int k : {1, 5}) {
                    std::vector<std::pair<double, std::size_t>> ranked;
                    for (std::size_t i = 0; i < all.size(); ++i) {
                        const Counts used = all[i].used();
                        int index = 0;
                        for (int t = 0; t < 27; ++t)
                            index += rl.radix[std::size_t(t)] *
                                     (rack[std::size_t(t)] - used[std::size_t(t)]);
                        ranked.emplace_back(all[i].points + double(equity[index]), i);
                    }
                    std::stable_sort(
                        ranked.begin(), ranked.end(),
                        [](const auto& a, const auto& b) { return a.first > b.first; });
                    TopK top(k);
                    bestMoves(*lexicon, board, rack, rl, equity, top);
                    ASSERT_EQ(top.size, std::min<int>(k, int(all.size())));
                    for (int i = 0; i < top.size; ++i) {
                        EXPECT_EQ(top.equity[std::size_t(i)], ranked[std::size_t(i)].first);
                        EXPECT_EQ(keyOf(top.moves[std::size_t(i)]),
                                  keyOf(all[ranked[std::size_t(i)].second]))
                            << "turn " << turn << " rack " << r << " k " << k << " #" << i;
                    }
                    ++compared;
                }
        }
        RackLeaves rl;
        table.prepare(racks[0], rl);
        TopK best(1);
        bestMoves(*lexicon, board, racks[0], rl, rl.value.data(), best);
        if (best.size)
            board.lay(best.moves[0], *lexicon);
        if (::testing::Test::HasFailure())
            return;
    }
    EXPECT_EQ(compared, 24 * 4 * 4);
}

TEST(FastSelfPlay, GamesEndAndReplayTheSame) {
    const auto lexicon = gameList();
    ASSERT_TRUE(lexicon);
    const LeaveTable none;
    for (std::uint32_t n : {3u, 11u}) {
        const GameResult a = playStatic(*lexicon, n, none, none);
        const GameResult b = playStatic(*lexicon, n, none, none);
        EXPECT_EQ(a.scores, b.scores);
        EXPECT_GT(a.turns, 10);
        EXPECT_GT(a.scores[0] + a.scores[1], 300) << n;
    }
}

TEST(FastSelfPlay, ShardsMergeIntoExactlyTheWholeRun) {
    const auto lexicon = std::shared_ptr<const dict::Lexicon>(
        dict::Lexicon::fromFolder(QStringLiteral(BRIVANE_FIXTURE_OS)));
    ASSERT_TRUE(lexicon);
    const LeaveTable none;
    LeaveStats whole;
    for (std::uint32_t n = 1; n <= 6; ++n)
        playStatic(*lexicon, n, none, none, &whole);
    ASSERT_GT(whole.samples(), 20);
    // Two shards, written out and read back, merged in the other order.
    LeaveStats first;
    LeaveStats second;
    for (std::uint32_t n = 1; n <= 3; ++n)
        playStatic(*lexicon, n, none, none, &first);
    for (std::uint32_t n = 4; n <= 6; ++n)
        playStatic(*lexicon, n, none, none, &second);
    QString why;
    std::optional<LeaveStats> merged = LeaveStats::fromText(second.toText(), &why);
    ASSERT_TRUE(merged) << why.toStdString();
    const std::optional<LeaveStats> back = LeaveStats::fromText(first.toText(), &why);
    ASSERT_TRUE(back) << why.toStdString();
    merged->merge(*back);
    EXPECT_TRUE(*merged == whole);
    EXPECT_EQ(merged->toText(), whole.toText());
    EXPECT_EQ(merged->fit(1.0, 2, 5.0).toText(), whole.fit(1.0, 2, 5.0).toText());
    // The richer fit too, the chances of long words included.
    const BingoChances bingo(*lexicon);
    FitOptions options;
    options.bingo = &bingo;
    EXPECT_EQ(merged->fitRich(options).toText(), whole.fitRich(options).toText());
    EXPECT_FALSE(LeaveStats::fromText("brivane-leave-stats 2\nleave AB x 3\n"));
    EXPECT_FALSE(LeaveStats::fromText("brivane-leave-stats 2\nsquares 1 2 3\n"));
    EXPECT_FALSE(LeaveStats::fromText("brivane-leave-stats 1\npairs 1 3\n"));
    EXPECT_FALSE(LeaveStats::fromText("leave AB 1 3\n"));
}

namespace {

Counts countsOf(const char* tiles) {
    Counts c{};
    for (const char* t = tiles; *t; ++t)
        ++c[std::size_t(*t == '?' ? 0 : *t - 'A' + 1)];
    return c;
}

} // namespace

TEST(FastSelfPlay, TheChancesOfLongWordsCountEveryDraw) {
    // One word of seven letters and one of eight; the bag's own counts: G, H and the blank 2 each
    // of 102 tiles, so 96 unseen beside a leave of six.
    const auto lexicon = dict::Lexicon::fromWords({"ABCDEFG", "ABCDEFGH", "AB"});
    ASSERT_TRUE(lexicon);
    const BingoChances bingo(*lexicon);
    // A G or a blank.
    EXPECT_NEAR(bingo.seven(countsOf("ABCDEF")), 4.0 / 96, 1e-12);
    EXPECT_NEAR(bingo.seven(countsOf("ABCDE?")), (2 + 2 + 1) / 96.0, 1e-12);
    EXPECT_EQ(bingo.seven(countsOf("ABCDEX")), 0.0);
    // Two of F, G and the blanks, of 97.
    const double pairs = 97.0 * 96 / 2;
    const double fg = 2 * 2 + 2 * 2 + 2 * 2 + 1; // FG, F?, G?, ??
    EXPECT_NEAR(bingo.seven(countsOf("ABCDE")), fg / pairs, 1e-12);
    // Too short or too long for the chances to be worked out.
    EXPECT_EQ(bingo.seven(countsOf("AB")), 0.0);
    EXPECT_EQ(bingo.eight(countsOf("ABCD")), 0.0);
    // Eight letters through a board letter as likely as in the bag (G and H 2 of 100): a G drawn
    // and an H on the board, an H and a G, or a blank and either.
    EXPECT_NEAR(bingo.eight(countsOf("ABCDEF")), (2 * 0.02 + 2 * 0.02 + 2 * 0.04) / 96, 1e-12);
}

TEST(FastSelfPlay, TheRicherFitSeesLettersThatWorkTogether) {
    // Outcomes made from known values: +3 an E, +4 an S, +12 more for E and S together, noise of
    // 25 points; and one leave seen so often that its own mean stands.
    std::mt19937 random(5);
    std::normal_distribution<double> noise(0.0, 25.0);
    const char* letters = "EEESSTRAIN";
    LeaveStats stats;
    for (int i = 0; i < 200000; ++i) {
        Counts c{};
        const int size = int(random() % 5);
        for (int k = 0; k < size; ++k)
            ++c[std::size_t(letters[random() % 10] - 'A' + 1)];
        const bool e = c[5] > 0;
        const bool s = c[19] > 0;
        const double y = 40 + 3.0 * e + 4.0 * s + 12.0 * (e && s) + noise(random);
        stats.add(c, int(std::lround(LeaveStats::Scale * y)));
    }
    for (int i = 0; i < 20000; ++i)
        stats.add(countsOf("ZZ"), int(std::lround(LeaveStats::Scale * (70 + noise(random)))));
    FitReport report;
    const Leaves leaves = stats.fitRich(FitOptions{}, &report);
    auto value = [&](const char* tiles) {
        const TileCounts t = Leaves::countsOfKey(leaveKey(countsOf(tiles)));
        return leaves.value(t);
    };
    EXPECT_NEAR(value("ES") - value("E") - value("S") + value(""), 12.0, 1.5);
    EXPECT_NEAR(value("AES") - value("AE") - value("AS") + value("A"), 12.0, 2.0);
    EXPECT_NEAR(value("ZZ"), 70.0 - stats.meanOutcome(), 1.0);
    // The spread of one outcome is found back, and the model is worth many observations where
    // it fits.
    EXPECT_NEAR(report.within[2], 25.0, 1.0);
    EXPECT_GT(report.shrink[3], 20.0);
    // The plain model cannot see it.
    const Leaves plain = stats.fit(1.0, 1000000, 0.0);
    EXPECT_LT(plain.value(Leaves::countsOfKey(leaveKey(countsOf("ES")))) -
                  plain.value(Leaves::countsOfKey(leaveKey(countsOf("E")))) -
                  plain.value(Leaves::countsOfKey(leaveKey(countsOf("S")))) +
                  plain.value(Leaves::countsOfKey(leaveKey(countsOf("")))),
              8.0);
}

namespace {

// The end played out every way, without cuts: the final spread for the player to move.
int bruteForce(const dict::Lexicon& lexicon, const Board& board, Counts mine, Counts theirs,
               int scoreless) {
    std::vector<Move> moves;
    allMoves(lexicon, board, mine, moves);
    moves.push_back(Move{}); // the pass
    int size = 0;
    for (auto k : mine)
        size += k;
    int best = -1000000;
    for (const Move& m : moves) {
        int v;
        Counts left = mine;
        const Counts used = m.used();
        for (int t = 0; t < 27; ++t)
            left[std::size_t(t)] = std::uint8_t(left[std::size_t(t)] - used[std::size_t(t)]);
        if (m.length && m.tilesLaid == size) {
            v = m.points + 2 * faceValue(theirs);
        } else if ((m.points == 0 ? scoreless + 1 : 0) >= 6) {
            v = m.points - faceValue(left) + faceValue(theirs);
        } else {
            Board child = board;
            if (m.length)
                child.lay(m, lexicon);
            v = m.points -
                bruteForce(lexicon, child, theirs, left, m.points == 0 ? scoreless + 1 : 0);
        }
        best = std::max(best, v);
    }
    return best;
}

} // namespace

TEST(FastEndgame, TheSearchFindsTheSpreadOfPlayingEveryLineOut) {
    const std::shared_ptr<const dict::Lexicon> lexicon(dict::Lexicon::fromWords(
        {"AS",  "SA",  "TA",  "AT",  "ET",   "TE",   "ES",   "SE",   "TAS",  "EST", "SET",
         "TES", "ETA", "BAS", "ABS", "BEST", "BETA", "BATE", "TABS", "ZETA", "ZA",  "ZEST"}));
    // A board of one word, BETA across the centre, then small racks of every kind: a side that
    // goes out, one stuck with the Z, blanks, passes until six scoreless turns.
    struct Case {
        const char* mine;
        const char* theirs;
        int scoreless;
    };
    const Case cases[] = {{"AS", "ZE", 0}, {"Z", "ST", 0},  {"SZ", "AT", 2},
                          {"ZZ", "ZZ", 0}, {"?S", "TZ", 0}, {"EST", "AZ", 0},
                          {"AT", "SE", 5}, {"BZ", "S?", 1}, {"ETS", "AZ", 3}};
    Board start;
    {
        std::vector<Move> first;
        allMoves(*lexicon, start, countsOf("ABET"), first);
        const auto beta = std::find_if(first.begin(), first.end(), [](const Move& m) {
            return m.dir == 0 && m.start == 8 && m.length == 4 && m.word[0] == 2 && m.word[1] == 5;
        });
        ASSERT_NE(beta, first.end());
        start.lay(*beta, *lexicon);
    }
    for (const Case& c : cases) {
        const Counts mine = countsOf(c.mine);
        const Counts theirs = countsOf(c.theirs);
        const int expected = bruteForce(*lexicon, start, mine, theirs, c.scoreless);
        const EndgameResult r = solveEndgame(*lexicon, start, mine, theirs, c.scoreless, 1000000);
        EXPECT_TRUE(r.exact) << c.mine << " / " << c.theirs;
        EXPECT_EQ(r.spread, expected) << c.mine << " / " << c.theirs;
        // The move it plays leads to that spread.
        Board after = start;
        Counts left = mine;
        const Counts used = r.best.used();
        for (int t = 0; t < 27; ++t)
            left[std::size_t(t)] = std::uint8_t(left[std::size_t(t)] - used[std::size_t(t)]);
        int size = 0;
        for (auto k : mine)
            size += k;
        int v;
        if (r.best.length && r.best.tilesLaid == size) {
            v = r.best.points + 2 * faceValue(theirs);
        } else if ((r.best.points == 0 ? c.scoreless + 1 : 0) >= 6) {
            v = r.best.points - faceValue(left) + faceValue(theirs);
        } else {
            if (r.best.length)
                after.lay(r.best, *lexicon);
            v = r.best.points -
                bruteForce(*lexicon, after, theirs, left, r.best.points == 0 ? c.scoreless + 1 : 0);
        }
        EXPECT_EQ(v, expected) << c.mine << " / " << c.theirs;
        // A budget too small to finish still gives a move, and says it is not exact.
        const EndgameResult cut = solveEndgame(*lexicon, start, mine, theirs, c.scoreless, 1);
        if (!cut.exact) {
            EXPECT_EQ(cut.depth, 1);
        }
    }
}

TEST(FastSimulation, AWonOrLostGameIsWonOrLostInEveryPlayout) {
    const auto lexicon = std::shared_ptr<const dict::Lexicon>(
        dict::Lexicon::fromFolder(QStringLiteral(BRIVANE_FIXTURE_OS)));
    ASSERT_TRUE(lexicon);
    const LeaveTable none;
    Board board;
    const Counts rack = countsOf("EEILOSU");
    Counts unseen{};
    for (int t = 0; t < 27; ++t)
        unseen[std::size_t(t)] = std::uint8_t(game::tileCountOf(t) - rack[std::size_t(t)]);
    int bag = 0;
    for (auto k : unseen)
        bag += k;
    bag -= 7;
    for (const int lead : {2000, -2000}) {
        std::mt19937 random(3);
        const Simulation sim = simulate(*lexicon, board, rack, unseen, bag, lead, 0, none, random,
                                        {4, 40, 4, 2, Move{}});
        ASSERT_FALSE(sim.candidates.empty());
        for (const Candidate& c : sim.candidates) {
            EXPECT_GT(c.playouts, 0);
            EXPECT_NEAR(c.winChance(), lead > 0 ? 1.0 : 0.0, 1e-9);
        }
        EXPECT_GE(sim.replyShare, 0.0);
        EXPECT_LE(sim.replyShare, 1.0);
    }
    // The same draws, one thread or two: the same figures.
    std::mt19937 one(9);
    std::mt19937 two(9);
    const Simulation a =
        simulate(*lexicon, board, rack, unseen, bag, 0, 0, none, one, {4, 32, 4, 1, Move{}});
    const Simulation b =
        simulate(*lexicon, board, rack, unseen, bag, 0, 0, none, two, {4, 32, 4, 2, Move{}});
    ASSERT_EQ(a.candidates.size(), b.candidates.size());
    for (std::size_t i = 0; i < a.candidates.size(); ++i) {
        EXPECT_EQ(a.candidates[i].wins, b.candidates[i].wins);
        EXPECT_EQ(a.candidates[i].spreadSum, b.candidates[i].spreadSum);
    }
}

TEST(FastSimulation, NearTheEndThePlayoutsGoToTheEnd) {
    // Five tiles in the bag: every playout ends the game, each counts a win, a draw or a loss
    // (whole halves); with the playouts stopped after one turn, chances in between appear.
    const auto lexicon = std::shared_ptr<const dict::Lexicon>(
        dict::Lexicon::fromFolder(QStringLiteral(BRIVANE_FIXTURE_OS)));
    ASSERT_TRUE(lexicon);
    const LeaveTable none;
    const Board board;
    const Counts rack = countsOf("EEILOSU");
    const Counts unseen = countsOf("AEIMNRSTUVEL");
    const int bag = 5;
    for (const int toEnd : {7, 0}) {
        std::mt19937 random(5);
        SimulationSettings settings{6, 32, 1, 2, Move{}};
        settings.toEnd = toEnd;
        const Simulation sim =
            simulate(*lexicon, board, rack, unseen, bag, 0, 0, none, random, settings);
        ASSERT_FALSE(sim.candidates.empty());
        bool between = false;
        for (const Candidate& c : sim.candidates)
            between = between || std::fmod(2 * c.wins, 1.0) != 0.0;
        EXPECT_EQ(between, toEnd == 0) << toEnd;
    }
}

TEST(FastSimulation, AStoppedPlayoutGivesTheTurnInHandToThePlayerToMove) {
    // Level spread and leaves: whoever is to move is the likelier to win, by the same margin
    // either way; the same lead is surer with fewer tiles left to draw; a lead the turn in hand
    // cannot make up loses whoever moves.
    struct Case {
        double spread, leaves;
        bool toMove;
        int bag;
    };
    const StoppedPlayout mine = stoppedPlayout(0, 0, true, 30);
    const StoppedPlayout theirs = stoppedPlayout(0, 0, false, 30);
    EXPECT_GT(mine.spread, 0);
    EXPECT_GT(mine.win, 0.5);
    EXPECT_DOUBLE_EQ(mine.spread, -theirs.spread);
    EXPECT_NEAR(mine.win + theirs.win, 1.0, 1e-12);
    EXPECT_GT(stoppedPlayout(30, 0, false, 1).win, stoppedPlayout(30, 0, false, 80).win);
    EXPECT_DOUBLE_EQ(stoppedPlayout(10, 5, true, 20).spread,
                     stoppedPlayout(15, 0, true, 20).spread);
    for (const Case& c :
         {Case{-150, 0, true, 10}, Case{-60, -40, true, 2}, Case{-200, 0, true, 50}})
        EXPECT_LT(stoppedPlayout(c.spread, c.leaves, c.toMove, c.bag).win, 0.1) << c.spread;
    for (const Case& c : {Case{150, 0, false, 10}, Case{60, 40, false, 2}, Case{200, 0, false, 50}})
        EXPECT_GT(stoppedPlayout(c.spread, c.leaves, c.toMove, c.bag).win, 0.9) << c.spread;
}
