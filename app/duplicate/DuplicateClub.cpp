// The duplicate window in a club session: the server's turns played on the same board, with the
// same entry and clock; the answer goes to the server on Enter and again on each change until
// the bell; the top and the ranking after each turn; the session recorded as the window's games.
#include "app/duplicate/DuplicateWindow.h"

#include "app/common/MoveSquares.h"
#include "clubclient/Played.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSettings>
#include <QTimer>

namespace app {

namespace {

// Runs the duplicate window while it follows a club server instead of its own game. joinClub puts
// the local game away, creates m_club and connects its signals; a turn then goes from
// clubTurnStarted through the player's answer to clubTopShown, and clubEnded closes the session.
// The handlers update m_clubTurn, m_clubBoard, m_clubTurns and m_clubMessage, and the window is
// redrawn from them. A non-null m_club is what switches the entry methods to the club's data. A
// timer closes the entry when time runs out, even before the server's next message arrives.
QString clubClockText(qint64 ms) {
    // Rounded up, so 0:00 appears when no time is left and not during the last second: 1 ms shows
    // 0:01, and 61,001 ms gives 62 seconds, shown as 1:02.
    const qint64 seconds = (ms + 999) / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString rankingText(const QList<clubclient::Ranked>& ranking, int me, int topsTotal) {
    QStringList lines{QStringLiteral("Classement (tops : %1) :").arg(topsTotal)};
    // The heading is already one line, so the first ten players fit; after them just the player's
    // own row is added. Someone listed fourteenth sees ten rows and then their own.
    for (const clubclient::Ranked& r : ranking)
        if (lines.size() <= 10 || r.player == me)
            lines << QStringLiteral("%1. %2 — %3 (%4)%5")
                         .arg(r.rank)
                         .arg(r.name)
                         .arg(r.total)
                         .arg(r.gap)
                         .arg(r.player == me ? QStringLiteral("  ← vous") : QString());
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// In a club turn the phase can still be Thinking after the bell, until the server's top comes, so
// the remaining time is tested as well.
bool DuplicateWindow::entryOpen() const {
    if (m_club)
        return m_club->phase() == clubclient::Player::Phase::Thinking && m_clubTurn.msLeft() > 0;
    return m_game && !m_reviewing && m_game->phase() == duplicate::Game::Phase::Thinking;
}

// Without a session m_game is dereferenced, so a caller needs either a session or a game. The same
// holds for entryDraw.
const game::Grid& DuplicateWindow::entryBoard() const {
    return m_club ? m_clubBoard : m_game->board();
}

QString DuplicateWindow::entryDraw() const {
    return m_club ? m_clubTurn.draw : m_game->draw();
}

void DuplicateWindow::askJoinClub() {
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("DuplicateJoinDialog"));
    dialog.setWindowTitle(QStringLiteral("Rejoindre une partie de club"));
    auto* form = new QFormLayout(&dialog);
    QSettings settings;
    auto* address =
        new QLineEdit(settings.value(QStringLiteral("club/address")).toString(), &dialog);
    address->setObjectName(QStringLiteral("JoinAddress"));
    address->setPlaceholderText(QStringLiteral("192.168.1.10:8950"));
    auto* session = new QLineEdit(&dialog);
    session->setObjectName(QStringLiteral("JoinSession"));
    session->setMaxLength(8);
    session->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[A-Za-z0-9]{0,8}")), session));
    auto* code = new QLineEdit(&dialog);
    code->setObjectName(QStringLiteral("JoinCode"));
    code->setMaxLength(6);
    code->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), code));
    auto* name = new QLineEdit(settings.value(QStringLiteral("club/name")).toString(), &dialog);
    name->setObjectName(QStringLiteral("JoinName"));
    name->setMaxLength(30);
    form->addRow(QStringLiteral("Adresse du serveur :"), address);
    form->addRow(QStringLiteral("Séance :"), session);
    form->addRow(QStringLiteral("Code :"), code);
    form->addRow(QStringLiteral("Votre nom :"), name);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Rejoindre"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The address and the name are proposed next time; the session and its code are asked for
    // afresh.
    settings.setValue(QStringLiteral("club/address"), address->text().trimmed());
    settings.setValue(QStringLiteral("club/name"), name->text().trimmed());
    joinClub(address->text(), session->text(), code->text(), name->text());
}

