// Drills that bring back what the player misses: a card box, the draws it asks about, and the
// answers a draw has.
#pragma once

#include "study/Searches.h"

#include <QJsonObject>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace study {

// Seconds since the epoch; the tests give their own.
using Clock = std::function<qint64()>;
Clock systemClock();

// A Leitner card box of five boxes. A new card starts in box 1; a card answered right moves one
// box up, one missed goes back to box 1; a card comes back once its box's interval has passed
// since its last answer (box 5 holds the known cards, still asked now and then).
class CardBox {
  public:
    static constexpr int Boxes = 5;
    // Seconds: two minutes (a miss comes back within the session), a day, three days, a week,
    // a month.
    static constexpr std::array<qint64, Boxes> Interval = {120, 86400, 3 * 86400, 7 * 86400,
                                                           30 * 86400};
    struct Card {
        int box = 1;
        qint64 due = 0;
        int right = 0;
        int missed = 0;
    };

    explicit CardBox(Clock clock = systemClock()) : m_clock(std::move(clock)) {}

    // The card to ask now: of the cards due, the lowest box first, then the longest due, then
    // A–Z; nothing when none is due.
    std::optional<std::string> nextDue() const;
    void answer(const std::string& key, bool right);
    bool holds(const std::string& key) const { return m_cards.count(key) != 0; }
    const std::map<std::string, Card>& cards() const { return m_cards; }
    // How many cards each box holds (index 0 for box 1).
    std::array<int, Boxes> perBox() const;

    QJsonObject toJson() const;
    // False, with the reason in French, when `json` is not a card box. With `dropped`, a card
    // that does not fit (a field of the wrong kind or out of range) is left out and named there
    // instead.
    bool fromJson(const QJsonObject& json, QString* why, QStringList* dropped = nullptr);
    // The cards answered since the box was made or read, for a merge with another copy.
    const std::set<std::string>& answered() const { return m_answered; }
    // Takes `other`'s cards (another instance's copy of the same box, just read) except those
    // answered here, which stay as they are here.
    void mergeFrom(const CardBox& other);

    qint64 now() const { return m_clock(); }

  private:
    Clock m_clock;
    std::map<std::string, Card> m_cards;
    std::set<std::string> m_answered;
};

// Draws of seven tiles from the French bag of 102 tiles (with its two blanks or without), each as
// likely as in a real draw, kept only when they make a seven-letter word.
class DrawMaker {
  public:
    DrawMaker(const Searches& searches, bool blanks, std::uint32_t seed);
    // Letters A–Z then `?`; empty when the list has no seven-letter word.
    std::string next();

  private:
    std::string fromWords();

    const Searches& m_searches;
    std::vector<char> m_bag;
    std::mt19937 m_random;
    // For lists where drawing rarely hits a word: the seven-letter words' letters, and the
    // running sum of their chances.
    std::vector<std::string> m_racks;
    std::vector<double> m_weights;
    bool m_ranked = false;
};

// `letters` sorted A–Z, blanks last.
std::string sortedDraw(std::string letters);

// The number of ways a bag holding `inBag` tiles of each kind (0 the blank, 1..26 A–Z) gives the
// letters A–Z of `letters`: a product of binomials, 0 when the bag holds too few.
double waysToDraw(const std::string& letters, const std::array<int, 27>& inBag);

// What a draw asks for: its seven-letter words and its « + 1 » table.
struct DrawAnswers {
    std::string draw;
    std::vector<std::string> sevens;
    PlusOne eights;
    // Every answer once, A–Z.
    std::vector<std::string> all() const;
};
DrawAnswers answersOf(const Searches& searches, const std::string& draw);

// The player's words for a draw: folded like the search field, those that are answers, the
// answers missed. Found all the seven-letter words: the card moves up.
struct DrawResult {
    std::vector<std::string> found;
    std::vector<std::string> missed;
    std::vector<std::string> wrong;
    bool right = false;
};
DrawResult mark(const DrawAnswers& answers, const QStringList& typed);

// The three drills a card box is kept for.
enum class Drill { Draws, ShortWords, Hooks };
constexpr std::array<Drill, 3> AllDrills = {Drill::Draws, Drill::ShortWords, Drill::Hooks};
const char* keyOf(Drill drill);
// Whether `question` can be one of `drill`'s: a draw of seven the French bag can give, a word of
// two or three letters, a word of three or four letters with capitals A–Z.
bool fitsDrill(Drill drill, const std::string& question);

// The next question of the two- and three-letter drill: a due card, else a new one, a word of the
// list or a near miss (one letter of a word changed) half the time each. Empty: nothing to ask.
std::string nextShortWord(const Searches& searches, const CardBox& box, std::mt19937& random);
// The next word of the hooks drill: a due card, else a word of three or four letters with a hook.
std::string nextHookWord(const Searches& searches, const CardBox& box, std::mt19937& random);

} // namespace study
