// A duplicate game as a club sheet: each turn's draw as the arbiter calls it (kept + new), the
// top, the player's move, the gaps and the running totals, the seven-tile moves; the end's
// summary; the best moves folded per word; the sheet as CSV. Plain texts and numbers for the
// window, the reports and the command line alike.
#pragma once

#include "duplicate/Game.h"
#include "duplicate/Record.h"
#include "finder/Finder.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace duplicate {

// The tiles turn `index` kept from the turn before (the draw less the tiles the top laid),
// sorted; none on the first turn and after a rejected draw, which took every tile back.
QString keptBefore(const QList<Turn>& turns, qsizetype index);
// The draw as the arbiter calls it: the tiles kept, "+", the new ones ("O+IMORST"); the new
// tiles alone when none was kept.
QString announcedDraw(const QString& kept, const QString& draw);
// "H4" or "4H" for a coordinate as the player wrote it ("h04" reads "H4"); as written when it
// is not a coordinate.
QString placeText(const QString& written);
// "−12", or "top" when nothing was lost.
QString gapText(int gap);

struct SheetRow {
    int turn = 0;
    QString draw;     // kept+new
    QString rejected; // the draws sent back, space-separated
    bool hasTop = false;
    QString topWord;
    QString topPlace;
    int topPoints = 0;
    bool given = false; // an answer was given (not the clock's nothing)
    bool legal = false;
    QString yourWord;
    QString yourPlace;
    int yourPoints = 0; // 0 for a refused answer or none
    int gap = 0;        // yourPoints - topPoints: 0 or less
    int total = 0;      // running totals after this turn
    int topTotal = 0;
    int runningGap = 0;
    bool sevenPossible = false;
    bool sevenFound = false;
    qint64 ms = 0;

    // "MOT H4", "refusé : MOT H4" or "—".
    QString yourText() const;
    // "●" a seven-tile move found, "○" one possible and missed, "" none possible.
    QString sevenMark() const;
};

struct SheetTotals {
    int turns = 0;
    int total = 0;
    int topTotal = 0;
    int gap = 0;
    int topsFound = 0;
    int sevenFound = 0;
    int sevenPossible = 0;
    qint64 ms = 0;
    // The share of the tops, in per cent; nothing for a game of no turn.
    std::optional<int> share() const;
    // Seconds per turn, rounded; 0 for a game of no turn.
    int averageSeconds() const;
};

QList<SheetRow> sheetRows(const QList<Turn>& turns);
SheetTotals sheetTotals(const QList<SheetRow>& rows);

// The end of a game in a few lines a player reads at a glance.
QString summaryText(const SheetTotals& totals);

// One row per turn with a header row, UTF-8, comma-separated.
QByteArray sheetCsv(const Record& record);

// One placed word among a turn's moves: its best move (the finder's first of that word) and how
// many moves place it (blank choices, other squares).
struct BestWord {
    core::Move move;
    int ways = 0;
};
// The words of `plays` (in the finder's order) best first, at most `count` of them (all for a
// negative count).
QList<BestWord> foldBest(const std::vector<finder::Play>& plays, int count);
// The moves at the top's points, and the words they place: "204 façons, 3 mots".
QString tiesText(int ways, int words);

} // namespace duplicate
