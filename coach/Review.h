// A recorded game gone over move by move: the board before each move, the rack, the move and its
// points, the best moves of the position under the game's rules, the points lost and the totals.
#pragma once

#include "coach/Record.h"
#include "core/Move.h"
#include "dict/Lexicon.h"
#include "duplicate/Record.h"
#include "game/Direction.h"
#include "game/Grid.h"
#include "libre/Assess.h"
#include "libre/Record.h"
#include "move/Rules.h"

#include <QList>
#include <QString>

namespace coach {

// The champion's playouts on one of the player's turns of a game against one computer (the
// exact end once the bag is empty): the win chance of the turn played and of the champion's
// choice, in per cent, and the coach's line on it.
struct ChanceLoss {
    double played = 0;
    double best = 0;
    QString line; // « JEuNASSE J1 : 80 points, 41 % de chances de gagner ; STRATEGE H2 : 62 % … »
    double lost() const { return std::max(0.0, best - played); }
};

struct ReviewStep {
    int number = 0;    // 1 for the first move
    game::Grid before; // letters (" " for empty) as the board stood before the move
    game::Grid blanks; // "?" where a blank lay before the move
    MoveRecord move;
    QList<game::Square> laid; // the squares the move laid tiles on

    // The finder's best moves of the position, best first; empty when they cannot be known (an
    // old record without its rack, or no word lists).
    QList<core::Move> bestMoves;
    bool bestKnown = false; // bestMoves come from the finder
    int best = 0;           // the best points: the finder's when known, else the stored ones
    int lost = 0;           // best - points, never below 0

    int scoreSoFar = 0; // running totals after this move
    int bestSoFar = 0;
    bool flagged = false; // among the moves that lost the most

    // A game against the computer: every seat's score after this turn, and the expert's
    // judgement of the position (its best turns by equity, the turn played weighed the same
    // way). There `best` is the points of the expert's choice and `lost`, on the player's turns
    // only, the equity the turn played gave away, rounded.
    QList<int> scores;
    std::optional<libre::Assessment> expert;
    // The player's turns of a game against one computer, once findChances has weighed them:
    // then the flags go to the turns that gave away the most win chance.
    std::optional<ChanceLoss> chances;
};

struct GameReview {
    GameRecord game;
    QList<ReviewStep> steps;
    QList<int> worst;        // indexes into steps of the flagged moves, most lost first
    bool byChance = false;   // a game against the computer flagged by win chance lost
    bool bestListed = false; // every step's best moves come from the finder
    move::Rules rules = move::Rules::own();
};

// How many of the moves that lost the most are flagged (only those that lost something).
inline constexpr int FlaggedMoves = 3;
// How many best moves a step keeps.
inline constexpr int BestMovesKept = 5;

// The rules a recorded game was played under: the game's own for a classic game, club rules for
// a duplicate one.
move::Rules rulesOf(const GameRecord& game);

// A duplicate game's record as the review reads it: a move per turn, the top laid on the board,
// the player's answer's points, the top's as the best.
GameRecord fromDuplicate(const duplicate::Record& record);
// A game against the computer's record as the review reads it: a move per turn of every seat.
GameRecord fromLibre(const libre::Record& record);
// A record file of any kind; nothing, with the error to show, when it cannot be read.
std::optional<GameRecord> readGameFile(const QString& path, QString* error);

// The game replayed from its record: boards, laid squares, stored best points and totals. Quick:
// no finder run.
GameReview replay(const GameRecord& game);
// The finder's best moves of step `index`'s position, under the review's rules, when the record
// holds the rack; the step's best, points lost, the totals and the flags follow. Safe to run off
// the interface thread on a copy. A game against the computer's positions are judged by the
// expert, with the leave values `leaves` (none: every leave worth 0).
void findBest(GameReview& review, qsizetype index, const dict::Lexicon& lexicon,
              const std::shared_ptr<const libre::Leaves>& leaves = {});
// findBest for every step.
void findAllBest(GameReview& review, const dict::Lexicon& lexicon,
                 const std::shared_ptr<const libre::Leaves>& leaves = {});
// The champion's judgement of each of the player's turns of a game against one computer, as
// the coach gives it during the game (the same seed, the same figures): slow, about a second a
// turn, so off the interface thread on a copy. The flags then follow the win chance lost.
// Nothing for other games, or turns whose rack the record lacks.
void findChances(GameReview& review, const dict::Lexicon& lexicon,
                 const std::shared_ptr<const libre::Leaves>& leaves = {});
// The best points, the points lost, the totals and the flags from each step as it stands.
void updateTotals(GameReview& review);

// One line of the list of recorded games.
struct GameSummary {
    QString fileName;
    QDateTime started;
    QString kind;
    int score = 0;
    int share = 100;
    int moves = 0;
    int sevenPlayed = 0;
    int sevenPossible = 0;
    GameEnd end = GameEnd::Unfinished;
    bool duplicate = false; // fileName lies in the duplicate records' folder
    bool libre = false;     // fileName lies in the folder of the games against the computer
    // A game against the computer: the player's score less the best other's (the list's share
    // column), and the scores and result in words.
    int spread = 0;
    QString result;
    QString wordList;
};

struct GameList {
    QList<GameSummary> games; // oldest first
    QStringList errors;       // one per file that could not be read
};

GameSummary summaryOf(const QString& fileName, const GameRecord& game);
// Every game of the store that has a move, classic and duplicate, a file at a time (only the
// summaries are kept): slow with many records, run it off the interface thread.
GameList listGames(const RecordStore& store);
// The game of a line of the list.
std::optional<GameRecord> readListed(const RecordStore& store, const GameSummary& summary,
                                     QString* error);

// The review's texts, shared by the window and the report.
QString kindText(const GameRecord& game); // "Classique", "Duplicate n° 12", "Libre contre l'expert"
QString endText(const GameRecord& game);  // "fin du sac", "arrêtée", "inachevée"…
QString moveText(const core::Move& move);   // "CHEVAL H04 30"
QString playedText(const MoveRecord& move); // "CHEVAL H04"
// The move the player made; in a duplicate game the answer ("CHEVAL H04", in the review's
// notation), "pas de réponse" or "refusé : " and the answer as written.
QString playedText(const GameRecord& game, const MoveRecord& move);
// A duplicate turn's top, "—" when the draw had none.
QString topText(const MoveRecord& move);  // "CHEVAL H04 30"
QString rackText(const MoveRecord& move); // the rack, "?" for a blank; "—" when unknown
// A game against the computer: who played seat `seat` ("Vous", "Expert", "Club 2"…), the turn
// as played ("ZOUK H08", "change EEU", "passe"), the scores ("vous 412, expert 377") and the
// result for the player ("gagnée de 35", "perdue de 12", "égalité", "en cours : +12").
QString seatText(const GameRecord& game, int seat);
QString turnText(const MoveRecord& move);
QString scoresText(const GameRecord& game, const QList<int>& scores);
QString resultText(const GameRecord& game);

} // namespace coach
