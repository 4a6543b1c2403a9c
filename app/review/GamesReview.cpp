// « Mes parties »: the game open, move by move, against the best moves of each position.
#include "app/review/GamesWindow.h"

#include "app/review/GamesParts.h"

#include "app/classic/Widgets.h"
#include "app/coach/CoachWindow.h"
#include "app/report/Report.h"
#include "coach/Texts.h"
#include "duplicate/Sheet.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace app {

// Shows a reviewed game move by move: a board, the step's figures, the best moves and a table of
// all the steps. buildReview() makes the widgets, showGame() fills what concerns the whole game in
// m_review, and showStep() what concerns the step m_step. The arrows, the table and the buttons of
// the costliest moves all go through goTo(), which keeps the step in range before drawing it.
// showBest() changes the board alone, to lay a listed move over the position before the step.
// Games with a libre part are handed to functions of their own.
DiagramView::DiagramView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ReviewBoard"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Tells the layout that the height depends on the width, so that it asks the widget for it; a
    // policy without this flag would leave the board's proportions to the layout.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Keeps a copy and asks for a repaint; the drawing itself waits for paintEvent, so several calls
// in a row may cost a single paint.
void DiagramView::setDiagram(const board::Diagram& diagram) {
    m_diagram = diagram;
    update();
}

void DiagramView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(PanelColour));
    // The board is drawn 2 pixels inside each edge, over a background filled first: a widget of
    // 400 by 400 leaves it 396 by 396.
    board::paintDiagram(painter, QRectF(rect()).adjusted(2, 2, -2, -2), m_diagram);
}

