// The windows the classic window opens beside it: the coach, « Mes parties », duplicate,
// « Partie libre », « Vocabulaire » and the word lists, and what is kept of them between runs.
#include "app/classic/Modes.h"
#include "app/classic/TForm1.h"

#include "classic/Texts.h"

#include "app/club/ArbiterWindow.h"
#include "app/coach/CoachWindow.h"
#include "app/coach/Placement.h"
#include "app/duplicate/DuplicateWindow.h"
#include "app/libre/LibreWindow.h"
#include "app/review/GamesWindow.h"
#include "app/study/StudyWindow.h"
#include "app/wordlists/WordListsWindow.h"
#include "duplicate/Record.h"

#include "board/Pictures.h"
#include "board/PremiumLayout.h"
#include "classic/Lifecycle.h"
#include "classic/PlaceWord.h"
#include "classic/Selection.h"
#include "game/LetterTable.h"
#include "rack/WordField.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QValidator>
#include <QWindow>
#include <QtConcurrent>

namespace app {

// Opens, shows and hides the windows that stand beside the game, passes the game's events to the
// coach's analyst and keeps the coach window's state in QSettings. The coach, list, games and mode
// windows are made at their first opening, kept when hidden, and do not hold the program open by
// themselves. Position changes reach m_analyst through notePosition, which the hint and coach
// paths call before reading m_coach; without an analyst these steps are skipped. Past records are
// read on worker threads and come back through watchers on the interface thread. The closing save
// happens once, and its flag is tested last so that a call made without a coach window does not
// use it up.
void TForm1::saveCoachWindow() {
    if (!m_rememberCoach || !m_coachWindow || std::exchange(m_coachSaved, true))
        return;
    QSettings settings;
    settings.setValue(QStringLiteral("coach/open"), m_coachWindow->isVisible());
    settings.setValue(QStringLiteral("coach/geometry"), m_coachWindow->saveGeometry());
}

TForm1::~TForm1() {
    // Written when the game's window closed, before quitting closed every other window (the
    // coach's too): here the coach would always read as closed.
    saveCoachWindow();
    // The coach's runs report to this window: stop them before the window goes.
    m_analyst.reset();
}

// Sends the position to the analyst only when it differs from the last one sent, so callers may
// call it freely. The comparison uses a text key: in game 2, after 3 moves with the rack TAE, it
// starts "2|3|AET|" and goes on with the squares, column by column.
void TForm1::notePosition() {
    if (!m_analyst)
        return;
    const classic::GameState& s = m_state;
    QString key = QString::number(m_gameSerial) + u'|' + QString::number(s.MoveCount) + u'|';
    // A copy is sorted, so shuffling the rack does not count as a new position and the player's
    // own order in the state stays as it is.
    QString rack = s.Jai;
    std::sort(rack.begin(), rack.end());
    key += rack + u'|';
    // A blank's letter goes into the key in lower case, so a board with a blank played as E
    // differs from one with a real E on the same square.
    for (int col = 1; col <= 15; ++col)
        for (int row = 1; row <= 15; ++row)
            key += game::isBlankMark(s.SG2[col][row]) ? s.SG[col][row].toLower() : s.SG[col][row];
    if (key == m_positionKey)
        return;
    m_positionKey = key;
    // The rack counts its places from 1 and the array from 0. The letters are worked out from
    // these images, and the same letters then serve to count the unseen tiles.
    std::array<int, 7> images{};
    for (int k = 1; k <= 7; ++k)
        images[static_cast<std::size_t>(k - 1)] = m_rack.image(k);
    const QString shown = coach::shownRackLetters(images);
    m_analyst->positionNow(classic::positionOf(s), coach::unseenTiles(s.SG, s.SG2, shown), shown);
}

void TForm1::moveCommitted(const classic::CommittedMove& m) {
    if (!m_analyst)
        return;
    // The number of tiles is taken from the list passed beside it, so the two agree.
    m_analyst->moveCommitted(
        core::Move{m.word, m.col, m.row, m.horizontal, m.points, int(m.tiles.size()), m.tiles},
        m.tiles);
}

void TForm1::gameEnded(bool byStop) {
    if (m_analyst)
        m_analyst->gameEnded(byStop ? coach::GameEnd::Stop : coach::GameEnd::Bag, m_state.Score);
    gameRecorded();
}

// The serial goes up even without an analyst. As part of the position key, it keeps a new game
// that repeats the last one's rack and board from being taken for the same position.
void TForm1::newGameStarted() {
    ++m_gameSerial;
    if (m_analyst)
        m_analyst->newGame();
}

// The order matters: the position is noted, the analyst settles, and only then is the block read
// from m_coach.
QString TForm1::coachBlock() {
    notePosition();
    if (m_analyst)
        m_analyst->settle();
    return m_coach->stateBlock();
}

QString TForm1::pressHint() {
    notePosition();
    if (m_analyst)
        m_analyst->settle();
    // The text is taken before the window is redrawn, so a visible coach window shows the state
    // left by this hint.
    const QString text = m_coach->pressHint();
    if (m_coachWindow && m_coachWindow->isVisible())
        showCoach();
    return text;
}

// Needs m_coachWindow to exist. Until the past games are known it shows the view with an empty
// history; the end of the read calls it again, and that second pass fills the chart and turns to
// the duplicate records.
void TForm1::showCoach() {
    // Thousands of records take seconds to read: the window shows at once and its chart and
    // their errors follow, read off the interface thread.
    if (!m_coach->historyKnown()) {
        // A call made during the read must not start another. The connection serves once and is
        // made before setFuture, so a read that ends quickly is still noticed.
        if (!m_pastGames.isRunning()) {
            connect(
                &m_pastGames, &QFutureWatcherBase::finished, this,
                [this] {
                    m_coach->setPastGames(m_pastGames.result());
                    if (m_coachWindow && m_coachWindow->isVisible())
                        showCoach();
                },
                Qt::SingleShotConnection);
            // The store is captured by the task, so the worker thread does not go through m_coach
            // while the interface uses it.
            m_pastGames.setFuture(QtConcurrent::run(
                [store = m_coach->store()] { return coach::Coach::readPastGames(store); }));
        }
        m_coachWindow->showView(m_coach->view());
        m_coachWindow->showHistory({});
        return;
    }
    const QList<coach::PastGame> history = m_coach->history();
    m_coachWindow->showView(m_coach->view());
    m_coachWindow->showHistory(history);
    if (m_duplicateShares.known()) {
        m_coachWindow->showDuplicateHistory(m_duplicateShares.shares());
    } else if (!m_duplicateShares.reading()) {
        // The duplicate records are read once, off the interface thread.
        m_duplicateShares.startReading();
        // Each read has its own watcher, which deletes itself once its result is stored. While it
        // runs, further calls skip this branch and leave the display to its handler.
        auto* watcher = new QFutureWatcher<duplicate::FinishedShares::Entries>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
            m_duplicateShares.readDone(watcher->result());
            if (m_coachWindow)
                m_coachWindow->showDuplicateHistory(m_duplicateShares.shares());
            watcher->deleteLater();
        });
        // The folder is worked out here, on the interface thread, and carried into the task.
        watcher->setFuture(QtConcurrent::run([folder = coach::RecordStore::defaultDataFolder()] {
            return duplicate::FinishedShares::read(folder);
        }));
    }
}

