// The card box of missed words fed from games: a duplicate game's tops missed, a seven-tile top's
// every word, a refused word; a game against the expert's choices not played; the question and
// the answer of such a card.
#include "learn/Missed.h"

#include "duplicate/Record.h"
#include "libre/Record.h"
#include "testing/WordLists.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

using learn::Missed;

// The lexicon is read from the fixture folder on the first call and held by a static pointer, so
// the tests that build a game and a Searches from it share one object that outlives them both.
std::shared_ptr<const dict::Lexicon> fixture() {
    static std::shared_ptr<const dict::Lexicon> lexicon =
        dict::Lexicon::fromFolder(testing_support::fixtureOs());
    return lexicon;
}

// A set drops the order and the repeats, so the cases below compare which words are missed and not
// how they were listed.
std::set<std::string> wordsOf(const std::vector<Missed>& missed) {
    std::set<std::string> out;
    for (const Missed& m : missed)
        out.insert(m.word);
    return out;
}

// Builds a move as the games write it: a lower-case letter in the word is a blank, and the tiles
// laid show that blank as "?". The count of tiles laid comes from the string, so "GLOMER?" gives
// 7, and every move gets the same square because these tests do not look at it.
core::Move move(const char* word, const char* tiles, int points) {
    core::Move m;
    m.word = QString::fromLatin1(word);
    m.tiles = QString::fromLatin1(tiles);
    m.tilesLaid = int(m.tiles.size());
    m.points = points;
    m.col = 8;
    m.row = 8;
    return m;
}

TEST(MissedWords, BoardLettersAreTheWordLessTheTilesLaid) {
    // G, L, O, M, E and R are taken off as themselves and the "?" takes off the lower-case s,
    // which leaves the I.
    EXPECT_EQ(learn::boardLettersOf(move("GLOMERIs", "GLOMER?", 80)), QStringLiteral("I"));
    EXPECT_EQ(learn::boardLettersOf(move("BRAS", "BS", 10)), QStringLiteral("RA"));
    // Both A and S were laid, so the t was already on the board; it keeps its lower case, which
    // still tells that it is a blank.
    EXPECT_EQ(learn::boardLettersOf(move("tAS", "AS", 2)), QStringLiteral("t")) << "a blank there";
    EXPECT_EQ(learn::boardLettersOf(move("ZA", "ZA", 22)), QString());
}

