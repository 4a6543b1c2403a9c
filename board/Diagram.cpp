// Board diagrams for the review and the report.
#include "board/Diagram.h"

#include "board/Pictures.h"
#include "board/PremiumLayout.h"
#include "game/LetterTable.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace board {

namespace {

// The game's board colours, paled so that a printed page stays light and the tiles stand out.
QColor pale(QRgb rgb, double amount) {
    // An amount of 0 keeps the colour and 1 gives white. LetterDouble (0, 132, 255) at 0.55
    // becomes (140, 200, 255): 132 + 123 × 0.55 = 199.65, rounded to 200.
    const QColor c = QColor::fromRgb(rgb);
    auto mix = [amount](int v) { return int(std::lround(v + (255 - v) * amount)); };
    return QColor(mix(c.red()), mix(c.green()), mix(c.blue()));
}

// The base colours come from squareFill in board/Pictures.cpp, so a change to the board's palette
// there changes the diagrams too.
QColor fillOf(SquareType type) {
    // The game's colours, each paled by its own amount so that they stay apart on paper.
    const double amount = type == SquareType::LetterDouble                           ? 0.55
                          : type == SquareType::Normal || type == SquareType::Centre ? 0.7
                                                                                     : 0.3;
    return pale(squareFill(type), amount);
}

// An empty result means that nothing is written on the square; paintDiagram tests for it.
QString labelOf(SquareType type) {
    switch (type) {
    case SquareType::LetterDouble:
        return QStringLiteral("LD");
    case SquareType::LetterTriple:
        return QStringLiteral("LT");
    case SquareType::WordDouble:
        return QStringLiteral("MD");
    case SquareType::WordTriple:
        return QStringLiteral("MT");
    case SquareType::Normal:
    case SquareType::Centre:
        break;
    }
    return {};
}

const QColor TileFace(255, 248, 214);
const QColor TileEdge(196, 160, 96);
const QColor MarkedFace(255, 214, 110);
const QColor MarkedEdge(200, 90, 0);
const QColor ShownFace(180, 220, 255, 200);
const QColor ShownEdge(0, 90, 200);
const QColor Ink(40, 40, 40);
const QColor BlankInk(200, 60, 0);
const QColor GridLine(255, 255, 255);

// The size is rounded to whole pixels and kept at 1 or more, because QFont refuses a pixel size of
// zero, which a very small diagram would ask for.
QFont sans(double pixels, bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    font.setBold(bold);
    return font;
}

// Columns and rows count from 1, as in the game's squares, so square(1, 1) starts exactly at the
// top left corner of `squares`.
struct Geometry {
    QRectF squares; // the 15 × 15 squares
    double unit = 0;
    QRectF square(int col, int row) const {
        return {squares.left() + (col - 1) * unit, squares.top() + (row - 1) * unit, unit, unit};
    }
};

// The edge band takes two thirds of a square on the top and on the left.
Geometry geometryOf(const QRectF& area) {
    // The side holds 15 squares and a band of 2/3 of a square. An area of 470 × 600 gives a side
    // of 470, a unit of 30, a band of 20 and 450 for the squares; the spare 130 of height is split
    // above and below.
    const double side = std::min(area.width(), area.height());
    const double unit = side / (15 + 2.0 / 3);
    const QPointF corner(area.left() + (area.width() - side) / 2,
                         area.top() + (area.height() - side) / 2);
    Geometry g;
    g.unit = unit;
    // The squares lie flush with the right and bottom of the centred square, which leaves the band
    // free on the left and the top.
    g.squares =
        QRectF(corner + QPointF(side - 15 * unit, side - 15 * unit), QSizeF(15 * unit, 15 * unit));
    return g;
}

// Every measure is a share of the square, so the tile keeps its proportions at any size, apart
// from the edge line, which is never thinner than 1. Pen, brush and font are left changed for the
// caller.
void paintTile(QPainter& p, const QRectF& r, QChar letter, bool blank, const QColor& face,
               const QColor& edge) {
    const double inset = r.width() * 0.06;
    const QRectF tile = r.adjusted(inset, inset, -inset, -inset);
    p.setPen(QPen(edge, std::max(1.0, r.width() * 0.06)));
    p.setBrush(face);
    p.drawRoundedRect(tile, r.width() * 0.12, r.width() * 0.12);
    p.setPen(blank ? BlankInk : Ink);
    p.setFont(sans(r.height() * 0.58, true));
    // Taking 12% off the right side moves the centred letter 6% to the left and makes room for the
    // value. A blank prints no value, so its letter stays in the middle.
    p.drawText(tile.adjusted(0, 0, blank ? 0 : -r.width() * 0.12, 0), Qt::AlignCenter,
               QString(letter));
    if (blank)
        return;
    // A character worth nothing in the letter table is drawn without a number.
    const int value = game::letterValue(game::standardLetterTable(), letter);
    if (value <= 0)
        return;
    p.setFont(sans(r.height() * 0.24, false));
    p.setPen(Ink);
    p.drawText(tile.adjusted(0, 0, -r.width() * 0.06, -r.height() * 0.02),
               Qt::AlignRight | Qt::AlignBottom, QString::number(value));
}

} // namespace

