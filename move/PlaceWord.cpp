// The two move commands: the word field's move judged, then refused or committed.
#include "move/PlaceWord.h"

#include "dict/Check.h"
#include "move/Commit.h"
#include "move/Evaluate.h"

namespace move {

using game::Context;
using game::Direction;
using game::GameState;

// Turns the word field into one judged move: the field is copied into the state, evaluate decides
// on a snapshot of the game, and only an accepted verdict reaches commitMove.
void PlaceClick(Context& c, Direction d) {
    GameState& s = c.s;
    s.Ls.clear();
    s.JeVe2 = s.JeVe;
    s.WordText = s.JeVe;
    s.WordLen = static_cast<int>(s.WordText.size());
    const bool first = s.MoveCount == 0;
    const Verdict v =
        evaluate(Position::of(s), {s.WordText, {s.StartCol, s.StartRow}, d}, dict::FileWordList());
    // Reported before the verdict is looked at, because a missing word list can accompany an
    // accepted move as well as a refused one.
    for (const MissingFile& missing : v.missing) {
        c.dialogs.message(dict::MissingDictionary);
        if (missing.crossWord)
            c.dialogs.closeMainWindow();
    }
    if (!v.accepted()) {
        c.dialogs.message(v.message);
        if (v.emptiesWordFields) {
            s.JeVe2.clear();
            s.JeVe.clear();
            s.JeVeInt.clear();
        }
        if (v.refusal == Refusal::UnknownWord)
            s.WordLen = 0;
        return;
    }
    commitMove(c, d, v, first);
}

} // namespace move
