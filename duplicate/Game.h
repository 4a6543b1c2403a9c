// A duplicate game under club rules: the bag (numbered, or the draws of a real game given turn
// by turn), the draws and their rejections, the player's answer judged, the top laid, the
// totals and the end. No widgets: the window and the scenario runner drive the same object.
#pragma once

#include "core/Board.h"
#include "core/Judgement.h"
#include "core/Notation.h"
#include "core/Tiles.h"
#include "dict/Lexicon.h"
#include "duplicate/Clock.h"
#include "duplicate/Tiles.h"
#include "finder/Finder.h"
#include "move/Evaluate.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace duplicate {

// The player's answer to one turn.
struct Answer {
    bool given = false; // false: nothing entered (the time ran out)
    QString word;       // as submitted
    QString coordinate;
    bool legal = false;
    int points = 0;
    int tilesLaid = 0;
    qint64 ms = 0; // time taken
};

// One turn as it went.
struct Turn {
    int number = 0;
    QStringList rejected; // draws sent back before this one, each sorted
    QString draw;         // sorted A–Z, then blanks
    Answer answer;
    bool hasTop = false;
    core::Move top;
    QString topTiles; // the draw's tiles the top laid, "?" for a blank
    int ties = 0;     // moves with the top's points, the top included
    bool sevenPossible = false;
    QList<core::Move> best; // the turn's first moves, the top first (up to ten)
};

// What happened, in order: the lines the runner prints.
struct Event {
    enum class Kind { Started, Draw, Rejected, Refused, You, Top, NoTop, End };
    Event(Kind k = Kind::Started, int t = 0, QString s = {}) : kind(k), turn(t), text(s) {}

    Kind kind = Kind::Started;
    int turn = 0;
    QString text; // Started: "N" or "own"; Draw, Rejected: the sorted tiles
    Answer answer;
    core::Move top;
    int ties = 0;
    int score = 0;
    int topSum = 0;
    int percent = 100;

    QString line() const;
};

// 100 × part ÷ whole rounded to the nearest whole number, halves up; 100 when whole is 0.
int sharePercent(int part, int whole);

class Game : public QObject {
    Q_OBJECT
  public:
    enum class Phase { Idle, AwaitingDraw, Thinking, Over };
    enum class End { None, Tiles, NoMove, Rejections };
    // How a rejected draw goes back. Games dealt before the arbiter's way was adopted went on
    // under the first rule, and their records still replay under it.
    enum class DrawRule {
        Append = 1,   // the draw back at the end of the bag, the bag left in its order
        Reshuffle = 2 // every tile back, and a numbered game's bag shuffled again
    };
    // The last guard against a game that never finds a draw: rejections in a row.
    static constexpr int maxRejections(DrawRule rule) {
        return rule == DrawRule::Append ? 100 : 1000;
    }

    explicit Game(std::shared_ptr<const dict::Lexicon> lexicon, QObject* parent = nullptr);

    QList<Event> startNumbered(std::uint32_t number, DrawRule rule = DrawRule::Reshuffle);
    QList<Event> startOwn(DrawRule rule = DrawRule::Reshuffle);
    // A whole draw of a game of one's own draws; refused in a numbered game, while a draw waits
    // for its answer, or when it is not the turn's draw.
    QList<Event> offerDraw(QStringView tiles);

    // The move `word` at `coordinate` (as the player writes them) on this turn's board.
    core::Judgement judge(QStringView word, QStringView coordinate) const;
    core::Judgement judge(const move::Candidate& candidate) const;
    // The candidate a written move stands for, letters on the board in capitals; nothing for a
    // malformed coordinate.
    std::optional<move::Candidate> candidateOf(QStringView word, QStringView coordinate) const;

    // The player's answer ends the turn: the top is laid and the next draw comes. Only while
    // thinking (empty otherwise).
    QList<Event> submit(QStringView word, QStringView coordinate);
    QList<Event> submitNothing();

    // A recorded turn played again without the finder: its draw must be the one this game
    // deals (or, in a game of one's own draws, is given), its top a move of that draw worth its
    // points, its answer judged as recorded; then the top is laid and the answer counted. When
    // the turn does not fit, nothing changes and the French reason is returned (empty: it fit).
    QString replay(const Turn& turn);

