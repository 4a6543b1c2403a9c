// A duplicate game as a club sheet, its summary, its best moves folded per word, its CSV.
#include "duplicate/Sheet.h"

#include "duplicate/Tiles.h"

#include <QHash>

#include <algorithm>

namespace duplicate {

namespace {

// Turns the recorded turns of a game into display rows, then totals, then text. sheetRows walks
// the turns once, carrying running totals from row to row, so turns must come in playing order.
// sheetTotals reads those rows rather than the turns, and summaryText and sheetCsv build on the
// results. foldBest works apart from this, on a finder's move list. Nothing is kept between calls.
const QChar Minus(0x2212);

// Quotes a field only when it holds the separator, a quote or a line feed; inner quotes are
// doubled, so a"b becomes "a""b".
QString csvField(const QString& text) {
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')))
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString wordOf(const finder::Play& p) {
    QString word;
    for (int i = 0; i < p.length; ++i)
        word += QLatin1Char(p.letters[std::size_t(i)]);
    return word;
}

} // namespace

QString keptBefore(const QList<Turn>& turns, qsizetype index) {
    if (index <= 0 || index > turns.size() || !turns.at(index).rejected.isEmpty())
        return {};
    const Turn& before = turns.at(index - 1);
    if (!before.hasTop)
        return {};
    return core::sortedTiles(core::without(before.draw, before.topTiles).value_or(QString()));
}

QString announcedDraw(const QString& kept, const QString& draw) {
    if (kept.isEmpty())
        return draw;
    // Taking the kept tiles out one for one leaves the new ones. If the draw does not contain them
    // all, the split would be false, so the draw is shown whole.
    const std::optional<QString> fresh = core::without(draw, kept);
    if (!fresh)
        return draw;
    return kept + QLatin1Char('+') + core::sortedTiles(*fresh);
}

QString placeText(const QString& written) {
    if (const std::optional<core::Placement> at = core::parseCoordinate(written))
        return core::coordinateText(*at);
    return written;
}

QString gapText(int gap) {
    // Zero must be caught first because it reads as a word. Losses get the typographic minus
    // before the absolute value: -12 is negated to 12, then prefixed.
    if (gap == 0)
        return QStringLiteral("top");
    return gap < 0 ? Minus + QString::number(-gap) : QString::number(gap);
}

QString SheetRow::yourText() const {
    if (!given)
        return QStringLiteral("—");
    // Both texts go into one arg call, so a percent sign typed by the player is not taken for a
    // placeholder.
    const QString move = QStringLiteral("%1 %2").arg(yourWord, yourPlace);
    return legal ? move : QStringLiteral("refusé : %1").arg(move);
}

QString SheetRow::sevenMark() const {
    return sevenFound ? QStringLiteral("●") : sevenPossible ? QStringLiteral("○") : QString();
}

std::optional<int> SheetTotals::share() const {
    if (turns == 0)
        return std::nullopt;
    return sharePercent(total, topTotal);
}

int SheetTotals::averageSeconds() const {
    // Adding half the divisor rounds to the nearest second: 11000 ms over 3 turns gives 12500 /
    // 3000, so 4. The LL constants keep the arithmetic in 64 bits.
    return turns == 0 ? 0 : int((ms + 500LL * turns) / (1000LL * turns));
}

QList<SheetRow> sheetRows(const QList<Turn>& turns) {
    QList<SheetRow> rows;
    int total = 0;
    int topTotal = 0;
    for (qsizetype i = 0; i < turns.size(); ++i) {
        const Turn& t = turns.at(i);
        SheetRow r;
        r.turn = t.number;
        r.draw = announcedDraw(keptBefore(turns, i), t.draw);
        r.rejected = t.rejected.join(QLatin1Char(' '));
        r.hasTop = t.hasTop;
        if (t.hasTop) {
            r.topWord = t.top.word;
            r.topPlace = core::coordinateText(t.top.col, t.top.row, t.top.horizontal);
            r.topPoints = t.top.points;
        }
        r.given = t.answer.given;
        r.legal = t.answer.given && t.answer.legal;
        r.yourWord = t.answer.word;
        r.yourPlace = placeText(t.answer.coordinate);
        r.yourPoints = r.legal ? t.answer.points : 0;
        // The gap is capped at zero: 20 points against a top of 32 gives -12, while a turn without
        // a top counts 0 top points and gives 0.
        r.gap = std::min(0, r.yourPoints - r.topPoints);
        total += r.yourPoints;
        topTotal += r.topPoints;
        r.total = total;
        r.topTotal = topTotal;
        // Taken from the totals, not by adding up the capped gaps of the rows.
        r.runningGap = total - topTotal;
        r.sevenPossible = t.sevenPossible;
        r.sevenFound = r.legal && t.answer.tilesLaid == 7;
        r.ms = t.answer.ms;
        rows << r;
    }
    return rows;
}

SheetTotals sheetTotals(const QList<SheetRow>& rows) {
    SheetTotals s;
    for (const SheetRow& r : rows) {
        ++s.turns;
        // A zero gap alone does not prove a top was found: a turn without a top has one too, hence
        // the two other conditions.
        s.topsFound += r.hasTop && r.legal && r.gap == 0;
        s.sevenFound += r.sevenFound;
        s.sevenPossible += r.sevenPossible;
        s.ms += r.ms;
    }
    if (!rows.isEmpty()) {
        // The last row already carries the sums of the whole game, so they are copied, not added
        // again.
        s.total = rows.last().total;
        s.topTotal = rows.last().topTotal;
        s.gap = rows.last().runningGap;
    }
    return s;
}

QString summaryText(const SheetTotals& s) {
    QStringList lines;
    // The share is empty exactly when no turn was played, which selects the other sentence.
    if (const std::optional<int> share = s.share())
        lines << QStringLiteral("Votre score : %1 sur %2 (%3 %), écart %4")
                     .arg(s.total)
                     .arg(s.topTotal)
                     .arg(*share)
                     .arg(s.gap == 0 ? QStringLiteral("nul") : gapText(s.gap));
    else
        lines << QStringLiteral("Aucun tour joué : la partie s'est arrêtée avant le premier "
                                "tirage.");
    if (s.turns > 0) {
        lines << QStringLiteral("Tops trouvés : %1 sur %2").arg(s.topsFound).arg(s.turns);
        lines << QStringLiteral("Coups de sept lettres trouvés : %1 sur %2")
                     .arg(s.sevenFound)
                     .arg(s.sevenPossible);
        lines << QStringLiteral("Temps moyen par tour : %1")
                     .arg(core::countText(s.averageSeconds(), QStringLiteral("seconde"),
                                          QStringLiteral("secondes")));
    }
    return lines.join(QLatin1Char('\n'));
}

QByteArray sheetCsv(const Record& record) {
    QStringList lines;
    lines << QStringLiteral("Tour;Tirage;Rejets;Top;Coordonnée du top;Points du top;Votre coup;"
                            "Votre coordonnée;Vos points;Refusé;Écart;Votre total;Total des tops;"
                            "Écart cumulé;Sept lettres possible;Sept lettres trouvé;Secondes");
    for (const SheetRow& r : sheetRows(record.turns)) {
        // The order must match the header above. Numbers keep the plain ASCII minus here, unlike
        // gapText, and seconds are rounded: 1499 ms gives 1, 1500 gives 2.
        const QStringList fields = {
            QString::number(r.turn),
            r.draw,
            r.rejected,
            r.topWord,
            r.topPlace,
            QString::number(r.topPoints),
            r.given ? r.yourWord : QString(),
            r.given ? r.yourPlace : QString(),
            QString::number(r.yourPoints),
            r.given && !r.legal ? QStringLiteral("oui") : QStringLiteral("non"),
            QString::number(r.gap),
            QString::number(r.total),
            QString::number(r.topTotal),
            QString::number(r.runningGap),
            r.sevenPossible ? QStringLiteral("oui") : QStringLiteral("non"),
            r.sevenFound ? QStringLiteral("oui") : QStringLiteral("non"),
            QString::number((r.ms + 500) / 1000),
        };
        QStringList quoted;
        for (const QString& f : fields)
            quoted << csvField(f);
        lines << quoted.join(QLatin1Char(';'));
    }
    // Semicolons and a byte-order mark: what a French spreadsheet reads as columns, accents
    // included, when the file is opened with a double click.
    return "\xEF\xBB\xBF" + (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

QList<BestWord> foldBest(const std::vector<finder::Play>& plays, int count) {
    QList<BestWord> words;
    // Maps each word to its index in the list, which stays valid as the list grows.
    QHash<QString, qsizetype> at;
    for (const finder::Play& p : plays) {
        const QString word = wordOf(p);
        const auto found = at.constFind(word);
        if (found == at.constEnd()) {
            at.insert(word, words.size());
            // The first play met for a word is the one kept; later ones only raise its count.
            // Plays of words A, B, A give A with 2 ways and B with 1.
            words << BestWord{finder::Finder::toMove(p), 1};
        } else {
            ++words[*found].ways;
        }
    }
    // The finder lists by points first: the words come in the order of their best moves.
    if (count >= 0 && words.size() > count)
        words.resize(count);
    return words;
}

QString tiesText(int ways, int words) {
    if (ways <= 1)
        return QStringLiteral("seul à ce score");
    return QStringLiteral("%1, %2").arg(
        core::countText(ways, QStringLiteral("façon"), QStringLiteral("façons")),
        core::countText(words, QStringLiteral("mot"), QStringLiteral("mots")));
}

} // namespace duplicate
