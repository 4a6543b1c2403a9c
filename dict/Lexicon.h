// The word lists held in memory as a minimised DAWG, for the move finder.
#pragma once

#include "dict/WordList.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dict {

// Every word of the word-list files, as a directed acyclic word graph whose equal suffixes are
// shared. A node is a run of edges in letter order, just after one word holding its letters (bit
// letter-1 each); an edge carries a letter (1..26 for A..Z), whether a word ends with it, whether
// it is the last edge of its node, the first edge of the node it leads to (0: none) and that
// node's letters, so that a search sees where it can go next without a second read. Nodes are
// laid out breadth first from the root. Only the capital words of 2..15 letters that a file
// lookup can find are held.
class Lexicon final : public WordList {
  public:
    using Edge = std::uint64_t;
    static constexpr int LetterBits = 0x1f;
    static constexpr Edge EndsWord = 1u << 5;
    static constexpr Edge LastEdge = 1u << 6;
    static constexpr int ChildShift = 7;
    static constexpr int NextShift = 32;

    static int letterOf(Edge e) { return static_cast<int>(e & LetterBits); }
    static bool endsWord(Edge e) { return e & EndsWord; }
    static bool isLast(Edge e) { return e & LastEdge; }
    static std::uint32_t childOf(Edge e) { return static_cast<std::uint32_t>(e) >> ChildShift; }
    // The letters of the node the edge leads to (0: none).
    static std::uint32_t nextLettersOf(Edge e) {
        return static_cast<std::uint32_t>(e >> NextShift);
    }

    // Builds from the fourteen files "Mo2.dat" .. "Mx5.dat" of `folder`; null, with the reason in
    // `why`, when one of them is missing or cannot be read (as a lookup would find it missing).
    static std::unique_ptr<Lexicon> fromFolder(const QString& folder, QString* why = nullptr);
    // Builds from a list of words; anything but 2..15 capitals is left out.
    static std::unique_ptr<Lexicon> fromWords(std::vector<std::string> words);

    // Set bits, without the processor's own instruction, which a portable build cannot assume.
    static std::uint32_t bitCount(std::uint32_t x) {
        x = x - ((x >> 1) & 0x55555555u);
        x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
        x = (x + (x >> 4)) & 0x0f0f0f0fu;
        return (x * 0x01010101u) >> 24;
    }
    // The walks below count bits with `Count`: a build that may use the processor's own
    // instruction brings its own.
    using BitCount = std::uint32_t (*)(std::uint32_t);

    Lookup lookup(QStringView word) const override;
    // `letters` holds 1..26 for A..Z.
    template <BitCount Count = bitCount>
    bool contains(const std::uint8_t* letters, int length) const {
        std::uint32_t node = m_root;
        std::uint32_t edge = 0;
        for (int i = 0; i < length; ++i) {
            edge = find<Count>(node, letters[i]);
            if (edge == 0)
                return false;
            node = childOf(m_edges[edge]);
        }
        return length > 0 && endsWord(m_edges[edge]);
    }

    // Index of the root's first edge.
    std::uint32_t root() const { return m_root; }
    const Edge* edges() const { return m_edges.data(); }
    // The edge of node `node` (index of its first edge; 0 for none) carrying `letter`, or 0.
    template <BitCount Count = bitCount> std::uint32_t find(std::uint32_t node, int letter) const {
        if (letter < 1 || letter > 26)
            return 0;
        const std::uint32_t letters = lettersOf(node);
        if (!((letters >> (letter - 1)) & 1u))
            return 0;
        return edgeOf<Count>(node, letters, letter);
    }
    // The letters of node `node`'s edges, bit letter-1 each (0 for node 0): the edge of letter x
    // is node + the count of its letters below x.
    std::uint32_t lettersOf(std::uint32_t node) const {
        return node ? static_cast<std::uint32_t>(m_edges[node - 1]) : 0;
    }
    template <BitCount Count = bitCount>
    static std::uint32_t edgeOf(std::uint32_t node, std::uint32_t letters, int letter) {
        return node + Count(letters & ((1u << (letter - 1)) - 1));
    }

    std::size_t wordCount() const { return m_words; }
    std::size_t edgeCount() const { return m_edges.size() - 1 - m_nodes; }
    std::size_t bytes() const { return m_edges.size() * sizeof(Edge); }
    // Every word, in alphabetical order: for tests.
    std::vector<std::string> words() const;
    // A number no other graph built in this run has: what a cache of tables derived from one
    // graph is keyed on.
    std::uint64_t serial() const { return m_serial; }

  private:
    static std::uint64_t nextSerial();
    // `words`: valid, sorted and without repeats.
    static std::unique_ptr<Lexicon> fromSortedWords(const std::vector<std::string_view>& words);

    std::vector<Edge> m_edges;
    std::size_t m_nodes = 0;
    std::uint32_t m_root = 0;
    std::size_t m_words = 0;
    std::uint64_t m_serial = nextSerial();
};

} // namespace dict
