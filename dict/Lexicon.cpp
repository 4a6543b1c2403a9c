// Building the word graph from sorted words (incremental minimisation) and walking it.
#include "dict/Lexicon.h"

#include "files/SafeFile.h"

#include <QDir>

#include <algorithm>
#include <atomic>

namespace dict {

namespace {

// An edge while building: the low half of the final edge (see Lexicon).
using BuildEdge = std::uint32_t;

// Daciuk's incremental construction for sorted words. Only the nodes along the previous word are
// still open; each one left behind is frozen straight into the final edge layout, or replaced by
// an equal run of edges frozen before. A node's run holds its edges with their children's runs and
// whether a word ends there, so equal runs mean equal nodes.
class Builder {
  public:
    Builder() : m_slots(1u << 16, 0) { m_edges.assign(1, 0); }

    void add(std::string_view word) {
        std::size_t common = 0;
        while (common < word.size() && common < m_last.size() && word[common] == m_last[common])
            ++common;
        closeDownTo(common);
        for (std::size_t i = common; i < word.size(); ++i) {
            Open& node = m_path[i];
            node.edges[node.count++] = static_cast<BuildEdge>(word[i] - 'A' + 1);
            m_path[i + 1] = Open{};
        }
        m_path[word.size()].final = true;
        m_last.assign(word);
    }

    std::size_t nodes() const { return m_nodes; }

    // Closes every open node; returns the root's first edge.
    std::uint32_t finish(std::vector<BuildEdge>& edges) {
        closeDownTo(0);
        const std::uint32_t root = freeze(m_path[0]);
        edges = std::move(m_edges);
        return root;
    }

  private:
    struct Open {
        BuildEdge edges[26];
        int count = 0;
        bool final = false;
    };

    void closeDownTo(std::size_t depth) {
        for (std::size_t d = m_last.size(); d > depth; --d) {
            const std::uint32_t run = freeze(m_path[d]);
            Open& parent = m_path[d - 1];
            BuildEdge& e = parent.edges[parent.count - 1];
            e |= run << Lexicon::ChildShift;
            if (m_path[d].final)
                e |= Lexicon::EndsWord;
        }
    }

    std::uint32_t freeze(Open& node) {
        if (node.count == 0)
            return 0;
        node.edges[node.count - 1] |= Lexicon::LastEdge;
        std::uint64_t h = 1469598103934665603ull;
        for (int i = 0; i < node.count; ++i)
            h = (h ^ node.edges[i]) * 1099511628211ull;
        std::size_t mask = m_slots.size() - 1;
        for (std::size_t slot = (h ^ (h >> 29)) & mask;; slot = (slot + 1) & mask) {
            const std::uint32_t id = m_slots[slot];
            if (id == 0) {
                // The node's letters go just before its edges, in the same cache line mostly.
                std::uint32_t letters = 0;
                for (int i = 0; i < node.count; ++i)
                    letters |= 1u << (Lexicon::letterOf(node.edges[i]) - 1);
                m_edges.push_back(letters);
                ++m_nodes;
                const auto fresh = static_cast<std::uint32_t>(m_edges.size());
                m_edges.insert(m_edges.end(), node.edges, node.edges + node.count);
                m_slots[slot] = fresh;
                if (++m_used * 2 > m_slots.size())
                    grow();
                return fresh;
            }
            if (id + std::size_t(node.count) <= m_edges.size() &&
                std::equal(node.edges, node.edges + node.count, m_edges.begin() + id) &&
                Lexicon::isLast(m_edges[id + node.count - 1]))
                return id;
        }
    }

    void grow() {
        std::vector<std::uint32_t> old(m_slots.size() * 2, 0);
        old.swap(m_slots);
        const std::size_t mask = m_slots.size() - 1;
        for (std::uint32_t id : old) {
            if (id == 0)
                continue;
            std::uint64_t h = 1469598103934665603ull;
            for (std::uint32_t i = id;; ++i) {
                h = (h ^ m_edges[i]) * 1099511628211ull;
                if (Lexicon::isLast(m_edges[i]))
                    break;
            }
            std::size_t slot = (h ^ (h >> 29)) & mask;
            while (m_slots[slot] != 0)
                slot = (slot + 1) & mask;
            m_slots[slot] = id;
        }
    }

