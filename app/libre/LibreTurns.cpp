// « Partie libre »: the turns, the player's (a move, a pass, an exchange, « Annuler », the hint)
// and the computer's, shown after a pause.
#include "app/libre/LibreTexts.h"
#include "app/libre/LibreWindow.h"

#include "app/common/MissedCards.h"
#include "app/common/MoveSquares.h"
#include "app/libre/LibreCoach.h"

#include "coach/Record.h"
#include "core/Notation.h"
#include "dict/Fold.h"
#include "dict/PlayerLists.h"
#include "files/SafeFile.h"
#include "libre/Judgement.h"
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

QString LibreWindow::seatTitle(int seat) const {
    if (!m_game)
        return {};
    const libre::Seat& s = m_game->seats().at(seat);
    if (s.human)
        return QStringLiteral("Vous");
    int computers = 0;
    for (const libre::Seat& other : m_game->seats())
        computers += !other.human;
    int rank = 0;
    for (int i = 0; i <= seat; ++i)
        rank += !m_game->seats().at(i).human;
    const QString name = computers > 1 ? QStringLiteral("L'ordinateur %1").arg(rank)
                                       : QStringLiteral("L'ordinateur");
    return name + QStringLiteral(" (%1)").arg(libre::levelTitle(s.level).toLower());
}

QString LibreWindow::logLine(const libre::Event& e) const {
    const bool computer = m_game && !m_game->seats().at(e.seat).human;
    switch (e.kind) {
    case libre::Event::Kind::Move:
        return computer ? QStringLiteral("%1 joue %2, %3")
                              .arg(seatTitle(e.seat).section(QLatin1String(" ("), 0, 0),
                                   moveText(e.move), pointsText(e.move.points))
                        : QStringLiteral("Vous jouez %1, %2")
                              .arg(moveText(e.move), pointsText(e.move.points));
    case libre::Event::Kind::Pass:
        return computer ? QStringLiteral("%1 passe")
                              .arg(seatTitle(e.seat).section(QLatin1String(" ("), 0, 0))
                        : QStringLiteral("Vous passez");
    case libre::Event::Kind::Exchange:
        return computer ? QStringLiteral("%1 change %2")
                              .arg(seatTitle(e.seat).section(QLatin1String(" ("), 0, 0),
                                   core::countText(e.text.size(), QStringLiteral("lettre"),
                                                   QStringLiteral("lettres")))
                        : QStringLiteral("Vous changez %1").arg(e.text);
    case libre::Event::Kind::End: {
        QStringList parts;
        for (int s = 0; s < e.scores.size(); ++s)
            parts << QStringLiteral("%1 : %2").arg(seatTitle(s)).arg(e.scores[s]);
        return QStringLiteral("Fin de la partie — ") + parts.join(QStringLiteral(", "));
    }
    default:
        return {};
    }
}

void LibreWindow::handle(const QList<libre::Event>& events) {
    for (const libre::Event& e : events) {
        const bool computer = m_game && !m_game->seats().at(e.seat).human;
        const QString text = logLine(e);
        if (computer && e.kind == libre::Event::Kind::Move)
            m_marked = e.move;
        if (text.isEmpty())
            continue;
        m_log->addItem(text);
        if (computer && e.kind != libre::Event::Kind::End)
            m_lastMove = text;
    }
    m_log->scrollToBottom();
    if (m_game && m_game->over()) {
        saveRecord();
        emit gameFinished(m_recordName);
    }
}

void LibreWindow::newTurn() {
    m_entry.newTurn(m_game ? m_game->board() : game::Grid{},
                    m_game && m_game->humanToPlay()
                        ? m_rack->arrange(m_game->rack(m_game->toPlay()))
                        : QString());
    m_hint.clear();
    if (m_game && m_game->computerToPlay())
        m_computerTimer.start(m_pauseMs);
    refresh();
}

