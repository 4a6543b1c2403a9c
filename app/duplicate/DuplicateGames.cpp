// The duplicate window's games: a new game asked for, a game begun, taken up again from its
// record, or refused with the reason, and the record written as the game goes.
#include "app/duplicate/DuplicateWindow.h"

#include "app/common/MoveSquares.h"
#include "coach/Record.h"
#include "core/Notation.h"
#include "core/Tiles.h"
#include "game/LetterTable.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace app {

// Starts, resumes and records the window's own games. A request for a new game goes through begin,
// which waits for the word list, has makeGame build a fresh game and then runs the given start
// function on it; resumeRecord also uses makeGame but fills the game from a file. m_recordName,
// m_recordLock and m_started belong to the game in m_game and change with it. makeGame ends a club
// session and writes the old record, so it has to run before the new name and lock are set.
void DuplicateWindow::startNumbered(std::uint32_t number, int minutes) {
    begin([number](duplicate::Game& g) { return g.startNumbered(number); }, minutes);
}

void DuplicateWindow::replayNumbered(std::uint32_t number, duplicate::Game::DrawRule rule) {
    // Same range as the dialog's choices, with 0 for no limit: a stored 12 becomes 5, and a
    // missing value gives 3.
    const int minutes =
        std::clamp(QSettings().value(QStringLiteral("duplicate/minutes"), 3).toInt(), 0, 5);
    begin([number, rule](duplicate::Game& g) { return g.startNumbered(number, rule); }, minutes);
}

void DuplicateWindow::startOwn(int minutes) {
    begin([](duplicate::Game& g) { return g.startOwn(); }, minutes);
}

// The order protects the outgoing game: its pending record is written while m_game, its name and
// its lock are still in place, and then they are replaced. The club is left as well, since a set
// m_club would keep the entry on the club's board.
void DuplicateWindow::makeGame(int minutes) {
    leaveClub();
    flushRecord();
    m_recordLock.release();
    m_recordName.clear();
    m_game = std::make_unique<duplicate::Game>(m_lexicon);
    if (!m_tickConnection) {
        m_ownTicks = std::make_unique<duplicate::TimerTicks>();
        setTicks(m_ownTicks.get());
    }
    // Minutes become seconds: 3 gives 180, and 0 stays 0, which enterPressed takes as no limit.
    m_game->setClock(&m_relay, minutes * 60);
    connect(m_game.get(), &duplicate::Game::clockChanged, this, &DuplicateWindow::refreshClock);
    connect(m_game.get(), &duplicate::Game::timedOut, this, &DuplicateWindow::afterTurn);
    m_minutes = minutes;
    // Copied, so that a later choice in the dialog doesn't change a game under way.
    m_training = m_trainingChoice;
    m_paused = false;
    m_reviewing = false;
    m_aheadSerial = -1;
    m_bestList->clear();
    m_bestWords.clear();
    m_topWords = 0;
    m_entry.clearTypedKeys();
    m_turnResult->clear();
    m_summary->clear();
    m_ownMessage.clear();
    m_recordError.clear();
}

// The start function is kept and run once the list is ready, because it needs the game that
// makeGame builds. Without a word list no game is made and m_game stays as it was.
void DuplicateWindow::begin(std::function<QList<duplicate::Event>(duplicate::Game&)> start,
                            int minutes) {
    takeNextList();
    whenReady([this, start, minutes] {
        if (!m_lexicon)
            return;
        makeGame(minutes);
        m_started = QDateTime::currentDateTime();
        m_recordName = m_records.newFileName(m_started);
        // A new name is nobody else's; where no lock can be made the game is still played. The
        // lock file goes beside the record: the folder first, as a new data folder has none yet.
        QDir().mkpath(m_records.folder());
        m_recordLock.take(m_records.pathOf(m_recordName));
        handle(start(*m_game));
    });
}

