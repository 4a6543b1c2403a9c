// Small widgets of the main window: a picture with mouse hooks, and the coordinate strips.
#include "app/Widgets.h"

#include "board/PremiumLayout.h"

#include <QMouseEvent>
#include <QPainter>

namespace app {

// Both widgets paint themselves from what they hold: a picture copied in by setImage, or captions
// fixed at construction. Mouse events go to a hook when one is set, otherwise to QWidget, whose
// default ignores them so that they pass on to the parent.
PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::setImage(const QImage& image) {
    m_image = image;
    // Only schedules the paint, so several pictures set in a row before control returns to the
    // event loop cost one repaint.
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}

// A set hook replaces the default handling: the event stays accepted and stops here unless the
// hook ignores it.
void PictureBox::mousePressEvent(QMouseEvent* event) {
    if (onPress)
        onPress(event);
    else
        QWidget::mousePressEvent(event);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    if (onRelease)
        onRelease(event);
    else
        QWidget::mouseReleaseEvent(event);
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    if (onMove)
        onMove(event);
    else
        QWidget::mouseMoveEvent(event);
}

CoordinateStrip::CoordinateStrip(QWidget* parent, Qt::Orientation orientation,
                                 const QStringList& captions)
    : QWidget(parent), m_orientation(orientation), m_captions(captions) {}

void CoordinateStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    for (int i = 0; i < m_captions.size(); ++i) {
        // Caption 2 starts at 2 * SquareSize, level with the third square.
        const int from = i * board::SquareSize;
        const QRect cell = m_orientation == Qt::Horizontal
                               ? QRect(from, 0, board::SquareSize, height())
                               : QRect(0, from, width(), board::SquareSize);
        painter.drawText(cell, Qt::AlignCenter, m_captions.at(i));
    }
}

} // namespace app
