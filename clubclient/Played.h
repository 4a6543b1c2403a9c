// A club session as the player's duplicate game: the board of a `turn` message, each turn with
// its top and the player's answer as a duplicate turn, and the record « Mes parties » reads.
#pragma once

#include "clubclient/Messages.h"
#include "duplicate/Record.h"

namespace clubclient {

// The board's 15 lines ("." empty, lower case a blank) as the board model: letters in capitals,
// blanks marked.
void boardOf(const QStringList& lines, game::Grid& letters, game::Grid& blanks);
// "PAIES" at "H4" as a move; nothing when the coordinate is not one.
std::optional<core::Move> moveOf(const QString& word, const QString& coord, int points);
// The turn as the player played it: its draw and rejections, the top laid (the tiles it took
// from the draw), the player's answer with its points.
duplicate::Turn turnOf(const Turn& turn, const Top& top, int player);
// The record of the session so far (`ended`: the session is over).
duplicate::Record recordOf(const QList<duplicate::Turn>& turns, const duplicate::ClubPart& club,
                           const QDateTime& started, int seconds, bool ended);
duplicate::ClubPart clubPartOf(const QString& session, const QString& title, int player,
                               const QString& name, const QList<Ranked>& ranking, int topsTotal);

} // namespace clubclient
