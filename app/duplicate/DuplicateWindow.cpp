// The duplicate window: shows duplicate::Game and feeds it the player's moves.
#include "app/duplicate/DuplicateWindow.h"

#include "app/common/MissedCards.h"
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

namespace {

// Rounds up to the next whole second, so 0:00 shows only when no time is left: 1 ms gives 0:01 and
// 61 001 ms gives 1:02. Seconds are padded to two digits.
QString clockOf(qint64 ms) {
    const qint64 seconds = (ms + 999) / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

DuplicateWindow::LexiconFuture DuplicateWindow::buildLexicon(const QString& osFolder) {
    return GameWordList::build(osFolder);
}

// Builds the widgets, ties them to the move entry, lays them out, and only then connects the
// signals and starts watching the word list. m_records is made from m_dataFolder, so that member
// must be declared before it in the class.
DuplicateWindow::DuplicateWindow(LexiconFuture lexicon, const QString& dataFolder, QWidget* parent)
    : QWidget(parent, Qt::Window), m_list(std::move(lexicon)),
      m_dataFolder(dataFolder.isEmpty() ? coach::RecordStore::defaultDataFolder() : dataFolder),
      m_records(m_dataFolder) {
    setObjectName(QStringLiteral("DuplicateWindow"));
    setWindowTitle(QStringLiteral("Duplicate — liste du jeu"));
    // Closing the window hides it without destroying it, so the game in progress is still there
    // when it is shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_trainingChoice = QSettings().value(QStringLiteral("duplicate/training"), false).toBool();

    m_board = new BoardView(this);
    m_board->setObjectName(QStringLiteral("DuplicateBoard"));
    m_rack = new RackView(this);
    m_rack->setObjectName(QStringLiteral("DuplicateRack"));
    m_title = new QLabel(this);
    // The list's name, the reasons of the judge: shown as they are, never read as markup.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px;"));
    m_title->setWordWrap(true);
    m_clock = new QLabel(this);
    m_clock->setObjectName(QStringLiteral("DuplicateClock"));
    m_clock->setMinimumWidth(70);
    m_clock->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_moveField = new QLineEdit(this);
    m_moveField->setObjectName(QStringLiteral("DuplicateMove"));
    m_moveField->setPlaceholderText(QStringLiteral("SEMAINE H4  ou  sEMAINE 4H"));
    m_judgement = new QLabel(this);
    m_judgement->setTextFormat(Qt::PlainText);
    m_judgement->setObjectName(QStringLiteral("DuplicateJudgement"));
    m_judgement->setWordWrap(true);
    // Alt+V: a turn passed with nothing entered from the keyboard too, Enter alone giving none.
    m_submit = new QPushButton(QStringLiteral("&Valider"), this);
    m_submit->setObjectName(QStringLiteral("DuplicateSubmit"));
    m_next = new QPushButton(QStringLiteral("Tirage suivant"), this);
    m_newGame = new QPushButton(QStringLiteral("Nouvelle partie"), this);
    m_pause = new QPushButton(QStringLiteral("Pause"), this);
    m_pause->setObjectName(QStringLiteral("DuplicatePause"));
    m_pause->setToolTip(QStringLiteral("Arrêter la pendule (partie d'entraînement)"));
    // A click on one of these buttons leaves the keyboard focus where it was, on the board or in
    // the move field.
    for (QPushButton* b : {m_submit, m_next, m_newGame, m_pause})
        b->setFocusPolicy(Qt::NoFocus);

    m_ownBox = new QWidget(this);
    auto* ownLayout = new QHBoxLayout(m_ownBox);
    ownLayout->setContentsMargins(0, 0, 0, 0);
    ownLayout->addWidget(new QLabel(QStringLiteral("Tirage :"), m_ownBox));
    m_ownField = new QLineEdit(m_ownBox);
    m_ownField->setObjectName(QStringLiteral("DuplicateOwnDraw"));
    // A draw is seven tiles at most.
    m_ownField->setMaxLength(7);
    ownLayout->addWidget(m_ownField);
    auto* ownButton = new QPushButton(QStringLiteral("Tirer"), m_ownBox);
    ownLayout->addWidget(ownButton);
    m_ownLabel = new QLabel(m_ownBox);
    m_ownLabel->setTextFormat(Qt::PlainText);
    ownLayout->addWidget(m_ownLabel, 1);

    m_turnResult = new QLabel(this);
    m_turnResult->setObjectName(QStringLiteral("DuplicateTurnResult"));
    m_turnResult->setWordWrap(true);
    m_turnResult->setTextFormat(Qt::PlainText);
    // Room for four lines is kept from the start, so the list and sheet below do not jump when a
    // short text replaces a longer one.
    m_turnResult->setMinimumHeight(m_turnResult->fontMetrics().lineSpacing() * 4);
    m_turnResult->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_bestList = new QListWidget(this);
    m_bestList->setObjectName(QStringLiteral("DuplicateBest"));
    m_bestList->setFocusPolicy(Qt::NoFocus);
    m_bestList->setMaximumHeight(190);
    m_sheet = new DuplicateSheet(this);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("DuplicateSummary"));
    m_summary->setWordWrap(true);
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setStyleSheet(QStringLiteral("font-weight: bold;"));

    // The board, the rack, the field and the judgement label must exist by now, and the entry must
    // be attached before the drag is built on it. The drag asks entryOpen again at each use,
    // rather than holding a value fixed here.
    m_entry.attach(m_board, m_rack, m_moveField, m_judgement, entryGame());
    m_entry.setOtherField(m_ownField);
    m_drag = new TileDrag(this, m_board, m_rack, m_entry.entry(), [this] { return entryOpen(); });
    m_drag->movingTile()->setObjectName(QStringLiteral("DuplicateDragTile"));

    auto* left = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    top->addWidget(m_title, 1);
    top->addWidget(m_pause);
    top->addWidget(m_clock);
    left->addLayout(top);
    left->addWidget(m_board, 1);
    left->addWidget(m_rack);
    left->addWidget(m_ownBox);
    auto* entryRow = new QHBoxLayout;
    entryRow->addWidget(m_moveField, 1);
    entryRow->addWidget(m_submit);
    entryRow->addWidget(m_next);
    left->addLayout(entryRow);
    left->addWidget(m_judgement);

    auto* right = new QVBoxLayout;
    right->addWidget(m_turnResult);
    right->addWidget(m_bestList);
    right->addWidget(m_sheet, 1);
    right->addWidget(m_summary);
    m_joinClub = new QPushButton(QStringLiteral("Rejoindre une partie de club"), this);
    m_joinClub->setObjectName(QStringLiteral("DuplicateJoinClub"));
    m_joinClub->setFocusPolicy(Qt::NoFocus);
    auto* gameButtons = new QHBoxLayout;
    gameButtons->addStretch(1);
    gameButtons->addWidget(m_joinClub);
    gameButtons->addWidget(m_newGame);
    right->addLayout(gameButtons);

    // The sheet takes what its columns need to be read whole; the board, the rest.
    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addLayout(right, 0);
    resize(defaultSize());

    connect(m_board, &BoardView::squarePressed, this,
            [this](game::Square q) { m_entry.boardPressed(q, m_drag); });
    connect(m_drag, &TileDrag::changed, this,
            [this](TileDrag::Change change) { m_entry.dragged(change); });
    // textEdited comes from the player's typing only, not from setText, so text the program puts
    // in the field does not come back as an edit.
    connect(m_moveField, &QLineEdit::textEdited, this, [this] { m_entry.fieldEdited(); });
    // Enter has two uses: it goes on to the next draw during a review, and submits the move
    // otherwise.
    connect(m_moveField, &QLineEdit::returnPressed, this,
            [this] { m_reviewing ? nextDraw() : submitEntered(); });
    m_moveField->installEventFilter(this);
    m_ownField->installEventFilter(this);
    connect(m_submit, &QPushButton::clicked, this, &DuplicateWindow::submitEntered);
    connect(m_next, &QPushButton::clicked, this, &DuplicateWindow::nextDraw);
    connect(m_newGame, &QPushButton::clicked, this, &DuplicateWindow::askNewGame);
    connect(m_joinClub, &QPushButton::clicked, this, &DuplicateWindow::askJoinClub);
    connect(m_pause, &QPushButton::clicked, this, &DuplicateWindow::togglePause);
    // Ctrl+N: a new game from the keyboard, as the button.
    auto* newGameKey = new QShortcut(QKeySequence::New, this);
    // The shortcut is not tied to the button's state, so it must test for itself that a new game
    // may be started.
    connect(newGameKey, &QShortcut::activated, this, [this] {
        if (m_newGame->isEnabled())
            askNewGame();
    });
    m_newGame->setToolTip(QStringLiteral("Nouvelle partie (Ctrl+N)"));
    // Letters typed in lower case are accepted: the draw is offered in capitals.
    connect(ownButton, &QPushButton::clicked, this,
            [this] { offerOwnDraw(m_ownField->text().toUpper()); });
    connect(m_bestList, &QListWidget::currentRowChanged, this, &DuplicateWindow::showChosenBest);

    connect(&m_lexiconWatcher, &QFutureWatcherBase::finished, this, [this] {
        // The lexicon is stored before the waiting start runs, since that start may need it.
        // exchange empties m_pendingStart before the call, so the start runs once and may itself
        // leave a new one waiting.
        m_lexicon = m_list.lexicon().result();
        if (auto then = std::exchange(m_pendingStart, nullptr))
            then();
        showTurn();
    });
    // Set after the connection above, so the finished signal cannot be missed when the list is
    // already built.
    m_lexiconWatcher.setFuture(m_list.lexicon());
    showTurn();
}

// Writes a record still waiting, then cuts the watcher off from this window so that its slot
// cannot run during destruction, and blocks until the list's build has ended.
DuplicateWindow::~DuplicateWindow() {
    flushRecord();
    m_lexiconWatcher.disconnect(this);
    m_list.lexicon().waitForFinished();
}

// Blocks until the list is built, then does the work of the finished slot at once, since that
// signal needs the event loop to arrive. When it does arrive, m_pendingStart is already empty and
// the start does not run twice.
void DuplicateWindow::waitUntilReady() {
    m_list.lexicon().waitForFinished();
    if (!m_lexicon) {
        m_lexicon = m_list.lexicon().result();
        if (auto then = std::exchange(m_pendingStart, nullptr))
            then();
        showTurn();
    }
}

void DuplicateWindow::whenReady(std::function<void()> then) {
    // isFinished is tested first because result() would block on a build still running. The second
    // half covers a list already built whose finished signal has not yet been handled, so that
    // m_lexicon is still null.
    if (m_list.lexicon().isFinished() && (m_lexicon || m_list.lexicon().result())) {
        m_lexicon = m_list.lexicon().result();
        then();
    } else {
        // There is one place to wait: a second call before the list is ready replaces the first.
        m_pendingStart = std::move(then);
        showTurn();
    }
}

// The list is offered at once but taken only when no game is running, so a game keeps to the end
// the words it began with.
void DuplicateWindow::useWordList(LexiconFuture lexicon, const QString& name) {
    m_list.offer(std::move(lexicon), name);
    if (!m_game || m_game->phase() == duplicate::Game::Phase::Over)
        takeNextList();
}

void DuplicateWindow::takeNextList() {
    if (m_list.takeNext())
        listChanged();
}

void DuplicateWindow::listChanged() {
    // No game runs now: the finder of the next one takes the new graph once it is built.
    m_lexicon = nullptr;
    // Until the new build ends, m_lexicon stays null, so the title shows the loading text and
    // whenReady holds back any start. The same finished slot then serves the new list.
    m_lexiconWatcher.setFuture(m_list.lexicon());
    setWindowTitle(m_list.name().isEmpty()
                       ? QStringLiteral("Duplicate — liste du jeu")
                       : QStringLiteral("Duplicate — liste « %1 »").arg(m_list.name()));
    showTurn();
}

void DuplicateWindow::setTicks(duplicate::TickSource* ticks) {
    // The former source must be cut off first, or both would step the clock and time would run too
    // fast. The window's own source is released only when another one takes its place.
    if (m_tickConnection)
        disconnect(m_tickConnection);
    if (ticks != m_ownTicks.get())
        m_ownTicks.reset();
    // The clock stands still while the player looks at the top.
    m_tickConnection = connect(ticks, &duplicate::TickSource::ticked, this, [this](int ms) {
        // Ticks that come during a review or a pause are dropped, not saved up, so no time is owed
        // when play resumes.
        if (!m_reviewing && !m_paused)
            m_relay.step(ms);
    });
}

// Turns the game's events into the message beside the own-draw field, then opens the turn if one
// is ready. Where several events follow each other the last one counts: a rejection followed by a
// draw leaves no message.
void DuplicateWindow::handle(const QList<duplicate::Event>& events) {
    using Kind = duplicate::Event::Kind;
    for (const duplicate::Event& e : events) {
        if (e.kind == Kind::Refused)
            m_ownMessage = QStringLiteral("Tirage refusé : il doit garder les lettres restées "
                                          "du tirage précédent et se compléter à 7 avec les "
                                          "lettres qui restent.");
        else if (e.kind == Kind::Rejected)
            m_ownMessage = QStringLiteral("Rejet : %1 — pas assez de voyelles ou de "
                                          "consonnes, nouveau tirage.")
                               .arg(e.text);
        else if (e.kind == Kind::Draw)
            m_ownMessage.clear();
    }
    // Called from afterTurn, this is skipped because m_reviewing is set, even if the next draw is
    // already there. The turn opens later, when nextDraw clears the flag and calls handle with no
    // events.
    if (m_game && m_game->phase() == duplicate::Game::Phase::Thinking && !m_reviewing) {
        // The entry needs the new board and draw before the cursor is placed on it.
        m_entry.newTurn(m_game->board(), m_game->draw());
        // On the empty board the first word goes through the centre: the cursor waits there.
        if (m_game->board()[8][8] == u' ')
            m_entry.entry().click({8, 8});
        m_board->setFocus();
        // Kept for showChosenBest. As nothing here runs during a review, the copy remains that of
        // the turn just played for as long as its top is shown.
        m_boardBefore = m_game->board();
        m_blanksBefore = m_game->blanks();
        m_paused = false;
        findMovesAhead();
    }
    showTurn();
}

void DuplicateWindow::findMovesAhead() {
    // The moves of the draw are found while the player thinks, so the top comes at once.
    const int serial = m_game->positionSerial();
    // A position is searched once. afterTurn asks during the review, and handle asks again for the
    // same position when the turn opens.
    if (serial == m_aheadSerial)
        return;
    m_aheadSerial = serial;
    // Taken here, on the window's thread, so the worker never reads m_game while it changes.
    const move::Position position = m_game->position();
    auto* watcher = new QFutureWatcher<std::vector<finder::Play>>(this);
    // The game may have gone or changed by the time the search ends. The serial goes back with the
    // moves to say which position they belong to.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, serial] {
        if (m_game)
            m_game->provideMoves(serial, watcher->result());
        // Deleted later and not on the spot, because this code runs inside the watcher's own
        // signal.
        watcher->deleteLater();
    });
    // The worker holds its own copies of the lexicon pointer and the position, so listChanged can
    // clear m_lexicon without changing what the search uses.
    watcher->setFuture(QtConcurrent::run([lexicon = m_lexicon, position] {
        return finder::Finder(*lexicon).allMoves(position, move::Rules::club());
    }));
}

