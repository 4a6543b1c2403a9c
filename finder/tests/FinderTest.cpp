// The finder against the evaluation it must agree with: every word, square and direction judged
// one by one, and every listed move played through the real click.
#include "finder/Finder.h"

#include "classic/PlaceWord.h"
#include "game/LetterTable.h"
#include "testing/ScriptedPorts.h"
#include "testing/WordLists.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

using core::Move;
using finder::Finder;
using game::Square;

// The finder's order, written plainly for the brute force: points (highest first), then the word
// A–Z (a blank's letter as its capital), then horizontal before vertical, then row, then column,
// then the word as written (a capital before a lower-case letter: under club rules, the blank
// choices of one word and square).
bool comesBefore(const Move& a, const Move& b) {
    if (a.points != b.points)
        return a.points > b.points;
    const int byWord = QString::compare(a.word, b.word, Qt::CaseInsensitive);
    if (byWord != 0)
        return byWord < 0;
    if (a.horizontal != b.horizontal)
        return a.horizontal;
    if (a.row != b.row)
        return a.row < b.row;
    if (a.col != b.col)
        return a.col < b.col;
    return a.word < b.word;
}

// The move the evaluation accepted, its word as written: a blank's letter in lower case.
Move moveOf(const move::Position& pos, const QString& word, int col, int row, bool horizontal,
            const move::Verdict& v) {
    const auto d = horizontal ? game::Direction::horizontal() : game::Direction::vertical();
    Move m{word.toUpper(), col, row, horizontal, v.total, int(v.tiles.size()), v.tiles};
    for (int p = 1; p <= word.size(); ++p) {
        const Square q = d.position({col, row}, p);
        const bool newBlank =
            std::any_of(v.blankSquares.begin(), v.blankSquares.end(),
                        [&](Square b) { return b.col == q.col && b.row == q.row; });
        if (newBlank || (!pos.firstMove && game::isBlankMark(pos.SG2[q.col][q.row])))
            m.word[p - 1] = m.word[p - 1].toLower();
    }
    return m;
}

// What the evaluation accepts of every candidate a word list allows, in the finder's order.
// Under club rules each word is also tried with every choice of blanks the rack allows: up to as
// many lower-case letters as the rack holds blanks, on squares still empty (a letter on the board
// is read in any case, so it would only repeat a candidate).
std::vector<Move> bruteForce(const move::Position& pos, const dict::Lexicon& lexicon,
                             move::Rules rules = move::Rules::own()) {
    std::vector<Move> moves;
    const int blanks = int(pos.rack.count(u'?'));
    for (const std::string& w : lexicon.words()) {
        const QString word = QString::fromStdString(w);
        for (int h = 0; h < 2; ++h)
            for (int col = 1; col <= 15; ++col)
                for (int row = 1; row <= 15; ++row) {
                    // Words that run off the board are refused: no need to ask.
                    if ((h == 0 ? col : row) + word.size() - 1 > 15)
                        continue;
                    const auto d =
                        h == 0 ? game::Direction::horizontal() : game::Direction::vertical();
                    const move::Verdict v =
                        move::evaluate(pos, {word, {col, row}, d}, lexicon, rules);
                    if (v.accepted())
                        moves.push_back(moveOf(pos, word, col, row, h == 0, v));
                    // Only the rack's refusal can depend on which tiles are blanks.
                    if (!rules.playerNamesBlanks || blanks == 0 ||
                        (!v.accepted() && v.refusal != move::Refusal::Rack))
                        continue;
                    std::vector<int> empty;
                    for (int p = 1; p <= word.size(); ++p) {
                        const Square q = d.position({col, row}, p);
                        if (pos.firstMove || pos.SG[q.col][q.row] == u' ')
                            empty.push_back(p);
                    }
                    auto tryWritten = [&](const QString& written) {
                        const move::Verdict b =
                            move::evaluate(pos, {written, {col, row}, d}, lexicon, rules);
                        if (b.accepted())
                            moves.push_back(moveOf(pos, written, col, row, h == 0, b));
                    };
                    for (std::size_t i = 0; i < empty.size(); ++i) {
                        QString one = word;
                        one[empty[i] - 1] = one[empty[i] - 1].toLower();
                        tryWritten(one);
                        for (std::size_t j = i + 1; blanks >= 2 && j < empty.size(); ++j) {
                            QString two = one;
                            two[empty[j] - 1] = two[empty[j] - 1].toLower();
                            tryWritten(two);
                        }
                    }
                }
    }
    std::sort(moves.begin(), moves.end(), comesBefore);
    return moves;
}

