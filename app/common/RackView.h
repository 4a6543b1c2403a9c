// The draw's tiles on a rack under the duplicate board, drawn at any size; a press starts
// dragging one.
#pragma once

#include <QString>
#include <QWidget>

namespace app {

// The draw's tiles left on the rack, drawn at any size; a press starts dragging one.
class RackView : public QWidget {
    Q_OBJECT
  public:
    explicit RackView(QWidget* parent = nullptr);
    void setTiles(const QString& tiles);
    const QString& tiles() const { return m_tiles; }
    QRectF tileRect(int index) const;
    int tileAt(QPointF point) const; // -1: none
    QSize sizeHint() const override { return {420, 64}; }
    QSize minimumSizeHint() const override { return {210, 40}; }

  signals:
    void tilePressed(int index);
    void releasedAt(QPointF global);
    void movedTo(QPointF global); // a button held: a tile being dragged

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    QString m_tiles;
};

} // namespace app