void TForm1::rememberCoachWindow() {
    // Without this flag neither saveCoachWindow nor toggleCoach touches the stored coach settings.
    m_rememberCoach = true;
    QSettings settings;
    // The opening waits for the event loop. Visibility is tested again at that moment, because
    // toggling a window opened in between would close it.
    if (settings.value(QStringLiteral("coach/open"), false).toBool())
        QTimer::singleShot(0, this, [this] {
            if (!m_coachWindow || !m_coachWindow->isVisible())
                toggleCoach();
        });
}

void TForm1::rememberWordList() {
    rememberWordList(WordListChoice::checkKept());
}

void TForm1::rememberWordList(const WordListChoice::Kept& kept) {
    QString why;
    // The message is put off to the event loop, so the caller is not held up by a dialog; the
    // reason is copied into the callback because the local variable is gone by then.
    if (!m_wordLists.restore(kept, &why))
        QTimer::singleShot(0, this, [this, why] {
            m_dialogs.message(why + QStringLiteral("\nLa liste du jeu sert à sa place."));
        });
}

void TForm1::showWordListsWindow() {
    if (!m_wordListsWindow) {
        m_wordListsWindow = std::make_unique<WordListsWindow>(m_wordLists);
        m_wordListsWindow->setAttribute(Qt::WA_QuitOnClose, false);
    }
    // The window outlives its closing, so its content is brought up to date at each opening.
    m_wordListsWindow->refresh();
    m_wordListsWindow->show();
    m_wordListsWindow->raise();
}