// Returns true when the recorded game is in play. If the lock or the record stands in the way,
// m_game is left empty, the player is told why, and a new game is asked for once the message is
// closed. Without a word list it returns before makeGame, and m_game is not touched.
bool DuplicateWindow::resumeRecord(const duplicate::RecordFolder::Loaded& loaded) {
    takeNextList();
    // A game goes on with the list it began with, judged by it to its end.
    QString listGone;
    if (m_list.takeRecorded(loaded.record.wordList, m_dataFolder, &listGone))
        listChanged();
    // The list may still be loading, and its result is read right after this.
    if (!m_list.lexicon().isFinished())
        waitUntilReady();
    m_lexicon = m_list.lexicon().result();
    if (!m_lexicon)
        return false;
    // makeGame releases the lock it finds, so the record's own lock is taken after it.
    makeGame(loaded.record.minutes);
    // The record's own mode replaces the dialog's choice that makeGame has just copied.
    m_training = loaded.record.training;
    const QString path = m_records.pathOf(loaded.fileName);
    QString why;
    const files::FileLock::Result lock = m_recordLock.take(path, &why);
    if (lock == files::FileLock::Result::Owned) {
        why = duplicate::resume(*m_game, loaded.record);
        if (!why.isEmpty() && !listGone.isEmpty())
            why = listGone + QStringLiteral(" ; ") + why;
    }
    if (why.isEmpty()) {
        // Set once the game has been resumed: until here m_recordName stays empty, as makeGame
        // left it, so a refused record keeps its file.
        m_started = loaded.record.started;
        m_recordName = loaded.fileName;
        handle({});
        return true;
    }
    // Nothing of it is kept: the window writes no record until a new game starts.
    m_recordLock.release();
    m_game.reset();
    const QString text =
        lock == files::FileLock::Result::Elsewhere
            ? QStringLiteral("Cette partie duplicate est ouverte dans une autre fenêtre de "
                             "Brivane : elle ne peut être jouée que là.\nUne nouvelle partie "
                             "commence ici.")
            : QStringLiteral("La partie duplicate « %1 » ne peut pas être reprise : %2.\nSon "
                             "fichier est gardé tel quel ; une nouvelle partie commence.")
                  .arg(QDir::toNativeSeparators(path), why);
    inform(QStringLiteral("DuplicateNotResumed"), text, [this] { askNewGame(); });
    showTurn();
    return false;
}

// Shows the message without blocking; the follow-up runs after the box is closed, whichever button
// or key did it. It is moved into the connection because inform has returned by that time.
void DuplicateWindow::inform(const QString& name, const QString& text, std::function<void()> then) {
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Duplicate"), text,
                                QMessageBox::Ok, this);
    box->setTextFormat(Qt::PlainText); // paths and reasons from the files, as they are
    box->setObjectName(name);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, this, [then = std::move(then)](int) { then(); });
    box->open();
}

