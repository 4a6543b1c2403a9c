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
    // Character by character, a surrogate pair as one: QString::toUpper() on the whole text keeps
    // a lone half of a pair or turns it into U+FFFD depending on what stands before it. A letter
    // goes with the accents typed after it (e + U+0301), so that it folds as one.
    const qsizetype at = std::clamp<qsizetype>(cursor, 0, proposed.size());
    WordFieldInput result;
    for (qsizetype i = 0; i < proposed.size();) {
        qsizetype n = proposed.at(i).isHighSurrogate() && i + 1 < proposed.size() &&
                              proposed.at(i + 1).isLowSurrogate()
                          ? 2
                          : 1;
        while (i + n < proposed.size() && proposed.at(i + n).isMark())
            ++n;
        const QString upper = fieldText(proposed.mid(i, n));
        result.text += upper;
        if (result.text.size() > WordFieldMaxLength)
            return std::nullopt;
        // The cursor stays after the same characters, however many units their capitals take.
        if (i + n <= at)
            result.cursor += int(upper.size());
        else if (i < at)
            result.cursor += int(std::min<qsizetype>(at - i, upper.size()));
        i += n;
    }
    return result;
}

} // namespace rack
