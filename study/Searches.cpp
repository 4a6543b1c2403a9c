// The searches players study words with, walked on the word graph the finder uses.
#include "study/Searches.h"

#include "dict/Fold.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <memory>
#include <new>
#include <unordered_map>

namespace study {

namespace {

using dict::Lexicon;
constexpr LetterSet AllLetters = (1u << 26) - 1;

// The tiles of a query: how many of each letter (index 1..26) and of blanks, and the letters
// still there, so that a node's edges are filtered in one step.
struct Tiles {
    std::array<std::uint8_t, 27> count{};
    int blanks = 0;
    LetterSet present = 0;

    explicit Tiles(std::string_view letters) {
        for (char c : letters) {
            if (c == '?') {
                ++blanks;
            } else {
                ++count[c - 'A' + 1];
                present |= 1u << (c - 'A');
            }
        }
    }
    // Takes letter `l` (1..26), a tile of its own before a blank, so that each word is reached by
    // one way only: a blank kept is worth at least the letter it would have stood for.
    bool take(int l) {
        if (count[l]) {
            if (--count[l] == 0)
                present &= ~(1u << (l - 1));
            return true;
        }
        --blanks;
        return false;
    }
    void giveBack(int l, bool own) {
        if (own) {
            ++count[l];
            present |= 1u << (l - 1);
        } else {
            ++blanks;
        }
    }
    LetterSet usable() const { return blanks ? AllLetters : present; }
};

// Depth-first walks over the tiles: `exact` keeps the words of all the tiles, otherwise every
// word of two letters or more. Edges in letter order, a word before the longer words it begins:
// the words come out A–Z.
class TileWalk {
  public:
    TileWalk(const Lexicon& lexicon, Tiles tiles, int length, bool exact,
             std::vector<std::string>& out)
        : m_edges(lexicon.edges()), m_lexicon(lexicon), m_tiles(tiles), m_length(length),
          m_exact(exact), m_out(out) {}

    void run() {
        if (m_length > 0)
            walk(m_lexicon.root(), 0);
    }

  private:
    void walk(std::uint32_t node, int depth) {
        const LetterSet wanted = m_lexicon.lettersOf(node) & m_tiles.usable();
        if (!wanted)
            return;
        const bool last = depth + 1 == m_length;
        for (std::uint32_t i = node;; ++i) {
            const Lexicon::Edge e = m_edges[i];
            const int l = Lexicon::letterOf(e);
            if ((wanted >> (l - 1)) & 1u) {
                const bool own = m_tiles.take(l);
                m_word[depth] = char('A' + l - 1);
                if (Lexicon::endsWord(e) && (last || (!m_exact && depth >= 1)))
                    m_out.emplace_back(m_word, depth + 1);
                const std::uint32_t child = Lexicon::childOf(e);
                if (!last && child && (Lexicon::nextLettersOf(e) & m_tiles.usable()))
                    walk(child, depth + 1);
                m_tiles.giveBack(l, own);
            }
            if (Lexicon::isLast(e))
                break;
        }
    }

    const Lexicon::Edge* m_edges;
    const Lexicon& m_lexicon;
    Tiles m_tiles;
    int m_length;
    bool m_exact;
    std::vector<std::string>& m_out;
    char m_word[16] = {};
};

// The edge reached from `node` by the letters of `word` (0: none).
std::uint32_t follow(const Lexicon& lexicon, std::uint32_t node, std::string_view word) {
    std::uint32_t edge = 0;
    for (char c : word) {
        if (!node)
            return 0;
        edge = lexicon.find(node, c - 'A' + 1);
        if (!edge)
            return 0;
        node = Lexicon::childOf(lexicon.edges()[edge]);
    }
    return edge;
}

// A pattern as a small automaton: state i has matched the pattern's first i characters. A set of
// states walks the graph at once, so that each word is met once, however many ways `*` fit it.
class PatternWalk {
  public:
    PatternWalk(const Lexicon& lexicon, std::string_view pattern, std::vector<std::string>& out)
        : m_lexicon(lexicon), m_edges(lexicon.edges()), m_out(out),
          m_dead(static_cast<States*>(
                     std::calloc(lexicon.bytes() / sizeof(Lexicon::Edge), sizeof(States))),
                 &std::free) {
        if (!m_dead)
            throw std::bad_alloc();
        const int n = int(pattern.size());
        m_accept = 1u << n;
        for (int i = 0; i < n; ++i) {
            const char c = pattern[i];
            if (c == '*') {
                m_stars |= 1u << i;
                m_allowedAt[i] = AllLetters;
            } else if (c == '?') {
                m_allowedAt[i] = AllLetters;
                for (auto& m : m_match)
                    m |= 1u << i;
            } else {
                m_allowedAt[i] = 1u << (c - 'A');
                m_match[c - 'A'] |= 1u << i;
            }
        }
        m_start = closure(1);
    }

