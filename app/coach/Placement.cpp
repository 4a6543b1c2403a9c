// Where the coach's window goes beside the game's.
#include "app/coach/Placement.h"

#include <algorithm>

namespace app {

Placement placeBeside(const QRect& game, const QSize& coach, const QRect& screen,
                      const QRect& titleControls, int gap) {
    // Level with the game's top, within the screen where it fits.
    const int top = std::clamp(game.top(), screen.top(),
                               std::max(screen.top(), screen.bottom() + 1 - coach.height()));
    const int right = game.right() + 1 + gap;
    if (right + coach.width() <= screen.right() + 1)
        return {game.topLeft(), {right, top}};
    const int left = game.left() - gap - coach.width();
    if (left >= screen.left())
        return {game.topLeft(), {left, top}};
    const int both = game.width() + gap + coach.width();
    if (both <= screen.width()) {
        const int start = screen.left() + (screen.width() - both) / 2;
        return {{start, game.top()}, {start + game.width() + gap, top}};
    }
    // No room beside it: against the screen's right edge, below the title controls or else to
    // their left.
    QRect placed(QPoint(screen.right() + 1 - coach.width(), top), coach);
    if (placed.intersects(titleControls)) {
        const int below = titleControls.bottom() + 1 + gap;
        if (below + coach.height() <= screen.bottom() + 1)
            placed.moveTop(below);
        else
            placed.moveRight(titleControls.left() - 1 - gap);
    }
    return {game.topLeft(), placed.topLeft()};
}

} // namespace app
