// The cards of the list in use besides the three drills': the words missed in games, the themed
// lists to master, and when each card was learned. Kept beside the drills' progress file, in a
// file of its own, and merged with what is on disk at every save: two instances (a game window
// and « Vocabulaire », say) each add to it without losing the other's cards.
#pragma once

#include "study/Drill.h"

#include <QString>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace learn {

// A word a game showed the player and the player did not find (or found refused).
struct Missed {
    enum class Kind {
        Word,    // a top, the expert's move: find it again from the draw
        NotAWord // a word the player tried and the list refused: say it is none
    };
    Kind kind = Kind::Word;
    std::string word; // capitals A–Z
    QString draw;     // as the game showed it: "E+GLMOR?" (kept + drawn) or the rack
    QString board;    // the board's letters the word took, A–Z (a blank there in lower case)
    QString source;   // "duplicate" or "libre"
    qint64 when = 0;  // seconds since the epoch

    bool operator==(const Missed&) const = default;
};

// The themed lists a drill can be kept for, in the order they are shown.
enum class Theme { Sevens, Eights, Rare, Added, Own };
constexpr Theme AllThemes[] = {Theme::Sevens, Theme::Eights, Theme::Rare, Theme::Added, Theme::Own};
const char* keyOf(Theme theme);
// « Tirages de sept lettres les plus probables »…
QString titleOf(Theme theme);

class Cards {
  public:
    // The file beside the drills' progress file `progressPath` (its name, `.json` dropped, then
    // `.cartes.json`).
    explicit Cards(const QString& progressPath, study::Clock clock = study::systemClock());

    // Reads the file (none yet: nothing). A damaged file is left as it is and never written
    // over; the French reason is returned (empty when all went well).
    QString load();
    // Merges with the file as it now is on disk, then writes it whole through the safe writer;
    // empty on success, else the French reason.
    QString save();

    // The words missed: a card each, and where it came from.
    study::CardBox& missedBox() { return m_missed; }
    const study::CardBox& missedBox() const { return m_missed; }
    const std::map<std::string, Missed>& missed() const { return m_origins; }
    // Adds the words not yet held (a word held keeps its card, its origin brought up to date);
    // how many were new.
    int add(const std::vector<Missed>& words);

    study::CardBox& box(Theme theme) { return m_themes[std::size_t(theme)]; }
    const study::CardBox& box(Theme theme) const { return m_themes[std::size_t(theme)]; }
    // The player's own list, A–Z.
    const std::set<std::string>& ownWords() const { return m_own; }
    void addOwn(const std::string& word) { m_own.insert(word); }
    void removeOwn(const std::string& word) {
        m_own.erase(word);
        m_ownRemoved.insert(word);
    }

    // `box` answered for `key`: a card that reaches the last box is learned that day, once.
    // `what` tells the card box apart ("tirages", "manques", a theme's key).
    void answer(study::CardBox& box, const std::string& what, const std::string& key, bool right);
    // A card answered elsewhere (the drills' own boxes) reached the last box today.
    void markLearned(const std::string& what, const std::string& key);
    // The days cards were learned, "yyyy-MM-dd" → how many.
    std::map<QString, int> learnedPerDay() const;

    QString filePath() const { return m_path; }

  private:
    QByteArray toJson() const;
    // False, with the reason, when `bytes` are no file of ours.
    bool fromJson(const QByteArray& bytes, Cards& into, QString* why) const;
    void mergeFrom(const Cards& other);

    QString m_path;
    study::Clock m_clock;
    study::CardBox m_missed;
    std::map<std::string, Missed> m_origins;
    std::array<study::CardBox, 5> m_themes;
    std::set<std::string> m_own;
    // "day card" of every card learned: a set, so that two instances' days merge exactly.
    std::set<std::pair<QString, std::string>> m_learned;
    std::set<std::string> m_ownRemoved; // this session's, so that a merge does not bring them back
    bool m_damaged = false;
};

// The learned days of every cards file of a data folder (every list), "yyyy-MM-dd" → how many.
std::map<QString, int> learnedInFolder(const QString& dataFolder);

} // namespace learn
