// The themed lists to master, built from the list in use: each a run of cards (a word's letters
// sorted A–Z, to find its words again), with how much the player knows of it and the next card
// its drill asks.
#pragma once

#include "learn/Cards.h"
#include "study/Searches.h"

#include <array>
#include <set>
#include <string>
#include <vector>

namespace learn {

// The number of ways seven or eight tiles of the French bag (the blanks left out) make these
// letters: a product of binomials, as the draws drill weighs its draws.
double waysToDraw(const std::string& letters);

struct ThemeList {
    Theme theme = Theme::Sevens;
    // The cards: letters sorted A–Z, each once, in the order the drill takes them (the most
    // likely draw first; the short words first, then A–Z).
    std::vector<std::string> cards;
    std::size_t words = 0; // the words the cards stand for
};

// The `count` likeliest draws of `length` letters that make a word of the list.
std::vector<std::string> probableDraws(const study::Searches& searches, int length,
                                       std::size_t count);
// Every word of `list` with a K, W, X, Y or Z.
std::vector<std::string> rareWords(const study::Searches& list);
// The words of `list` that `shipped` does not hold.
std::vector<std::string> addedWords(const study::Searches& list, const study::Searches& shipped);

// `shipped`: the game's own list when the list in use is another (the added words), else null.
ThemeList themeOf(Theme theme, const study::Searches& list, const study::Searches* shipped,
                  const std::set<std::string>& own, std::size_t count = 250);

// What the player knows of a theme: its cards in each box, and those never asked.
struct Knowledge {
    std::array<int, study::CardBox::Boxes> perBox{};
    int unseen = 0;
    int known() const { return perBox.back(); }
};
Knowledge knowledgeOf(const ThemeList& theme, const study::CardBox& box);

// The card to ask: the theme's card due that the box ranks first, else its first card never
// asked; empty when every card is asked and none is due.
std::string nextOf(const ThemeList& theme, const study::CardBox& box);

} // namespace learn
