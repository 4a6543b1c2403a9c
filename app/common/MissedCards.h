// The words the player missed in a game, put into the card box of the list in use, unless the
// player turned that off.
#pragma once

#include "learn/Missed.h"

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace app {

// The setting (« Vocabulaire », « Mots manqués »): on unless turned off.
bool missedCardsOn();
void setMissedCardsOn(bool on);

// Adds `missed` to the cards of list `list` (empty: the game's own) under `dataFolder`, merged
// with what is on disk; the French reason of a failure, empty otherwise. Safe off the interface
// thread: one writer at a time.
QString addMissedCards(const QString& dataFolder, const QString& list,
                       const std::vector<learn::Missed>& missed);

// When the setting is on: `find` run off the interface thread (it may ask the expert), its words
// added as above; a failure said once in `window`, which must outlive nothing: the result is
// dropped when the window goes first. `find` must hold copies only.
void addMissedCardsLater(QWidget* window, const QString& dataFolder, const QString& list,
                         std::function<std::vector<learn::Missed>()> find);

} // namespace app
