// Start-up, the bag and the rack draw, the end of the game and the score file.
#pragma once

#include "classic/Ports.h"

namespace classic {

// Start-up sequence run on the window's first activation.
void StartUp(Context& c, const QString& currentDir);
// Reset the per-game state, shuffle the bag and deal the first rack.
void NewGame(Context& c);
// Draw what the rack lacks from the bag, then RefreshRack.
void RackRefill(Context& c);
// Redraw the rack slots from the rack text and sort it; ends the game when the bag is empty.
void RefreshRack(Context& c);
// Stop button: score question, optional save, new-game question.
void SpeedButton1Click(Context& c);
// Reload the empty board, clear the score lines and deal a new game; false when the board
// picture cannot be read (the error has been shown and nothing changed).
bool StartAnotherGame(Context& c);

// Rack slots drawn from the rack text for a DrawIndex after a refill: 7 while the bag holds 7
// or more, then one per tile left; 0 once the bag is empty.
int slotsShown(int drawIndex);
// The rack letters in alphabetical order, "?" first, duplicates kept.
QString sortRackText(const QString& rack);
// Append `score` as a last line of the score file, rewriting it whole and atomically. Only a
// regular file of at most ScoreFileMaxBytes is read. Returns the text of the error box, or an
// empty string on success; on failure the file is as it was.
QString appendScore(const QString& path, int score);

// Far above any real score file (a line per saved game), small enough to read at once.
inline constexpr qint64 ScoreFileMaxBytes = 16 << 20;

inline const QString ScoreFileName = QStringLiteral("Scores.txt");
inline constexpr QPoint EndQuestionPlace{768, 365};

} // namespace classic