// Creates the widgets under parent and adds them to the given layout. The window's other functions
// use the members set here, so this must run before a game is shown.
void GamesWindow::buildReview(QWidget* parent, QVBoxLayout* into) {
    m_title = new QLabel(QStringLiteral("Choisissez une partie dans la liste."), parent);
    // The record's own words (its list's name, how it ended) shown as they are.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setObjectName(QStringLiteral("GameTitle"));
    m_title->setStyleSheet(
        QStringLiteral("color: %1; font-weight: bold; font-size: 14px;").arg(Aqua));
    m_title->setWordWrap(true);
    into->addWidget(m_title);

    auto* middle = new QHBoxLayout;
    m_board = new DiagramView(parent);
    middle->addWidget(m_board, 3);

    auto* side = new QVBoxLayout;
    // These labels read their text as HTML, unlike the title: words taken from a record must be
    // escaped before they are set, as showStep() does for the rack and the answers.
    auto label = [parent, side](const char* name, const QString& colour, bool bold) {
        auto* l = new QLabel(parent);
        l->setObjectName(QLatin1String(name));
        l->setWordWrap(true);
        l->setTextFormat(Qt::RichText);
        l->setStyleSheet(
            QStringLiteral("color: %1; font-size: 13px;%2")
                .arg(colour, bold ? QStringLiteral(" font-weight: bold;") : QString()));
        side->addWidget(l);
        return l;
    };
    m_stepLabel = label("Step", Aqua, true);
    m_rack = label("Rack", White, false);
    m_played = label("Played", Lime, true);
    m_lost = label("Lost", games::FlagColour, true);
    m_totals = label("Totals", White, false);
    auto* bestCaption = label("BestCaption", Silver, true);
    bestCaption->setText(QStringLiteral("Les meilleurs coups de la position :"));
    m_best = new QListWidget(parent);
    m_best->setObjectName(QStringLiteral("BestMoves"));
    m_best->setToolTip(QStringLiteral("Choisissez un coup pour le voir sur le plateau"));
    // Fires when the current row changes, by mouse or keyboard. showStep() blocks this signal
    // while it refills the list.
    connect(m_best, &QListWidget::currentRowChanged, this, [this](int row) { showBest(row); });
    side->addWidget(m_best, 1);

    auto* nav = new QHBoxLayout;
    auto button = [this, parent](const char* name, const QString& text, const QString& tip) {
        auto* b = new QPushButton(text, parent);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        // A click leaves the keyboard focus where it was, so going through the moves with the
        // mouse does not take it from another widget.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    QPushButton* first =
        button("First", QStringLiteral("◀◀"), QStringLiteral("Premier coup (Début)"));
    QPushButton* back = button("Back", QStringLiteral("◀"), QStringLiteral("Coup précédent (←)"));
    QPushButton* next = button("Next", QStringLiteral("▶"), QStringLiteral("Coup suivant (→)"));
    QPushButton* last = button("Last", QStringLiteral("▶▶"), QStringLiteral("Dernier coup (Fin)"));
    connect(first, &QPushButton::clicked, this, [this] { goTo(0); });
    // No check at either end is needed here: goTo() clamps, so "back" on the first step stays on
    // it, as "next" does on the last.
    connect(back, &QPushButton::clicked, this, [this] { goTo(m_step - 1); });
    connect(next, &QPushButton::clicked, this, [this] { goTo(m_step + 1); });
    connect(last, &QPushButton::clicked, this, [this] {
        // The review is read before goTo() can test it, hence the check. With no steps this passes
        // -1, and goTo() returns at once.
        if (m_review)
            goTo(int(m_review->steps.size()) - 1);
    });
    for (QPushButton* b : {first, back, next, last})
        nav->addWidget(b);
    side->addLayout(nav);
    auto* worstCaption = label("WorstCaption", Silver, true);
    worstCaption->setText(QStringLiteral("Les coups qui ont coûté le plus :"));
    // Starts empty; showWorstButtons() fills it anew for each game.
    m_worstRow = new QHBoxLayout;
    side->addLayout(m_worstRow);
    middle->addLayout(side, 2);
    into->addLayout(middle, 1);

    m_moves = new QTableWidget(parent);
    m_moves->setObjectName(QStringLiteral("Moves"));
    m_moves->setColumnCount(7);
    m_moves->setHorizontalHeaderLabels({QStringLiteral("N°"), QStringLiteral("Tirage"),
                                        QStringLiteral("Coup joué"), QStringLiteral("Points"),
                                        QStringLiteral("Meilleur coup"), QStringLiteral("Perdus"),
                                        QStringLiteral("Total")});
    m_moves->verticalHeader()->hide();
    // The numbers take what they need, the two moves share the rest (cut short with "…", whole
    // on hover): the table never needs scrolling sideways.
    QHeaderView* columns = m_moves->horizontalHeader();
    // The call without a column sets all of them, so it must come before the two that single out
    // columns 2 and 4. The columns must exist by then, which setColumnCount above sees to.
    columns->setSectionResizeMode(QHeaderView::ResizeToContents);
    columns->setSectionResizeMode(2, QHeaderView::Stretch);
    columns->setSectionResizeMode(4, QHeaderView::Stretch);
    m_moves->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_moves->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_moves->setSelectionMode(QAbstractItemView::SingleSelection);
    m_moves->setMinimumHeight(150);
    // Tied to the click, not to the selection: showStep() selects the row itself, and listening to
    // the selection would call goTo() again from there.
    connect(m_moves, &QTableWidget::cellClicked, this, [this](int row, int) { goTo(row); });
    into->addWidget(m_moves);

    auto* bottom = new QHBoxLayout;
    auto* everyCaption = new QLabel(QStringLiteral("Rapport : un plateau tous les"), parent);
    m_every = new QSpinBox(parent);
    m_every->setObjectName(QStringLiteral("DiagramEvery"));
    m_every->setRange(1, 50);
    m_every->setValue(1);
    m_every->setSuffix(QStringLiteral(" coups"));
    // At 1, "tous les coups", never "tous les 1 coups".
    m_every->setSpecialValueText(QStringLiteral("coups"));
    m_export = button("Export", QStringLiteral("Exporter…"),
                      QStringLiteral("Enregistrer le rapport de la partie en HTML ou en PDF"));
    m_print = button("Print", QStringLiteral("Imprimer…"), QStringLiteral("Imprimer le rapport"));
    connect(m_export, &QPushButton::clicked, this, [this] { exportDialog(); });
    connect(m_print, &QPushButton::clicked, this, [this] { printDialog(); });
    m_sheetExport = button("ExportSheet", QStringLiteral("Feuille CSV…"),
                           QStringLiteral("Enregistrer la feuille de match de la partie duplicate "
                                          "(CSV, pour un tableur)"));
    m_replay = button("ReplayGame", QStringLiteral("Rejouer"),
                      QStringLiteral("Rejouer cette partie numérotée : les mêmes tirages, une "
                                     "nouvelle partie"));
    connect(m_sheetExport, &QPushButton::clicked, this, [this] { sheetDialog(); });
    connect(m_replay, &QPushButton::clicked, this, [this] {
        // Checked again at the click, because the lines below read the review and its duplicate
        // part without testing them.
        if (!canReplay())
            return;
        // The same draws: those of the rule the game was dealt by.
        QString why;
        // The rule is not taken from the review: the record is read again from its file. If it
        // cannot be read, the replay goes on with Reshuffle, and the reason left in why is not
        // shown.
        const std::optional<duplicate::Record> record =
            duplicate::RecordFolder::readFile(m_duplicatePath, &why);
        emit replayRequested(m_review->game.duplicate->number,
                             int(record ? record->drawRule : duplicate::Game::DrawRule::Reshuffle));
    });
    // No game is open yet; showGame() enables these four according to the game it shows.
    m_export->setEnabled(false);
    m_print->setEnabled(false);
    m_sheetExport->setEnabled(false);
    m_replay->setEnabled(false);
    bottom->addWidget(everyCaption);
    bottom->addWidget(m_every);
    bottom->addStretch(1);
    bottom->addWidget(m_replay);
    bottom->addWidget(m_sheetExport);
    bottom->addWidget(m_export);
    bottom->addWidget(m_print);
    into->addLayout(bottom);
}

// Fills the title, the table and the buttons for the game in m_review, then draws the current
// step. A review must be loaded, and m_step must already be a valid index into its steps, since
// nothing here clamps it.
void GamesWindow::showGame() {
    if (m_review->game.libre)
        return showLibreGame();
    // The caption has no member of its own, so it is found by its object name; renaming it in
    // buildReview() would silently stop this update.
    if (auto* caption = findChild<QLabel*>(QStringLiteral("BestCaption")))
        caption->setText(QStringLiteral("Les meilleurs coups de la position :"));
    const coach::GameReview& r = *m_review;
    const coach::GameRecord& g = r.game;
    // bestSoFar is a running total, so the last step holds that of the whole game; a game without
    // steps counts 0.
    const int best = r.steps.isEmpty() ? 0 : r.steps.last().bestSoFar;
    const bool duplicate = g.duplicate.has_value();
    // The share compares the score with the sum of the best moves, or of the tops in duplicate.
    // The list's name comes with the last arg(), so a "%1" inside it is not taken for a place to
    // fill.
    m_title->setText(
        QStringLiteral("Partie %1 du %2 — %3 en %4, %5 % %6 (%7) — %8")
            .arg(coach::kindText(g).toLower(), games::dateText(g.started),
                 coach::pointsText(g.score()))
            .arg(duplicate ? core::countText(r.steps.size(), QStringLiteral("tour"),
                                             QStringLiteral("tours"))
                           : core::countText(r.steps.size(), QStringLiteral("coup"),
                                             QStringLiteral("coups")))
            .arg(coach::sharePercent(g.score(), best))
            .arg(duplicate ? QStringLiteral("des tops") : QStringLiteral("du meilleur"),
                 coach::endText(g), games::listText(g.wordList, m_listInUse)));
    // A club session's ranking: the player's line under the title, the whole in its tooltip.
    m_title->setToolTip(QString());
    if (duplicate && !g.duplicate->clubRanking.isEmpty()) {
        const QStringList& ranking = g.duplicate->clubRanking;
        // The player's line is known by its ending alone. The rank is what stands before its first
        // dot: a line beginning "3." gives 3. With no such line the rank is a dash, and the count
        // of lines still follows.
        const auto mine = std::find_if(ranking.begin(), ranking.end(), [](const QString& l) {
            return l.endsWith(QStringLiteral("← vous"));
        });
        // arg() applies to the new piece only, before it is joined to the title, so a percent sign
        // in the title is left alone. The title is plain text, hence "\n" where the rich labels
        // use <br>.
        m_title->setText(m_title->text() + QStringLiteral("\nClassement : %1 sur %2")
                                               .arg(mine != ranking.end()
                                                        ? mine->section(u'.', 0, 0)
                                                        : QStringLiteral("—"))
                                               .arg(ranking.size()));
        m_title->setToolTip(ranking.join(QLatin1Char('\n')));
    }

    // A duplicate game sets the player's answer against the turn's top, the move laid.
    m_moves->setHorizontalHeaderLabels(
        {QStringLiteral("N°"), QStringLiteral("Tirage"),
         duplicate ? QStringLiteral("Votre coup") : QStringLiteral("Coup joué"),
         QStringLiteral("Points"),
         duplicate ? QStringLiteral("Top") : QStringLiteral("Meilleur coup"),
         QStringLiteral("Perdus"), QStringLiteral("Total")});
    // Row i is step i, which lets a click on a row pass its number straight to goTo().
    m_moves->setRowCount(int(r.steps.size()));
    for (int i = 0; i < r.steps.size(); ++i) {
        const coach::ReviewStep& s = r.steps[i];
        // In duplicate the top is the move laid. Otherwise, in this order: nothing lost means the
        // move played was a best one; a known list gives its first move; failing that, only the
        // points of the best move remain to be shown.
        const QString bestCell =
            duplicate     ? coach::topText(s.move)
            : s.lost == 0 ? QStringLiteral("= coup joué")
            : s.bestKnown && !s.bestMoves.isEmpty()
                ? coach::moveText(s.bestMoves.first())
                : QStringLiteral("%1 (coup non conservé)").arg(coach::pointsText(s.best));
        const QStringList cells = {s.flagged ? QStringLiteral("%1 ⚑").arg(s.number)
                                             : QString::number(s.number),
                                   coach::rackText(s.move),
                                   coach::playedText(g, s.move),
                                   QString::number(s.move.points),
                                   bestCell,
                                   QString::number(s.lost),
                                   QStringLiteral("%1 / %2").arg(s.scoreSoFar).arg(s.bestSoFar)};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // The two columns of moves may be cut short, so the tooltip carries the whole text.
            item->setToolTip(cells[c]);
            if (s.flagged)
                item->setForeground(QColor(games::FlagColour));
            // The table owns its items and deletes the one it replaces, so showing another game
            // over the same rows leaves none behind.
            m_moves->setItem(i, c, item);
        }
    }

    showWorstButtons(duplicate ? QStringLiteral("tour") : QStringLiteral("coup"));
    // The report waits for the best moves: while they are still being searched, exporting and
    // printing stay off.
    m_export->setEnabled(m_bestReady);
    m_print->setEnabled(m_bestReady);
    m_sheetExport->setVisible(duplicate);
    // The sheet needs more than a duplicate game: its record's path must be known too.
    m_sheetExport->setEnabled(duplicate && !m_duplicatePath.isEmpty());
    m_replay->setVisible(duplicate);
    m_replay->setEnabled(canReplay());
    // Comes last because it selects and scrolls to a row of the table filled above.
    showStep();
}

