// The computer's players: how each level chooses its turn.
#pragma once

#include "dict/Lexicon.h"
#include "finder/Finder.h"
#include "libre/Leaves.h"
#include "libre/fast/Engine.h"
#include "move/Evaluate.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace libre {

enum class Level { Facile, Club, Expert, Champion };

std::optional<Level> levelOf(QStringView name);
QString levelName(Level level);
// « Facile », « Club », « Expert », « Champion ».
QString levelTitle(Level level);

// What a player can know when it is to play.
struct Situation {
    move::Position position; // the board and the player's rack
    int bag = 0;             // tiles in the bag
    QString unseen;          // tiles in the bag and on the other racks
    int opponents = 1;
    int scoreless = 0; // turns in a row that scored nothing so far
    int lead = 0;      // the player's score less the best other's
};

struct Choice {
    enum class Kind { Move, Pass, Exchange };
    Kind kind = Kind::Pass;
    finder::Play play;
    QString exchange; // the tiles put back, "?" for a blank
    double equity = 0;
};

// The tiles `play` takes from the rack, "?" for a blank.
QString tilesOf(const finder::Play& play);
// The tiles left on `rack` once `play` is laid.
TileCounts leaveOf(const TileCounts& rack, const finder::Play& play);
// The position once `play` is laid, with `rack` the next to play.
move::Position positionAfter(const move::Position& before, const finder::Play& play,
                             const QString& rack);

// The expert's judgement of a move: its points and the value of the leave, or near the end what
// the opponents can still do.
class Judge {
  public:
    Judge(const dict::Lexicon& lexicon, std::shared_ptr<const Leaves> leaves)
        : m_lexicon(&lexicon), m_leaves(std::move(leaves)) {}

    // The moves of the situation (the finder's order) ranked by equity, best first, with their
    // equities; `limit` caps how many are judged in depth when the bag is empty.
    struct Ranked {
        finder::Play play;
        double equity = 0;
        double leave = 0;
    };
    std::vector<Ranked> rank(const Situation& s, const std::vector<finder::Play>& plays) const;
    // The best exchange (bag of 7 or more): the tiles to put back and the kept tiles' value.
    std::optional<Choice> bestExchange(const Situation& s) const;
    double leaveValue(const TileCounts& leave) const;
    const Leaves* leaves() const { return m_leaves.get(); }

  private:
    const dict::Lexicon* m_lexicon;
    std::shared_ptr<const Leaves> m_leaves;
};

class Computer {
  public:
    // `seed`: its own generator's seed, so that a game replays the same.
    Computer(Level level, std::uint32_t seed, const dict::Lexicon& lexicon,
             std::shared_ptr<const Leaves> leaves);

    Level level() const { return m_level; }
    Choice choose(const Situation& situation);

  private:
    Level m_level;
    std::mt19937 m_random;
    const dict::Lexicon* m_lexicon;
    Judge m_judge;
    // The champion's leave values as the simulation reads them.
    std::shared_ptr<const fast::LeaveTable> m_table;
};

} // namespace libre
