// A classic game under club rules between 2 to 4 seats, some played by the computer: the
// numbered bag, the racks, moves, passes and exchanges, the scores and the end. No widgets: the
// window, the runner, the benchmark and the leave values' tool drive the same object.
#pragma once

#include "core/Board.h"
#include "core/Judgement.h"
#include "core/Move.h"
#include "core/Notation.h"
#include "core/Tiles.h"
#include "dict/Lexicon.h"
#include "libre/Computer.h"
#include "libre/Leaves.h"
#include "move/Evaluate.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace libre {

struct Seat {
    bool human = true;
    Level level = Level::Club; // a computer seat's level
    // "moi" or "ordi:<level>"
    QString name() const;
    static std::optional<Seat> parse(QStringView text);
};

// One turn as played.
struct Turn {
    enum class Kind { Move, Pass, Exchange };
    int seat = 0; // 0-based
    Kind kind = Kind::Pass;
    QString rack;      // the seat's tiles before the turn, sorted A–Z, then blanks
    core::Move move;   // a move: the word (blanks in lower case), square, points, tiles laid
    QString exchanged; // an exchange: the tiles put back, sorted
    int bag = 0;       // tiles in the bag before the turn
};

// What happened, in order: the lines the runner prints.
struct Event {
    enum class Kind { Started, Rack, Move, Pass, Exchange, Refused, End };
    Kind kind = Kind::Started;
    int seat = 0; // 0-based
    QString text; // Started: "SEED players"; Rack, Exchange: tiles; Refused: the command
    core::Move move;
    QList<int> scores; // End
    QString line() const;
};

class Game {
  public:
    enum class End { None, Out, Scoreless };
    static constexpr int ScorelessTurns = 6;

    Game(std::shared_ptr<const dict::Lexicon> lexicon, std::shared_ptr<const Leaves> leaves = {});

    // Deals the bag of duplicate game `seed` to `seats` (2 to 4) and begins seat 1's turn.
    QList<Event> start(std::uint32_t seed, const QList<Seat>& seats);

    bool started() const { return !m_s.seats.isEmpty(); }
    bool over() const { return m_s.end != End::None; }
    End end() const { return m_s.end; }
    int toPlay() const { return m_s.toPlay; }
    bool computerToPlay() const { return started() && !over() && !m_s.seats[m_s.toPlay].human; }
    bool humanToPlay() const { return started() && !over() && m_s.seats[m_s.toPlay].human; }

    // One computer turn (nothing when a computer is not to play).
    QList<Event> playComputer();
    // Every computer turn until a person is to play or the game is over.
    QList<Event> playComputers();
    // A computer's turn in two halves, so that it can think on another thread: the computer to
    // play as it stands and what it knows (a computer must be to play); then its choice played,
    // with the computer as it stood once it had chosen (its generator moved on) back in its seat.
    struct Thinking {
        Computer computer;
        Situation situation;
    };
    Thinking computerThinking() const;
    QList<Event> playComputer(const Choice& choice, const Computer& after);

    // The person to play: a move written as the player writes it, a pass, an exchange.
    QList<Event> play(QStringView word, QStringView coordinate);
    QList<Event> play(const move::Candidate& candidate);
    QList<Event> pass();
    QList<Event> exchange(QStringView tiles);
    // A record's turns played again after start(), each as it was recorded, whoever played it:
    // the seat to play, its rack and the bag as the game has them, a legal move worth its
    // recorded points, an exchange the bag allows. Empty when every turn replays; else the first
    // turn that does not and why, in French (the game is then left part way: start again).
    QString replay(const QList<Turn>& turns);
    bool canExchange() const { return humanToPlay() && m_s.bag.size() >= 7; }

    // A move judged from the rack of the seat to play, without playing it.
    core::Judgement judge(QStringView word, QStringView coordinate) const;
    core::Judgement judge(const move::Candidate& candidate) const;
    // The candidate a written move stands for on this board; nothing for a malformed coordinate.
    std::optional<move::Candidate> candidateOf(QStringView word, QStringView coordinate) const {
        return m_s.board.written(word, coordinate);
    }
    // What the seat to play can know.
    Situation situation() const;
    // The expert's choice for the seat to play, without playing it (the hint).
    Choice advice() const;

    std::uint32_t seed() const { return m_s.seed; }
    const QList<Seat>& seats() const { return m_s.seats; }
    QList<int> scores() const { return m_s.scores; }
    QString rack(int seat) const { return m_s.racks.value(seat); }
    QString bag() const { return m_s.bag; }
    int turnsPlayed() const { return int(m_s.turns.size()); }
    const QList<Turn>& turns() const { return m_s.turns; }
    int scoreless() const { return m_s.scoreless; }
    const game::Grid& board() const { return m_s.board.letters(); }
    const game::Grid& blanks() const { return m_s.board.blanks(); }
    bool boardEmpty() const { return m_s.board.isEmpty(); }
    // The board lines as the runner prints them: "." empty, a blank's letter in lower case.
    QStringList boardLines() const { return m_s.board.lines(); }
    // Tiles the seat to play cannot see: the bag and the other racks.
    QString unseen(int seat) const;
    const std::shared_ptr<const Leaves>& leaves() const { return m_leaves; }
    const dict::Lexicon& lexicon() const { return *m_lexicon; }
    const std::shared_ptr<const dict::Lexicon>& sharedLexicon() const { return m_lexicon; }

    // Everything a game is, to go back to (the player's « Annuler »).
    struct State {
        std::uint32_t seed = 0;
        QList<Seat> seats;
        std::vector<Computer> computers; // by seat; a person's seat holds an unused one
        std::mt19937 twister;
        QString bag;
        QStringList racks;
        QList<int> scores;
        int toPlay = 0;
        int scoreless = 0;
        End end = End::None;
        core::Board board;
        QList<Turn> turns;
    };
    const State& state() const { return m_s; }
    void restore(const State& state) { m_s = state; }

  private:
    move::Position position(int seat) const;
    // `candidate` judged from the rack of the seat to play, a person's or a computer's.
    core::Judgement evaluate(const move::Candidate& candidate) const;
    QList<Event> playChoice(const Choice& choice);
    void beginTurn(QList<Event>& events);
    void draw(int seat);
    // The turn is over: the end, or the next seat's turn.
    void close(Turn turn, int points, QList<Event>& events);
    void doMove(const core::Move& m, QList<Event>& events);
    void doExchange(const QString& tiles, QList<Event>& events);
    void doPass(QList<Event>& events);
    void finish(End why, QList<Event>& events);
    QList<Event> refused(const char* command) const;

    std::shared_ptr<const dict::Lexicon> m_lexicon;
    std::shared_ptr<const Leaves> m_leaves;
    State m_s;
};

} // namespace libre
