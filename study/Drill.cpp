// Drills that bring back what the player misses: a card box, the draws it asks about, and the
// answers a draw has.
#include "study/Drill.h"

#include "game/LetterTable.h"

#include <QDateTime>
#include <QJsonValue>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <set>

namespace study {

// Schedules questions by how well they were answered, makes new ones and marks the player's words.
// A seven-tile draw goes from DrawMaker::next to answersOf, whose lists mark compares with what
// was typed; the other two drills take a due card first and make up a question only when none is
// due. Choosing a question leaves the card box as it was: a card is created or moved only by
// answer, or replaced by a read or a merge. All due dates come from the box's own clock, in whole
// seconds.
Clock systemClock() {
    return [] { return QDateTime::currentSecsSinceEpoch(); };
}

// The map is walked in key order and a card takes the lead only when strictly better, so of two
// cards equal in box and due time the first in key order stays. A card due exactly now counts as
// due.
std::optional<std::string> CardBox::nextDue() const {
    const qint64 now = m_clock();
    const std::pair<const std::string, Card>* best = nullptr;
    for (const auto& entry : m_cards) {
        const Card& c = entry.second;
        if (c.due > now)
            continue;
        if (!best || c.box < best->second.box ||
            (c.box == best->second.box && c.due < best->second.due))
            best = &entry;
    }
    if (!best)
        return std::nullopt;
    return best->first;
}

// An unknown key gets a fresh card in box 1 before it is marked. So a first right answer puts it
// in box 2, due in 86400 seconds, and a first miss leaves it in box 1, due in 120.
void CardBox::answer(const std::string& key, bool right) {
    m_answered.insert(key);
    Card& c = m_cards[key];
    if (right) {
        // A card already in box 5 stays there and comes back after another 30 days.
        c.box = std::min(c.box + 1, Boxes);
        ++c.right;
    } else {
        c.box = 1;
        ++c.missed;
    }
    // This must follow the move: the wait is that of the box the card has just entered, and boxes
    // count from 1 while the array counts from 0.
    c.due = m_clock() + Interval[c.box - 1];
}

std::array<int, CardBox::Boxes> CardBox::perBox() const {
    std::array<int, Boxes> n{};
    // The index is sound because answer and fromJson both keep box within 1 to 5.
    for (const auto& [key, c] : m_cards)
        ++n[c.box - 1];
    return n;
}

QJsonObject CardBox::toJson() const {
    QJsonObject cards;
    for (const auto& [key, c] : m_cards)
        cards.insert(QString::fromStdString(key),
                     QJsonObject{{QStringLiteral("boite"), c.box},
                                 {QStringLiteral("echeance"), double(c.due)},
                                 {QStringLiteral("justes"), c.right},
                                 {QStringLiteral("manquees"), c.missed}});
    return cards;
}

// All or nothing without `dropped`: cards are gathered in a local map, so a false return leaves
// the box untouched. With `dropped`, bad cards are skipped and the result is true, even if no card
// is left.
bool CardBox::fromJson(const QJsonObject& json, QString* why, QStringList* dropped) {
    // Far beyond any date a card is due (year 10000) and far inside what a qint64 holds.
    constexpr double LastDue = 253402300800.0;
    // Low enough for toInt to hold the count in a 32-bit int.
    constexpr double MostAnswers = 1e9;
    auto count = [](const QJsonValue& v) {
        return v.isDouble() && v.toDouble() >= 0 && v.toDouble() <= MostAnswers &&
               v.toDouble() == std::floor(v.toDouble());
    };
    std::map<std::string, Card> cards;
    for (auto it = json.begin(); it != json.end(); ++it) {
        const QJsonObject o = it.value().toObject();
        const QJsonValue box = o.value(QStringLiteral("boite"));
        const QJsonValue due = o.value(QStringLiteral("echeance"));
        const QJsonValue right = o.value(QStringLiteral("justes"));
        const QJsonValue missed = o.value(QStringLiteral("manquees"));
        const QString key = it.key();
        bool keyOk = !key.isEmpty() && key.size() <= 15;
        // Only the characters common to all drills are tested here; whether a key suits its own
        // drill is for fitsDrill.
        for (QChar ch : key)
            keyOk = keyOk && ((ch >= u'A' && ch <= u'Z') || ch == u'?');
        // Every number checked before any integer is made of it.
        if (!it.value().isObject() || !keyOk || !box.isDouble() || box.toDouble() < 1 ||
            box.toDouble() > Boxes || box.toDouble() != std::floor(box.toDouble()) ||
            !due.isDouble() || !(std::abs(due.toDouble()) <= LastDue) || !count(right) ||
            !count(missed)) {
            if (dropped) {
                dropped->append(key);
                continue;
            }
            if (why)
                *why = QStringLiteral("la carte « %1 » est illisible").arg(key);
            return false;
        }
        cards[key.toStdString()] =
            Card{box.toInt(), qint64(due.toDouble()), right.toInt(), missed.toInt()};
    }
    m_cards = std::move(cards);
    // Cards just read are not answers of this session, so a later mergeFrom may replace them.
    m_answered.clear();
    return true;
}

void CardBox::mergeFrom(const CardBox& other) {
    for (const auto& [key, card] : other.m_cards)
        if (!m_answered.count(key))
            m_cards[key] = card;
}

// The same tiles in any order give one string: "E?A" and "?AE" both become "AE?".
std::string sortedDraw(std::string letters) {
    // '?' sorts before the capitals: put blanks last.
    std::sort(letters.begin(), letters.end(),
              [](char a, char b) { return (a == '?' ? 'Z' + 1 : a) < (b == '?' ? 'Z' + 1 : b); });
    return letters;
}

DrawMaker::DrawMaker(const Searches& searches, bool blanks, std::uint32_t seed)
    : m_searches(searches), m_random(seed) {
    // Index 0 is the blank, so starting at 1 leaves blanks out; each letter goes in once per tile.
    for (int index = blanks ? 0 : 1; index <= 26; ++index)
        m_bag.insert(m_bag.end(), std::size_t(game::tileCountOf(index)),
                     game::letterOfTileIndex(index).toLatin1());
}

std::string DrawMaker::next() {
    // Seven tiles off a shuffled bag, as many times as it takes: each draw that makes a word comes
    // as often as it would at a table. A list with few such draws falls back to its words.
    for (int attempt = 0; attempt < 400; ++attempt) {
        std::string draw;
        // A partial shuffle: place i takes a random tile from i onwards, so no tile is drawn
        // twice. The bag only changes order, so the next attempt needs no refill.
        for (std::size_t i = 0; i < 7; ++i) {
            std::uniform_int_distribution<std::size_t> pick(i, m_bag.size() - 1);
            std::swap(m_bag[i], m_bag[pick(m_random)]);
            draw += m_bag[i];
        }
        if (!m_searches.anagrams(draw).empty())
            return sortedDraw(draw);
    }
    return fromWords();
}

// With 9 tiles of a letter in the bag and 2 needed, the factors are 9/1 and 8/2, giving 36. With 1
// in the bag and 2 needed, the second factor is 0 and so is the product. Blanks in `letters` are
// ignored.
double waysToDraw(const std::string& letters, const std::array<int, 27>& inBag) {
    std::array<int, 27> need{};
    for (char c : letters)
        if (c >= 'A' && c <= 'Z')
            ++need[std::size_t(c - 'A' + 1)];
    double ways = 1;
    for (int l = 1; l <= 26; ++l)
        for (int k = 0; k < need[std::size_t(l)]; ++k)
            ways *= double(inBag[std::size_t(l)] - k) / double(k + 1);
    return std::max(ways, 0.0);
}

std::string DrawMaker::fromWords() {
    // The ranking is done at most once per DrawMaker, also when it finds nothing, since it goes
    // through every seven-letter word.
    if (!m_ranked) {
        m_ranked = true;
        std::array<int, 27> inBag{};
        for (char c : m_bag)
            ++inBag[c == '?' ? 0 : c - 'A' + 1];
        // A set, so that words made of the same letters count as one rack and do not raise its
        // chance.
        std::set<std::string> racks;
        for (const std::string& word : m_searches.anagrams("???????"))
            racks.insert(sortedDraw(word));
        double sum = 0;
        for (const std::string& rack : racks) {
            const double ways = waysToDraw(rack, inBag);
            if (ways <= 0)
                continue;
            // Running sums turn one random number into a weighted choice: ways of 4 and 6 are
            // stored as 4 and 10, so a pick of 3.9 gives the first rack and a pick of 4 the
            // second.
            sum += ways;
            m_racks.push_back(rack);
            m_weights.push_back(sum);
        }
    }
    if (m_racks.empty())
        return {};
    std::uniform_real_distribution<double> pick(0, m_weights.back());
    const auto it = std::upper_bound(m_weights.begin(), m_weights.end(), pick(m_random));
    // Rounding can make the pick equal to the last sum, where upper_bound returns the end; the cap
    // then gives the last rack.
    return m_racks[std::min<std::size_t>(std::size_t(it - m_weights.begin()), m_racks.size() - 1)];
}

std::vector<std::string> DrawAnswers::all() const {
    std::set<std::string> words(sevens.begin(), sevens.end());
    for (const auto& list : eights.byLetter)
        words.insert(list.begin(), list.end());
    return {words.begin(), words.end()};
}

DrawAnswers answersOf(const Searches& searches, const std::string& draw) {
    return DrawAnswers{draw, searches.anagrams(draw), searches.plusOne(draw)};
}

// Words typed twice count once, and entries readQuery refuses are neither found nor wrong. The
// binary search relies on all() returning its words sorted.
DrawResult mark(const DrawAnswers& answers, const QStringList& typed) {
    std::set<std::string> given;
    for (const QString& t : typed)
        if (const auto word = readQuery(t.trimmed(), Alphabet::Letters, 1, 15))
            given.insert(*word);
    DrawResult r;
    const std::vector<std::string> all = answers.all();
    for (const std::string& w : all)
        (given.count(w) ? r.found : r.missed).push_back(w);
    for (const std::string& w : given)
        if (!std::binary_search(all.begin(), all.end(), w))
            r.wrong.push_back(w);
    // Only the seven-letter words decide: a missed eight-letter word is listed in `missed` but
    // does not hold the card back.
    r.right = std::all_of(answers.sevens.begin(), answers.sevens.end(),
                          [&](const std::string& w) { return given.count(w) != 0; });
    return r;
}

// These strings name the parts of the saved progress file, so changing one makes readRoot pass
// over the cards stored under the old name.
const char* keyOf(Drill drill) {
    switch (drill) {
    case Drill::Draws:
        return "tirages";
    case Drill::ShortWords:
        return "mots-courts";
    case Drill::Hooks:
        return "raccords";
    }
    return "";
}

bool fitsDrill(Drill drill, const std::string& question) {
    const bool capitals =
        std::all_of(question.begin(), question.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    switch (drill) {
    case Drill::ShortWords:
        return capitals && (question.size() == 2 || question.size() == 3);
    case Drill::Hooks:
        return capitals && (question.size() == 3 || question.size() == 4);
    case Drill::Draws: {
        if (question.size() != 7)
            return false;
        std::array<int, 27> need{};
        for (char c : question) {
            if (c != '?' && (c < 'A' || c > 'Z'))
                return false;
            ++need[c == '?' ? 0 : c - 'A' + 1];
        }
        // A draw asking for more of one tile than the bag holds could never come up. The blanks
        // are checked too, at index 0.
        for (int index = 0; index <= 26; ++index)
            if (need[std::size_t(index)] > game::tileCountOf(index))
                return false;
        return true;
    }
    }
    return false;
}

namespace {

// `v` must not be empty, or size() - 1 wraps round to a huge index; both callers return before
// that.
template <class T> const T& pickOne(const std::vector<T>& v, std::mt19937& random) {
    return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(random)];
}

} // namespace

std::string nextShortWord(const Searches& searches, const CardBox& box, std::mt19937& random) {
    if (auto due = box.nextDue())
        return *due;
    std::vector<std::string> words = searches.anagrams("??");
    const std::vector<std::string> threes = searches.anagrams("???");
    words.insert(words.end(), threes.begin(), threes.end());
    if (words.empty())
        return {};
    for (int attempt = 0; attempt < 50; ++attempt) {
        std::string w = pickOne(words, random);
        if (std::bernoulli_distribution(0.5)(random)) {
            // A near miss: one letter changed, kept when it is no word.
            const std::size_t at =
                std::uniform_int_distribution<std::size_t>(0, w.size() - 1)(random);
            w[at] = char('A' + std::uniform_int_distribution<int>(0, 25)(random));
            // The new letter may equal the old one or make another word; either way the attempt is
            // dropped and the coin tossed again.
            if (searches.contains(w))
                continue;
        }
        if (!box.holds(w))
            return w;
    }
    // After 50 attempts without a new question, a word of the list is asked even if its card is
    // not due yet.
    return pickOne(words, random);
}

std::string nextHookWord(const Searches& searches, const CardBox& box, std::mt19937& random) {
    if (auto due = box.nextDue())
        return *due;
    std::vector<std::string> words = searches.anagrams("???");
    const std::vector<std::string> fours = searches.anagrams("????");
    words.insert(words.end(), fours.begin(), fours.end());
    // Words that take no letter in front or behind have nothing to ask, so they go before the test
    // for an empty list.
    std::erase_if(words, [&](const std::string& w) {
        const Hooks h = searches.hooks(w);
        return (h.before | h.after) == 0;
    });
    if (words.empty())
        return {};
    for (int attempt = 0; attempt < 50; ++attempt) {
        const std::string& w = pickOne(words, random);
        if (!box.holds(w))
            return w;
    }
    return pickOne(words, random);
}

} // namespace study
