// Where the coach's window goes beside the game's.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace app {

struct Placement {
    QPoint game;  // the game window's top-left: moved only when that makes room for both
    QPoint coach; // the coach window's top-left
};

// `game` the game window's frame, `coach` the size of the coach window's frame, `screen` the
// free area of the screen, `titleControls` the game's own title controls (quit, site, help), all
// in screen coordinates. The coach goes beside the game, right or left, where it covers nothing
// of it; when neither side has room but the screen is wide enough for both, the two are centred
// side by side; on a smaller screen the coach lies over the game, never over its title controls.
Placement placeBeside(const QRect& game, const QSize& coach, const QRect& screen,
                      const QRect& titleControls, int gap = 8);

} // namespace app
