// « Mes parties »: what the window's parts (the list, the review, the exports) share.
#pragma once

#include "app/common/GameWordList.h"
#include "board/Diagram.h"
#include "coach/Review.h"
#include "files/SafeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QString>

namespace app::games {

inline const QString FlagColour = QStringLiteral("#ffb040");
inline const QString RefusedColour = QStringLiteral("#ff7070");
// After the kind of a game not played to its end.
inline const QString UnfinishedMark = QStringLiteral(" …");

inline QString dateText(const QDateTime& when) {
    return when.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

inline QString sevenText(int played, int possible) {
    return QStringLiteral("%1 / %2").arg(played).arg(possible);
}

// A move of the finder's list laid over the board before the move, pale.
inline QList<board::DiagramTile> tilesOf(const coach::ReviewStep& step, const core::Move& m) {
    QList<board::DiagramTile> tiles;
    m.walk([&](game::Square q, QChar c) {
        if (game::isEmptySquare(step.before[q.col][q.row]))
            tiles << board::DiagramTile{q, c.toUpper(), c.isLower()};
    });
    return tiles;
}

// Which list the review judges with: the game's, or the one in use when the game's is gone.
inline QString listText(const QString& played, const QString& inUse) {
    const QString named = played.isEmpty() ? QStringLiteral("liste du jeu")
                                           : QStringLiteral("liste « %1 »").arg(played);
    if (played == inUse || QFileInfo(wordListFolder(played, files::dataFolder())).isDir())
        return named;
    return named + QStringLiteral(", qui n'est plus là : meilleurs coups selon la liste en "
                                  "service");
}

} // namespace app::games
