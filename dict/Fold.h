// The alphabet of the word lists: letters written as the capitals A–Z.
#pragma once

#include <QString>

namespace dict {

// `text` with every letter that has a plain Latin spelling written in the capitals of the word
// lists: accents dropped (é → E, Ç → C), ligatures spelled out (œ → OE, Æ → AE, ﬁ → FI), a → A.
// Every other character is kept as it is. Each character is folded on its own, so the folding
// of a prefix is a prefix of the folding of the whole text.
QString foldLetters(const QString& text);

} // namespace dict
