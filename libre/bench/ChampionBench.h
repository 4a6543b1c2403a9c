// The champion's part of libre_bench.
#pragma once

#include <QString>
#include <QStringList>

namespace libre {

// libre_bench uncertainty GAMES [FIRST_BAG]: static players' games; for each number of tiles in
// the bag, the mean and the standard deviation of the final spread less the estimate at that turn
// (spread and both leaves' values, from the side of the player to move).
int uncertaintyBench(const QStringList& args, const QString& gameDir);

// libre_bench endduel GAMES FIRST_BAG BUDGET_A [BUDGET_B]: the first turn with the bag empty of
// static players' games, played out to the end twice, the searches of the player to move and of
// the other on budgets A and B, then B and A: what the bigger budget gains.
int endDuelBench(const QStringList& args, const QString& gameDir);

} // namespace libre
