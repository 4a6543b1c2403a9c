// « Partie libre »: what the window shows of the game (the title, scores, tiles left, the
// summary) and the move being entered by keys, drag or typed words.
#include "app/libre/LibreTexts.h"
#include "app/libre/LibreWindow.h"

#include "app/common/MoveSquares.h"
#include "app/libre/LibreCoach.h"

#include "coach/Record.h"
#include "dict/PlayerLists.h"
#include "duplicate/Sheet.h"
#include "files/SafeFile.h"
#include "libre/Record.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace app {

using namespace libre_view;

namespace {

// The squares of a move and its tiles, to mark it on the board.
void squaresOf(const core::Move& m, QList<BoardView::Tile>& tiles, QList<game::Square>& squares) {
    m.walk([&](game::Square q, QChar c) {
        squares << q;
        tiles << BoardView::Tile{q, c.toUpper(), c.isLower()};
    });
}

// "AAB??" as "AA B ??": each letter's run apart, so that the line can wrap.
QString runsApart(const QString& tiles) {
    QString text;
    for (qsizetype i = 0; i < tiles.size(); ++i) {
        if (i > 0 && tiles.at(i) != tiles.at(i - 1))
            text += QLatin1Char(' ');
        text += tiles.at(i);
    }
    return text;
}

} // namespace

QString LibreWindow::judgementText() const {
    return m_judgement->text();
}
QString LibreWindow::lastMoveText() const {
    return m_last->text();
}
QString LibreWindow::scoresText() const {
    return m_scores->text();
}
QString LibreWindow::tilesLeftText() const {
    return m_tilesLeft->text();
}
QString LibreWindow::hintText() const {
    return m_hintLabel->text();
}
QString LibreWindow::summaryText() const {
    return m_summary->text();
}

void LibreWindow::refresh() {
    const bool ready = m_game != nullptr;
    const bool mine = ready && m_game->humanToPlay();
    if (!ready) {
        m_title->setText(m_lexicon || m_list.lexicon().isFinished()
                             ? QStringLiteral("Partie libre")
                             : QStringLiteral("Partie libre — lecture de la liste de mots…"));
    } else if (m_game->over()) {
        m_title->setText(QStringLiteral("Partie libre n° %1 — terminée").arg(m_game->seed()));
    } else {
        m_title->setText(
            QStringLiteral("Partie libre n° %1 — %2")
                .arg(m_game->seed())
                .arg(mine ? QStringLiteral("à vous de jouer")
                          : seatTitle(m_game->toPlay()) + QStringLiteral(" réfléchit…")));
    }
    m_play->setEnabled(mine);
    m_pass->setEnabled(mine);
    m_exchange->setEnabled(ready && m_game->canExchange());
    m_undoButton->setEnabled(ready && !m_undo.isEmpty());
    m_hintButton->setEnabled(mine);
    m_last->setText(m_lastMove);
    QStringList scores;
    QStringList racks;
    int human = 0;
    if (ready) {
        for (int s = 0; s < m_game->seats().size(); ++s) {
            scores << QStringLiteral("%1%2 : %3")
                          .arg(s == m_game->toPlay() && !m_game->over() ? QStringLiteral("▶ ")
                                                                        : QString(),
                               seatTitle(s))
                          .arg(m_game->scores().at(s));
            if (m_game->seats().at(s).human)
                human = s;
            else if (m_racksShown)
                racks << QStringLiteral("%1 : %2").arg(seatTitle(s),
                                                       core::sortedTiles(m_game->rack(s)));
        }
    }
    m_scores->setText(scores.join(QLatin1Char('\n')));
    if (ready) {
        // What the player can count: the bag and the other racks.
        const QString unseen = m_game->unseen(human);
        // « Il reste » stays singular, as French writes it.
        QString text = QStringLiteral("Reste %1 (sac : %2) : %3")
                           .arg(duplicate::countText(unseen.size(), QStringLiteral("lettre"),
                                                     QStringLiteral("lettres")))
                           .arg(m_game->bag().size())
                           .arg(runsApart(unseen));
        if (!racks.isEmpty())
            text += QLatin1Char('\n') + racks.join(QLatin1Char('\n'));
        m_tilesLeft->setText(text);
    } else {
        m_tilesLeft->clear();
    }
    m_hintLabel->setText(m_hint);
    if (ready && m_game->over()) {
        const QList<int> s = m_game->scores();
        const int mineScore = s.at(human);
        int best = 0;
        for (int i = 0; i < s.size(); ++i)
            if (i != human)
                best = std::max(best, s.at(i));
        const QString how =
            m_game->end() == libre::Game::End::Out
                ? QStringLiteral("%1 a fini ses lettres.").arg(seatTitle(m_game->toPlay()))
                : QStringLiteral("Six tours de suite sans points.");
        m_summary->setText(
            how + QLatin1Char(' ') +
            (mineScore > best
                 ? QStringLiteral("Vous gagnez de %1.").arg(pointsText(mineScore - best))
             : mineScore == best
                 ? QStringLiteral("Égalité.")
                 : QStringLiteral("Vous perdez de %1.").arg(pointsText(best - mineScore))));
    } else {
        m_summary->clear();
    }
    if (ready) {
        m_board->setBoard(m_game->board(), m_game->blanks());
        QList<BoardView::Tile> tiles;
        QList<game::Square> squares;
        if (m_marked)
            squaresOf(*m_marked, tiles, squares);
        m_board->setMarked({}, squares);
        m_rack->setTiles(mine ? m_entry.rackLeft() : m_rack->arrange(m_game->rack(human)));
    }
    refreshEntry();
}

