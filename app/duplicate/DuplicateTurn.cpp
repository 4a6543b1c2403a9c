// The duplicate window's turn as the arbiter announces it — the rejections, the draw called
// kept+new and the tiles left in the bag — then the top, your move and the best moves per word;
// the sheet; and the game's summary, kept in view with the last top.
#include "app/duplicate/DuplicateWindow.h"

#include "app/common/MoveSquares.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace app {

using move_view::moveText;
using move_view::squaresOf;

namespace {

QString pointsText(int points) {
    return core::countText(points, QStringLiteral("point"), QStringLiteral("points"));
}

// Gives the reason as a phrase that showSummary puts after "Partie terminée :". With no default
// case, None breaks out to the empty string at the end.
QString endText(duplicate::Game::End end) {
    switch (end) {
    case duplicate::Game::End::Tiles:
        return QStringLiteral("plus assez de lettres pour un tirage");
    case duplicate::Game::End::NoMove:
        return QStringLiteral("un tirage sans coup possible");
    case duplicate::Game::End::Rejections:
        return QStringLiteral("trop de tirages rejetés de suite");
    case duplicate::Game::End::None:
        break;
    }
    return {};
}

} // namespace

void DuplicateWindow::refreshSheet() {
    // A club game's turns come before those of a local game. With neither, the empty list leaves
    // the sheet with no lines at all, the totals line included.
    m_sheet->showTurns(m_club ? m_clubTurns : m_game ? m_game->turns() : QList<duplicate::Turn>());
}

// Needs a game: showTurn calls it only in its thinking branch, past its own test of m_game.
QString DuplicateWindow::thinkingText() const {
    QStringList lines;
    for (const QString& rejected : m_game->rejectedSoFar())
        lines << QStringLiteral("Rejet : %1 — nouveau tirage").arg(rejected);
    // The tiles kept are those the last top left, unless a rejection took them back.
    QString kept;
    // With AEINRST drawn and RIENT played as the top, A and S are left and announced as kept.
    // After a rejection, or when the last turn had no top, nothing counts as kept and the draw is
    // announced with an empty kept part. A top whose tiles cannot be taken out of the draw gives
    // the same.
    const QList<duplicate::Turn>& turns = m_game->turns();
    if (!turns.isEmpty() && m_game->rejectedSoFar().isEmpty() && turns.back().hasTop)
        kept = core::sortedTiles(
            core::without(turns.back().draw, turns.back().topTiles).value_or(QString()));
    lines << QStringLiteral("Tour %1 — tirage : %2")
                 .arg(m_game->turn())
                 .arg(duplicate::announcedDraw(kept, m_game->draw()));
    const qsizetype bag = m_game->bag().size();
    // The verb agrees with the count: "Reste" for one letter, "Restent" for more. Zero has its own
    // sentence, so the second form starts at one.
    lines << (bag == 0 ? QStringLiteral("Le sac est vide.")
                       : QStringLiteral("Reste%1 %2 dans le sac.")
                             .arg(bag > 1 ? QStringLiteral("nt") : QString())
                             .arg(core::countText(bag, QStringLiteral("lettre"),
                                                  QStringLiteral("lettres"))));
    return lines.join(QLatin1Char('\n'));
}

// Needs m_topWords already counted for this turn, which afterTurn does before it calls handle and
// so showTurn.
QString DuplicateWindow::reviewText(const duplicate::Turn& t) const {
    QStringList lines;
    if (t.hasTop)
        lines << QStringLiteral("Tour %1 — top : %2, %3 (%4)")
                     .arg(t.number)
                     .arg(moveText(t.top), pointsText(t.top.points),
                          duplicate::tiesText(t.ties, std::max(1, m_topWords)));
    else
        lines << QStringLiteral("Tour %1 : aucun coup possible avec ce tirage.").arg(t.number);
    // The order of the tests matters: an answer not given is sorted out first, then a refused one,
    // and only a legal one has its points compared with the top. The gap is the player's points
    // less the top's, so 24 against a top of 30 gives -6 to gapText.
    const QString place = duplicate::placeText(t.answer.coordinate);
    if (!t.answer.given)
        lines << QStringLiteral("Vous : pas de réponse — 0 point.");
    else if (!t.answer.legal)
        lines << QStringLiteral("Vous : %1 %2, refusé — 0 point.").arg(t.answer.word, place);
    else if (t.hasTop && t.answer.points == t.top.points)
        lines << QStringLiteral("Vous : %1 %2, %3 — le top !")
                     .arg(t.answer.word, place, pointsText(t.answer.points));
    else
        lines << QStringLiteral("Vous : %1 %2, %3 — écart %4.")
                     .arg(t.answer.word, place, pointsText(t.answer.points),
                          duplicate::gapText(t.answer.points - t.top.points));
    return lines.join(QLatin1Char('\n'));
}

