// The duplicate window: shows duplicate::Game and feeds it the player's moves.
#include "app/DuplicateWindow.h"

#include "coach/Record.h"
#include "duplicate/Tiles.h"
#include "game/LetterTable.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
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
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace app {

namespace {

// The same wording serves the list of best moves, the score sheet and the top line of the turn
// result, so a change here shows in all three.
QString moveText(const finder::Move& m) {
    return QStringLiteral("%1 %2").arg(m.word,
                                       duplicate::coordinateText(m.col, m.row, m.horizontal));
}

// Nothing given is a dash. A refused move is still written out, with a ✗ behind it, so the sheet
// shows what was tried although it scored 0.
QString answerText(const duplicate::Answer& a) {
    if (!a.given)
        return QStringLiteral("—");
    return a.word + QLatin1Char(' ') + a.coordinate + (a.legal ? QString() : QStringLiteral(" ✗"));
}

// The squares of a move and its tiles not on `board`.
void squaresOf(const finder::Move& m, const game::Board& board, QList<BoardView::Tile>& tiles,
               QList<game::Square>& squares) {
    // Both lists are appended to, not cleared, so the caller passes empty ones. `squares` gets the
    // whole word, while `tiles` gets only the letters whose square is a space on `board`. The
    // outcome therefore depends on whether the board from before or after the move is passed in.
    const game::Direction d =
        m.horizontal ? game::Direction::horizontal() : game::Direction::vertical();
    // Places along the word count from 1, letters of the string from 0, hence the `p - 1` below:
    // for a seven-letter word p runs from 1 to 7 and reads letters 0 to 6.
    for (int p = 1; p <= m.word.size(); ++p) {
        const game::Square q = d.position({m.col, m.row}, p);
        squares << q;
        if (board[q.col][q.row] == u' ') {
            const QChar c = m.word.at(p - 1);
            // A lower-case letter in the word stands for a blank. The tile carries the capital for
            // drawing and keeps the blank as a flag.
            tiles << BoardView::Tile{q, c.toUpper(), c.isLower()};
        }
    }
}

// Rounds up to the whole second, so 0:00 appears only when no time is left: 1 ms gives 0:01,
// 59,001 ms gives 1:00 and 61,500 ms gives 1:02.
QString clockOf(qint64 ms) {
    const qint64 seconds = (ms + 999) / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

// ---- The rack ----

RackView::RackView(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumHeight(48);
}

void RackView::setTiles(const QString& tiles) {
    m_tiles = tiles;
    update();
}

// Seven square places, centred, as large as the height less 8 and a seventh of the width less 16
// allow. At 400 by 48 the side is min(40, 54.9) = 40 and the left edge (400 - 280) / 2 = 60, so
// tile 2 starts at x = 140, y = 4. The index isn't checked: places past 6 would lie outside the
// wooden rack.
QRectF RackView::tileRect(int index) const {
    const double side = std::min(height() - 8.0, (width() - 16.0) / 7);
    const double left = (width() - 7 * side) / 2;
    return {left + index * side, (height() - side) / 2, side, side};
}

// Looks only at the tiles held, not at the seven places, so a press on an empty place gives -1 and
// starts no drag.
int RackView::tileAt(QPointF point) const {
    for (int i = 0; i < m_tiles.size(); ++i)
        if (tileRect(i).contains(point))
            return i;
    return -1;
}

void RackView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The rack is drawn from place 0 to place 6 whatever the number of tiles, so it keeps its size
    // as tiles leave it.
    const QRectF all = tileRect(0).united(tileRect(6)).adjusted(-4, -3, 4, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 98, 52));
    p.drawRoundedRect(all, 6, 6);
    for (int i = 0; i < m_tiles.size(); ++i) {
        const QChar t = m_tiles.at(i);
        // A blank is the character `?` in the rack string, and has no letter until it is laid.
        paintTile(p, tileRect(i), t, t == u'?');
    }
}

// A press only reports which tile it hit. The window keeps the index until the release, when it
// decides what the drag meant.
void RackView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        if (const int i = tileAt(event->position()); i >= 0)
            emit tilePressed(i);
}

// Qt sends the release to the widget that was pressed, even if the pointer is over the board by
// then. Global coordinates let the window map the point into whichever widget lies under it.
void RackView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit releasedAt(mapToGlobal(event->position()));
}

// Mouse tracking is not turned on here, so moves arrive only while a button is held, that is,
// during a drag.
void RackView::mouseMoveEvent(QMouseEvent* event) {
    emit movedTo(mapToGlobal(event->position()));
}

// ---- The window ----

namespace {

// The record names the list its game is played with.
duplicate::Record withList(duplicate::Record record, const QString& list) {
    record.wordList = list;
    return record;
}

} // namespace

// Reads the list on a pool thread, with its own copy of the folder name. The pointer may come out
// null, which the window shows as an unreadable list, so the result has to be tested before use.
DuplicateWindow::LexiconFuture DuplicateWindow::buildLexicon(const QString& osFolder) {
    return QtConcurrent::run([osFolder] {
        return std::shared_ptr<const dict::Lexicon>(dict::Lexicon::fromFolder(osFolder));
    });
}

