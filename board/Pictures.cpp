// Every picture the game shows, drawn by code: board, tiles, rack, slot, button icons.
#include "board/Pictures.h"

#include "board/PremiumLayout.h"
#include "files/SafeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImageReader>
#include <QImageWriter>
#include <QLinearGradient>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace board {

namespace {

// Board looks.
constexpr QRgb NormalFill = 0xff31d65a;       // (49, 214, 90), also the centre
// The board and tile colours carry a full alpha byte. toPaletteBitmap forces the same byte on each
// pixel before it compares, so the two match bit for bit.
constexpr QRgb LetterDoubleFill = 0xff0084ff; // (0, 132, 255)
constexpr QRgb LetterTripleFill = 0xffe7ad73; // (231, 173, 115)
constexpr QRgb WordDoubleFill = 0xffc6bd8c;   // (198, 189, 140)
constexpr QRgb WordTripleFill = 0xffff5252;   // (255, 82, 82)
constexpr QRgb StarColour = 0xff004284;       // (0, 66, 132)
constexpr QRgb BevelLight = 0xffffff84;       // (255, 255, 132)
constexpr QRgb BevelDark = 0xff808000;        // (128, 128, 0)

// Tile looks.
constexpr QRgb TileCream = 0xffffffcc; // (255, 255, 204)
constexpr QRgb TileRim = 0xffffcc99;   // (255, 204, 153)
constexpr QRgb TileInk = 0xff333333;   // (51, 51, 51)
// drawTile uses this width for the cream face and again to place the value, so both move together
// when it changes.
constexpr int TileRimWidth = 2;

// Colours that must survive palette reduction exactly: the game and its tests sample them.
constexpr std::array<QRgb, 13> KeyColours = {
    NormalFill, LetterDoubleFill, LetterTripleFill, WordDoubleFill, WordTripleFill,
    StarColour, BevelLight,       BevelDark,        TileCream,      TileRim,
    TileInk,    0xff000000,       0xffffffff,
};

// Indexed like the tile pictures: 0 is the blank, 1 to 26 are A to Z. Index 17, for example, is Q
// with 8 points.
constexpr std::array<int, TilePictureCount> TileValues = {
    0, 1, 3, 3, 2, 1, 4, 2, 4, 1, 8, 10, 1, 2, 1, 1, 3, 8, 1, 1, 1, 1, 4, 10, 10, 10, 10,
};

// Arial's metric twin on Debian; the painter falls back to the nearest sans when absent.
QFont boldFont(int pixelSize, const QString& family = QStringLiteral("Liberation Sans")) {
    // Sizes are in pixels rather than points, so the screen's dots per inch do not alter how the
    // letters fit their squares.
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// The centre shares the plain green and is told apart by its star, which the board drawing adds.
QRgb fillOf(SquareType type) {
    switch (type) {
    case SquareType::LetterDouble:
        return LetterDoubleFill;
    case SquareType::LetterTriple:
        return LetterTripleFill;
    case SquareType::WordDouble:
        return WordDoubleFill;
    case SquareType::WordTriple:
        return WordTripleFill;
    case SquareType::Normal:
    case SquareType::Centre:
        break;
    }
    return NormalFill;
}

} // namespace

// Makes the palette available outside this file while fillOf and the constants stay private; the
// diagrams pale these colours for paper.
QRgb squareFill(SquareType type) {
    return fillOf(type);
}

// An index out of range gives 0, the same answer as the blank at index 0, so a caller cannot tell
// the two apart by the value.
int tileValue(int index) {
    return index >= 0 && index < TilePictureCount ? TileValues[std::size_t(index)] : 0;
}

namespace {

// The largest bold size whose widest label word still leaves a margin inside the square.
QFont labelFont() {
    // Sizes 10 to 6 are tried from the top, so the first that fits is the largest. The width is
    // measured because the font found on the machine may be wider than the one asked for.
    for (int size = 10; size > 5; --size) {
        const QFont font = boldFont(size);
        const QFontMetrics fm(font);
        const int widest = std::max({fm.horizontalAdvance(QStringLiteral("LETTRE")),
                                     fm.horizontalAdvance(QStringLiteral("DOUBLE")),
                                     fm.horizontalAdvance(QStringLiteral("TRIPLE"))});
        // The 8 pixels leave 4 on either side of the widest word.
        if (widest <= SquareSize - 8)
            return font;
    }
    // Reached when even size 6 is too wide; the label is then drawn with a narrower margin than
    // wanted.
    return boldFont(6);
}

// Meant for the four premium types. Any other type would be labelled as a double letter, so
// drawEmptyBoard keeps the normal squares and the centre away from here.
void drawSquareLabel(QPainter& p, const QRect& square, SquareType type, const QFont& font) {
    const bool word = type == SquareType::WordDouble || type == SquareType::WordTriple;
    const bool triple = type == SquareType::LetterTriple || type == SquareType::WordTriple;
    const QString top = word ? QStringLiteral("MOT") : QStringLiteral("LETTRE");
    const QString bottom = triple ? QStringLiteral("TRIPLE") : QStringLiteral("DOUBLE");

    const QFontMetrics fm(font);
    const int cap = fm.capHeight();
    const int gap = 3;
    // The two lines of capitals and the gap are centred as one block. With capitals 7 high the
    // block is 17, and the second baseline lies 10 below the first.
    const int firstBaseline = square.top() + (SquareSize - (2 * cap + gap)) / 2 + cap;
    const int secondBaseline = firstBaseline + gap + cap;

    p.setFont(font);
    // White on the red of the triple word squares, black on the lighter fills.
    p.setPen(QColor::fromRgb(type == SquareType::WordTriple ? 0xffffffff : 0xff000000));
    p.drawText(square.left() + (SquareSize - fm.horizontalAdvance(top)) / 2, firstBaseline, top);
    p.drawText(square.left() + (SquareSize - fm.horizontalAdvance(bottom)) / 2, secondBaseline,
               bottom);
}

// The corners alternate between the two radii at steps of 36° from the upward point. The polygon
// is left open, as drawPolygon joins the last corner to the first.
QPolygonF starPolygon(QPointF centre, double outer, double inner) {
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? outer : inner;
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        star << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    return star;
}

// Bevels are drawn pixel by pixel, never anti-aliased, so their colours stay exact.
void drawBevel(QPainter& p, const QRect& square) {
    // Only the corner of `square` is read; its size is taken to be SquareSize. The 1 is subtracted
    // because the last pixel inside lies at start + size − 1.
    const int left = square.left();
    const int top = square.top();
    const int right = left + SquareSize - 1;
    const int bottom = top + SquareSize - 1;
    p.fillRect(QRect(left, top, SquareSize, 1), QColor::fromRgb(BevelLight));
    p.fillRect(QRect(left, top, 1, SquareSize), QColor::fromRgb(BevelLight));
    // The dark edges start one pixel in, which leaves the top right and bottom left corners light
    // and makes the bottom right one dark.
    p.fillRect(QRect(right, top + 1, 1, SquareSize - 1), QColor::fromRgb(BevelDark));
    p.fillRect(QRect(left + 1, bottom, SquareSize - 1, 1), QColor::fromRgb(BevelDark));
}

// A small tile for the direction buttons, in the looks of the real ones.
void drawMiniTile(QPainter& p, const QRect& r, QChar letter) {
    // The whole rectangle is filled with the rim colour, then the face is laid 2 pixels inside it.
    // A tile of 26 gets letters of 17 pixels.
    p.fillRect(r, QColor::fromRgb(TileRim));
    p.fillRect(r.adjusted(2, 2, -2, -2), QColor::fromRgb(TileCream));
    p.setFont(boldFont(r.height() * 2 / 3));
    p.setPen(QColor::fromRgb(TileInk));
    p.drawText(r, Qt::AlignCenter, QString(letter));
}

// A thick arrow from `from` to `to` (horizontal or vertical), gold with a dark outline.
void drawArrow(QPainter& p, QPointF from, QPointF to) {
    // A step of length 1 in the arrow's direction. `from` and `to` must differ, since the distance
    // between them is the divisor.
    const QPointF along = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF across(-along.y(), along.x());
    const double shaft = 4;
    const double head = 11;
    const double headLength = 14;
    // For an arrow from (8, 62) to (90, 62) the neck is at x = 76, the shaft spans y = 58 to 66
    // and the head y = 51 to 73, with the tip at x = 90.
    const QPointF neck = to - along * headLength;
    // The outline runs from the tail along one side to the tip and back along the other.
    const QPolygonF arrow{from + across * shaft, neck + across * shaft, neck + across * head, to,
                          neck - across * head,  neck - across * shaft, from - across * shaft};
    p.setPen(QPen(QColor(60, 40, 0), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 204, 0));
    p.drawPolygon(arrow);
}

// A picture of width × height logical pixels at the device pixel ratio `dpr`: a painter on it
// works in logical pixels, so every picture is drawn by the same code at any ratio.
QImage canvas(int width, int height, qreal dpr, QImage::Format format) {
    // Rounded up so that a fractional ratio cuts nothing off. The pixels start uninitialised:
    // whoever asks for a canvas must paint all of it.
    QImage image(qCeil(width * dpr), qCeil(height * dpr), format);
    // This has to come before a painter is opened on the picture, as the painter takes its scale
    // from it.
    image.setDevicePixelRatio(dpr);
    return image;
}

QImage transparentImage(int width, int height, qreal dpr) {
    // Cleared before use so that pixels the drawing does not touch stay see-through.
    QImage image = canvas(width, height, dpr, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The coordinates in the icon drawings are fixed numbers made for the sizes in iconSize, so a size
// changed there needs its drawing changed here.
QImage iconCanvas(Icon icon, qreal dpr) {
    const QSize size = iconSize(icon);
    return transparentImage(size.width(), size.height(), dpr);
}

QImage drawDirectionIcon(bool horizontal, qreal dpr) {
    QImage image = iconCanvas(horizontal ? Icon::PlaceH : Icon::PlaceV, dpr);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const int tile = 26;
    const QString word = QStringLiteral("MOT");
    for (int i = 0; i < 3; ++i) {
        // In the row the tiles start at x = 8, 36 and 64 and end at 90, the reach of the arrow
        // below them. In the column they start at y = 3, 31 and 59, beside an arrow at x = 68.
        const QRect r = horizontal ? QRect(8 + i * (tile + 2), 14, tile, tile)
                                   : QRect(18, 3 + i * (tile + 2), tile, tile);
        drawMiniTile(p, r, word[i]);
    }
    if (horizontal)
        drawArrow(p, QPointF(8, 62), QPointF(90, 62));
    else
        drawArrow(p, QPointF(68, 4), QPointF(68, 84));
    return image;
}

// Horizontal grain that wobbles along the plank; pure maths, so the same pixels every time.
// Each device pixel takes the grain at its place in logical pixels. Rows above `grainTop`
// (logical) are never painted with it: they keep the plain colour, which saves their sines.
QImage woodTexture(QSize size, QColor base, qreal dpr, int grainTop = 0) {
    // RGB32 stores one QRgb for each pixel, which is what allows the rows to be written through a
    // QRgb pointer below.
    QImage wood = canvas(size.width(), size.height(), dpr, QImage::Format_RGB32);
    // Rounded down, so a row partly below `grainTop` still gets grain: 45 at ratio 1.5 is 67.5,
    // and grain starts at row 67. The clamp keeps a `grainTop` below the picture from running past
    // its last row.
    const int firstRow = std::clamp(qFloor(grainTop * dpr), 0, wood.height());
    for (int row = 0; row < firstRow; ++row)
        std::fill_n(reinterpret_cast<QRgb*>(wood.scanLine(row)), wood.width(), base.rgb());
    // The grain is a sum of waves in x and y; the sines of sums are taken apart into sines and
    // cosines of each coordinate, worked out once per column and once per row, so that a pixel
    // needs one sine of its own (this picture is drawn while the window opens).
    const int width = wood.width();
    // Sine and cosine of one coordinate's share of an angle. They are joined later by sin(a + b) =
    // sin a · cos b + cos a · sin b.
    struct Wave {
        double sin = 0;
        double cos = 0;
    };
    auto wave = [](double angle) { return Wave{std::sin(angle), std::cos(angle)}; };
    const auto columns = static_cast<std::size_t>(width);
    std::vector<Wave> bend(columns), drift(columns), fibre(columns);
    for (int column = 0; column < width; ++column) {
        // Dividing by the ratio gives the place in logical pixels: column 20 at ratio 2 is x = 10.
        // The pattern thus keeps its scale and only gains detail.
        const double x = column / dpr;
        // The bend repeats about every 203 logical pixels and the drift about every 571, so the
        // lines wander slowly; the fibres are about 7 apart.
        bend[std::size_t(column)] = wave(x * 0.031);
        drift[std::size_t(column)] = wave(x * 0.011);
        fibre[std::size_t(column)] = wave(x * 0.9 + std::sin(x * 0.05));
    }
    for (int row = firstRow; row < wood.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(wood.scanLine(row));
        const double y = row / dpr;
        // The row shifts the phase of the bend by at most 1.7 either way, so that neighbouring
        // grain lines do not all curve alike.
        const Wave bendY = wave(1.7 * std::sin(y * 0.13));
        const Wave driftY = wave(y * 0.07);
        const Wave fibreY = wave(y * 4.7);
        for (int column = 0; column < width; ++column) {
            const std::size_t c = std::size_t(column);
            // The height is displaced by at most 2.2 + 1.2 = 3.4 pixels. Taking the grain at this
            // bent height is what makes straight lines wobble.
            const double t = y + 2.2 * (bend[c].sin * bendY.cos + bend[c].cos * bendY.sin) +
                             1.2 * (drift[c].sin * driftY.cos + drift[c].cos * driftY.sin);
            // Brings the sine into 0..1; a grain line comes back about every 8.4 logical pixels of
            // `t`.
            const double rise = 0.5 + 0.5 * std::sin(t * 0.75);
            const double rise2 = rise * rise;
            const double rise4 = rise2 * rise2;
            // The eighth power turns a soft wave into thin dark lines: 1 stays 1, 0.9 falls to
            // 0.43 and 0.5 to 0.004. Three multiplications replace a call to pow for each pixel.
            const double grain = rise4 * rise4;
            const double fibres =
                0.5 + 0.5 * (fibre[c].sin * fibreY.cos + fibre[c].cos * fibreY.sin);
            // Grain and fibres can only darken: the shade lies between 1 − 0.33 = 0.67 and 1, so a
            // base red of 190 stays within 127 to 190.
            const double shade = 1.0 - 0.3 * grain - 0.03 * fibres;
            line[column] = qRgb(std::clamp(int(base.red() * shade), 0, 255),
                                std::clamp(int(base.green() * shade), 0, 255),
                                std::clamp(int(base.blue() * shade), 0, 255));
        }
    }
    return wood;
}

} // namespace

QImage drawEmptyBoard(qreal dpr) {
    QImage board = canvas(BoardPixels, BoardPixels, dpr, QImage::Format_RGB32);
    QPainter p(&board);
    // Measured once, before the loops, so all labels share one size.
    const QFont font = labelFont();
    for (int row = 1; row <= 15; ++row) {
        for (int col = 1; col <= 15; ++col) {
            // Columns and rows count from 1 while pixels count from 0.
            const QRect square((col - 1) * SquareSize, (row - 1) * SquareSize, SquareSize,
                               SquareSize);
            const SquareType type = PremiumLayout(col, row);
            p.fillRect(square, QColor::fromRgb(fillOf(type)));
            if (type == SquareType::Centre) {
                // Smoothing is on for the star alone and goes off again below, so that fills and
                // bevels keep their exact colours.
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor::fromRgb(StarColour));
                // The star reaches 16 above its centre but only about 12.9 below it, so it is
                // lowered by 1 to look centred.
                p.drawPolygon(starPolygon(QRectF(square).center() + QPointF(0, 1), 16, 6.5));
                p.setRenderHint(QPainter::Antialiasing, false);
            } else if (type != SquareType::Normal) {
                drawSquareLabel(p, square, type, font);
            }
            // Drawn last so that neither fill nor star can cover the edges.
            drawBevel(p, square);
        }
    }
    return board;
}

QImage drawTile(int index, qreal dpr) {
    // An unknown index gives a null picture, not an empty tile; this check also guards the lookup
    // in TileValues further down.
    if (index < 0 || index >= TilePictureCount)
        return {};
    QImage tile = canvas(SquareSize, SquareSize, dpr, QImage::Format_RGB32);
    // Filling everything with the rim colour and laying the face on top leaves the rim on all four
    // sides.
    tile.fill(TileRim);
    QPainter p(&tile);
    p.fillRect(QRect(TileRimWidth, TileRimWidth, SquareSize - 2 * TileRimWidth,
                     SquareSize - 2 * TileRimWidth),
               QColor::fromRgb(TileCream));
    p.setPen(QColor::fromRgb(TileInk));

    // The letter sits a little left of centre to leave the lower right corner to the value.
    const QString letter = index == 0 ? QStringLiteral("?") : QString(QChar('A' + index - 1));
    const QFont letterFont = boldFont(26);
    const QFontMetrics lm(letterFont);
    // Places the baseline so that the capital itself is centred; the full font height would
    // include room for descenders and push it off centre.
    const int letterBaseline = (SquareSize + lm.capHeight()) / 2;
    p.setFont(letterFont);
    // The 6 and the 1 together put the letter 2 pixels left of the middle.
    p.drawText((SquareSize - 6 - lm.horizontalAdvance(letter)) / 2 + 1, letterBaseline, letter);

    // The blank prints its value as well, a 0.
    const QString value = QString::number(TileValues[index]);
    const QFont valueFont = boldFont(10);
    const QFontMetrics vm(valueFont);
    p.setFont(valueFont);
    // Placed by its right end, 2 pixels inside the rim, so that a two-digit value such as 10 grows
    // to the left.
    p.drawText(SquareSize - TileRimWidth - 2 - vm.horizontalAdvance(value),
               SquareSize - TileRimWidth - 2, value);
    return tile;
}

QImage drawTileStrip() {
    // Goes through tileStripOf so that this strip and one made from other pictures have the same
    // layout.
    std::array<QImage, TilePictureCount> tiles;
    for (int i = 0; i < TilePictureCount; ++i)
        tiles[std::size_t(i)] = drawTile(i);
    return tileStripOf(tiles);
}

QImage tileStripOf(const std::array<QImage, TilePictureCount>& tiles) {
    // One row with tile i starting at i × SquareSize, the order in which TBankImg::GetCell numbers
    // its cells. The strip is not cleared first, so each picture has to fill its whole cell.
    QImage strip(TilePictureCount * SquareSize, SquareSize, QImage::Format_RGB32);
    QPainter p(&strip);
    for (int i = 0; i < TilePictureCount; ++i)
        p.drawImage(i * SquareSize, 0, tiles[std::size_t(i)]);
    return strip;
}

QImage drawRackBackground(qreal dpr) {
    // The numbers that follow are places within these 318 × 149 logical pixels, so the size cannot
    // be changed alone.
    QImage rack = transparentImage(318, 149, dpr);
    QPainter p(&rack);
    p.setRenderHint(QPainter::Antialiasing);
    // The wood shows from the back board's top edge down (y = 50.5, its outline from 49.75).
    const QImage wood = woodTexture(QSize(318, 149), QColor(190, 130, 72), dpr, 45);
    const QColor outline(78, 46, 20);

    // The back board the tiles lean against; the panel above hides everything before y = 37.
    QPainterPath back;
    // Ends at y = 140.5, below the ledge's top edge at 131.5. The ledge, drawn later, hides that
    // lower end.
    back.addRoundedRect(QRectF(4.5, 50.5, 309, 90), 10, 10);
    p.setPen(QPen(outline, 1.5));
    // The texture starts at the painter's origin and is as large as the rack, so the grain is not
    // repeated and the ledge takes a different part of it.
    p.setBrush(wood);
    p.drawPath(back);
    // Laid over the wood in see-through colours: a warm light fades out at y = 90.5, 0.45 of the
    // way down, and a shadow deepens from there to the bottom.
    QLinearGradient light(0, 50, 0, 140);
    light.setColorAt(0, QColor(255, 235, 200, 70));
    light.setColorAt(0.45, QColor(255, 235, 200, 0));
    light.setColorAt(1, QColor(40, 20, 0, 90));
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    p.drawPath(back);

    // A carved line along the top of the back board.
    p.setPen(QPen(QColor(95, 58, 26), 1));
    // This dark line and the light one a pixel below it read together as a groove lit from above.
    p.drawLine(QPointF(16, 63.5), QPointF(302, 63.5));
    p.setPen(QPen(QColor(235, 190, 135), 1));
    p.drawLine(QPointF(16, 64.5), QPointF(302, 64.5));

    // The ledge the tiles stand on: a lit top face and a darker front.
    QPainterPath ledge;
    ledge.addRoundedRect(QRectF(0.5, 131.5, 317, 17), 4, 4);
    p.setPen(QPen(outline, 1.5));
    p.setBrush(wood);
    p.drawPath(ledge);
    // The stops at 0.3 and 0.32 lie only 0.36 pixels apart, near y = 136.5. The jump from light to
    // dark there makes the front edge of the ledge.
    QLinearGradient face(0, 131, 0, 149);
    face.setColorAt(0, QColor(255, 240, 210, 110));
    face.setColorAt(0.3, QColor(255, 240, 210, 40));
    face.setColorAt(0.32, QColor(40, 20, 0, 60));
    face.setColorAt(1, QColor(40, 20, 0, 120));
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawPath(ledge);

    // Two brass pins at the ends of the ledge.
    for (const double x : {7.0, 311.0}) {
        // The bright spot sits one pixel up and left of the pin's centre, so the pin looks round
        // and lit from that side.
        QRadialGradient brass(QPointF(x - 1, 140), 4);
        brass.setColorAt(0, QColor(255, 240, 170));
        brass.setColorAt(1, QColor(150, 110, 30));
        p.setBrush(brass);
        p.setPen(QPen(QColor(90, 60, 10), 0.8));
        p.drawEllipse(QPointF(x, 141), 3, 3);
    }
    return rack;
}

QImage drawEmptySlot(qreal dpr) {
    QImage slot = canvas(SquareSize, SquareSize, dpr, QImage::Format_RGB32);
    slot.fill(qRgb(92, 60, 34));
    QPainter p(&slot);
    // Shadow on the upper and left inner edges, light on the lower and right ones: a hollow.
    p.fillRect(QRect(0, 0, SquareSize, 3), QColor(50, 30, 14));
    p.fillRect(QRect(0, 0, 3, SquareSize), QColor(50, 30, 14));
    // A second, weaker line inside the 3 pixel shadow softens its step to the floor of the slot.
    p.fillRect(QRect(3, 3, SquareSize - 3, 1), QColor(70, 44, 22));
    p.fillRect(QRect(3, 3, 1, SquareSize - 3), QColor(70, 44, 22));
    // The light edges come after the shadows and cover their ends, except for the outermost corner
    // pixel, which the offset of 1 leaves dark.
    p.fillRect(QRect(1, SquareSize - 1, SquareSize - 1, 1), QColor(170, 122, 74));
    p.fillRect(QRect(SquareSize - 1, 1, 1, SquareSize - 1), QColor(170, 122, 74));
    return slot;
}

// Sizes are in logical pixels; iconCanvas applies the device ratio. The two direction icons share
// the size at the end.
QSize iconSize(Icon icon) {
    switch (icon) {
    case Icon::Stop:
    case Icon::Erase:
        return {16, 16};
    case Icon::Quit:
        return {45, 25};
    case Icon::Site:
    case Icon::Help:
        return {20, 20};
    case Icon::PlaceH:
    case Icon::PlaceV:
        break;
    }
    return {96, 88};
}

QImage drawIcon(Icon icon, qreal dpr) {
    switch (icon) {
    case Icon::Stop: {
        QImage image = iconCanvas(icon, dpr);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QPolygonF octagon;
        for (int i = 0; i < 8; ++i) {
            // Starting at 22.5° instead of 0° turns the octagon so that it has flat sides at the
            // top, bottom, left and right.
            const double angle = std::numbers::pi / 8 + i * std::numbers::pi / 4;
            octagon << QPointF(8 + 7.4 * std::cos(angle), 8 + 7.4 * std::sin(angle));
        }
        p.setPen(QPen(QColor(255, 255, 255), 1));
        p.setBrush(QColor(215, 25, 25));
        p.drawPolygon(octagon);
        p.fillRect(QRectF(4, 7, 8, 2), Qt::white);
        return image;
    }
    case Icon::Erase: {
        QImage image = iconCanvas(icon, dpr);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // A key with its point to the left; the cross drawn after it is centred on (10, 8), in the
        // middle of the square part.
        const QPolygonF key{QPointF(0.5, 8), QPointF(5, 2.5), QPointF(15.5, 2.5),
                            QPointF(15.5, 13.5), QPointF(5, 13.5)};
        p.setPen(QPen(QColor(110, 0, 0), 1));
        p.setBrush(QColor(225, 45, 45));
        p.drawPolygon(key);
        p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(7.5, 5.5), QPointF(12.5, 10.5));
        p.drawLine(QPointF(12.5, 5.5), QPointF(7.5, 10.5));
        return image;
    }
    case Icon::Quit: {
        QImage image = iconCanvas(icon, dpr);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QLineF strokes[] = {QLineF(15, 5, 30, 20), QLineF(30, 5, 15, 20)};
        // The white strokes must come first: at 7 wide under 4.5 of red they leave a border of
        // 1.25 on each side.
        p.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap));
        p.drawLines(strokes, 2);
        p.setPen(QPen(QColor(190, 0, 0), 4.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLines(strokes, 2);
        return image;
    }
    case Icon::Site: {
        QImage image = iconCanvas(icon, dpr);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // The gradient is centred up and left of the disc, which makes the flat circle look like a
        // lit ball.
        QRadialGradient sea(QPointF(7, 7), 12);
        sea.setColorAt(0, QColor(120, 190, 255));
        sea.setColorAt(1, QColor(10, 70, 170));
        p.setPen(QPen(QColor(0, 40, 100), 1));
        p.setBrush(sea);
        p.drawEllipse(QPointF(10, 10), 9, 9);
        QPainterPath ball;
        ball.addEllipse(QPointF(10, 10), 8.5, 8.5);
        // The clip is half a pixel smaller than the disc, so the grid lines, some of which run to
        // radius 9, stop short of its outline.
        p.setClipPath(ball);
        // Without this the inner ellipse would be filled with the sea colours once more.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(230, 245, 255, 200), 0.9));
        p.drawEllipse(QPointF(10, 10), 4, 9);
        p.drawLine(QPointF(10, 1), QPointF(10, 19));
        p.drawLine(QPointF(1, 10), QPointF(19, 10));
        // The two parallels lie 4.5 from the centre, where the clipped ball is about 14.4 wide:
        // from x = 2.8 to 17.2.
        p.drawLine(QPointF(2.8, 5.5), QPointF(17.2, 5.5));
        p.drawLine(QPointF(2.8, 14.5), QPointF(17.2, 14.5));
        return image;
    }
    case Icon::Help: {
        QImage image = iconCanvas(icon, dpr);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(120, 80, 0), 1));
        p.setBrush(QColor(255, 204, 0));
        p.drawEllipse(QPointF(10, 10), 9, 9);
        p.setFont(boldFont(15));
        p.setPen(QColor::fromRgb(StarColour));
        p.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, QStringLiteral("?"));
        return image;
    }
    case Icon::PlaceH:
        return drawDirectionIcon(true, dpr);
    case Icon::PlaceV:
        return drawDirectionIcon(false, dpr);
    }
    // A value outside the listed icons gives a null picture.
    return {};
}

