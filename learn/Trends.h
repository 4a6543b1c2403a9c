// The player's progress over the weeks or the months, from the records of the games and the
// days cards were learned: the share of the tops in duplicate, the seven-tile moves found of
// those possible, the results against each level of the computer, the cards learned.
#pragma once

#include "duplicate/Record.h"
#include "libre/Computer.h"
#include "libre/Record.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <vector>

namespace learn {

enum class Period { Week, Month };

struct Results {
    int won = 0;
    int drawn = 0;
    int lost = 0;
    int games() const { return won + drawn + lost; }
};

struct PeriodFigures {
    QDate start; // the Monday of the week, the first of the month
    QString label;
    int duplicateGames = 0;
    int score = 0;  // duplicate: the player's points
    int topSum = 0; // and the tops'
    int sevensFound = 0;
    int sevensPossible = 0;
    std::array<Results, 4> results{}; // by level: Facile, Club, Expert, Champion
    int learned = 0;
    // The share of the tops, in per cent (nothing without a duplicate turn).
    std::optional<int> share() const;
};

// The periods that hold anything, oldest first. A duplicate game counts in the period it was
// started in, finished or not; a game against the computer once finished, for each computer
// seat against the first person's seat.
std::vector<PeriodFigures> trendsOf(const QList<duplicate::Record>& duplicates,
                                    const QList<libre::Record>& libres,
                                    const std::map<QString, int>& learnedPerDay, Period period);

// The same from a data folder's records and cards files; the files that cannot be read named in
// `unreadable` (safe off the interface thread).
std::vector<PeriodFigures> readTrends(const QString& dataFolder, Period period,
                                      QStringList* unreadable = nullptr);

// The period's start and label: « 4 janv. 2027 » for a week, « janvier 2027 » for a month.
QDate periodStart(const QDate& day, Period period);
QString periodLabel(const QDate& start, Period period);

} // namespace learn
