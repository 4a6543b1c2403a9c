// A move laid tile by tile: the cursor steps over filled squares, the word takes in the board's
// letters, blanks are lower case, a gap or a bend makes no move.
#include "core/Entry.h"
#include "core/Notation.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

// "MER" across row H from column 7.
game::Grid boardWithMer() {
    game::Grid b;
    for (auto& column : b)
        column.fill(QLatin1Char(' '));
    b[7][8] = QLatin1Char('M');
    b[8][8] = QLatin1Char('E');
    b[9][8] = QLatin1Char('R');
    return b;
}

QString written(const Entry& e) {
    QString why;
    const auto c = e.candidate(&why);
    return c ? writtenMove(*c) : QStringLiteral("none: ") + why;
}

} // namespace

TEST(Entry, TypingStepsOverTheBoardsLettersAndTakesThemIn) {
    Entry e;
    e.reset(boardWithMer(), QStringLiteral("AIST?EE"));
    e.click({5, 8});
    for (QChar c : QStringLiteral("ai"))
        EXPECT_TRUE(e.type(c));
    // M E R stepped over: the next letter goes to column 10.
    EXPECT_TRUE(e.type(QLatin1Char('e')));
    EXPECT_EQ(e.laid().back().square.col, 10);
    EXPECT_EQ(written(e), QStringLiteral("AIMERE H5"));
    EXPECT_TRUE(e.type(QLatin1Char('z'))); // not in the draw: the blank
    EXPECT_EQ(written(e), QStringLiteral("AIMEREz H5"));
    EXPECT_EQ(e.rackLeft(), QStringLiteral("STE"));
    EXPECT_FALSE(e.type(QLatin1Char('z'))); // no blank left
    e.backspace();
    EXPECT_EQ(written(e), QStringLiteral("AIMERE H5"));
    EXPECT_EQ(e.cursor().col, 11);               // back where the blank stood
    EXPECT_TRUE(e.type(QLatin1Char('s'), true)); // "?" then S: a blank for S, the S tile kept
    EXPECT_EQ(written(e), QStringLiteral("AIMEREs H5"));
    EXPECT_EQ(e.rackLeft(), QStringLiteral("STE"));
    e.clear();
    EXPECT_TRUE(e.laid().empty());
    EXPECT_EQ(e.rackLeft(), QStringLiteral("AIST?EE"));
    EXPECT_EQ(e.cursor().col, 5); // back at the first tile's square
}

TEST(Entry, ASecondClickTurnsTheArrowAndOneTileTakesTheWayThatMakesAWord) {
    Entry e;
    e.reset(boardWithMer(), QStringLiteral("AIST?EE"));
    e.click({8, 6});
    e.click({8, 6});
    EXPECT_FALSE(e.horizontal());
    EXPECT_TRUE(e.type(QLatin1Char('t')));
    EXPECT_TRUE(e.type(QLatin1Char('e'))); // (8,7), then E of the board at (8,8)
    EXPECT_EQ(written(e), QStringLiteral("TEE 8F"));
    e.clear();
    // One tile under the R, the cursor across: the word goes down, through the board's R.
    e.click({9, 9});
    EXPECT_TRUE(e.horizontal());
    EXPECT_TRUE(e.type(QLatin1Char('a')));
    EXPECT_EQ(written(e), QStringLiteral("RA 9H"));
}

TEST(Entry, DroppedTilesOffALineOrWithAGapMakeNoMove) {
    Entry e;
    e.reset(boardWithMer(), QStringLiteral("AIST?EE"));
    EXPECT_TRUE(e.drop({10, 8}, QLatin1Char('S'), QLatin1Char('S')));
    EXPECT_FALSE(e.drop({10, 8}, QLatin1Char('A'), QLatin1Char('A'))); // taken
    EXPECT_FALSE(e.drop({8, 8}, QLatin1Char('A'), QLatin1Char('A')));  // the board's E
    EXPECT_FALSE(e.drop({11, 8}, QLatin1Char('X'), QLatin1Char('X'))); // not in the draw
    EXPECT_EQ(written(e), QStringLiteral("MERS H7"));
    EXPECT_TRUE(e.drop({12, 8}, QLatin1Char('?'), QLatin1Char('e')));
    EXPECT_TRUE(written(e).startsWith(QStringLiteral("none: "))) << written(e).toStdString();
    EXPECT_TRUE(e.drop({11, 9}, QLatin1Char('A'), QLatin1Char('A')));
    EXPECT_TRUE(written(e).contains(QStringLiteral("même ligne")));
    EXPECT_TRUE(e.takeBack({11, 9}));
    EXPECT_TRUE(e.drop({11, 8}, QLatin1Char('E'), QLatin1Char('E')));
    EXPECT_EQ(written(e), QStringLiteral("MERSEe H7"));
    EXPECT_FALSE(e.takeBack({8, 8})); // the board's letters stay
}
