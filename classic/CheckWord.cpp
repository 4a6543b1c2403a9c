// The played word check against the dictionary files.
#include "classic/CheckWord.h"

#include "dict/Check.h"
#include "dict/WordList.h"

namespace classic {

void CheckWord(Context& c) {
    switch (dict::checkPlayedWord(dict::FileWordList(c.s.WordFolder), c.s.JeVe)) {
    case dict::Lookup::Found:
        return;
    case dict::Lookup::Missing:
        // The move goes on unchecked: the player is only warned.
        c.dialogs.message(dict::MissingDictionary);
        return;
    case dict::Lookup::NotFound:
        c.dialogs.message(dict::UnknownWord);
        c.s.JeVe2.clear();
        c.s.JeVe.clear();
        c.s.JeVeInt.clear();
        c.s.WordLen = 0;
        return;
    }
}

} // namespace classic
