// What the main window asks of the window of each way of playing it opens from its table of
// modes (app/classic/Modes.h), and where such a window stands on the screen.
#pragma once

#include "dict/Lexicon.h"

#include <QFuture>
#include <QString>

#include <memory>

class QWidget;

namespace app {

class ModeWindow {
  public:
    using LexiconFuture = QFuture<std::shared_ptr<const dict::Lexicon>>;
    virtual ~ModeWindow() = default;
    // Another word list is in use (`name`, empty for the game's own): the next game takes it, a
    // game under way keeps the one it began with to its end.
    virtual void useWordList(LexiconFuture words, const QString& name) = 0;
    // Each time the window is opened: the game left unfinished is offered again, else a new one
    // is asked for; nothing while a game is on, nor in a window without games.
    virtual void offerResumeOrStart() {}
};

// Keeps `window`'s place under `key`/geometry in the settings: restored when kept (else over
// `near`, a little down and right), whole on the screen either way, and saved whenever it closes.
void placeWindow(QWidget* window, const QString& key, const QWidget* near);

} // namespace app
