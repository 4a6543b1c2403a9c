// The entry of a move: keys, clicks, drags and the move in words, judged as it is entered.
#include "app/common/MoveEntry.h"

#include "app/common/MoveSquares.h"
#include "core/Notation.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <utility>

namespace app {

void MoveEntry::attach(BoardView* board, RackView* rack, QLineEdit* field, QLabel* judgement,
                       Game game) {
    m_board = board;
    m_rack = rack;
    m_field = field;
    m_judgement = judgement;
    m_game = std::move(game);
}

QStringList MoveEntry::written() const {
    return m_field->text().simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

void MoveEntry::newTurn(const game::Grid& board, const QString& tiles) {
    m_entry.reset(board, tiles);
    m_blankNext = false;
    m_typedKeys.clear();
    m_fieldDriven = false;
    m_field->clear();
}

void MoveEntry::endTurn(const game::Grid& board) {
    m_entry.reset(board, QString());
    m_blankNext = false;
    m_field->clear();
}

void MoveEntry::entered(const QString& word, const QString& coordinate) {
    if (m_game.entered)
        m_game.entered(word, coordinate);
}

void MoveEntry::setWritten(const QString& text) {
    m_field->setText(text);
    m_fieldDriven = true;
}

void MoveEntry::refresh() {
    if (m_game.showsItself && m_game.showsItself())
        return;
    if (!m_game.open()) {
        m_judgement->clear();
        m_board->setPending({});
        m_board->setCursor(std::nullopt, true);
        return;
    }
    m_board->setPending(move_view::pendingTiles(m_entry, m_blankNext));
    if (m_game.clearsMarks)
        m_board->setMarked({}, {});
    m_board->setCursor(m_entry.hasCursor() ? std::optional(m_entry.cursor()) : std::nullopt,
                       m_entry.horizontal());
    m_rack->setTiles(m_entry.rackLeft());

    if (!m_fieldDriven) {
        QString why;
        const auto candidate = m_entry.candidate(&why);
        m_field->setText(candidate ? core::writtenMove(*candidate) : QString());
        if (!candidate) {
            m_judgement->setText(why);
            m_judgement->setStyleSheet(QStringLiteral("color: #555555;"));
            entered({}, {});
            return;
        }
    }
    const QStringList parts = written();
    if (parts.isEmpty()) {
        m_judgement->setText(QStringLiteral("Posez des lettres ou tapez un coup."));
        m_judgement->setStyleSheet(QStringLiteral("color: #555555;"));
        entered({}, {});
        return;
    }
    const core::Judgement j = m_game.judge(parts.value(0), parts.value(1));
    entered(parts.value(0), parts.value(1));
    if (m_fieldDriven)
        showPreview();
    if (j.legal) {
        m_judgement->setText(m_game.pointsText(j.points));
        m_judgement->setStyleSheet(QStringLiteral("color: #006000; font-weight: bold;"));
    } else {
        m_judgement->setText(j.reason);
        m_judgement->setStyleSheet(QStringLiteral("color: #a00000;"));
    }
}

void MoveEntry::typeLetter(QChar letter) {
    if (m_fieldDriven) {
        m_fieldDriven = false;
        m_field->clear();
    }
    m_typedKeys += letter;
    if (letter == u'?') {
        m_blankNext = true;
    } else {
        m_entry.type(letter, m_blankNext);
        m_blankNext = false;
    }
    refresh();
}

void MoveEntry::boardPressed(game::Square q, TileDrag* drag) {
    // A tile laid now is picked up: dragged elsewhere, or given back where it is let go.
    if (drag->boardPressed(q) || !m_game.open())
        return;
    m_fieldDriven = false;
    m_blankNext = false;
    m_typedKeys.clear();
    m_entry.click(q);
    refresh();
}

void MoveEntry::dragged(TileDrag::Change change) {
    // A new order on the rack leaves a move typed in words as it is.
    if (change != TileDrag::Change::Reordered)
        m_fieldDriven = false;
    if (change == TileDrag::Change::TakenBack)
        m_typedKeys.clear();
    if (change == TileDrag::Change::Blank)
        m_blankNext = true;
    refresh();
}

void MoveEntry::fieldEdited() {
    // A move typed in words replaces the tiles laid on the board.
    m_game.toWords(m_entry);
    m_typedKeys.clear();
    m_blankNext = false;
    m_fieldDriven = true;
    refresh();
}

bool MoveEntry::keyPressed(QKeyEvent* event) {
    const int key = event->key();
    if ((m_field->hasFocus() || m_fieldDriven) && m_field->isEnabled() &&
        (key == Qt::Key_Backspace ||
         (event->text().size() == 1 && event->text().at(0).isPrint()))) {
        // A key that reached the window while the move is written in words (from the board,
        // which had the keyboard a moment ago) goes on in the field; the field takes these keys
        // itself, so none comes back here.
        QKeyEvent copy(event->type(), key, event->modifiers(), event->text());
        QApplication::sendEvent(m_field, &copy);
        return true;
    }
    if (m_field->hasFocus() || (m_otherField && m_otherField->hasFocus()))
        return false;
    if (key == Qt::Key_Backspace) {
        if (m_blankNext)
            m_blankNext = false;
        else
            m_entry.backspace();
        m_typedKeys.chop(1);
        m_fieldDriven = false;
        refresh();
        return true;
    }
    if (key == Qt::Key_Escape) {
        m_entry.clear();
        m_typedKeys.clear();
        m_blankNext = false;
        m_fieldDriven = false;
        refresh();
        return true;
    }
    const QString text = event->text();
    if (text.size() != 1 || !m_game.open())
        return false;
    const QChar c = text.at(0);
    const char16_t u = c.toUpper().unicode();
    // A space or a number after letters typed at the arrow: the move is being written in
    // words, its coordinate follows.
    if (m_entry.hasCursor() && !m_typedKeys.isEmpty() && (c == u' ' || c.isDigit())) {
        switchToWords(QString(c));
        return true;
    }
    if (m_entry.hasCursor() && (c == u'?' || (u >= u'A' && u <= u'Z'))) {
        typeLetter(c == u'?' ? c : QChar(u));
        return true;
    }
    // No square chosen: what is typed is the move in words, "SEMAINE H4".
    if (!m_entry.hasCursor() && c.isPrint()) {
        m_field->setFocus();
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), text);
        QApplication::sendEvent(m_field, &copy);
        return true;
    }
    return false;
}

void MoveEntry::switchToWords(const QString& more) {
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
    m_game.toWords(m_entry);
    m_typedKeys.clear();
    m_blankNext = false;
    m_fieldDriven = true;
    m_field->setText(word + more);
    m_field->setFocus();
    m_field->end(false);
    refresh();
}

void MoveEntry::showPreview() {
    // The move in words laid where it would lie, before it is played.
    const QStringList parts = written();
    const std::optional<move::Candidate> c =
        parts.size() == 2 ? m_game.candidateOf(parts.at(0), parts.at(1)) : std::nullopt;
    if (!c)
        return;
    core::Move m;
    m.word = c->word;
    m.col = c->start.col;
    m.row = c->start.row;
    m.horizontal = c->direction.isHorizontal();
    QList<BoardView::Tile> tiles;
    QList<game::Square> squares;
    move_view::squaresOf(m, m_game.board(), tiles, squares);
    m_board->setPending(tiles);
}

} // namespace app
