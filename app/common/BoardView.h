// A board drawn by our own code at any size and pixel ratio: premium squares, the row letters
// A–O and column numbers 1–15 on its edges, the tiles, blanks, the move being entered with its
// cursor, and a move marked out. Windows that show a board (duplicate, review) share it.
#pragma once

#include "game/Direction.h"
#include "game/Grid.h"

#include <QList>
#include <QPixmap>
#include <QWidget>

#include <optional>

namespace app {

class BoardView : public QWidget {
    Q_OBJECT
  public:
    struct Tile {
        game::Square square;
        QChar letter;       // capital; "?" for a blank whose letter is not yet chosen
        bool blank = false; // drawn without points, its letter in another colour
    };

    explicit BoardView(QWidget* parent = nullptr);

    void setBoard(const game::Grid& letters, const game::Grid& blanks);
    // The tiles of the move being entered, drawn raised in another colour.
    void setPending(const QList<Tile>& tiles);
    // The square where the next letter goes, with its direction.
    void setCursor(std::optional<game::Square> square, bool horizontal);
    // A move shown on the board (the top, a move chosen from a list): its tiles not yet on the
    // board drawn pale, every square of it outlined.
    void setMarked(const QList<Tile>& tiles, const QList<game::Square>& squares);

    const QList<Tile>& pending() const { return m_pending; }
    // Geometry, in widget coordinates.
    QRectF squareRect(game::Square q) const;
    std::optional<game::Square> squareAt(QPointF point) const;

    QSize sizeHint() const override { return {600, 600}; }
    QSize minimumSizeHint() const override { return {240, 240}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }

  signals:
    void squarePressed(game::Square square);
    // The button came up at `global` (screen coordinates), on the board or not.
    void releasedAt(QPointF global);
    // The pointer moved, a button held (a tile being dragged), to `global`.
    void movedTo(QPointF global);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void paintBackground(QPainter& p) const; // strips, squares, premiums, grid
    double unit() const;                     // one square's side
    QPointF origin() const;

    game::Grid m_letters{};
    game::Grid m_blanks{};
    QList<Tile> m_pending;
    std::optional<game::Square> m_cursor;
    bool m_horizontal = true;
    QList<Tile> m_markedTiles;
    QList<game::Square> m_marked;
    QPixmap m_background; // the empty board at the current size and pixel ratio
};

// Paints one tile in `r`: the cream face, the letter and its points (none for a blank, whose
// letter takes the blank colour). `style` 0: on the board, 1: being entered, 2: a marked move.
void paintTile(QPainter& p, const QRectF& r, QChar letter, bool blank, int style = 0);

} // namespace app