    void run() { walk(m_lexicon.root(), m_start, 0); }

  private:
    using States = std::uint32_t;

    // A `*` may match nothing: its state also stands at the next one.
    States closure(States s) const {
        for (int k = 0; k < 2; ++k)
            s |= (s & m_stars) << 1;
        return s;
    }
    // The letters some state of `s` can take next.
    LetterSet allowed(States s) const {
        LetterSet a = 0;
        for (States rest = s & (m_accept - 1); rest; rest &= rest - 1)
            a |= m_allowedAt[std::countr_zero(rest)];
        return a;
    }

    // True when something was found under `node`.
    bool walk(std::uint32_t node, States states, int depth) {
        const LetterSet wanted = m_lexicon.lettersOf(node) & allowed(states);
        if (!wanted)
            return false;
        bool found = false;
        for (std::uint32_t i = node;; ++i) {
            const Lexicon::Edge e = m_edges[i];
            const int l = Lexicon::letterOf(e);
            if ((wanted >> (l - 1)) & 1u) {
                const States next = closure(((states & m_match[l - 1]) << 1) | (states & m_stars));
                if (next) {
                    m_word[depth] = char('A' + l - 1);
                    if (Lexicon::endsWord(e) && (next & m_accept)) {
                        m_out.emplace_back(m_word, depth + 1);
                        found = true;
                    }
                    const std::uint32_t child = Lexicon::childOf(e);
                    if (child && (next & (m_accept - 1))) {
                        // Equal endings share their nodes: a node that gave nothing for these
                        // states gives nothing on any other way in. One set kept per node: the
                        // last that gave nothing.
                        if (m_dead[child] != next) {
                            if (walk(child, next, depth + 1))
                                found = true;
                            else
                                m_dead[child] = next;
                        }
                    }
                }
            }
            if (Lexicon::isLast(e))
                break;
        }
        return found;
    }

    const Lexicon& m_lexicon;
    const Lexicon::Edge* m_edges;
    std::vector<std::string>& m_out;
    std::array<States, 26> m_match{};
    std::array<LetterSet, 16> m_allowedAt{};
    States m_stars = 0;
    States m_accept = 0;
    States m_start = 0;
    // One entry per edge slot, from calloc: a large block comes from the system as zeroed pages
    // that cost nothing until touched, so only the nodes met cost anything.
    std::unique_ptr<States[], void (*)(void*)> m_dead;
    char m_word[16] = {};
};

} // namespace

std::optional<std::string> readQuery(const QString& text, Alphabet alphabet, int min, int max) {
    const QString folded = dict::foldLetters(text);
    if (folded.size() < min || folded.size() > max)
        return std::nullopt;
    std::string query;
    int stars = 0;
    for (QChar ch : folded) {
        const char16_t c = ch.unicode();
        if (c >= u'A' && c <= u'Z') {
            query += char(c);
        } else if (c == u'?' && alphabet != Alphabet::Letters) {
            query += '?';
        } else if (c == u'*' && alphabet == Alphabet::Pattern && ++stars <= 2) {
            query += '*';
        } else {
            return std::nullopt;
        }
    }
    return query;
}

std::string lettersOf(LetterSet set) {
    std::string s;
    for (int l = 0; l < 26; ++l)
        if ((set >> l) & 1u)
            s += char('A' + l);
    return s.empty() ? std::string("-") : s;
}

std::vector<std::string> Searches::anagrams(std::string_view letters) const {
    std::vector<std::string> out;
    TileWalk(m_lexicon, Tiles(letters), int(letters.size()), true, out).run();
    return out;
}

std::vector<std::string> Searches::subwords(std::string_view letters) const {
    std::vector<std::string> out;
    TileWalk(m_lexicon, Tiles(letters), int(letters.size()), false, out).run();
    std::stable_sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
        return a.size() > b.size();
    });
    return out;
}