void LibreWindow::refreshEntry() {
    if (!m_game || !m_game->humanToPlay()) {
        m_judgement->clear();
        m_board->setPending({});
        m_board->setCursor(std::nullopt, true);
        return;
    }
    m_board->setPending(duplicate_view::pendingTiles(m_entry, m_blankNext));
    m_board->setCursor(m_entry.hasCursor() ? std::optional(m_entry.cursor()) : std::nullopt,
                       m_entry.horizontal());
    m_rack->setTiles(m_entry.rackLeft());
    if (!m_fieldDriven) {
        QString why;
        const auto candidate = m_entry.candidate(&why);
        m_moveField->setText(candidate ? core::writtenMove(*candidate) : QString());
        if (!candidate) {
            m_judgement->setText(why);
            m_judgement->setStyleSheet(QStringLiteral("color: #555555;"));
            return;
        }
    }
    const QStringList parts =
        m_moveField->text().simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.isEmpty()) {
        m_judgement->setText(QStringLiteral("Posez des lettres ou tapez un coup."));
        m_judgement->setStyleSheet(QStringLiteral("color: #555555;"));
        return;
    }
    const core::Judgement j = m_game->judge(parts.value(0), parts.value(1));
    if (j.legal) {
        m_judgement->setText(pointsText(j.points));
        m_judgement->setStyleSheet(QStringLiteral("color: #006000; font-weight: bold;"));
    } else {
        m_judgement->setText(j.reason);
        m_judgement->setStyleSheet(QStringLiteral("color: #a00000;"));
    }
}

void LibreWindow::boardPressed(game::Square q) {
    // A tile laid now is picked up: dragged elsewhere, or given back where it is let go.
    if (!m_game || !m_game->humanToPlay() || m_rack->drag()->boardPressed(q))
        return;
    m_fieldDriven = false;
    m_blankNext = false;
    m_entry.click(q);
    refreshEntry();
}

void LibreWindow::dragged(TileDrag::Change change) {
    // A new order on the rack leaves a move typed in words as it is.
    if (change != TileDrag::Change::Reordered)
        m_fieldDriven = false;
    if (change == TileDrag::Change::Blank)
        m_blankNext = true;
    refreshEntry();
}

void LibreWindow::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return playEntered();
    if (m_moveField->hasFocus() || !m_game || !m_game->humanToPlay())
        return QWidget::keyPressEvent(event);
    if (key == Qt::Key_Backspace || key == Qt::Key_Escape) {
        if (key == Qt::Key_Escape)
            m_entry.clear();
        else if (m_blankNext)
            m_blankNext = false;
        else
            m_entry.backspace();
        m_blankNext = m_blankNext && key != Qt::Key_Escape;
        m_fieldDriven = false;
        refreshEntry();
        return;
    }
    const QString text = event->text();
    if (text.size() == 1) {
        const QChar c = text.at(0);
        const char16_t u = c.toUpper().unicode();
        if (m_entry.hasCursor() && (c == u'?' || (u >= u'A' && u <= u'Z'))) {
            if (m_fieldDriven) {
                m_fieldDriven = false;
                m_moveField->clear();
            }
            if (c == u'?') {
                m_blankNext = true;
            } else {
                m_entry.type(QChar(u), m_blankNext);
                m_blankNext = false;
            }
            refreshEntry();
            return;
        }
        if (!m_entry.hasCursor() && c.isPrint()) {
            // No square chosen: what is typed is the move in words, "ZOUK H4".
            m_moveField->setFocus();
            QKeyEvent copy(event->type(), event->key(), event->modifiers(), text);
            QApplication::sendEvent(m_moveField, &copy);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

} // namespace app