    // The moves of the turn in the finder's order under club rules, found now unless given.
    const std::vector<finder::Play>& moves();
    // The moves found elsewhere (off the interface thread) for the position of `serial`.
    void provideMoves(int serial, std::vector<finder::Play> plays);
    // Whether the turn's moves are known (found, or given) without running the finder.
    bool movesKnown() const { return m_moves.has_value(); }
    // Changes at each draw: tells apart the positions moves are found for.
    int positionSerial() const { return m_serial; }
    // The board with the draw as the rack.
    move::Position position() const;

    // The clock: `secondsPerMove` (0: none) counted down by `ticks` while the player thinks.
    // When it runs out the move set by setEntry() is submitted if legal, else nothing.
    void setClock(TickSource* ticks, int secondsPerMove);
    void setEntry(const QString& word, const QString& coordinate);
    qint64 msLeft() const { return m_msLeft; }
    int secondsPerMove() const { return m_secondsPerMove; }

    Phase phase() const { return m_phase; }
    End end() const { return m_end; }
    bool isNumbered() const { return m_numbered; }
    DrawRule drawRule() const { return m_rule; }
    std::uint32_t number() const { return m_number; }
    int turn() const { return m_turn; } // in progress, or the last one once over
    QString draw() const { return m_draw; }
    QString kept() const { return m_kept; }
    QString bag() const { return m_bag; }
    QStringList rejectedSoFar() const { return m_rejected; }
    int score() const { return m_score; }
    int topSum() const { return m_topSum; }
    const game::Grid& board() const { return m_board.letters(); }
    const game::Grid& blanks() const { return m_board.blanks(); }
    const QList<Turn>& turns() const { return m_turns; }
    // Every move of the turn just ended, in the finder's order (none for a turn replayed from a
    // record): the best moves listed per word.
    const std::vector<finder::Play>& lastTurnMoves() const { return m_lastMoves; }
    // The board lines as the runner prints them: "." empty, a blank's letter in lower case.
    QStringList boardLines() const { return m_board.lines(); }

  signals:
    void clockChanged(qint64 msLeft);
    // The time ran out: the turn ended with these events.
    void timedOut(const QList<Event>& events);

  private:
    void reset();
    // A new turn's moves not yet found, its clock full and nothing entered.
    void freshTurn();
    void beginTurn(QList<Event>& events);
    void accept(QList<Event>& events);
    // The draw goes back to the bag; true when that was the last rejection allowed and the game
    // has ended.
    bool reject(QList<Event>& events);
    void finishTurn(Answer answer, QList<Event>& events);
    // Why the top of `turn` cannot be laid on this board from this draw (empty: it can); the
    // tiles it takes from the draw in `laid`.
    QString topMisfit(const Turn& turn, QString* laid) const;
    void closeTurn(Turn turn, const QString& laid, QList<Event>& events);
    void finish(End why, QList<Event>& events);
    void onTick(int ms);

    std::shared_ptr<const dict::Lexicon> m_lexicon;
    Phase m_phase = Phase::Idle;
    End m_end = End::None;
    bool m_numbered = false;
    std::uint32_t m_number = 0;
    DrawRule m_rule = DrawRule::Reshuffle;
    std::mt19937 m_twister; // a numbered game's generator, from its first shuffle to its end
    int m_turn = 0;
    QString m_bag;  // the tiles to draw, the front first
    QString m_kept; // the tiles kept from the last draw
    QString m_draw;
    QStringList m_rejected;
    int m_rejectedInARow = 0;
    core::Board m_board;
    int m_score = 0;
    int m_topSum = 0;
    QList<Turn> m_turns;

    int m_serial = 0;
    std::optional<std::vector<finder::Play>> m_moves;
    std::vector<finder::Play> m_lastMoves;

    QMetaObject::Connection m_tickConnection;
    int m_secondsPerMove = 0;
    qint64 m_msLeft = 0;
    qint64 m_msUsed = 0;
    QString m_entryWord;
    QString m_entryCoordinate;
};

} // namespace duplicate
