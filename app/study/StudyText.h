// Small texts and field habits the parts of the window « Vocabulaire » share.
#pragma once

#include "dict/Fold.h"
#include "study/Searches.h"

#include <QLineEdit>
#include <QString>

#include <algorithm>
#include <string>

namespace app::study_view {

inline QString qs(const std::string& s) {
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

inline QString lettersText(study::LetterSet set) {
    return set ? qs(study::lettersOf(set)) : QStringLiteral("aucune");
}

inline QString countText(std::size_t n) {
    return n == 1 ? QStringLiteral("1 mot") : QStringLiteral("%1 mots").arg(n);
}

// The draw's tiles spaced out, a blank shown as `?`.
inline QString tilesText(const std::string& draw) {
    QString t;
    for (char c : draw) {
        if (!t.isEmpty())
            t += u' ';
        t += QLatin1Char(c);
    }
    return t;
}

// Folds what the player types as the word field does, the cursor kept in place.
inline void foldField(QLineEdit* field) {
    const QString folded = dict::foldLetters(field->text()).toUpper();
    if (folded != field->text()) {
        const int back = int(field->text().size()) - field->cursorPosition();
        field->setText(folded);
        field->setCursorPosition(std::max(0, int(folded.size()) - back));
    }
}

} // namespace app::study_view
