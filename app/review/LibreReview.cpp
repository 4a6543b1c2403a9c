// « Mes parties »: a game against the computer gone over turn by turn, every seat's, each
// position judged by the expert's equity (points and the value of the tiles kept), then the
// player's turns by the champion's win chances, which flag them once known.
#include "app/review/GamesWindow.h"

#include "app/classic/Widgets.h"
#include "app/coach/CoachWindow.h"
#include "app/report/Report.h"
#include "app/review/GamesParts.h"
#include "coach/Texts.h"
#include "duplicate/Sheet.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <cmath>

namespace app {

namespace {

// The expert's choice in the table: "= coup joué" when it was the turn played.
QString expertCell(const coach::ReviewStep& s, bool ready) {
    // With nothing to show, `ready` separates a search still going (« … ») from one that ended
    // without an answer (« — »).
    if (!s.expert || s.expert->best.isEmpty())
        return ready ? QStringLiteral("—") : QStringLiteral("…");
    if (s.expert->playedBest())
        return QStringLiteral("= coup joué");
    // The list runs from the best choice down, so its front is the one to name.
    const libre::Weighed& b = s.expert->best.front();
    return QStringLiteral("%1 (%2)").arg(libre::turnText(b), libre::equityText(b.equity));
}

// The equity the player's turn gave away and, once the champion has weighed it, the win chance:
// « 5,3 ; −12 % ».
QString lostCell(const coach::ReviewStep& s, bool mine) {
    // The other seats' turns are judged too, but only the player's losses are written in this
    // column.
    if (!mine || !s.expert)
        return {};
    QString cell = libre::equityText(s.expert->loss());
    // lround gives whole percents, halves away from zero: a loss of 12.4 reads « −12 % » and 12.5
    // reads « −13 % ». Until the champion's result arrives, the equity stands alone.
    if (s.chances)
        cell += QStringLiteral(" ; −%1 %").arg(std::lround(s.chances->lost()));
    return cell;
}

} // namespace

// Needs m_review set and its game played against the computer, since both are read without a test.
// It fills the whole table anew and is meant to be run again as results come in: the cells depend
// on m_bestReady and on the chances stored in the steps.
void GamesWindow::showLibreGame() {
    const coach::GameReview& r = *m_review;
    const coach::GameRecord& g = r.game;
    const QString result = coach::resultText(g);
    // Each arg() call fills the lowest numbers still open: kind, seed, then %3 to %5 together, the
    // turn count as %6, and %7 with %8. The calls must therefore stay in the order of the numbers.
    m_title->setText(
        QStringLiteral("Partie %1 n° %2 du %3 — %4%5 en %6%7 — %8")
            .arg(coach::kindText(g).toLower())
            .arg(g.libre->seed)
            .arg(games::dateText(g.started),
                 result.isEmpty() ? QString() : result + QStringLiteral(" : "),
                 coach::scoresText(g, g.libre->scores))
            .arg(core::countText(r.steps.size(), QStringLiteral("tour"), QStringLiteral("tours")))
            .arg(g.libre->ended.isEmpty() ? QStringLiteral(", inachevée")
                                          : QStringLiteral(", ") + g.libre->ended,
                 games::listText(g.wordList, m_listInUse)));
    // The seven headings follow the order of `cells` below. Column 4, the expert's, is also named
    // by its number in the tooltip test, so moving a column means changing both.
    m_moves->setHorizontalHeaderLabels({QStringLiteral("N°"), QStringLiteral("Chevalet"),
                                        QStringLiteral("Coup joué"), QStringLiteral("Points"),
                                        QStringLiteral("Selon l'expert"), QStringLiteral("Écart"),
                                        QStringLiteral("Scores")});
    m_moves->setRowCount(int(r.steps.size()));
    for (int i = 0; i < r.steps.size(); ++i) {
        const coach::ReviewStep& s = r.steps[i];
        QStringList scores;
        for (int v : s.scores)
            scores << QString::number(v);
        const bool mine = s.move.seat == g.libre->me;
        const QStringList cells = {
            s.flagged ? QStringLiteral("%1 ⚑").arg(s.number) : QString::number(s.number),
            coach::rackText(s.move),
            QStringLiteral("%1 : %2").arg(coach::seatText(g, s.move.seat), coach::turnText(s.move)),
            QString::number(s.move.points),
            expertCell(s, m_bestReady),
            lostCell(s, mine),
            scores.join(QStringLiteral(" – "))};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // The expert's cell is short, so its tooltip gives the full weighing of the best
            // choice. The other cells repeat their own text, readable there even when the column
            // cuts it.
            item->setToolTip(c == 4 && s.expert && !s.expert->best.isEmpty()
                                 ? libre::weighedText(s.expert->best.front())
                                 : cells[c]);
            // The flag's colour comes before the seat's. Other seats' turns are silver, and the
            // player's unflagged turns keep the table's own colour.
            if (s.flagged)
                item->setForeground(QColor(games::FlagColour));
            else if (!mine)
                item->setForeground(QColor(Silver));
            // The table owns the item and deletes the one it replaces, so a redraw can simply set
            // every cell again.
            m_moves->setItem(i, c, item);
        }
    }
    showWorstButtons(QStringLiteral("tour"));
    if (auto* caption = findChild<QLabel*>(QStringLiteral("BestCaption")))
        caption->setText(
            QStringLiteral("Les meilleurs coups selon l'expert (points + reliquat) :"));
    // Export and print wait for the best moves; the redraw made when the search ends turns them
    // on.
    m_export->setEnabled(m_bestReady);
    m_print->setEnabled(m_bestReady);
    // These two buttons serve duplicate games only, and may still be showing from the game open
    // before.
    m_sheetExport->setVisible(false);
    m_replay->setVisible(false);
    // Comes last because showing a turn selects its row, which must already be in the table.
    showStep();
}