// Fills the list from m_bestWords one row a word, in the same order, because showChosenBest uses
// the row number as an index into m_bestWords. Signals are blocked meanwhile, so clearing and
// refilling does not call showChosenBest.
void DuplicateWindow::showBestWords() {
    m_bestList->blockSignals(true);
    m_bestList->clear();
    // Relies on m_bestWords being sorted from the best down. Points of 30, 30, 28, 28, 25 mark two
    // rows as top, two as sous-top and the last as nothing. The value -1 means not met yet.
    int topPoints = -1;
    int subTop = -1;
    for (const duplicate::BestWord& w : std::as_const(m_bestWords)) {
        if (topPoints < 0)
            topPoints = w.move.points;
        else if (subTop < 0 && w.move.points < topPoints)
            subTop = w.move.points;
        // Tested after the two values are updated, so the very row that sets the sub-top is marked
        // as well.
        const QString mark = w.move.points == topPoints ? QStringLiteral("  top")
                             : w.move.points == subTop  ? QStringLiteral("  sous-top")
                                                        : QString();
        const QString ways = w.ways > 1
                                 ? QStringLiteral("  (%1)").arg(core::countText(
                                       w.ways, QStringLiteral("coup"), QStringLiteral("coups")))
                                 : QString();
        // The points are padded to four characters, to the left of the move.
        m_bestList->addItem(
            QStringLiteral("%1  %2%3%4").arg(w.move.points, 4).arg(moveText(w.move), mark, ways));
    }
    m_bestList->setToolTip(
        QStringLiteral("Un mot par ligne, à sa meilleure place ; entre parenthèses, le nombre de "
                       "coups qui le posent (autres places, autres jokers). Choisissez une ligne "
                       "pour la voir sur le plateau."));
    // From here on, a row chosen by the player reaches showChosenBest again.
    m_bestList->blockSignals(false);
}

void DuplicateWindow::showSummary() {
    QString summary;
    if (m_game && m_game->phase() == duplicate::Game::Phase::Over) {
        // Worked out afresh from the turns through sheetRows, as the sheet does for its totals
        // line, so both give the same figures.
        const duplicate::SheetTotals totals =
            duplicate::sheetTotals(duplicate::sheetRows(m_game->turns()));
        summary = QStringLiteral("Partie terminée : %1.\n%2")
                      .arg(endText(m_game->end()), duplicate::summaryText(totals));
    }
    // A record error shows even with no finished game: alone if there is no summary, otherwise on
    // a line below it.
    if (!m_recordError.isEmpty())
        summary += (summary.isEmpty() ? QString() : QStringLiteral("\n")) + m_recordError;
    m_summary->setText(summary);
    m_summary->setVisible(!summary.isEmpty());
}