void LibreWindow::computerTurn() {
    if (!m_game || !m_game->computerToPlay())
        return;
    // Worked out on another thread: the champion takes about a second.
    m_thinking->think(*m_game, m_lexicon,
                      [this](const libre::Choice& c, const libre::Computer& after) {
                          handle(m_game->playComputer(c, after));
                          saveRecord();
                          newTurn();
                      });
}

void LibreWindow::afterPlayer(const QList<libre::Event>& events) {
    if (events.isEmpty() || events.front().kind == libre::Event::Kind::Refused)
        return;
    // The coach weighs the turn from the position it was played in.
    if (!m_undo.isEmpty()) {
        libre::Game before(*m_game);
        before.restore(m_undo.last());
        if (before.turnsPlayed() < m_game->turnsPlayed())
            m_coach->judge(before, m_game->turns().at(before.turnsPlayed()));
        // The expert's choice from that position, when the player did not play it, into the
        // cards of the list in use.
        if (before.turnsPlayed() < m_game->turnsPlayed())
            addMissedCardsLater(this, m_dataFolder, m_list.name(),
                                [before, turn = m_game->turns().at(before.turnsPlayed()),
                                 when = QDateTime::currentSecsSinceEpoch()] {
                                    return learn::missedInLibre(
                                        before, turn, study::Searches(before.lexicon()), when);
                                });
    }
    handle(events);
    m_marked.reset();
    saveRecord();
    newTurn();
}

void LibreWindow::playEntered() {
    if (!m_game || !m_game->humanToPlay())
        return;
    const QStringList parts = m_entry.written();
    if (parts.size() != 2)
        return;
    const core::Judgement j = m_game->judge(parts[0], parts[1]);
    if (!j.legal) {
        // A word the list refused comes back in the drills as none.
        if (j.verdict.refusal == move::Refusal::UnknownWord && m_lexicon)
            addMissedCardsLater(this, m_dataFolder, m_list.name(),
                                [lexicon = m_lexicon, word = parts[0],
                                 rack = core::sortedTiles(m_game->rack(m_game->toPlay())),
                                 when = QDateTime::currentSecsSinceEpoch()]() {
                                    std::vector<learn::Missed> out;
                                    if (auto m = learn::refusedWord(word, rack,
                                                                    study::Searches(*lexicon),
                                                                    QStringLiteral("libre"), when))
                                        out.push_back(*m);
                                    return out;
                                });
        return;
    }
    const libre::Game::State before = m_game->state();
    const QList<libre::Event> events = m_game->play(j.candidate);
    if (!events.isEmpty() && events.front().kind != libre::Event::Kind::Refused)
        m_undo << before;
    afterPlayer(events);
}

void LibreWindow::pass() {
    if (!m_game || !m_game->humanToPlay())
        return;
    m_undo << m_game->state();
    afterPlayer(m_game->pass());
}

void LibreWindow::exchange(const QString& tiles) {
    if (!m_game || !m_game->canExchange())
        return;
    const libre::Game::State before = m_game->state();
    const QList<libre::Event> events = m_game->exchange(tiles);
    if (!events.isEmpty() && events.front().kind != libre::Event::Kind::Refused)
        m_undo << before;
    afterPlayer(events);
}

