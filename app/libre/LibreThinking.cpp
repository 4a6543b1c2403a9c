// The computer's choice worked out on another thread.
#include "app/libre/LibreThinking.h"

#include <QtConcurrent/QtConcurrentRun>

namespace app {

LibreThinking::LibreThinking(QObject* parent) : QObject(parent) {
    connect(&m_watcher, &QFutureWatcherBase::finished, this, [this] {
        Then then = std::exchange(m_then, nullptr);
        const Result result = m_watcher.result();
        if (then && result)
            then(result->first, result->second);
    });
}

LibreThinking::~LibreThinking() {
    m_watcher.disconnect(this);
    m_watcher.waitForFinished();
}

void LibreThinking::think(const libre::Game& game, std::shared_ptr<const dict::Lexicon> lexicon,
                          Then then) {
    cancel();
    libre::Game::Thinking thinking = game.computerThinking();
    m_then = std::move(then);
    m_watcher.setFuture(QtConcurrent::run(
        [thinking = std::move(thinking), lexicon = std::move(lexicon)]() mutable -> Result {
            const libre::Choice choice = thinking.computer.choose(thinking.situation);
            return std::pair{choice, thinking.computer};
        }));
}

void LibreThinking::cancel() {
    m_then = nullptr;
}

} // namespace app
