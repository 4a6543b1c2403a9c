// Many seeded random games played headlessly, with the game's invariants checked after each click.
#include "classic/Lifecycle.h"
#include "classic/PlaceWord.h"
#include "game/LetterTable.h"
#include "testing/ScriptedPorts.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

using namespace game;
using namespace classic;

namespace {

// A fixture dictionary: every string of two and three letters, and some longer words.
void writeFixtureDictionary(const QString& dir, std::mt19937& rng) {
    QDir(dir).mkpath("Os");
    // Keyed by word length. The set drops random words drawn twice and keeps those of one length
    // in byte order.
    std::map<int, std::set<QByteArray>> words;
    for (char a = 'A'; a <= 'Z'; ++a)
        for (char b = 'A'; b <= 'Z'; ++b) {
            words[2].insert(QByteArray{} + a + b);
            for (char c = 'A'; c <= 'Z'; ++c)
                words[3].insert(QByteArray{} + a + b + c);
        }
    // The number of copies is a letter's weight in the draw: E has 5 chances in 28, P has one.
    const QByteArray common = "AAAEEEEEIIIINNOORRSSTTULDMCP";
    for (int i = 0; i < 3000; ++i) {
        const int length = std::uniform_int_distribution<int>(4, 15)(rng);
        QByteArray w;
        for (int k = 0; k < length; ++k)
            w += common[std::uniform_int_distribution<int>(0, int(common.size()) - 1)(rng)];
        words[length].insert(w);
    }
    // Indexed by length minus 2: length 9 gives index 7, Mo9, and length 10 gives index 8, Mx0.
    const char* names[] = {"Mo2", "Mo3", "Mo4", "Mo5", "Mo6", "Mo7", "Mo8",
                           "Mo9", "Mx0", "Mx1", "Mx2", "Mx3", "Mx4", "Mx5"};
    for (int length = 2; length <= 15; ++length) {
        QFile f(QStringLiteral("%1/Os/%2.dat").arg(dir, names[length - 2]));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QByteArray& w : words[length])
            f.write(w + "\r\n");
    }
}

// Needs a word of 2 to 15 characters, because its size minus 2 indexes the names. The word goes to
// the end of the file, without sorting and without a check for duplicates.
void addWord(const QString& dir, const QString& word) {
    static const char* names[] = {"Mo2", "Mo3", "Mo4", "Mo5", "Mo6", "Mo7", "Mo8",
                                  "Mo9", "Mx0", "Mx1", "Mx2", "Mx3", "Mx4", "Mx5"};
    QFile f(QStringLiteral("%1/Os/%2.dat").arg(dir, names[word.size() - 2]));
    if (f.open(QIODevice::Append))
        f.write(word.toLatin1() + "\r\n");
}

struct Game {
    GameState s;
    testing_support::ScriptedDialogs dialogs;
    testing_support::RecordedPictures pictures;
    Context c{s, dialogs, pictures};
};

// Counts the tiles still in the bag, on the rack and on the board by tile index. No tile may
// appear or vanish, so the sum must always be the full set. A blank on the board has a letter in
// SG, so its mark in SG2 decides that it counts as index 0.
std::array<int, 27> countTiles(const GameState& s) {
    std::array<int, 27> n{};
    // DrawIndex is the last tile already drawn, so the undrawn ones start one after it.
    for (int k = s.DrawIndex + 1; k <= LastBagPosition; ++k)
        ++n[tileIndexOf(s.Lettres.at(k).at(0))];
    for (QChar t : s.Jai)
        ++n[tileIndexOf(t)];
    for (int col = 1; col <= 15; ++col)
        for (int row = 1; row <= 15; ++row)
            if (s.SG[col][row] != QLatin1Char(' '))
                ++n[isBlankMark(s.SG2[col][row]) ? 0 : tileIndexOf(s.SG[col][row])];
    return n;
}

} // namespace

