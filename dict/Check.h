// The texts of the played word's check against the dictionary.
#pragma once

#include <QString>

namespace dict {

extern const QString MissingDictionary;
extern const QString UnknownWord;

} // namespace dict
