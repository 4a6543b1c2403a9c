// The searches players study words with, walked on the word graph the finder uses.
#pragma once

#include "dict/Lexicon.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace study {

// What a query may hold besides the letters A–Z.
enum class Alphabet {
    Letters, // letters only
    Blanks,  // letters and `?`
    Pattern, // letters, `?` and up to two `*`
};

// `text` folded as the word field folds it (accents and ligatures to plain capitals), when it
// then holds `min`..`max` characters of `alphabet`; nothing otherwise.
std::optional<std::string> readQuery(const QString& text, Alphabet alphabet, int min, int max);

// Letters a..z as a set: bit letter - 'A'.
using LetterSet = std::uint32_t;
// The letters of a set as a run of capitals A–Z, `-` when empty.
std::string lettersOf(LetterSet set);

struct Hooks {
    LetterSet before = 0;
    LetterSet after = 0;
};

// The « + 1 » table: for each added letter A–Z the words of the query's letters and that letter.
struct PlusOne {
    std::array<std::vector<std::string>, 26> byLetter;
    std::size_t distinct = 0; // words counted once, whichever letters make them
};

// Every search takes capitals A–Z (and `?`, `*` where its query allows them, as readQuery gives
// them) and returns each word once, A–Z unless said otherwise. The graph outlives the searches.
class Searches {
  public:
    explicit Searches(const dict::Lexicon& lexicon) : m_lexicon(lexicon) {}

    // The words that use exactly these letters, `?` standing for any one letter.
    std::vector<std::string> anagrams(std::string_view letters) const;
    // The words of two letters or more that some of these letters make: longest first, then A–Z.
    std::vector<std::string> subwords(std::string_view letters) const;
    PlusOne plusOne(std::string_view letters) const;
    // The letters that make a word put just before `word`, and just after it.
    Hooks hooks(std::string_view word) const;
    // The words of three letters followed by `word`.
    std::vector<std::string> benjamins(std::string_view word) const;
    // The words `pattern` matches whole: `?` one letter, `*` any run of letters (none included).
    std::vector<std::string> pattern(std::string_view pattern) const;
    bool contains(std::string_view word) const;

    const dict::Lexicon& lexicon() const { return m_lexicon; }

  private:
    const dict::Lexicon& m_lexicon;
};

} // namespace study
