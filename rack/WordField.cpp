// The rule of the word field JeVe: capitals of the word lists, at most fifteen typed units.
#include "rack/WordField.h"

#include "dict/Fold.h"

#include <algorithm>

namespace rack {

namespace {

// Capitals, with every letter the word lists spell otherwise folded as they fold it.
QString fieldText(const QString& typed) {
    return dict::foldLetters(typed.toUpper());
}

} // namespace

std::optional<WordFieldInput> wordFieldInput(const QString& proposed, int cursor) {
    QString text = fieldText(proposed);
    if (text.size() > WordFieldMaxLength)
        return std::nullopt;
    // Both steps map each character on its own, so the prefix tells where the cursor went.
    const auto before = proposed.first(std::clamp<qsizetype>(cursor, 0, proposed.size()));
    return WordFieldInput{std::move(text), int(fieldText(before).size())};
}

} // namespace rack
