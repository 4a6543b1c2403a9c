// Small texts the parts of « Partie libre » share.
#pragma once

#include "core/Notation.h"
#include "core/Tiles.h"
#include "finder/Finder.h"

#include <QString>

namespace app::libre_view {

// How a game ended when `seat` played out: « Vous avez fini vos lettres. » for the player.
inline QString playedOutText(const QString& seat, bool you) {
    return you ? QStringLiteral("Vous avez fini vos lettres.")
               : QStringLiteral("%1 a fini ses lettres.").arg(seat);
}

// A move as the player writes it: the word, then H8 across or 8H down.
inline QString moveText(const core::Move& m) {
    return m.word + QLatin1Char(' ') + core::coordinateText(m.col, m.row, m.horizontal);
}

inline QString pointsText(int n) {
    return core::countText(n, QStringLiteral("point"), QStringLiteral("points"));
}

} // namespace app::libre_view
