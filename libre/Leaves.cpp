// Leave values: the features of a leave, the learned table, the data file and the fit.
#include "libre/Leaves.h"

#include "files/SafeFile.h"
#include "game/LetterTable.h"

#include <QList>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <vector>

namespace libre {

namespace {

// Turns the tiles kept after a move into a number, and learns those numbers from observed
// outcomes. A leave becomes 71 features, laid out in consecutive blocks at these offsets; its
// value is the table entry under its packed key, or else the weighted sum of its features.
// LeaveFit gathers running sums through add and merge, and fit solves them for the weights, then
// uses those weights to fill the table. toText and fromText carry both through a text file,
// matching weights by name. The offsets, featuresOf, featureName and FeatureCount must therefore
// change together.
constexpr int HasAt = 0;
constexpr int DupAt = 27;
constexpr int SizeAt = 54;
constexpr int BalanceAt = 61;
constexpr int QWithoutU = 68;
constexpr int NoVowel = 69;
constexpr int NoConsonant = 70;

// False means a consonant only because featuresOf skips the blank and Y before calling this.
bool plainVowel(int index) {
    const QChar c = game::letterOfTileIndex(index);
    return QStringView(u"AEIOU").contains(c);
}

} // namespace

// One pass over the 27 tile counts fills the per-tile slots and the totals that the later slots
// need. For A, A, E and a blank, the size is 4 (slot 58), the second A puts 1 in slot 28, and 3
// vowels against 0 consonants set slot 67.
Leaves::Features Leaves::featuresOf(const TileCounts& leave) {
    Features f{};
    int size = 0;
    int vowels = 0;
    int consonants = 0;
    for (int t = 0; t < 27; ++t) {
        const int n = leave[std::size_t(t)];
        if (n == 0)
            continue;
        size += n;
        f[std::size_t(HasAt + t)] = 1;
        f[std::size_t(DupAt + t)] = n - 1;
        if (t == 0 || game::letterOfTileIndex(t) == u'Y')
            continue; // the blank and Y go either way
        (plainVowel(t) ? vowels : consonants) += n;
    }
    // One size slot and one balance slot are set for any leave, the empty one included. Sizes
    // above 6 share slot 60, and the balance is clamped so that five consonants and no vowel still
    // land on -3, slot 61.
    f[std::size_t(SizeAt + std::min(size, 6))] = 1;
    f[std::size_t(BalanceAt + 3 + std::clamp(vowels - consonants, -3, 3))] = 1;
    const int q = game::tileIndexOf(u'Q');
    const int u = game::tileIndexOf(u'U');
    // A blank does not count as a U here, unlike in the two flags below, where it can be either
    // kind.
    f[QWithoutU] = leave[std::size_t(q)] > 0 && leave[std::size_t(u)] == 0;
    const int either = leave[0] + leave[std::size_t(game::tileIndexOf(u'Y'))];
    // A single tile sets neither flag, since it would trivially lack one kind. One blank or Y is
    // enough to clear both.
    f[NoVowel] = size >= 2 && vowels + either == 0;
    f[NoConsonant] = size >= 2 && consonants + either == 0;
    return f;
}

// Walks the blocks in offset order, so each test needs only the upper bound of its block. Slot 61
// gives balance:-3 and slot 64 gives balance:0. These names are the keys of the data file:
// renaming one makes fromText refuse files written with the old name.
QString Leaves::featureName(int i) {
    auto tile = [](int t) {
        return t == 0 ? QStringLiteral("?") : QString(game::letterOfTileIndex(t));
    };
    if (i < DupAt)
        return QStringLiteral("has:") + tile(i - HasAt);
    if (i < SizeAt)
        return QStringLiteral("dup:") + tile(i - DupAt);
    if (i < BalanceAt)
        return QStringLiteral("size:%1").arg(i - SizeAt);
    if (i < QWithoutU)
        return QStringLiteral("balance:%1").arg(i - BalanceAt - 3);
    if (i == QWithoutU)
        return QStringLiteral("q-without-u");
    return i == NoVowel ? QStringLiteral("no-vowel") : QStringLiteral("no-consonant");
}

// Each tile takes five bits holding its index plus one, so that the blank, index 0, still leaves a
// mark. A blank and two A's give 1, then 1 * 32 + 2 = 34, then 34 * 32 + 2 = 1090. Twelve tiles
// fill 60 bits; more would push the first ones out of the key. An empty leave has key 0.
quint64 Leaves::keyOf(const TileCounts& leave) {
    quint64 key = 0;
    for (int t = 0; t < 27; ++t)
        for (int n = 0; n < leave[std::size_t(t)]; ++n)
            key = (key << 5) | quint64(t + 1);
    return key;
}

// Undoes keyOf from the last tile back: 1090 gives 2 (an A), 34 gives another A, and 1 gives the
// blank. Since keyOf writes no zero digit, the loop can stop at zero and the index stays at 0 or
// above.
TileCounts Leaves::countsOfKey(quint64 key) {
    TileCounts counts{};
    for (; key; key >>= 5)
        ++counts[std::size_t((key & 31) - 1)];
    return counts;
}

double Leaves::modelValue(const TileCounts& leave) const {
    const Features f = featuresOf(leave);
    double v = 0;
    for (int i = 0; i < FeatureCount; ++i)
        v += weights[std::size_t(i)] * f[std::size_t(i)];
    return v;
}

// A table entry replaces the model's value, it is not added to it: fit has already blended the
// model into the entry.
double Leaves::value(const TileCounts& leave) const {
    const auto found = table.constFind(keyOf(leave));
    return found != table.cend() ? *found : modelValue(leave);
}

namespace {

// Letters come in index order with the blanks last, so key 1090 reads "AA?". The empty leave gives
// an empty text, which toText writes as "-".
QString tilesOfKey(quint64 key) {
    const TileCounts c = Leaves::countsOfKey(key);
    QString tiles;
    for (int t = 1; t < 27; ++t)
        tiles += QString(c[std::size_t(t)], game::letterOfTileIndex(t));
    return tiles + QString(c[0], QLatin1Char('?'));
}

} // namespace

QByteArray Leaves::toText(const QString& comment) const {
    QString text;
    QTextStream out(&text);
    for (const QString& line : comment.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        out << "# " << line << '\n';
    for (int i = 0; i < FeatureCount; ++i)
        out << "feature " << featureName(i) << ' '
            << QString::number(weights[std::size_t(i)], 'f', 3) << '\n';
    // A QHash has no stable order, so the rows are sorted, shorter leaves first and then by text,
    // to make equal tables give equal files.
    QList<std::pair<QString, double>> rows;
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        rows.append({tilesOfKey(it.key()), it.value()});
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return a.first.size() != b.first.size() ? a.first.size() < b.first.size()
                                                : a.first < b.first;
    });
    // Three decimals are kept, so a value read back can differ from the fitted one by up to
    // 0.0005.
    for (const auto& [tiles, v] : rows)
        out << "leave " << (tiles.isEmpty() ? QStringLiteral("-") : tiles) << ' '
            << QString::number(v, 'f', 3) << '\n';
    out.flush();
    return text.toUtf8();
}

