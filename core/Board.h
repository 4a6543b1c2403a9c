// The board of a club-rules game: its letters, its blank marks and whether a move was laid yet.
#pragma once

#include "core/Move.h"
#include "game/Grid.h"
#include "move/Evaluate.h"

#include <QStringList>

#include <optional>

namespace core {

class Board {
  public:
    Board(); // empty

    const game::Grid& letters() const { return m_letters; }
    // "?" where a blank lies.
    const game::Grid& blanks() const { return m_blanks; }
    bool isEmpty() const { return m_empty; }
    bool holdsLetter(game::Square q) const { return !game::isEmptySquare(m_letters[q.col][q.row]); }
    // The letter at q as a move's word writes it: a blank's letter in lower case.
    QChar writtenAt(game::Square q) const;

    // What a move by the holder of `rack` is judged against.
    move::Position position(const QString& rack) const;
    // The move's letters on the empty squares it covers, a lower-case one a blank.
    void lay(const Move& m);
    // The move as recorded once judged: the word with a blank's letter in lower case (laid now
    // or before), the verdict's points and tiles.
    Move moveOf(const move::Candidate& candidate, const move::Verdict& verdict) const;
    // The candidate a move written by the player stands for here; nothing for a malformed
    // coordinate.
    std::optional<move::Candidate> written(QStringView word, QStringView coordinate) const;

    // The board lines as the runner prints them: "." empty, a blank's letter in lower case.
    QStringList lines() const;

  private:
    game::Grid m_letters{};
    game::Grid m_blanks{};
    bool m_empty = true;
};

// The lines of any board: "." empty, a blank's letter in lower case.
QStringList boardLines(const game::Grid& letters, const game::Grid& blanks);

} // namespace core
