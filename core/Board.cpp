// The board of a club-rules game.
#include "core/Board.h"

#include "core/Notation.h"
#include "game/LetterTable.h"

namespace core {

Board::Board() {
    for (auto& column : m_letters)
        column.fill(QLatin1Char(' '));
    // A null QChar here means no blank, and lay() writes "?" where one lies. The letter grid marks
    // an empty square with a space instead, so the two grids differ in their empty value.
    for (auto& column : m_blanks)
        column.fill(QChar());
}

QChar Board::writtenAt(game::Square q) const {
    const QChar letter = m_letters[q.col][q.row];
    return game::isBlankMark(m_blanks[q.col][q.row]) ? letter.toLower() : letter;
}

move::Position Board::position(const QString& rack) const {
    move::Position p;
    p.SG = m_letters;
    p.SG2 = m_blanks;
    p.rack = rack;
    p.firstMove = m_empty;
    p.letterTable = game::standardLetterTable();
    return p;
}

void Board::lay(const Move& m) {
    m.walk([&](game::Square q, QChar c) {
        // A word may run over letters already on the board. Skipping those squares keeps their
        // blank marks, which the case of this move's letter would otherwise overwrite.
        if (holdsLetter(q))
            return;
        m_letters[q.col][q.row] = c.toUpper();
        m_blanks[q.col][q.row] = c.isLower() ? QLatin1Char('?') : QChar();
    });
    m_empty = false;
}

Move Board::moveOf(const move::Candidate& c, const move::Verdict& v) const {
    Move m;
    m.col = c.start.col;
    m.row = c.start.row;
    m.horizontal = c.direction.isHorizontal();
    m.points = v.total;
    m.tilesLaid = int(v.newSquares.size());
    m.tiles = v.tiles;
    walkSquares(c.word, c.start, c.direction, [&](game::Square q, QChar letter) {
        // writtenCandidate() puts letters that are already on the board in capitals, so an older
        // blank shows only in the board's own grids. With a blank A already down, CHEVAL is
        // recorded as CHEVaL.
        m.word += holdsLetter(q) ? writtenAt(q) : letter;
    });
    return m;
}

std::optional<move::Candidate> Board::written(QStringView word, QStringView coordinate) const {
    return writtenCandidate(m_letters, word, coordinate);
}

QStringList Board::lines() const {
    return boardLines(m_letters, m_blanks);
}

QStringList boardLines(const game::Grid& letters, const game::Grid& blanks) {
    QStringList lines;
    for (int row = 1; row <= 15; ++row) {
        QString line;
        for (int col = 1; col <= 15; ++col) {
            const QChar letter = letters[col][row];
            if (letter == u' ')
                line += QLatin1Char('.');
            else
                line += game::isBlankMark(blanks[col][row]) ? letter.toLower() : letter;
        }
        lines << line;
    }
    return lines;
}

} // namespace core