// Each line is tried with the quick reader first, then with the general one, which alone can
// report an error. The first bad line ends the reading and no partial result is returned. When a
// feature or leave appears twice, the later line wins.
std::optional<Leaves> Leaves::fromText(const QByteArray& bytes, QString* why) {
    Leaves leaves;
    QStringList names;
    for (int i = 0; i < FeatureCount; ++i)
        names << featureName(i);
    int lineNumber = 0;
    // Captures the line number by reference, so the message names the line being read at the time
    // of the failure.
    auto fail = [&](const QString& reason) {
        if (why)
            *why = QStringLiteral("ligne %1 : %2").arg(lineNumber).arg(reason);
        return false;
    };
    // A line of any text, as read before the file grew to a line for every leave seen.
    auto readText = [&](const QString& line) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            return true;
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool ok = false;
        // A wrong number of words leaves ok false, so it is refused by the same test as a bad
        // number. Values of exactly 1000 or -1000 pass; infinities and NaN do not.
        const double v = words.size() == 3 ? words.at(2).toDouble(&ok) : 0.0;
        if (!ok || !std::isfinite(v) || std::abs(v) > 1000)
            return fail(QStringLiteral("ligne mal formée"));
        if (words.at(0) == QLatin1String("feature")) {
            const qsizetype i = names.indexOf(words.at(1));
            if (i < 0)
                return fail(QStringLiteral("caractéristique inconnue ") + words.at(1));
            leaves.weights[std::size_t(i)] = v;
        } else if (words.at(0) == QLatin1String("leave")) {
            const QString tiles = words.at(1) == QLatin1String("-") ? QString() : words.at(1);
            // The tiles are checked before countsOf and keyOf see them, and the limit of six stays
            // well within what a key can hold.
            if (tiles.size() > 6 || !core::areTiles(tiles))
                return fail(QStringLiteral("reliquat mal formé ") + tiles);
            leaves.table.insert(keyOf(core::countsOf(tiles)), v);
        } else {
            return fail(QStringLiteral("ligne mal formée"));
        }
        return true;
    };
    // The common "leave TILES VALUE" line in plain ASCII, read without building strings: the
    // file has a line for each of some 200,000 leaves. Anything else goes to readText.
    auto readLeave = [&](QByteArrayView line) {
        if (!line.startsWith("leave "))
            return false;
        QByteArrayView rest = line.sliced(6);
        const qsizetype gap = rest.indexOf(' ');
        // A gap of 0 means a second space after "leave", which readText accepts because it skips
        // empty parts.
        if (gap < 1 || gap > 6)
            return false;
        const QByteArrayView tiles = rest.first(gap);
        const QByteArrayView number = rest.sliced(gap + 1);
        if (number.isEmpty() || number.contains(' '))
            return false;
        TileCounts counts{};
        if (tiles != "-")
            for (char t : tiles) {
                if (t == '?')
                    ++counts[0];
                else if (t >= 'A' && t <= 'Z')
                    ++counts[std::size_t(t - 'A' + 1)];
                else
                    return false;
            }
        bool ok = false;
        const double v = number.toDouble(&ok);
        if (!ok || !std::isfinite(v) || std::abs(v) > 1000)
            return false;
        leaves.table.insert(keyOf(counts), v);
        return true;
    };
    // One more than the newlines is the most lines there can be, so the table need not grow while
    // it is filled.
    leaves.table.reserve(bytes.count('\n') + 1);
    qsizetype from = 0;
    // The bound is inclusive so that the piece after the last newline is read too. It is empty
    // when the file ends with a newline, and readText accepts an empty line. Setting from to end +
    // 1 ends the loop after that piece.
    while (from <= bytes.size()) {
        qsizetype end = bytes.indexOf('\n', from);
        if (end < 0)
            end = bytes.size();
        const QByteArrayView raw = QByteArrayView(bytes).sliced(from, end - from);
        from = end + 1;
        ++lineNumber;
        const QByteArrayView line = raw.trimmed();
        const bool ascii = std::all_of(line.begin(), line.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (ascii && readLeave(line))
            continue;
        if (!readText(QString::fromUtf8(line)))
            return std::nullopt;
    }
    return leaves; // a feature not given weighs nothing
}

