// The duplicate window's entry of a move: tiles laid by keys or dragged, the move typed in words
// (shown on the board before it is played), judged as it is entered, and played.
#include "app/duplicate/DuplicateWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace app {

MoveEntry::Game DuplicateWindow::entryGame() {
    MoveEntry::Game g;
    g.open = [this] { return entryOpen(); };
    g.judge = [this](const QString& word, const QString& coordinate) {
        return m_game->judge(word, coordinate);
    };
    g.candidateOf = [this](const QString& word, const QString& coordinate) {
        return m_game->candidateOf(word, coordinate);
    };
    g.board = [this] { return entryBoard(); };
    g.toWords = [this](core::Entry& entry) {
        if (entryOpen())
            entry.reset(entryBoard(), entryDraw());
    };
    g.pointsText = [](int points) {
        return core::countText(points, QStringLiteral("point"), QStringLiteral("points"));
    };
    g.entered = [this](const QString& word, const QString& coordinate) {
        m_game->setEntry(word, coordinate);
    };
    g.clearsMarks = true;
    // In a club session the answer goes to the arbiter: the window shows it its own way.
    g.showsItself = [this] {
        if (!m_club)
            return false;
        refreshClubEntry();
        return true;
    };
    return g;
}

void DuplicateWindow::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return enterPressed();
    if (!m_entry.keyPressed(event))
        QWidget::keyPressEvent(event);
}

void DuplicateWindow::enterPressed() {
    if (m_reviewing)
        nextDraw();
    else if (m_game && m_game->phase() == duplicate::Game::Phase::AwaitingDraw)
        offerOwnDraw(m_ownField->text().toUpper());
    else if (m_game && m_game->phase() == duplicate::Game::Phase::Thinking &&
             m_moveField->text().simplified().isEmpty() &&
             (m_game->secondsPerMove() == 0 || m_game->msLeft() > 0))
        // A key pressed once too often gives no turn away: with nothing entered, « Valider »
        // alone ends the turn without an answer while time is left.
        m_judgement->setText(QStringLiteral("Aucun coup entré. Pour ne rien jouer à ce tour, "
                                            "cliquez sur « Valider » (Alt+V)."));
    else
        submitEntered();
}

bool DuplicateWindow::eventFilter(QObject* watched, QEvent* event) {
    // Enter in either field does what it does anywhere in the window.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            enterPressed();
            // Stops the key here; passed on, it could climb from the field to keyPressEvent and
            // act twice.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DuplicateWindow::submitEntered() {
    if (m_club)
        return sendClubAnswer();
    if (!m_game || m_reviewing || m_game->phase() != duplicate::Game::Phase::Thinking)
        return;
    const QStringList parts = m_entry.written();
    // Training: a move that would be refused is played only once confirmed, while time is left.
    if (m_training && !parts.isEmpty() && (m_game->secondsPerMove() == 0 || m_game->msLeft() > 0)) {
        const core::Judgement j = m_game->judge(parts.value(0), parts.value(1));
        if (!j.legal) {
            QMessageBox box(
                QMessageBox::Question, QStringLiteral("Duplicate"),
                QStringLiteral("Ce coup serait refusé : %1\nLe jouer quand même ?").arg(j.reason),
                QMessageBox::NoButton, this);
            box.setObjectName(QStringLiteral("DuplicateConfirmRefused"));
            QPushButton* play = box.addButton(QStringLiteral("Jouer"), QMessageBox::AcceptRole);
            QPushButton* back = box.addButton(QStringLiteral("Corriger"), QMessageBox::RejectRole);
            box.setDefaultButton(back);
            box.setEscapeButton(back);
            box.exec();
            if (box.clickedButton() != play)
                return;
            // The clock may have ended the turn meanwhile.
            if (m_reviewing || m_game->phase() != duplicate::Game::Phase::Thinking)
                return;
        }
    }
    QList<duplicate::Event> events;
    if (parts.isEmpty())
        events = m_game->submitNothing();
    else
        events = m_game->submit(parts.value(0), parts.value(1));
    afterTurn(events);
}

} // namespace app
