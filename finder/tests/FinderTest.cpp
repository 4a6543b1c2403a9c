// The finder against the evaluation it must agree with: every word, square and direction judged
// one by one, and every listed move played through the real click.
#include "finder/Finder.h"

#include "game/LetterTable.h"
#include "game/tests/FakePorts.h"
#include "move/PlaceWord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

using finder::Finder;
using finder::Move;
using game::Square;

// What the click would do with every candidate a word list allows, in the finder's order.
std::vector<Move> bruteForce(const move::Position& pos, const dict::Lexicon& lexicon) {
    std::vector<Move> moves;
    for (const std::string& w : lexicon.words()) {
        const QString word = QString::fromStdString(w);
        for (int h = 0; h < 2; ++h)
            for (int col = 1; col <= 15; ++col)
                for (int row = 1; row <= 15; ++row) {
                    // Words that run off the board are refused: no need to ask.
                    if ((h == 0 ? col : row) + word.size() - 1 > 15)
                        continue;
                    const auto d = h == 0 ? game::Direction::horizontal()
                                          : game::Direction::vertical();
                    const move::Verdict v = move::evaluate(pos, {word, {col, row}, d}, lexicon);
                    if (!v.accepted())
                        continue;
                    Move m{word, col, row, h == 0, v.total, int(v.tiles.size()), QString()};
                    for (int p = 1; p <= word.size(); ++p) {
                        const Square q = d.position({col, row}, p);
                        const bool newBlank =
                            std::any_of(v.blankSquares.begin(), v.blankSquares.end(),
                                        [&](Square b) { return b.col == q.col && b.row == q.row; });
                        if (newBlank || (!pos.firstMove && game::isBlankMark(pos.SG2[q.col][q.row])))
                            m.word[p - 1] = m.word[p - 1].toLower();
                    }
                    moves.push_back(m);
                }
    }
    std::sort(moves.begin(), moves.end(), finder::comesBefore);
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
void checkRandomGames(const dict::Lexicon& lexicon, int games, int movesPerGame) {
    const Finder finder(lexicon);
    for (int seed = 1; seed <= games; ++seed) {
        std::mt19937 rng(static_cast<unsigned>(seed));
        move::Position pos = emptyPosition();
        for (int step = 0; step < movesPerGame; ++step) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " step " << step);
            pos.rack = randomRack(rng, step % 3);
            const std::vector<Move> expected = bruteForce(pos, lexicon);
            const std::vector<finder::Play> plays = finder.allMoves(pos);
            std::vector<Move> found;
            for (const finder::Play& p : plays)
                found.push_back(Finder::toMove(p));
            ASSERT_EQ(found.size(), expected.size());
            for (std::size_t i = 0; i < found.size(); ++i)
                ASSERT_EQ(describe(found[i]), describe(expected[i])) << i;
            if (expected.empty())
                break;
            // Lay one of them, as the commit would.
            const finder::Play& chosen =
                plays[std::uniform_int_distribution<std::size_t>(0, plays.size() - 1)(rng)];
            const move::Verdict v =
                move::evaluate(pos, Finder::candidateOf(chosen), lexicon);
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
    const auto lexicon = dict::Lexicon::fromFolder(QStringLiteral(BRIVANE_FIXTURE_OS));
    ASSERT_TRUE(lexicon);
    checkRandomGames(*lexicon, 4, 6);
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
    checkRandomGames(*lexicon, 2, 7);
}

// The click itself commits each listed move with the listed points, and says nothing.
TEST(Finder, EveryListedMoveIsCommittedByTheClick) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("Os"));
    for (const QString& name : QDir(QStringLiteral(BRIVANE_FIXTURE_OS)).entryList(QDir::Files))
        QFile::copy(QStringLiteral(BRIVANE_FIXTURE_OS "/") + name, dir.path() + "/Os/" + name);
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const auto lexicon = dict::Lexicon::fromFolder(QStringLiteral("Os"));
    ASSERT_TRUE(lexicon);
    const Finder finder(*lexicon);

    std::mt19937 rng(3);
    move::Position pos = emptyPosition();
    QString bag;
    for (int n = 0; n < game::TileCount; ++n)
        bag += game::letterOfTileNumber(n);
    int checked = 0;
    for (int step = 0; step < 6; ++step) {
        pos.rack = randomRack(rng, step % 3);
        const std::vector<finder::Play> plays = finder.allMoves(pos);
        for (const finder::Play& p : plays) {
            game::GameState s;
            testing_support::ScriptedDialogs dialogs;
            testing_support::RecordedPictures pictures;
            game::Context c{s, dialogs, pictures};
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
            move::PlaceClick(c, p.horizontal ? game::Direction::horizontal()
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
            const finder::Move m = Finder::toMove(p);
            EXPECT_EQ(m.tiles.size(), m.tilesLaid) << describe(m);
            tiles[describe(m)] = m.tiles;
        }
    }
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles["13 ZOOS 7 8 h"], QStringLiteral("S")); // the board's ZOO is not laid again
    EXPECT_EQ(tiles["12 ZOOs 7 8 h"], QStringLiteral("?"));
}

} // namespace
