// Tests of the tile picture bank: cell cutting, the shared cell buffer, odd strip sizes.
#include "board/BankImg.h"
#include "board/Pictures.h"

#include <gtest/gtest.h>

namespace {

// Every pixel says where it came from.
QImage coordinateStrip(int width, int height) {
    // Red holds x and green holds y, so a cell cut one pixel off compares unequal. This works for
    // sizes up to 256, as a colour channel holds only 8 bits.
    QImage strip(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            strip.setPixel(x, y, qRgb(x, y, 7));
    return strip;
}

// The strip is 1161 pixels wide, so 27 columns give cells of 1161 / 27 = 43 pixels.
board::TBankImg tileBank() {
    board::TBankImg bank;
    bank.setRows(1);
    bank.setCols(27);
    bank.setPicture(board::drawTileStrip());
    return bank;
}

// Zero and negative counts are raised to 1, so a cell size can be divided out without a zero
// divisor.
TEST(TBankImg, StartsWithOneCellAndNeverLessThanOne) {
    board::TBankImg bank;
    EXPECT_EQ(bank.Rows(), 1);
    EXPECT_EQ(bank.Cols(), 1);
    bank.setRows(0);
    bank.setCols(-3);
    EXPECT_EQ(bank.Rows(), 1);
    EXPECT_EQ(bank.Cols(), 1);
}

TEST(TBankImg, TileBankCellsAreTheTilePictures) {
    board::TBankImg bank = tileBank();
    for (const int index : {0, 1, 13, 26}) {
        const QImage& cell = bank.GetCell(index);
        EXPECT_EQ(cell.size(), QSize(43, 43)) << "index " << index;
        EXPECT_EQ(cell, board::drawTile(index)) << "index " << index;
    }
}

// GetCell returns a reference to one buffer that the next call overwrites. A caller that needs two
// cells at once has to copy the first.
TEST(TBankImg, EveryCallRefillsTheSameBuffer) {
    board::TBankImg bank = tileBank();
    const QImage* first = &bank.GetCell(0);
    const QImage* second = &bank.GetCell(26);
    EXPECT_EQ(first, second);
    // `first` was obtained for tile 0 but now shows tile 26.
    EXPECT_EQ(*first, board::drawTile(26));
    EXPECT_EQ(&bank.GraphicCell(5), first);
    EXPECT_EQ(*first, board::drawTile(5));
}

TEST(TBankImg, CellsAreWholePixelsRowByRow) {
    const struct {
        int width, height, rows, cols, index;
        int left, top, w, h;
    } cases[] = {
        {100, 10, 1, 3, 0, 0, 0, 33, 10},
        {100, 10, 1, 3, 2, 66, 0, 33, 10}, // x = 99 belongs to no cell
        {10, 7, 2, 3, 4, 3, 3, 3, 3},      // second row, second column
        {10, 7, 2, 3, 5, 6, 3, 3, 3},
        {43, 43, 1, 1, 0, 0, 0, 43, 43},
    };
    // Cell sizes are rounded down: 100 / 3 is 33, so cell 2 covers x = 66 to 98. In the 10 × 7
    // strip cut 2 × 3, index 4 is row 4 / 3 = 1 and column 4 % 3 = 1, hence left 3 and top 3; the
    // last pixel row is unused.
    for (const auto& c : cases) {
        board::TBankImg bank;
        bank.setRows(c.rows);
        bank.setCols(c.cols);
        bank.setPicture(coordinateStrip(c.width, c.height));
        const QImage& cell = bank.GetCell(c.index);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " in " << c.rows << "x"
                                        << c.cols << ", cell " << c.index);
        ASSERT_EQ(cell.size(), QSize(c.w, c.h));
        EXPECT_EQ(cell, coordinateStrip(c.width, c.height).copy(c.left, c.top, c.w, c.h));
    }
}

TEST(TBankImg, OutOfRangeIndexGivesABlankCellOfTheSameSize) {
    board::TBankImg bank;
    bank.setCols(3);
    bank.setPicture(coordinateStrip(100, 10));
    // With one row of three columns the valid indices are 0 to 2, so 3 is the first one past the
    // end.
    for (const int index : {-1, 3, 1000}) {
        const QImage& cell = bank.GetCell(index);
        ASSERT_EQ(cell.size(), QSize(33, 10)) << "index " << index;
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x)
                ASSERT_EQ(cell.pixel(x, y), qRgb(0, 0, 0)) << "index " << index;
    }
}

TEST(TBankImg, StripNarrowerThanItsCellsGivesNullCells) {
    board::TBankImg bank;
    // No picture has been set yet, so there is nothing to cut.
    EXPECT_TRUE(bank.GetCell(0).isNull());
    bank.setCols(27);
    bank.setPicture(coordinateStrip(20, 43));
    // 20 / 27 rounds down to a width of 0, which yields a null image.
    EXPECT_TRUE(bank.GetCell(0).isNull());
}

} // namespace