// The future may still be running: the window opens at once, shows that the list is loading and
// fills in when the watcher reports the end. An empty data folder selects the default one.
DuplicateWindow::DuplicateWindow(LexiconFuture lexicon, const QString& dataFolder, QWidget* parent)
    : QWidget(parent, Qt::Window), m_lexiconFuture(std::move(lexicon)),
      m_records(dataFolder.isEmpty() ? coach::RecordStore::defaultDataFolder() : dataFolder) {
    setObjectName(QStringLiteral("DuplicateWindow"));
    setWindowTitle(QStringLiteral("Duplicate — liste du jeu"));
    // Closing only hides the window, and the object with its game lives on. This is why closeEvent
    // has to write a waiting record itself rather than leave it to the destructor.
    setAttribute(Qt::WA_DeleteOnClose, false);

    m_board = new BoardView(this);
    m_board->setObjectName(QStringLiteral("DuplicateBoard"));
    m_rack = new RackView(this);
    m_rack->setObjectName(QStringLiteral("DuplicateRack"));
    m_title = new QLabel(this);
    m_title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px;"));
    m_clock = new QLabel(this);
    m_clock->setObjectName(QStringLiteral("DuplicateClock"));
    m_clock->setMinimumWidth(70);
    m_clock->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_moveField = new QLineEdit(this);
    m_moveField->setObjectName(QStringLiteral("DuplicateMove"));
    m_moveField->setPlaceholderText(QStringLiteral("SEMAINE H4  ou  sEMAINE 4H"));
    m_judgement = new QLabel(this);
    m_judgement->setObjectName(QStringLiteral("DuplicateJudgement"));
    m_judgement->setWordWrap(true);
    m_submit = new QPushButton(QStringLiteral("Valider"), this);
    m_next = new QPushButton(QStringLiteral("Tirage suivant"), this);
    m_newGame = new QPushButton(QStringLiteral("Nouvelle partie"), this);
    // A click on these buttons leaves the keyboard focus where it was, so letters typed afterwards
    // still reach the board or the field.
    for (QPushButton* b : {m_submit, m_next, m_newGame})
        b->setFocusPolicy(Qt::NoFocus);

    m_ownBox = new QWidget(this);
    auto* ownLayout = new QHBoxLayout(m_ownBox);
    ownLayout->setContentsMargins(0, 0, 0, 0);
    ownLayout->addWidget(new QLabel(QStringLiteral("Tirage :"), m_ownBox));
    m_ownField = new QLineEdit(m_ownBox);
    m_ownField->setObjectName(QStringLiteral("DuplicateOwnDraw"));
    m_ownField->setMaxLength(7);
    ownLayout->addWidget(m_ownField);
    auto* ownButton = new QPushButton(QStringLiteral("Tirer"), m_ownBox);
    ownLayout->addWidget(ownButton);
    m_ownLabel = new QLabel(m_ownBox);
    ownLayout->addWidget(m_ownLabel, 1);

    m_turnResult = new QLabel(this);
    m_turnResult->setObjectName(QStringLiteral("DuplicateTurnResult"));
    m_turnResult->setWordWrap(true);
    // Plain text, so that words and messages put in here are never read as markup.
    m_turnResult->setTextFormat(Qt::PlainText);
    // Room for four lines is held from the start, so the panes below don't jump as the text grows
    // from one line to three or so.
    m_turnResult->setMinimumHeight(m_turnResult->fontMetrics().lineSpacing() * 4);
    m_turnResult->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_bestList = new QListWidget(this);
    m_bestList->setObjectName(QStringLiteral("DuplicateBest"));
    m_bestList->setFocusPolicy(Qt::NoFocus);
    m_bestList->setMaximumHeight(190);
    m_sheet = new QTableWidget(0, 9, this);
    m_sheet->setObjectName(QStringLiteral("DuplicateSheet"));
    m_sheet->setHorizontalHeaderLabels(
        {QStringLiteral("Tour"), QStringLiteral("Tirage"), QStringLiteral("Top"),
         QStringLiteral("Pts"), QStringLiteral("Vous"), QStringLiteral("Pts"),
         QStringLiteral("Total"), QStringLiteral("Tops"), QStringLiteral("Rejets")});
    m_sheet->horizontalHeaderItem(4)->setToolTip(QStringLiteral("Votre coup"));
    m_sheet->verticalHeader()->hide();
    m_sheet->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_sheet->setFocusPolicy(Qt::NoFocus);
    // The sheet fits its width: the figures and the draw take what they need, the moves share
    // the rest (elided, whole on hover).
    QHeaderView* header = m_sheet->horizontalHeader();
    header->setMinimumSectionSize(24);
    // The mode for the whole header comes first, then the exceptions for columns 2, 4 and 8. The
    // other way round, this call would undo them.
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    for (const int c : {2, 4, 8})
        header->setSectionResizeMode(c, QHeaderView::Stretch);
    m_sheet->setTextElideMode(Qt::ElideRight);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("DuplicateSummary"));
    m_summary->setWordWrap(true);
    m_summary->setTextFormat(Qt::PlainText);

    // The label is in no layout: dragMoved places it by hand above the other widgets. It lets
    // mouse events through, so it never gets between the pointer and the board or rack.
    m_dragTile = new QLabel(this);
    m_dragTile->setObjectName(QStringLiteral("DuplicateDragTile"));
    m_dragTile->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_dragTile->hide();

    auto* left = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    top->addWidget(m_title, 1);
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
    right->addWidget(m_newGame, 0, Qt::AlignRight);

    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 3);
    all->addLayout(right, 2);
    resize(1000, 700);

    connect(m_board, &BoardView::squarePressed, this, &DuplicateWindow::boardPressed);
    connect(m_board, &BoardView::releasedAt, this, &DuplicateWindow::boardReleased);
    // Only the index is remembered. Nothing moves until rackReleased reads it and sets it back to
    // -1.
    connect(m_rack, &RackView::tilePressed, this, [this](int i) { m_drag.rackIndex = i; });
    connect(m_rack, &RackView::releasedAt, this, &DuplicateWindow::rackReleased);
    connect(m_rack, &RackView::movedTo, this, &DuplicateWindow::dragMoved);
    connect(m_board, &BoardView::movedTo, this, &DuplicateWindow::dragMoved);
    // textEdited is emitted for the player's typing only, not for setText. refreshEntry can
    // therefore write the laid move into this field without coming back here and wiping the tiles.
    connect(m_moveField, &QLineEdit::textEdited, this, [this] {
        // A move typed in words replaces the tiles laid on the board.
        m_entry.clear();
        m_blankNext = false;
        m_fieldDriven = true;
        refreshEntry();
    });
    connect(m_moveField, &QLineEdit::returnPressed, this,
            [this] { m_reviewing ? nextDraw() : submitEntered(); });
    // With the filter on both fields, eventFilter sees Enter before the field does.
    m_moveField->installEventFilter(this);
    m_ownField->installEventFilter(this);
    connect(m_submit, &QPushButton::clicked, this, &DuplicateWindow::submitEntered);
    connect(m_next, &QPushButton::clicked, this, &DuplicateWindow::nextDraw);
    connect(m_newGame, &QPushButton::clicked, this, &DuplicateWindow::askNewGame);
    // Draws are handed over in capitals, here and in enterPressed, so the player may type them in
    // either case.
    connect(ownButton, &QPushButton::clicked, this,
            [this] { offerOwnDraw(m_ownField->text().toUpper()); });
    // Clearing the list also reports a change, to row -1, which showChosenBest ignores.
    connect(m_bestList, &QListWidget::currentRowChanged, this, &DuplicateWindow::showChosenBest);

    // The waiting start is taken out of the member before it runs, so it runs once, even if
    // waitUntilReady got there first. It runs with a null list too and has to test for that
    // itself.
    connect(&m_lexiconWatcher, &QFutureWatcherBase::finished, this, [this] {
        m_lexicon = m_lexiconFuture.result();
        if (auto then = std::exchange(m_pendingStart, nullptr))
            then();
        showTurn();
    });
    // Set after the connection above, so that the end of a build that is already finished cannot
    // be missed.
    m_lexiconWatcher.setFuture(m_lexiconFuture);
    showTurn();
}

