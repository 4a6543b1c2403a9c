// The word field's rule against upper-casing and folding one character at a time.
#include "rack/WordField.h"

#include "dict/Fold.h"

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Expected {
    QString text;
    int cursor = 0;
};

// Each character (a surrogate pair as one) becomes its own upper case, folded as the word lists
// fold it (É to E, Œ to OE), a letter with the accents typed after it; the cursor stays after
// the same characters. A cursor inside a group (between the halves of a pair, or between a
// letter and its accents) stays within what the group became.
Expected model(const QString& proposed, int cursor) {
    const qsizetype at = std::clamp<qsizetype>(cursor, 0, proposed.size());
    Expected e;
    for (qsizetype i = 0; i < proposed.size();) {
        qsizetype n = proposed.at(i).isHighSurrogate() && i + 1 < proposed.size() &&
                              proposed.at(i + 1).isLowSurrogate()
                          ? 2
                          : 1;
        while (i + n < proposed.size() && proposed.at(i + n).isMark())
            ++n;
        const QString upper = dict::foldLetters(proposed.mid(i, n).toUpper());
        if (i + n <= at)
            e.cursor += int(upper.size());
        else if (i < at)
            e.cursor += int(std::min<qsizetype>(at - i, upper.size()));
        e.text += upper;
        i += n;
    }
    return e;
}

void check(const QString& proposed, int cursor) {
    const auto got = rack::wordFieldInput(proposed, cursor);
    const Expected e = model(proposed, cursor);
    // Refused exactly when the capitals would not fit.
    if (got.has_value() != (e.text.size() <= rack::WordFieldMaxLength))
        std::abort();
    if (!got)
        return;
    if (got->text != e.text || got->cursor != e.cursor || got->cursor < 0 ||
        got->cursor > got->text.size())
        std::abort();
    // Plain ASCII: only a..z change, to A..Z.
    bool ascii = true;
    QString plain = proposed;
    for (QChar& c : plain) {
        ascii = ascii && c.unicode() < 128;
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    }
    if (ascii && got->text != plain)
        std::abort();
    // The field runs the rule again on what it shows: it must stand.
    const auto again = rack::wordFieldInput(got->text, got->cursor);
    if (!again || again->text != got->text || again->cursor != got->cursor)
        std::abort();
}

} // namespace

// Input: one byte for the cursor (some before the text, some past it), then the text, read both
// as UTF-8 and as raw UTF-16 units (lone surrogates included, as a paste may bring them).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size == 0)
        return 0;
    const int cursor = int(bytes[0]) - 16;
    const char* text = reinterpret_cast<const char*>(bytes + 1);
    check(QString::fromUtf8(text, static_cast<qsizetype>(size - 1)), cursor);
    std::u16string units((size - 1) / 2, u'\0');
    std::memcpy(units.data(), text, units.size() * 2);
    check(QString::fromStdU16String(units), cursor);
    return 0;
}
