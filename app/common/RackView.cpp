// The draw's tiles on a rack, drawn at any size.
#include "app/common/RackView.h"

#include "app/common/BoardView.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace app {

RackView::RackView(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumHeight(48);
}

void RackView::setTiles(const QString& tiles) {
    m_tiles = tiles;
    update();
}

QRectF RackView::tileRect(int index) const {
    // The smaller bound wins, so seven tiles fit both ways: at 420 by 64, min(56, 57.7) gives 56,
    // and the row starts at (420 - 392) / 2 = 14.
    const double side = std::min(height() - 8.0, (width() - 16.0) / 7);
    const double left = (width() - 7 * side) / 2;
    return {left + index * side, (height() - side) / 2, side, side};
}

int RackView::tileAt(QPointF point) const {
    // Tiles held are tested, not the seven slots, so a point on an empty slot gives -1. On an edge
    // two tiles share, the lower index wins.
    for (int i = 0; i < m_tiles.size(); ++i)
        if (tileRect(i).contains(point))
            return i;
    return -1;
}

void RackView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The wood spans slots 0 to 6 however few tiles are left, so it keeps its size as letters
    // leave.
    const QRectF all = tileRect(0).united(tileRect(6)).adjusted(-4, -3, 4, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 98, 52));
    p.drawRoundedRect(all, 6, 6);
    for (int i = 0; i < m_tiles.size(); ++i) {
        const QChar t = m_tiles.at(i);
        paintTile(p, tileRect(i), t, t == u'?');
    }
}

void RackView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        if (const int i = tileAt(event->position()); i >= 0)
            emit tilePressed(i);
}

void RackView::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the widget that was pressed, even outside it, hence a global
    // position; it is emitted even when no tile was pressed.
    if (event->button() == Qt::LeftButton)
        emit releasedAt(mapToGlobal(event->position()));
}

void RackView::mouseMoveEvent(QMouseEvent* event) {
    emit movedTo(mapToGlobal(event->position()));
}

} // namespace app
