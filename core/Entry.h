// A move being laid on the board tile by tile: a cursor with its direction, letters typed or
// tiles dragged, the tiles taken back; and the move it makes, written as the player writes it.
#pragma once

#include "game/Direction.h"
#include "game/Grid.h"
#include "move/Evaluate.h"

#include <QString>

#include <optional>
#include <vector>

namespace core {

struct LaidTile {
    game::Square square;
    QChar letter;       // capital
    bool blank = false; // a blank standing for `letter`
};

class Entry {
  public:
    // A new turn: nothing laid, no cursor.
    void reset(const game::Grid& board, const QString& draw);

    // A click on a square: an empty square takes the cursor (horizontal), a second click on the
    // cursor turns it. A square holding a tile laid now gives that tile back.
    void click(game::Square q);
    bool hasCursor() const { return m_cursor.has_value(); }
    game::Square cursor() const { return m_cursor.value_or(game::Square{}); }
    bool horizontal() const { return m_horizontal; }

    // A letter typed at the cursor: a tile of the draw for it, else a blank; `asBlank` lays a
    // blank whatever the draw holds. Squares already filled are stepped over. False when
    // nothing could be laid.
    bool type(QChar letter, bool asBlank = false);
    // Takes the last tile back (the cursor returns to it); Escape: all of them.
    void backspace();
    void clear();

    // Dragging: the draw's tile `tile` ("?" for a blank, which then stands for `letter`) laid on
    // an empty square; a laid tile taken back to the rack.
    bool drop(game::Square q, QChar tile, QChar letter);
    bool takeBack(game::Square q);

    const std::vector<LaidTile>& laid() const { return m_laid; }
    // The draw's tiles not laid, in the order they stand on the rack.
    QString rackLeft() const { return m_left; }
    // The tiles not laid put in another order on the rack (the same tiles, else false); the
    // tiles laid go back after them when the entry is cleared.
    bool rearrange(const QString& left);
    // The draw's tiles in the order the player last gave them, those laid included.
    const QString& arranged() const { return m_draw; }
    // The letter on the board at q before this move (a space: none).
    QChar boardLetter(game::Square q) const { return m_board[q.col][q.row]; }
    // What square q shows: a tile laid now, if any.
    std::optional<LaidTile> laidAt(game::Square q) const;

    // The move the laid tiles make: the word whole (a new blank's letter in lower case), the
    // start square and direction; nothing while they are not on one line without a gap, with
    // `why` in plain French.
    std::optional<move::Candidate> candidate(QString* why = nullptr) const;

  private:
    bool filled(game::Square q) const; // a board letter or a tile laid now
    bool onBoard(game::Square q) const;
    void advance();

    game::Grid m_board{};
    QString m_draw;
    QString m_left;
    std::vector<LaidTile> m_laid;
    std::optional<game::Square> m_cursor;
    bool m_horizontal = true;
};

} // namespace core
