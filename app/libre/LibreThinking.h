// The computer's choice worked out on another thread, so that the window stays alive while a
// level that looks ahead thinks; the game itself is only touched on the interface thread.
#pragma once

#include "libre/Game.h"

#include <QFutureWatcher>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace app {

class LibreThinking : public QObject {
    Q_OBJECT
  public:
    using Then = std::function<void(const libre::Choice&, const libre::Computer& after)>;

    explicit LibreThinking(QObject* parent = nullptr);
    ~LibreThinking() override; // waits for the choice under way

    // Works out the choice of the computer to play in `game` (the word graph kept alive
    // meanwhile), then hands it to `then` on this thread, unless cancelled first.
    void think(const libre::Game& game, std::shared_ptr<const dict::Lexicon> lexicon, Then then);
    // The choice under way is dropped (« Annuler », a new game).
    void cancel();
    // A choice is being worked out, or waits to be handed over.
    bool busy() const { return m_then != nullptr; }

  private:
    using Result = std::optional<std::pair<libre::Choice, libre::Computer>>;
    QFutureWatcher<Result> m_watcher;
    Then m_then;
};

} // namespace app
