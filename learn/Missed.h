// The words a game showed the player and the player did not find: what goes into the card box of
// missed words after a duplicate turn or a turn against the computer.
#pragma once

#include "duplicate/Game.h"
#include "learn/Cards.h"
#include "libre/Game.h"
#include "libre/Record.h"
#include "study/Searches.h"

#include <optional>
#include <vector>

namespace learn {

// The board's letters a move took: its word less the tiles it laid (a blank already on the board
// in lower case).
QString boardLettersOf(const core::Move& move);

// The words a move teaches: its own, and when it laid all seven tiles every other word of the
// same letters (the same board letters taken).
std::vector<Missed> wordsOf(const core::Move& move, const QString& draw,
                            const study::Searches& searches, const QString& source, qint64 when);

// Turn `index` of a duplicate game: the top when the player's answer scored less (and every
// word of its letters for a seven-tile top), and the word of a refused answer that the list does
// not hold.
std::vector<Missed> missedInDuplicate(const QList<duplicate::Turn>& turns, qsizetype index,
                                      const study::Searches& searches, qint64 when);

// The word typed when the list refused it (the move's own word, folded as the entry folds it).
std::optional<Missed> refusedWord(const QString& typed, const QString& draw,
                                  const study::Searches& searches, const QString& source,
                                  qint64 when);

// A person's turn against the computer: the expert's choice from the position it was played in
// (`before`, the person to play), when the person played another word or none.
std::vector<Missed> missedInLibre(const libre::Game& before, const libre::Turn& played,
                                  const study::Searches& searches, qint64 when);

// Every person's turn of a recorded game, the game dealt again and replayed turn by turn.
std::vector<Missed> missedInLibreRecord(const libre::Record& record,
                                        std::shared_ptr<const dict::Lexicon> lexicon,
                                        std::shared_ptr<const libre::Leaves> leaves,
                                        const study::Searches& searches, qint64 when);

// The question a missed word's card asks, and the sentence that recalls it.
QString questionOf(const Missed& m);
// « vous aviez manqué GLOMERIS avec E+GLMOR? »
QString recallOf(const Missed& m);
// Whether `typed` answers the card: the word itself, or a word of the list of the same letters;
// for a refused word, the player saying it is none.
bool answers(const Missed& m, const QString& typed, const study::Searches& searches);

} // namespace learn
