// A word's direction: maps a position along the word's line to a board square.
#pragma once

namespace game {

struct Square {
    int col = 0;
    int row = 0;
};

class Direction {
  public:
    static constexpr Direction horizontal() { return Direction(true); }
    static constexpr Direction vertical() { return Direction(false); }

    constexpr bool isHorizontal() const { return m_horizontal; }
    // Index along the line of the start square: its column across a row, its row down a column.
    constexpr int start(Square s) const { return m_horizontal ? s.col : s.row; }
    // The other coordinate: the line the word lies on.
    constexpr int across(Square s) const { return m_horizontal ? s.row : s.col; }
    // The square at index `along` of the line through `start`.
    constexpr Square at(Square start, int along) const {
        return m_horizontal ? Square{along, start.row} : Square{start.col, along};
    }
    // Position p (1-based) of a word starting at `start`.
    constexpr Square position(Square start, int p) const {
        return at(start, this->start(start) + p - 1);
    }
    // The square `offset` steps across the line from `s` (negative: above / to the left).
    constexpr Square acrossFrom(Square s, int offset) const {
        return m_horizontal ? Square{s.col, s.row + offset} : Square{s.col + offset, s.row};
    }

  private:
    constexpr explicit Direction(bool horizontal) : m_horizontal(horizontal) {}
    bool m_horizontal;
};

} // namespace game
