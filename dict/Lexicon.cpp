// Building the word graph from sorted words (incremental minimisation) and walking it.
#include "dict/Lexicon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <unordered_map>

namespace dict {

namespace {

// Far above the largest real word file (about 0.6 MB): anything bigger is not a word list.
constexpr qint64 WordFileLimit = 64 << 20;

struct BuildNode {
    std::vector<std::pair<std::uint8_t, std::uint32_t>> kids; // letter order
    bool final = false;

    bool operator==(const BuildNode&) const = default;
};

struct NodeHash {
    std::size_t operator()(const BuildNode& n) const {
        std::size_t h = n.final ? 0x9e3779b97f4a7c15ull : 0;
        for (auto [letter, child] : n.kids)
            h = (h ^ (letter + (std::size_t(child) << 5))) * 0x100000001b3ull;
        return h;
    }
};

// Daciuk's incremental construction: words come sorted, and each node left behind by the path
// of the previous word is frozen, replaced by an equal frozen node when one exists.
class Builder {
  public:
    Builder() { m_nodes.emplace_back(); }

    void add(const std::string& word) {
        std::size_t common = 0;
        while (common < word.size() && common < m_last.size() && word[common] == m_last[common])
            ++common;
        freeze(common);
        std::uint32_t node = m_path.empty() ? 0 : m_path[common];
        if (m_path.empty())
            m_path.push_back(0);
        m_path.resize(common + 1);
        for (std::size_t i = common; i < word.size(); ++i) {
            const auto child = static_cast<std::uint32_t>(m_nodes.size());
            m_nodes.emplace_back();
            m_nodes[node].kids.emplace_back(static_cast<std::uint8_t>(word[i] - 'A' + 1), child);
            m_path.push_back(child);
            node = child;
        }
        m_nodes[node].final = true;
        m_last = word;
    }

    void finish() { freeze(0); }

    // Lays the frozen graph out as runs of edges; returns the root's first edge.
    std::uint32_t flatten(std::vector<Lexicon::Edge>& edges) {
        edges.assign(1, 0); // index 0 stands for "no node"
        std::vector<std::uint32_t> at(m_nodes.size(), UINT32_MAX);
        return layout(0, edges, at);
    }

  private:
    // Freezes the previous word's path below depth `depth`, deepest first.
    void freeze(std::size_t depth) {
        for (std::size_t d = m_last.size(); d > depth; --d) {
            const std::uint32_t child = m_path[d];
            const std::uint32_t parent = m_path[d - 1];
            auto [it, inserted] = m_register.try_emplace(m_nodes[child], child);
            if (!inserted) {
                m_nodes[parent].kids.back().second = it->second;
                m_nodes[child] = BuildNode(); // unreachable from now on
            }
        }
    }

    std::uint32_t layout(std::uint32_t node, std::vector<Lexicon::Edge>& edges,
                         std::vector<std::uint32_t>& at) {
        const BuildNode& n = m_nodes[node];
        if (n.kids.empty())
            return 0;
        if (at[node] != UINT32_MAX)
            return at[node];
        std::vector<Lexicon::Edge> own;
        own.reserve(n.kids.size());
        for (auto [letter, child] : n.kids) {
            const std::uint32_t target = layout(child, edges, at);
            Lexicon::Edge e = letter | (target << Lexicon::ChildShift);
            if (m_nodes[child].final)
                e |= Lexicon::EndsWord;
            own.push_back(e);
        }
        own.back() |= Lexicon::LastEdge;
        const auto first = static_cast<std::uint32_t>(edges.size());
        edges.insert(edges.end(), own.begin(), own.end());
        at[node] = first;
        return first;
    }

    std::vector<BuildNode> m_nodes;
    std::unordered_map<BuildNode, std::uint32_t, NodeHash> m_register;
    std::vector<std::uint32_t> m_path;
    std::string m_last;
};

bool isWord(std::string_view w) {
    return w.size() >= 2 && w.size() <= 15 &&
           std::all_of(w.begin(), w.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// The words of one file that a lookup of their length in that file can find.
void collectWords(const QByteArray& data, std::size_t length, std::vector<std::string>& out) {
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

} // namespace

std::unique_ptr<Lexicon> Lexicon::fromWords(std::vector<std::string> words) {
    std::erase_if(words, [](const std::string& w) { return !isWord(w); });
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    Builder builder;
    for (const std::string& w : words)
        builder.add(w);
    builder.finish();
    auto lexicon = std::unique_ptr<Lexicon>(new Lexicon);
    lexicon->m_root = builder.flatten(lexicon->m_edges);
    lexicon->m_edges.shrink_to_fit();
    lexicon->m_words = words.size();
    return lexicon;
}

std::unique_ptr<Lexicon> Lexicon::fromFolder(const QString& folder, QString* why) {
    std::vector<std::string> words;
    words.reserve(400000);
    for (int length = 2; length <= 15; ++length) {
        // The same files, by the same names, as the lookups of a move.
        const QString name = QDir(folder).filePath(dictionaryFileName(length).mid(3));
        QFile file(name);
        const QFileInfo info(name);
        if (!info.isFile() || info.size() > WordFileLimit || !file.open(QIODevice::ReadOnly)) {
            if (why)
                *why = name;
            return nullptr;
        }
        collectWords(file.readAll(), static_cast<std::size_t>(length), words);
    }
    return fromWords(std::move(words));
}

std::uint32_t Lexicon::find(std::uint32_t node, int letter) const {
    if (node == 0)
        return 0;
    for (std::uint32_t i = node;; ++i) {
        const Edge e = m_edges[i];
        if (letterOf(e) == letter)
            return i;
        if (isLast(e))
            return 0;
    }
}

bool Lexicon::contains(const std::uint8_t* letters, int length) const {
    std::uint32_t node = m_root;
    std::uint32_t edge = 0;
    for (int i = 0; i < length; ++i) {
        edge = find(node, letters[i]);
        if (edge == 0)
            return false;
        node = childOf(m_edges[edge]);
    }
    return length > 0 && endsWord(m_edges[edge]);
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
