// Tests of the desktop icon: the pictures at every size and the SVG drawn from the same outlines.
#include "board/AppIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// Reads the SVG's paths back (M, L, C and Z, as the icon writes them) and paints them.
QImage paintSvg(const QByteArray& svg, int size) {
    // A new QImage has undefined pixels, so the fill below is what makes the ground transparent.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Path coordinates are read as lying on a 256-unit square; at size 256 the scale is 1.
    p.scale(size / 256.0, size / 256.0);
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        // Only path elements are painted; anything else in the SVG, such as a transform on a
        // group, has no effect here.
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("path"))
            continue;
        const auto attrs = xml.attributes();
        QPainterPath path;
        path.setFillRule(attrs.value("fill-rule") == QLatin1String("evenodd") ? Qt::OddEvenFill
                                                                              : Qt::WindingFill);
        // The lookahead cuts in front of a command letter without consuming it, and white space is
        // dropped: "M1 2L3 4Z" becomes "M1", "2", "L3", "4", "Z".
        const QStringList tokens = attrs.value("d").toString().split(
            QRegularExpression("(?=[MLCZ])|\\s+"), Qt::SkipEmptyParts);
        QList<double> numbers;
        QChar command;
        // A command's numbers are complete only when the next letter or the end of the data
        // arrives, so drawing waits for this call. A wrong count of numbers ends in the failure
        // branch; a null command, before the first letter, does nothing.
        auto flush = [&] {
            if (command == u'M' && numbers.size() == 2)
                path.moveTo(numbers[0], numbers[1]);
            else if (command == u'L' && numbers.size() == 2)
                path.lineTo(numbers[0], numbers[1]);
            else if (command == u'C' && numbers.size() == 6)
                path.cubicTo(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4],
                             numbers[5]);
            else if (command == u'Z')
                path.closeSubpath();
            else if (!command.isNull())
                ADD_FAILURE() << "bad path command " << command.toLatin1();
            numbers.clear();
        };
        for (QString token : tokens) {
            if (token.front().isLetter()) {
                // Draws the previous command, so it must run before `command` is replaced.
                flush();
                command = token.front();
                token.remove(0, 1);
                if (token.isEmpty())
                    continue;
            }
            numbers << token.toDouble();
        }
        // No letter follows the last command, so it is drawn here.
        flush();
        p.setBrush(QColor(attrs.value("fill").toString()));
        p.drawPath(path);
    }
    // The reader also reports its end after a parse error, so a malformed SVG would leave the loop
    // quietly without this check.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return image;
}

TEST(AppIcon, ATileAtEverySizeOnATransparentGround) {
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QImage icon = board::drawAppIcon(size);
        ASSERT_EQ(icon.size(), QSize(size, size));
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << size;
        // The point lies left of the middle, at (3, 8) for size 16 and (51, 128) for size 256.
        EXPECT_EQ(icon.pixelColor(size / 5, size / 2), QColor(255, 255, 204)) << size; // the face
        EXPECT_EQ(icon.pixelColor(size / 2, size / 2).alpha(), 255) << size;
    }
}

TEST(AppIcon, TheScalableIconDrawsLikeThePicture) {
    const QImage drawn = board::drawAppIcon(256);
    const QImage fromSvg = paintSvg(board::appIconSvg(), 256);
    int differing = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const QRgb a = drawn.pixel(x, y), b = fromSvg.pixel(x, y);
            // The comparison adds 0 or 1. Red and alpha differences are summed, and up to 24 is
            // tolerated for slightly different edge smoothing.
            differing += std::abs(qRed(a) - qRed(b)) + std::abs(qAlpha(a) - qAlpha(b)) > 24;
        }
    // Integer division makes the limit 327, so at most 326 of the 65536 pixels may differ.
    EXPECT_LT(differing, 256 * 256 / 200) << "pixels that differ";
}

} // namespace
