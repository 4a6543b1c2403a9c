// The duplicate window's entry of a move: tiles laid by keys or dragged, the move typed in words
// (shown on the board before it is played), judged as it is entered, and played.
#include "app/duplicate/DuplicateWindow.h"

#include "app/common/MoveSquares.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace app {

void DuplicateWindow::refreshEntry() {
    if (!m_game || m_game->phase() != duplicate::Game::Phase::Thinking || m_reviewing) {
        m_judgement->clear();
        m_board->setPending({});
        m_board->setCursor(std::nullopt, true);
        return;
    }
    m_board->setPending(duplicate_view::pendingTiles(m_entry, m_blankNext));
    m_board->setMarked({}, {});
    m_board->setCursor(m_entry.hasCursor() ? std::optional(m_entry.cursor()) : std::nullopt,
                       m_entry.horizontal());
    QString left = m_entry.rackLeft();
    m_rack->setTiles(left);

    if (!m_fieldDriven) {
        QString why;
        const auto candidate = m_entry.candidate(&why);
        m_moveField->setText(candidate ? core::writtenMove(*candidate) : QString());
        if (!candidate) {
            m_judgement->setText(why);
            m_judgement->setStyleSheet(QStringLiteral("color: #555555;"));
            m_game->setEntry({}, {});
            return;
        }
    }
    const QStringList parts =
        m_moveField->text().simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.isEmpty()) {
        m_judgement->setText(QStringLiteral("Posez des lettres ou tapez un coup."));
        m_judgement->setStyleSheet(QStringLiteral("color: #555555;"));
        m_game->setEntry({}, {});
        return;
    }
    const core::Judgement j = m_game->judge(parts.value(0), parts.value(1));
    m_game->setEntry(parts.value(0), parts.value(1));
    if (m_fieldDriven)
        showPreview();
    if (j.legal) {
        m_judgement->setText(
            duplicate::countText(j.points, QStringLiteral("point"), QStringLiteral("points")));
        m_judgement->setStyleSheet(QStringLiteral("color: #006000; font-weight: bold;"));
    } else {
        m_judgement->setText(j.reason);
        m_judgement->setStyleSheet(QStringLiteral("color: #a00000;"));
    }
}

void DuplicateWindow::typeLetter(QChar letter) {
    if (!m_game || m_reviewing || m_game->phase() != duplicate::Game::Phase::Thinking)
        return;
    if (m_fieldDriven) {
        m_fieldDriven = false;
        m_moveField->clear();
    }
    m_typedKeys += letter;
    if (letter == u'?') {
        m_blankNext = true;
    } else {
        m_entry.type(letter, m_blankNext);
        m_blankNext = false;
    }
    refreshEntry();
}

void DuplicateWindow::boardPressed(game::Square q) {
    if (m_drag->boardPressed(q))
        return;
    if (!m_game || m_reviewing || m_game->phase() != duplicate::Game::Phase::Thinking)
        return;
    m_fieldDriven = false;
    m_blankNext = false;
    m_typedKeys.clear();
    m_entry.click(q);
    refreshEntry();
}

void DuplicateWindow::dragged(TileDrag::Change change) {
    m_fieldDriven = false;
    if (change == TileDrag::Change::TakenBack)
        m_typedKeys.clear();
    if (change == TileDrag::Change::Blank)
        m_blankNext = true;
    refreshEntry();
}

void DuplicateWindow::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return enterPressed();
    if ((m_moveField->hasFocus() || m_fieldDriven) && m_moveField->isEnabled() &&
        (key == Qt::Key_Backspace ||
         (event->text().size() == 1 && event->text().at(0).isPrint()))) {
        // A key that reached the window while the move is written in words (from the board,
        // which had the keyboard a moment ago) goes on in the field; the field takes these keys
        // itself, so none comes back here.
        QKeyEvent copy(event->type(), key, event->modifiers(), event->text());
        QApplication::sendEvent(m_moveField, &copy);
        return;
    }
    if (m_moveField->hasFocus() || m_ownField->hasFocus())
        return QWidget::keyPressEvent(event);
    if (key == Qt::Key_Backspace) {
        if (m_blankNext)
            m_blankNext = false;
        else
            m_entry.backspace();
        m_typedKeys.chop(1);
        m_fieldDriven = false;
        refreshEntry();
        return;
    }
    if (key == Qt::Key_Escape) {
        m_entry.clear();
        m_typedKeys.clear();
        m_blankNext = false;
        m_fieldDriven = false;
        refreshEntry();
        return;
    }
    const QString text = event->text();
    if (text.size() == 1 && m_game && !m_reviewing &&
        m_game->phase() == duplicate::Game::Phase::Thinking) {
        const QChar c = text.at(0);
        const char16_t u = c.toUpper().unicode();
        // A space or a number after letters typed at the arrow: the move is being written in
        // words, its coordinate follows.
        if (m_entry.hasCursor() && !m_typedKeys.isEmpty() && (c == u' ' || c.isDigit())) {
            switchToWords(QString(c));
            return;
        }
        if (m_entry.hasCursor() && (c == u'?' || (u >= u'A' && u <= u'Z'))) {
            typeLetter(c == u'?' ? c : QChar(u));
            return;
        }
        // No square chosen: what is typed is the move in words, "SEMAINE H4".
        if (!m_entry.hasCursor() && c.isPrint()) {
            m_moveField->setFocus();
            QKeyEvent copy(event->type(), event->key(), event->modifiers(), text);
            QApplication::sendEvent(m_moveField, &copy);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void DuplicateWindow::enterPressed() {
    if (m_reviewing)
        nextDraw();
    else if (m_game && m_game->phase() == duplicate::Game::Phase::AwaitingDraw)
        offerOwnDraw(m_ownField->text().toUpper());
    else
        submitEntered();
}

bool DuplicateWindow::eventFilter(QObject* watched, QEvent* event) {
    // Enter in either field does what it does anywhere in the window.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            enterPressed();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DuplicateWindow::submitEntered() {
    if (!m_game || m_reviewing || m_game->phase() != duplicate::Game::Phase::Thinking)
        return;
    const QStringList parts =
        m_moveField->text().simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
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

void DuplicateWindow::switchToWords(const QString& more) {
    // Board keys read in capitals; "?" then a letter is a blank's, written in lower case.
    QString word;
    bool blank = false;
    for (const QChar k : std::as_const(m_typedKeys)) {
        if (k == u'?') {
            blank = true;
            continue;
        }
        word += blank ? k.toLower() : k.toUpper();
        blank = false;
    }
    m_entry.reset(m_game->board(), m_game->draw());
    m_typedKeys.clear();
    m_blankNext = false;
    m_fieldDriven = true;
    m_moveField->setText(word + more);
    m_moveField->setFocus();
    m_moveField->end(false);
    refreshEntry();
}

void DuplicateWindow::showPreview() {
    // The move in words laid where it would lie, before it is played.
    const QStringList parts =
        m_moveField->text().simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const std::optional<move::Candidate> c =
        parts.size() == 2 ? m_game->candidateOf(parts.at(0), parts.at(1)) : std::nullopt;
    if (!c)
        return;
    core::Move m;
    m.word = c->word;
    m.col = c->start.col;
    m.row = c->start.row;
    m.horizontal = c->direction.isHorizontal();
    QList<BoardView::Tile> tiles;
    QList<game::Square> squares;
    duplicate_view::squaresOf(m, m_game->board(), tiles, squares);
    m_board->setPending(tiles);
}

} // namespace app
