// The player's progress over the weeks or the months.
#include "learn/Trends.h"

#include "learn/Cards.h"

#include <QDir>
#include <QLocale>

namespace learn {

// Adds up game records and learned days into one set of figures per week or month. readTrends
// loads the records and hands them to trendsOf, which files each item under the first day of its
// period. That date is the map's key, so the result comes out oldest first and a period without
// any item does not appear. The share is worked out on demand from the two sums, not stored.
std::optional<int> PeriodFigures::share() const {
    if (topSum == 0 && duplicateGames == 0)
        return std::nullopt;
    return duplicate::sharePercent(score, topSum);
}

QDate periodStart(const QDate& day, Period period) {
    // Qt numbers Monday 1 to Sunday 7, so Monday moves by 0 and Friday back by 4. A week may start
    // in the year before: Friday 1 January 2027 falls under 28 December 2026.
    return period == Period::Week ? day.addDays(1 - day.dayOfWeek())
                                  : QDate(day.year(), day.month(), 1);
}

QString periodLabel(const QDate& start, Period period) {
    const QLocale french(QLocale::French, QLocale::France);
    return period == Period::Week ? french.toString(start, QStringLiteral("d MMM yyyy"))
                                  : french.toString(start, QStringLiteral("MMMM yyyy"));
}

std::vector<PeriodFigures> trendsOf(const QList<duplicate::Record>& duplicates,
                                    const QList<libre::Record>& libres,
                                    const std::map<QString, int>& learnedPerDay, Period period) {
    std::map<QDate, PeriodFigures> by;
    // Creates the period on first use, so it is called only once an item has passed its checks;
    // otherwise a skipped record would leave an empty period behind.
    const auto at = [&](const QDate& day) -> PeriodFigures& {
        const QDate start = periodStart(day, period);
        PeriodFigures& f = by[start];
        f.start = start;
        return f;
    };
    for (const duplicate::Record& r : duplicates) {
        if (!r.started.isValid() || r.turns.isEmpty())
            continue;
        // Local time files a late-evening game under the day the player saw.
        PeriodFigures& f = at(r.started.toLocalTime().date());
        ++f.duplicateGames;
        for (const duplicate::Turn& t : r.turns) {
            // A refused answer scores 0 while its top still counts below, which lowers the share.
            f.score += t.answer.legal ? t.answer.points : 0;
            f.topSum += t.hasTop ? t.top.points : 0;
            if (t.sevenPossible) {
                ++f.sevensPossible;
                // Any legal answer laying seven tiles counts, even if it scores less than the top.
                if (t.answer.legal && t.answer.tilesLaid == 7)
                    ++f.sevensFound;
            }
        }
    }
    for (const libre::Record& r : libres) {
        // Scores and seats are read with the same index, so their sizes must agree.
        if (!r.finished || !r.started.isValid() || r.scores.size() != r.seats.size())
            continue;
        qsizetype me = -1;
        // Stops at the first human seat; further human seats are neither `me` nor opponents.
        for (qsizetype s = 0; s < r.seats.size() && me < 0; ++s)
            if (r.seats[s].human)
                me = s;
        if (me < 0)
            continue;
        PeriodFigures& f = at(r.started.toLocalTime().date());
        for (qsizetype s = 0; s < r.seats.size(); ++s) {
            if (r.seats[s].human)
                continue;
            Results& res = f.results[std::size_t(r.seats[s].level)];
            const int mine = r.scores[me];
            const int theirs = r.scores[s];
            // Each computer seat gives its own result: 300 points against 280 and 310 is one win
            // and one loss from a single game.
            ++(mine > theirs ? res.won : mine == theirs ? res.drawn : res.lost);
        }
    }
    for (const auto& [day, n] : learnedPerDay) {
        // A day that does not parse as a date is dropped with its count.
        const QDate d = QDate::fromString(day, Qt::ISODate);
        if (d.isValid())
            at(d).learned += n;
    }
    std::vector<PeriodFigures> out;
    for (auto& [start, f] : by) {
        f.label = periodLabel(start, period);
        out.push_back(f);
    }
    return out;
}

std::vector<PeriodFigures> readTrends(const QString& dataFolder, Period period,
                                      QStringList* unreadable) {
    QList<duplicate::Record> duplicates;
    QStringList errors;
    for (const duplicate::RecordFolder::Loaded& l :
         duplicate::RecordFolder(dataFolder).readAll(&errors))
        duplicates << l.record;
    QList<libre::Record> libres;
    const QString folder = libre::recordFolder(dataFolder);
    for (const QString& name : libre::recordNames(folder)) {
        QString why;
        // An unreadable file adds its reason to the errors and the others are still read.
        if (auto r = libre::readRecordFile(QDir(folder).filePath(name), &why))
            libres << *r;
        else
            errors << why;
    }
    // The caller's list is replaced, not added to.
    if (unreadable)
        *unreadable = errors;
    return trendsOf(duplicates, libres, learnedInFolder(dataFolder), period);
}

} // namespace learn
