// Self-play at speed: two static players (points plus the value of the tiles kept, no look-ahead)
// on the fast engine, the game's club rules, and the statistics the leave values are fitted from,
// kept in whole numbers so that shards of a run merge into exactly the run.
#pragma once

#include "libre/Leaves.h"
#include "libre/fast/Engine.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>

namespace libre::fast {

// The chance that a leave makes a word of the whole rack with the tiles it would draw: over every
// draw from the tiles it does not hold (the full bag less the leave), weighted by how likely the
// draw is, a seven-letter word of the rack's tiles (blanks standing for any letter), and an
// eight-letter word through one more letter on the board (each letter as likely as in the bag).
// Worked out for leaves of 3 to 6 tiles (eight letters: 5 and 6); 0 for the others.
class BingoChances {
  public:
    explicit BingoChances(const dict::Lexicon& lexicon);
    double seven(const Counts& leave) const;
    double eight(const Counts& leave) const;

  private:
    double chance(const Counts& leave, int length) const;
    // Sorted letter multisets (5 bits a letter) of the words of 7 and 8 letters, and of these
    // less one or two letters (a blank's place), by length then key.
    std::vector<std::uint64_t> m_sets[2][3];
    bool has(int length, int blanks, std::uint64_t key) const;
};

// How the values are fitted (see LeaveStats::fitRich).
struct FitOptions {
    int minCount = 1;      // a leave seen this often has its own line
    bool pairs = true;     // a weight for each pair of different tiles held together
    double pairRidge = 50; // their pull towards 0, in observations
    // The leaves whose spread about the model is measured: those seen this often (measured over
    // every leave seen, the many seen once or twice drowned it: it came out at nothing).
    int spreadCount = 30;
    const BingoChances* bingo = nullptr; // none: no chances of long words in the model
    int threads = 1;                     // the chances are worked out on this many threads
};

// What a rich fit found, by the leave's size: the spread of one outcome about its leave's mean
// and of the leaves' true values about the model's (points), how many observations the model
// was worth and how many leaves got a line.
struct FitReport {
    std::array<double, 7> within{};
    std::array<double, 7> tau{};
    std::array<double, 7> shrink{};
    std::array<int, 7> lines{};
    // The weights of the chances of a seven-letter word (leaves of 3..6 tiles) and of an
    // eight-letter one (5, 6), in points for a certain word.
    std::array<double, 4> seven{};
    std::array<double, 2> eight{};
};

// The (leave, what followed) pairs of many games, as sums: the features' cross-products
// and, per leave, how often it was kept and what followed. Integers throughout, so that adding
// shards in any order gives the same figures as one run.
class LeaveStats {
  public:
    static constexpr int F = Leaves::FeatureCount;
    // Outcomes are whole tenths of a point.
    static constexpr int Scale = 10;
    void add(const Counts& leave, int outcome);
    void merge(const LeaveStats& other);
    std::int64_t samples() const { return m_n; }
    // In points.
    double meanOutcome() const { return m_n ? double(m_sumY) / double(m_n) / Scale : 0.0; }
    std::size_t leavesSeen() const { return m_seen.size(); }
    // The values: a ridge regression of the outcome on the leave's features for every leave,
    // and for each leave seen `minCount` times or more its own mean, pulled towards the model's
    // value as if the model were `shrink` more observations.
    Leaves fit(double ridge = 1.0, int minCount = 30, double shrink = 30.0) const;
    // The values from a richer model fitted on the leaves seen (their letters, each pair of
    // letters held together, the chances of a seven- and eight-letter word), each leave seen
    // `minCount` times or more getting its own line: its mean pulled towards the model as far
    // as the data's own spread says (empirical Bayes, by the leave's size). The leaves never
    // seen get the plain additive model of the features lines. Deterministic: the leaves are
    // visited in key order.
    Leaves fitRich(const FitOptions& options, FitReport* report = nullptr) const;

    // A shard's file: one line a figure, leaves in a fixed order.
    QByteArray toText() const;
    static std::optional<LeaveStats> fromText(const QByteArray& text, QString* why = nullptr);
    bool operator==(const LeaveStats& o) const = default;

  private:
    struct Seen {
        std::int64_t n = 0;
        std::int64_t sumY = 0;
        bool operator==(const Seen&) const = default;
    };
    std::int64_t m_n = 0;
    std::int64_t m_sumY = 0;
    // The outcomes' squares by the leave's size, for their spread within a leave.
    std::array<std::int64_t, 7> m_sumY2{};
    std::array<std::int64_t, F * F> m_xtx{};
    std::array<std::int64_t, F> m_xty{};
    std::array<std::int64_t, F> m_xsum{};
    std::unordered_map<std::uint64_t, Seen> m_seen;
};

struct GameResult {
    std::array<int, 2> scores{};
    int turns = 0;
};

// The static player's choice: the best move by points plus the leave's value (with the bag
// empty, going out wins twice the opponent's rack and a tile kept costs twice its value), or an
// exchange when the bag holds 7 or more and keeping the best of the rack is worth more, else a
// pass. `unseenFace`: the face value of the opponent's rack (used once the bag is empty).
struct StaticChoice {
    enum class Kind { Move, Exchange, Pass } kind = Kind::Pass;
    Move move;
    Counts kept{}; // the tiles kept (a move's leave or an exchange's)
    Counts back{}; // an exchange: the tiles put back
    double equity = 0;
};
StaticChoice staticChoice(const dict::Lexicon& lexicon, const Board& board, const Counts& rack,
                          int bag, int unseenFace, const LeaveTable& leaves);

// One game of numbered bag `number` under club rules between two static players, `first` at
// seat 1. With `stats`, each leave kept while the bag still refills the rack, paired with what
// followed on that player's next turn: its points, plus the value (by the values played with) of
// the leave that turn keeps while the bag still refills the rack.
// `turn` (if any) sees the position at the start of every turn.
struct TurnStart {
    const Board& board;
    const Counts& mover; // the rack of the player to move
    const Counts& other;
    int player; // 0 for the first seat
    int inBag;
    bool firstEmpty; // the first turn with the bag empty
    int scoreless;   // scoreless turns so far
    int lead;        // the mover's score less the other's
};
using TurnHook = std::function<void(const TurnStart&)>;
GameResult playStatic(const dict::Lexicon& lexicon, std::uint32_t number, const LeaveTable& first,
                      const LeaveTable& second, LeaveStats* stats = nullptr,
                      const TurnHook& turn = {});

} // namespace libre::fast
