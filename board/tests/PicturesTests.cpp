// Tests of the drawn pictures: board colours per square type, tiles, icons, palette, BMP files.
#include "board/Pictures.h"
#include "board/PremiumLayout.h"

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using board::SquareType;

// The expected colours are written out here instead of being taken from squareFill, so a changed
// fill fails the tests. qRgb gives them alpha 255, which matters when they are compared with raw
// pixels.
constexpr QRgb Green = qRgb(49, 214, 90);
constexpr QRgb Blue = qRgb(0, 132, 255);
constexpr QRgb Orange = qRgb(231, 173, 115);
constexpr QRgb Khaki = qRgb(198, 189, 140);
constexpr QRgb Red = qRgb(255, 82, 82);
constexpr QRgb Star = qRgb(0, 66, 132);
constexpr QRgb LightYellow = qRgb(255, 255, 132);
constexpr QRgb Olive = qRgb(128, 128, 0);
constexpr QRgb Cream = qRgb(255, 255, 204);
constexpr QRgb PaleOrange = qRgb(255, 204, 153);
constexpr QRgb DarkInk = qRgb(51, 51, 51);

// Normal and Centre both take the default: the centre square has the plain green ground and
// differs only by its star.
QRgb expectedFill(SquareType type) {
    switch (type) {
    case SquareType::LetterDouble:
        return Blue;
    case SquareType::LetterTriple:
        return Orange;
    case SquareType::WordDouble:
        return Khaki;
    case SquareType::WordTriple:
        return Red;
    default:
        return Green;
    }
}

// Setting alpha to 255 lets a pixel equal the opaque constants above whatever alpha the image
// reports. Transparency is lost this way, so tests that care about it read qAlpha from the image
// itself.
QRgb pixelAt(const QImage& image, int x, int y) {
    return image.pixel(x, y) | 0xff000000;
}

// QRect's bottom() and right() are the last row and column inside the area, hence the <= in both
// loops. The area must lie within the image, as pixel() is not valid outside it.
int countColour(const QImage& image, const QRect& area, QRgb colour) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += pixelAt(image, x, y) == colour;
    return n;
}

// Squares count from 1, so square (8, 8) starts at 7 × 43 = 301 in both directions.
QRect squareRect(int col, int row) {
    return {(col - 1) * 43, (row - 1) * 43, 43, 43};
}

// The checks a board picture must pass, whether freshly drawn or read back from its file.
void expectBoardLooks(const QImage& board) {
    // The size comes first because the samples below would otherwise read outside a smaller
    // picture. A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(board.size(), QSize(645, 645));
    for (int row = 1; row <= 15; ++row) {
        for (int col = 1; col <= 15; ++col) {
            SCOPED_TRACE(testing::Message() << "square " << col << "," << row);
            const QRect sq = squareRect(col, row);
            const QRgb fill = expectedFill(board::PremiumLayout(col, row));
            // Interior corners, clear of the label and the star.
            for (const QPoint& at : {QPoint(4, 4), QPoint(38, 4), QPoint(4, 38), QPoint(38, 38)})
                EXPECT_EQ(pixelAt(board, sq.x() + at.x(), sq.y() + at.y()), fill);
            // Bevels, at the middle of each edge.
            EXPECT_EQ(pixelAt(board, sq.left(), sq.y() + 21), LightYellow);
            EXPECT_EQ(pixelAt(board, sq.x() + 21, sq.top()), LightYellow);
            // right() is x + 42, the square's own last column. One pixel further would be the
            // light left bevel of the next square.
            EXPECT_EQ(pixelAt(board, sq.right(), sq.y() + 21), Olive);
            EXPECT_EQ(pixelAt(board, sq.x() + 21, sq.bottom()), Olive);
        }
    }
    const QRect centre = squareRect(8, 8);
    // A lower bound, so small changes to the star's shape still pass.
    EXPECT_GT(countColour(board, centre, Star), 150);
    // Equal counts for the whole board and the centre square mean that no pixel of the star's
    // colour lies anywhere else.
    EXPECT_EQ(countColour(board, QRect(0, 0, 645, 645), Star), countColour(board, centre, Star));
}

TEST(BoardPicture, FillsBevelsAndStar) {
    expectBoardLooks(board::drawEmptyBoard());
}

