// The player's rack in « Partie libre »: the tiles stand in the order the player gives them
// (dragged within the rack, or « Mélanger »), kept from turn to turn, and are dragged onto the
// board to enter a move as in the duplicate window.
#pragma once

#include "app/common/BoardView.h"
#include "app/common/RackView.h"
#include "app/common/TileDrag.h"
#include "core/Entry.h"

#include <QWidget>

#include <functional>

class QPushButton;

namespace app {

class LibreRack : public QWidget {
    Q_OBJECT
  public:
    // `mine`: whether the player is to play (the entry holds the rack then); `window` shows
    // the tile being dragged.
    LibreRack(BoardView* board, core::Entry& entry, std::function<bool()> mine, QWidget* window);

    RackView* view() const { return m_view; }
    TileDrag* drag() const { return m_drag; }
    QPushButton* shuffleButton() const { return m_shuffle; }

    // The player's rack in the player's order: the tiles still there keep their order, the
    // new ones come after them. Remembered as the order to keep.
    QString arrange(const QString& rack);
    // A new game: its first rack stands as dealt.
    void forgetOrder() { m_order.clear(); }
    void setTiles(const QString& tiles) { m_view->setTiles(tiles); }
    // The tiles on the rack put in a random order, another one whenever they allow it.
    void shuffle();

  signals:
    // The entry changed by a drag, or the rack's order (TileDrag::Change::Reordered).
    void changed(app::TileDrag::Change change);

  private:
    core::Entry& m_entry;
    std::function<bool()> m_mine;
    QString m_order; // the player's tiles, those laid now included, as the player arranged them
    RackView* m_view = nullptr;
    QPushButton* m_shuffle = nullptr;
    TileDrag* m_drag = nullptr;
};

// `rack` in the order of `order`: its tiles that `order` holds first, in that order, then
// the others in rack order.
QString keptInPlace(const QString& order, const QString& rack);

} // namespace app
