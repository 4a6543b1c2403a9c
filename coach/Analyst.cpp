// The coach's finder runs and the ordered delivery of the game's events.
#include "coach/Analyst.h"

#include "finder/Finder.h"

#include <QElapsedTimer>
#include <QtConcurrent>

namespace coach {

namespace {

using MoveList = std::shared_ptr<const QList<core::Move>>;

// Counts from the first call, so only the difference between two values means anything.
qint64 nowNs() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.nsecsElapsed();
}

} // namespace

Analyst::Analyst(Coach& coach, const QString& osFolder, QObject* parent)
    : QObject(parent), m_coach(coach) {
    // One thread: finder runs go one after another. The lexicon loads on the global pool instead,
    // so a run that waits for it here does not hold a thread there.
    m_pool.setMaxThreadCount(1);
    m_lexicon = QtConcurrent::run([osFolder]() -> std::shared_ptr<const dict::Lexicon> {
        return dict::Lexicon::fromFolder(osFolder);
    });
}

Analyst::~Analyst() {
    // Nothing may outlive the coach it reports to: wait for the runs under way.
    for (auto& [id, job] : m_jobs)
        job.watcher->disconnect(this);
    m_pool.waitForDone();
    m_lexicon.waitForFinished();
}

void Analyst::positionNow(const move::Position& position, const TileCounts& unseen,
                          const std::optional<QString>& shownRack) {
    // Ids start at 1, which leaves 0 for events that need no position.
    const int id = ++m_position;
    m_rack = position.rack;
    Event e;
    e.kind = Event::Position;
    e.position = id;
    e.unseen = unseen;
    e.shown = shownRack;
    m_queue.push_back(e);

    Job job;
    job.startedNs = nowNs();
    // The run gets copies of the future and the position, so it touches no member from its thread.
    const auto lexicon = m_lexicon;
    job.future = QtConcurrent::run(&m_pool, [lexicon, position]() -> MoveList {
        const std::shared_ptr<const dict::Lexicon> words = lexicon.result();
        if (!words)
            return nullptr;
        auto moves = std::make_shared<QList<core::Move>>();
        for (const finder::Play& p : finder::Finder(*words).allMoves(position))
            moves->push_back(finder::Finder::toMove(p));
        return moves;
    });
    job.watcher = std::make_unique<QFutureWatcher<MoveList>>();
    // Connected before the future is set, so that a run already finished is still announced.
    connect(job.watcher.get(), &QFutureWatcherBase::finished, this, &Analyst::process);
    job.watcher->setFuture(job.future);
    m_jobs.emplace(id, std::move(job));
    dropUnneeded();
}

void Analyst::moveCommitted(const core::Move& played, const QString& tiles) {
    Event e;
    e.kind = Event::Played;
    e.position = m_position;
    e.played = played;
    e.tiles = tiles;
    // Copied now, because the next positionNow() may replace m_rack before this event is
    // delivered.
    e.rack = m_rack;
    m_queue.push_back(e);
    process();
}

void Analyst::gameEnded(GameEnd how, int score) {
    Event e;
    e.kind = Event::Ended;
    e.how = how;
    e.score = score;
    m_queue.push_back(e);
    process();
}

void Analyst::newGame() {
    Event e;
    e.kind = Event::NewGame;
    m_queue.push_back(e);
    process();
}

// A job is kept while its position is the current one or a queued event names it, so a Played
// event finds the moves its Position event used.
bool Analyst::needs(int position) const {
    if (position == m_position)
        return true;
    for (const Event& e : m_queue)
        if (e.position == position)
            return true;
    return false;
}

void Analyst::dropUnneeded() {
    // A position left behind before its moves came is of no more use: its result is dropped
    // (a run under way finishes on its own thread; nobody waits for it).
    for (auto it = m_jobs.begin(); it != m_jobs.end();) {
        if (needs(it->first)) {
            ++it;
            continue;
        }
        it->second.watcher->disconnect(this);
        it->second.future.cancel();
        // The watcher goes with the job; the future's shared state lives on until the run ends.
        it = m_jobs.erase(it);
    }
}

// Delivers from the front of the queue and stops at the first event whose run has not finished, so
// later ones wait behind it, even those that need no moves. If a move is committed while run 1 is
// under way, the queue holds Position 1 and Played 1, and both go out in one pass when the run
// ends.
void Analyst::process() {
    bool any = false;
    while (!m_queue.empty()) {
        Event& e = m_queue.front();
        MoveList moves;
        bool unavailable = false;
        if (e.kind == Event::Position || e.kind == Event::Played) {
            const auto job = m_jobs.find(e.position);
            if (job == m_jobs.end()) {
                unavailable = true;
            } else {
                if (!job->second.future.isFinished())
                    break;
                // Null when the lexicon could not be read.
                moves = job->second.future.result();
                unavailable = !moves;
                if (e.kind == Event::Position)
                    m_lastLatencyMs = (nowNs() - job->second.startedNs) / 1e6;
            }
        }
        switch (e.kind) {
        case Event::Position:
            m_coach.setUnseen(e.unseen);
            m_coach.setShownRack(e.shown);
            if (unavailable)
                m_coach.setPositionUnavailable();
            else
                m_coach.setPositionMoves(*moves);
            break;
        case Event::Played:
            // An empty list makes the coach take the played move as the best.
            m_coach.movePlayed(e.played, e.tiles, e.rack, moves ? *moves : QList<core::Move>());
            break;
        case Event::Ended:
            m_coach.gameEnded(e.how, e.score);
            break;
        case Event::NewGame:
            m_coach.newGame();
            break;
        }
        m_queue.pop_front();
        any = true;
        dropUnneeded();
    }
    // One signal for the whole pass, after the last delivery.
    if (any)
        emit changed();
}

// Blocks the calling thread. Once the front event's run is done, process() removes at least that
// event, so the loop ends. The watcher's later signal then finds the event gone and does no harm.
void Analyst::settle() {
    while (!m_queue.empty()) {
        const Event& e = m_queue.front();
        if (e.kind == Event::Position || e.kind == Event::Played) {
            const auto job = m_jobs.find(e.position);
            if (job != m_jobs.end())
                job->second.future.waitForFinished();
        }
        process();
    }
}

} // namespace coach
