// The texts of the played word's check.
#include "dict/Check.h"

#include "dict/WordList.h"

namespace dict {

const QString MissingDictionary = QStringLiteral("Il vous manque un dictionnaire, VERIFIEZ!!!");
const QString UnknownWord = QStringLiteral("Le Mot entré n'existe pas!..");

} // namespace dict
