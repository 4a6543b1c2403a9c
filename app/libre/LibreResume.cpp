// « Partie libre »: the last game, left unfinished, offered again and taken up turn by turn.
#include "app/libre/LibreWindow.h"

#include "app/libre/LibreCoach.h"

#include <QDir>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

namespace app {

// Brings back an unfinished game, or leads to a new one when that cannot be done.
// offerResumeOrNew() looks for the last record and asks the player; on a yes, resumeRecord() locks
// the file, replays it and fills the window. Refusals go through inform(), whose box opens without
// blocking, so what follows belongs in `then` and not after the call.
void LibreWindow::inform(const QString& name, const QString& text, std::function<void()> then) {
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Partie libre"), text,
                                QMessageBox::Ok, this);
    box->setTextFormat(Qt::PlainText); // paths and reasons from the files, as they are
    box->setObjectName(name);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, this, [then = std::move(then)](int) { then(); });
    box->open();
}

// Ends in one of four ways: no unfinished game goes straight to askNewGame(), an unreadable record
// or one open elsewhere is explained first, and otherwise the player is asked.
void LibreWindow::offerResumeOrNew() {
    const QString folder = libre::recordFolder(m_dataFolder);
    const std::optional<libre::Unfinished> last = libre::lastUnfinished(folder);
    if (!last)
        return askNewGame();
    const QString path = QDir(folder).filePath(last->fileName);
    if (!last->record)
        return inform(QStringLiteral("LibreUnreadable"),
                      QStringLiteral("Votre dernière partie libre n'a pas pu être lue (« %1 » : "
                                     "%2).\nSon fichier est gardé tel quel ; une nouvelle partie "
                                     "commence.")
                          .arg(QDir::toNativeSeparators(path), last->unreadable),
                      [this] { askNewGame(); });
    // Offered only when no other running instance has it open.
    {
        // Just a test before asking: the probe ends with this block, and resumeRecord() takes the
        // real lock in m_recordLock. It checks for another instance again, as the answer may come
        // much later.
        files::FileLock probe;
        if (probe.take(path) == files::FileLock::Result::Elsewhere)
            return inform(QStringLiteral("LibreOpenElsewhere"),
                          QStringLiteral("Votre partie libre en cours est ouverte dans une autre "
                                         "fenêtre de Brivane : elle ne peut être jouée que là.\n"
                                         "Une nouvelle partie commence ici."),
                          [this] { askNewGame(); });
    }
    const libre::Record& r = *last->record;
    QStringList levels;
    for (const libre::Seat& s : r.seats)
        if (!s.human)
            levels << libre::levelName(s.level);
    // The turn shown is the one to be played next: with 7 turns recorded, the game stopped at turn
    // 8. A single computer is called « l'ordinateur », two are « 2 ordinateurs ».
    auto* box = new QMessageBox(
        QMessageBox::Question, QStringLiteral("Partie libre"),
        QStringLiteral("Votre partie libre n° %1 contre %2 (%3) s'est arrêtée au tour %4. La "
                       "reprendre ?")
            .arg(r.seed)
            .arg(levels.size() > 1 ? QStringLiteral("%1 ordinateurs").arg(levels.size())
                                   : QStringLiteral("l'ordinateur"),
                 levels.join(QStringLiteral(", ")))
            .arg(r.turns.size() + 1),
        QMessageBox::Yes | QMessageBox::No, this);
    box->setObjectName(QStringLiteral("LibreResume"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->button(QMessageBox::Yes)->setText(QStringLiteral("Reprendre"));
    box->button(QMessageBox::No)->setText(QStringLiteral("Nouvelle partie"));
    // The file name and the record are captured as copies, because `last` is gone by the time the
    // player answers. Closing the box with anything but Yes leads to a new game.
    connect(box, &QMessageBox::finished, this, [this, name = last->fileName, r](int answer) {
        if (answer == QMessageBox::Yes)
            resumeRecord(name, r);
        else
            askNewGame();
    });
    box->open();
}

// Replays the record into a separate game and replaces the window's state after that has worked,
// so a failed replay leaves m_game as it was. Returns false without a message when there is no
// lexicon, and with one when the lock or the replay fails.
bool LibreWindow::resumeRecord(const QString& fileName, const libre::Record& record) {
    takeNextList();
    // A game goes on with the list it began with, judged by it to its end.
    QString listGone;
    if (m_list.takeRecorded(record.wordList, m_dataFolder, &listGone))
        listChanged();
    // Must follow the possible change of list, since the game below is built from m_lexicon.
    waitUntilReady();
    if (!m_lexicon)
        return false;
    const QString path = QDir(libre::recordFolder(m_dataFolder)).filePath(fileName);
    auto game = std::make_unique<libre::Game>(m_lexicon, m_leaves);
    QString why;
    // Locked before the replay, so that no other instance plays the same record. `why` serves both
    // steps, and an empty one means that the game can be taken up.
    const files::FileLock::Result lock = m_recordLock.take(path, &why);
    if (lock == files::FileLock::Result::Owned) {
        why = libre::resume(*game, record);
        // A missing word list is mentioned when the replay fails, as the likely cause; if the game
        // replays all the same, nothing is said of it.
        if (!why.isEmpty() && !listGone.isEmpty())
            why = listGone + QStringLiteral(" ; ") + why;
    }
    if (why.isEmpty()) {
        // Stopped before the game is swapped, so that a computer's move awaited in the previous
        // game is not played in this one.
        m_computerTimer.stop();
        m_game = std::move(game);
        m_undo.clear();
        m_lastMove.clear();
        m_hint.clear();
        m_marked.reset();
        // Also outdates playouts still running for the previous game, whose figures would
        // otherwise appear beside this one.
        m_coach->forget();
        m_log->clear();
        m_started = record.started.isValid() ? record.started : QDateTime::currentDateTime();
        m_recordName = fileName;
        m_recordError.clear();
        m_unrecorded = false;
        // The log as it stood when the game stopped, then where it goes on.
        for (const libre::Turn& t : record.turns) {
            // Recorded turns are turned back into events so that logLine() words them; a turn that
            // is neither a move nor an exchange becomes a pass.
            libre::Event e;
            e.seat = t.seat;
            e.kind = t.kind == libre::Turn::Kind::Move       ? libre::Event::Kind::Move
                     : t.kind == libre::Turn::Kind::Exchange ? libre::Event::Kind::Exchange
                                                             : libre::Event::Kind::Pass;
            e.move = t.move;
            e.text = t.exchanged;
            if (const QString line = logLine(e); !line.isEmpty())
                m_log->addItem(line);
        }
        m_log->addItem(QStringLiteral("Partie n° %1 reprise au tour %2")
                           .arg(record.seed)
                           .arg(record.turns.size() + 1));
        // The opponent's last move, marked as when it was played.
        if (const libre::Turn& t = record.turns.last();
            t.kind == libre::Turn::Kind::Move && !record.seats.at(t.seat).human)
            m_marked = t.move;
        // Comes last, once the game, the log and the marked move are in place.
        newTurn();
        return true;
    }
    // Nothing of it is kept, and its file is never written over.
    m_recordLock.release();
    const QString text =
        lock == files::FileLock::Result::Elsewhere
            ? QStringLiteral("Cette partie libre est ouverte dans une autre fenêtre de Brivane : "
                             "elle ne peut être jouée que là.\nUne nouvelle partie commence ici.")
            : QStringLiteral("La partie libre « %1 » ne peut pas être reprise : %2.\nSon fichier "
                             "est gardé tel quel ; une nouvelle partie commence.")
                  .arg(QDir::toNativeSeparators(path), why);
    // The box is still open when false is returned; the new game is asked for when it closes.
    inform(QStringLiteral("LibreNotResumed"), text, [this] { askNewGame(); });
    return false;
}

// Empty once the coach has been told to forget, until it judges another turn.
QString LibreWindow::coachText() const {
    return m_coach->text();
}

} // namespace app
