// The game's own icon for the desktop: a letter tile, drawn at any size or written as SVG.
#pragma once

#include <QByteArray>
#include <QImage>

namespace board {

// The icon as a size × size picture on a transparent ground.
QImage drawAppIcon(int size);

// The same icon as a scalable SVG document, from the same outlines.
QByteArray appIconSvg();

} // namespace board
