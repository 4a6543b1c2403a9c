// The entry of a move in the windows of the club-rules games (duplicate, « Partie libre »): keys
// at the arrow, a click to place or turn it, the move typed in words with its preview on the
// board, tiles dragged from the rack, "?" or a lower-case letter for a blank, the points or the
// refusal shown live. The window gives it its controls and what it needs of its game, and routes
// its events here.
#pragma once

#include "app/common/BoardView.h"
#include "app/common/RackView.h"
#include "app/common/TileDrag.h"
#include "core/Entry.h"
#include "core/Judgement.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QKeyEvent;
class QLabel;
class QLineEdit;

namespace app {

class MoveEntry {
  public:
    // What the entry asks of the window's game.
    struct Game {
        // Whether the player may enter a move now.
        std::function<bool()> open;
        std::function<core::Judgement(const QString& word, const QString& coordinate)> judge;
        std::function<std::optional<move::Candidate>(const QString& word,
                                                     const QString& coordinate)>
            candidateOf;
        std::function<game::Grid()> board;
        // The tiles laid give way to a move typed in words (whenever the field is edited).
        std::function<void(core::Entry& entry)> toWords;
        // "12 points".
        std::function<QString(int points)> pointsText;
        // The move as it stands, each time it changes (may be empty).
        std::function<void(const QString& word, const QString& coordinate)> entered;
        // Marks on the board (the last move) go while a move is entered.
        bool clearsMarks = false;
        // True when the window has shown the entry its own way this time (may be empty).
        std::function<bool()> showsItself;
    };

    void attach(BoardView* board, RackView* rack, QLineEdit* field, QLabel* judgement, Game game);
    // Another field of the window, whose keys are its own.
    void setOtherField(QWidget* field) { m_otherField = field; }

    core::Entry& entry() { return m_entry; }
    const core::Entry& entry() const { return m_entry; }
    // The move field's text in its two parts, the word and the coordinate.
    QStringList written() const;

    // A new turn: `tiles` on the rack, nothing laid, typed or written.
    void newTurn(const game::Grid& board, const QString& tiles);
    // The turn is over: nothing to enter until the next one.
    void endTurn(const game::Grid& board);
    void clearTypedKeys() { m_typedKeys.clear(); }
    // A move in words put in the field, as if typed there.
    void setWritten(const QString& text);
    bool blankNext() const { return m_blankNext; }
    bool fieldDriven() const { return m_fieldDriven; }

    // The events the window routes here.
    void boardPressed(game::Square q, TileDrag* drag);
    void dragged(TileDrag::Change change);
    void fieldEdited();
    // A key the window received (Enter aside): true when the entry took it.
    bool keyPressed(QKeyEvent* event);

    // Shows the entry as it stands: the tiles laid, the arrow, the rack, the move in words, its
    // judgement.
    void refresh();

  private:
    void typeLetter(QChar letter);
    // Keys typed on the board become the move in words once a space or a number says a
    // coordinate follows: "PAIES H4" goes to H4, not where the arrow waits.
    void switchToWords(const QString& more);
    void showPreview();
    void entered(const QString& word, const QString& coordinate);

    core::Entry m_entry;
    Game m_game;
    BoardView* m_board = nullptr;
    RackView* m_rack = nullptr;
    QLineEdit* m_field = nullptr;
    QLabel* m_judgement = nullptr;
    QWidget* m_otherField = nullptr;
    bool m_blankNext = false; // "?" typed, or a blank dropped: the next letter is a blank's
    QString m_typedKeys;      // the keys typed on the board since the arrow was placed
    bool m_fieldDriven = false;
};

} // namespace app
