// Board diagrams: each square where the geometry puts it, the move's tiles and a shown move in
// their own colours, the same drawing at any pixel ratio.
#include "board/Diagram.h"

#include <gtest/gtest.h>

namespace {

game::Grid emptyBoard() {
    game::Grid b;
    for (auto& column : b)
        column.fill(QLatin1Char(' '));
    return b;
}

// The colour at the centre of square (col, row) of a diagram drawn at `pixels`, `dpr`.
QRgb centreOf(const QImage& image, int pixels, int col, int row) {
    const double unit = pixels / (15 + 2.0 / 3);
    const double left = pixels - 15 * unit;
    const QPointF logical(left + (col - 0.5) * unit, left + (row - 0.5) * unit);
    // Off the centre a little, clear of the letter's ink.
    const QPoint device =
        ((logical + QPointF(-unit * 0.3, -unit * 0.3)) * image.devicePixelRatio()).toPoint();
    return image.pixel(device);
}

TEST(Diagram, TilesMarkedAndShownInTheirColoursAtAnyRatio) {
    board::Diagram d;
    d.letters = emptyBoard();
    d.letters[8][8] = QLatin1Char('Z');
    d.letters[9][8] = QLatin1Char('O');
    d.blanks[9][8] = QLatin1Char('?');
    d.marked = {{8, 8}};
    d.shown = {{{8, 9}, QLatin1Char('A'), false}};
    const int pixels = 320;
    for (const qreal dpr : {1.0, 2.0}) {
        SCOPED_TRACE(dpr);
        const QImage image = board::diagramImage(d, pixels, dpr);
        EXPECT_EQ(image.width(), int(pixels * dpr));
        EXPECT_EQ(image.devicePixelRatio(), dpr);
        const QRgb marked = centreOf(image, pixels, 8, 8);
        const QRgb laid = centreOf(image, pixels, 9, 8);
        const QRgb shown = centreOf(image, pixels, 8, 9);
        const QRgb empty = centreOf(image, pixels, 2, 3);
        const QRgb tripleWord = centreOf(image, pixels, 1, 1);
        EXPECT_EQ(marked, qRgb(255, 214, 110));
        EXPECT_EQ(laid, qRgb(255, 248, 214));
        EXPECT_NE(shown, laid);
        EXPECT_NE(shown, empty);
        EXPECT_NE(empty, tripleWord);
        EXPECT_EQ(centreOf(image, pixels, 15, 15), tripleWord);
    }
}

} // namespace
