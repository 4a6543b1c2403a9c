// The themed lists to master, built from the list in use.
#include "learn/Themes.h"

#include "game/LetterTable.h"
#include "study/Drill.h"

#include <algorithm>
#include <map>

namespace learn {

// Builds the cards of each theme and reads a card box against them. themeOf chooses the source:
// likeliest draws for the sevens and eights, words for the other themes, which cardsOfWords
// reduces to their sorted letters. Those sorted letters are also the keys that knowledgeOf and
// nextOf look up in the box, so a change in how they are sorted would cut the cards off from the
// player's progress. The odds are counted against a full bag, not what is left of one.
double waysToDraw(const std::string& letters) {
    std::array<int, 27> full{};
    for (int l = 0; l <= 26; ++l)
        full[std::size_t(l)] = game::tileCountOf(l);
    return study::waysToDraw(letters, full);
}

std::vector<std::string> probableDraws(const study::Searches& searches, int length,
                                       std::size_t count) {
    std::set<std::string> draws;
    // A query made only of blanks brings back every word of that length; the set then keeps one
    // draw for all the words sharing its letters.
    for (const std::string& w : searches.anagrams(std::string(std::size_t(length), '?')))
        draws.insert(study::sortedDraw(w));
    std::vector<std::pair<double, std::string>> ranked;
    // Zero ways means the draw needs more copies of a letter than the bag holds, so only a blank
    // could complete it; such draws are dropped.
    for (const std::string& d : draws)
        if (const double ways = waysToDraw(d); ways > 0)
            ranked.emplace_back(ways, d);
    // Likeliest first; the letters A–Z between draws as likely.
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        // Breaking ties by letters fixes the whole order, so the cut at `count` keeps the same
        // draws from one run to the next.
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    std::vector<std::string> out;
    for (std::size_t i = 0; i < ranked.size() && i < count; ++i)
        out.push_back(ranked[i].second);
    return out;
}

std::vector<std::string> rareWords(const study::Searches& list) {
    // A word can match several patterns, as WHISKY does for K, W and Y; the set keeps it once and
    // gives the A–Z order.
    std::set<std::string> words;
    for (const char* p : {"*K*", "*W*", "*X*", "*Y*", "*Z*"})
        for (const std::string& w : list.pattern(p))
            words.insert(w);
    return {words.begin(), words.end()};
}

std::vector<std::string> addedWords(const study::Searches& list, const study::Searches& shipped) {
    std::vector<std::string> out;
    for (const std::string& w : list.pattern("*"))
        if (!shipped.contains(w))
            out.push_back(w);
    return out;
}

namespace {

// Words as cards: their letters sorted, each set once; the shortest first, then A–Z.
ThemeList cardsOfWords(Theme theme, const std::vector<std::string>& words) {
    // The word count is taken before words of the same letters merge: AIMER and MARIE are two
    // words but one card.
    ThemeList t{theme, {}, words.size()};
    std::set<std::string> seen;
    std::vector<std::string> cards;
    for (const std::string& w : words)
        if (seen.insert(study::sortedDraw(w)).second)
            cards.push_back(study::sortedDraw(w));
    std::stable_sort(cards.begin(), cards.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    t.cards = std::move(cards);
    return t;
}

} // namespace

ThemeList themeOf(Theme theme, const study::Searches& list, const study::Searches* shipped,
                  const std::set<std::string>& own, std::size_t count) {
    switch (theme) {
    case Theme::Sevens:
    case Theme::Eights: {
        // `count` limits these two themes only; the words are then counted from the draws kept.
        ThemeList t{theme, probableDraws(list, theme == Theme::Sevens ? 7 : 8, count), 0};
        for (const std::string& d : t.cards)
            t.words += list.anagrams(d).size();
        return t;
    }
    case Theme::Rare:
        return cardsOfWords(theme, rareWords(list));
    case Theme::Added:
        return cardsOfWords(theme,
                            shipped ? addedWords(list, *shipped) : std::vector<std::string>{});
    case Theme::Own: {
        std::vector<std::string> words;
        // Own words absent from the list in use are left out, as a search of that list could not
        // find them.
        for (const std::string& w : own)
            if (list.contains(w))
                words.push_back(w);
        return cardsOfWords(theme, words);
    }
    }
    return {};
}

Knowledge knowledgeOf(const ThemeList& theme, const study::CardBox& box) {
    Knowledge k;
    for (const std::string& c : theme.cards) {
        // Boxes are numbered from 1 and the array from 0: a card in box 1 counts in perBox[0], one
        // in the last box in the entry known() reads.
        if (const auto it = box.cards().find(c); it != box.cards().end())
            ++k.perBox[std::size_t(it->second.box - 1)];
        else
            ++k.unseen;
    }
    return k;
}

std::string nextOf(const ThemeList& theme, const study::CardBox& box) {
    const qint64 now = box.now();
    // The box may hold cards outside this theme's present list, so each due card is checked
    // against this set.
    const std::set<std::string> cards(theme.cards.begin(), theme.cards.end());
    // Of the theme's cards due, as the box ranks them: the lowest box, then the longest due.
    const study::CardBox::Card* best = nullptr;
    std::string bestKey;
    for (const auto& [key, c] : box.cards()) {
        if (c.due > now || !cards.count(key))
            continue;
        // A card in box 1 due an hour ago goes before one in box 2 due last week; within a box,
        // the earliest due date wins.
        if (!best || c.box < best->box || (c.box == best->box && c.due < best->due)) {
            best = &c;
            bestKey = key;
        }
    }
    if (best)
        return bestKey;
    // New cards come up only when nothing is due, in the theme's own order.
    for (const std::string& c : theme.cards)
        if (!box.holds(c))
            return c;
    return {};
}

} // namespace learn