TEST(MissedWords, ADuplicateTurnGivesTheTopMissedEveryWordOfASevenTileTopAndTheRefusedWord) {
    const auto lexicon =
        dict::Lexicon::fromWords({"GLOMERIS", "MOLIGERS", "GLOMERAI", "MIES", "ZA", "TES"});
    const study::Searches searches(*lexicon);
    // Turn 1 keeps an E for turn 2, whose top is an eight-letter word with a blank and the I of
    // the board.
    duplicate::Turn one;
    // Laying T and S out of EST keeps the E. The next turn's "E+GLMOR?" depends on this remainder,
    // so changing this draw or its top changes the text expected for turn 2.
    one.draw = QStringLiteral("EST");
    one.hasTop = true;
    one.top = move("TES", "TS", 20);
    one.topTiles = QStringLiteral("TS");
    duplicate::Turn two;
    // The draw is the whole rack, the kept E included; taking that E out leaves GLMOR? as the
    // newly drawn tiles after the plus sign.
    two.draw = QStringLiteral("EGLMOR?");
    two.hasTop = true;
    two.top = move("GLOMERIs", "GLOMER?", 80);
    two.topTiles = QStringLiteral("GLOMER?");

    struct Case {
        const char* what;
        duplicate::Answer answer;
        std::set<std::string> one; // what turn 1 adds
        std::set<std::string> two; // and turn 2
    };
    const duplicate::Answer nothing{};
    // The accent and the lower case are there on purpose: the card expected further down is
    // GLOMERIT, in plain capitals.
    const duplicate::Answer refused{
        true, QStringLiteral("Glomérit"), QStringLiteral("H8"), false, 0, 0, 0};
    // The same answer is put in both turns, and 12 points is under both tops, 20 and 80, so each
    // turn counts as missed.
    const duplicate::Answer lessThanTheTop{
        true, QStringLiteral("MIES"), QStringLiteral("H8"), true, 12, 3, 0};
    // Points decide, not the word: MIES is neither top, but 80 equals the second top and exceeds
    // the first, so neither turn adds a card.
    const duplicate::Answer aTie{true, QStringLiteral("MIES"), QStringLiteral("H8"), true, 80, 3,
                                 0};
    // ZA is in the list above, so its refusal must add no card of its own; only the missed tops
    // are expected.
    const duplicate::Answer refusedWord{
        true, QStringLiteral("ZA"), QStringLiteral("A1"), false, 0, 0, 0};
    // The blank and the board's I make three words of eight letters.
    const std::set<std::string> all8 = {"GLOMERAI", "GLOMERIS", "MOLIGERS"};
    const Case cases[] = {
        {"no answer", nothing, {"TES"}, all8},
        {"a refused non-word",
         refused,
         {"TES", "GLOMERIT"},
         {"GLOMERIT", "GLOMERAI", "GLOMERIS", "MOLIGERS"}},
        {"less than the top", lessThanTheTop, {"TES"}, all8},
        {"the top's points: found", aTie, {}, {}},
        {"a word refused for its place is no missed word", refusedWord, {"TES"}, all8},
    };
    for (const Case& c : cases) {
        one.answer = c.answer;
        two.answer = c.answer;
        const QList<duplicate::Turn> turns{one, two};
        EXPECT_EQ(wordsOf(learn::missedInDuplicate(turns, 0, searches, 5)), c.one) << c.what;
        // Index 1 picks the second turn, but the whole list is passed because the tiles kept come
        // from the turn before. The 5 is the time that must come back in each card.
        const std::vector<Missed> second = learn::missedInDuplicate(turns, 1, searches, 5);
        EXPECT_EQ(wordsOf(second), c.two) << c.what;
        for (const Missed& m : second) {
            EXPECT_EQ(m.draw, QStringLiteral("E+GLMOR?")) << c.what;
            EXPECT_EQ(m.source, QStringLiteral("duplicate"));
            EXPECT_EQ(m.when, 5);
            EXPECT_EQ(m.kind, m.word == "GLOMERIT" ? Missed::Kind::NotAWord : Missed::Kind::Word);
        }
    }
    // The loop leaves its last case's answer in both turns, so they are cleared before the texts
    // of one card are checked.
    one.answer = nothing;
    two.answer = nothing;
    const std::vector<Missed> missed = learn::missedInDuplicate({one, two}, 1, searches, 5);
    const auto top = std::find_if(missed.begin(), missed.end(),
                                  [](const Missed& m) { return m.word == "GLOMERIS"; });
    ASSERT_NE(top, missed.end());
    EXPECT_EQ(learn::recallOf(*top), QStringLiteral("vous aviez manqué GLOMERIS avec E+GLMOR?"));
    EXPECT_EQ(learn::questionOf(*top),
              QStringLiteral("Avec E+GLMOR? et le I du plateau : le mot de 8 lettres que vous "
                             "aviez manqué ?"));
    // Several board letters change the wording to a plural list, and the lower-case s of a blank
    // is shown as a capital. The word itself is untouched, so the length asked stays 8.
    Missed threeOnBoard = *top;
    threeOnBoard.board = QStringLiteral("IsE");
    EXPECT_EQ(learn::questionOf(threeOnBoard),
              QStringLiteral("Avec E+GLMOR? et les lettres I, S et E du plateau : le mot de 8 "
                             "lettres que vous aviez manqué ?"));
    // Case and a leading space do not matter, and another word of the list with the same letters
    // is accepted. GLOMERAI has an A in place of the S, and GLOMERSI has the right letters but is
    // not in the list.
    EXPECT_TRUE(learn::answers(*top, QStringLiteral("glomeris"), searches));
    EXPECT_TRUE(learn::answers(*top, QStringLiteral(" MOLIGERS"), searches)) << "same letters";
    EXPECT_FALSE(learn::answers(*top, QStringLiteral("GLOMERAI"), searches));
    EXPECT_FALSE(learn::answers(*top, QStringLiteral("GLOMERSI"), searches)) << "no word";
}

TEST(MissedWords, ADuplicateGameFeedsTheCardBoxTurnByTurn) {
    QTemporaryDir dir;
    const study::Searches searches(*fixture());
    duplicate::Game game(fixture());
    game.startNumbered(7);
    learn::Cards cards(dir.filePath(QStringLiteral("etude/Os.json")));
    std::set<std::string> tops;
    int turns = 0;
    while (game.phase() == duplicate::Game::Phase::Thinking && turns < 6) {
        // Every other turn the top is played: those tops are found, the others missed.
        const bool playTop = turns % 2 == 1 && !game.moves().empty();
        if (playTop) {
            const core::Move top = finder::Finder::toMove(game.moves().front());
            game.submit(top.word, core::coordinateText(top.col, top.row, top.horizontal));
        } else {
            game.submitNothing();
        }
        const duplicate::Turn& t = game.turns().back();
        // The words are put in capitals because a blank is lower case in a move, as in GLOMERIs,
        // while the cards are keyed by capitals.
        if (t.hasTop && !playTop)
            tops.insert(t.top.word.toUpper().toStdString());
        // The cards are fed after each turn with the last index, so each turn is looked at once,
        // with the earlier turns there to tell what was kept.
        cards.add(learn::missedInDuplicate(game.turns(), game.turns().size() - 1, searches, 1));
        ++turns;
    }
    // Three turns cover at least turns 0 and 2, where nothing is submitted, with one between them
    // where the top may be played.
    ASSERT_GE(turns, 3);
    ASSERT_FALSE(tops.empty());
    for (const std::string& w : tops)
        EXPECT_TRUE(cards.missedBox().holds(w)) << w;
    // A card per missed word, nothing else.
    std::set<std::string> held;
    for (const auto& [w, c] : cards.missedBox().cards())
        held.insert(w);
    // A top that lays seven tiles also brings in the other words of that rack, which have seven
    // letters or more. Any shorter card must therefore be a missed top itself.
    for (const std::string& w : held)
        EXPECT_TRUE(tops.count(w) || w.size() >= 7)
            << w << " comes from a seven-tile top or a missed one";
    ASSERT_EQ(cards.save(), QString());
    // ".cartes.json" is 12 characters long, so etude/Os.cartes.json becomes etude/Os.json again,
    // the path from which Cards works out its own file name.
    learn::Cards read(cards.filePath().chopped(12) + QStringLiteral(".json"));
    ASSERT_EQ(read.load(), QString());
    EXPECT_EQ(read.missed().size(), cards.missed().size());
}

