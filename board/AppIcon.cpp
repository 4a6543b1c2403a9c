// The game's own icon for the desktop: a letter tile, drawn at any size or written as SVG.
#include "board/AppIcon.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <vector>

namespace board {

namespace {

// The icon is drawn in a square of this many units, then scaled.
constexpr qreal Units = 256;

struct Shape {
    QPainterPath path;
    QRgb colour;
};

// A tile in the looks of the game's tiles (cream face, pale orange rim, dark ink) showing the
// B of Brivane and its value, with a brown edge so it stands out on light and dark grounds.
std::vector<Shape> shapes(bool withValue) {
    std::vector<Shape> list;
    QPainterPath edge;
    edge.addRoundedRect(QRectF(12, 12, 232, 232), 36, 36);
    list.push_back({edge, qRgb(122, 74, 32)});
    QPainterPath rim;
    rim.addRoundedRect(QRectF(20, 20, 216, 216), 29, 29);
    list.push_back({rim, qRgb(255, 204, 153)});
    QPainterPath face;
    face.addRoundedRect(QRectF(36, 36, 184, 184), 18, 18);
    list.push_back({face, qRgb(255, 255, 204)});

    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    font.setPixelSize(150);
    const QFontMetricsF letterMetrics(font);
    const QString letter = QStringLiteral("B");
    QPainterPath ink;
    ink.addText(QPointF((Units - 26 - letterMetrics.horizontalAdvance(letter)) / 2,
                        (Units + letterMetrics.capHeight()) / 2),
                font, letter);
    if (withValue) {
        font.setPixelSize(44);
        const QFontMetricsF valueMetrics(font);
        ink.addText(QPointF(206 - valueMetrics.horizontalAdvance(QStringLiteral("3")), 206), font,
                    QStringLiteral("3"));
    }
    list.push_back({ink, qRgb(51, 51, 51)});
    return list;
}

// Two decimals at most, without trailing zeros.
QString number(qreal value) {
    QString text = QString::number(value, 'f', 2);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

// An outline in SVG path syntax: moves, lines and cubic curves, each figure closed.
QString svgPath(const QPainterPath& path) {
    QString d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            if (i > 0)
                d += QStringLiteral("Z");
            d += QStringLiteral("M%1 %2").arg(number(e.x), number(e.y));
            break;
        case QPainterPath::LineToElement:
            d += QStringLiteral("L%1 %2").arg(number(e.x), number(e.y));
            break;
        case QPainterPath::CurveToElement: {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            d += QStringLiteral("C%1 %2 %3 %4 %5 %6")
                     .arg(number(e.x), number(e.y), number(c2.x), number(c2.y), number(end.x),
                          number(end.y));
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    return d + QStringLiteral("Z");
}

} // namespace

QImage drawAppIcon(int size) {
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / Units, size / Units);
    p.setPen(Qt::NoPen);
    // The value would be a speck on the smallest icons.
    for (const Shape& shape : shapes(size >= 32)) {
        p.setBrush(QColor::fromRgb(shape.colour));
        p.drawPath(shape.path);
    }
    return icon;
}

QByteArray appIconSvg() {
    QString svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" "
                                 "height=\"256\" viewBox=\"0 0 256 256\">\n");
    for (const Shape& shape : shapes(true))
        svg += QStringLiteral("  <path fill=\"%1\" fill-rule=\"%2\" d=\"%3\"/>\n")
                   .arg(QColor::fromRgb(shape.colour).name(),
                        shape.path.fillRule() == Qt::OddEvenFill ? QStringLiteral("evenodd")
                                                                 : QStringLiteral("nonzero"),
                        svgPath(shape.path));
    svg += QStringLiteral("</svg>\n");
    return svg.toUtf8();
}

} // namespace board
