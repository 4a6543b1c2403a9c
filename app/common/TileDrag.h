// Tiles dragged with the mouse while a move is entered: from the rack onto a board square, a
// tile laid now onto another square or back to the rack, and, where the window allows it,
// within the rack to another place. The duplicate and libre windows share it.
#pragma once

#include "app/common/BoardView.h"
#include "app/common/RackView.h"
#include "core/Entry.h"

#include <QObject>

#include <functional>
#include <optional>

class QLabel;

namespace app {

class TileDrag : public QObject {
    Q_OBJECT
  public:
    enum class Change {
        Laid,      // a tile dropped on a square, moved, or dragged back to the rack
        TakenBack, // a click on a tile laid now gave it back
        Blank,     // a blank dropped: it waits on its square, the cursor there, for its letter
        Reordered, // the rack's tiles stand in another order
    };
    Q_ENUM(Change)

    // `window` shows the tile under the pointer; `active` says whether a move may be entered now.
    TileDrag(QWidget* window, BoardView* board, RackView* rack, core::Entry& entry,
             std::function<bool()> active);

    // A press on the board: true when it picked up a tile laid now (nothing else to do then).
    bool boardPressed(game::Square q);
    // Tiles dropped on the rack itself change places there (off by default).
    void setReordering(bool on) { m_reordering = on; }
    // The tile drawn under the pointer while it is dragged.
    QLabel* movingTile() const { return m_moving; }
    // The rack's slot at `point` (rack coordinates), the nearest one along the rack; -1 when
    // the rack is empty.
    int slotAt(QPointF point) const;

  signals:
    void changed(app::TileDrag::Change change);

  private:
    void rackPressed(int index);
    void rackReleased(QPointF global);
    void boardReleased(QPointF global);
    void moved(QPointF global);
    bool overRack(QPointF global) const;

    QWidget* m_window;
    BoardView* m_board;
    RackView* m_rack;
    core::Entry& m_entry;
    std::function<bool()> m_active;
    bool m_reordering = false;
    int m_rackIndex = -1;               // a tile of the rack held
    std::optional<game::Square> m_from; // a tile laid now, picked up from the board
    QLabel* m_moving = nullptr;
};

} // namespace app