// Shows the result of a turn just played. The review flag, the best words and m_topWords must all
// be set before handle, because showTurn, at its end, reads them.
void DuplicateWindow::afterTurn(const QList<duplicate::Event>& events) {
    m_reviewing = true;
    m_entry.endTurn(m_game->board());
    // The turn's moves, one line a placed word.
    const std::vector<finder::Play>& plays = m_game->lastTurnMoves();
    m_bestWords = duplicate::foldBest(plays, 10);
    // Counted on a second fold without the limit of ten, so words tied for the top are counted
    // even when the list has no room for them. The moves come best first: with 30, 30, 28 the loop
    // stops at 28 and the count is 2.
    m_topWords = 0;
    if (!plays.empty())
        for (const duplicate::BestWord& w : duplicate::foldBest(plays, -1)) {
            if (w.move.points != plays.front().points)
                break;
            ++m_topWords;
        }
    showBestWords();
    // The turns, the lexicon and the time are copied now, so a search made later still concerns
    // this turn, the last in its copy, even if play has gone on.
    if (m_lexicon && !m_game->turns().isEmpty())
        addMissedCardsLater(this, m_dataFolder, m_list.name(),
                            [lexicon = m_lexicon, turns = m_game->turns(),
                             when = QDateTime::currentSecsSinceEpoch()] {
                                return learn::missedInDuplicate(turns, turns.size() - 1,
                                                                study::Searches(*lexicon), when);
                            });
    handle(events);
    // The top is shown first; then, once the window has painted it, the record is written and
    // the next draw's moves are looked for while the player reads the top.
    m_recordPending = true;
    // The pointer is kept only to be compared: if another game has replaced this one before the
    // timer fires, nothing is done.
    QTimer::singleShot(0, this, [this, game = m_game.get()] {
        if (game != m_game.get())
            return;
        flushRecord();
        // The game may already hold the next draw during the review. Searching it now leaves
        // handle nothing to start when the turn opens.
        if (m_game->phase() == duplicate::Game::Phase::Thinking)
            findMovesAhead();
    });
}