// The record goes first, while game, name and lock are still there. The watcher is then cut off so
// that no late signal enters a half-destroyed window, and the wait keeps the build from running on
// after it. Destroying the window early may thus block until the list is read.
DuplicateWindow::~DuplicateWindow() {
    flushRecord();
    m_lexiconWatcher.disconnect(this);
    m_lexiconFuture.waitForFinished();
}

// Blocks until the list is built. The watcher's signal comes through the event loop and so has not
// been handled yet at this point, hence the same steps are done here. When it does come, the
// waiting start is already gone and isn't run again.
void DuplicateWindow::waitUntilReady() {
    m_lexiconFuture.waitForFinished();
    if (!m_lexicon) {
        m_lexicon = m_lexiconFuture.result();
        if (auto then = std::exchange(m_pendingStart, nullptr))
            then();
        showTurn();
    }
}

// Runs `then` at once if the list is there, otherwise keeps it for the watcher. Only one start can
// wait: a later call replaces the earlier one. isFinished is tested first because result() would
// block on a build still running. If the finished list is null, `then` stays waiting and the
// window shows that the list can't be read.
void DuplicateWindow::whenReady(std::function<void()> then) {
    if (m_lexiconFuture.isFinished() && (m_lexicon || m_lexiconFuture.result())) {
        m_lexicon = m_lexiconFuture.result();
        then();
    } else {
        m_pendingStart = std::move(then);
        showTurn();
    }
}

// A game in play keeps the list it began with. The new one waits in m_nextList until there is no
// game, the game is over or another one is started, and a second call before then replaces the
// first.
void DuplicateWindow::useWordList(LexiconFuture lexicon, const QString& name) {
    m_nextList.emplace(std::move(lexicon), name);
    if (!m_game || m_game->phase() == duplicate::Game::Phase::Over)
        takeNextList();
}

void DuplicateWindow::takeNextList() {
    if (!m_nextList)
        return;
    m_lexiconFuture = std::move(m_nextList->first);
    m_listName = m_nextList->second;
    m_nextList.reset();
    // No game runs now: the finder of the next one takes the new graph once it is built.
    m_lexicon = nullptr;
    // The same watcher now follows the new build, and its handler from the constructor fills
    // m_lexicon and runs a waiting start.
    m_lexiconWatcher.setFuture(m_lexiconFuture);
    setWindowTitle(m_listName.isEmpty()
                       ? QStringLiteral("Duplicate — liste du jeu")
                       : QStringLiteral("Duplicate — liste « %1 »").arg(m_listName));
    showTurn();
}

void DuplicateWindow::setTicks(duplicate::TickSource* ticks) {
    // One source at a time: with the old connection left in place, both would move the clock on.
    if (m_tickConnection)
        disconnect(m_tickConnection);
    // The window's own timer is dropped once another source takes over, but kept when it is the
    // very source passed in, as makeGame does.
    if (ticks != m_ownTicks.get())
        m_ownTicks.reset();
    // The clock stands still while the player looks at the top.
    m_tickConnection = connect(ticks, &duplicate::TickSource::ticked, this, [this](int ms) {
        if (!m_reviewing)
            m_relay.step(ms);
    });
}

void DuplicateWindow::startNumbered(std::uint32_t number, int minutes) {
    // The choice of start is wrapped in a function, since it may have to wait for the word list
    // before there is a game to call it on.
    begin([number](duplicate::Game& g) { return g.startNumbered(number); }, minutes);
}

void DuplicateWindow::startOwn(int minutes) {
    begin([](duplicate::Game& g) { return g.startOwn(); }, minutes);
}

// Clears the ground for a new or resumed game. The order matters: a waiting record is written
// while the old game, its name and its lock are still in place, and only then are they given up.
// The caller must have a word list and must set the record name and lock afterwards.
void DuplicateWindow::makeGame(int minutes) {
    flushRecord();
    m_recordLock.release();
    m_recordName.clear();
    // Replacing the pointer destroys the old game, and its signal connections go with it.
    m_game = std::make_unique<duplicate::Game>(m_lexicon);
    // A source set earlier through setTicks stays in use from game to game. Only without one does
    // the window make its own timer.
    if (!m_tickConnection) {
        m_ownTicks = std::make_unique<duplicate::TimerTicks>();
        setTicks(m_ownTicks.get());
    }
    // The game hears time only through m_relay, which setTicks feeds and holds still during the
    // review. Minutes become seconds here, 3 giving 180, and 0 means no limit.
    m_game->setClock(&m_relay, minutes * 60);
    connect(m_game.get(), &duplicate::Game::clockChanged, this, &DuplicateWindow::refreshClock);
    // Running out of time ends a turn by the same path as submitting a move.
    connect(m_game.get(), &duplicate::Game::timedOut, this, &DuplicateWindow::afterTurn);
    m_minutes = minutes;
    m_reviewing = false;
    // Forgets the position last searched, so that findMovesAhead does not take the first one of
    // this game for one already done.
    m_aheadSerial = -1;
    m_bestList->clear();
    m_turnResult->clear();
    m_summary->clear();
    m_ownMessage.clear();
    m_recordError.clear();
}

void DuplicateWindow::begin(std::function<QList<duplicate::Event>(duplicate::Game&)> start,
                            int minutes) {
    // A waiting list is taken before whenReady, so the new game already waits for that list rather
    // than starting with the previous one.
    takeNextList();
    whenReady([this, start, minutes] {
        // The watcher runs waiting starts even when the list came out null. The old game then
        // stays as it was.
        if (!m_lexicon)
            return;
        makeGame(minutes);
        m_started = QDateTime::currentDateTime();
        // Name and lock come before the first event is handled. No file is written yet: saveRecord
        // waits for a first finished turn.
        m_recordName = m_records.newFileName(m_started);
        // A new name is nobody else's; where no lock can be made the game is still played.
        m_recordLock.take(m_records.pathOf(m_recordName));
        handle(start(*m_game));
    });
}

