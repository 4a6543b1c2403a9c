// Coordinates and written moves.
#include "core/Notation.h"

namespace core {

namespace {

// 1..15, written with at most one leading zero; 0 for anything else.
int columnOf(QStringView digits) {
    // Two characters at most, so "8" and "08" both give 8 while "008" gives 0. The range test at
    // the end turns "00" and "16" into 0 as well.
    if (digits.isEmpty() || digits.size() > 2)
        return 0;
    int n = 0;
    for (QChar d : digits) {
        if (d < u'0' || d > u'9')
            return 0;
        n = n * 10 + (d.unicode() - u'0');
    }
    return n >= 1 && n <= 15 ? n : 0;
}

// Accepts either case, A to O giving 1 to 15. Zero means no row, which lets parseCoordinate() use
// the result directly as a condition.
int rowOf(QChar letter) {
    const char16_t u = letter.unicode();
    if (u >= u'A' && u <= u'O')
        return u - u'A' + 1;
    return u >= u'a' && u <= u'o' ? u - u'a' + 1 : 0;
}

} // namespace

// The place of the letter decides the direction. H4 is column 4, row 8, horizontal; 4H is the same
// square, vertical.
std::optional<Placement> parseCoordinate(QStringView text) {
    if (text.size() < 2 || text.size() > 3)
        return std::nullopt;
    if (const int row = rowOf(text.front())) {
        if (const int col = columnOf(text.mid(1)))
            return Placement{{col, row}, true};
        // A text that starts with a row letter can only be horizontal, so a bad number after it
        // ends the parse.
        return std::nullopt;
    }
    if (const int row = rowOf(text.back())) {
        if (const int col = columnOf(text.first(text.size() - 1)))
            return Placement{{col, row}, false};
    }
    return std::nullopt;
}

QString coordinateText(int col, int row, bool horizontal) {
    // Expects a row from 1 to 15 and does not check it: row 8 gives H.
    const QChar letter(char16_t(u'A' + row - 1));
    return horizontal ? QString(letter) + QString::number(col) : QString::number(col) + letter;
}

QString coordinateText(const Placement& p) {
    return coordinateText(p.start.col, p.start.row, p.horizontal);
}

QString coordinateReason(QStringView coordinate) {
    return coordinate.isEmpty()
               ? QStringLiteral("Donnez la coordonnée (H4 : horizontal, 4H : vertical).")
               : QStringLiteral("Coordonnée mal formée : une lettre de A à O et un nombre "
                                "de 1 à 15 (H4 : horizontal, 4H : vertical).");
}

std::optional<move::Candidate> writtenCandidate(const game::Grid& letters, QStringView word,
                                                QStringView coordinate) {
    const std::optional<Placement> at = parseCoordinate(coordinate);
    if (!at)
        return std::nullopt;
    move::Candidate c;
    c.start = at->start;
    c.direction = at->direction();
    c.word = word.toString();
    // The case of a letter already on the board says nothing: it is the board's letter.
    for (int p = 1; p <= c.word.size(); ++p) {
        const game::Square q = c.direction.position(c.start, p);
        // Capitals here keep a lower-case letter typed over a board tile from being taken for a
        // blank. Letters past the edge are left as typed, since the grid must not be read there.
        if (game::onBoard(q) && letters[q.col][q.row] != u' ')
            c.word[p - 1] = c.word.at(p - 1).toUpper();
    }
    return c;
}

QString writtenMove(const move::Candidate& c) {
    return c.word + QLatin1Char(' ') +
           coordinateText(c.start.col, c.start.row, c.direction.isHorizontal());
}

QString countText(qsizetype n, const QString& singular, const QString& plural) {
    // French keeps the singular for zero, so 0 and 1 give "point" and 2 gives "points".
    return QStringLiteral("%1 %2").arg(n).arg(n > 1 || n < -1 ? plural : singular);
}

} // namespace core