std::string describe(const Move& m) {
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(m.points)
        .arg(m.word)
        .arg(m.col)
        .arg(m.row)
        .arg(m.horizontal ? "h" : "v")
        .toStdString();
}

move::Position emptyPosition() {
    move::Position pos;
    for (auto& column : pos.SG)
        column.fill(QLatin1Char(' '));
    pos.letterTable = game::standardLetterTable();
    pos.firstMove = true;
    return pos;
}

QString randomRack(std::mt19937& rng, int blanks) {
    static const QString pool = QStringLiteral("AAAAEEEEEIIIINNOORRSSTTULDMCPBGHFVZXKJQ");
    QString rack;
    for (int i = 0; i < blanks; ++i)
        rack += u'?';
    while (rack.size() < 7)
        rack += pool.at(std::uniform_int_distribution<int>(0, int(pool.size()) - 1)(rng));
    return rack;
}

// Plays a few random legal moves (chosen among the brute-force list), checking the finder at
// every position on the way; some positions also get a stray tile that forms no word.
void checkRandomGames(const dict::Lexicon& lexicon, int games, int movesPerGame,
                      move::Rules rules) {
    const Finder finder(lexicon);
    for (int seed = 1; seed <= games; ++seed) {
        std::mt19937 rng(static_cast<unsigned>(seed));
        move::Position pos = emptyPosition();
        for (int step = 0; step < movesPerGame; ++step) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " step " << step);
            pos.rack = randomRack(rng, step % 3);
            const std::vector<Move> expected = bruteForce(pos, lexicon, rules);
            const std::vector<finder::Play> plays = finder.allMoves(pos, rules);
            std::vector<Move> found;
            for (const finder::Play& p : plays)
                found.push_back(Finder::toMove(p));
            ASSERT_EQ(found.size(), expected.size());
            for (std::size_t i = 0; i < found.size(); ++i)
                ASSERT_EQ(describe(found[i]), describe(expected[i])) << i;
            // Each listed move, judged again from its candidate, is that very move.
            for (const finder::Play& p : plays) {
                const move::Verdict v = move::evaluate(pos, Finder::candidateOf(p), lexicon, rules);
                ASSERT_TRUE(v.accepted()) << describe(Finder::toMove(p));
                const Move again =
                    moveOf(pos, Finder::candidateOf(p).word, p.col, p.row, p.horizontal, v);
                ASSERT_EQ(describe(again), describe(Finder::toMove(p)));
                ASSERT_EQ(int(v.tiles.size()), p.tilesLaid);
            }
            if (expected.empty())
                break;
            // Lay one of them, as the commit would.
            const finder::Play& chosen =
                plays[std::uniform_int_distribution<std::size_t>(0, plays.size() - 1)(rng)];
            const move::Verdict v =
                move::evaluate(pos, Finder::candidateOf(chosen), lexicon, rules);
            ASSERT_TRUE(v.accepted());
            for (int i = 0; i < chosen.length; ++i) {
                const int col = chosen.horizontal ? chosen.col + i : chosen.col;
                const int row = chosen.horizontal ? chosen.row : chosen.row + i;
                pos.SG[col][row] = QLatin1Char(chosen.letters[i]);
            }
            for (Square q : v.blankSquares)
                pos.SG2[q.col][q.row] = QLatin1Char('?');
            pos.firstMove = false;
            if (step % 4 == 3) {
                const int col = std::uniform_int_distribution<int>(1, 15)(rng);
                const int row = std::uniform_int_distribution<int>(1, 15)(rng);
                if (pos.SG[col][row] == QLatin1Char(' '))
                    pos.SG[col][row] = QLatin1Char('Q');
            }
        }
    }
}

