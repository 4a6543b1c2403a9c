// Small widgets of the main window: a picture with mouse hooks, the coordinate strips, and
// button icons drawn at the screen's pixel density.
#include "app/classic/Widgets.h"

#include "board/PremiumLayout.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace app {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::setImage(const QImage& image) {
    // The form sets every picture after every event; most of them have not changed.
    if (image.cacheKey() == m_image.cacheKey())
        return;
    m_image = image;
    m_sharp = QImage();
    update();
}

void PictureBox::setSharpMaker(SharpMaker maker) {
    m_sharpMaker = std::move(maker);
    m_sharp = QImage();
    update();
}

QImage PictureBox::shownAt(qreal dpr) {
    if (dpr == 1 || !m_sharpMaker || m_image.isNull())
        return m_image;
    if (m_sharp.isNull() || m_sharp.devicePixelRatio() != dpr)
        m_sharp = m_sharpMaker(dpr);
    return m_sharp.isNull() ? m_image : m_sharp;
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Where no sharp picture can be made (a picture file of the player's own), the painter
    // stretches the picture of ratio 1: smoothly, at least.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(0, 0, shownAt(devicePixelRatioF()));
}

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
        const int from = i * board::SquareSize;
        const QRect cell = m_orientation == Qt::Horizontal
                               ? QRect(from, 0, board::SquareSize, height())
                               : QRect(0, from, width(), board::SquareSize);
        painter.drawText(cell, Qt::AlignCenter, m_captions.at(i));
    }
}

QIcon DrawnIcon::make(Maker maker, QSize size) {
    return QIcon(new DrawnIcon(std::move(maker), size));
}

QSize DrawnIcon::logicalSize() {
    if (!m_size.isValid())
        m_size = m_maker(1).size();
    return m_size;
}

void DrawnIcon::paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) {
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1;
    painter->drawImage(rect, m_maker(dpr));
}

QPixmap DrawnIcon::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return scaledPixmap(size, mode, state, 1);
}

// `size` is in device pixels; the icon is drawn at `scale` and handed over at ratio 1, as QIcon
// expects, which then marks the ratio itself.
QPixmap DrawnIcon::scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale) {
    QImage picture = m_maker(scale);
    if (picture.size() != size && scale == 1)
        picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(1);
    return QPixmap::fromImage(picture);
}

QSize DrawnIcon::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
    return logicalSize().boundedTo(size);
}

} // namespace app