// The first call builds, connects and places the window; later calls only flip its visibility,
// which leaves it where the player moved it.
void TForm1::toggleCoach() {
    if (!m_coachWindow) {
        m_coachWindow = std::make_unique<CoachWindow>();
        // Closing the game ends the program, even with the coach's window still open.
        m_coachWindow->setAttribute(Qt::WA_QuitOnClose, false);
        connect(m_coachWindow.get(), &CoachWindow::hintRequested, this, [this] { pressHint(); });
        connect(m_coachWindow.get(), &CoachWindow::gamesRequested, this, [this] {
            // toggleGames would hide a list already on screen, so a visible one is only raised.
            if (!m_gamesWindow || !m_gamesWindow->isVisible())
                toggleGames();
            else
                m_gamesWindow->raise();
        });
        connect(m_coachWindow.get(), &CoachWindow::wordListsRequested, this,
                &TForm1::showWordListsWindow);
        m_coachWindow->showWordList(m_wordLists.name());
        bool placed = false;
        if (m_rememberCoach) {
            const QByteArray geometry =
                QSettings().value(QStringLiteral("coach/geometry")).toByteArray();
            placed = !geometry.isEmpty() && m_coachWindow->restoreGeometry(geometry);
        }
        // Never over the game's title controls, not even where it was left last time.
        QRect controls;
        // Collects the controls into one rectangle in screen coordinates, gaps included: 20-wide
        // controls at x 100 and 150 give a span 70 wide from x 100. A control not found adds
        // nothing.
        for (const char* name : {"BB3", "BI0", "BA00"})
            if (const QWidget* w = control(QString::fromLatin1(name)))
                controls |= QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
        if (!placed || m_coachWindow->frameGeometry().intersects(controls)) {
            // The size must be settled first, since the placement is computed from the window's
            // frame size.
            m_coachWindow->adjustSize();
            if (const QScreen* screen = this->screen()) {
                const Placement at =
                    placeBeside(frameGeometry(), m_coachWindow->frameGeometry().size(),
                                screen->availableGeometry(), controls);
                // The game's window moves only when the placement found needs it elsewhere.
                if (at.game != frameGeometry().topLeft())
                    move(at.game);
                m_coachWindow->move(at.coach);
            }
        }
    }
    const bool open = !m_coachWindow->isVisible();
    if (open) {
        notePosition();
        showCoach();
        m_coachWindow->show();
        m_coachWindow->raise();
    } else {
        m_coachWindow->hide();
    }
    if (m_rememberCoach) {
        QSettings settings;
        settings.setValue(QStringLiteral("coach/open"), open);
        settings.setValue(QStringLiteral("coach/geometry"), m_coachWindow->saveGeometry());
    }
}

void TForm1::openMode(const QString& name) {
    const Mode* mode = modeNamed(name);
    if (!mode)
        return;
    // The lookup creates an empty entry for a new name, which is why unknown names are turned away
    // before it.
    std::unique_ptr<QWidget>& window = m_modeWindows[name];
    if (!window) {
        window = mode->make(*this);
        // Closing the game ends the program, even with this window still open.
        window->setAttribute(Qt::WA_QuitOnClose, false);
        placeWindow(window.get(), name, this);
    }
    // Brought back to the front, also from the task bar where it was minimised.
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    // Runs at every opening, once the event loop is reached, and is dropped if the window is
    // destroyed first. A mode's make must return a ModeWindow, as the cast's result is used
    // directly.
    QTimer::singleShot(0, window.get(),
                       [w = window.get()] { dynamic_cast<ModeWindow*>(w)->offerResumeOrStart(); });
}