// The order matters: the pending record is written while m_game still exists and its lock has not
// been released, and then both are given up.
void DuplicateWindow::joinClub(const QString& address, const QString& session, const QString& code,
                               const QString& name) {
    // The window's own game keeps its record and can be taken up again later.
    flushRecord();
    m_recordLock.release();
    m_game.reset();
    m_reviewing = false;
    m_bestWords.clear();
    m_clubTurns.clear();
    m_clubTurn = {};
    // An empty name makes the first saved turn start a new record file.
    m_clubRecordName.clear();
    m_clubTitle = QStringLiteral("séance %1").arg(session.toUpper());
    m_clubMessage = QStringLiteral("Connexion à %1…").arg(address);
    m_club = std::make_unique<clubclient::Player>();
    if (!m_clubClock) {
        m_clubClock = new QTimer(this);
        m_clubClock->setInterval(200);
        connect(m_clubClock, &QTimer::timeout, this, &DuplicateWindow::refreshClubClock);
    }
    m_clubClock->start();
    clubclient::Player* p = m_club.get();
    connect(p, &clubclient::Player::joined, this, [this](int player) {
        m_clubMessage =
            QStringLiteral("Vous êtes le joueur n° %1. En attente du tirage…").arg(player);
        showTurn();
    });
    connect(p, &clubclient::Player::titleKnown, this, [this](const QString& title) {
        m_clubTitle = title;
        showTurn();
    });
    connect(p, &clubclient::Player::turnStarted, this, &DuplicateWindow::clubTurnStarted);
    // The restored answer counts as sent, so m_clubSent is set here as Enter would set it: later
    // changes then go out by themselves.
    connect(p, &clubclient::Player::answerRestored, this,
            [this](const QString& word, const QString& coord) {
                m_entry.setWritten(word + QLatin1Char(' ') + coord);
                m_clubSent = true;
                m_clubMessage = QStringLiteral("Réponse reçue : %1 %2").arg(word, coord);
                m_entry.refresh();
            });
    connect(p, &clubclient::Player::acknowledgedAnswer, this, [this](const clubclient::Ack& a) {
        QString text = QStringLiteral("Réponse reçue : %1 %2").arg(a.word, a.coord);
        // Points or a refusal are added when the acknowledgement carries a judgement; otherwise
        // the text confirms receipt alone.
        if (a.judged)
            text += a.legal ? QStringLiteral(" — %1").arg(core::countText(
                                  a.points, QStringLiteral("point"), QStringLiteral("points")))
                            : QStringLiteral(" — refusée : %1").arg(a.reason);
        m_clubMessage = text;
        m_entry.refresh();
    });
    connect(p, &clubclient::Player::topShown, this, &DuplicateWindow::clubTopShown);
    connect(p, &clubclient::Player::ended, this, &DuplicateWindow::clubEnded);
    connect(p, &clubclient::Player::failed, this,
            [this](const QString& code, const QString& message) {
                m_clubMessage = message.isEmpty() ? code : message;
                showTurn();
            });
    connect(p, &clubclient::Player::connectionChanged, this, [this](bool connected) {
        // In the Idle and Ended phases a dropped connection leaves the message as it is.
        if (!connected && m_club && m_club->phase() != clubclient::Player::Phase::Idle &&
            m_club->phase() != clubclient::Player::Phase::Ended)
            m_clubMessage =
                QStringLiteral("Connexion perdue, nouvel essai… (votre réponse est gardée)");
        showTurn();
    });
    // Joining comes after the connections, so a signal sent during the call already reaches the
    // window.
    m_club->join(address, session, code, name);
    setWindowTitle(QStringLiteral("Duplicate — partie de club"));
    showTurn();
}

// Does nothing without a session, so makeGame can call it every time. The timer is stopped but
// kept, ready for the next joinClub.
void DuplicateWindow::leaveClub() {
    if (!m_club)
        return;
    m_club->leave();
    m_club.reset();
    if (m_clubClock)
        m_clubClock->stop();
    m_clubTurns.clear();
    listChanged(); // the title back to the window's list
}

QString DuplicateWindow::clubStatus() const {
    return m_clubMessage;
}

void DuplicateWindow::clubTurnStarted(const clubclient::Turn& turn) {
    // Compared before m_clubTurn is overwritten. The same number again means the turn was sent
    // anew after a reconnection: the board and the clock are refreshed, but the player's entry
    // stays. The draw test keeps the blank m_clubTurn set by joinClub from passing for a turn
    // already begun.
    const bool same = turn.turn == m_clubTurn.turn && !m_clubTurn.draw.isEmpty();
    m_clubTurn = turn;
    clubclient::boardOf(turn.board, m_clubBoard, m_clubBlanks);
    if (!same) {
        m_clubSent = false;
        m_clubMessage.clear();
        m_entry.newTurn(m_clubBoard, turn.draw);
        if (m_clubBoard[8][8] == u' ')
            m_entry.entry().click({8, 8});
        m_bestList->clear();
        m_board->setFocus();
    } else {
        m_clubMessage = QStringLiteral("Reconnecté.");
    }
    // Set at the first turn and then kept, as the record's name and its start time both come from
    // it.
    if (!m_clubStarted.isValid())
        m_clubStarted = QDateTime::currentDateTime();
    showTurn();
}

