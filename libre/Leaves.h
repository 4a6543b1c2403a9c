// The value of the tiles a move keeps on the rack (the « reliquat »), learned from self-play: a
// value per leave seen often enough, and a model of the leave's features for the others.
#pragma once

#include "core/Tiles.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace libre {

using core::TileCounts;

class Leaves {
  public:
    // Has a tile (27), its extra copies (27), the leave's size 0..6 (7), vowels less consonants
    // -3..+3 (7), Q without U, no vowel, no consonant.
    static constexpr int FeatureCount = 27 + 27 + 7 + 7 + 3;
    using Features = std::array<double, FeatureCount>;

    static Features featuresOf(const TileCounts& leave);
    static QString featureName(int index);
    // The leave's tiles packed into one number, the same for the same tiles in any order.
    static quint64 keyOf(const TileCounts& leave);
    static TileCounts countsOfKey(quint64 key);

    // The table's value when the leave has one, else the model's.
    double value(const TileCounts& leave) const;
    double modelValue(const TileCounts& leave) const;

    std::array<double, FeatureCount> weights{};
    QHash<quint64, double> table;

    // The data file: "feature NAME WEIGHT" lines (a feature not named weighs 0), then
    // "leave TILES VALUE" lines ("-" for no tile); "#" starts a comment line.
    QByteArray toText(const QString& comment = {}) const;
    static std::optional<Leaves> fromText(const QByteArray& text, QString* why = nullptr);
    // Reads a data file; nothing, with the reason, when it is missing or damaged.
    static std::shared_ptr<const Leaves> load(const QString& path, QString* why = nullptr);
    // Writes a data file atomically; an empty text on success, else the error.
    QString save(const QString& path, const QString& comment = {}) const;
};

// The model's weights from its normal equations: `a` holds FeatureCount rows of FeatureCount + 1
// numbers (XᵀX + λI, then Xᵀ(y − mean)); solved by Gaussian elimination with partial pivoting, a
// feature the data never separates weighing 0.
Leaves::Features solveModel(std::vector<double> a);
// The same for `n` features.
std::vector<double> solveNormal(std::vector<double> a, int n);

// The name of the leave values' file in the game folder.
inline constexpr const char* LeavesFileName = "Reliquats.txt";

// Gathers (leave, outcome) pairs and fits the values: a ridge regression of the outcome on the
// features, then, for each leave seen at least `minCount` times, its own mean outcome pulled
// towards the model's value as if the model were `shrink` more observations.
class LeaveFit {
  public:
    void add(const TileCounts& leave, double outcome);
    void merge(const LeaveFit& other);
    qint64 samples() const { return m_n; }
    double meanOutcome() const { return m_n ? m_sumY / double(m_n) : 0.0; }
    Leaves fit(double ridge = 1.0, int minCount = 30, double shrink = 30.0) const;

  private:
    qint64 m_n = 0;
    double m_sumY = 0;
    std::array<double, Leaves::FeatureCount * Leaves::FeatureCount> m_xtx{};
    std::array<double, Leaves::FeatureCount> m_xty{};
    std::array<double, Leaves::FeatureCount> m_xsum{};
    struct Seen {
        qint64 n = 0;
        double sumY = 0;
    };
    QHash<quint64, Seen> m_seen;
};

} // namespace libre
