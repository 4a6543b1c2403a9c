// A move being laid on the board tile by tile.
#include "core/Entry.h"

#include "core/Tiles.h"

#include <algorithm>

namespace core {

// Starts with every tile of the draw in m_left. From here on the tiles in m_left and those in
// m_laid together make up m_draw, and each method that moves a tile has to keep that balance.
void Entry::reset(const game::Grid& board, const QString& draw) {
    m_board = board;
    m_draw = draw;
    m_left = draw;
    m_laid.clear();
    m_cursor.reset();
    m_horizontal = true;
}

bool Entry::onBoard(game::Square q) const {
    return q.col >= 1 && q.col <= 15 && q.row >= 1 && q.row <= 15;
}

bool Entry::filled(game::Square q) const {
    return m_board[q.col][q.row] != u' ' || laidAt(q).has_value();
}

std::optional<LaidTile> Entry::laidAt(game::Square q) const {
    for (const LaidTile& t : m_laid)
        if (t.square.col == q.col && t.square.row == q.row)
            return t;
    return std::nullopt;
}

void Entry::click(game::Square q) {
    if (!onBoard(q))
        return;
    if (laidAt(q)) {
        takeBack(q);
        return;
    }
    if (m_board[q.col][q.row] != u' ')
        return;
    // Clicking the cursor's own square turns it. On another square the direction falls back to
    // horizontal only while nothing is laid, so a word begun downwards stays vertical when the
    // cursor is moved.
    if (m_cursor && m_cursor->col == q.col && m_cursor->row == q.row)
        m_horizontal = !m_horizontal;
    else if (m_laid.empty())
        m_horizontal = true;
    m_cursor = q;
}

// Needs a cursor, because it is read without a test. It stops at the first empty square along the
// direction, or one step past the edge when the line is full, so type() checks onBoard()
// afterwards.
void Entry::advance() {
    const game::Direction d =
        m_horizontal ? game::Direction::horizontal() : game::Direction::vertical();
    game::Square q = *m_cursor;
    while (onBoard(q) && filled(q))
        q = d.at(q, d.start(q) + 1);
    m_cursor = q;
}

bool Entry::type(QChar letter, bool asBlank) {
    letter = letter.toUpper();
    if (!m_cursor || letter < u'A' || letter > u'Z')
        return false;
    advance();
    if (!onBoard(*m_cursor))
        return false;
    // A position of -1 skips the search for the real letter and leads straight to the blank.
    // Otherwise the blank is tried only when m_left lacks the letter.
    qsizetype at = asBlank ? -1 : m_left.indexOf(letter);
    const bool blank = at < 0;
    if (blank)
        at = m_left.indexOf(QLatin1Char('?'));
    if (at < 0)
        return false;
    m_left.remove(at, 1);
    m_laid.push_back({*m_cursor, letter, blank});
    advance();
    return true;
}

void Entry::backspace() {
    if (m_laid.empty())
        return;
    const LaidTile last = m_laid.back();
    m_laid.pop_back();
    // The tile joins the end of the rack, not the place it was typed from.
    m_left += last.blank ? QLatin1Char('?') : last.letter;
    m_cursor = last.square;
}

void Entry::clear() {
    // The cursor returns to the first tile still laid, which must be read before the list is
    // emptied.
    if (!m_laid.empty())
        m_cursor = m_laid.front().square;
    m_laid.clear();
    m_left = m_draw;
}

// Both the square and the tile are checked before anything changes, so a refused drop leaves the
// rack and the laid tiles as they were. The cursor does not move.
bool Entry::drop(game::Square q, QChar tile, QChar letter) {
    if (!onBoard(q) || filled(q))
        return false;
    const qsizetype at = m_left.indexOf(tile);
    letter = letter.toUpper();
    if (at < 0 || letter < u'A' || letter > u'Z')
        return false;
    m_left.remove(at, 1);
    m_laid.push_back({q, letter, tile == u'?'});
    return true;
}

bool Entry::takeBack(game::Square q) {
    const auto it = std::find_if(m_laid.begin(), m_laid.end(), [q](const LaidTile& t) {
        return t.square.col == q.col && t.square.row == q.row;
    });
    if (it == m_laid.end())
        return false;
    m_left += it->blank ? QLatin1Char('?') : it->letter;
    m_laid.erase(it);
    return true;
}

bool Entry::rearrange(const QString& left) {
    if (sortedTiles(left) != sortedTiles(m_left))
        return false;
    m_left = left;
    // m_draw is rebuilt too, since clear() restores the rack from it. With D and E laid and the
    // rest reordered to CBA, it becomes CBADE.
    m_draw = left;
    for (const LaidTile& t : m_laid)
        m_draw += t.blank ? QLatin1Char('?') : t.letter;
    return true;
}

std::optional<move::Candidate> Entry::candidate(QString* why) const {
    auto refuse = [why](const QString& text) -> std::optional<move::Candidate> {
        if (why)
            *why = text;
        return std::nullopt;
    };
    if (m_laid.empty())
        return refuse(QStringLiteral("Posez des lettres ou tapez un coup."));
    const bool sameRow = std::all_of(m_laid.begin(), m_laid.end(), [&](const LaidTile& t) {
        return t.square.row == m_laid.front().square.row;
    });
    const bool sameColumn = std::all_of(m_laid.begin(), m_laid.end(), [&](const LaidTile& t) {
        return t.square.col == m_laid.front().square.col;
    });
    if (!sameRow && !sameColumn)
        return refuse(QStringLiteral("Les lettres posées doivent être sur une même ligne."));

    // Finds the word along one direction: the span from the first laid tile to the last, widened
    // over filled neighbours. Tiles in columns 5 and 7 with board letters in 4 and 6 give a word
    // from 4 to 7; without the letter in 6 there is a gap and no candidate.
    auto runThrough = [&](bool horizontal) {
        const game::Direction d =
            horizontal ? game::Direction::horizontal() : game::Direction::vertical();
        int low = 16;
        int high = 0;
        for (const LaidTile& t : m_laid) {
            low = std::min(low, d.start(t.square));
            high = std::max(high, d.start(t.square));
        }
        const game::Square any = m_laid.front().square;
        while (low > 1 && filled(d.at(any, low - 1)))
            --low;
        while (high < 15 && filled(d.at(any, high + 1)))
            ++high;
        move::Candidate c;
        c.direction = d;
        c.start = d.at(any, low);
        for (int k = low; k <= high; ++k) {
            const game::Square q = d.at(any, k);
            // Only a blank laid now goes in lower case. Board letters are copied as the grid holds
            // them, older blanks included.
            if (const auto t = laidAt(q))
                c.word += t->blank ? t->letter.toLower() : t->letter;
            else if (m_board[q.col][q.row] != u' ')
                c.word += m_board[q.col][q.row];
            else
                return std::optional<move::Candidate>();
        }
        return std::optional<move::Candidate>(c);
    };
    // One tile alone makes its word along the cursor's direction when it has one there.
    bool horizontal = m_laid.size() > 1 ? sameRow : m_horizontal;
    std::optional<move::Candidate> c = runThrough(horizontal);
    // A single tile with no neighbour along the cursor's direction may still complete a word the
    // other way. If neither direction gives two letters, the one-letter candidate stands and is
    // left for the judging to refuse.
    if (m_laid.size() == 1 && c && c->word.size() < 2) {
        if (auto other = runThrough(!horizontal); other && other->word.size() >= 2)
            c = other;
    }
    if (!c)
        return refuse(QStringLiteral("Les lettres posées doivent se suivre, sans case vide."));
    return c;
}

} // namespace core