TEST(Finder, AgreesWithEveryCandidateOnTheFixtureWords) {
    const auto lexicon = dict::Lexicon::fromFolder(testing_support::fixtureOs());
    ASSERT_TRUE(lexicon);
    checkRandomGames(*lexicon, 4, 6, move::Rules::own());
    checkRandomGames(*lexicon, 4, 6, move::Rules::club());
}

TEST(Finder, AgreesWithEveryCandidateOnADenseWordList) {
    // Most two-letter strings are words, so tiles pile up side by side and most squares carry
    // cross-words, blanks and stray letters included.
    std::mt19937 rng(7);
    std::vector<std::string> words;
    const std::string common = "AAEEEIINORSTULDMCPQZ";
    for (char a : std::string("AEIOUSTRNLDQ"))
        for (char b : std::string("AEIOUSTRNLDZ"))
            words.push_back({a, b});
    for (int i = 0; i < 150; ++i) {
        std::string w;
        for (int k = std::uniform_int_distribution<int>(3, 8)(rng); k > 0; --k)
            w += common[std::uniform_int_distribution<std::size_t>(0, common.size() - 1)(rng)];
        words.push_back(w);
    }
    const auto lexicon = dict::Lexicon::fromWords(words);
    checkRandomGames(*lexicon, 2, 7, move::Rules::own());
    // Club rules try every choice of blanks of each candidate the rack refuses: one game is
    // already the bulk of this test's time.
    checkRandomGames(*lexicon, 1, 7, move::Rules::club());
}

// The click itself commits each listed move with the listed points, and says nothing.
TEST(Finder, EveryListedMoveIsCommittedByTheClick) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("Os"));
    for (const QString& name : QDir(testing_support::fixtureOs()).entryList(QDir::Files))
        QFile::copy(testing_support::fixtureOs() + QLatin1Char('/') + name,
                    dir.path() + "/Os/" + name);
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const auto lexicon = dict::Lexicon::fromFolder(QStringLiteral("Os"));
    ASSERT_TRUE(lexicon);
    const Finder finder(*lexicon);

    std::mt19937 rng(3);
    move::Position pos = emptyPosition();
    QString bag;
    for (int n = 0; n < classic::TileCount; ++n)
        bag += game::letterOfTileNumber(n);
    int checked = 0;
    for (int step = 0; step < 6; ++step) {
        pos.rack = randomRack(rng, step % 3);
        const std::vector<finder::Play> plays = finder.allMoves(pos);
        for (const finder::Play& p : plays) {
            classic::GameState s;
            testing_support::ScriptedDialogs dialogs;
            testing_support::RecordedPictures pictures;
            classic::Context c{s, dialogs, pictures};
            s.LetterTable = pos.letterTable;
            s.SG = pos.SG;
            s.SG2 = pos.SG2;
            s.Jai = pos.rack;
            s.MoveCount = pos.firstMove ? 0 : 5;
            s.Score = 100;
            for (QChar t : bag)
                s.Lettres << QString(t);
            s.DrawIndex = 40;
            s.JeVe = QString::fromLatin1(p.letters.data(), p.length);
            s.StartCol = p.col;
            s.StartRow = p.row;
            classic::PlaceClick(c, p.horizontal ? game::Direction::horizontal()
                                                : game::Direction::vertical());
            ASSERT_TRUE(dialogs.log.isEmpty()) << dialogs.log.join('|').toStdString();
            EXPECT_EQ(s.Score, (pos.firstMove ? 0 : 100) + p.points);
            ++checked;
        }
        if (plays.empty())
            break;
        const finder::Play& chosen = plays[plays.size() / 2];
        const move::Verdict v = move::evaluate(pos, Finder::candidateOf(chosen), *lexicon);
        for (int i = 0; i < chosen.length; ++i)
            pos.SG[chosen.horizontal ? chosen.col + i : chosen.col]
                  [chosen.horizontal ? chosen.row : chosen.row + i] =
                QLatin1Char(chosen.letters[i]);
        for (Square q : v.blankSquares)
            pos.SG2[q.col][q.row] = QLatin1Char('?');
        pos.firstMove = false;
    }
    QDir::setCurrent(old);
    EXPECT_GT(checked, 20);
}

