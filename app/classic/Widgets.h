// Small widgets of the main window: a picture with mouse hooks, the coordinate strips, and
// button icons drawn at the screen's pixel density.
#pragma once

#include <QIconEngine>
#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>

namespace app {

// The game's colours, shared by the main window and the coach's so the two read as one game.
inline const QString Lime = QStringLiteral("#00ff00");
inline const QString Aqua = QStringLiteral("#00ffff");
inline const QString White = QStringLiteral("#ffffff");
inline const QString Silver = QStringLiteral("#c0c0c0");
inline const QString PanelColour = QStringLiteral("#264250");
inline const QString WindowColour = QStringLiteral("#526876");

// Shows a picture at its top-left corner and reports the mouse to the form.
//
// The picture is the one the rules see, in logical pixels. On a screen of a higher device pixel
// ratio, a sharp maker, when set, draws what the picture shows at that ratio (null when it
// cannot, and the picture is stretched); it is asked again whenever the picture changes.
class PictureBox : public QWidget {
  public:
    using MouseHook = std::function<void(QMouseEvent*)>;
    using SharpMaker = std::function<QImage(qreal dpr)>;

    explicit PictureBox(QWidget* parent);
    void setImage(const QImage& image);
    const QImage& image() const { return m_image; }
    void setSharpMaker(SharpMaker maker);
    // What the box paints at ratio `dpr`: the sharp picture, or the picture itself.
    QImage shownAt(qreal dpr);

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
    SharpMaker m_sharpMaker;
    QImage m_sharp; // made for m_image at m_sharp's ratio; null until needed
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

// A button icon drawn by our own code (board::drawIcon) at whatever pixel ratio the button is
// shown at, instead of a picture of ratio 1 stretched.
class DrawnIcon : public QIconEngine {
  public:
    using Maker = std::function<QImage(qreal dpr)>;
    // `size`, in logical pixels, when known: the icon is then not drawn just to learn it.
    explicit DrawnIcon(Maker maker, QSize size = {}) : m_maker(std::move(maker)), m_size(size) {}
    static QIcon make(Maker maker, QSize size = {});

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override { return new DrawnIcon(m_maker, m_size); }

  private:
    QSize logicalSize();
    Maker m_maker;
    QSize m_size; // at ratio 1, known after the first drawing
};

} // namespace app