// Up to 256 colours the result is exact. Above that the key colours and the most frequent others
// get a place, and the remaining colours take the nearest entry.
QImage toPaletteBitmap(const QImage& image) {
    // The conversion gives every input the same layout of 4 bytes per pixel, which the pointer
    // casts below rely on; transparency is lost.
    const QImage source = image.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, qsizetype> counts;
    for (int y = 0; y < source.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < source.width(); ++x)
            ++counts[line[x] | 0xff000000];
    }

    // Most frequent first; ties by value so the palette never depends on hash order.
    QList<QRgb> byFrequency = counts.keys();
    std::sort(byFrequency.begin(), byFrequency.end(), [&](QRgb a, QRgb b) {
        const qsizetype ca = counts.value(a);
        const qsizetype cb = counts.value(b);
        return ca != cb ? ca > cb : a < b;
    });

    QList<QRgb> table;
    // Every colour has its own entry in this case, so no pixel changes.
    if (byFrequency.size() <= 256) {
        table = byFrequency;
    } else {
        // The key colours take their 13 places even where the picture lacks them, which leaves 243
        // for the most frequent others.
        table = QList<QRgb>(KeyColours.begin(), KeyColours.end());
        for (const QRgb colour : byFrequency) {
            // An index is one byte, so 256 entries are the limit.
            if (table.size() == 256)
                break;
            // Keeps a key colour that is also frequent from taking a second place.
            if (!table.contains(colour))
                table.append(colour);
        }
    }
    // Qt writes a palette of 16 colours or fewer with 4 bits per pixel; the game's board file
    // is 8 bits, so pad.
    while (table.size() <= 16)
        table.append(qRgb(0, 0, 0));

    QHash<QRgb, uchar> indexOf;
    // Runs backwards so that the first of several equal entries wins, as insert replaces an
    // earlier value. If black is at 3 and also pads 12 to 16, black pixels get 3.
    for (qsizetype i = table.size() - 1; i >= 0; --i)
        indexOf.insert(table[i], uchar(i));
    // Compares squared distances in red, green and blue, at most 3 × 255² = 195075, so an int is
    // enough. On a tie the entry earlier in the table wins.
    auto nearest = [&](QRgb colour) {
        qsizetype best = 0;
        int bestDistance = std::numeric_limits<int>::max();
        for (qsizetype i = 0; i < table.size(); ++i) {
            const int dr = qRed(colour) - qRed(table[i]);
            const int dg = qGreen(colour) - qGreen(table[i]);
            const int db = qBlue(colour) - qBlue(table[i]);
            const int distance = dr * dr + dg * dg + db * db;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        return uchar(best);
    };

    QImage indexed(source.size(), QImage::Format_Indexed8);
    indexed.setColorTable(table);
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        // Fetched anew for each row, as the rows of an 8-bit image are padded to multiples of 4
        // bytes.
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < source.width(); ++x) {
            // The same alpha byte as in the count above; without it the lookup would miss colours
            // that are in the table.
            const QRgb colour = in[x] | 0xff000000;
            auto it = indexOf.constFind(colour);
            // The nearest entry is stored under the colour, so the search through the table runs
            // once for each colour rather than for each pixel.
            if (it == indexOf.constEnd())
                it = indexOf.insert(colour, nearest(colour));
            out[x] = *it;
        }
    }
    return indexed;
}

