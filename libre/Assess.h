// The expert's judgement of a turn, for the coach and the review: how it weighs the ways of
// playing a position (points and the value of the tiles kept) and how the turn played compares.
#pragma once

#include "dict/Lexicon.h"
#include "libre/Computer.h"
#include "libre/Game.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace libre {

// One way of playing a turn, as the expert weighs it.
struct Weighed {
    Choice::Kind kind = Choice::Kind::Pass;
    core::Move move;      // a move
    QString exchanged;    // an exchange: the tiles put back, sorted
    QString kept;         // the tiles left on the rack, sorted
    double leave = 0;     // what the tiles kept are worth to the expert; with the bag empty, what
                          // the end of the game then costs or brings (the reply, the tiles left)
    double equity = 0;    // points + leave
    bool endgame = false; // the bag was empty

    int points() const { return kind == Choice::Kind::Move ? move.points : 0; }
    bool sameTurn(const Weighed& other) const;
};

struct Assessment {
    QList<Weighed> best;           // the expert's best turns, its own choice first
    std::optional<Weighed> played; // the turn played from the position, when one is given
    // How much less than the expert's choice the turn played is worth (never below 0).
    double loss() const;
    // The turn played is the expert's choice, or worth as much.
    bool playedBest() const;
};

// How many of the expert's best turns an assessment keeps.
inline constexpr int WeighedKept = 5;

// What the player to play can know from a position alone: the tiles not on the board and not on
// `rack` are in the bag or on the other racks.
Situation situationOf(const game::Grid& letters, const game::Grid& blanks, const QString& rack,
                      int bag, int opponents);

// The expert's best turns of `situation` and, when `played` is given (a turn played from it),
// that turn weighed the same way. `leaves` may be null (then every leave is worth 0).
Assessment assess(const dict::Lexicon& lexicon, std::shared_ptr<const Leaves> leaves,
                  const Situation& situation, const Turn* played = nullptr, int keep = WeighedKept);

// Texts, in French: "47,3"; "+5,3", "−1,2".
QString equityText(double value);
QString signedText(double value);
// "ZOUK 8H", "change EEU", "passe".
QString turnText(const Weighed& w);
// "garde ES (+5,3)", "ne garde rien (+0,0)"; with the bag empty, "garde ES, la fin −14,0".
QString leaveText(const Weighed& w);
// "ZOUK 8H : 42 points, garde ES (+5,3) = 47,3".
QString weighedText(const Weighed& w);
// Why the expert's choice is better than the turn played: "4 points de plus, garde ES (+5,3) au
// lieu de EEU (−6,1)"; empty when the turn played is the expert's.
QString whyText(const Weighed& best, const Weighed& played);
// The coach's word on the turn played: the turn weighed, the expert's choice, how much better
// and why.
QString verdictText(const Assessment& a);

} // namespace libre
