// The word lists the tests play with: the small list of the scenarios (a few hundred words, in
// the repository) and the game's own list (built from the real word list with the game).
#pragma once

#include <QString>

namespace testing_support {

inline QString fixtureOs() {
    return QStringLiteral(BRIVANE_FIXTURE_OS);
}
inline QString gameOs() {
    return QStringLiteral(BRIVANE_GAME_OS);
}

} // namespace testing_support