void GamesWindow::showLibreStep() {
    // m_step has to be a valid index here, so a review with no steps must not reach this line.
    const coach::ReviewStep& s = m_review->steps[m_step];
    const coach::GameRecord& g = m_review->game;
    // The board is shown with the turn already played; choosing a best move in the list goes back
    // to the position before it.
    m_board->setDiagram(diagramAfter(s));
    const QString who = coach::seatText(g, s.move.seat);
    m_stepLabel->setText(QStringLiteral("Tour %1 sur %2 — %3%4")
                             .arg(s.number)
                             .arg(m_review->steps.size())
                             .arg(who, s.flagged ? QStringLiteral(" ⚑") : QString()));
    // The label's text is markup, so the rack is escaped before it goes between the bold tags.
    m_rack->setText(QStringLiteral("Chevalet : <b>%1</b> (sac : %2)")
                        .arg(coach::rackText(s.move).toHtmlEscaped())
                        .arg(s.move.bag));
    const bool best = s.expert && s.expert->playedBest();
    m_played->setStyleSheet(
        QStringLiteral("color: %1; font-size: 13px; font-weight: bold;").arg(best ? Lime : White));
    // A turn without a word has no square or direction to name, so it is described by its turn
    // text alone.
    m_played->setText(
        s.move.word.isEmpty()
            ? QStringLiteral("%1 : %2").arg(who, coach::turnText(s.move).toHtmlEscaped())
            : QStringLiteral("%1 : %2 en %3, %4")
                  .arg(who, CoachWindow::wordHtml(s.move.word),
                       coach::squareLabel(s.move.col, s.move.row, s.move.horizontal),
                       coach::pointsText(s.move.points)));
    // The turn against the expert's choice, by equity, and why; then the champion's win chances.
    if (s.expert)
        m_lost->setText(libre::verdictText(*s.expert).toHtmlEscaped() +
                        (s.chances && !s.chances->line.isEmpty()
                             ? QStringLiteral("<br>") + s.chances->line.toHtmlEscaped()
                             : QString()));
    else
        m_lost->setText(m_bestReady ? QStringLiteral("Les listes de mots manquent pour juger ce "
                                                     "tour.")
                                    : QString());
    m_totals->setText(
        QStringLiteral("Scores : %1").arg(coach::scoresText(g, s.scores).toHtmlEscaped()));
    // Signals are held while the list is emptied and filled, so that the refill is not taken for
    // the user choosing a move.
    m_best->blockSignals(true);
    m_best->clear();
    // Row i of the list is best[i], an order showLibreBest counts on. Without a judgement the list
    // holds a single line of explanation instead.
    if (s.expert) {
        for (const libre::Weighed& w : s.expert->best)
            m_best->addItem(libre::weighedText(w));
    } else {
        m_best->addItem(m_bestReady ? QStringLiteral("Les listes de mots manquent pour juger "
                                                     "cette position.")
                                    : QStringLiteral("Recherche des meilleurs coups…"));
    }
    m_best->blockSignals(false);
    m_moves->selectRow(m_step);
    // A selected row may lie outside the visible part of the table, as when stepping with the
    // keys, so it is scrolled into view.
    m_moves->scrollToItem(m_moves->item(m_step, 0));
}

void GamesWindow::showLibreBest(int index) {
    const coach::ReviewStep& s = m_review->steps[m_step];
    // Without a judgement the list's one line is a message, not a move, and choosing it leaves the
    // board alone.
    if (!s.expert || index >= s.expert->best.size())
        return;
    const libre::Weighed& w = s.expert->best[index];
    board::Diagram d;
    // Starts from the position before the turn, because the suggested move competes with the one
    // played and cannot be laid on top of it.
    d.letters = s.before;
    d.blanks = s.blanks;
    // Only a move puts tiles on the board; any other kind of choice shows the bare position.
    if (w.kind == libre::Choice::Kind::Move)
        d.shown = games::tilesOf(s, w.move);
    m_board->setDiagram(d);
}

} // namespace app