TEST(BoardPicture, LabelsOnPremiumSquaresOnly) {
    const QImage board = board::drawEmptyBoard();
    for (int row = 1; row <= 15; ++row) {
        for (int col = 1; col <= 15; ++col) {
            SCOPED_TRACE(testing::Message() << "square " << col << "," << row);
            const SquareType type = board::PremiumLayout(col, row);
            // One pixel is cut from each side to leave out the bevels, which are neither fill nor
            // label. That leaves 41 × 41 = 1681 pixels.
            const QRect inside = squareRect(col, row).adjusted(1, 1, -1, -1);
            const QRgb fill = expectedFill(type);
            // Every pixel that is not exactly the fill counts as marked, smoothed edges of a label
            // included, so 0 means a completely plain square.
            const int marked = inside.width() * inside.height() - countColour(board, inside, fill);
            const int white = countColour(board, inside, qRgb(255, 255, 255));
            const int black = countColour(board, inside, qRgb(0, 0, 0));
            if (type == SquareType::Normal) {
                EXPECT_EQ(marked, 0);
            } else if (type == SquareType::WordTriple) {
                // Triple word labels are white and the other labels black. Each branch also
                // requires the opposite colour to be absent, so swapped label colours fail.
                EXPECT_GT(white, 15);
                EXPECT_EQ(black, 0);
            } else if (type != SquareType::Centre) {
                // The centre reaches neither label check; its star is covered by expectBoardLooks.
                EXPECT_GT(black, 15);
                EXPECT_EQ(white, 0);
            }
        }
    }
}

TEST(TilePictures, LookOfEveryTile) {
    for (int i = 0; i < board::TilePictureCount; ++i) {
        SCOPED_TRACE(testing::Message() << "tile " << i);
        const QImage tile = board::drawTile(i);
        ASSERT_EQ(tile.size(), QSize(43, 43));
        // The four corners and the points one pixel in from the middle of each edge: the frame has
        // to be at least two pixels thick there.
        for (const QPoint& at : {QPoint(0, 0), QPoint(42, 0), QPoint(0, 42), QPoint(42, 42),
                                 QPoint(1, 21), QPoint(21, 1), QPoint(41, 21), QPoint(21, 41)})
            EXPECT_EQ(pixelAt(tile, at.x(), at.y()), PaleOrange) << at.x() << "," << at.y();
        // Three pixels in from both edges the frame has ended and the face begins.
        EXPECT_EQ(pixelAt(tile, 3, 3), Cream);
        // The loop includes index 0, so the blank must carry dark ink as well.
        EXPECT_GT(countColour(tile, tile.rect(), DarkInk), 20);
        // The value stands in the lower right quarter, away from the letter's middle.
        EXPECT_GT(43 * 10 - countColour(tile, QRect(30, 31, 10, 10), Cream), 10);
        // Drawing has to be repeatable, because the strip and tile bank tests compare their cells
        // with a freshly drawn tile.
        EXPECT_TRUE(tile == board::drawTile(i)) << "drawn twice differently";
    }
    EXPECT_TRUE(board::drawTile(-1).isNull());
    // Indices run from 0 to 26, so 27 is the first one past the end.
    EXPECT_TRUE(board::drawTile(27).isNull());
}

TEST(TilePictures, PairwiseDifferentAndUnlikeTheEmptySlot) {
    std::vector<QImage> tiles;
    for (int i = 0; i < board::TilePictureCount; ++i)
        tiles.push_back(board::drawTile(i));
    // Starting b at a + 1 compares each pair once and never a tile with itself: 27 × 26 / 2 = 351
    // comparisons.
    for (std::size_t a = 0; a < tiles.size(); ++a)
        for (std::size_t b = a + 1; b < tiles.size(); ++b)
            EXPECT_FALSE(tiles[a] == tiles[b]) << "tiles " << a << " and " << b;

    const QImage slot = board::drawEmptySlot();
    ASSERT_EQ(slot.size(), QSize(43, 43));
    // The slot contains neither the face nor the frame colour of a tile, so a single matching
    // pixel of either tells a tile from an empty slot.
    EXPECT_EQ(countColour(slot, slot.rect(), Cream), 0);
    EXPECT_EQ(countColour(slot, slot.rect(), PaleOrange), 0);
}

