// The two move commands: checks, cross-words, commit of an accepted move.
#pragma once

#include "game/Direction.h"
#include "game/Ports.h"

namespace move {

// One click on a direction button: ends in exactly one refusal or one committed move.
void PlaceClick(game::Context& c, game::Direction direction);
inline void PlaceHClick(game::Context& c) {
    PlaceClick(c, game::Direction::horizontal());
}
inline void PlaceVClick(game::Context& c) {
    PlaceClick(c, game::Direction::vertical());
}

struct TileTaking {
    bool ok = false;
    QString tiles;             // one character per walked position, "?" for a blank
    QList<int> blankPositions; // positions supplied by a blank
};
// Walk the given positions (1-based, increasing) of `word`, taking each letter from `rack`,
// or a blank when the rest of the rack no longer holds the letter.
TileTaking takeTiles(const QString& rack, const QString& word, const QList<int>& positions);
// The rack without the tiles in `tiles`, each deleting its first occurrence.
QString removeTiles(QString rack, const QString& tiles);

} // namespace move
