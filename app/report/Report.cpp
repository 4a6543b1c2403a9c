// The report of a recorded game, as HTML and as PDF.
#include "app/report/Report.h"

#include "board/Diagram.h"
#include "coach/Texts.h"
#include "duplicate/Sheet.h"
#include "files/SafeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <functional>

#include <sys/stat.h>

namespace app {

namespace {

using coach::GameReview;
using coach::ReviewStep;

// Two diagrams side by side across an A4 page's text.
constexpr int PaperDiagramPixels = 230;

// Turns &, <, > and the double quote into entities, so that a seat's name or a recorded word shows
// as it is instead of being read as markup.
QString esc(const QString& text) {
    return text.toHtmlEscaped();
}

// The locale is named outright, so month names are French whatever the system speaks. The quotes
// around à make it literal text in the format: "3 mai 2024 à 18:05". The page's title, its heading
// and the PDF's title share this text.
QString dateText(const QDateTime& when) {
    return QLocale(QLocale::French).toString(when, QStringLiteral("d MMMM yyyy 'à' HH:mm"));
}

// The image is encoded in memory: the buffer writes straight into `bytes`, which is therefore
// declared first and outlives it.
QByteArray pngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Names the best move of a step from the richest source there is: the expert's first choice, then
// the first of the listed best moves, then the bare points when the move itself was not kept.
// Plain text comes back, and the callers escape it.
QString bestText(const ReviewStep& step) {
    // A game against the computer: the expert's choice, by equity.
    if (step.expert && !step.expert->best.isEmpty())
        return libre::weighedText(step.expert->best.front());
    // Both tests count: the flag says the best is known, and the list must hold something before
    // first() may be called on it.
    if (step.bestKnown && !step.bestMoves.isEmpty())
        return coach::moveText(step.bestMoves.first());
    return QStringLiteral("%1 (coup non conservé)").arg(coach::pointsText(step.best));
}

// A duplicate game's turns back from its review: the club sheet is read off them.
QList<duplicate::Turn> turnsOf(const GameReview& review) {
    // In a duplicate record the move's own word and place are the top, and what the player
    // proposed sits in the `answer` fields. That is why `word` fills `t.top` here while `t.answer`
    // is filled separately, with `m.points` as the player's points and `m.bestPoints` as the
    // top's.
    QList<duplicate::Turn> turns;
    for (const ReviewStep& s : review.steps) {
        const coach::MoveRecord& m = s.move;
        duplicate::Turn t;
        t.number = s.number;
        t.rejected = m.rejected;
        t.draw = m.rack;
        // An empty word means the turn had no top; `t.top` is still filled below, but with an
        // empty word, so readers must test this flag first.
        t.hasTop = !m.word.isEmpty();
        t.top = core::Move{m.word, m.col, m.row, m.horizontal, m.bestPoints, int(m.tiles.size()),
                           m.tiles};
        t.topTiles = m.tiles;
        t.sevenPossible = m.sevenPossible;
        t.answer.given = !m.answer.isEmpty();
        t.answer.word = m.answer;
        t.answer.coordinate = m.answerAt;
        t.answer.legal = m.answerLegal;
        t.answer.points = m.points;
        // This comes from a yes/no flag, not from a count: an answer of five tiles gives 0 here,
        // not 5. The field can tell a seven-tile answer from the others and nothing finer.
        t.answer.tilesLaid = m.sevenPlayed ? 7 : 0;
        t.answer.ms = m.answerMs;
        turns << t;
    }
    return turns;
}

// How the game ended, after its number of moves: "partie finie : fin du sac".
QString endPhrase(const coach::GameRecord& game) {
    // The ending recorded by the duplicate or computer game is the more precise, so it is tried
    // first. When it is empty the general `end` value below decides.
    if (game.duplicate && !game.duplicate->ended.isEmpty())
        return QStringLiteral("partie finie : %1").arg(game.duplicate->ended);
    if (game.libre && !game.libre->ended.isEmpty())
        return QStringLiteral("partie finie : %1").arg(game.libre->ended);
    // There is no default case, so a compiler can point out an enumerator added later. Such a
    // value would leave the switch and read as an unfinished game, as Unfinished does.
    switch (game.end) {
    case coach::GameEnd::Bag:
        return QStringLiteral("partie finie : fin du sac");
    case coach::GameEnd::Stop:
        return QStringLiteral("partie arrêtée");
    case coach::GameEnd::Unfinished:
        break;
    }
    return QStringLiteral("partie inachevée");
}

// The same sheet serves a browser and QTextDocument, which understands only part of CSS; the
// tables of moves therefore also state their border and padding as HTML attributes. It is inserted
// through QLatin1String, so it must stay within Latin-1.
const char* const Style = R"(
body { font-family: "Liberation Sans", Arial, sans-serif; color: #222; margin: 2em; }
h1 { font-size: 1.5em; margin-bottom: 0.3em; }
h2 { font-size: 1.2em; margin-top: 1.5em; }
table { border-collapse: collapse; }
table.header th { text-align: left; padding: 2px 12px 2px 0; font-weight: normal; color: #555; }
table.header td { font-weight: bold; }
table.moves th, table.moves td { border: 1px solid #bbb; padding: 3px 8px; }
table.moves th { background: #e8f0e8; }
td.n { text-align: right; }
tr.flagged td { background: #ffe3c8; }
tfoot td { font-weight: bold; background: #eef0e8; }
td.refused { color: #a00000; }
td.word { font-family: "Liberation Mono", monospace; }
table.moves td { white-space: nowrap; }
td.diagram { vertical-align: top; }
p.caption { margin: 0.2em 0; font-weight: bold; }
p.missed { margin: 0.2em 0; color: #a04000; }
p.note { color: #555; font-size: 0.9em; }
)";

// A classic game's moves, each against the best.
QString movesHtml(const GameReview& review) {
    // Seven columns, matched by the seven cells written for each step below; a column added to the
    // heading needs its cell in the loop. The totals are not summed here: the review already
    // carries the running ones.
    QString h = QStringLiteral(
        "<h2>Les coups</h2>\n<table class=\"moves\" border=\"1\" cellspacing=\"0\" "
        "cellpadding=\"3\">\n<thead><tr><th>N°</th><th>Tirage</th><th>Coup joué</th>"
        "<th>Points</th><th>Meilleur coup</th><th>Perdus</th><th>Total</th></tr></thead>\n"
        "<tbody>\n");
    for (const ReviewStep& s : review.steps) {
        // The word " flagged" brings its own leading space because the marker touches "move": the
        // class reads "move flagged" or plain "move". The id, such as "coup-12", lets a link jump
        // to the row.
        h += QStringLiteral("<tr class=\"move%1\" id=\"coup-%2\">")
                 .arg(s.flagged ? QStringLiteral(" flagged") : QString())
                 .arg(s.number);
        h += QStringLiteral("<td class=\"n\">%1%2</td>")
                 .arg(s.number)
                 .arg(s.flagged ? QStringLiteral(" ⚑") : QString());
        h += QStringLiteral("<td class=\"word\">%1</td>").arg(esc(coach::rackText(s.move)));
        h += QStringLiteral("<td class=\"word\">%1</td>")
                 .arg(esc(coach::playedText(review.game, s.move)));
        h += QStringLiteral("<td class=\"n\">%1</td>").arg(s.move.points);
        // The points lost decide, not a comparison of the two moves: with nothing lost the cell
        // says the move played was the best, and bestText() is not called.
        h += QStringLiteral("<td class=\"word\">%1</td>")
                 .arg(s.lost > 0 ? esc(bestText(s)) : QStringLiteral("= coup joué"));
        h += QStringLiteral("<td class=\"n\">%1</td>").arg(s.lost);
        // Running totals after this move, the player's then the best's: "120 / 145" means 25
        // points behind the best moves so far.
        h += QStringLiteral("<td class=\"n\">%1 / %2</td>").arg(s.scoreSoFar).arg(s.bestSoFar);
        h += QStringLiteral("</tr>\n");
    }
    return h + QStringLiteral("</tbody>\n</table>\n");
}

// A game against the computer: every seat's turns and score, the expert's view of each position,
// then the end's gains and losses, so that the last row is the final score.
QString libreMovesHtml(const GameReview& review) {
    // `game.libre` must be set, as it is read without a test here; buildHtml() calls this for such
    // games alone.
    const coach::GameRecord& game = review.game;
    const int seats = int(game.libre->seats.size());
    QString h =
        QStringLiteral("<h2>Les coups</h2>\n<table class=\"moves\" border=\"1\" cellspacing=\"0\" "
                       "cellpadding=\"3\">\n<thead><tr><th>N°</th><th>Joueur</th><th>Chevalet</th>"
                       "<th>Coup joué</th><th>Points</th><th>Selon l'expert</th>");
    // One score column a seat comes after the six fixed ones. The rows and the foot of the table
    // must write their seat cells in this same order.
    for (int s = 0; s < seats; ++s)
        h += QStringLiteral("<th>%1</th>").arg(esc(coach::seatText(game, s)));
    h += QStringLiteral("</tr></thead>\n<tbody>\n");
    // The score of each seat after the turns written so far, starting from 0. It holds the points
    // of moves only, so that the foot can find the end's adjustment by subtraction.
    QList<int> running(seats, 0);
    for (const ReviewStep& s : review.steps) {
        const coach::MoveRecord& m = s.move;
        // A turn whose seat number falls outside the game is still given a row, but its points go
        // to nobody; without the test the index would run past the list.
        if (m.seat >= 0 && m.seat < seats)
            running[m.seat] += m.points;
        h += QStringLiteral("<tr class=\"move%1\" id=\"coup-%2\">")
                 .arg(s.flagged ? QStringLiteral(" flagged") : QString())
                 .arg(s.number);
        h += QStringLiteral("<td class=\"n\">%1%2</td>")
                 .arg(s.number)
                 .arg(s.flagged ? QStringLiteral(" ⚑") : QString());
        h += QStringLiteral("<td>%1</td>").arg(esc(coach::seatText(game, m.seat)));
        h += QStringLiteral("<td class=\"word\">%1</td>").arg(esc(coach::rackText(m)));
        h += QStringLiteral("<td class=\"word\">%1</td>").arg(esc(coach::turnText(m)));
        h += QStringLiteral("<td class=\"n\">%1</td>").arg(m.points);
        // The dash stays when the expert has no view of this position, so that a missing view is
        // not mistaken for a pass.
        QString expert = QStringLiteral("—");
        if (s.expert && !s.expert->best.isEmpty()) {
            const libre::Weighed& w = s.expert->best.first();
            // The cases go in order: the player's turn was already the expert's first choice, or
            // that choice is a move, an exchange, or else a pass. For a move, a record holding
            // little more than word, place and direction is made up so that playedText() can write
            // it; its points are 0 there, and the real ones are added after the comma.
            expert = s.expert->playedBest() ? QStringLiteral("= coup joué")
                     : w.kind == libre::Choice::Kind::Move
                         ? coach::playedText(coach::MoveRecord{w.move.word,
                                                               w.move.col,
                                                               w.move.row,
                                                               w.move.horizontal,
                                                               {},
                                                               0,
                                                               0,
                                                               false,
                                                               false,
                                                               false,
                                                               {}}) +
                               QStringLiteral(", ") + coach::pointsText(w.move.points)
                     : w.kind == libre::Choice::Kind::Exchange
                         ? QStringLiteral("change %1").arg(w.exchanged)
                         : QStringLiteral("passe");
        }
        h += QStringLiteral("<td class=\"word\">%1</td>").arg(esc(expert));
        // Every seat's total is repeated on each row, though at most one changed: the row shows
        // the whole score after this turn.
        for (int seat = 0; seat < seats; ++seat)
            h += QStringLiteral("<td class=\"n\">%1</td>").arg(running[seat]);
        h += QStringLiteral("</tr>\n");
    }
    h += QStringLiteral("</tbody>\n");
    // An unfinished game has no foot. The size test also protects the indexing of `scores` below.
    // One empty cell and one spanning five make up the six fixed columns, which puts the seats'
    // cells under their own headings.
    if (!game.libre->ended.isEmpty() && game.libre->scores.size() == seats) {
        // The tiles left on the racks: taken from those who hold them, given to who went out.
        h += QStringLiteral("<tfoot><tr class=\"end\"><td></td><td colspan=\"5\">Fin de la "
                            "partie (%1) : lettres restantes</td>")
                 .arg(esc(game.libre->ended));
        for (int seat = 0; seat < seats; ++seat) {
            // The final score less the points of the moves is what the end of the game brought.
            // With 310 points from moves and a final 302 the cell shows −8; with 295 and 303 it
            // shows +8.
            const int change = game.libre->scores[seat] - running[seat];
            // The sign is part of the text, a true minus sign rather than a hyphen, so the
            // negative change is negated before it is written; otherwise two signs would show.
            h += QStringLiteral("<td class=\"n\">%1</td>")
                     .arg(change > 0   ? QStringLiteral("+%1").arg(change)
                          : change < 0 ? QStringLiteral("−%1").arg(-change)
                                       : QStringLiteral("0"));
        }
        h += QStringLiteral("</tr>\n<tr class=\"final\"><td></td><td colspan=\"5\">Score "
                            "final</td>");
        for (int seat = 0; seat < seats; ++seat)
            h += QStringLiteral("<td class=\"n\">%1</td>").arg(game.libre->scores[seat]);
        h += QStringLiteral("</tr></tfoot>\n");
    }
    return h + QStringLiteral("</table>\n");
}

// The seven-tile moves of a game against the computer: the player's played and possible (where
// the expert saw one), the opponents' played.
QString libreSevensText(const GameReview& review) {
    const coach::GameRecord& game = review.game;
    // Counts over the whole game: sevens played by the player, turns where the player could have
    // played one, and sevens played by all the other seats together.
    int mine = 0, possible = 0, theirs = 0;
    bool known = true;
    for (const ReviewStep& s : review.steps) {
        // A turn without a word does not count, whatever tiles are recorded with it.
        const bool seven = !s.move.word.isEmpty() && s.move.tiles.size() == 7;
        if (s.move.seat != game.libre->me) {
            theirs += seven;
            continue;
        }
        mine += seven;
        // One of the player's turns with an unknown best is enough to turn the whole count of
        // possible sevens into "?", since a partial count would look complete. The opponents'
        // turns have no say in this, as they are left above.
        known = known && s.bestKnown;
        // A seven that was played proves one was possible, even if the best moves listed are
        // shorter. One seven played and two other turns with a seven among their best moves give
        // "vous 1 / 3".
        possible += seven || std::any_of(s.bestMoves.begin(), s.bestMoves.end(),
                                         [](const core::Move& m) { return m.tiles.size() == 7; });
    }
    return QStringLiteral("vous %1 / %2, %3 %4")
        .arg(mine)
        .arg(known ? QString::number(possible) : QStringLiteral("?"))
        .arg(game.libre->seats.size() > 2 ? QStringLiteral("les ordinateurs")
                                          : QStringLiteral("l'ordinateur"))
        .arg(theirs);
}

// A duplicate game's club sheet: a row a turn, then the totals.
QString sheetHtml(const GameReview& review) {
    // The review is first turned back into duplicate turns, so that the gaps and running totals
    // come from the same sheetRows() and sheetTotals() as the sheet itself; only the layout is
    // done here.
    const QList<duplicate::SheetRow> rows = duplicate::sheetRows(turnsOf(review));
    QString h = QStringLiteral(
        "<h2>La feuille de match</h2>\n<table class=\"moves\" border=\"1\" cellspacing=\"0\" "
        "cellpadding=\"3\">\n<thead><tr><th>Tour</th><th>Tirage</th><th>Rejets</th><th>Top</th>"
        "<th>Pts</th><th>Votre coup</th><th>Pts</th><th>Écart</th><th>Total</th><th>Tops</th>"
        "<th>Cumul</th><th>7</th></tr></thead>\n<tbody>\n");
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const duplicate::SheetRow& r = rows.at(i);
        // The sheet's rows know nothing of flags, so the step at the same index is asked. This
        // relies on one row a turn in the review's order; a row beyond the last step simply goes
        // unflagged.
        const bool flagged = i < review.steps.size() && review.steps.at(i).flagged;
        h += QStringLiteral("<tr class=\"move%1\" id=\"coup-%2\">")
                 .arg(flagged ? QStringLiteral(" flagged") : QString())
                 .arg(r.turn);
        h += QStringLiteral("<td class=\"n\">%1%2</td>")
                 .arg(r.turn)
                 .arg(flagged ? QStringLiteral(" ⚑") : QString());
        h += QStringLiteral("<td class=\"word\">%1</td><td class=\"word\">%2</td>")
                 .arg(esc(r.draw), esc(r.rejected));
        h += QStringLiteral("<td class=\"word\">%1</td><td class=\"n\">%2</td>")
                 .arg(r.hasTop ? esc(r.topWord + u' ' + r.topPlace) : QStringLiteral("—"))
                 .arg(r.topPoints);
        // Red marks an answer that was given and refused. A turn without an answer has its own
        // wording and stays in the usual colour.
        h += QStringLiteral("<td class=\"word%1\">%2</td><td class=\"n\">%3</td>")
                 .arg(r.given && !r.legal ? QStringLiteral(" refused") : QString(),
                      esc(r.given ? r.yourText() : QStringLiteral("pas de réponse")))
                 .arg(r.yourPoints);
        // The gap is that of this turn, then come the player's total, the tops' total and the
        // difference between them; that last one is written as a plain 0 when the two are level.
        h += QStringLiteral("<td class=\"n\">%1</td><td class=\"n\">%2</td><td class=\"n\">%3</td>"
                            "<td class=\"n\">%4</td><td>%5</td></tr>\n")
                 .arg(esc(duplicate::gapText(r.gap)))
                 .arg(r.total)
                 .arg(r.topTotal)
                 .arg(r.runningGap == 0 ? QStringLiteral("0")
                                        : esc(duplicate::gapText(r.runningGap)))
                 .arg(r.sevenMark());
    }
    h += QStringLiteral("</tbody>\n");
    // With no row there is nothing to total, and the table keeps its heading alone.
    if (!rows.isEmpty()) {
        const duplicate::SheetTotals t = duplicate::sheetTotals(rows);
        // Twelve cells for twelve columns, several markers being used twice: each arg() replaces
        // all the places of its number. With tops worth 800 and 720 points scored, 800 lands under
        // the top's points and under "Tops", 720 under the answer's points and under "Total".
        h += QStringLiteral("<tfoot><tr><td>Total</td><td></td><td></td><td>%1</td>"
                            "<td class=\"n\">%2</td><td></td><td class=\"n\">%3</td>"
                            "<td class=\"n\">%4</td><td class=\"n\">%3</td><td class=\"n\">%2</td>"
                            "<td class=\"n\">%4</td><td>%5</td></tr></tfoot>\n")
                 .arg(esc(core::countText(t.topsFound, QStringLiteral("top trouvé"),
                                          QStringLiteral("tops trouvés"))))
                 .arg(t.topTotal)
                 .arg(t.total)
                 .arg(t.gap == 0 ? QStringLiteral("0") : esc(duplicate::gapText(t.gap)))
                 .arg(QStringLiteral("%1/%2").arg(t.sevenFound).arg(t.sevenPossible));
    }
    h += QStringLiteral("</table>\n<p class=\"note\">Écart : les points perdus sur le top du "
                        "tour ; cumul : l'écart au total des tops ; 7 : ○ un coup de sept lettres "
                        "possible, ● trouvé.</p>\n");
    return h;
}

// The page, each diagram's picture given by `source` (a data URI or a resource name).
// `shownPixels`: the diagrams' width on the page.
QString buildHtml(const GameReview& review, const ReportOptions& options,
                  const std::function<QString(int, const QImage&)>& source, int shownPixels) {
    const coach::GameRecord& game = review.game;
    const int moves = static_cast<int>(review.steps.size());
    // The sum of the best moves is the running total of the last step; a game without moves has no
    // last step, hence the 0.
    const int best = review.steps.isEmpty() ? 0 : review.steps.last().bestSoFar;
    const int score = game.score();
    const bool duplicate = game.duplicate.has_value();
    QString h;
    // The declared encoding must agree with writeReport(), which turns the text into UTF-8 bytes.
    h += QStringLiteral("<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"utf-8\"/>\n");
    h += QStringLiteral("<title>Partie du %1</title>\n").arg(esc(dateText(game.started)));
    h += QStringLiteral("<style>%1</style>\n</head>\n<body>\n").arg(QLatin1String(Style));
    h += QStringLiteral("<h1>Partie du %1</h1>\n").arg(esc(dateText(game.started)));

    h += QStringLiteral("<table class=\"header\">\n");
    // Both key and value are escaped here, so the calls below pass plain text; escaping it
    // beforehand would show the entities themselves.
    auto row = [&h](const QString& key, const QString& value) {
        h += QStringLiteral("<tr><th>%1</th><td>%2</td></tr>\n").arg(esc(key), esc(value));
    };
    row(QStringLiteral("Date"), dateText(game.started));
    row(QStringLiteral("Type"), coach::kindText(game));
    if (duplicate && game.duplicate->number == 0) {
        // A game of one's own draws is known by its draws: they are its number.
        QStringList draws;
        for (const ReviewStep& s : review.steps)
            draws << s.move.rack;
        row(QStringLiteral("Tirages"), draws.join(QStringLiteral(", ")));
    }
    row(duplicate ? QStringLiteral("Tours") : QStringLiteral("Coups"),
        QStringLiteral("%1, %2").arg(moves).arg(endPhrase(game)));
    row(QStringLiteral("Score final"), coach::pointsText(score));
    // Against the computer the row gives the result and the seats' scores. The other two kinds
    // compare the player's score with the sum of the best. In those patterns the second % is a
    // plain sign: it stays because no digit follows it.
    if (game.libre)
        row(QStringLiteral("Résultat"),
            QStringLiteral("%1 (%2)").arg(coach::resultText(game),
                                          coach::scoresText(game, game.libre->scores)));
    else if (duplicate)
        row(QStringLiteral("Part des tops"), QStringLiteral("%1 % (somme des tops : %2)")
                                                 .arg(coach::sharePercent(score, best))
                                                 .arg(coach::pointsText(best)));
    else
        row(QStringLiteral("Part du meilleur"), QStringLiteral("%1 % (meilleurs coups : %2)")
                                                    .arg(coach::sharePercent(score, best))
                                                    .arg(coach::pointsText(best)));
    // Here several seats share the list of moves, so the sevens are counted seat by seat from the
    // review instead of being taken from the game's own totals.
    if (game.libre)
        row(QStringLiteral("Coups de sept lettres joués / possibles"), libreSevensText(review));
    else
        row(QStringLiteral("Coups de sept lettres joués / possibles"),
            QStringLiteral("%1 / %2").arg(game.sevenPlayed()).arg(game.sevenPossible()));
    if (game.hintUsed)
        row(QStringLiteral("Indice"), QStringLiteral("partie jouée avec l'aide d'un indice"));
    // The remark warns that some cells can give only points, as bestText() does for a move that
    // was not kept.
    if (!review.bestListed)
        row(QStringLiteral("Remarque"),
            QStringLiteral("de certains meilleurs coups, seuls les points sont connus (partie "
                           "enregistrée sans les tirages, ou listes de mots absentes)"));
    h += QStringLiteral("</table>\n");

    // A duplicate game's table is its club sheet.
    h += duplicate ? sheetHtml(review) : game.libre ? libreMovesHtml(review) : movesHtml(review);
    h += QStringLiteral("<p class=\"note\">Un joker s'écrit par la lettre qu'il remplace, en "
                        "minuscule ; ⚑ : les coups qui ont coûté le plus.</p>\n");

    // Two diagrams a row, each board above its caption: on paper a board that does not fit goes
    // to the next page whole, its caption after it.
    const QList<int> shown = diagramMoves(moves, options.diagramEvery);
    // The list is empty only for a game without moves, and the heading is then left out too.
    if (!shown.isEmpty()) {
        h += QStringLiteral("<h2>Le plateau</h2>\n<table class=\"diagrams\" cellpadding=\"6\">\n");
        for (qsizetype i = 0; i < shown.size(); ++i) {
            // The number is a position counted from 1, the steps are indexed from 0: diagram 5 is
            // steps[4]. diagramMoves() stays between 1 and the number of moves, which keeps the
            // index in range.
            const int n = shown[i];
            const ReviewStep& s = review.steps[n - 1];
            // The picture is drawn at the size of the options whatever the page; `shownPixels`
            // below only sets how large it appears, so that paper can show the same picture
            // smaller.
            const QImage image = board::diagramImage(diagramAfter(s), options.diagramPixels, 2);
            if (i % 2 == 0)
                h += QStringLiteral("<tr>");
            h += QStringLiteral("<td class=\"diagram\" id=\"plateau-%1\">").arg(n);
            // The second marker serves as width and height, the board being square. `source` is
            // called once for a diagram, which matters on paper, where the call also registers the
            // picture.
            h += QStringLiteral("<p><img class=\"board\" src=\"%1\" width=\"%2\" height=\"%2\" "
                                "alt=\"Plateau après le coup %3\"/></p>")
                     .arg(source(n, image))
                     .arg(shownPixels)
                     .arg(n);
            if (duplicate)
                h += QStringLiteral(
                         "<p class=\"caption\">Après le tour %1 : top %2 ; vous : %3, %4</p>")
                         .arg(n)
                         .arg(esc(coach::topText(s.move)), esc(coach::playedText(game, s.move)),
                              esc(coach::pointsText(s.move.points)));
            else if (game.libre)
                h += QStringLiteral("<p class=\"caption\">Après le coup %1 — %2 : %3, %4</p>")
                         .arg(n)
                         .arg(esc(coach::seatText(game, s.move.seat)), esc(coach::turnText(s.move)),
                              esc(coach::pointsText(s.move.points)));
            else
                h +=
                    QStringLiteral("<p class=\"caption\">Après le coup %1 : %2, %3</p>")
                        .arg(n)
                        .arg(esc(coach::playedText(s.move)), esc(coach::pointsText(s.move.points)));
            // Left to classic games: a duplicate caption already names the top, and the table of a
            // game against the computer has the expert's column.
            if (s.lost > 0 && !duplicate && !game.libre)
                h += QStringLiteral("<p class=\"missed\">Meilleur : %1 (%2 de moins)</p>")
                         .arg(esc(bestText(s)), esc(coach::pointsText(s.lost)));
            h += QStringLiteral("</td>\n");
            // An even index opened the row; the next one closes it, and so does the last diagram
            // when it stands alone. Of three diagrams, the first two share a row and the third
            // opens and closes its own.
            if (i % 2 == 1 || i + 1 == shown.size())
                h += QStringLiteral("</tr>\n");
        }
        h += QStringLiteral("</table>\n");
    }
    h += QStringLiteral("</body>\n</html>\n");
    return h;
}

} // namespace

// Rebuilds the board as it stood after the step: the position before it plus the tiles laid. When
// no tile was laid, the board is the one before, with no square marked. The step itself is not
// changed.
board::Diagram diagramAfter(const coach::ReviewStep& step) {
    board::Diagram d;
    d.letters = step.before;
    d.blanks = step.blanks;
    for (const game::Square& q : step.laid) {
        // The tile's place in the word is its distance from the word's first square, along the row
        // or down the column. For a word across from column 3, the tile at column 5 is letter 2,
        // counted from 0. The letters already on the board are not in `laid`, which is why the
        // word cannot be walked letter by letter.
        const qsizetype at = step.move.horizontal ? q.col - step.move.col : q.row - step.move.row;
        const QChar c = step.move.word.at(at);
        // A small letter in the word stands for a blank. The board keeps the capital in `letters`
        // and the fact that it is a blank in `blanks`; both are needed to draw the tile.
        d.letters[q.col][q.row] = c.toUpper();
        if (c.isLower())
            d.blanks[q.col][q.row] = QLatin1Char('?');
    }
    d.marked = step.laid;
    return d;
}

// Gives the moves to draw, in rising order: one in `every`, and the last one in any case. With 23
// moves and a step of 5 they are 5, 10, 15, 20 and 23.
QList<int> diagramMoves(int moveCount, int every) {
    QList<int> moves;
    // A step of 0 or less would keep the loop below from ending; it is taken as 1, a diagram for
    // each move.
    every = std::max(1, every);
    for (int n = every; n <= moveCount; n += every)
        moves << n;
    // The last move is added unless the loop has just reached it: 20 moves by 5 end on a single
    // 20. A game of 3 moves, shorter than the step, still gets its final board.
    if (moveCount > 0 && (moves.isEmpty() || moves.last() != moveCount))
        moves << moveCount;
    return moves;
}

// The pictures are written into the page itself as base64 data, so the report is one file that can
// be moved or sent without a folder of images. They are shown at the size they were drawn for.
QString reportHtml(const GameReview& review, const ReportOptions& options) {
    return buildHtml(
        review, options,
        [](int, const QImage& image) {
            return QStringLiteral("data:image/png;base64,") +
                   QString::fromLatin1(pngOf(image).toBase64());
        },
        options.diagramPixels);
}

// Fills the caller's document with the same page as the HTML report, but with pictures as named
// resources and at the paper's size.
void fillReportDocument(QTextDocument& document, const GameReview& review,
                        const ReportOptions& options) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(10);
    document.setDefaultFont(font);
    const QString html = buildHtml(
        review, options,
        [&document](int n, const QImage& image) {
            // The name returned becomes the image's source in the page, so it must be the very one
            // registered, and the move number keeps the names apart. The pictures are all
            // registered while the page is built, before setHtml() reads it.
            const QString name = QStringLiteral("plateau-%1.png").arg(n);
            document.addResource(QTextDocument::ImageResource, QUrl(name), image);
            return name;
        },
        PaperDiagramPixels);
    document.setHtml(html);
}

QPageLayout::Orientation reportOrientation(const GameReview& review) {
    // A club sheet, a game of two sides and the expert's view: a line a turn needs the width.
    return review.game.duplicate || review.game.libre ? QPageLayout::Landscape
                                                      : QPageLayout::Portrait;
}

// The document is measured in units of 1/96 inch, hence the paint area in inches times 96. An
// upright A4 page with 15 mm margins leaves 180 mm, about 7.09 inches, so about 680 units of
// width. Call it once the page's size, orientation and margins are set.
void paginate(QTextDocument& document, const QPageLayout& layout) {
    document.setPageSize(layout.paintRect(QPageLayout::Inch).size() * 96);
}

// Builds the whole PDF in memory and returns its bytes. `pages` may be null; otherwise it receives
// the number of pages.
QByteArray reportPdf(const GameReview& review, const ReportOptions& options, int* pages) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer has a block of its own, so that it is finished with the buffer before the
        // bytes are returned. The page layout is settled first because paginate() reads it.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(reportOrientation(review));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setResolution(300);
        writer.setTitle(QStringLiteral("Partie du %1").arg(dateText(review.game.started)));
        writer.setCreator(QStringLiteral("Brivane"));
        QTextDocument document;
        fillReportDocument(document, review, options);
        paginate(document, writer.pageLayout());
        // The count is right only after paginate(): without a page size the document is one long
        // page.
        if (pages)
            *pages = document.pageCount();
        document.print(&writer);
    }
    return bytes;
}

// Returns an empty string on success, else the reason to show. The extension picks the format, in
// capitals or not. The report is complete in memory before the target is touched, and an unknown
// extension leaves the target alone.
QString writeReport(const GameReview& review, const QString& path, const ReportOptions& options) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    QByteArray bytes;
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        bytes = reportHtml(review, options).toUtf8();
    else if (suffix == QLatin1String("pdf"))
        bytes = reportPdf(review, options);
    else
        return QStringLiteral("« %1 » : extension inconnue, le rapport s'écrit en .html ou en .pdf")
            .arg(QDir::toNativeSeparators(path));
    if (const QString why = files::replaceFile(path, bytes); !why.isEmpty())
        return QStringLiteral("Impossible d'écrire « %1 » : %2")
            .arg(QDir::toNativeSeparators(path), why);
    return {};
}

// Writes the club sheet straight from the duplicate record, with no review and no word lists. As
// in writeReport(), an empty string means success.
QString writeSheetCsv(const QString& record, const QString& path) {
    QString why;
    const std::optional<duplicate::Record> game = duplicate::RecordFolder::readFile(record, &why);
    if (!game) {
        // A classic game's record reads well as such: say what it is rather than why it is not
        // a duplicate one.
        QString classic;
        // This second reading serves the message alone. When the file is not a classic game
        // either, the reason of the first reading is returned.
        if (coach::RecordStore::readFile(record, &classic))
            return QStringLiteral("« %1 » n'est pas une partie duplicate : la feuille de match "
                                  "ne s'écrit que pour une partie duplicate.")
                .arg(QDir::toNativeSeparators(record));
        return why;
    }
    if (const QString failed = files::replaceFile(path, duplicate::sheetCsv(*game));
        !failed.isEmpty())
        return QStringLiteral("Impossible d'écrire « %1 » : %2")
            .arg(QDir::toNativeSeparators(path), failed);
    return {};
}

namespace {

// Where a write to `path` lands: links followed, for a file that does not exist yet too.
QString landingPath(const QString& path) {
    // canonicalFilePath() gives nothing for a link whose target does not exist yet, although a
    // write could create that target. So links are followed by hand first, and the count of 40
    // ends a loop of links that point at each other.
    QFileInfo info(path);
    for (int hops = 0; info.isSymLink() && hops < 40; ++hops)
        info = QFileInfo(info.symLinkTarget());
    if (info.exists())
        return info.canonicalFilePath();
    // For a new file the folder is resolved and the name put back: if "lien" points to "parties",
    // "lien/a.html" becomes ".../parties/a.html". When the folder does not exist either, the plain
    // absolute path has to do.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? info.absoluteFilePath() : folder + u'/' + info.fileName();
}

bool sameFile(const QString& a, const QString& b) {
    struct stat x {
    }, y{};
    // Device and inode together identify a file, so two hard links count as one although their
    // paths differ. If either file cannot be examined the answer is no.
    return ::stat(QFile::encodeName(a).constData(), &x) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &y) == 0 && x.st_dev == y.st_dev &&
           x.st_ino == y.st_ino;
}

} // namespace

// Returns the reason to refuse `out` as a target, or an empty string when it may be written.
// Nothing is created or changed here.
QString refusedExportTarget(const QString& record, const QString& out,
                            const QStringList& recordFolders) {
    const QString landing = landingPath(out);
    // Two tests, as each covers what the other misses: the paths can be compared even for files
    // that do not exist, while sameFile() sees through hard links.
    if (landing == landingPath(record) || sameFile(landing, record))
        return QStringLiteral("« %1 » est la partie elle-même : le rapport ne peut pas "
                              "la remplacer ; choisissez un autre nom")
            .arg(QDir::toNativeSeparators(out));
    for (const QString& folder : recordFolders) {
        // The folder is resolved in the same way as the target, or a link on the way would hide
        // the match. A missing folder gives an empty path, which must be skipped: the test would
        // become "starts with /" and refuse every absolute path. The slash added keeps "parties2"
        // from passing for "parties".
        const QString inside = QFileInfo(folder).canonicalFilePath();
        if (!inside.isEmpty() && landing.startsWith(inside + u'/'))
            return QStringLiteral("« %1 » est dans le dossier des parties enregistrées (%2) : "
                                  "le rapport s'écrit ailleurs")
                .arg(QDir::toNativeSeparators(out), QDir::toNativeSeparators(inside));
    }
    return {};
}

// Returns the exit code of the command, 0 or 1. Messages are added to `errors`, which may be null;
// text there does not mean failure, since a report written without the word lists leaves a note
// and still returns 0.
int exportRecord(const QString& record, const QString& out, const QString& osFolder,
                 QString* errors) {
    auto fail = [errors](const QString& why) {
        if (errors)
            *errors += why + u'\n';
        return 1;
    };
    // Never over what it reads, nor among the records the game lists and takes up.
    const QString data = files::dataFolder();
    if (const QString why = refusedExportTarget(record, out,
                                                {QDir(data).filePath(QStringLiteral("parties")),
                                                 QDir(data).filePath(QStringLiteral("duplicate")),
                                                 libre::recordFolder(data)});
        !why.isEmpty())
        return fail(why);
    const QString suffix = QFileInfo(out).suffix().toLower();
    // The sheet needs neither the review nor the word lists, so it leaves before they are loaded.
    if (suffix == QLatin1String("csv")) {
        const QString failed = writeSheetCsv(record, out);
        return failed.isEmpty() ? 0 : fail(failed);
    }
    // writeReport() checks the extension again, but refusing here spares the replay and the search
    // for the best moves, and this message can mention .csv as well.
    if (suffix != QLatin1String("html") && suffix != QLatin1String("htm") &&
        suffix != QLatin1String("pdf"))
        return fail(
            QStringLiteral("« %1 » : extension inconnue, le rapport s'écrit en .html ou en .pdf "
                           "(la feuille d'une partie duplicate, en .csv)")
                .arg(QDir::toNativeSeparators(out)));
    QString error;
    const std::optional<coach::GameRecord> game = coach::readGameFile(record, &error);
    if (!game)
        return fail(error);
    coach::GameReview review = coach::replay(*game);
    QString why;
    // Missing word lists do not stop the export: the review keeps the points that were recorded
    // and a note says so. With them, findAllBest() completes `review` in place, before it is
    // written. The leave values are looked for in the parent of `osFolder`, and only for a game
    // against the computer.
    if (const std::unique_ptr<dict::Lexicon> words = dict::Lexicon::fromFolder(osFolder, &why))
        // A game against the computer is judged by the expert, with the leave values beside the
        // word lists.
        coach::findAllBest(
            review, *words,
            game->libre
                ? libre::Leaves::load(QDir(QFileInfo(osFolder).absolutePath())
                                          .filePath(QString::fromLatin1(libre::LeavesFileName)))
                : nullptr);
    else if (errors)
        *errors += QStringLiteral("Note : listes de mots illisibles (%1) ; le rapport donne les "
                                  "points des meilleurs coups enregistrés, sans les coups.\n")
                       .arg(why);
    if (const QString failed = writeReport(review, out); !failed.isEmpty())
        return fail(failed);
    return 0;
}

} // namespace app