// Layers are painted from the ground up: labels, squares, tiles on the board, then the shown move.
// A shown tile therefore covers a board tile on the same square.
void paintDiagram(QPainter& p, const QRectF& area, const Diagram& d) {
    const Geometry g = geometryOf(area);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Edge labels: row letters on the left, column numbers on the top, as the game's strips.
    p.setPen(Ink);
    p.setFont(sans(g.unit * 0.45, true));
    const double band = g.unit * 2.0 / 3;
    for (int i = 1; i <= 15; ++i) {
        const QRectF column = g.square(i, 1);
        p.drawText(QRectF(column.left(), column.top() - band, column.width(), band),
                   Qt::AlignCenter, QString::number(i));
        const QRectF row = g.square(1, i);
        // Row 1 gives A and row 15 gives O.
        p.drawText(QRectF(row.left() - band, row.top(), band, row.height()), Qt::AlignCenter,
                   QString(QChar(u'A' + i - 1)));
    }

    // No grid line is drawn as such: this ground shows through the gaps left between the square
    // fills.
    p.fillRect(g.squares, GridLine);
    const double gap = std::max(0.5, g.unit * 0.04);
    for (int col = 1; col <= 15; ++col)
        for (int row = 1; row <= 15; ++row) {
            const SquareType type = PremiumLayout(col, row);
            const QRectF r = g.square(col, row).adjusted(gap / 2, gap / 2, -gap / 2, -gap / 2);
            p.fillRect(r, fillOf(type));
            if (type == SquareType::Centre) {
                QPainterPath star;
                for (int k = 0; k < 10; ++k) {
                    const double radius = (k % 2 == 0 ? 0.36 : 0.15) * g.unit;
                    // The ten corners are 36° apart, starting straight up since y grows downwards,
                    // and alternate between the outer and inner radius to make five points.
                    const double angle = -M_PI / 2 + k * M_PI / 5;
                    const QPointF at =
                        r.center() + QPointF(radius * std::cos(angle), radius * std::sin(angle));
                    k == 0 ? star.moveTo(at) : star.lineTo(at);
                }
                star.closeSubpath();
                p.fillPath(star, QColor(0, 66, 132));
            } else if (const QString label = labelOf(type); !label.isEmpty() && g.unit >= 14) {
                // Squares under 14 units get no label, as letters at 0.3 of the side would be
                // about 4 pixels high or less.
                p.setPen(QColor(0, 0, 0, 120));
                p.setFont(sans(g.unit * 0.3, true));
                p.drawText(r, Qt::AlignCenter, label);
            }
        }

    // The marked squares are compared and never used as an index, so one outside the board has no
    // effect.
    auto isMarked = [&d](int col, int row) {
        return std::any_of(d.marked.begin(), d.marked.end(), [col, row](const game::Square& q) {
            return q.col == col && q.row == row;
        });
    };
    for (int col = 1; col <= 15; ++col)
        for (int row = 1; row <= 15; ++row) {
            // The boards are indexed by column first and from 1, so index 0 is not read here.
            const QChar letter = d.letters[col][row];
            if (letter.isNull() || game::isEmptySquare(letter))
                continue;
            const bool marked = isMarked(col, row);
            // Whether the tile is a blank is read from the `blanks` board, not from the case of
            // the letter, which is raised to a capital here for both drawing and value.
            paintTile(p, g.square(col, row), letter.toUpper(),
                      game::isBlankMark(d.blanks[col][row]), marked ? MarkedFace : TileFace,
                      marked ? MarkedEdge : TileEdge);
        }
    for (const DiagramTile& t : d.shown) {
        // A shown square outside 1..15 would be painted over the labels or beyond the diagram, so
        // it is passed over.
        if (t.square.col < 1 || t.square.col > 15 || t.square.row < 1 || t.square.row > 15)
            continue;
        paintTile(p, g.square(t.square.col, t.square.row), t.letter, t.blank, ShownFace, ShownEdge);
    }
    // Gives the caller back its own pen, brush, font and render hints.
    p.restore();
}

QImage diagramImage(const Diagram& diagram, int pixels, qreal dpr) {
    // Rounded up so that the last logical pixel is fully covered: 101 pixels at ratio 1.5 make
    // 151.5, hence 152 device pixels.
    const int device = int(std::ceil(pixels * dpr));
    QImage image(device, device, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter starts, so that paintDiagram works in logical pixels and needs to
    // know nothing of the ratio.
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintDiagram(painter, QRectF(0, 0, pixels, pixels), diagram);
    painter.end();
    return image;
}

} // namespace board
