// The board drawn at any size: vector drawing in logical coordinates, so it is sharp at any
// device pixel ratio.
#include "app/common/BoardView.h"

#include "board/Pictures.h"
#include "board/PremiumLayout.h"
#include "game/LetterTable.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace app {

namespace {

// Scales a 15 by 15 board to the widget and turns mouse positions back into squares. The setters
// store what they are given and ask for a repaint; paintEvent lays down the cached empty board,
// then the played tiles, the marked move, the pending tiles and the cursor, so that later layers
// cover earlier ones. Painting and hit testing share unit() and origin(), which keeps a click on
// the square the eye sees. Squares count from 1, column first.
constexpr double StripShare = 0.6; // the edge strips, in squares

QFont boldPixels(double pixels) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setBold(true);
    // Qt refuses a pixel size of zero or less, so a tiny widget still asks for 1.
    f.setPixelSize(std::max(1, int(pixels)));
    return f;
}

} // namespace

// Every measure is a share of the width of `r`, so `r` should be square: at 40 pixels the face is
// inset by 1.6 on each side.
void paintTile(QPainter& p, const QRectF& r, QChar letter, bool blank, int style) {
    const double s = r.width();
    const QRectF face = r.adjusted(s * 0.04, s * 0.04, -s * 0.04, -s * 0.04);
    QColor fill(255, 255, 204);
    if (style == 1)
        fill = QColor(255, 226, 140);
    else if (style == 2)
        fill = QColor(255, 255, 204, 150);
    p.setPen(QPen(QColor(style == 1 ? 0xc07000 : 0xcc9966), std::max(1.0, s * 0.05)));
    p.setBrush(fill);
    p.drawRoundedRect(face, s * 0.12, s * 0.12);
    p.setPen(blank ? QColor(200, 30, 30) : QColor(51, 51, 51));
    p.setFont(boldPixels(s * 0.58));
    // Cutting 12% off the right of the box moves the letter left by 6% of the tile, which leaves
    // the corner to the points.
    p.drawText(face.adjusted(0, 0, -s * 0.12, 0), Qt::AlignCenter, QString(letter));
    if (!blank) {
        // The value is looked up for ordinary letters only, so the "?" of an undecided blank never
        // reaches the letter table.
        const int value = board::tileValue(game::tileIndexOf(letter));
        p.setFont(boldPixels(s * 0.24));
        p.drawText(face.adjusted(0, 0, -s * 0.06, -s * 0.02), Qt::AlignRight | Qt::AlignBottom,
                   QString::number(value));
    }
}

BoardView::BoardView(QWidget* parent) : QWidget(parent) {
    // A space means an empty square; paintEvent skips spaces and null characters alike.
    for (auto& column : m_letters)
        column.fill(QLatin1Char(' '));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setFocusPolicy(Qt::StrongFocus);
}

void BoardView::setBoard(const game::Grid& letters, const game::Grid& blanks) {
    m_letters = letters;
    m_blanks = blanks;
    update();
}

void BoardView::setPending(const QList<Tile>& tiles) {
    m_pending = tiles;
    update();
}

void BoardView::setCursor(std::optional<game::Square> square, bool horizontal) {
    m_cursor = square;
    m_horizontal = horizontal;
    update();
}

void BoardView::setMarked(const QList<Tile>& tiles, const QList<game::Square>& squares) {
    m_markedTiles = tiles;
    m_marked = squares;
    update();
}

double BoardView::unit() const {
    // The board spans 15.6 units, 15 squares and one strip: a shorter side of 624 pixels gives
    // squares of 40.
    return std::min(width(), height()) / (15 + StripShare);
}

QPointF BoardView::origin() const {
    const double u = unit();
    const double side = u * (15 + StripShare);
    // This is the top-left corner of the first square, inside the strips, with spare room split
    // evenly. A 700 by 624 widget has a unit of 40, so x is 38 + 24 = 62 and y is 24.
    return {(width() - side) / 2 + u * StripShare, (height() - side) / 2 + u * StripShare};
}

