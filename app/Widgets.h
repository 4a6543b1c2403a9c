// Small widgets of the main window: a picture with mouse hooks, and the coordinate strips.
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

namespace app {

// Shows a picture at its top-left corner and reports the mouse to the form.
class PictureBox : public QWidget {
  public:
    using MouseHook = std::function<void(QMouseEvent*)>;

    explicit PictureBox(QWidget* parent);
    void setImage(const QImage& image);
    const QImage& image() const { return m_image; }

    MouseHook onPress;
    MouseHook onRelease;
    MouseHook onMove;

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    QImage m_image;
};

// Fifteen captions, each centred on its column (or row) of the board.
class CoordinateStrip : public QWidget {
  public:
    CoordinateStrip(QWidget* parent, Qt::Orientation orientation, const QStringList& captions);

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    Qt::Orientation m_orientation;
    QStringList m_captions;
};

} // namespace app