QImage readPictureFile(const QString& path) {
    QFile file;
    // openRegularFile answers with a reason, and an empty one means success. A file that will not
    // open and one that cannot be decoded both give a null picture.
    if (!files::openRegularFile(file, path, PictureFileMaxBytes).isEmpty())
        return {};
    // The reader works on the open file, not on the path, so it reads the very file that passed
    // the check.
    QImageReader reader(&file);
    return reader.read();
}

// Stops at the first failure and reports it; pictures written before that stay in the folder.
// `error` may be null and is left alone on success.
bool writeGameFolderPictures(const QString& dir, QString* error) {
    // Returns false itself, so that storing the reason and leaving take a single statement.
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QDir folder(dir);
    if (!folder.exists())
        return fail(QStringLiteral("folder %1 does not exist").arg(dir));

    // Replaced in one step, so a game reading the folder never sees half a picture.
    auto write = [&](const QString& name, const QImage& picture, const char* format = "bmp") {
        const QString path = folder.filePath(name);
        // The picture is encoded in memory first, so a failure in the encoder leaves the existing
        // file as it was.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        // Only the BMP files are reduced to a palette; the PNG keeps its full colours. qstrcmp
        // compares the text of the format, where == would compare pointers.
        if (!writer.write(qstrcmp(format, "bmp") == 0 ? toPaletteBitmap(picture) : picture))
            return fail(QStringLiteral("cannot write %1: %2").arg(path, writer.errorString()));
        if (const QString why = files::replaceFile(path, bytes); !why.isEmpty())
            return fail(QStringLiteral("cannot write %1: %2").arg(path, why));
        return true;
    };
    // The && chain fixes the order and skips what follows a failure. The PNG is a board scaled to
    // 387 × 387 with smoothing, which blends neighbouring colours into many new ones.
    return write(QStringLiteral("BrivanGrille.bmp"), drawEmptyBoard()) &&
           write(QStringLiteral("00.bmp"), drawEmptySlot()) &&
           write(QStringLiteral("BrivaneAide.png"),
                 drawEmptyBoard().scaled(387, 387, Qt::KeepAspectRatio, Qt::SmoothTransformation),
                 "png");
}

} // namespace board
