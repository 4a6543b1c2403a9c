// What the rules need from the outside world: boxes, pictures, the desktop.
#pragma once

#include <QPoint>
#include <QString>

#include <optional>

#include "classic/GameState.h"

namespace classic {

// Modal boxes and window-level requests; the form shows them, tests script them.
class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // Plain box with one OK button, centred.
    virtual void message(const QString& text) = 0;
    // Question box "&Oui"/"&Non"; topLeft empty means centred. True for "Oui".
    virtual bool ask(const QString& text, std::optional<QPoint> topLeft) = 0;
    // Close the main window, which ends the program once the current handler returns.
    virtual void closeMainWindow() = 0;
    // Hand a local file path or a web address to the desktop; false when it cannot be opened.
    virtual bool openPage(const QString& target) = 0;
};

// The pictures the rules change: the board picture and the seven rack slots.
class Pictures {
  public:
    virtual ~Pictures() = default;
    // Copy tile picture `tileIndex` (0 blank, 1..26 A..Z) opaquely onto square (col, row).
    virtual void paintTile(int col, int row, int tileIndex) = 0;
    // Rack slot 1..7 shows the bank picture of `tileIndex`.
    virtual void setSlotTile(int slot, int tileIndex) = 0;
    // Rack slot 1..7 shows the empty-slot picture read from "00.bmp"; an error text on failure.
    virtual QString setSlotEmpty(int slot) = 0;
    // Reload the empty board picture from "BrivanGrille.bmp"; an error text on failure.
    virtual QString reloadBoard() = 0;
    // Called before the rack slots are redrawn (a raised tile is set down first).
    virtual void settleRack() {}
};

// A move as it was committed, for whoever follows the game (the coach).
struct CommittedMove {
    QString word; // capitals, the letter of a blank (laid now or before) in lower case
    int col = 0;
    int row = 0;
    bool horizontal = true;
    int points = 0;
    QString tiles; // taken from the rack, "?" for a blank
};

// What happens to the game, told as it happens; the rules never wait for an answer.
class GameEvents {
  public:
    virtual ~GameEvents() = default;
    // A move is laid and scored; told before the rack is refilled (which may end the game).
    virtual void moveCommitted(const CommittedMove& move) = 0;
    // The game is over: the bag is empty, or the stop button ended it (its score saved or not).
    virtual void gameEnded(bool byStop) = 0;
    // NewGame has dealt a fresh game.
    virtual void newGameStarted() = 0;
};

// Everything a rule routine works on.
struct Context {
    GameState& s;
    Dialogs& dialogs;
    Pictures& pictures;
    GameEvents* events = nullptr; // none in most tests
};

} // namespace classic