void DuplicateWindow::nextDraw() {
    if (!m_reviewing || !m_game)
        return;
    // The player may press Enter before the timer of afterTurn has fired, so the waiting record is
    // written here too.
    flushRecord();
    // The game over, its last top stays in view beside the summary.
    if (m_game->phase() == duplicate::Game::Phase::Over)
        return;
    // Must come before handle, which opens a turn only when no review is under way.
    m_reviewing = false;
    m_bestList->clear();
    m_bestWords.clear();
    handle({});
}

void DuplicateWindow::offerOwnDraw(const QString& tiles) {
    if (!m_game || m_reviewing)
        return;
    // The field is emptied whether or not the game accepts the draw. A refusal is explained by
    // handle in the label beside it.
    m_ownField->clear();
    const QList<duplicate::Event> events = m_game->offerDraw(tiles);
    // A game can end on a draw, with no turn played and so no afterTurn to save it: the record is
    // written here.
    if (m_game->phase() == duplicate::Game::Phase::Over)
        saveRecord();
    handle(events);
}

QString DuplicateWindow::clockText() const {
    return m_clock->text();
}

// Tests the conditions under which showTurn shows the button, so a call from elsewhere does
// nothing in a game that is not training, has no time limit or is not waiting for a move.
void DuplicateWindow::togglePause() {
    const bool thinking =
        m_game && !m_reviewing && m_game->phase() == duplicate::Game::Phase::Thinking;
    if (!m_training || !thinking || m_game->secondsPerMove() == 0)
        return;
    m_paused = !m_paused;
    showTurn();
}

void DuplicateWindow::refreshClock() {
    if (m_club)
        return refreshClubClock();
    // Blank during a review as well, though the phase may already be Thinking for the next draw.
    if (!m_game || m_game->phase() != duplicate::Game::Phase::Thinking || m_reviewing) {
        m_clock->clear();
        return;
    }
    // Zero seconds a move means no limit. The style is reset so the red of a timed game does not
    // stay on.
    if (m_game->secondsPerMove() == 0) {
        m_clock->setText(QStringLiteral("∞"));
        m_clock->setStyleSheet(QString());
        return;
    }
    // The bound is included: at exactly 30 000 ms the clock reads 0:30 and is already red.
    const qint64 left = m_game->msLeft();
    m_clock->setText(clockOf(left));
    // The last thirty seconds are marked.
    m_clock->setStyleSheet(left <= 30'000 ? QStringLiteral("color: #c00000; font-weight: bold; "
                                                           "font-size: 22px;")
                                          : QStringLiteral("font-size: 22px;"));
}

void DuplicateWindow::closeEvent(QCloseEvent* event) {
    // The last turn's record may still be waiting for its timer, so it is written before the
    // window closes.
    flushRecord();
    QWidget::closeEvent(event);
}

} // namespace app
