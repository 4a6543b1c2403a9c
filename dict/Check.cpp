// The played word and cross-word checks against the dictionary files.
#include "dict/Check.h"

#include "dict/Lookup.h"

namespace dict {

namespace {

const QString MissingDictionary = QStringLiteral("Il vous manque un dictionnaire, VERIFIEZ!!!");

} // namespace

void CheckWord(game::Context& c) {
    const QString word = c.s.JeVe;
    if (dictionaryFileName(word.size()).isEmpty())
        return;
    switch (lookupWord(word)) {
    case Lookup::Found:
        return;
    case Lookup::Missing:
        // The move goes on unchecked: the player is only warned.
        c.dialogs.message(MissingDictionary);
        return;
    case Lookup::NotFound:
        c.dialogs.message(QStringLiteral("Le Mot entré n'existe pas!.."));
        c.s.JeVe2.clear();
        c.s.JeVe.clear();
        c.s.JeVeInt.clear();
        c.s.WordLen = 0;
        return;
    }
}

void CheckCrossWord(game::Context& c) {
    c.s.CrossWordMissing = 0;
    const QString word = c.s.CrossText;
    if (dictionaryFileName(word.size()).isEmpty())
        return;
    switch (lookupWord(word)) {
    case Lookup::Found:
        return;
    case Lookup::Missing:
        // Without the file no cross-word can be judged, so the game stops.
        c.dialogs.message(MissingDictionary);
        c.dialogs.closeMainWindow();
        return;
    case Lookup::NotFound:
        c.s.CrossWordMissing = 1;
        return;
    }
}

} // namespace dict