// 27 tiles of 43 pixels make the 1161. Each cell is cut out again at x = 43·i, so a gap between
// tiles or a changed order shows up.
TEST(TilePictures, StripHoldsTheTilesInIndexOrder) {
    const QImage strip = board::drawTileStrip();
    ASSERT_EQ(strip.size(), QSize(1161, 43));
    for (int i = 0; i < board::TilePictureCount; ++i)
        EXPECT_TRUE(strip.copy(43 * i, 0, 43, 43) == board::drawTile(i)) << "cell " << i;
}

// Any alpha above 0 counts as visible, so a faint smoothed edge is enough. The search stops at the
// first such pixel.
bool hasVisiblePixels(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
    return false;
}

TEST(RackPicture, WoodUnderTheSlotsAndNothingUnderThePanel) {
    const QImage rack = board::drawRackBackground();
    ASSERT_EQ(rack.size(), QSize(318, 149));
    // Rows 0 to 36 have to be fully transparent across the whole width.
    EXPECT_FALSE(hasVisiblePixels(rack, QRect(0, 0, 318, 37)));
    // Behind the top of each slot and right under its bottom edge.
    for (int k = 0; k < 7; ++k) {
        // Slots are 44 wide but stand 43 apart, so 22 is half a slot: the middles run from 34 for
        // slot 0 to 292 for slot 6.
        const int middle = 12 + 43 * k + 22;
        // A slot covers rows 91 to 134, so row 92 lies behind its top and row 137 just below it.
        // Alpha 255 is required, as half-transparent wood would let the window show through.
        EXPECT_EQ(qAlpha(rack.pixel(middle, 92)), 255) << "slot " << k;
        EXPECT_EQ(qAlpha(rack.pixel(middle, 137)), 255) << "slot " << k;
    }
}

TEST(Icons, EachFitsItsButtonAndShowsSomething) {
    using board::Icon;
    // The button sizes are upper limits, not the icon sizes: the Help icon is 20 × 20 inside a 41
    // × 26 button.
    const struct {
        Icon icon;
        const char* name;
        QSize button;
    } cases[] = {
        {Icon::Stop, "Stop", {16, 16}},      {Icon::Erase, "Erase", {16, 16}},
        {Icon::Quit, "Quit", {45, 25}},      {Icon::Site, "Site", {42, 25}},
        {Icon::Help, "Help", {41, 26}},      {Icon::PlaceH, "PlaceH", {105, 97}},
        {Icon::PlaceV, "PlaceV", {105, 97}},
    };
    for (const auto& c : cases) {
        const QImage icon = board::drawIcon(c.icon);
        ASSERT_FALSE(icon.isNull()) << c.name;
        EXPECT_LE(icon.width(), c.button.width()) << c.name;
        EXPECT_LE(icon.height(), c.button.height()) << c.name;
        EXPECT_TRUE(hasVisiblePixels(icon, icon.rect())) << c.name;
        // The buttons take their icon's size from iconSize, before any drawing.
        EXPECT_EQ(board::iconSize(c.icon), icon.size()) << c.name;
    }
    // Both pictures are 96 × 88, so the difference has to be in their pixels.
    EXPECT_FALSE(board::drawIcon(Icon::PlaceH) == board::drawIcon(Icon::PlaceV));
}

TEST(PaletteBitmap, FewColoursAreKeptExactlyInAnEightBitPalette) {
    QImage image(10, 4, QImage::Format_RGB32);
    // The image holds only three colours, far below the 256 at which colours start to be merged.
    image.fill(Green);
    image.setPixel(3, 1, Olive);
    image.setPixel(9, 3, qRgb(1, 2, 3));
    const QImage indexed = board::toPaletteBitmap(image);
    EXPECT_EQ(indexed.format(), QImage::Format_Indexed8);
    // More than 16 entries are required even though three would do for this image.
    EXPECT_GT(indexed.colorCount(), 16);
    EXPECT_LE(indexed.colorCount(), 256);
    // Converting back looks every index up in the palette, so equality proves that no pixel
    // changed its colour.
    EXPECT_TRUE(indexed.convertToFormat(QImage::Format_RGB32) == image);
}