// Null covers both a file that could not be read and a text that fromText refused. The size limit
// passed is 16 MiB.
std::shared_ptr<const Leaves> Leaves::load(const QString& path, QString* why) {
    const std::optional<QByteArray> bytes = files::readRegularFile(path, 16 << 20, why);
    if (!bytes)
        return nullptr;
    std::optional<Leaves> leaves = fromText(*bytes, why);
    return leaves ? std::make_shared<const Leaves>(std::move(*leaves)) : nullptr;
}

QString Leaves::save(const QString& path, const QString& comment) const {
    return files::replaceFile(path, toText(comment));
}

// Adds one observation to the sums of the normal equations. Features at zero would add nothing, so
// their rows are skipped. The plain feature sums are kept because the mean outcome is not known
// until fit, which uses them to centre the outcomes afterwards.
void LeaveFit::add(const TileCounts& leave, double y) {
    const Leaves::Features f = Leaves::featuresOf(leave);
    constexpr int n = Leaves::FeatureCount;
    for (int i = 0; i < n; ++i) {
        const double fi = f[std::size_t(i)];
        if (fi == 0)
            continue;
        m_xty[std::size_t(i)] += fi * y;
        m_xsum[std::size_t(i)] += fi;
        for (int j = 0; j < n; ++j)
            m_xtx[std::size_t(i * n + j)] += fi * f[std::size_t(j)];
    }
    ++m_n;
    m_sumY += y;
    Seen& seen = m_seen[Leaves::keyOf(leave)];
    ++seen.n;
    seen.sumY += y;
}

