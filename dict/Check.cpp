// The played word check against the dictionary files.
#include "dict/Check.h"

#include "dict/WordList.h"

namespace dict {

const QString MissingDictionary = QStringLiteral("Il vous manque un dictionnaire, VERIFIEZ!!!");
const QString UnknownWord = QStringLiteral("Le Mot entré n'existe pas!..");

void CheckWord(game::Context& c) {
    switch (checkPlayedWord(FileWordList(c.s.WordFolder), c.s.JeVe)) {
    case Lookup::Found:
        return;
    case Lookup::Missing:
        // The move goes on unchecked: the player is only warned.
        c.dialogs.message(MissingDictionary);
        return;
    case Lookup::NotFound:
        c.dialogs.message(UnknownWord);
        c.s.JeVe2.clear();
        c.s.JeVe.clear();
        c.s.JeVeInt.clear();
        c.s.WordLen = 0;
        return;
    }
}

} // namespace dict
