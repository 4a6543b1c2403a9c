// The alphabet of the word lists: letters written as the capitals A–Z.
#include "dict/Fold.h"

#include <QStringView>

namespace dict {

namespace {

bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The capitals a letter stands for, or nothing when it has no plain Latin spelling.
QString foldedLetter(QStringView letter) {
    // These ligatures have no decomposition, so they are spelled out by hand.
    if (letter == u"œ" || letter == u"Œ")
        return QStringLiteral("OE");
    if (letter == u"æ" || letter == u"Æ")
        return QStringLiteral("AE");
    QString folded;
    for (const QChar c : letter.toString().normalized(QString::NormalizationForm_KD)) {
        if (c.isMark())
            continue; // an accent split off by the decomposition
        if (!isAsciiLetter(c))
            return {};
        folded += c.toUpper();
    }
    return folded;
}

} // namespace

QString foldLetters(const QString& text) {
    QString out;
    out.reserve(text.size());
    bool afterFolded = false;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView unit = QStringView(text).sliced(i, n);
        const char32_t code = n == 2 ? QChar::surrogateToUcs4(unit[0], unit[1]) : unit[0].unicode();
        i += n;
        // An accent typed apart from its letter belongs to the letter just folded.
        if (afterFolded && QChar::isMark(code))
            continue;
        const QString folded = QChar::isLetter(code) ? foldedLetter(unit) : QString();
        afterFolded = !folded.isEmpty();
        out += afterFolded ? folded : unit.toString();
    }
    return out;
}

} // namespace dict
