// A move as players write it: a start square and direction written `H4` (row letter first:
// horizontal) or `4H` (column first: vertical), the word before it ("SEMAINE H4").
#pragma once

#include "game/Direction.h"
#include "game/Grid.h"
#include "move/Evaluate.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace core {

struct Placement {
    game::Square start;
    bool horizontal = true;
    game::Direction direction() const {
        return horizontal ? game::Direction::horizontal() : game::Direction::vertical();
    }
    bool operator==(const Placement& o) const {
        return start.col == o.start.col && start.row == o.start.row && horizontal == o.horizontal;
    }
};

// Row letter A–O in either case, column 1–15 with at most one leading zero; nothing for
// anything else.
std::optional<Placement> parseCoordinate(QStringView text);
QString coordinateText(const Placement& placement);
QString coordinateText(int col, int row, bool horizontal);
// Why a written coordinate names no square and direction: missing or malformed.
QString coordinateReason(QStringView coordinate);

// The candidate a move written by the player stands for on `letters`: the letters already on
// the board in capitals, whatever their case; nothing for a malformed coordinate.
std::optional<move::Candidate> writtenCandidate(const game::Grid& letters, QStringView word,
                                                QStringView coordinate);
// "SEMAINE H4": a candidate as the player writes it.
QString writtenMove(const move::Candidate& candidate);

// "1 tour", "2 tours": a number and its noun, singular for 0 and 1 as French writes it.
QString countText(qsizetype n, const QString& singular, const QString& plural);

} // namespace core
