// The player's rack in « Partie libre »: its order, « Mélanger », and the tiles dragged.
#include "app/libre/LibreRack.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>

#include <algorithm>

namespace app {

// Keeps the player's own tile order across draws, drags and shuffles. m_order is the shared state:
// arrange() fits it to a new rack through keptInPlace(), a reordering drag reads it back from the
// entry, and shuffle() replaces it. Drags and shuffles both end in the changed signal, so a
// listener needs one handler for them.
QString keptInPlace(const QString& order, const QString& rack) {
    QString left = rack;
    QString kept;
    // Removing each match from `left` pairs duplicates one for one: order EAE with rack AET keeps
    // E, then A, finds no second E, and appends T, giving EAT.
    for (const QChar t : order)
        if (const qsizetype at = left.indexOf(t); at >= 0) {
            kept += t;
            left.remove(at, 1);
        }
    return kept + left;
}

LibreRack::LibreRack(BoardView* board, core::Entry& entry, std::function<bool()> mine,
                     QWidget* window)
    : QWidget(window), m_entry(entry), m_mine(std::move(mine)) {
    m_view = new RackView(this);
    m_view->setObjectName(QStringLiteral("LibreRack"));
    m_shuffle = new QPushButton(QStringLiteral("Mélanger"), this);
    m_shuffle->setObjectName(QStringLiteral("LibreShuffle"));
    m_shuffle->setToolTip(QStringLiteral("Mélanger les lettres du chevalet"));
    m_shuffle->setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_view, 1);
    row->addWidget(m_shuffle);

    // Takes m_mine because the parameter `mine` has been moved from, and comes after m_view, which
    // it needs.
    m_drag = new TileDrag(window, board, m_view, entry, m_mine);
    m_drag->movingTile()->setObjectName(QStringLiteral("LibreDragTile"));
    m_drag->setReordering(true);
    connect(m_drag, &TileDrag::changed, this, [this](TileDrag::Change change) {
        if (change == TileDrag::Change::Reordered)
            m_order = m_entry.arranged();
        emit changed(change);
    });
    connect(m_shuffle, &QPushButton::clicked, this, &LibreRack::shuffle);
}

QString LibreRack::arrange(const QString& rack) {
    m_order = keptInPlace(m_order, rack);
    return m_order;
}

void LibreRack::shuffle() {
    const bool mine = m_mine();
    // On the player's turn the entry decides which tiles are still on the rack; otherwise the
    // remembered order is shuffled directly.
    const QString before = mine ? m_entry.rackLeft() : m_order;
    QString tiles = before;
    // A shuffle that gives the rack back as it was would look like a button that does nothing.
    const bool canChange =
        std::any_of(tiles.begin(), tiles.end(), [&](QChar t) { return t != tiles.front(); });
    // Draws again until the order differs. canChange is false for an empty rack or one of
    // identical tiles, where the loop would otherwise never end.
    do {
        for (qsizetype i = tiles.size() - 1; i > 0; --i)
            std::swap(tiles[i], tiles[QRandomGenerator::global()->bounded(int(i) + 1)]);
    } while (canChange && tiles == before);
    if (mine) {
        m_entry.rearrange(tiles);
        // Read back from the entry, since `tiles` lacks those laid on the board.
        m_order = m_entry.arranged();
    } else {
        m_order = tiles;
    }
    m_view->setTiles(tiles);
    emit changed(TileDrag::Change::Reordered);
}

} // namespace app