// Returns true if the recorded game is now in play. Otherwise there is no game at all, a message
// is on its way and the dialog for a new game follows it. Unlike begin, this may block until the
// word list is built.
bool DuplicateWindow::resumeRecord(const duplicate::RecordFolder::Loaded& loaded) {
    takeNextList();
    if (!m_lexiconFuture.isFinished())
        waitUntilReady();
    m_lexicon = m_lexiconFuture.result();
    if (!m_lexicon)
        return false;
    // The current game is given up here, before it is known whether the recorded one can go on.
    makeGame(loaded.record.minutes);
    const QString path = m_records.pathOf(loaded.fileName);
    QString why;
    const files::FileLock::Result lock = m_recordLock.take(path, &why);
    // The record is replayed only by the holder of its lock, so two windows can't write the same
    // file. An empty `why` after both steps counts as success.
    if (lock == files::FileLock::Result::Owned)
        why = duplicate::resume(*m_game, loaded.record);
    if (why.isEmpty()) {
        // Start time and file name come from the record, so later turns go on in the same file
        // instead of opening a new one.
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

// Shows a warning and returns at once, for open() does not wait. `then` runs however the box is
// closed, by button or by Escape, and the box deletes itself.
void DuplicateWindow::inform(const QString& name, const QString& text,
                             std::function<void()> then) {
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Duplicate"), text,
                                QMessageBox::Ok, this);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, this, [then = std::move(then)](int) { then(); });
    box->open();
}

// Sorts the last record into four cases: none, so a new game is asked for directly; unreadable, or
// open elsewhere, so a message comes first; and otherwise the question whether to resume. The
// cases return one by one, so only one box opens.
void DuplicateWindow::offerResumeOrNew() {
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
        // The probe lives only inside this block and is gone before the question is put.
        // resumeRecord takes the lock itself, and can still find the game open elsewhere if that
        // happened while the player was deciding.
        files::FileLock probe;
        if (probe.take(m_records.pathOf(unfinished->fileName)) ==
            files::FileLock::Result::Elsewhere)
            return inform(QStringLiteral("DuplicateOpenElsewhere"),
                          QStringLiteral("Votre partie duplicate en cours est ouverte dans une "
                                         "autre fenêtre de Brivane : elle ne peut être jouée "
                                         "que là.\nUne nouvelle partie commence ici."),
                          [this] { askNewGame(); });
    }
    // The number 0 marks a game with the player's own draws. The turn named is the one to be
    // played next: with 5 turns recorded the game stopped at turn 6.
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
    // The loaded record is captured as a copy, since the local one is gone by the time the player
    // answers. Closing the box without a choice counts as a new game, like No.
    connect(box, &QMessageBox::finished, this, [this, loaded = *unfinished](int answer) {
        if (answer == QMessageBox::Yes)
            whenReady([this, loaded] { resumeRecord(loaded); });
        else
            askNewGame();
    });
    box->open();
}

// A game without a finished turn leaves no file behind, so there is nothing to resume from it.
void DuplicateWindow::saveRecord() {
    if (!m_game || m_game->turns().isEmpty())
        return;
    // The result is kept as text: empty when there is nothing to report, otherwise shown under the
    // summary by the next showTurn.
    m_recordError = m_records.save(
        m_recordName, withList(duplicate::recordOf(*m_game, m_started, m_minutes), m_listName));
    if (m_game->phase() == duplicate::Game::Phase::Over)
        emit gameFinished(m_recordName, duplicate::sharePercent(m_game->score(), m_game->topSum()));
}

void DuplicateWindow::askNewGame() {
    // While the dialog is up a second request only brings it forward, so two dialogs can't each
    // start a game.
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
    // Numbers begin at 1, as 0 in a record stands for the player's own draws. The upper end is the
    // largest int, which is what a spin box holds.
    number->setRange(1, 2147483647);
    number->setValue(settings.value(QStringLiteral("duplicate/number"), 1).toInt());
    auto* random = new QPushButton(QStringLiteral("Au hasard"), dialog);
    // Buttons in a dialog are auto-default in Qt: with the focus on this one, Enter would draw
    // another number instead of accepting.
    random->setAutoDefault(false);
    connect(random, &QPushButton::clicked, dialog, [number, numbered] {
        // The upper bound of bounded() is excluded, so the number lies between 1 and 2147483646,
        // within the range of the field.
        number->setValue(int(QRandomGenerator::global()->bounded(1, 2147483647)));
        numbered->setChecked(true);
    });
    auto* time = new QComboBox(dialog);
    time->addItem(QStringLiteral("Sans limite"), 0);
    for (int m = 1; m <= 5; ++m)
        time->addItem(QStringLiteral("%1 min").arg(m), m);
    // Item 0 is no limit and item m is m minutes, so the saved minutes serve directly as the
    // index. The clamp keeps a stray setting in the list: 12 becomes 5 and -1 becomes 0. Adding
    // other times would break this match.
    time->setCurrentIndex(
        std::clamp(settings.value(QStringLiteral("duplicate/minutes"), 3).toInt(), 0, 5));
    (settings.value(QStringLiteral("duplicate/own"), false).toBool() ? own : numbered)
        ->setChecked(true);
    // French on this dialog's own buttons, not Qt's standard ones (which a language change
    // would turn back to Qt's texts): no translator for the whole application, whose other
    // windows keep theirs.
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
    grid->addWidget(buttons, 3, 0, 1, 3);
    // Settings are written on OK only, so cancelling leaves the last choices alone. The fields can
    // still be read here, since a dialog set to delete on close is deleted later, from the event
    // loop.
    connect(dialog, &QDialog::accepted, this, [this, number, time, own] {
        const int minutes = time->currentData().toInt();
        QSettings settings;
        settings.setValue(QStringLiteral("duplicate/number"), number->value());
        settings.setValue(QStringLiteral("duplicate/minutes"), minutes);
        settings.setValue(QStringLiteral("duplicate/own"), own->isChecked());
        if (own->isChecked())
            startOwn(minutes);
        else
            startNumbered(std::uint32_t(number->value()), minutes);
    });
    dialog->open();
}