// Works because only sums and counts are stored, no means: parts gathered separately add up to
// what one LeaveFit would hold, apart from rounding.
void LeaveFit::merge(const LeaveFit& o) {
    for (std::size_t i = 0; i < m_xtx.size(); ++i)
        m_xtx[i] += o.m_xtx[i];
    for (std::size_t i = 0; i < m_xty.size(); ++i) {
        m_xty[i] += o.m_xty[i];
        m_xsum[i] += o.m_xsum[i];
    }
    m_n += o.m_n;
    m_sumY += o.m_sumY;
    for (auto it = o.m_seen.cbegin(); it != o.m_seen.cend(); ++it) {
        Seen& seen = m_seen[it.key()];
        seen.n += it->n;
        seen.sumY += it->sumY;
    }
}

Leaves::Features solveModel(std::vector<double> a) {
    const std::vector<double> w = solveNormal(std::move(a), Leaves::FeatureCount);
    Leaves::Features weights{};
    std::copy(w.begin(), w.end(), weights.begin());
    return weights;
}

// Clears each pivot column above and below the diagonal, so no back substitution is needed. With
// rows (2, 1 | 5) and (1, 3 | 10), the first step gives (0, 2.5 | 7.5), the second (2, 0 | 2),
// hence weights 1 and 3.
std::vector<double> solveNormal(std::vector<double> a, int n) {
    auto at = [&](int r, int c) -> double& { return a[std::size_t(r * (n + 1) + c)]; };
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int r = col + 1; r < n; ++r)
            if (std::abs(at(r, col)) > std::abs(at(pivot, col)))
                pivot = r;
        // The swap includes column n, the right-hand side, which must stay with its equation.
        for (int c = 0; c <= n; ++c)
            std::swap(at(col, c), at(pivot, c));
        const double p = at(col, col);
        // No usable pivot is left in this column; dividing by it would blow up the other rows. The
        // weight is set to 0 at the end by the same threshold.
        if (std::abs(p) < 1e-12)
            continue;
        for (int r = 0; r < n; ++r) {
            if (r == col || at(r, col) == 0)
                continue;
            // Taken before the inner loop, whose first step overwrites the entry it comes from.
            const double factor = at(r, col) / p;
            for (int c = col; c <= n; ++c)
                at(r, c) -= factor * at(col, c);
        }
    }
    std::vector<double> weights(std::size_t(n), 0.0);
    for (int i = 0; i < n; ++i)
        weights[std::size_t(i)] = std::abs(at(i, i)) < 1e-12 ? 0.0 : at(i, n) / at(i, i);
    return weights;
}

// Values are relative to the mean outcome, so 0 is an average leave. Without samples, the weights
// are zero and the table is empty.
Leaves LeaveFit::fit(double ridge, int minCount, double shrink) const {
    Leaves leaves;
    if (m_n == 0)
        return leaves;
    constexpr int n = Leaves::FeatureCount;
    const double mean = meanOutcome();
    // (XᵀX + λI) w = Xᵀ(y − mean), by Gaussian elimination with partial pivoting.
    std::vector<double> a(std::size_t(n * (n + 1)));
    for (int i = 0; i < n; ++i) {
        // The ridge also settles redundant features: the size slots sum to 1 for any leave, and so
        // do the balance slots, so without it the weights would not be unique.
        for (int j = 0; j < n; ++j)
            a[std::size_t(i * (n + 1) + j)] = m_xtx[std::size_t(i * n + j)] + (i == j ? ridge : 0);
        // Centres the outcomes without revisiting them: outcomes 10 and 20 on a feature worth 1
        // both times give 30 - 15 * 2 = 0.
        a[std::size_t(i * (n + 1) + n)] = m_xty[std::size_t(i)] - mean * m_xsum[std::size_t(i)];
    }
    leaves.weights = solveModel(std::move(a));
    for (auto it = m_seen.cbegin(); it != m_seen.cend(); ++it) {
        if (it->n < minCount)
            continue;
        const double model = leaves.modelValue(Leaves::countsOfKey(it.key()));
        // With shrink 30, a leave seen 30 times at 5 above the mean and modelled at 1 gets (150 +
        // 30) / 60 = 3. More sightings bring it closer to its own 5.
        leaves.table.insert(it.key(), (it->sumY - mean * double(it->n) + shrink * model) /
                                          (double(it->n) + shrink));
    }
    return leaves;
}

} // namespace libre