void LibreWindow::askExchange() {
    if (!m_game || !m_game->canExchange())
        return;
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Échanger"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Les lettres à remettre dans le sac :"), &dialog));
    auto* row = new QHBoxLayout;
    QList<QCheckBox*> boxes;
    const QString rack = m_game->rack(m_game->toPlay());
    for (QChar t : rack) {
        auto* box = new QCheckBox(t == u'?' ? QStringLiteral("joker") : QString(t), &dialog);
        row->addWidget(box);
        boxes << box;
    }
    layout->addLayout(row);
    // Or typed: the letters tick their boxes (« ? » a blank), the boxes write the letters.
    auto* typed = new QLineEdit(&dialog);
    typed->setObjectName(QStringLiteral("LibreExchangeLetters"));
    typed->setPlaceholderText(QStringLiteral("ou tapez-les (? pour un joker)"));
    layout->addWidget(typed);
    bool syncing = false;
    connect(typed, &QLineEdit::textEdited, &dialog, [&](const QString& text) {
        syncing = true;
        QString wanted;
        for (QChar c : dict::foldLetters(text))
            if ((c >= u'A' && c <= u'Z') || c == u'?')
                wanted += c;
        QString kept; // the typed letters the rack has, in the order typed
        for (int i = 0; i < boxes.size(); ++i)
            boxes[i]->setChecked(false);
        for (QChar c : wanted)
            for (int i = 0; i < boxes.size(); ++i)
                if (rack.at(i) == c && !boxes[i]->isChecked()) {
                    boxes[i]->setChecked(true);
                    kept += c;
                    break;
                }
        if (kept != text) {
            const int at = typed->cursorPosition();
            typed->setText(kept);
            typed->setCursorPosition(std::min<int>(at, int(kept.size())));
        }
        syncing = false;
    });
    for (QCheckBox* box : boxes)
        connect(box, &QCheckBox::toggled, &dialog, [&] {
            if (syncing)
                return;
            QString letters;
            for (int i = 0; i < boxes.size(); ++i)
                if (boxes[i]->isChecked())
                    letters += rack.at(i);
            typed->setText(letters);
        });
    typed->setFocus();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString tiles;
    for (int i = 0; i < boxes.size(); ++i)
        if (boxes[i]->isChecked())
            tiles += rack.at(i);
    if (!tiles.isEmpty())
        exchange(tiles);
}

void LibreWindow::undo() {
    if (!m_game || m_undo.isEmpty())
        return;
    m_computerTimer.stop();
    m_thinking->cancel();
    m_game->restore(m_undo.takeLast());
    m_lastMove.clear();
    m_marked.reset();
    m_log->addItem(QStringLiteral("Coup annulé"));
    m_coach->forget();
    saveRecord();
    newTurn();
}

void LibreWindow::hint() {
    if (!m_game || !m_game->humanToPlay())
        return;
    const libre::Choice c = m_game->advice();
    const QString rack = m_game->rack(m_game->toPlay());
    switch (c.kind) {
    case libre::Choice::Kind::Move: {
        const core::Move m = finder::Finder::toMove(c.play);
        const QString kept = core::sortedTiles(core::without(rack, m.tiles).value_or(QString()));
        m_hint = QStringLiteral("Conseil : %1, %2").arg(moveText(m), pointsText(m.points)) +
                 (kept.isEmpty() ? QString() : QStringLiteral(", garde %1").arg(kept));
        break;
    }
    case libre::Choice::Kind::Exchange:
        m_hint = QStringLiteral("Conseil : changez %1").arg(c.exchange);
        break;
    case libre::Choice::Kind::Pass:
        m_hint = QStringLiteral("Conseil : passez");
        break;
    }
    if (!m_leaves)
        m_hint += QStringLiteral(" (aux seuls points : pas de valeurs des reliquats)");
    refresh();
    // The expert's word at once; the champion's, with its chances, when its playouts are done.
    if (m_game->seats().size() != 2)
        return;
    m_hintTurn = m_game->turnsPlayed();
    m_hintWatcher.disconnect(this);
    connect(&m_hintWatcher, &QFutureWatcher<QString>::finished, this, [this, turn = m_hintTurn] {
        if (m_game && m_game->humanToPlay() && m_game->turnsPlayed() == turn &&
            m_hintTurn == turn && !m_hint.isEmpty() && !m_hintWatcher.result().isEmpty()) {
            m_hint = m_hintWatcher.result();
            refresh();
        }
    });
    m_hintWatcher.setFuture(
        QtConcurrent::run([lexicon = m_game->sharedLexicon(), leaves = m_game->leaves(),
                           s = m_game->situation(), seed = m_game->seed()] {
            return libre::hintText(libre::judgePosition(s, *lexicon, leaves.get(), seed));
        }));
}

void LibreWindow::showRacks(bool shown) {
    m_racksShown = shown;
    if (m_racksBox->isChecked() != shown)
        m_racksBox->setChecked(shown);
    refresh();
}

} // namespace app