void TForm1::openModes(const QStringList& arguments) {
    // Walking the modes rather than the arguments opens them in the order of modes(), and an
    // argument given twice opens its window once.
    for (const Mode& mode : modes())
        if (arguments.contains(QStringLiteral("--") + mode.name))
            openMode(mode.name);
}

// Gives null for a mode not opened yet, without adding an entry; the typed getters below pass that
// null on.
QWidget* TForm1::modeWindow(const QString& name) const {
    const auto it = m_modeWindows.find(name);
    return it == m_modeWindows.end() ? nullptr : it->second.get();
}

DuplicateWindow* TForm1::duplicateWindow() const {
    return qobject_cast<DuplicateWindow*>(modeWindow(QStringLiteral("duplicate")));
}

LibreWindow* TForm1::libreWindow() const {
    return qobject_cast<LibreWindow*>(modeWindow(QStringLiteral("libre")));
}

StudyWindow* TForm1::studyWindow() const {
    return qobject_cast<StudyWindow*>(modeWindow(QStringLiteral("study")));
}

ArbiterWindow* TForm1::arbiterWindow() const {
    return qobject_cast<ArbiterWindow*>(modeWindow(QStringLiteral("arbitre")));
}

// The share is handed over even before the records have been read; in that case the chart waits
// for showCoach.
void TForm1::duplicateFinished(const QString& fileName, int share) {
    m_duplicateShares.finished(fileName, share);
    if (m_duplicateShares.known() && m_coachWindow)
        m_coachWindow->showDuplicateHistory(m_duplicateShares.shares());
    gameRecorded();
}

void TForm1::gameRecorded() {
    // « Mes parties » open shows a game that ends as it now stands, not as it was listed.
    if (m_gamesWindow && m_gamesWindow->isVisible())
        m_gamesWindow->reload();
}

// With an analyst its lexicon is shared; without one, each call asks for a build from the list's
// folder, resolved against the current directory.
QFuture<std::shared_ptr<const dict::Lexicon>> TForm1::lexiconInUse() const {
    return m_analyst
               ? m_analyst->lexicon()
               : DuplicateWindow::buildLexicon(QDir::current().filePath(m_wordLists.folder()));
}

void TForm1::toggleGames() {
    if (!m_gamesWindow) {
        // The finder's word lists are the coach's, built once; the window waits for them off
        // the interface thread.
        GamesWindow::LexiconSource words;
        // result() blocks until the lexicon is built, so this source must be called off the
        // interface thread.
        if (m_analyst)
            words = [lexicon = m_analyst->lexicon()] { return lexicon.result(); };
        m_gamesWindow = std::make_unique<GamesWindow>(
            coach::RecordStore(coach::RecordStore::defaultDataFolder()), std::move(words));
        m_gamesWindow->setWordListInUse(m_wordLists.name());
        m_gamesWindow->setAttribute(Qt::WA_QuitOnClose, false);
        // A finished numbered game played again: its draws, in the duplicate window.
        connect(m_gamesWindow.get(), &GamesWindow::replayRequested, this,
                [this](std::uint32_t number, int drawRule) {
                    // The window must be opened first: duplicateWindow() gives null until it has
                    // been made.
                    openDuplicate();
                    duplicateWindow()->replayNumbered(number, duplicate::Game::DrawRule(drawRule));
                });
    }
    if (m_gamesWindow->isVisible()) {
        m_gamesWindow->hide();
        return;
    }
    m_gamesWindow->show();
    m_gamesWindow->raise();
    m_gamesWindow->activateWindow();
}

bool TForm1::boardToolTip(QHelpEvent* event) {
    // A blank looks the same whatever it stands for: the tooltip names its letter.
    const int col = board::squareAt(event->pos().x());
    const int row = board::squareAt(event->pos().y());
    // The two range tests come first because they guard the indexing of the board for a point
    // outside it.
    if (col >= 1 && row >= 1 && game::isBlankMark(m_state.SG2[col][row])) {
        QToolTip::showText(event->globalPos(),
                           QStringLiteral("Joker : %1").arg(m_state.SG[col][row]), Image1);
    } else {
        QToolTip::hideText();
        event->ignore();
    }
    return true;
}

} // namespace app