void GamesWindow::goTo(int step) {
    if (!m_review || m_review->steps.isEmpty())
        return;
    // With 12 steps the index runs from 0 to 11: -1 becomes 0 and 12 becomes 11. The empty game is
    // turned away first, as clamp needs its lower bound not to exceed the upper.
    m_step = std::clamp(step, 0, int(m_review->steps.size()) - 1);
    showStep();
}

// rank counts from 0 in the list of costliest moves, whose entries are indexes into steps, not the
// numbers printed for the player. A rank outside the list does nothing.
void GamesWindow::goToWorst(int rank) {
    if (m_review && rank >= 0 && rank < m_review->worst.size())
        goTo(m_review->worst[rank]);
}

// Redraws the board, the labels and the list for m_step, and brings the table's selection along.
// Without a review or without steps it empties the board and stops, before any step is read.
void GamesWindow::showStep() {
    if (!m_review || m_review->steps.isEmpty()) {
        m_board->setDiagram({});
        return;
    }
    if (m_review->game.libre)
        return showLibreStep();
    const coach::ReviewStep& s = m_review->steps[m_step];
    const coach::GameRecord& g = m_review->game;
    m_board->setDiagram(diagramAfter(s));
    m_stepLabel->setText(QStringLiteral("%1 %2 sur %3%4")
                             .arg(g.duplicate ? QStringLiteral("Tour") : QStringLiteral("Coup"))
                             .arg(s.number)
                             .arg(m_review->steps.size())
                             .arg(s.flagged ? QStringLiteral(" ⚑") : QString()));
    m_rack->setText(
        QStringLiteral("Tirage : <b>%1</b>").arg(coach::rackText(s.move).toHtmlEscaped()));
    // Green says a good move: the best one, or the top found; a refused answer is never green.
    const bool refused = g.duplicate && !s.move.answer.isEmpty() && !s.move.answerLegal;
    // Refusal is tested first, so an illegal answer stays red even if the step lost nothing. Then
    // green for no points lost, white for the rest.
    const QString playedColour = refused ? games::RefusedColour : s.lost == 0 ? Lime : White;
    m_played->setStyleSheet(
        QStringLiteral("color: %1; font-size: 13px; font-weight: bold;").arg(playedColour));
    if (!g.duplicate)
        m_played->setText(QStringLiteral("Joué : %1 en %2, %3")
                              .arg(CoachWindow::wordHtml(s.move.word),
                                   coach::squareLabel(s.move.col, s.move.row, s.move.horizontal),
                                   coach::pointsText(s.move.points)));
    else
        // Your answer beside the turn's top, the move laid on the board.
        m_played->setText(
            QStringLiteral("Votre coup : %1, %2<br>Top : %3")
                .arg(coach::playedText(g, s.move).toHtmlEscaped(), coach::pointsText(s.move.points),
                     s.move.word.isEmpty()
                         ? QStringLiteral("aucun")
                         : QStringLiteral("%1, %2").arg(coach::playedText(s.move).toHtmlEscaped(),
                                                        coach::pointsText(s.move.bestPoints))));
    const QString bestName = g.duplicate ? QStringLiteral("le top") : QStringLiteral("le meilleur");
    // With a loss, the text gives the points lost and what the best move was worth; without one,
    // it says that the best move, or the top, was found.
    m_lost->setText(s.lost > 0 ? QStringLiteral("Points perdus : %1 (%2 : %3)")
                                     .arg(s.lost)
                                     .arg(bestName, coach::pointsText(s.best))
                    : g.duplicate ? QStringLiteral("Le top.")
                                  : QStringLiteral("Le meilleur coup de la position."));
    m_totals->setText(QStringLiteral("Total : %1 sur %2 %3 (%4 %)")
                          .arg(s.scoreSoFar)
                          .arg(s.bestSoFar)
                          .arg(g.duplicate ? QStringLiteral("au top") : QStringLiteral("possibles"))
                          .arg(coach::sharePercent(s.scoreSoFar, s.bestSoFar)));
    // Emptying and refilling the list could change its current row and call showBest(), which
    // would replace the position just drawn with the one before the move.
    m_best->blockSignals(true);
    m_best->clear();
    // Three cases: the moves are known, though there may be none; the search is not over; or it is
    // over without them, and then only the points remain, with the reason. A step without a rack
    // is put down to the record, one with a rack to the word lists.
    if (s.bestKnown) {
        for (const core::Move& m : s.bestMoves)
            m_best->addItem(QStringLiteral("%1  %2  %3")
                                .arg(m.word, coach::squareLabel(m.col, m.row, m.horizontal),
                                     coach::pointsText(m.points)));
        if (s.bestMoves.isEmpty())
            m_best->addItem(QStringLiteral("Aucun coup possible."));
    } else if (!m_bestReady) {
        m_best->addItem(QStringLiteral("Recherche des meilleurs coups…"));
    } else {
        m_best->addItem(
            QStringLiteral("Le meilleur coup valait %1 ;").arg(coach::pointsText(s.best)));
        m_best->addItem(s.move.rack.isEmpty()
                            ? QStringLiteral("la partie est enregistrée sans ses tirages.")
                            : QStringLiteral("les listes de mots manquent pour le retrouver."));
    }
    m_best->blockSignals(false);
    m_moves->selectRow(m_step);
    m_moves->scrollToItem(m_moves->item(m_step, 0));
}