// Turns what the game reports into the message beside the draw field, then, if a move is now to be
// found, prepares the entry for it and repaints. With an empty list it does only the second part,
// as after a resume or at the next draw.
void DuplicateWindow::handle(const QList<duplicate::Event>& events) {
    using Kind = duplicate::Event::Kind;
    // The last event that matters wins: a rejected draw followed by an accepted one in the same
    // list leaves no message, while a refusal with no draw after it stays visible.
    for (const duplicate::Event& e : events) {
        if (e.kind == Kind::Refused)
            m_ownMessage = QStringLiteral("Tirage refusé : il doit garder les lettres restées "
                                          "du tirage précédent et se compléter à 7 avec les "
                                          "lettres qui restent.");
        else if (e.kind == Kind::Rejected)
            m_ownMessage = QStringLiteral("Tirage %1 rejeté : pas assez de voyelles ou de "
                                          "consonnes.")
                               .arg(e.text);
        else if (e.kind == Kind::Draw)
            m_ownMessage.clear();
    }
    // During the review the game may already be thinking on the next draw. Without the test of
    // m_reviewing, that draw would be laid out before the player had seen the top.
    if (m_game && m_game->phase() == duplicate::Game::Phase::Thinking && !m_reviewing) {
        m_entry.reset(m_game->board(), m_game->draw());
        // On the empty board the first word goes through the centre: the cursor waits there.
        if (m_game->board()[8][8] == u' ')
            m_entry.click({8, 8});
        // With the focus on the board, keys it does not use itself pass up to keyPressEvent of the
        // window.
        m_board->setFocus();
        // Kept because the game moves on once the turn is played, while showChosenBest still needs
        // the position the turn started from.
        m_boardBefore = m_game->board();
        m_blanksBefore = m_game->blanks();
        m_blankNext = false;
        m_fieldDriven = false;
        m_moveField->clear();
        findMovesAhead();
    }
    showTurn();
}

void DuplicateWindow::findMovesAhead() {
    // The moves of the draw are found while the player thinks, so the top comes at once.
    const int serial = m_game->positionSerial();
    // The search for a draw may be asked for twice, first from afterTurn during the review and
    // again when the draw is shown. The second request ends here.
    if (serial == m_aheadSerial)
        return;
    m_aheadSerial = serial;
    // Copied before the thread starts, so the search never reads the game while the player changes
    // it.
    const move::Position position = m_game->position();
    auto* watcher = new QFutureWatcher<std::vector<finder::Play>>(this);
    // The serial travels with the result to tell the game which position the moves belong to. The
    // player may have submitted meanwhile.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, serial] {
        if (m_game)
            m_game->provideMoves(serial, watcher->result());
        watcher->deleteLater();
    });
    // The task holds its own share of the word list, so a change of list during the search cannot
    // pull it away.
    watcher->setFuture(QtConcurrent::run([lexicon = m_lexicon, position] {
        return finder::Finder(*lexicon).allMoves(position, move::Rules::club());
    }));
}

void DuplicateWindow::submitEntered() {
    if (!m_game || m_reviewing || m_game->phase() != duplicate::Game::Phase::Thinking)
        return;
    // "SEMAINE H4" gives the word and the coordinate. Spare spaces vanish and further parts are
    // ignored. With the word alone, value(1) is an empty string rather than an index out of range.
    const QStringList parts =
        m_moveField->text().simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QList<duplicate::Event> events;
    if (parts.isEmpty())
        events = m_game->submitNothing();
    else
        events = m_game->submit(parts.value(0), parts.value(1));
    afterTurn(events);
}

// Both ways out of a turn, a submitted move and the end of the time, come through here and open
// the review.
void DuplicateWindow::afterTurn(const QList<duplicate::Event>& events) {
    // Set before handle runs, which would otherwise set up the next draw at once and skip the
    // review.
    m_reviewing = true;
    // The entry gets an empty rack, so no tile of the finished turn can be picked up or moved
    // during the review.
    m_entry.reset(m_game->board(), QString());
    m_blankNext = false;
    m_moveField->clear();
    m_bestList->clear();
    if (!m_game->turns().isEmpty())
        for (const finder::Move& m : m_game->turns().back().best)
            m_bestList->addItem(QStringLiteral("%1  %2").arg(m.points, 4).arg(moveText(m)));
    handle(events);
    // The top is shown first; then, once the window has painted it, the record is written and
    // the next draw's moves are looked for while the player reads the top.
    m_recordPending = true;
    // The old game's address is only compared, never followed: if a new game replaced it before
    // the timer fired, makeGame has already written the record and there is nothing left to do.
    QTimer::singleShot(0, this, [this, game = m_game.get()] {
        if (game != m_game.get())
            return;
        flushRecord();
        // With the player's own draws the game now waits for tiles, and after the last turn it is
        // over. In neither case is there a position to search.
        if (m_game->phase() == duplicate::Game::Phase::Thinking)
            findMovesAhead();
    });
}

// The flag is cleared as it is read, so a turn is written once although the timer, the next draw,
// a new game, closing and the destructor may each ask for it. A new way of leaving a turn has to
// call this as well.
void DuplicateWindow::flushRecord() {
    if (std::exchange(m_recordPending, false))
        saveRecord();
}

// Ends the review. The flag falls before handle({}), which prepares the entry only when no review
// is on. After the last turn the same call leads to the summary instead.
void DuplicateWindow::nextDraw() {
    if (!m_reviewing || !m_game)
        return;
    flushRecord();
    m_reviewing = false;
    m_bestList->clear();
    handle({});
}

void DuplicateWindow::offerOwnDraw(const QString& tiles) {
    if (!m_game || m_reviewing)
        return;
    m_ownField->clear();
    const QList<duplicate::Event> events = m_game->offerDraw(tiles);
    // A game can also end at the draw, without a move and so without afterTurn. It is saved
    // directly here, and before handle, so that an error in writing shows at once.
    if (m_game->phase() == duplicate::Game::Phase::Over)
        saveRecord();
    handle(events);
}

QString DuplicateWindow::judgementText() const {
    return m_judgement->text();
}

QString DuplicateWindow::clockText() const {
    return m_clock->text();
}

QString DuplicateWindow::summaryText() const {
    return m_summary->text();
}

QString DuplicateWindow::turnText() const {
    return m_turnResult->text();
}

void DuplicateWindow::refreshClock() {
    // Outside the player's thinking time the clock is blank, not stopped at its last figure.
    if (!m_game || m_game->phase() != duplicate::Game::Phase::Thinking || m_reviewing) {
        m_clock->clear();
        return;
    }
    if (m_game->secondsPerMove() == 0) {
        m_clock->setText(QStringLiteral("∞"));
        m_clock->setStyleSheet(QString());
        return;
    }
    const qint64 left = m_game->msLeft();
    // Since clockOf rounds up, the change of colour falls together with the figure: 30,001 ms
    // still reads 0:31 in plain style, 30,000 ms reads 0:30 in red.
    m_clock->setText(clockOf(left));
    // The last thirty seconds are marked.
    m_clock->setStyleSheet(left <= 30'000 ? QStringLiteral("color: #c00000; font-weight: bold; "
                                                           "font-size: 22px;")
                                          : QStringLiteral("font-size: 22px;"));
}