    std::vector<BuildEdge> m_edges;
    std::size_t m_nodes = 0;
    std::vector<std::uint32_t> m_slots;
    std::size_t m_used = 0;
    Open m_path[17];
    std::string m_last;
};

bool isWord(std::string_view w) {
    return w.size() >= 2 && w.size() <= 15 &&
           std::all_of(w.begin(), w.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// The words of one file that a lookup of their length in that file can find.
void collectWords(const QByteArray& data, std::size_t length, std::vector<std::string_view>& out) {
    const char* p = data.constData();
    const char* const end = p + data.size();
    while (p < end) {
        const char* lineEnd = std::find_if(p, end, [](char c) { return c == '\n' || c == '\r'; });
        const char* wordEnd = lineEnd;
        while (wordEnd > p && static_cast<unsigned char>(wordEnd[-1]) < 33)
            --wordEnd;
        const std::string_view word(p, wordEnd - p);
        if (word.size() == length && isWord(word))
            out.emplace_back(word);
        p = lineEnd == end ? end : lineEnd + 1;
    }
}

// The nodes laid out again breadth first from the root: the few nodes near the root, which every
// search passes through, then share cache lines instead of lying at the far ends of the build's
// order. Returns the root's new first edge.
std::uint32_t layOutBreadthFirst(std::vector<BuildEdge>& edges, std::uint32_t root,
                                 std::vector<Lexicon::Edge>& out) {
    if (root == 0) {
        out.assign(1, 0);
        return 0;
    }
    constexpr std::uint32_t Queued = ~0u;
    std::vector<std::uint32_t> placed(edges.size(), 0); // by old first edge: the new one
    std::vector<std::uint32_t> order;
    order.push_back(root);
    placed[root] = Queued;
    for (std::size_t i = 0; i < order.size(); ++i)
        for (std::uint32_t e = order[i];; ++e) {
            const std::uint32_t child = Lexicon::childOf(edges[e]);
            if (child != 0 && placed[child] == 0) {
                placed[child] = Queued;
                order.push_back(child);
            }
            if (Lexicon::isLast(edges[e]))
                break;
        }
    std::uint32_t next = 1;
    for (std::uint32_t old : order) {
        placed[old] = next + 1;
        next += 1 + Lexicon::bitCount(edges[old - 1]);
    }
    std::vector<Lexicon::Edge> laid(next, 0);
    for (std::uint32_t old : order) {
        const std::uint32_t fresh = placed[old];
        laid[fresh - 1] = edges[old - 1];
        for (std::uint32_t e = old, f = fresh;; ++e, ++f) {
            const std::uint32_t child = Lexicon::childOf(edges[e]);
            const BuildEdge flags = edges[e] & ((1u << Lexicon::ChildShift) - 1);
            laid[f] = flags | (child ? Lexicon::Edge(placed[child]) << Lexicon::ChildShift |
                                           Lexicon::Edge(edges[child - 1]) << Lexicon::NextShift
                                     : 0);
            if (Lexicon::isLast(edges[e]))
                break;
        }
    }
    std::vector<BuildEdge>().swap(edges);
    out = std::move(laid);
    return placed[root];
}

} // namespace

std::uint64_t Lexicon::nextSerial() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

std::unique_ptr<Lexicon> Lexicon::fromWords(std::vector<std::string> words) {
    std::erase_if(words, [](const std::string& w) { return !isWord(w); });
    if (!std::is_sorted(words.begin(), words.end()))
        std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return fromSortedWords(std::vector<std::string_view>(words.begin(), words.end()));
}

std::unique_ptr<Lexicon> Lexicon::fromSortedWords(const std::vector<std::string_view>& words) {
    Builder builder;
    for (std::string_view w : words)
        builder.add(w);
    auto lexicon = std::unique_ptr<Lexicon>(new Lexicon);
    std::vector<BuildEdge> built;
    const std::uint32_t root = builder.finish(built);
    lexicon->m_root = layOutBreadthFirst(built, root, lexicon->m_edges);
    lexicon->m_edges.shrink_to_fit();
    lexicon->m_nodes = builder.nodes();
    lexicon->m_words = words.size();
    return lexicon;
}

std::unique_ptr<Lexicon> Lexicon::fromFolder(const QString& folder, QString* why) {
    // The words are views into the files' bytes, which stay put while the graph is built.
    std::vector<QByteArray> files;
    files.reserve(14);
    std::vector<std::vector<std::string_view>> lists;
    for (int length = 2; length <= 15; ++length) {
        // The same files, by the same names, as the lookups of a move.
        // Read by the same rule as a lookup: a regular file of a sane size, or missing.
        const QString name = QDir(folder).filePath(dictionaryFileName(length).mid(3));
        std::optional<QByteArray> data = files::readRegularFile(name, WordFileMaxBytes, nullptr);
        if (!data) {
            if (why)
                *why = name;
            return nullptr;
        }
        files.push_back(std::move(*data));
        lists.emplace_back();
        collectWords(files.back(), static_cast<std::size_t>(length), lists.back());
    }
    // The files are in alphabetical order as the word-list tool writes them: merged, they give
    // the graph its sorted words without sorting them all again. A file out of order is sorted
    // on its own first.
    std::size_t total = 0;
    for (std::vector<std::string_view>& list : lists) {
        if (!std::is_sorted(list.begin(), list.end()))
            std::sort(list.begin(), list.end());
        total += list.size();
    }
    std::vector<std::string_view> words;
    words.reserve(total);
    std::vector<std::size_t> at(lists.size(), 0);
    while (true) {
        int least = -1;
        for (int i = 0; i < static_cast<int>(lists.size()); ++i)
            if (at[i] < lists[i].size() && (least < 0 || lists[i][at[i]] < lists[least][at[least]]))
                least = i;
        if (least < 0)
            break;
        const std::string_view w = lists[least][at[least]++];
        if (words.empty() || words.back() != w)
            words.push_back(w);
    }
    return fromSortedWords(words);
}

Lookup Lexicon::lookup(QStringView word) const {
    if (word.size() < 2 || word.size() > 15)
        return Lookup::NotFound;
    std::uint8_t letters[15];
    for (int i = 0; i < word.size(); ++i) {
        const char16_t c = word[i].unicode();
        if (c < u'A' || c > u'Z')
            return Lookup::NotFound;
        letters[i] = static_cast<std::uint8_t>(c - u'A' + 1);
    }
    return contains(letters, static_cast<int>(word.size())) ? Lookup::Found : Lookup::NotFound;
}

std::vector<std::string> Lexicon::words() const {
    std::vector<std::string> out;
    std::string prefix;
    auto walk = [&](auto&& self, std::uint32_t node) -> void {
        for (std::uint32_t i = node; node != 0; ++i) {
            const Edge e = m_edges[i];
            prefix.push_back(static_cast<char>('A' + letterOf(e) - 1));
            if (endsWord(e))
                out.push_back(prefix);
            self(self, childOf(e));
            prefix.pop_back();
            if (isLast(e))
                break;
        }
    };
    walk(walk, m_root);
    return out;
}

} // namespace dict
