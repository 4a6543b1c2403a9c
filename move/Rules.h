// Which rules a move is judged by: the game's own, or the clubs' (duplicate and tournaments).
#pragma once

#include <cstdint>

namespace move {

// The game's own rules are the classic window's: premiums count under every tile of a word, the
// rack decides which tiles are blanks, and every run a move touches is checked. Club rules:
// premiums only under the tiles laid by the move, the player says which new tiles are blanks
// (lower-case letters in the candidate's word), only the main word and the cross-word of each new
// tile are checked, and seven tiles laid add 50 points.
struct Rules {
    enum class Set : std::uint8_t { Own, Club };
    Set set = Set::Own;

    static constexpr Rules own() { return {Set::Own}; }
    static constexpr Rules club() { return {Set::Club}; }
    constexpr bool isClub() const { return set == Set::Club; }
    constexpr bool operator==(const Rules&) const = default;
};

} // namespace move