// Brings board, rack, field and judgement into line with the entry. The move has one source at a
// time: while m_fieldDriven is false the laid tiles lead and the field is written from them, and
// while it is true the field leads and is left alone. Whoever changes the entry must set that flag
// first, then call this.
void DuplicateWindow::refreshEntry() {
    if (!m_game || m_game->phase() != duplicate::Game::Phase::Thinking || m_reviewing) {
        m_judgement->clear();
        m_board->setPending({});
        m_board->setCursor(std::nullopt, true);
        return;
    }
    QList<BoardView::Tile> pending;
    for (const duplicate::LaidTile& t : m_entry.laid())
        pending << BoardView::Tile{t.square, t.letter, t.blank};
    // A blank still waiting for its letter is not part of the entry yet. It is shown as a `?` on
    // the cursor's square.
    if (m_blankNext && m_entry.hasCursor())
        pending << BoardView::Tile{m_entry.cursor(), QLatin1Char('?'), true};
    m_board->setPending(pending);
    m_board->setCursor(m_entry.hasCursor() ? std::optional(m_entry.cursor()) : std::nullopt,
                       m_entry.horizontal());
    QString left = m_entry.rackLeft();
    m_rack->setTiles(left);

    if (!m_fieldDriven) {
        QString why;
        const auto candidate = m_entry.candidate(&why);
        // Written with setText, which does not emit textEdited, so the laid tiles stay in the
        // lead.
        m_moveField->setText(candidate ? duplicate::writtenMove(*candidate) : QString());
        if (!candidate) {
            m_judgement->setText(why);
            m_judgement->setStyleSheet(QStringLiteral("color: #555555;"));
            // The game is told of the entry on each path from here on, an empty one included, so
            // it never holds on to a move the player has since taken apart.
            m_game->setEntry({}, {});
            return;
        }
    }
    // Split just as submitEntered does it, so the points shown are for the very move that Enter
    // would hand in.
    const QStringList parts =
        m_moveField->text().simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.isEmpty()) {
        m_judgement->setText(QStringLiteral("Posez des lettres ou tapez un coup."));
        m_judgement->setStyleSheet(QStringLiteral("color: #555555;"));
        m_game->setEntry({}, {});
        return;
    }
    const duplicate::Judgement j = m_game->judge(parts.value(0), parts.value(1));
    m_game->setEntry(parts.value(0), parts.value(1));
    if (j.legal) {
        m_judgement->setText(QStringLiteral("%1 points").arg(j.points));
        m_judgement->setStyleSheet(QStringLiteral("color: #006000; font-weight: bold;"));
    } else {
        m_judgement->setText(j.reason);
        m_judgement->setStyleSheet(QStringLiteral("color: #a00000;"));
    }
}

// Builds the table afresh from the turns on each call, so the running totals can't drift. With
// answers of 20, a refused 30 and 18 against tops of 24, 40 and 18, Total reads 20, 20, 38 and
// Tops reads 24, 64, 82.
void DuplicateWindow::refreshSheet() {
    if (!m_game) {
        m_sheet->setRowCount(0);
        return;
    }
    const QList<duplicate::Turn>& turns = m_game->turns();
    m_sheet->setRowCount(int(turns.size()));
    int score = 0;
    int tops = 0;
    for (int r = 0; r < turns.size(); ++r) {
        const duplicate::Turn& t = turns.at(r);
        score += t.answer.legal ? t.answer.points : 0;
        tops += t.hasTop ? t.top.points : 0;
        const QStringList cells = {
            QString::number(t.number),
            t.draw,
            t.hasTop ? moveText(t.top) : QStringLiteral("—"),
            t.hasTop ? QString::number(t.top.points) : QString(),
            answerText(t.answer),
            QString::number(t.answer.legal ? t.answer.points : 0),
            QString::number(score),
            QString::number(tops),
            t.rejected.join(QLatin1Char(' ')),
        };
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells.at(c));
            item->setToolTip(cells.at(c));
            // The table owns the item and deletes the one that was in the cell.
            m_sheet->setItem(r, c, item);
        }
    }
    m_sheet->scrollToBottom();
}