// Plays ten seeded runs. A click picks a word and a start square, usually adds the word to the
// dictionary, and places it. The result is then sorted into new game, committed move or refusal,
// each with its own checks, before the tile count and the painted board are compared with the
// state.
TEST(RandomGames, InvariantsHoldAfterEveryClick) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString oldDir = QDir::currentPath();
    QDir::setCurrent(dir.path());

    int committed = 0;
    int endOfBag = 0;
    int stopped = 0;
    for (unsigned seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 rng(seed);
        // The dictionary is written once, with the first seed's generator, and later runs keep
        // adding words to it. A later seed played alone would therefore meet other files than it
        // does here.
        if (seed == 1)
            writeFixtureDictionary(dir.path(), rng);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

        Game g;
        GameState& s = g.s;
        QString bag;
        for (int n = 0; n < TileCount; ++n)
            bag += letterOfTileNumber(n);
        std::shuffle(bag.begin(), bag.end(), rng);
        // StartUp deals this bag as it stands, so the first deal depends on the seed and not on
        // the clock.
        s.FixedBag = bag;
        StartUp(g.c, dir.path());

        int shownTotal = 0;
        int gamesEnded = 0;
        int refusedInARow = 0;
        for (int click = 0; click < 2500 && gamesEnded < 2 && !g.dialogs.closed; ++click) {
            // A full copy of the state and the painted board, taken before the click, against
            // which a refusal is compared.
            const GameState before = s;
            const auto picturesBefore = g.pictures.board;
            // Choose a word: mostly rack letters around a board tile, sometimes anything.
            const bool horizontal = pick(0, 1) == 0;
            QString word;
            const int kind = pick(0, 9);
            // One click in ten tries junk: 0 to 16 characters, with lower case, digits, signs and
            // an accent among them, and a start that may be 0, which is off the board.
            if (kind == 0) {
                const QString junk = QStringLiteral("ab 1-éZ?Q");
                for (int k = pick(0, 16); k > 0; --k)
                    word += junk.at(pick(0, int(junk.size()) - 1));
                s.StartCol = pick(0, 15);
                s.StartRow = pick(0, 15);
            } else if (s.MoveCount == 0) {
                const int length = pick(2, std::min<int>(3, int(s.Jai.size())));
                for (int k = 0; k < length; ++k) {
                    const QChar t = s.Jai.at(pick(0, int(s.Jai.size()) - 1));
                    // A blank is played as a random capital. Letters are picked with repetition,
                    // so a word may use one more often than the rack holds it.
                    word += t == QLatin1Char('?') ? QChar(u'A' + pick(0, 25)) : t;
                }
                s.StartCol = pick(5, 9);
                // At least half of these starts lie on row 8. Three letters laid horizontally from
                // column 6 there cover columns 6 to 8 and so the centre; the swap below gives
                // vertical words the same chance.
                s.StartRow = pick(7, 8) == 8 ? 8 : pick(1, 15);
                if (pick(0, 1) == 0)
                    std::swap(s.StartCol, s.StartRow);
            } else {
                // Around a random tile of the board.
                std::vector<Square> tiles;
                for (int col = 1; col <= 15; ++col)
                    for (int row = 1; row <= 15; ++row)
                        if (s.SG[col][row] != QLatin1Char(' '))
                            tiles.push_back({col, row});
                // Needs at least one tile on the board, which holds because a move has been
                // committed in this game.
                const Square t = tiles[std::size_t(pick(0, int(tiles.size()) - 1))];
                const int length = pick(2, 7);
                // The place in the word that takes the board tile's own letter. With the tile in
                // column 8 and at = 2, a horizontal word starts in column 6, so its third letter
                // falls on the tile.
                const int at = pick(0, length - 1);
                for (int k = 0; k < length; ++k) {
                    if (k == at) {
                        word += s.SG[t.col][t.row];
                    } else if (!s.Jai.isEmpty()) {
                        const QChar r = s.Jai.at(pick(0, int(s.Jai.size()) - 1));
                        word += r == QLatin1Char('?') ? QChar(u'A' + pick(0, 25)) : r;
                    } else {
                        word += QChar(u'A' + pick(0, 25));
                    }
                }
                // Across its direction the word may shift by one square, so some words run beside
                // the tile instead of through it.
                s.StartCol = horizontal ? t.col - at : t.col + pick(-1, 1);
                s.StartRow = horizontal ? t.row + pick(-1, 1) : t.row - at;
                // Keeps the start on the board, at the price of the alignment: a tile in column 2
                // with at = 4 would start at -2 and is moved to 1.
                s.StartCol = std::clamp(s.StartCol, 1, 15);
                s.StartRow = std::clamp(s.StartRow, 1, 15);
            }
            // Most words and the runs they would form across become words of the dictionary
            // before they are played, so that games get far enough to empty the bag.
            if (pick(0, 9) > 0 && word.size() >= 2 && word.size() <= 15) {
                addWord(dir.path(), word);
                for (int p = 0; p < word.size(); ++p) {
                    int col = s.StartCol + (horizontal ? p : 0);
                    int row = s.StartRow + (horizontal ? 0 : p);
                    if (col < 1 || col > 15 || row < 1 || row > 15)
                        break;
                    QString across(word.at(p));
                    // Collects the run crossing the word at this letter: first back from the
                    // square, then forward, until an empty square or the edge. For a horizontal
                    // word the row changes, for a vertical one the column.
                    for (int c2 = col, r2 = row;;) {
                        (horizontal ? r2 : c2) -= 1;
                        if (c2 < 1 || r2 < 1 || s.SG[c2][r2] == QLatin1Char(' '))
                            break;
                        across.prepend(s.SG[c2][r2]);
                    }
                    for (int c2 = col, r2 = row;;) {
                        (horizontal ? r2 : c2) += 1;
                        if (c2 > 15 || r2 > 15 || s.SG[c2][r2] == QLatin1Char(' '))
                            break;
                        across.append(s.SG[c2][r2]);
                    }
                    // Runs of two and three capitals are in the dictionary from the start, and a
                    // single letter forms no word. A run cannot pass 15 letters, since it stays on
                    // the board.
                    if (across.size() > 3)
                        addWord(dir.path(), across);
                }
            }
            s.JeVe = word;
            // A single yes, meant for the question at the end of the bag. If it has been used up
            // after the click, the game ended and a new one began.
            g.dialogs.answers = {true};
            const int gameBefore = s.MoveCount;
            const int scoreBefore = s.Score;
            if (horizontal)
                classic::PlaceHClick(g.c);
            else
                classic::PlaceVClick(g.c);

            ASSERT_LE(s.DrawIndex, LastBagPosition);
            const bool newGame = g.dialogs.answers.empty();
            // Counts refusals without a break; a committed move or a new game sets it back to 0.
            refusedInARow = s.MoveCount == gameBefore + 1 || newGame ? 0 : refusedInARow + 1;
            if (newGame) {
                ++gamesEnded;
                ++endOfBag;
                shownTotal = 0;
                ASSERT_EQ(s.DrawIndex, 6);
                ASSERT_EQ(s.Score, 0);
            } else if (s.MoveCount == gameBefore + 1) {
                ++committed;
                // Label8 reads "Ce coup vous rapporte: 12 Points.", so the field at index 4
                // between the spaces is the number. The points shown move by move must add up to
                // the score.
                const QString shown = s.Label8.section(QLatin1Char(' '), 4, 4);
                shownTotal += shown.toInt();
                ASSERT_EQ(s.Score, shownTotal) << s.Label8.toStdString();
                ASSERT_TRUE(s.JeVe.isEmpty());
                ASSERT_EQ(s.Label9, QStringLiteral("Votre score actuel: %1 Points.").arg(s.Score));
            } else {
                // A refusal leaves the game exactly as it was.
                ASSERT_EQ(s.MoveCount, gameBefore);
                ASSERT_EQ(s.Score, scoreBefore);
                ASSERT_EQ(s.Jai, before.Jai);
                ASSERT_EQ(s.DrawIndex, before.DrawIndex);
                ASSERT_TRUE(s.SG == before.SG);
                ASSERT_TRUE(s.SG2 == before.SG2);
                ASSERT_TRUE(g.pictures.board == picturesBefore);
            }

            const auto counts = countTiles(s);
            for (int i = 0; i < 27; ++i)
                ASSERT_EQ(counts[i], tileCountOf(i))
                    << "tile " << i << " after " << word.toStdString();
            for (int col = 1; col <= 15; ++col)
                for (int row = 1; row <= 15; ++row) {
                    // The picture must follow the state: -1 for an empty square, 0 for a blank
                    // whatever letter it stands for, otherwise the letter's tile index.
                    const int painted = g.pictures.board[col][row];
                    if (s.SG[col][row] == QLatin1Char(' '))
                        ASSERT_EQ(painted, -1) << col << "," << row;
                    else if (isBlankMark(s.SG2[col][row]))
                        ASSERT_EQ(painted, 0) << col << "," << row;
                    else
                        ASSERT_EQ(painted, tileIndexOf(s.SG[col][row])) << col << "," << row;
                }
            // A blocked board: stop the game and start another, as a player would.
            if (refusedInARow == 300) {
                // No to saving the score, yes to a new game. This does not count towards
                // gamesEnded, so the same seed plays on.
                g.dialogs.answers = {false, true};
                SpeedButton1Click(g.c);
                ASSERT_EQ(s.MoveCount, 0);
                shownTotal = 0;
                refusedInARow = 0;
                ++stopped;
            }
        }
    }
    // Leaves the temporary folder before dir is destroyed and removes it.
    QDir::setCurrent(oldDir);
    std::printf("random games: %d moves committed, %d games to the end of the bag, %d stopped\n",
                committed, endOfBag, stopped);
    // Without a game that empties the bag, the run would say nothing about the end of a game.
    EXPECT_GT(endOfBag, 0);
}
