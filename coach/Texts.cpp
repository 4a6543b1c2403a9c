// Small texts and numbers the coach builds from a move.
#include "coach/Texts.h"

namespace coach {

QString squareLabel(int col, int row, bool horizontal) {
    // Rows count from 1, so row 1 gives A, row 8 gives H and row 15 gives O.
    const QString letter = QChar(u'A' + row - 1);
    const QString number = QString::number(col);
    return horizontal ? letter + number : number + letter;
}

QString directionText(bool horizontal) {
    return horizontal ? QStringLiteral("horizontal") : QStringLiteral("vertical");
}

int sharePercent(int points, int best) {
    // Also keeps a zero divisor out of the division below.
    if (best <= 0)
        return 100;
    // Whole-number arithmetic: no floating-point doubt on the halves.
    const long long p = points, b = best;
    // Adding half the divisor before the truncating division rounds to nearest: 14 of 30 gives
    // 2830 / 60 = 47, and 1 of 8, exactly 12.5, gives 208 / 16 = 13.
    return static_cast<int>((200 * p + b) / (2 * b));
}

QString moveCode(const core::Move& move) {
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(move.points)
        .arg(move.word)
        .arg(move.col)
        .arg(move.row)
        .arg(move.horizontal ? QLatin1Char('h') : QLatin1Char('v'));
}

QString pointsText(int points) {
    // -1 takes the singular too, like 0 and 1.
    return QStringLiteral("%1 %2").arg(points).arg(
        points > 1 || points < -1 ? QStringLiteral("points") : QStringLiteral("point"));
}

} // namespace coach