QRectF BoardView::squareRect(game::Square q) const {
    const double u = unit();
    return {origin() + QPointF((q.col - 1) * u, (q.row - 1) * u), QSizeF(u, u)};
}

std::optional<game::Square> BoardView::squareAt(QPointF point) const {
    const double u = unit();
    const QPointF d = point - origin();
    // Negative offsets must go before the conversion to int, which rounds toward zero and would
    // count a point in the strip as column or row 1. The test on `u` prevents a division by zero.
    if (u <= 0 || d.x() < 0 || d.y() < 0)
        return std::nullopt;
    const int col = int(d.x() / u) + 1;
    const int row = int(d.y() / u) + 1;
    // A point exactly on the far edge gives 16: an offset of 600 with squares of 40 is 15 + 1.
    if (col > 15 || row > 15)
        return std::nullopt;
    return game::Square{col, row};
}

void BoardView::paintBackground(QPainter& p) const {
    const double u = unit();
    const QPointF o = origin();
    const double strip = u * StripShare;

    // Edge strips: row letters down the left, column numbers along the top.
    p.fillRect(QRectF(o - QPointF(strip, strip), QSizeF(15 * u + strip, 15 * u + strip)),
               QColor(40, 60, 45));
    p.setPen(QColor(235, 235, 220));
    p.setFont(boldPixels(strip * 0.7));
    for (int i = 1; i <= 15; ++i) {
        p.drawText(QRectF(o.x() - strip, o.y() + (i - 1) * u, strip, u), Qt::AlignCenter,
                   QString(QChar(char16_t(u'A' + i - 1))));
        p.drawText(QRectF(o.x() + (i - 1) * u, o.y() - strip, u, strip), Qt::AlignCenter,
                   QString::number(i));
    }

    // Squares, their premiums and the grid.
    const QFont label = boldPixels(u * 0.2);
    for (int col = 1; col <= 15; ++col)
        for (int row = 1; row <= 15; ++row) {
            const QRectF r = squareRect({col, row});
            const board::SquareType type = board::PremiumLayout(col, row);
            p.fillRect(r, QColor::fromRgb(board::squareFill(type)));
            if (type == board::SquareType::Centre) {
                QPainterPath star;
                // Ten points, 36 degrees apart, alternate between the outer and inner radius to
                // make five branches. The first is at -90 degrees, straight up, since y grows
                // downward.
                for (int i = 0; i < 10; ++i) {
                    const double radius = (i % 2 ? 0.17 : 0.38) * u;
                    const double angle = -M_PI / 2 + i * M_PI / 5;
                    const QPointF point =
                        r.center() + QPointF(radius * std::cos(angle), radius * std::sin(angle));
                    i ? star.lineTo(point) : star.moveTo(point);
                }
                star.closeSubpath();
                p.fillPath(star, QColor(0, 66, 132));
            } else if (type != board::SquareType::Normal && u >= 24) {
                // Squares under 24 pixels show their colour alone: even at 24 the label font is
                // only 4 pixels, 4.8 cut to an int.
                const bool word =
                    type == board::SquareType::WordDouble || type == board::SquareType::WordTriple;
                const bool triple = type == board::SquareType::LetterTriple ||
                                    type == board::SquareType::WordTriple;
                p.setFont(label);
                p.setPen(type == board::SquareType::WordTriple ? Qt::white : Qt::black);
                p.drawText(r, Qt::AlignCenter,
                           QStringLiteral("%1\n%2").arg(word ? "MOT" : "LETTRE",
                                                        triple ? "TRIPLE" : "DOUBLE"));
            }
        }
    // The grid comes after all the fills, which would otherwise cover part of its lines.
    p.setPen(QPen(QColor(20, 90, 40), std::max(1.0, u * 0.03)));
    for (int i = 0; i <= 15; ++i) {
        p.drawLine(o + QPointF(i * u, 0), o + QPointF(i * u, 15 * u));
        p.drawLine(o + QPointF(0, i * u), o + QPointF(15 * u, i * u));
    }
}