// Repaints the window from the present state and decides which controls can be used. It may be
// called at any moment, with or without a game, and ends by refreshing sheet, entry and clock, so
// callers need not do so.
void DuplicateWindow::showTurn() {
    const bool ready = m_lexiconFuture.isFinished();
    m_newGame->setEnabled(ready);
    if (!m_game) {
        // Three cases without a game: the list is still being built, it is ready, or it was built
        // but came out null.
        m_title->setText(!ready ? QStringLiteral("Chargement de la liste de mots…")
                         : m_lexicon
                             ? QStringLiteral("Choisissez une nouvelle partie.")
                             : QStringLiteral("La liste de mots est illisible : pas de partie "
                                              "duplicate."));
        m_ownBox->hide();
        m_submit->setEnabled(false);
        m_next->setEnabled(false);
        m_moveField->setEnabled(false);
        m_rack->setTiles({});
        refreshClock();
        return;
    }
    using Phase = duplicate::Game::Phase;
    const Phase phase = m_game->phase();
    const QString name = m_game->isNumbered() ? QStringLiteral("Partie n° %1").arg(m_game->number())
                                              : QStringLiteral("Mes tirages");
    // The game has already gone on to the next turn during the review, so the number is taken from
    // the turn just played.
    const int shownTurn =
        m_reviewing && !m_game->turns().isEmpty() ? m_game->turns().back().number : m_game->turn();
    m_title->setText(QStringLiteral("%1 — tour %2 — vous %3, tops %4")
                         .arg(name)
                         .arg(shownTurn)
                         .arg(m_game->score())
                         .arg(m_game->topSum()));
    const bool thinking = phase == Phase::Thinking && !m_reviewing;
    m_ownBox->setVisible(phase == Phase::AwaitingDraw && !m_reviewing);
    m_ownLabel->setText(m_ownMessage);
    m_submit->setEnabled(thinking);
    m_next->setEnabled(m_reviewing);
    m_bestList->setVisible(m_reviewing);
    // After the last turn, Enter shows the summary rather than a draw.
    m_next->setText(phase == Phase::Over ? QStringLiteral("Bilan")
                                         : QStringLiteral("Tirage suivant"));
    if (phase == Phase::AwaitingDraw && !m_reviewing)
        m_ownField->setFocus();
    m_moveField->setEnabled(thinking);
    // Also takes away a move that showChosenBest had put on the earlier board. The marks are
    // cleared next, and set again only during a review.
    m_board->setBoard(m_game->board(), m_game->blanks());
    m_board->setMarked({}, {});
    if (m_reviewing && !m_game->turns().isEmpty()) {
        const duplicate::Turn& t = m_game->turns().back();
        QStringList lines;
        if (t.hasTop) {
            lines << QStringLiteral("Top : %1, %2 points (%3 coup%4 à ce score)")
                         .arg(moveText(t.top))
                         .arg(t.top.points)
                         .arg(t.ties)
                         .arg(t.ties > 1 ? QStringLiteral("s") : QString());
            QList<BoardView::Tile> tiles;
            QList<game::Square> squares;
            squaresOf(t.top, m_game->board(), tiles, squares);
            // Only the squares of the top are marked here. showChosenBest needs the tiles as well,
            // because it draws on the board from before the turn.
            m_board->setMarked({}, squares);
        } else {
            lines << QStringLiteral("Aucun coup possible avec ce tirage.");
        }
        if (!t.answer.given)
            lines << QStringLiteral("Vous : rien (temps écoulé ou aucun coup).");
        else if (!t.answer.legal)
            lines << QStringLiteral("Vous : %1 %2, refusé : 0 point.")
                         .arg(t.answer.word, t.answer.coordinate);
        else
            lines << QStringLiteral("Vous : %1 %2, %3 points.")
                         .arg(t.answer.word, t.answer.coordinate)
                         .arg(t.answer.points);
        lines << QStringLiteral("Entrée ou « Tirage suivant » pour continuer.");
        m_turnResult->setText(lines.join(QLatin1Char('\n')));
        // Emptied here because refreshEntry returns early during the review. While the player
        // thinks, it is refreshEntry that fills the rack.
        m_rack->setTiles({});
    } else if (thinking) {
        m_turnResult->setText(
            QStringLiteral("Tirage %1 : %2").arg(m_game->turn()).arg(m_game->draw()));
    } else if (phase == Phase::AwaitingDraw) {
        m_turnResult->setText(
            QStringLiteral("Entrez le tirage du tour %1 (restent du tirage "
                           "précédent : %2).")
                .arg(m_game->turn())
                .arg(m_game->kept().isEmpty() ? QStringLiteral("rien") : m_game->kept()));
        // Shows the tiles left from the last draw, which the new one has to contain.
        m_rack->setTiles(m_game->kept());
    }
    QString summary;
    // The summary waits until the review of the last turn is closed, so the player sees that top
    // first.
    if (phase == Phase::Over && !m_reviewing) {
        const QList<duplicate::Turn>& turns = m_game->turns();
        int found = 0;
        int sevenFound = 0;
        int sevenPossible = 0;
        qint64 ms = 0;
        for (const duplicate::Turn& t : turns) {
            // A top counts as found by its points, so another move with the same score counts too.
            // The comparison adds 1 or 0.
            found += t.hasTop && t.answer.legal && t.answer.points == t.top.points;
            sevenFound += t.answer.legal && t.answer.tilesLaid == 7;
            sevenPossible += t.sevenPossible;
            ms += t.answer.ms;
        }
        const int share = duplicate::sharePercent(m_game->score(), m_game->topSum());
        // The lone % after %3 is no place marker and stays as a sign. The average is rounded to
        // whole seconds: 95,000 ms over 4 turns is 23.75, shown as 24. Without turns it is 0,
        // which also avoids dividing by zero.
        summary =
            (QStringLiteral("Partie terminée.\nVotre score : %1 — total des tops : %2 — %3 %\n"
                            "Tops trouvés : %4 sur %5\nCoups de sept lettres : %6 / %7\n"
                            "Temps moyen par tour : %8 s")
                 .arg(m_game->score())
                 .arg(m_game->topSum())
                 .arg(share)
                 .arg(found)
                 .arg(turns.size())
                 .arg(sevenFound)
                 .arg(sevenPossible)
                 .arg(turns.isEmpty() ? 0 : qRound(double(ms) / 1000 / turns.size())));
        m_turnResult->clear();
    }
    // Not tied to the end of the game: a record that could not be written is reported during play
    // as well.
    if (!m_recordError.isEmpty())
        summary += (summary.isEmpty() ? QString() : QStringLiteral("\n")) + m_recordError;
    m_summary->setText(summary);
    refreshSheet();
    refreshEntry();
    refreshClock();
}

void DuplicateWindow::showChosenBest(int row) {
    if (!m_reviewing || !m_game || m_game->turns().isEmpty() || row < 0)
        return;
    // The list on screen was filled from this same turn, so its row is the index into `best`.
    const duplicate::Turn& t = m_game->turns().back();
    if (row >= t.best.size())
        return;
    // The chosen move on the board the turn was played on.
    QList<BoardView::Tile> tiles;
    QList<game::Square> squares;
    // On the board from before the turn the move's own tiles are still missing, so squaresOf
    // returns them and they can be drawn as marked.
    squaresOf(t.best.at(row), m_boardBefore, tiles, squares);
    m_board->setBoard(m_boardBefore, m_blanksBefore);
    m_board->setMarked(tiles, squares);
}

// Takes a capital or `?`. The `?` lays nothing but makes the next letter a blank: `?` then E lays
// a blank standing for E.
void DuplicateWindow::typeLetter(QChar letter) {
    if (!m_game || m_reviewing || m_game->phase() != duplicate::Game::Phase::Thinking)
        return;
    // The first letter typed on the board takes over from a move written in words, whose text is
    // dropped.
    if (m_fieldDriven) {
        m_fieldDriven = false;
        m_moveField->clear();
    }
    if (letter == u'?') {
        m_blankNext = true;
    } else {
        m_entry.type(letter, m_blankNext);
        m_blankNext = false;
    }
    refreshEntry();
}

void DuplicateWindow::boardPressed(game::Square q) {
    m_drag.from.reset();
    // A press on a tile laid this turn may begin a drag or be a mere click, and boardReleased
    // tells which. Any other square moves the cursor at once.
    if (m_entry.laidAt(q)) {
        m_drag.from = q;
        return;
    }
    if (!m_game || m_reviewing || m_game->phase() != duplicate::Game::Phase::Thinking)
        return;
    m_fieldDriven = false;
    m_blankNext = false;
    m_entry.click(q);
    refreshEntry();
}