// Redraws the window from the present state and plays nothing itself, so it can be called after
// any change. A club game has its own version. Without a local game it stops early, since all that
// follows reads m_game.
void DuplicateWindow::showTurn() {
    if (m_club)
        return showClubTurn();
    const bool ready = m_list.lexicon().isFinished();
    m_newGame->setEnabled(ready);
    if (!m_game) {
        // While the list is being built the title says so. Once the build has ended, a null
        // m_lexicon is what tells an unreadable list from one ready for a game.
        m_title->setText(!ready ? QStringLiteral("Chargement de la liste de mots…")
                         : m_lexicon
                             ? QStringLiteral("Choisissez une nouvelle partie.")
                             : QStringLiteral("La liste de mots est illisible : pas de partie "
                                              "duplicate."));
        m_ownBox->hide();
        m_submit->setEnabled(false);
        m_next->setEnabled(false);
        m_moveField->setEnabled(false);
        m_rack->setTiles({});
        m_bestList->hide();
        refreshClock();
        return;
    }
    using Phase = duplicate::Game::Phase;
    const Phase phase = m_game->phase();
    const bool over = phase == Phase::Over;
    const QString name = m_game->isNumbered() ? QStringLiteral("Partie n° %1").arg(m_game->number())
                                              : QStringLiteral("Mes tirages");
    // While the player looks at a top, the game may already stand at the next draw, so the title
    // takes its number from the last turn played rather than from turn().
    const int shownTurn = (m_reviewing || over) && !m_game->turns().isEmpty()
                              ? m_game->turns().back().number
                              : m_game->turn();
    // Two lines by design: the board's column is narrow beside the sheet.
    m_title->setText(QStringLiteral("%1 — tour %2\nvous %3 — tops %4%5")
                         .arg(name)
                         .arg(shownTurn)
                         .arg(m_game->score())
                         .arg(m_game->topSum())
                         .arg(m_paused ? QStringLiteral(" — en pause") : QString()));
    // The phase alone is not enough: it can already be Thinking for the next draw while the last
    // top is still being reviewed.
    const bool thinking = phase == Phase::Thinking && !m_reviewing;
    m_ownBox->setVisible(phase == Phase::AwaitingDraw && !m_reviewing);
    m_ownLabel->setText(m_ownMessage);
    // At the end nothing is left to play: no button stays there greyed out.
    for (QWidget* w : {static_cast<QWidget*>(m_submit), static_cast<QWidget*>(m_next),
                       static_cast<QWidget*>(m_moveField), static_cast<QWidget*>(m_judgement)})
        w->setVisible(!over);
    m_submit->setEnabled(thinking && !m_paused);
    // Opposite of the submit button: open during the review only, and shut once the game is over.
    m_next->setEnabled(m_reviewing && !over);
    // A training game's clock stops at will; the move waits meanwhile.
    m_pause->setVisible(m_training && thinking && m_game->secondsPerMove() > 0);
    m_pause->setText(m_paused ? QStringLiteral("Reprendre") : QStringLiteral("Pause"));
    m_board->setEnabled(!m_paused);
    // Also true at the end of the game, so the last top and its list of best words stay in view
    // beside the summary.
    const bool lastTop = (m_reviewing || over) && !m_game->turns().isEmpty();
    m_bestList->setVisible(lastTop && !m_bestWords.isEmpty());
    if (phase == Phase::AwaitingDraw && !m_reviewing)
        m_ownField->setFocus();
    m_moveField->setEnabled(thinking && !m_paused);
    m_board->setBoard(m_game->board(), m_game->blanks());
    // Removes the marks of the turn before, or of a move picked in the best list, before the top's
    // own squares are marked below.
    m_board->setMarked({}, {});
    if (lastTop) {
        const duplicate::Turn& t = m_game->turns().back();
        QString text = reviewText(t);
        if (!over)
            text += QStringLiteral("\nEntrée ou « Tirage suivant » pour continuer.");
        m_turnResult->setText(text);
        if (t.hasTop) {
            QList<BoardView::Tile> tiles;
            QList<game::Square> squares;
            // Only the squares are passed on to the board here, with no tiles. In showChosenBest
            // the tiles go too, because the move is shown there on the board from before the turn.
            squaresOf(t.top, m_game->board(), tiles, squares);
            m_board->setMarked({}, squares);
        }
        m_rack->setTiles({});
    } else if (thinking) {
        m_turnResult->setText(thinkingText());
    } else if (phase == Phase::AwaitingDraw) {
        m_turnResult->setText(
            QStringLiteral("Entrez le tirage du tour %1 (lettres restées du tirage "
                           "précédent : %2).")
                .arg(m_game->turn())
                .arg(m_game->kept().isEmpty() ? QStringLiteral("aucune") : m_game->kept()));
        // The rack shows the tiles kept, which the draw typed by the player has to include.
        m_rack->setTiles(m_game->kept());
    } else {
        m_turnResult->clear();
    }
    showSummary();
    refreshSheet();
    m_entry.refresh();
    refreshClock();
}

// The row is -1 when the list loses its current row, as when nextDraw clears it, and the range
// test drops that call.
void DuplicateWindow::showChosenBest(int row) {
    if (!m_game || m_game->turns().isEmpty() || row < 0 || row >= m_bestWords.size())
        return;
    // Only a turn already played may be looked at again. During thinking the old board would hide
    // the one being played on.
    if (!m_reviewing && m_game->phase() != duplicate::Game::Phase::Over)
        return;
    // The chosen move on the board the turn was played on.
    QList<BoardView::Tile> tiles;
    QList<game::Square> squares;
    // m_boardBefore is the board as it stood when the turn opened. The game's own board has moved
    // on since then.
    squaresOf(m_bestWords.at(row).move, m_boardBefore, tiles, squares);
    m_board->setBoard(m_boardBefore, m_blanksBefore);
    m_board->setMarked(tiles, squares);
}

QString DuplicateWindow::judgementText() const {
    return m_judgement->text();
}

QString DuplicateWindow::summaryText() const {
    return m_summary->text();
}

QString DuplicateWindow::turnText() const {
    return m_turnResult->text();
}

QString DuplicateWindow::announcement() const {
    return m_turnResult->text();
}

} // namespace app
