// Each search against a scan of every word of the list, on the fixture list and on a random list
// dense in anagrams.
#include "study/Searches.h"
#include "testing/WordLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <regex>
#include <set>

namespace {

using study::Searches;
using Words = std::vector<std::string>;

// Blanks are skipped, so the counts cover real letters only. The index is c - 'A', so every other
// character must be an uppercase A to Z.
std::array<int, 26> countsOf(std::string_view s) {
    std::array<int, 26> n{};
    for (char c : s)
        if (c != '?')
            ++n[c - 'A'];
    return n;
}

// The letters of `word` that `tiles` lack, blanks aside; fits when the blanks cover them.
bool fits(const std::string& word, std::string_view tiles) {
    const auto have = countsOf(tiles);
    const auto need = countsOf(word);
    const long blanks = std::count(tiles.begin(), tiles.end(), '?');
    // Letters are summed one at a time and surplus ones clamped to zero, so a spare A cannot make
    // up for a missing S. With tiles "A?", the word "AS" lacks one letter and fits, while "ES"
    // lacks two and does not.
    long short_ = 0;
    for (int l = 0; l < 26; ++l)
        short_ += std::max(0, need[l] - have[l]);
    return short_ <= blanks;
}

// Equal length together with fits means that every tile is used, blanks included. Matches stay in
// list order, which the vector comparisons in compareAll also check.
Words scanAnagrams(const Words& list, std::string_view tiles) {
    Words out;
    for (const auto& w : list)
        if (w.size() == tiles.size() && fits(w, tiles))
            out.push_back(w);
    return out;
}

Words scanSubwords(const Words& list, std::string_view tiles) {
    Words out;
    for (const auto& w : list)
        if (w.size() <= tiles.size() && fits(w, tiles))
            out.push_back(w);
    // Longest words come first. The stable sort keeps words of equal length in list order; a plain
    // sort could reorder them and fail the exact comparison.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.size() > b.size(); });
    return out;
}

// The pattern is rewritten as a regular expression: "P?R*" becomes "P[A-Z]R[A-Z]*", so a star also
// matches no letter at all. regex_match must cover the whole word, so no anchors are needed.
Words scanPattern(const Words& list, std::string_view pattern) {
    std::string re;
    for (char c : pattern)
        re += c == '?'   ? std::string("[A-Z]")
              : c == '*' ? std::string("[A-Z]*")
                         : std::string(1, c);
    const std::regex r(re);
    Words out;
    for (const auto& w : list)
        if (std::regex_match(w, r))
            out.push_back(w);
    return out;
}

// Checks every search on `queries` against the scans of `list`.
void compareAll(const Words& list, const std::vector<std::string>& queries) {
    const auto lexicon = dict::Lexicon::fromWords(list);
    const Searches s(*lexicon);
    const std::set<std::string> inList(list.begin(), list.end());
    for (const std::string& q : queries) {
        SCOPED_TRACE(q);
        EXPECT_EQ(s.anagrams(q), scanAnagrams(list, q));
        EXPECT_EQ(s.subwords(q), scanSubwords(list, q));

        const study::PlusOne table = s.plusOne(q);
        // With a blank in the query, one word can appear under several added letters: for "A?",
        // "SAT" is found by adding S and by adding T. The set counts it once.
        std::set<std::string> distinct;
        for (int l = 0; l < 26; ++l) {
            const Words expected = scanAnagrams(list, q + char('A' + l));
            EXPECT_EQ(table.byLetter[l], expected) << char('A' + l);
            distinct.insert(expected.begin(), expected.end());
        }
        EXPECT_EQ(table.distinct, distinct.size());

        // The checks below look the query up as literal text, where a '?' would match no word, so
        // queries with blanks stop here.
        if (q.find('?') != std::string::npos)
            continue;
        const study::Hooks h = s.hooks(q);
        for (int l = 0; l < 26; ++l) {
            const char c = char('A' + l);
            // Bit l of each mask stands for the letter 'A' + l, so bit 0 is A and bit 18 is S.
            EXPECT_EQ(bool((h.before >> l) & 1), inList.count(c + q) == 1) << c << q;
            EXPECT_EQ(bool((h.after >> l) & 1), inList.count(q + c) == 1) << q << c;
        }
        Words benjamins;
        for (const auto& w : list)
            if (w.size() == q.size() + 3 && w.ends_with(q))
                benjamins.push_back(w);
        EXPECT_EQ(s.benjamins(q), benjamins);
        EXPECT_EQ(s.contains(q), inList.count(q) == 1);
    }
}

TEST(Searches, MatchTheScanOfTheFixtureList) {
    const auto lexicon = dict::Lexicon::fromFolder(testing_support::fixtureOs());
    // Stops the test here when loading gives nothing, before the pointer is dereferenced.
    ASSERT_TRUE(lexicon);
    const Words list = lexicon->words();
    compareAll(list,
               {"AIMER",    "RUES",     "SEUR",    "ABRITES", "PARDON", "ARDONS", "ES",    "E",
                "U",        "PARDONSS", "NOSRDAP", "A?",      "??",     "?RUE",   "TOUR?", "??????",
                "ARIMEOTU", "MOT",      "OU",      "ER",      "ON",     "ZZ"});
    const Searches s(*lexicon);
    for (const std::string p : {"*", "**", "?", "??", "*S", "M*", "*E*", "*O*S", "P?R*", "Z??",
                                "???????", "*ON", "*A*E*", "PARDONS", "PARDONS*", "*U*"}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(s.pattern(p), scanPattern(list, p));
    }
}

// Few letters, many words: anagrams, blanks and shared endings everywhere.
TEST(Searches, MatchTheScanOfADenseRandomList) {
    // The fixed seed makes the generator repeat the same sequence on each run, so a failure can be
    // reproduced with the same standard library.
    std::mt19937 random(27);
    // A, E and S appear twice among the 15 characters, so each is drawn twice as often as the
    // other letters.
    const std::string alphabet = "AAEEIRSSTNLOUBQ";
    auto randomText = [&](int min, int max, const std::string& from) {
        const int n = std::uniform_int_distribution<int>(min, max)(random);
        std::string s;
        for (int i = 0; i < n; ++i)
            s += from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
        return s;
    };
    // The set drops repeated draws, so the loop runs until there are 3000 different words, and it
    // hands them over sorted.
    std::set<std::string> unique;
    while (unique.size() < 3000)
        unique.insert(randomText(2, 9, alphabet));
    const Words list(unique.begin(), unique.end());

    std::vector<std::string> queries;
    for (int i = 0; i < 60; ++i)
        queries.push_back(randomText(1, 9, alphabet + "??"));
    // Taking the first letter off a listed word guarantees that each of these queries has at least
    // one front hook. The highest index is 19 * 97 = 1843, within the 3000 words.
    for (int i = 0; i < 20; ++i)
        queries.push_back(list[std::size_t(i) * 97].substr(1));
    compareAll(list, queries);

    const auto lexicon = dict::Lexicon::fromWords(list);
    const Searches s(*lexicon);
    for (int i = 0; i < 150; ++i) {
        // The loop below turns the third and later stars into '?', so "*A*B*" becomes "*A*B?" and
        // keeps its length.
        std::string p = randomText(1, 7, alphabet + "??*");
        // No more than two `*`.
        for (std::size_t at = p.find('*'), seen = 0; at != std::string::npos;
             at = p.find('*', at + 1))
            if (++seen > 2)
                p[at] = '?';
        SCOPED_TRACE(p);
        EXPECT_EQ(s.pattern(p), scanPattern(list, p));
    }
}

TEST(Searches, QueriesFoldedAndRefusedByTheirRules) {
    using study::Alphabet;
    using study::readQuery;
    // Both bounds are inclusive and apply to the folded text: with 2 to 15, one letter is refused,
    // 15 pass and 16 are refused.
    struct Case {
        const char* text;
        Alphabet alphabet;
        int min, max;
        const char* expected; // nullptr: refused
    };
    const Case cases[] = {
        {"été", Alphabet::Letters, 1, 14, "ETE"},
        {"cœur", Alphabet::Letters, 1, 14, "COEUR"},
        {"œ", Alphabet::Letters, 2, 15, "OE"}, // the ligature's two letters count
        {"a?b", Alphabet::Blanks, 2, 15, "A?B"},
        {"a?b", Alphabet::Letters, 1, 14, nullptr},
        {"*ASSIONS", Alphabet::Pattern, 1, 15, "*ASSIONS"},
        {"*A*B*", Alphabet::Pattern, 1, 15, nullptr},
        {"A*", Alphabet::Blanks, 2, 15, nullptr},
        {"A B", Alphabet::Blanks, 2, 15, nullptr},
        {"A", Alphabet::Blanks, 2, 15, nullptr},
        {"", Alphabet::Pattern, 1, 15, nullptr},
        {"ABCDEFGHIJKLMNOP", Alphabet::Blanks, 2, 15, nullptr},
        {"ABCDEFGHIJKLMNO", Alphabet::Blanks, 2, 15, "ABCDEFGHIJKLMNO"},
        {"A1", Alphabet::Letters, 1, 14, nullptr},
    };
    for (const Case& c : cases) {
        // The placeholder turns an unexpected refusal into an ordinary failed comparison that
        // shows the text.
        const auto got = readQuery(QString::fromUtf8(c.text), c.alphabet, c.min, c.max);
        if (c.expected)
            EXPECT_EQ(got.value_or("(refused)"), c.expected) << c.text;
        else
            EXPECT_FALSE(got) << c.text;
    }
    EXPECT_EQ(study::lettersOf(0), "-");
    EXPECT_EQ(study::lettersOf((1u << 25) | 1u), "AZ");
}

} // namespace
