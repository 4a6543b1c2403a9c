// Which rules a move is judged by, as a value: each field says one thing the game's own rules
// (the classic window's) and the clubs' rules (duplicate, « Partie libre », tournaments) do
// differently. The evaluation and the finder read the fields; nothing asks which set it is.
#pragma once

namespace move {

// One bit a field: a found move keeps the rules it was found under, and there are many.
struct Rules {
    // Letter and word premiums count under every tile of a word, the old ones too; otherwise only
    // under the tiles the move lays, an old tile scoring its face value.
    bool premiumsUnderOldTiles : 1 = true;
    // The player names the blanks (a lower-case letter on a new square); otherwise the rack does
    // (a blank wherever the rest of the rack lacks the letter).
    bool playerNamesBlanks : 1 = false;
    // Every run across the word is checked and scored, those through its old tiles too; otherwise
    // only the run through each new tile.
    bool checkEveryRun : 1 = true;
    // The centre is a double-word square like any other; otherwise it is a plain square and the
    // first word is doubled whole.
    bool centreIsDoubleWord : 1 = false;
    // Word premiums multiply; otherwise they follow the classic window's steps (a double after
    // two doubles or after a triple adds nothing, nor a triple after a double or three triples).
    bool wordPremiumsMultiply : 1 = false;
    // The bonus goes to seven tiles laid; otherwise to a move that empties the rack.
    bool bonusForSevenTiles : 1 = false;

    static constexpr Rules own() { return {}; }
    static constexpr Rules club() { return {false, true, false, true, true, true}; }
    constexpr bool operator==(const Rules&) const = default;
};

} // namespace move
