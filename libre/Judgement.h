// The champion's judgement of a position, for the coach, the hint and the runner's lcoach: its
// candidates with their win chance and mean final spread (from its playouts, or from the exact
// end-game search once the bag is empty), and the strongest reply the first one leaves.
#pragma once

#include "dict/Lexicon.h"
#include "libre/Computer.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace libre {

struct JudgedTurn {
    Choice::Kind kind = Choice::Kind::Pass;
    finder::Play play;            // a move
    QString exchange;             // an exchange: the tiles put back, sorted, "?" for a blank
    double win = 0;               // in per cent
    double spread = 0;            // the mean final spread, the score so far included
    std::vector<int> replyPoints; // the opponent's first reply in each playout
    std::optional<finder::Play> strongest; // the strongest of those replies
    // With the bag empty: the exact line that follows, both sides (nothing for a pass).
    QList<std::optional<finder::Play>> line;
    int points() const { return kind == Choice::Kind::Move ? play.points : 0; }
    bool same(const finder::Play& p) const;
};

struct PositionJudgement {
    QList<JudgedTurn> turns;           // best first
    bool endgame = false;              // the bag was empty: the figures are the exact search's
    std::optional<finder::Play> reply; // the strongest reply to the first turn
    double replyShare = 0;             // in per cent: the playouts whose drawn rack could play it
};

// The move as the finder lists it, from a turn's record (a lower-case letter for a blank).
finder::Play playOfMove(const core::Move& m);

// Deterministic from `seed` (the game's): the same position judged again gives the same figures.
// `played` (if any) is judged too, among the candidates or beside them.
PositionJudgement judgePosition(const Situation& s, const dict::Lexicon& lexicon,
                                const Leaves* leaves, std::uint32_t seed,
                                const finder::Play* played = nullptr);
// The same with a pass (`putBack` empty) or an exchange of `putBack` judged among the turns.
PositionJudgement judgePassOrExchange(const Situation& s, const dict::Lexicon& lexicon,
                                      const Leaves* leaves, std::uint32_t seed,
                                      const QString& putBack);

// The coach's line on `played` (a move of the position judged), in French: its win chance
// against the champion's choice, what it opens to the opponent, and with the bag empty the
// exact end: « JEuNASSE J1 : 80 points, 41 % de chances de gagner ; STRATEGE H2 : 62 % ; ouvre
// la colonne 1 : une réponse à plus de 100 points dans 1 tirage sur 3, jusqu'à DEJUCHES 1H, 266 »,
// or « … ; fin exacte : ZOUK H4, passe, KA 5C (écart final +12) ».
QString chanceText(const PositionJudgement& j, const finder::Play& played);
// The hint from the champion's choice, with the same figures: « Conseil : ZOUK H8, 42 points,
// 58 % de chances de gagner, écart moyen +12,3 » (« changez EEU », « passez »).
QString hintText(const PositionJudgement& j);

} // namespace libre
