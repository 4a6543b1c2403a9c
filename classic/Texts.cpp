// The classic window's texts that carry the state of a game.
#include "classic/Texts.h"

namespace classic {

QString moveText(int points) {
    return QStringLiteral("Ce coup vous rapporte: ") + QString::number(points) +
           QStringLiteral(" Points.");
}

QString scoreText(int score) {
    return QStringLiteral("Votre score actuel: ") + QString::number(score) +
           QStringLiteral(" Points.");
}

move::Position positionOf(const GameState& s) {
    move::Position p;
    p.SG = s.SG;
    p.SG2 = s.SG2;
    p.rack = s.Jai;
    p.firstMove = s.MoveCount == 0;
    p.letterTable = s.LetterTable;
    return p;
}

} // namespace classic
