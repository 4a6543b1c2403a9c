// The two move commands: the word field's move judged, then refused or committed.
#include "classic/PlaceWord.h"

#include "classic/Commit.h"
#include "classic/Texts.h"
#include "dict/Check.h"
#include "move/Evaluate.h"

namespace classic {

using move::MissingFile;
using move::Refusal;
using move::Verdict;

using game::Direction;

void PlaceClick(Context& c, Direction d) {
    GameState& s = c.s;
    s.Ls.clear();
    s.JeVe2 = s.JeVe;
    s.WordText = s.JeVe;
    s.WordLen = static_cast<int>(s.WordText.size());
    // Must be read before commitMove, which raises MoveCount.
    const bool first = s.MoveCount == 0;
    const Verdict v = move::evaluate(positionOf(s), {s.WordText, {s.StartCol, s.StartRow}, d},
                                     dict::FileWordList(s.WordFolder));
    // A missing dictionary is not a refusal in itself: the warnings come first, then the verdict
    // decides. Even after a close request for a cross word, the move is still refused or laid,
    // since the window closes only once the handler returns.
    for (const MissingFile& missing : v.missing) {
        c.dialogs.message(dict::MissingDictionary);
        if (missing.crossWord)
            c.dialogs.closeMainWindow();
    }
    if (!v.accepted()) {
        c.dialogs.message(v.message);
        // Other refusals leave the word in the field. No refusal gets as far as commitMove, so
        // nothing is laid, scored or drawn.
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

} // namespace classic
