// The club sheet beside the duplicate board: one line a turn (the draw called kept+new, the
// draws sent back, the top, your move, the gaps and the running totals, the seven-tile moves),
// and a totals line.
#pragma once

#include "duplicate/Sheet.h"

#include <QTableWidget>

namespace app {

class DuplicateSheet : public QTableWidget {
    Q_OBJECT
  public:
    enum Column {
        Turn,
        Draw,
        Rejected,
        Top,
        TopPoints,
        Yours,
        YourPoints,
        Gap,
        Total,
        TopTotal,
        RunningGap,
        Seven,
        Columns
    };

    explicit DuplicateSheet(QWidget* parent = nullptr);
    // The turns played, then the totals line (none before the first turn).
    void showTurns(const QList<duplicate::Turn>& turns);
    // The columns whose text does not fit their width (none, at the window's default size).
    QList<int> elidedColumns() const;
    // As wide as its columns need to be read whole: those of a long game (ten-letter tops,
    // three-figure scores) at least.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  private:
    int neededWidth() const;
};

} // namespace app