// Checked in order: a start already waiting, no unfinished record, one that can't be read, one
// open in another window. What is left is offered for resuming.
void DuplicateWindow::offerResumeOrNew() {
    if (m_pendingStart)
        return; // a game is asked for already, waiting for the word lists
    const std::optional<duplicate::RecordFolder::Loaded> unfinished = m_records.unfinished();
    if (!unfinished)
        return askNewGame();
    if (!unfinished->unreadable.isEmpty())
        return inform(QStringLiteral("DuplicateUnreadable"),
                      QStringLiteral("Votre dernière partie duplicate n'a pas pu être lue "
                                     "(« %1 » : %2).\nSon fichier est gardé tel quel ; une "
                                     "nouvelle partie commence.")
                          .arg(QDir::toNativeSeparators(m_records.pathOf(unfinished->fileName)),
                               unfinished->unreadable),
                      [this] { askNewGame(); });
    // Offered only when no other running instance has it open.
    {
        // The probe lives just inside this block and is gone before the question is shown, so
        // resumeRecord can take the lock for itself. The lock is tested again there, as another
        // window may open the game while the question waits.
        files::FileLock probe;
        if (probe.take(m_records.pathOf(unfinished->fileName)) ==
            files::FileLock::Result::Elsewhere)
            return inform(QStringLiteral("DuplicateOpenElsewhere"),
                          QStringLiteral("Votre partie duplicate en cours est ouverte dans une "
                                         "autre fenêtre de Brivane : elle ne peut être jouée "
                                         "que là.\nUne nouvelle partie commence ici."),
                          [this] { askNewGame(); });
    }
    // Number 0 stands for a game with the player's own draws. The turn shown is the next one to
    // play: 7 recorded turns give turn 8.
    const duplicate::Record& r = unfinished->record;
    auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("Duplicate"),
                                QStringLiteral("Votre partie duplicate %1 s'est arrêtée au tour "
                                               "%2. La reprendre ?")
                                    .arg(r.number ? QStringLiteral("n° %1").arg(r.number)
                                                  : QStringLiteral("« mes tirages »"))
                                    .arg(r.turns.size() + 1),
                                QMessageBox::Yes | QMessageBox::No, this);
    box->setObjectName(QStringLiteral("DuplicateResume"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->button(QMessageBox::Yes)->setText(QStringLiteral("Reprendre"));
    box->button(QMessageBox::No)->setText(QStringLiteral("Nouvelle partie"));
    // The record is copied into the handlers, as the local one is gone by the time the box is
    // answered.
    connect(box, &QMessageBox::finished, this, [this, loaded = *unfinished](int answer) {
        if (answer == QMessageBox::Yes)
            whenReady([this, loaded] { resumeRecord(loaded); });
        else
            askNewGame();
    });
    box->open();
}

// A game without a turn yet gets no file. Each save hands over the whole record under the same
// name, and m_recordError keeps the outcome, empty when the save went well.
void DuplicateWindow::saveRecord() {
    if (!m_game || m_game->turns().isEmpty())
        return;
    duplicate::Record record = duplicate::recordOf(*m_game, m_started, m_minutes);
    record.training = m_training;
    // Stored so that resumeRecord can go back to the list the game was judged by.
    record.wordList = m_list.name();
    m_recordError = m_records.save(m_recordName, record);
    // The folder may have come only now (or been gone at the start): the record is this
    // window's from its first line.
    if (m_recordError.isEmpty() && !m_recordLock.owns())
        m_recordLock.take(m_records.pathOf(m_recordName));
    if (m_game->phase() == duplicate::Game::Phase::Over)
        emit gameFinished(m_recordName, duplicate::sharePercent(m_game->score(), m_game->topSum()));
}

void DuplicateWindow::askNewGame() {
    if (m_newGameDialog) {
        m_newGameDialog->raise();
        return;
    }
    QSettings settings;
    // Window-modal and answered later: nothing waits on it, neither the game nor a test.
    auto* dialog = new QDialog(this);
    m_newGameDialog = dialog;
    dialog->setObjectName(QStringLiteral("DuplicateNewGame"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Nouvelle partie duplicate"));
    auto* numbered = new QRadioButton(QStringLiteral("Partie numérotée"), dialog);
    auto* own =
        new QRadioButton(QStringLiteral("Mes tirages (rejouer une partie de club)"), dialog);
    auto* number = new QSpinBox(dialog);
    number->setRange(1, 2147483647);
    number->setValue(settings.value(QStringLiteral("duplicate/number"), 1).toInt());
    auto* random = new QPushButton(QStringLiteral("Au hasard"), dialog);
    // Otherwise this button could take the Enter key from OK while it has the focus.
    random->setAutoDefault(false);
    connect(random, &QPushButton::clicked, dialog, [number, numbered] {
        // A number short enough to say to a clubmate and type again: 1 to 99,999.
        number->setValue(int(QRandomGenerator::global()->bounded(1, 100000)));
        numbered->setChecked(true);
    });
    auto* time = new QComboBox(dialog);
    // The items stand in the order of their minutes, from 0 to 5, so the clamped setting serves
    // directly as the index below.
    time->addItem(QStringLiteral("Sans limite"), 0);
    for (int m = 1; m <= 5; ++m)
        time->addItem(QStringLiteral("%1 min").arg(m), m);
    time->setCurrentIndex(
        std::clamp(settings.value(QStringLiteral("duplicate/minutes"), 3).toInt(), 0, 5));
    (settings.value(QStringLiteral("duplicate/own"), false).toBool() ? own : numbered)
        ->setChecked(true);
    auto* training = new QCheckBox(QStringLiteral("Partie d'entraînement"), dialog);
    training->setObjectName(QStringLiteral("DuplicateTrainingOption"));
    training->setToolTip(QStringLiteral("La pendule peut être mise en pause, et Entrée demande "
                                        "confirmation d'un coup qui serait refusé tant qu'il "
                                        "reste du temps (en club, un coup remis est joué)"));
    training->setChecked(m_trainingChoice);
    // French on this dialog's own buttons, not Qt's standard ones: they say the same with or
    // without Qt's translations, and after a language change.
    auto* buttons = new QDialogButtonBox(dialog);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    auto* grid = new QGridLayout(dialog);
    grid->addWidget(numbered, 0, 0);
    grid->addWidget(number, 0, 1);
    grid->addWidget(random, 0, 2);
    grid->addWidget(own, 1, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Temps par coup :"), dialog), 2, 0);
    grid->addWidget(time, 2, 1);
    grid->addWidget(training, 3, 0, 1, 3);
    grid->addWidget(buttons, 4, 0, 1, 3);
    // Runs after askNewGame has returned, hence its own QSettings and the captured pointers to
    // widgets that belong to the dialog.
    connect(dialog, &QDialog::accepted, this, [this, number, time, own, training] {
        const int minutes = time->currentData().toInt();
        QSettings settings;
        // Stored before the game starts, as makeGame reads it.
        m_trainingChoice = training->isChecked();
        settings.setValue(QStringLiteral("duplicate/training"), m_trainingChoice);
        settings.setValue(QStringLiteral("duplicate/number"), number->value());
        settings.setValue(QStringLiteral("duplicate/minutes"), minutes);
        settings.setValue(QStringLiteral("duplicate/own"), own->isChecked());
        if (own->isChecked())
            startOwn(minutes);
        else
            startNumbered(std::uint32_t(number->value()), minutes);
    });
    // The number takes the keys at once: typed over, then Enter.
    if (numbered->isChecked())
        number->setFocus();
    dialog->open();
}

// The flag is cleared before the write, so a pending record is written once however often this is
// called. It must come before m_game or m_recordName changes, because saveRecord uses both.
void DuplicateWindow::flushRecord() {
    if (std::exchange(m_recordPending, false))
        saveRecord();
}

} // namespace app
