// The fast engine's part of libre_bench: static players' self-play, timed.
#pragma once

#include "dict/Lexicon.h"
#include "libre/Leaves.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace libre {

// The game folder's word list and leave values; nothing, the reason printed, when either fails.
struct GameFolder {
    std::shared_ptr<const dict::Lexicon> lexicon;
    std::shared_ptr<const Leaves> leaves;
};
std::optional<GameFolder> loadGameFolder(const QString& gameDir);

// `args`: the program's arguments, "static" second.
int fastBench(const QStringList& args, const QString& gameDir);
// libre_bench versus GAMES LEVEL FIRST_BAG LEAVES_A LEAVES_B [THREADS]: one level against itself,
// each side with its own leave values, through the game itself, seats alternated.
int versusBench(const QStringList& args, const QString& gameDir);
// libre_bench endgame GAMES [FIRST_BAG] [BUDGET]: the exact end-game search on the first turn with
// the bag empty of static players' games: how often it finishes within its budget, how long.
int endgameBench(const QStringList& args, const QString& gameDir);

} // namespace libre
