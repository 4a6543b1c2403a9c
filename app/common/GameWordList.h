// The word list of a window's games: the list the game under way began with, judged by it to its
// end, and the list in use waiting for the next game.
#pragma once

#include "dict/Lexicon.h"

#include <QFuture>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace app {

// The folder of the word list `name`: the game folder's own (an empty name) or one the player
// imported under `dataFolder`.
QString wordListFolder(const QString& name, const QString& dataFolder);

class GameWordList {
  public:
    using LexiconFuture = QFuture<std::shared_ptr<const dict::Lexicon>>;

    explicit GameWordList(LexiconFuture lexicon) : m_lexicon(std::move(lexicon)) {}
    // The word graph of the fourteen files in `osFolder`, built off the interface thread.
    static LexiconFuture build(const QString& osFolder);

    LexiconFuture& lexicon() { return m_lexicon; }
    const LexiconFuture& lexicon() const { return m_lexicon; }
    // The list's name, empty for the game's own.
    const QString& name() const { return m_name; }
    // Names the list the window was given.
    void setName(const QString& name) { m_name = name; }

    // Another list is in use: it waits for the next game.
    void offer(LexiconFuture lexicon, const QString& name);
    // The list waiting put to use; false when none waits.
    bool takeNext();
    // The list `name` a resumed game was played with put to use, the list in use waiting for the
    // next game; true when the list changed. When that list is gone the list stays, and `why`
    // says so.
    bool takeRecorded(const QString& name, const QString& dataFolder, QString* why);

  private:
    LexiconFuture m_lexicon;
    QString m_name;
    std::optional<std::pair<LexiconFuture, QString>> m_next;
};

} // namespace app
