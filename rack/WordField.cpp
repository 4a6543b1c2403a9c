// The rule of the word field JeVe: capitals only, at most fifteen typed units.
#include "rack/WordField.h"

#include <algorithm>

namespace rack {

std::optional<WordFieldInput> wordFieldInput(const QString& proposed, int cursor) {
    QString text = proposed.toUpper();
    if (text.size() > WordFieldMaxLength)
        return std::nullopt;
    // Upper-casing maps each character on its own, so the prefix tells where the cursor went.
    const auto before = proposed.first(std::clamp<qsizetype>(cursor, 0, proposed.size()));
    return WordFieldInput{std::move(text), int(before.toUpper().size())};
}

} // namespace rack