TEST(Finder, FirstMovesCoverTheCentreOnItsLines) {
    const auto lexicon = dict::Lexicon::fromWords({"ZOO", "ZOOS", "OS"});
    move::Position pos = emptyPosition();
    pos.rack = QStringLiteral("ZOSO???");
    const auto plays = Finder(*lexicon).allMoves(pos);
    ASSERT_FALSE(plays.empty());
    for (const finder::Play& p : plays) {
        const int along = p.horizontal ? p.col : p.row;
        EXPECT_EQ(p.horizontal ? p.row : p.col, 8);
        EXPECT_LE(along, 8);
        EXPECT_GE(along + p.length - 1, 8);
    }
    // ZOOS on 5..8 doubles Z on the letter x2 square (4 is not covered): (10+1+1+1) x 2.
    // No four-letter word on the centre line reaches a letter premium (columns 4 and 12).
    EXPECT_EQ(describe(Finder::toMove(plays.front())), "26 ZOOS 5 8 h");
    EXPECT_EQ(finder::laidTiles(plays.front()), "0704=Z 0705=O 0706=O 0707=S");
}

// Each move names the rack tiles it lays, in the word's order, a blank as "?": the coach tells
// from them what a move keeps and whether it needs a tile the player cannot see.
TEST(Finder, AMoveNamesTheRackTilesItLays) {
    const auto lexicon = dict::Lexicon::fromWords({"ZOO", "ZOOS"});
    move::Position pos = emptyPosition();
    pos.firstMove = false;
    pos.SG[7][8] = QLatin1Char('Z'); // ZOO across the centre, from column 7
    pos.SG[8][8] = QLatin1Char('O');
    pos.SG[9][8] = QLatin1Char('O');
    std::map<std::string, QString> tiles;
    for (const char* rack : {"S?", "?E"}) {
        pos.rack = QLatin1String(rack);
        for (const finder::Play& p : Finder(*lexicon).allMoves(pos)) {
            const core::Move m = Finder::toMove(p);
            EXPECT_EQ(m.tiles.size(), m.tilesLaid) << describe(m);
            tiles[describe(m)] = m.tiles;
        }
    }
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles["13 ZOOS 7 8 h"], QStringLiteral("S")); // the board's ZOO is not laid again
    EXPECT_EQ(tiles["12 ZOOs 7 8 h"], QStringLiteral("?"));
}

} // namespace

namespace {

TEST(Finder, ClubRulesListEachBlankChoiceCapitalFirst) {
    const auto lexicon = dict::Lexicon::fromWords({"ZOO"});
    move::Position pos = emptyPosition();
    pos.rack = QStringLiteral("ZOO?");
    const auto plays = Finder(*lexicon).allMoves(pos, move::Rules::club());
    std::vector<std::string> listed;
    for (const finder::Play& p : plays)
        listed.push_back(describe(Finder::toMove(p)));
    // Three squares each way; all tiles (24), a blank O (22) at either place, a blank Z (4).
    ASSERT_EQ(listed.size(), 6u * 4u);
    EXPECT_EQ(listed[0], "24 ZOO 6 8 h");
    EXPECT_EQ(listed[6], "22 ZOo 6 8 h");
    EXPECT_EQ(listed[7], "22 ZoO 6 8 h");
    EXPECT_EQ(listed[8], "22 ZOo 7 8 h");
    EXPECT_EQ(listed[18], "4 zOO 6 8 h");
    // The candidate carries the choice: judged again it is the same move.
    const finder::Play& blankO = plays[7];
    EXPECT_EQ(Finder::candidateOf(blankO).word, "ZoO");
    const move::Verdict v =
        move::evaluate(pos, Finder::candidateOf(blankO), *lexicon, move::Rules::club());
    EXPECT_EQ(v.total, 22);
    // Under the own rules the rack's O tiles come first: one move a square.
    EXPECT_EQ(Finder(*lexicon).allMoves(pos).size(), 6u);
}

} // namespace
