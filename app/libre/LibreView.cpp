// « Partie libre »: what the window shows of the game (the title, scores, tiles left, the
// summary) and the move being entered by keys, drag or typed words.
#include "app/libre/LibreTexts.h"
#include "app/libre/LibreWindow.h"

#include "app/common/MoveSquares.h"
#include "app/libre/LibreCoach.h"

#include "coach/Record.h"
#include "core/Notation.h"
#include "dict/PlayerLists.h"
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
                           .arg(core::countText(unseen.size(), QStringLiteral("lettre"),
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
        const QString how = m_game->end() == libre::Game::End::Out
                                ? playedOutText(seatTitle(m_game->toPlay()),
                                                m_game->seats().at(m_game->toPlay()).human)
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
        m_rack->setTiles(mine ? m_entry.entry().rackLeft() : m_rack->arrange(m_game->rack(human)));
    }
    m_entry.refresh();
}

MoveEntry::Game LibreWindow::entryGame() {
    MoveEntry::Game g;
    g.open = [this] { return m_game && m_game->humanToPlay(); };
    g.judge = [this](const QString& word, const QString& coordinate) {
        return m_game->judge(word, coordinate);
    };
    g.candidateOf = [this](const QString& word, const QString& coordinate) {
        return m_game->candidateOf(word, coordinate);
    };
    g.board = [this] { return m_game->board(); };
    // The tiles laid go back to the rack; the arrow stays where it was.
    g.toWords = [](core::Entry& entry) { entry.clear(); };
    g.pointsText = [](int points) { return pointsText(points); };
    return g;
}

void LibreWindow::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return playEntered();
    if (!m_entry.keyPressed(event))
        QWidget::keyPressEvent(event);
}

} // namespace app
