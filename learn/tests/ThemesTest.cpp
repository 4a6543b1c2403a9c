// The themed lists on a small list: the likeliest draws by the bag, the words with K, W, X, Y, Z,
// the words a list adds to the game's, the player's own; what the player knows of each and the
// card its drill asks next.
#include "learn/Themes.h"

#include <gtest/gtest.h>

namespace {

using learn::Theme;

const std::vector<std::string> Words = {
    // Seven letters: common letters first, then one with a W (a single tile), then a K.
    "ENTRAIS",
    "RENTAIS",
    "SATINER",
    "KETCHUP",
    "WAGONET",
    // Eight letters.
    "ARETIENS",
    "KLAXONNE",
    // Short ones with rare letters.
    "ZA",
    "KA",
    "WU",
    "YAK",
    "KAWA",
    "EX",
    "XI",
    "AXE",
    "LE",
    "LA",
    "ALE",
};

TEST(Themes, TheLikeliestDrawsComeFirstByTheirWaysFromTheBag) {
    // E 15, A 9, I 8, N 6, R 6, S 6, T 6: C(15,1)·9·8·6·6·6·6 ways.
    EXPECT_DOUBLE_EQ(learn::waysToDraw("AEINRST"), 15.0 * 9 * 8 * 6 * 6 * 6 * 6);
    // Two E of fifteen: 105 ways; one W alone of one.
    EXPECT_DOUBLE_EQ(learn::waysToDraw("EE"), 105.0);
    EXPECT_DOUBLE_EQ(learn::waysToDraw("WW"), 0.0) << "the bag has one W";

    const auto lexicon = dict::Lexicon::fromWords(Words);
    const study::Searches list(*lexicon);
    // Three words, one draw; then the K's and the W's draws, fewer ways each.
    EXPECT_EQ(learn::probableDraws(list, 7, 10),
              (std::vector<std::string>{"AEINRST", "AEGNOTW", "CEHKPTU"}));
    EXPECT_EQ(learn::probableDraws(list, 7, 1), std::vector<std::string>{"AEINRST"});
    EXPECT_EQ(learn::probableDraws(list, 8, 10),
              (std::vector<std::string>{"AEEINRST", "AEKLNNOX"}));

    const learn::ThemeList sevens = learn::themeOf(Theme::Sevens, list, nullptr, {}, 10);
    EXPECT_EQ(sevens.cards.size(), 3u);
    EXPECT_EQ(sevens.words, 5u) << "three words in the first draw";
}

TEST(Themes, RareLettersAddedWordsAndOnesOwnList) {
    const auto lexicon = dict::Lexicon::fromWords(Words);
    const study::Searches list(*lexicon);
    EXPECT_EQ(learn::rareWords(list),
              (std::vector<std::string>{"AXE", "EX", "KA", "KAWA", "KETCHUP", "KLAXONNE", "WAGONET",
                                        "WU", "XI", "YAK", "ZA"}));
    const learn::ThemeList rare = learn::themeOf(Theme::Rare, list, nullptr, {});
    // As cards: letters sorted, the shortest first.
    EXPECT_EQ(rare.cards, (std::vector<std::string>{"AK", "AZ", "EX", "IX", "UW", "AEX", "AKY",
                                                    "AAKW", "AEGNOTW", "CEHKPTU", "AEKLNNOX"}));

    std::vector<std::string> fewer(Words.begin(), Words.end());
    std::erase_if(fewer,
                  [](const std::string& w) { return w == "KAWA" || w == "WU" || w == "RENTAIS"; });
    const auto shippedLexicon = dict::Lexicon::fromWords(fewer);
    const study::Searches shipped(*shippedLexicon);
    EXPECT_EQ(learn::addedWords(list, shipped),
              (std::vector<std::string>{"KAWA", "RENTAIS", "WU"}));
    const learn::ThemeList added = learn::themeOf(Theme::Added, list, &shipped, {});
    EXPECT_EQ(added.cards, (std::vector<std::string>{"UW", "AAKW", "AEINRST"}));
    EXPECT_TRUE(learn::themeOf(Theme::Added, list, nullptr, {}).cards.empty())
        << "the game's own list adds nothing to itself";

    // One's own words: those of the list in use only.
    const learn::ThemeList own = learn::themeOf(Theme::Own, list, nullptr, {"ZA", "ORC", "ALE"});
    EXPECT_EQ(own.cards, (std::vector<std::string>{"AZ", "AEL"}));
}

TEST(Themes, KnowledgeAndTheNextCardOfTheDrill) {
    const auto lexicon = dict::Lexicon::fromWords(Words);
    const study::Searches list(*lexicon);
    const learn::ThemeList rare = learn::themeOf(Theme::Rare, list, nullptr, {});
    qint64 now = 1000;
    study::CardBox box([&] { return now; });
    EXPECT_EQ(learn::nextOf(rare, box), "AK") << "the first card never asked";
    box.answer("AK", true);  // box 2
    box.answer("AZ", false); // box 1
    box.answer("OTHER", false);
    EXPECT_EQ(learn::nextOf(rare, box), "EX") << "nothing due yet";
    now += 200;
    EXPECT_EQ(learn::nextOf(rare, box), "AZ") << "due, of this theme, before the new ones";
    const learn::Knowledge k = learn::knowledgeOf(rare, box);
    EXPECT_EQ(k.perBox, (std::array<int, 5>{1, 1, 0, 0, 0}));
    EXPECT_EQ(k.unseen, 9);
    EXPECT_EQ(k.known(), 0);
}

} // namespace