void DuplicateWindow::sendClubAnswer() {
    if (!m_club || !entryOpen())
        return;
    // The text field is what counts: refreshClubEntry has already written the laid tiles into it.
    const std::optional<clubclient::Written> w = clubclient::parseWritten(m_moveField->text());
    if (!w) {
        m_clubMessage =
            QStringLiteral("Écrivez le mot puis sa coordonnée : SEMAINE H4 ou SEMAINE 4H.");
        m_entry.refresh();
        return;
    }
    // Set after the text has been parsed, so an unreadable move doesn't start the automatic
    // sending in refreshClubEntry.
    m_clubSent = true;
    // The same answer can be sent again as long as it has no acknowledgement; once acknowledged,
    // another Enter sends nothing.
    if (m_club->given() && m_club->given()->word == w->word && m_club->given()->coord == w->coord &&
        m_club->acknowledged())
        return;
    m_club->answer(w->word, w->coord);
    m_clubMessage = QStringLiteral("Réponse envoyée : %1 %2").arg(w->word, w->coord);
    m_entry.refresh();
}

void DuplicateWindow::clubTopShown(const clubclient::Top& top) {
    // m_clubTurn must still be the turn this top belongs to, since the next clubTurnStarted
    // replaces it.
    m_clubTurns << clubclient::turnOf(m_clubTurn, top, m_club->number());
    const duplicate::Turn& t = m_clubTurns.back();
    // The top laid: the next turn's board comes with the next draw.
    m_entry.endTurn(m_clubBoard);
    QStringList lines{
        QStringLiteral("Tour %1 — top : %2 %3, %4")
            .arg(top.turn)
            .arg(top.word, top.coord,
                 core::countText(top.points, QStringLiteral("point"), QStringLiteral("points")))};
    lines << (t.answer.given ? QStringLiteral("Vous : %1 %2 — %3")
                                   .arg(t.answer.word, t.answer.coordinate,
                                        core::countText(t.answer.points, QStringLiteral("point"),
                                                        QStringLiteral("points")))
                             : QStringLiteral("Vous : pas de réponse — 0 point."));
    m_clubMessage = lines.join(QLatin1Char('\n'));
    // Saved after each top, so a session cut short still leaves its finished turns on record.
    saveClubRecord(false);
    showTurn();
}

void DuplicateWindow::clubEnded() {
    m_clubMessage = QStringLiteral("La séance est terminée.");
    saveClubRecord(true);
    showTurn();
}

void DuplicateWindow::saveClubRecord(bool ended) {
    if (!m_club || m_clubTurns.isEmpty())
        return;
    // The name is chosen once; later saves use it again for the longer list of turns.
    if (m_clubRecordName.isEmpty())
        m_clubRecordName = m_records.newFileName(m_clubStarted);
    const duplicate::ClubPart part =
        clubclient::clubPartOf(m_club->session(), m_clubTitle, m_club->number(), m_club->name(),
                               m_club->ranking(), m_club->topsTotal());
    m_recordError =
        m_records.save(m_clubRecordName, clubclient::recordOf(m_clubTurns, part, m_clubStarted,
                                                              m_clubTurn.seconds, ended));
    // The result is announced when the session has ended and its record was written without error.
    if (ended && m_recordError.isEmpty()) {
        const duplicate::Record r =
            clubclient::recordOf(m_clubTurns, part, m_clubStarted, m_clubTurn.seconds, true);
        emit gameFinished(m_clubRecordName, r.share());
    }
}

