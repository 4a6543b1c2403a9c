// The rule of the word field JeVe: what typing may put into it.
#pragma once

#include <QString>

#include <optional>

namespace rack {

// Counted in UTF-16 units, like the field's own length.
inline constexpr qsizetype WordFieldMaxLength = 15;

struct WordFieldInput {
    QString text;
    int cursor = 0;
};

// The field's text after an edit by the player: `proposed` with every letter made a capital, a
// letter with an accent or a ligature written as the word lists write it (É gives E, Œ gives
// OE, by dict::foldLetters), and the cursor moved along when a letter widens (ß gives SS);
// nothing when the result would be longer than WordFieldMaxLength. Every other character
// passes as typed: the move checks the word. Text the program writes into the field must not
// go through here, it is never cut.
std::optional<WordFieldInput> wordFieldInput(const QString& proposed, int cursor);

} // namespace rack
