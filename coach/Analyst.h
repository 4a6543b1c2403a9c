// Feeds the coach as the game goes: the finder runs off the interface thread for each position
// the player faces, and the game's events reach the coach in the order they happened, each once
// the moves it needs are known.
#pragma once

#include "coach/Coach.h"
#include "dict/Lexicon.h"
#include "move/Evaluate.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>

#include <deque>
#include <map>
#include <memory>
#include <optional>

namespace coach {

class Analyst : public QObject {
    Q_OBJECT
  public:
    // Starts building the word graph from `osFolder` at once, off the interface thread.
    Analyst(Coach& coach, const QString& osFolder, QObject* parent = nullptr);
    ~Analyst() override;

    // The position the player now faces, with the tiles still unseen and the rack tiles the
    // player sees (none: the whole rack shows).
    void positionNow(const move::Position& position, const TileCounts& unseen,
                     const std::optional<QString>& shownRack = std::nullopt);
    // Events of the game, in the order they happen.
    void moveCommitted(const core::Move& played, const QString& tiles);
    void gameEnded(GameEnd how, int score);
    void newGame();

    // The word lists, built once off the interface thread; null when they cannot be read.
    QFuture<std::shared_ptr<const dict::Lexicon>> lexicon() const { return m_lexicon; }

    // Waits until every event has reached the coach (the scenario runner prints only then).
    void settle();
    bool settled() const { return m_queue.empty(); }
    // Milliseconds from the last position's arrival to the coach knowing its moves.
    double lastLatencyMs() const { return m_lastLatencyMs; }

  signals:
    // The coach has changed: its window may redraw.
    void changed();

  private:
    struct Event {
        enum Kind { Position, Played, Ended, NewGame } kind = Position;
        int position = 0; // the position whose moves the event needs
        TileCounts unseen{};
        std::optional<QString> shown;
        core::Move played;
        QString tiles;
        QString rack; // the whole rack of the position played from
        GameEnd how = GameEnd::Unfinished;
        int score = 0;
    };
    struct Job {
        QFuture<std::shared_ptr<const QList<core::Move>>> future;
        std::unique_ptr<QFutureWatcher<std::shared_ptr<const QList<core::Move>>>> watcher;
        qint64 startedNs = 0;
    };

    void process();
    void dropUnneeded();
    bool needs(int position) const;

    Coach& m_coach;
    QThreadPool m_pool; // finder runs, apart from the graph's build
    QFuture<std::shared_ptr<const dict::Lexicon>> m_lexicon;
    std::deque<Event> m_queue;
    std::map<int, Job> m_jobs;
    int m_position = 0; // the position the player faces
    QString m_rack;     // its whole rack
    double m_lastLatencyMs = 0;
};

} // namespace coach
