// Club rules judged by hand-counted cases, each beside what the game's own rules make of it.
#include "move/Evaluate.h"

#include "dict/Lexicon.h"
#include "game/LetterTable.h"

#include <gtest/gtest.h>

namespace {

using move::Refusal;

struct Laid {
    const char* word; // lower case: a blank already on the board
    int col, row;
    bool horizontal;
};

struct Case {
    const char* what;
    std::vector<Laid> board; // empty: the first move
    const char* rack;
    const char* word;
    int col, row;
    bool horizontal;
    int club; // points, or -1 when refused
    Refusal clubRefusal;
    int own;           // the same candidate in capitals under the own rules; -1 when refused
    int newBlanks = 0; // under club rules
};

move::Position positionOf(const Case& k) {
    move::Position pos;
    for (auto& column : pos.SG)
        column.fill(QLatin1Char(' '));
    pos.letterTable = game::standardLetterTable();
    pos.firstMove = k.board.empty();
    pos.rack = QString::fromLatin1(k.rack);
    for (const Laid& l : k.board)
        for (int i = 0; l.word[i]; ++i) {
            const int col = l.horizontal ? l.col + i : l.col;
            const int row = l.horizontal ? l.row : l.row + i;
            const QChar c = QLatin1Char(l.word[i]);
            pos.SG[col][row] = c.toUpper();
            if (c.isLower())
                pos.SG2[col][row] = QLatin1Char('?');
        }
    return pos;
}

TEST(ClubRules, ScoresAndRefusalsCountedByHand) {
    const auto words = dict::Lexicon::fromWords(
        {"ZOO", "ZOOS", "SOUTIEN", "TATETAT", "TAUZATAT", "TATAZATE", "OS", "ZO", "ST", "AXE"});
    const Case cases[] = {
        // First moves: the centre doubles, a letter premium counts, across or down, 7 tiles +50.
        {"first across", {}, "ZOOSABC", "ZOOS", 5, 8, true, 26, Refusal::None, 26},
        {"first down", {}, "ZOOSABC", "ZOOS", 8, 5, false, 26, Refusal::None, 26},
        {"first seven", {}, "SOUTIEN", "SOUTIEN", 2, 8, true, 66, Refusal::None, 66},
        {"first off centre", {}, "ZOOSABC", "ZOO", 9, 8, true, -1, Refusal::FirstPlace, -1},
        // A blank named by the player, though the rack holds the letter: (10+1+0) x 2.
        {"blank by choice", {}, "ZOO?", "ZOo", 6, 8, true, 22, Refusal::None, 24, 1},
        // (Own rules: the whole rack laid, +50.)
        {"lower case, no blank", {}, "ZOO", "ZOo", 6, 8, true, -1, Refusal::Rack, 74},
        // A capital needs its tile; the own rules let the blank stand in.
        {"capital, no tile", {}, "ZO?", "ZOO", 6, 8, true, -1, Refusal::Rack, 72},
        // Two double words multiply: (7) x 4, six tiles laid.
        {"2x2", {{"E", 8, 5, true}}, "TTTTAA?", "TATETAT", 5, 5, true, 28, Refusal::None, 28},
        // Two triple words: 17 x 9 + 50; the old Z on a double letter counts 10 (own: 20).
        {"3x3", {{"Z", 4, 1, true}}, "TAUATAT", "TAUZATAT", 1, 1, true, 203, Refusal::None, 293},
        // A triple word and the centre: 18 x 6 + 50 (own: the centre is plain, 18 x 3 + 50).
        {"3x2", {{"Z", 5, 8, true}}, "TATAATE", "TATAZATE", 1, 8, true, 158, Refusal::None, 104},
        // Cross-words: ZO (old Z on a double word: 11), ST (S on a triple letter: 4), OS 4.
        {"cross-words",
         {{"Z", 5, 5, true}, {"T", 6, 7, true}},
         "OSABCDE",
         "OS",
         5,
         6,
         true,
         19,
         Refusal::None,
         30},
        // An old tile's run across is not checked (QX), nor its triple letter counted.
        {"old run", {{"QX", 10, 9, false}}, "AE?", "AXE", 9, 10, true, 12, Refusal::None, -1},
        {"blank A", {{"QX", 10, 9, false}}, "AE?", "aXE", 9, 10, true, 11, Refusal::None, -1, 1},
        {"old letter in lower case",
         {{"QX", 10, 9, false}},
         "AE?",
         "axE",
         9,
         10,
         true,
         11,
         Refusal::None,
         -1,
         1},
        {"blank E, none", {{"QX", 10, 9, false}}, "AE", "AXe", 9, 10, true, -1, Refusal::Rack, -1},
        {"capital E, no E",
         {{"QX", 10, 9, false}},
         "A?",
         "AXE",
         9,
         10,
         true,
         -1,
         Refusal::Rack,
         -1},
        // Every tile of a short rack laid: no bonus under club rules (own: +50).
        {"short rack", {{"O", 8, 8, true}}, "ZO", "ZOO", 7, 8, true, 12, Refusal::None, 62},
        // An old blank scores nothing.
        {"old blank", {{"o", 8, 8, true}}, "ZOABC", "ZOO", 7, 8, true, 11, Refusal::None, 11},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const move::Position pos = positionOf(k);
        const auto d = k.horizontal ? game::Direction::horizontal() : game::Direction::vertical();
        const move::Candidate cand{QString::fromLatin1(k.word), {k.col, k.row}, d};
        const move::Verdict club = move::evaluate(pos, cand, *words, move::Rules::club());
        if (k.club < 0) {
            EXPECT_EQ(club.refusal, k.clubRefusal);
        } else {
            ASSERT_TRUE(club.accepted()) << int(club.refusal);
            EXPECT_EQ(club.total, k.club);
            EXPECT_EQ(int(club.blankSquares.size()), k.newBlanks);
            EXPECT_EQ(club.tiles.count(u'?'), k.newBlanks);
        }
        const move::Candidate capitals{cand.word.toUpper(), cand.start, d};
        const move::Verdict own = move::evaluate(pos, capitals, *words);
        EXPECT_EQ(own.accepted() ? own.total : -1, k.own);
    }
}

} // namespace