void DuplicateWindow::boardReleased(QPointF global) {
    // Hidden before the tests below, so no way out leaves the dragged tile hanging over the
    // window.
    m_dragTile->hide();
    const std::optional<game::Square> from = std::exchange(m_drag.from, std::nullopt);
    if (!from || !m_game)
        return;
    const std::optional<duplicate::LaidTile> tile = m_entry.laidAt(*from);
    if (!tile)
        return;
    const std::optional<game::Square> to = m_board->squareAt(m_board->mapFromGlobal(global));
    m_fieldDriven = false;
    if (to && to->col == from->col && to->row == from->row) {
        m_entry.takeBack(*from); // a click on a tile laid now takes it back
    } else if (to) {
        // The tile goes back to the rack first, since drop takes its tile from there. If the new
        // square refuses it, it returns to the old one. A blank goes as `?` along with the letter
        // it stood for, so the player need not choose it again.
        m_entry.takeBack(*from);
        if (!m_entry.drop(*to, tile->blank ? QLatin1Char('?') : tile->letter, tile->letter))
            m_entry.drop(*from, tile->blank ? QLatin1Char('?') : tile->letter, tile->letter);
    } else if (m_rack->rect().contains(m_rack->mapFromGlobal(global).toPoint())) {
        // Dropped on the rack, the tile leaves the board. Released anywhere else outside the
        // board, it stays where it was.
        m_entry.takeBack(*from);
    }
    refreshEntry();
}

void DuplicateWindow::dragMoved(QPointF global) {
    QChar letter;
    bool blank = false;
    // A drag starts from the rack or from the board, and the rack index is tested first. The turn
    // may run out in mid-drag, so phase and index are checked at each move.
    if (m_drag.rackIndex >= 0) {
        const QString left = m_entry.rackLeft();
        if (!m_game || m_reviewing || m_game->phase() != duplicate::Game::Phase::Thinking ||
            m_drag.rackIndex >= left.size())
            return;
        letter = left.at(m_drag.rackIndex);
        blank = letter == u'?';
    } else if (m_drag.from) {
        const std::optional<duplicate::LaidTile> tile = m_entry.laidAt(*m_drag.from);
        if (!tile)
            return;
        letter = tile->letter;
        blank = tile->blank;
    } else {
        return;
    }
    if (m_dragTile->isHidden()) {
        // Drawn once per drag, at the board's square size, as a tile being entered.
        const QSizeF side = m_board->squareRect({8, 8}).size();
        const qreal dpr = devicePixelRatioF();
        // The pixmap is measured in device pixels: a side of 40 on a screen with ratio 1.5 gives
        // 60. The ratio set on it lets the drawing below go on in units of 40 and stay sharp.
        QPixmap pixmap((side * dpr).toSize());
        pixmap.setDevicePixelRatio(dpr);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        paintTile(p, QRectF(QPointF(), side), letter, blank, 1);
        // The painter has to let go of the pixmap before the label takes it.
        p.end();
        m_dragTile->setPixmap(pixmap);
        m_dragTile->resize(side.toSize());
    }
    // Centres the tile under the pointer.
    m_dragTile->move(mapFromGlobal(global).toPoint() -
                     QPoint(m_dragTile->width() / 2, m_dragTile->height() / 2));
    m_dragTile->show();
    m_dragTile->raise();
}

void DuplicateWindow::rackReleased(QPointF global) {
    m_dragTile->hide();
    // The index is cleared before any test, so a drop that comes to nothing does not leave a drag
    // half open.
    const int index = std::exchange(m_drag.rackIndex, -1);
    if (index < 0 || !m_game || m_reviewing || m_game->phase() != duplicate::Game::Phase::Thinking)
        return;
    const QString left = m_entry.rackLeft();
    const std::optional<game::Square> to = m_board->squareAt(m_board->mapFromGlobal(global));
    if (!to || index >= left.size())
        return;
    m_fieldDriven = false;
    const QChar tile = left.at(index);
    if (tile == u'?') {
        // A blank takes its letter from the next key: the cursor waits on its square.
        if (m_entry.laidAt(*to) || m_game->board()[to->col][to->row] != u' ')
            return;
        // If the cursor already waits on this square it is not clicked again, so its direction
        // stays as the player set it.
        if (!m_entry.hasCursor() || m_entry.cursor().col != to->col ||
            m_entry.cursor().row != to->row)
            m_entry.click(*to);
        m_blankNext = true;
    } else {
        m_entry.drop(*to, tile, tile);
    }
    refreshEntry();
}

void DuplicateWindow::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Tested before the focus, so Enter means the same wherever it arrives.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return enterPressed();
    // In a text field the other keys, Backspace and Escape among them, must not touch the tiles on
    // the board.
    if (m_moveField->hasFocus() || m_ownField->hasFocus())
        return QWidget::keyPressEvent(event);
    if (key == Qt::Key_Backspace) {
        // A blank still waiting for its letter is the last thing typed, so it goes first. The next
        // Backspace takes a laid tile.
        if (m_blankNext)
            m_blankNext = false;
        else
            m_entry.backspace();
        m_fieldDriven = false;
        refreshEntry();
        return;
    }
    if (key == Qt::Key_Escape) {
        m_entry.clear();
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
        // Only A to Z in either case, and `?`, count as tiles. An accented letter such as é
        // becomes É, which is outside the range, and lays nothing.
        if (m_entry.hasCursor() && (c == u'?' || (u >= u'A' && u <= u'Z'))) {
            typeLetter(c == u'?' ? c : QChar(u));
            return;
        }
        // No square chosen: what is typed is the move in words, "SEMAINE H4".
        if (!m_entry.hasCursor() && c.isPrint()) {
            m_moveField->setFocus();
            // The key that moves the focus would otherwise be lost: it is sent on to the field, so
            // typing SEMAINE keeps its S. The field then reports the edit and takes the lead.
            QKeyEvent copy(event->type(), event->key(), event->modifiers(), text);
            QApplication::sendEvent(m_moveField, &copy);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

// One key with three meanings, tested in this order: go on after the review, hand in the player's
// own draw, or submit the move. The review comes first because the game may already be waiting for
// a draw behind it.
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
            // The key stops here. Passed on, the same Enter could act a second time and close the
            // review it had just opened.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DuplicateWindow::closeEvent(QCloseEvent* event) {
    // The window is only hidden by closing and may not be opened again, so the turn just played is
    // written now.
    flushRecord();
    QSettings().setValue(QStringLiteral("duplicate/geometry"), saveGeometry());
    QWidget::closeEvent(event);
}

} // namespace app