void GamesWindow::showBest(int index) {
    if (!m_review || index < 0)
        return;
    if (m_review->game.libre)
        return showLibreBest(index);
    const coach::ReviewStep& s = m_review->steps[m_step];
    // The list also holds lines of plain text, such as "Aucun coup possible.", that stand for no
    // move. With an empty bestMoves, choosing row 0 stops here.
    if (index >= s.bestMoves.size())
        return;
    board::Diagram d;
    // The position is the one before the step, so the move played is not on the board; the chosen
    // one goes in as shown tiles, drawn apart from the letters in place.
    d.letters = s.before;
    d.blanks = s.blanks;
    d.shown = games::tilesOf(s, s.bestMoves[index]);
    m_board->setDiagram(d);
}

// Replaces the buttons of the previous game with one for each entry of worst; unit is the word for
// a step, "tour" or "coup". Needs a loaded review.
void GamesWindow::showWorstButtons(const QString& unit) {
    // Deleting a button also takes it out of the row's layout. The list is cleared right after, or
    // the next call would delete the same buttons twice.
    qDeleteAll(m_worstButtons);
    m_worstButtons.clear();
    const coach::GameReview& r = *m_review;
    for (int k = 0; k < r.worst.size(); ++k) {
        const coach::ReviewStep& s = r.steps[r.worst[k]];
        // A game against the computer weighed by the champion: the win chance lost.
        auto* b = new QPushButton(
            r.byChance && s.chances
                ? QStringLiteral("⚑ %1 %2 : −%3 %")
                      .arg(unit)
                      .arg(s.number)
                      .arg(std::lround(s.chances->lost()))
                : QStringLiteral("⚑ %1 %2 : −%3").arg(unit).arg(s.number).arg(s.lost),
            this);
        b->setObjectName(QStringLiteral("Worst%1").arg(k + 1));
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(QStringLiteral("Aller au %1 %2").arg(unit).arg(s.number));
        // The button keeps its rank, not the step: goToWorst() looks the step up, and checks the
        // rank, at the time of the click. The names, by contrast, count from 1: rank 0 is
        // "Worst1".
        connect(b, &QPushButton::clicked, this, [this, k] { goToWorst(k); });
        m_worstRow->addWidget(b);
        m_worstButtons << b;
    }
}

} // namespace app