TEST(MissedWords, AGameAgainstTheComputerGivesTheExpertsChoicesNotPlayed) {
    const study::Searches searches(*fixture());
    libre::Game game(fixture());
    game.start(17,
               {libre::Seat{true, libre::Level::Club}, libre::Seat{false, libre::Level::Expert}});
    std::set<std::string> expected;
    int mine = 0;
    while (!game.over() && mine < 4) {
        game.playComputers();
        // When the computers have played and it is still not the person's turn, there is no rack
        // to advise on.
        if (!game.humanToPlay())
            break;
        // The game is copied before the person's turn, because passing or playing changes the
        // position and the judgement needs the rack and board as they were.
        const libre::Game before = game;
        const libre::Choice advice = game.advice();
        const core::Move best = finder::Finder::toMove(advice.play);
        std::vector<Missed> missed;
        // Turns 0 and 2 are passed and turns 1 and 3 play the advice. When the advice is an
        // exchange or a pass there is no word to miss, so the game passes and nothing is expected.
        if (mine % 2 == 0 || advice.kind != libre::Choice::Kind::Move) {
            game.pass();
            if (advice.kind == libre::Choice::Kind::Move)
                expected.insert(best.word.toUpper().toStdString());
        } else {
            game.play(best.word, core::coordinateText(best.col, best.row, best.horizontal));
        }
        missed = learn::missedInLibre(before, game.turns().back(), searches, 9);
        for (const Missed& m : missed) {
            EXPECT_EQ(m.draw, core::sortedTiles(before.rack(0)));
            EXPECT_EQ(m.source, QStringLiteral("libre"));
        }
        // This holds for an odd turn whose advice was no move as well: passing then misses no
        // word.
        if (mine % 2 == 1) {
            EXPECT_TRUE(missed.empty()) << "the expert's own word played";
        }
        ++mine;
    }
    ASSERT_FALSE(expected.empty());
    // The same from the game's record, replayed.
    QString why;
    const auto record =
        libre::fromJsonLines(libre::toJsonLines(game, QDateTime::currentDateTime()), &why);
    ASSERT_TRUE(record) << why.toStdString();
    const std::vector<Missed> fromRecord =
        learn::missedInLibreRecord(*record, fixture(), nullptr, searches, 9);
    std::set<std::string> main;
    for (const Missed& m : fromRecord)
        main.insert(m.word);
    // Only inclusion is checked: each word noted during play must come back from the replay, and
    // further words are allowed.
    for (const std::string& w : expected)
        EXPECT_TRUE(main.count(w)) << w;
}

TEST(MissedWords, ARefusedWordIsAskedAsNoWord) {
    const auto lexicon = dict::Lexicon::fromWords({"ZA", "ETE"});
    const study::Searches searches(*lexicon);
    // The accents are folded before the lookup, so "été" is found as ETE and gives no card.
    EXPECT_FALSE(learn::refusedWord(QStringLiteral("été"), QStringLiteral("EET"), searches,
                                    QStringLiteral("libre"), 0))
        << "a word of the list was refused for its place, not as a word";
    // A single letter gives no card, although it is not in the list either.
    EXPECT_FALSE(learn::refusedWord(QStringLiteral("A"), {}, searches, QStringLiteral("libre"), 0));
    const auto m = learn::refusedWord(QStringLiteral("zaz"), QStringLiteral("AZZ"), searches,
                                      QStringLiteral("libre"), 0);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->word, "ZAZ");
    EXPECT_EQ(learn::questionOf(*m), QStringLiteral("ZAZ : est-ce un mot ?"));
    EXPECT_EQ(learn::recallOf(*m), QStringLiteral("vous aviez tenté ZAZ, qui n’est pas un mot"));
}

} // namespace