TEST(PaletteBitmap, ManyColoursKeepTheKeyColoursExact) {
    // 4096 shades, then a row of each colour the game samples.
    const std::vector<QRgb> keys = {Green,       Blue,  Orange, Khaki,      Red,    Star,
                                    LightYellow, Olive, Cream,  PaleOrange, DarkInk};
    QImage image(64, 65, QImage::Format_RGB32);
    // x alone decides red and y alone green, so all 4096 shades differ. They cannot fit into 256
    // entries, which forces the path that merges colours. The largest channel value is 63 × 4 =
    // 252, so nothing overflows.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 4, (x + y) * 2));
    // The eleven key colours repeat along the last row: 64 = 5 × 11 + 9, so the first nine appear
    // six times and the last two five times.
    for (int x = 0; x < 64; ++x)
        image.setPixel(x, 64, keys[x % keys.size()]);

    const QImage indexed = board::toPaletteBitmap(image);
    ASSERT_EQ(indexed.format(), QImage::Format_Indexed8);
    EXPECT_EQ(indexed.colorCount(), 256);
    // For an indexed image pixel() returns the palette colour, not the index, so it can be
    // compared with the key directly.
    for (int x = 0; x < 64; ++x)
        EXPECT_EQ(indexed.pixel(x, 64) | 0xff000000, keys[x % keys.size()]) << "x = " << x;
}

// Reads the depth from the file itself, since a loaded QImage need not show how the file was
// stored. Returns -1 when the file cannot be opened, is too short or is not a BMP.
int bitsPerPixel(const QString& bmpPath) {
    QFile file(bmpPath);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // The depth is a 16-bit field at bytes 28 and 29 of a BMP, so 30 bytes are enough.
    const QByteArray header = file.read(30);
    if (header.size() < 30 || !header.startsWith("BM"))
        return -1;
    // The low byte comes first: bytes 8 and 0 give 8. The uchar casts keep a byte above 127 from
    // turning negative where char is signed.
    return uchar(header[28]) | uchar(header[29]) << 8;
}

TEST(GameFolderPictures, EightBitBitmapsThatReadBackExactly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString error;
    ASSERT_TRUE(board::writeGameFolderPictures(dir.path(), &error)) << error.toStdString();

    const QString boardPath = dir.filePath(QStringLiteral("BrivanGrille.bmp"));
    EXPECT_EQ(bitsPerPixel(boardPath), 8);
    const QImage board = board::readPictureFile(boardPath);
    EXPECT_EQ(board.format(), QImage::Format_Indexed8);
    // The board read back passes the same checks as a freshly drawn one, so a key colour shifted
    // by the palette or the file would fail here.
    expectBoardLooks(board);

    const QString slotPath = dir.filePath(QStringLiteral("00.bmp"));
    EXPECT_EQ(bitsPerPixel(slotPath), 8);
    // The file holds palette indices, so it is converted to plain colours before the comparison.
    EXPECT_TRUE(board::readPictureFile(slotPath).convertToFormat(QImage::Format_RGB32) ==
                board::drawEmptySlot());
}

// A pipe, a device or a huge file in place of a picture reads as no picture, at once.
TEST(GameFolderPictures, OnlyRegularFilesOfASaneSizeAreRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pipe = dir.filePath(QStringLiteral("00.bmp"));
    // Opening a pipe for reading normally waits for a writer, and none exists here: a reader that
    // opened it would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zero = dir.filePath(QStringLiteral("BrivanGrille.bmp"));
    // A link to a device that never reaches its end. The type of the link's target has to be
    // checked, as a read to the end would not finish.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString huge = dir.filePath(QStringLiteral("huge.bmp"));
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte over the limit, 16777217 bytes, tests the exact boundary without writing any
    // picture data.
    ASSERT_TRUE(file.resize(board::PictureFileMaxBytes + 1));
    file.close();
    // The last path does not exist, so a missing file must give a null image too.
    for (const QString& path : {pipe, zero, huge, dir.filePath(QStringLiteral("none.bmp"))})
        EXPECT_TRUE(board::readPictureFile(path).isNull()) << path.toStdString();
}

TEST(GameFolderPictures, MissingFolderIsReported) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The parent folders are missing as well, so no file can be created at this path.
    const QString missing = dir.filePath(QStringLiteral("no/such/folder"));
    QString error;
    EXPECT_FALSE(board::writeGameFolderPictures(missing, &error));
    // The message has to name the folder, so that the user can tell which path failed.
    EXPECT_TRUE(error.contains(missing)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(missing + QStringLiteral("/BrivanGrille.bmp")));
}

} // namespace
