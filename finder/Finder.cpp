// The finder's order over the generator's moves, and the moves in the click's terms.
#include "finder/Finder.h"

#include "finder/Generator.h"

#include <QStringList>

#include <algorithm>
#include <memory>

namespace finder {

using detail::Record;

std::vector<Play> Finder::allMoves(const move::Position& position, move::Rules rules) const {
    std::vector<Record> found;
    found.reserve(1 << 15); // room for the busiest positions: no copy while generating
    detail::generate(m_lexicon, position, rules, found);
    // The finder's order: points first (highest first), by one counting pass over the points;
    // then, among equal points, the record's key: the word (a shorter word before its
    // extensions), horizontal first, row, column, and last the blanks as written (a capital
    // before a lower-case letter, from the first letter on). When there are many moves for the
    // points, the counting pass splits them by first letter too, so that little is left to sort.
    int best = 0;
    for (const Record& r : found)
        best = std::max(best, r.points);
    const int MaxPoints = std::min(best, 4095);
    const int letterBits = found.size() >= 8 * (std::size_t(MaxPoints) + 1) ? 5 : 0;
    std::vector<std::uint32_t> end((std::size_t(MaxPoints) + 1) << letterBits, 0);
    auto bucketOf = [MaxPoints, letterBits](const Record& r) {
        const auto points = std::size_t(MaxPoints - std::clamp(r.points, 0, MaxPoints));
        return points << letterBits | std::size_t(r.word >> 45 & 31) >> (5 - letterBits);
    };
    for (const Record& r : found)
        ++end[bucketOf(r)];
    std::uint32_t total = 0;
    for (std::uint32_t& e : end) {
        const std::uint32_t size = e;
        e = total; // where the bucket begins, until the scatter has filled it
        total += size;
    }
    // Records are sorted in place of an uninitialised copy, then unpacked straight into the plays.
    const std::size_t count = found.size();
    const auto sorted = std::make_unique_for_overwrite<Record[]>(count);
    for (const Record& r : found)
        sorted[end[bucketOf(r)]++] = r;
    const auto before = [](const Record& x, const Record& y) {
        return x.word != y.word ? x.word < y.word : x.rest < y.rest;
    };
    std::uint32_t begin = 0;
    for (const std::uint32_t e : end) {
        Record* const first = sorted.get() + begin;
        Record* const last = sorted.get() + e;
        begin = e;
        if (last - first <= 1)
            continue;
        if (last - first > 16) {
            std::sort(first, last, before);
            continue;
        }
        // Most runs hold a few moves: an insertion sort.
        for (Record* i = first + 1; i < last; ++i) {
            const Record r = *i;
            Record* j = i;
            for (; j > first && before(r, j[-1]); --j)
                *j = j[-1];
            *j = r;
        }
    }
    std::vector<Play> plays;
    plays.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Record& r = sorted[i];
        Play& p = plays.emplace_back();
        p.points = r.points;
        p.rules = rules;
        p.newTiles = r.newTiles;
        p.tilesLaid = r.tilesLaid;
        p.col = static_cast<std::uint8_t>((r.rest >> 15) & 15);
        p.row = static_cast<std::uint8_t>((r.rest >> 19) & 15);
        p.horizontal = ((r.rest >> 23) & 1) == 0;
        p.length = r.length;
        // Letters past the word's end stay 0 in the play.
        const int head = std::min<int>(r.length, 10);
        for (int k = 0; k < head; ++k)
            p.letters[std::size_t(k)] =
                static_cast<char>('A' - 1 + ((r.word >> (45 - 5 * k)) & 31));
        for (int k = 10; k < r.length; ++k)
            p.letters[std::size_t(k)] =
                static_cast<char>('A' - 1 + ((r.rest >> (24 + 5 * (14 - k))) & 31));
        for (auto written = static_cast<std::uint32_t>(r.rest & 0x7fff); written != 0;
             written &= written - 1)
            p.blanks |= std::uint16_t(1u << (14 - __builtin_ctz(written)));
    }
    return plays;
}

core::Move Finder::toMove(const Play& play) {
    core::Move m;
    for (int i = 0; i < play.length; ++i) {
        const char c = play.letters[i];
        const bool blank = (play.blanks >> i) & 1;
        m.word += QLatin1Char(blank ? char(c - 'A' + 'a') : c);
        if ((play.newTiles >> i) & 1)
            m.tiles += QLatin1Char(blank ? '?' : c);
    }
    m.col = play.col;
    m.row = play.row;
    m.horizontal = play.horizontal;
    m.points = play.points;
    m.tilesLaid = play.tilesLaid;
    return m;
}

move::Candidate Finder::candidateOf(const Play& play) {
    move::Candidate c;
    c.word = play.rules.playerNamesBlanks ? toMove(play).word
                                          : QString::fromLatin1(play.letters.data(), play.length);
    c.start = {play.col, play.row};
    c.direction = play.horizontal ? game::Direction::horizontal() : game::Direction::vertical();
    return c;
}

QString laidTiles(const Play& play) {
    QStringList parts;
    for (int i = 0; i < play.length; ++i) {
        if (!((play.newTiles >> i) & 1))
            continue;
        const int col = play.horizontal ? play.col + i : play.col;
        const int row = play.horizontal ? play.row : play.row + i;
        const char c = play.letters[i];
        parts << QStringLiteral("%1%2=%3")
                     .arg(row - 1, 2, 10, QLatin1Char('0'))
                     .arg(col - 1, 2, 10, QLatin1Char('0'))
                     .arg(QLatin1Char((play.blanks >> i) & 1 ? char(c - 'A' + 'a') : c));
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace finder
