// Tiles dragged between the rack and the board while a move is entered.
#include "app/common/TileDrag.h"

#include <QLabel>
#include <QPainter>

#include <cmath>
#include <utility>

namespace app {

// Carries a tile from press to release: the press notes where the tile came from, each movement
// draws it under the pointer, and the release changes the entry and reports the result through
// changed. The source is held in m_rackIndex or m_from, and the matching release clears it. Rack
// presses arrive by signal, while the window has to call boardPressed itself. The entry is held by
// reference and must outlive this object. The moving label lets mouse events through to the
// widgets beneath it.
TileDrag::TileDrag(QWidget* window, BoardView* board, RackView* rack, core::Entry& entry,
                   std::function<bool()> active)
    : QObject(window), m_window(window), m_board(board), m_rack(rack), m_entry(entry),
      m_active(std::move(active)) {
    m_moving = new QLabel(window);
    m_moving->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_moving->hide();
    connect(rack, &RackView::tilePressed, this, &TileDrag::rackPressed);
    connect(rack, &RackView::releasedAt, this, &TileDrag::rackReleased);
    connect(rack, &RackView::movedTo, this, &TileDrag::moved);
    connect(board, &BoardView::releasedAt, this, &TileDrag::boardReleased);
    connect(board, &BoardView::movedTo, this, &TileDrag::moved);
}

// Slots are counted in widths of the first tile and clamped to the ends. With a left edge at 10
// and a width of 40, x = 95 gives 2, and x = 5 gives -1, so slot 0. An empty rack returns first,
// as it leaves no range to clamp to.
int TileDrag::slotAt(QPointF point) const {
    const int count = int(m_rack->tiles().size());
    if (count == 0)
        return -1;
    const QRectF first = m_rack->tileRect(0);
    const int slot = int(std::floor((point.x() - first.left()) / first.width()));
    return std::clamp(slot, 0, count - 1);
}

bool TileDrag::overRack(QPointF global) const {
    return m_rack->rect().contains(m_rack->mapFromGlobal(global).toPoint());
}

bool TileDrag::boardPressed(game::Square q) {
    m_from.reset();
    if (!m_entry.laidAt(q))
        return false;
    m_from = q;
    return true;
}

void TileDrag::rackPressed(int index) {
    m_rackIndex = index;
}

void TileDrag::boardReleased(QPointF global) {
    m_moving->hide();
    const std::optional<game::Square> from = std::exchange(m_from, std::nullopt);
    if (!from)
        return;
    // Looked up again, since the entry may have changed after the press.
    const std::optional<core::LaidTile> tile = m_entry.laidAt(*from);
    if (!tile)
        return;
    // A blank returns to the rack as '?' but keeps its chosen letter when moved: one laid as E is
    // dropped again as '?' showing E.
    const QChar rackTile = tile->blank ? QLatin1Char('?') : tile->letter;
    const std::optional<game::Square> to = m_board->squareAt(m_board->mapFromGlobal(global));
    if (to && to->col == from->col && to->row == from->row) {
        m_entry.takeBack(*from);
        emit changed(Change::TakenBack);
        return;
    }
    // The tile leaves its old square before it is dropped on the new one; if that drop is refused,
    // it goes back where it was.
    if (to) {
        m_entry.takeBack(*from);
        if (!m_entry.drop(*to, rackTile, tile->letter))
            m_entry.drop(*from, rackTile, tile->letter);
    } else if (overRack(global)) {
        m_entry.takeBack(*from);
    }
    emit changed(Change::Laid);
}

void TileDrag::moved(QPointF global) {
    QChar letter;
    bool blank = false;
    if (m_rackIndex >= 0) {
        const QString left = m_entry.rackLeft();
        // The rack may have shrunk since the press, so the index is checked at each movement.
        if (!m_active() || m_rackIndex >= left.size())
            return;
        letter = left.at(m_rackIndex);
        blank = letter == u'?';
    } else if (m_from) {
        const std::optional<core::LaidTile> tile = m_entry.laidAt(*m_from);
        if (!tile)
            return;
        letter = tile->letter;
        blank = tile->blank;
    } else {
        return;
    }
    // Both releases hide the label, so a hidden one is the sign of a new drag.
    if (m_moving->isHidden()) {
        // Drawn once per drag, at the board's square size, as a tile being entered.
        const QSizeF side = m_board->squareRect({8, 8}).size();
        const qreal dpr = m_window->devicePixelRatioF();
        QPixmap pixmap((side * dpr).toSize());
        pixmap.setDevicePixelRatio(dpr);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        paintTile(p, QRectF(QPointF(), side), letter, blank, 1);
        // Painting ends before the label takes the pixmap, as p itself lives to the end of the
        // block.
        p.end();
        m_moving->setPixmap(pixmap);
        m_moving->resize(side.toSize());
    }
    m_moving->move(m_window->mapFromGlobal(global).toPoint() -
                   QPoint(m_moving->width() / 2, m_moving->height() / 2));
    m_moving->show();
    m_moving->raise();
}

void TileDrag::rackReleased(QPointF global) {
    m_moving->hide();
    const int index = std::exchange(m_rackIndex, -1);
    if (index < 0 || !m_active())
        return;
    QString left = m_entry.rackLeft();
    if (index >= left.size())
        return;
    const QChar tile = left.at(index);
    if (m_reordering && overRack(global)) {
        const int to = slotAt(m_rack->mapFromGlobal(global));
        if (to == index)
            return;
        // The slot counts for the finished order: in ABCDE, moving B from 1 to 3 leaves ACDE and
        // then gives ACDBE.
        left.remove(index, 1);
        left.insert(to, tile);
        m_entry.rearrange(left);
        emit changed(Change::Reordered);
        return;
    }
    const std::optional<game::Square> to = m_board->squareAt(m_board->mapFromGlobal(global));
    if (!to)
        return;
    if (tile == u'?') {
        // A blank takes its letter from the next key: the cursor waits on its square.
        if (m_entry.laidAt(*to) || m_entry.boardLetter(*to) != u' ')
            return;
        // A cursor already on the square is left as it is, without another click.
        if (!m_entry.hasCursor() || m_entry.cursor().col != to->col ||
            m_entry.cursor().row != to->row)
            m_entry.click(*to);
        emit changed(Change::Blank);
        return;
    }
    m_entry.drop(*to, tile, tile);
    emit changed(Change::Laid);
}

} // namespace app
