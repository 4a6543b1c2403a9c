// A board diagram drawn by code at any size: premium squares, the row letters and column numbers
// on its edges, the tiles with their points, blanks, a move's tiles marked and another move shown
// over the board. Vector drawing, so it is sharp at any pixel ratio and on paper.
#pragma once

#include "game/Direction.h"
#include "game/Grid.h"

#include <QImage>
#include <QList>
#include <QRectF>

class QPainter;

namespace board {

struct DiagramTile {
    game::Square square;
    QChar letter;       // capital
    bool blank = false; // drawn without points, its letter in the blank colour
};

struct Diagram {
    game::Grid letters{};       // " " (or a null character) for an empty square
    game::Grid blanks{};        // "?" where a blank lies
    QList<game::Square> marked; // tiles of the move in view, drawn in the marked colour
    QList<DiagramTile> shown;   // a move shown over the board (a best move): pale tiles
};

// Paints the diagram into `area` (the largest square that fits, centred): a band for the edge
// labels, then the 15 × 15 squares.
void paintDiagram(QPainter& painter, const QRectF& area, const Diagram& diagram);
// The diagram as a picture of `pixels` × `pixels` logical pixels at pixel ratio `dpr`.
QImage diagramImage(const Diagram& diagram, int pixels, qreal dpr = 1);

} // namespace board