PlusOne Searches::plusOne(std::string_view letters) const {
    // The words of these letters and one blank more; the added letter is any letter a word holds
    // beyond the query's own, the query's blanks covering the rest.
    std::string withBlank(letters);
    withBlank += '?';
    PlusOne table;
    const Tiles own(letters);
    for (const std::string& word : anagrams(withBlank)) {
        std::array<std::uint8_t, 27> extra{};
        LetterSet added = 0;
        for (char c : word) {
            const int l = c - 'A' + 1;
            if (++extra[l] > own.count[l])
                added |= 1u << (l - 1);
        }
        for (LetterSet rest = added; rest; rest &= rest - 1)
            table.byLetter[std::countr_zero(rest)].push_back(word);
        ++table.distinct;
    }
    return table;
}

Hooks Searches::hooks(std::string_view word) const {
    Hooks h;
    const Lexicon::Edge* edges = m_lexicon.edges();
    const std::uint32_t end = follow(m_lexicon, m_lexicon.root(), word);
    if (end) {
        const std::uint32_t node = Lexicon::childOf(edges[end]);
        for (std::uint32_t i = node; node; ++i) {
            if (Lexicon::endsWord(edges[i]))
                h.after |= 1u << (Lexicon::letterOf(edges[i]) - 1);
            if (Lexicon::isLast(edges[i]))
                break;
        }
    }
    // One short walk per letter the words can begin with.
    const std::uint32_t root = m_lexicon.root();
    for (std::uint32_t i = root;; ++i) {
        const std::uint32_t last = follow(m_lexicon, Lexicon::childOf(edges[i]), word);
        if (last && Lexicon::endsWord(edges[last]))
            h.before |= 1u << (Lexicon::letterOf(edges[i]) - 1);
        if (Lexicon::isLast(edges[i]))
            break;
    }
    return h;
}

std::vector<std::string> Searches::benjamins(std::string_view word) const {
    std::vector<std::string> out;
    const Lexicon::Edge* edges = m_lexicon.edges();
    // Many three-letter beginnings lead to the same node: each node is asked once.
    std::unordered_map<std::uint32_t, bool> asked;
    auto ends = [&](std::uint32_t node) {
        const auto [it, added] = asked.try_emplace(node, false);
        if (added) {
            const std::uint32_t last = follow(m_lexicon, node, word);
            it->second = last && Lexicon::endsWord(edges[last]);
        }
        return it->second;
    };
    char prefix[3];
    auto walk = [&](auto& self, std::uint32_t node, int depth) -> void {
        for (std::uint32_t i = node; node; ++i) {
            prefix[depth] = char('A' + Lexicon::letterOf(edges[i]) - 1);
            const std::uint32_t child = Lexicon::childOf(edges[i]);
            if (depth == 2) {
                if (child && ends(child))
                    out.push_back(std::string(prefix, 3) + std::string(word));
            } else if (child) {
                self(self, child, depth + 1);
            }
            if (Lexicon::isLast(edges[i]))
                break;
        }
    };
    walk(walk, m_lexicon.root(), 0);
    return out;
}

std::vector<std::string> Searches::pattern(std::string_view pattern) const {
    std::vector<std::string> out;
    if (!pattern.empty() && pattern.size() <= 15)
        PatternWalk(m_lexicon, pattern, out).run();
    return out;
}

bool Searches::contains(std::string_view word) const {
    const std::uint32_t last = follow(m_lexicon, m_lexicon.root(), word);
    return last && Lexicon::endsWord(m_lexicon.edges()[last]);
}

} // namespace study
