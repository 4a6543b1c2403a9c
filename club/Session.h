// A club session: the players, the turns, their answers and deadlines, the tops, the totals,
// gaps and ranks. Kept as a list of stored events; the state is what replaying them gives. The
// session knows nothing of sockets or databases: a command checks what is asked and answers the
// events to store (or an error); once they are stored, apply() makes them the state.
#pragma once

#include "club/Error.h"
#include "duplicate/Game.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace club {

// What a command answers: the events to store, in order, or an error with its French message.
struct Outcome {
    Error error = Error::None;
    QString message;
    QList<QJsonObject> events;
    bool ok() const { return error == Error::None; }
    static Outcome fail(Error e, QString message) { return {e, std::move(message), {}}; }
};

struct Settings {
    QString id;           // 8 characters A–Z, 0–9
    QString code;         // 6 digits
    QString title;        // 1..60 characters
    QString group;        // empty, or 1..40 characters
    bool own = false;     // a game of the arbiter's own draws
    quint32 number = 0;   // the numbered game otherwise
    int seconds = 180;    // per turn
    bool announce = true; // answers judged in their ack
    QString arbiterHash;  // of the key that created it
    QString gameText() const { return own ? QStringLiteral("own") : QString::number(number); }
};

struct Player {
    int number = 0;
    QString name;
    QString tokenHash;
};

struct PlayerAnswer {
    QString word;
    QString coord;
    bool legal = false;
    int points = 0;
    QString reason; // French, empty when legal
    qint64 at = 0;  // ms since the epoch, the server's clock
    bool slip = false;
};

struct TopMove {
    int points = 0;
    QString word; // a blank's letter in lower case
    QString coord;
    int ways = 0;
};

struct TurnState {
    int number = 0;
    QString draw;
    QString kept;
    QStringList rejected;
    QStringList board; // before the turn's top
    qint64 deadline = 0;
    bool closed = false;
    std::optional<TopMove> top; // once closed; none when the draw had no move
    std::map<int, PlayerAnswer> answers;
};

struct RankEntry {
    int rank = 0;
    int player = 0;
    QString name;
    int total = 0;
    int gap = 0;
};

// Equal totals share a rank (1, 1, 3); listed by total, then in player order.
QList<RankEntry> rankTotals(QList<RankEntry> entries, int topsTotal);

// The first `created` event of a session.
QJsonObject createdEvent(const Settings& settings, qint64 now);

class Session {
  public:
    enum class Phase { Waiting, Open, Closed, Ended };

    // A session from its `created` event, on the word graph in use; null when the event is not
    // one.
    static std::unique_ptr<Session> fromCreated(const QJsonObject& created,
                                                std::shared_ptr<const dict::Lexicon> lexicon);

    // The commands. `now` is the server's clock in ms since the epoch.
    Outcome join(const QString& name, const QString& tokenHash, qint64 now) const;
    Outcome open(qint64 now) const; // start, next
    Outcome draw(const QString& letters, qint64 now) const;
    Outcome answer(int player, int turn, const QString& word, const QString& coord, qint64 now,
                   bool slip) const;
    // The turn under way ends (the bell, or its deadline); the game's last top also ends the
    // session.
    Outcome close(qint64 now);
    Outcome end(qint64 now) const;

    // Makes a stored event the state (live, or replayed from the database).
    void apply(const QJsonObject& event);

    const Settings& settings() const { return m_settings; }
    Phase phase() const { return m_phase; }
    bool started() const { return !m_turns.empty() || m_phase == Phase::Ended; }
    const std::vector<Player>& players() const { return m_players; }
    const Player* playerByToken(const QString& tokenHash) const;
    const Player* player(int number) const;
    // The turn under way or the last one; null before the first.
    const TurnState* currentTurn() const { return m_turns.empty() ? nullptr : &m_turns.back(); }
    const std::vector<TurnState>& turns() const { return m_turns; }
    qint64 deadline() const { return m_phase == Phase::Open ? m_turns.back().deadline : 0; }
    // Whether the game has a draw for `next` (a numbered game), or waits for one (own).
    bool gameOver() const { return m_game.phase() == duplicate::Game::Phase::Over; }
    int eventCount() const { return m_events; }

    // The ranking after the first `turns` ended turns (all of them: -1).
    QList<RankEntry> ranking(int turns = -1) const;
    int topsTotal(int turns = -1) const;

    // The contract's messages.
    QJsonObject turnMessage() const;
    QJsonObject topMessage(const TurnState& turn) const;
    QJsonObject endedMessage() const;
    QJsonObject results() const;
    QByteArray resultsCsv() const;

    // The finder's moves of the turn under way, found elsewhere: see duplicate::Game.
    duplicate::Game& game() { return m_game; }

  private:
    Session(const Settings& settings, std::shared_ptr<const dict::Lexicon> lexicon);
    QString judgeReason(const QString& word, const QString& coord, bool* legal, int* points) const;
    void openTurn(qint64 deadline);

    Settings m_settings;
    std::shared_ptr<const dict::Lexicon> m_lexicon;
    duplicate::Game m_game;
    Phase m_phase = Phase::Waiting;
    std::vector<Player> m_players;
    std::vector<TurnState> m_turns;
    int m_events = 0;
};

// The results' ranking as CSV: `;` between fields, a header line.
QByteArray rankingCsv(const QJsonArray& ranking, bool withSession);

} // namespace club