// Needs m_club to be set. Redraws from the session's state and picks the text by phase: the draw
// while thinking, the ranking and the marked top after a turn, or the message alone.
void DuplicateWindow::showClubTurn() {
    using Phase = clubclient::Player::Phase;
    const Phase phase = m_club->phase();
    const bool thinking = entryOpen();
    // Both totals are added up afresh at each redraw: answers of 24 and 0 against tops of 80 and
    // 62 give 24 and 142.
    int score = 0, tops = 0;
    for (const duplicate::Turn& t : m_clubTurns) {
        score += t.answer.points;
        tops += t.hasTop ? t.top.points : 0;
    }
    m_title->setText(QStringLiteral("Partie de club, %1 — tour %2\nvous %3 — tops %4%5")
                         .arg(m_clubTitle)
                         .arg(m_clubTurn.turn)
                         .arg(score)
                         .arg(tops)
                         .arg(m_club->connected() ? QString() : QStringLiteral(" — hors ligne")));
    m_ownBox->hide();
    m_pause->hide();
    m_next->setEnabled(false);
    m_newGame->setEnabled(true);
    m_submit->setEnabled(thinking);
    m_moveField->setEnabled(thinking);
    for (QWidget* w : {static_cast<QWidget*>(m_submit), static_cast<QWidget*>(m_next),
                       static_cast<QWidget*>(m_moveField), static_cast<QWidget*>(m_judgement)})
        w->setVisible(phase != Phase::Ended);
    m_board->setEnabled(true);
    m_board->setBoard(m_clubBoard, m_clubBlanks);
    m_board->setMarked({}, {});
    m_bestList->hide();
    // The phase is tested here and not the thinking flag, so the draw stays readable between the
    // bell and the top.
    if (phase == Phase::Thinking) {
        QStringList lines;
        for (const QString& r : m_clubTurn.rejected)
            lines << QStringLiteral("Rejet : %1 — nouveau tirage").arg(r);
        lines << QStringLiteral("Tour %1 — tirage : %2")
                     .arg(m_clubTurn.turn)
                     .arg(duplicate::announcedDraw(m_clubTurn.kept, m_clubTurn.draw));
        if (!m_clubMessage.isEmpty())
            lines << m_clubMessage;
        m_turnResult->setText(lines.join(QLatin1Char('\n')));
    } else if ((phase == Phase::Top || phase == Phase::Ended) && !m_club->ranking().isEmpty()) {
        m_turnResult->setText(m_clubMessage);
        // The ranking in the list the best moves take in a game played alone.
        m_bestList->clear();
        m_bestList->addItems(
            rankingText(m_club->ranking(), m_club->number(), m_club->topsTotal()).split(u'\n'));
        m_bestList->show();
        if (!m_clubTurns.isEmpty() && m_clubTurns.back().hasTop) {
            QList<BoardView::Tile> tiles;
            QList<game::Square> squares;
            // The board doesn't hold the top yet, so its tiles are worked out from the move and
            // shown as marks.
            move_view::squaresOf(m_clubTurns.back().top, m_clubBoard, tiles, squares);
            m_board->setMarked(tiles, squares);
        }
        // Emptied here because refreshClubEntry returns before it reaches the rack when the entry
        // is closed.
        m_rack->setTiles({});
    } else {
        m_turnResult->setText(m_clubMessage);
        m_rack->setTiles({});
    }
    showSummary();
    refreshSheet();
    m_entry.refresh();
    refreshClubClock();
}

// Reached from the showsItself callback of entryGame. It shows the entry and may also send it:
// after a first Enter, this is where a changed move goes out to the server.
void DuplicateWindow::refreshClubEntry() {
    if (!entryOpen()) {
        m_board->setPending({});
        m_board->setCursor(std::nullopt, true);
        // Thinking with the entry closed means that the time is up and the top is still awaited.
        m_judgement->setText(m_club && m_club->phase() == clubclient::Player::Phase::Thinking
                                 ? QStringLiteral("Temps écoulé.")
                                 : QString());
        return;
    }
    const core::Entry& entry = m_entry.entry();
    m_board->setPending(move_view::pendingTiles(entry, m_entry.blankNext()));
    m_board->setCursor(entry.hasCursor() ? std::optional(entry.cursor()) : std::nullopt,
                       entry.horizontal());
    m_rack->setTiles(entry.rackLeft());
    // Text being typed in the field is left alone; otherwise the field follows the tiles, and is
    // emptied when they form no candidate.
    if (!m_entry.fieldDriven()) {
        const auto candidate = entry.candidate();
        m_moveField->setText(candidate ? core::writtenMove(*candidate) : QString());
    }
    // Once sent, each change goes again: the last one before the bell counts.
    if (m_clubSent && clubclient::parseWritten(m_moveField->text())) {
        const auto w = *clubclient::parseWritten(m_moveField->text());
        // Without this comparison each refresh would send the same answer again.
        if (!m_club->given() || m_club->given()->word != w.word ||
            m_club->given()->coord != w.coord) {
            m_club->answer(w.word, w.coord);
            m_clubMessage = QStringLiteral("Réponse envoyée : %1 %2").arg(w.word, w.coord);
        }
    }
    m_judgement->setText(m_clubMessage.isEmpty()
                             ? QStringLiteral("Entrée : envoyer la réponse à l'arbitre.")
                             : m_clubMessage);
    m_judgement->setStyleSheet(QStringLiteral("color: #404040;"));
}

void DuplicateWindow::refreshClubClock() {
    if (!m_club || m_club->phase() != clubclient::Player::Phase::Thinking) {
        m_clock->clear();
        return;
    }
    const qint64 left = m_clubTurn.msLeft();
    m_clock->setText(clubClockText(left));
    // Red from 30,000 ms down, when the clock reads 0:30; at 30,001 ms it still reads 0:31.
    m_clock->setStyleSheet(left <= 30'000 ? QStringLiteral("color: #c00000; font-weight: bold; "
                                                           "font-size: 22px;")
                                          : QStringLiteral("font-size: 22px;"));
    // The bell by the clock: no more entry, the top comes from the server.
    if (left == 0 && m_moveField->isEnabled())
        showTurn();
}

} // namespace app