void BoardView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The empty board changes only with the size and the pixel ratio: drawn once for them, at
    // the screen's own density.
    const qreal dpr = devicePixelRatioF();
    // The size is compared in device pixels: 600 by 600 at a ratio of 1.5 needs a pixmap of 900 by
    // 900. Moves and cursor changes leave the cache as it is.
    if (m_background.isNull() || m_background.devicePixelRatio() != dpr ||
        m_background.size() != size() * dpr) {
        m_background = QPixmap(size() * dpr);
        // Set before the painter opens, so that paintBackground works in the same logical
        // coordinates as the widget.
        m_background.setDevicePixelRatio(dpr);
        // A new pixmap starts with undefined content, and the margins of a widget that isn't
        // square are never painted over.
        m_background.fill(Qt::transparent);
        QPainter b(&m_background);
        b.setRenderHint(QPainter::Antialiasing);
        b.setRenderHint(QPainter::TextAntialiasing);
        paintBackground(b);
    }
    p.drawPixmap(0, 0, m_background);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double u = unit();

    for (int col = 1; col <= 15; ++col)
        for (int row = 1; row <= 15; ++row)
            if (const QChar c = m_letters[col][row]; c != u' ' && !c.isNull())
                paintTile(p, squareRect({col, row}), c, game::isBlankMark(m_blanks[col][row]));
    for (const Tile& t : m_markedTiles)
        paintTile(p, squareRect(t.square), t.letter, t.blank, 2);
    // Outlined after the tiles, whose faces would hide the frame.
    if (!m_marked.isEmpty()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(200, 0, 160), std::max(2.0, u * 0.08)));
        for (const game::Square q : m_marked)
            p.drawRect(squareRect(q).adjusted(u * 0.04, u * 0.04, -u * 0.04, -u * 0.04));
    }
    for (const Tile& t : m_pending)
        paintTile(p, squareRect(t.square), t.letter, t.blank, 1);

    if (m_cursor) {
        // An arrow pointing the way the letters go.
        const QRectF r = squareRect(*m_cursor);
        p.setPen(QPen(QColor(200, 0, 0), std::max(1.5, u * 0.07)));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(u * 0.05, u * 0.05, -u * 0.05, -u * 0.05));
        QPolygonF arrow;
        const QPointF c = r.center();
        // The tip lies 0.28 of a square past the centre and the base 0.22 before it, to the right
        // or downward.
        if (m_horizontal)
            arrow << c + QPointF(-0.22 * u, -0.25 * u) << c + QPointF(0.28 * u, 0)
                  << c + QPointF(-0.22 * u, 0.25 * u);
        else
            arrow << c + QPointF(-0.25 * u, -0.22 * u) << c + QPointF(0, 0.28 * u)
                  << c + QPointF(0.25 * u, -0.22 * u);
        // Without this the frame's thick pen would also outline the arrow and swell it.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 0, 0));
        p.drawPolygon(arrow);
    }
}

void BoardView::mousePressEvent(QMouseEvent* event) {
    // Any button takes the keyboard focus, even on the strips; only a left press on a square is
    // reported.
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton)
        if (const auto q = squareAt(event->position()))
            emit squarePressed(*q);
}

void BoardView::mouseReleaseEvent(QMouseEvent* event) {
    // No square is looked up here: Qt keeps sending the mouse to the widget that was pressed, so a
    // drag may end outside the board.
    if (event->button() == Qt::LeftButton)
        emit releasedAt(mapToGlobal(event->position()));
}

void BoardView::mouseMoveEvent(QMouseEvent* event) {
    emit movedTo(mapToGlobal(event->position()));
}

} // namespace app
