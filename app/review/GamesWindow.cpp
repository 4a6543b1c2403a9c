// « Mes parties »: the window, its list of games read off the interface thread, and a game
// opened and its best moves found off it too.
#include "app/review/GamesWindow.h"

#include "app/review/GamesModel.h"
#include "app/review/GamesParts.h"
#include "app/review/GamesProgress.h"

#include "app/classic/Widgets.h"
#include "dict/PlayerLists.h"
#include "duplicate/Record.h"
#include "libre/Leaves.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace app {

namespace {

// The word list a recorded game is reviewed with: its own while it is still there, else the one
// in use.
std::shared_ptr<const dict::Lexicon> reviewWords(const GamesWindow::LexiconSource& words,
                                                 const coach::GameRecord& game,
                                                 const QString& inUse) {
    // Starts null and is filled from the game's own folder only when that list is not the one in
    // use and its folder passes the check. Runs inside the worker runs, since both loading a
    // folder and `words()` may take a while.
    std::shared_ptr<const dict::Lexicon> lexicon;
    // A game recorded with list A while B is in use tries A's folder; with A in use the folder is
    // skipped and `words()` answers. An empty `inUse` differs from every named list, so the game's
    // own folder is tried.
    if (const QString played = game.wordList; played != inUse) {
        const QString folder = wordListFolder(played, files::dataFolder());
        if (dict::checkWordFolder(folder, nullptr))
            lexicon = dict::Lexicon::fromFolder(folder);
    }
    // Reached with a null lexicon when the names match, the folder fails its check or the load
    // gives nothing. `words` is tested because calling an empty std::function throws. The result
    // can still be null, so callers test it.
    if (!lexicon && words)
        lexicon = words();
    return lexicon;
}

// A game against the computer is judged with the game folder's leave values.
std::shared_ptr<const libre::Leaves> reviewLeaves(const coach::GameRecord& game) {
    if (!game.libre)
        return {};
    // The path is taken from the process's current directory at the time of the call, not from the
    // data folder.
    return libre::Leaves::load(
        QDir::current().filePath(QString::fromLatin1(libre::LeavesFileName)));
}

// Names one state of one recorded game, both as the key of m_chanceCache and as the mark on a
// running m_chancing. The step count is part of it, so a record that has gained a turn does not
// take the judgements of the shorter one. Empty without a review or for a game not against the
// computer, which matches no key of a real one.
QString chanceKey(const std::optional<coach::GameReview>& review) {
    if (!review || !review->game.libre)
        return {};
    return QStringLiteral("%1 %2 %3")
        .arg(review->game.started.toString(Qt::ISODateWithMs))
        .arg(review->game.libre->seed)
        .arg(review->steps.size());
}

} // namespace

// Builds the two panes and the keys, then links four watchers into a chain: the list read fills
// the table, the chosen row starts the opening, the opened game starts the search for best moves,
// and its end starts the win chances. The connections are made before any setFuture, so a run that
// ends at once is still noticed. Their slots run on the interface thread.
GamesWindow::GamesWindow(const coach::RecordStore& store, LexiconSource words, QWidget* parent)
    : QWidget(parent, Qt::Window), m_store(store), m_words(std::move(words)) {
    setObjectName(QStringLiteral("GamesWindow"));
    setWindowTitle(QStringLiteral("Mes parties"));
    // The rules select by object name, so the window and both panels must keep the names
    // GamesWindow and GamesPanel to be coloured.
    setStyleSheet(
        QStringLiteral("#GamesWindow { background: %1; } QFrame#GamesPanel { background: %2; }"
                       " #GamesWindow QLabel { color: %3; }"
                       " QTableView, QListWidget, QTableWidget { background: %2; color: white;"
                       " alternate-background-color: #2d4c5b; selection-background-color: #0a7a7a;"
                       " gridline-color: %1; }"
                       " QHeaderView::section { background: %1; color: white; border: 0;"
                       " padding: 3px 6px; }")
            .arg(WindowColour, PanelColour, Silver));
    resize(1180, 760);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("GamesTabs"));
    outer->addWidget(tabs);
    auto* splitter = new QSplitter(Qt::Horizontal, tabs);
    tabs->addTab(splitter, QStringLiteral("Parties"));
    tabs->addTab(new ProgressPage(m_store.dataFolder(), tabs), QStringLiteral("Progrès"));

    auto* listPanel = new QFrame(splitter);
    listPanel->setObjectName(QStringLiteral("GamesPanel"));
    auto* listLayout = new QVBoxLayout(listPanel);
    buildList(listPanel, listLayout);

    auto* reviewPanel = new QFrame(splitter);
    reviewPanel->setObjectName(QStringLiteral("GamesPanel"));
    auto* reviewLayout = new QVBoxLayout(reviewPanel);
    buildReview(reviewPanel, reviewLayout);
    // Extra width goes to the review pane; the list keeps its own width when the window grows.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({480, 700});

    // The keys step through the game whatever has the keyboard in the window.
    auto key = [this](QKeySequence sequence, auto action) {
        auto* shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    // The step is passed on unclamped: Left on the first turn asks for -1, so goTo has to cope
    // with steps out of range.
    key(QKeySequence(Qt::Key_Left), [this] { goTo(m_step - 1); });
    key(QKeySequence(Qt::Key_Right), [this] { goTo(m_step + 1); });
    key(QKeySequence(Qt::Key_Home), [this] { goTo(0); });
    key(QKeySequence(Qt::Key_End), [this] {
        if (m_review)
            goTo(int(m_review->steps.size()) - 1);
    });
    key(QKeySequence(Qt::Key_Escape), [this] { close(); });

    connect(&m_listing, &QFutureWatcherBase::finished, this,
            [this] { showList(m_listing.result()); });
    connect(&m_opening, &QFutureWatcherBase::finished, this, [this] {
        std::optional<coach::GameReview> review = m_opening.result();
        if (!review) {
            m_title->setText(QStringLiteral("Cette partie ne peut plus être lue."));
            return;
        }
        m_review = std::move(review);
        // Both flags drop before showGame, which reads m_bestReady to tell a search still going
        // from a position without an answer.
        m_bestReady = false;
        m_chancesReady = false;
        m_step = 0;
        showGame();
        emit gameOpened();
        // The finder then goes over every position, off the interface thread.
        const LexiconSource words = m_words;
        // The run changes its own copy, so the window can go on reading and stepping through
        // m_review meanwhile. The word list's name is also copied here, on the interface thread.
        coach::GameReview copy = *m_review;
        const QString inUse = m_listInUse;
        m_finding.setFuture(QtConcurrent::run([words, copy, inUse]() mutable {
            const std::shared_ptr<const dict::Lexicon> lexicon =
                reviewWords(words, copy.game, inUse);
            // Without any word list the copy comes back with no best moves added, and the run
            // still ends normally; the views then say that the lists are missing.
            if (lexicon)
                coach::findAllBest(copy, *lexicon, reviewLeaves(copy.game));
            return copy;
        }));
    });
    connect(&m_finding, &QFutureWatcherBase::finished, this, [this] {
        const coach::GameReview found = m_finding.result();
        // Another game may have been opened during the search; its start time tells them apart,
        // and a late result is dropped.
        if (!m_review || found.game.started != m_review->game.started)
            return;
        // The user may have stepped on during the search, so the step is kept across the redraw
        // instead of going back to the first turn.
        const int step = m_step;
        m_review = found;
        m_bestReady = true;
        showGame();
        goTo(step);
        emit reviewReady();
        // Comes after m_review has taken the found moves, because findChances copies m_review for
        // its own run.
        findChances();
    });
    connect(&m_chancing, &QFutureWatcherBase::finished, this, [this] {
        // The mark was set when the run began. If the open game has changed since, the keys differ
        // and the result is left aside.
        if (m_chancing.property("started").toString() != chanceKey(m_review))
            return;
        const QList<std::optional<coach::ChanceLoss>> chances = m_chancing.result();
        m_chanceCache.insert(chanceKey(m_review), chances);
        applyChances(chances);
    });
}

void GamesWindow::findChances() {
    // Cleared before the early return, so a game that is not weighed reports false rather than the
    // state of the one before.
    m_chancesReady = false;
    const coach::GameRecord& g = m_review->game;
    // Only a two-seat game in which the player holds a seat goes further. Testing `g.libre` first
    // guards the reads that follow it.
    if (!g.libre || g.libre->seats.size() != 2 || g.libre->me < 0)
        return;
    const QString key = chanceKey(m_review);
    // A game opened again is served at once from the cache, with no run; chancesFound is then
    // emitted before this method returns.
    if (const auto cached = m_chanceCache.constFind(key); cached != m_chanceCache.cend())
        return applyChances(*cached);
    // About a second a turn: off the interface thread, the table flagged by equity meanwhile.
    m_chancing.setProperty("started", key);
    // The copies are made here, on the interface thread, when the lambda is created. Only the
    // chances come back, not the whole review, so m_review keeps its other contents.
    m_chancing.setFuture(
        QtConcurrent::run([words = m_words, copy = *m_review, inUse = m_listInUse]() mutable {
            QList<std::optional<coach::ChanceLoss>> chances;
            if (const std::shared_ptr<const dict::Lexicon> lexicon =
                    reviewWords(words, copy.game, inUse)) {
                coach::findChances(copy, *lexicon, reviewLeaves(copy.game));
                // One entry a step, in step order, with empty ones kept: entry i must belong to
                // step i when applyChances copies them back.
                for (const coach::ReviewStep& s : copy.steps)
                    chances << s.chances;
            }
            return chances;
        }));
}

void GamesWindow::applyChances(const QList<std::optional<coach::ChanceLoss>>& chances) {
    // A run that had no word list returns an empty list, which is turned away here for a game with
    // steps. For 25 steps only a list of 25 entries is taken, so the indexing below stays in
    // range.
    if (!m_review || chances.size() != m_review->steps.size())
        return;
    for (qsizetype i = 0; i < chances.size(); ++i)
        m_review->steps[i].chances = chances[i];
    // Has to follow the loop that stores the chances and precede showGame, so that what is drawn
    // already counts them.
    coach::updateTotals(*m_review);
    m_chancesReady = true;
    const int step = m_step;
    showGame();
    goTo(step);
    emit chancesFound();
}

GamesWindow::~GamesWindow() {
    // The runs hold their own copies; only the watchers go with the window.
    m_listing.disconnect(this);
    // The watchers are members and outlive this body, and their slots use the window's labels and
    // review, so the links are cut first. Destroying a QFutureWatcher neither cancels its run nor
    // waits for it.
    m_opening.disconnect(this);
    m_finding.disconnect(this);
    m_chancing.disconnect(this);
}

void GamesWindow::buildList(QWidget* parent, QVBoxLayout* into) {
    auto* heading = new QLabel(QStringLiteral("MES PARTIES"), parent);
    heading->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(Aqua));
    into->addWidget(heading);
    m_model = new GamesModel(this);
    m_sorted = new QSortFilterProxyModel(this);
    m_sorted->setSourceModel(m_model);
    // Sorting goes by the UserRole data, not by the text shown; for the Date column that is the
    // date and time which showList also reads.
    m_sorted->setSortRole(Qt::UserRole);
    m_list = new QTableView(parent);
    m_list->setObjectName(QStringLiteral("GamesList"));
    // Must come before the connection to selectionModel() below, since setModel gives the view a
    // new selection model.
    m_list->setModel(m_sorted);
    m_list->setSortingEnabled(true);
    m_list->sortByColumn(GamesModel::Date, Qt::DescendingOrder);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setAlternatingRowColors(true);
    m_list->verticalHeader()->hide();
    // The figures keep their widths and the kind, elided, takes the rest: the columns fit the
    // list's width, its scroll bar shown or not.
    m_list->setColumnWidth(GamesModel::Date, 118);
    m_list->setColumnWidth(GamesModel::Score, 50);
    m_list->setColumnWidth(GamesModel::Share, 64);
    m_list->setColumnWidth(GamesModel::Seven, 64);
    m_list->horizontalHeader()->setSectionResizeMode(GamesModel::Kind, QHeaderView::Stretch);
    // The game follows the selection; the list keeps its own up and down keys.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // The row is one of the sorted view, which is what openRow expects; an invalid
                // index means there is no current row to open.
                if (current.isValid())
                    openRow(current.row());
            });
    into->addWidget(m_list);
    m_listStatus = new QLabel(parent);
    m_listStatus->setObjectName(QStringLiteral("ListStatus"));
    m_listStatus->setWordWrap(true);
    m_listStatus->setTextFormat(Qt::PlainText); // names of files that cannot be read
    into->addWidget(m_listStatus);
}

void GamesWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A showing during a read starts no second one; the read under way will fill the list.
    if (!m_listing.isRunning())
        reload();
}

void GamesWindow::reload() {
    m_listStatus->setText(QStringLiteral("Lecture des parties…"));
    // The run keeps its own copy of the store, so it does not depend on the window still being
    // there.
    const coach::RecordStore store = m_store;
    m_listing.setFuture(QtConcurrent::run([store] { return coach::listGames(store); }));
}

int GamesWindow::gameCount() const {
    return m_model->rowCount();
}

void GamesWindow::showList(const coach::GameList& list) {
    // The open game is remembered by its start time, to the millisecond, because its row may shift
    // when the list is read again.
    const QString open = m_review ? m_review->game.started.toString(Qt::ISODateWithMs) : QString();
    m_model->setGames(list.games);
    m_listErrors = list.errors;
    m_listReady = true;
    QString status = list.games.isEmpty()
                         ? QStringLiteral("Aucune partie enregistrée pour l'instant.")
                         : QStringLiteral("%1 %2.")
                               .arg(list.games.size())
                               .arg(list.games.size() > 1 ? QStringLiteral("parties")
                                                          : QStringLiteral("partie"));
    if (std::any_of(list.games.begin(), list.games.end(), [](const coach::GameSummary& g) {
            return g.end == coach::GameEnd::Unfinished;
        }))
        status += QStringLiteral(" En italique et suivies de « … » : les parties inachevées.");
    // The label holds at most five entries: with eight unreadable files it shows five lines and «
    // … », while the tooltip below lists all eight.
    if (!list.errors.isEmpty())
        status += QStringLiteral("\n%1 %2 :\n")
                      .arg(list.errors.size())
                      .arg(list.errors.size() > 1 ? QStringLiteral("fichiers illisibles")
                                                  : QStringLiteral("fichier illisible")) +
                  list.errors.mid(0, 5).join(u'\n') +
                  (list.errors.size() > 5 ? QStringLiteral("\n…") : QString());
    m_listStatus->setText(status);
    m_listStatus->setToolTip(list.errors.join(u'\n'));
    // The newest game opens at once; a game already open stays open, its row chosen again.
    if (m_model->rowCount() > 0 && open.isEmpty()) {
        // Selecting the row is enough: the change of current row calls openRow.
        m_list->selectRow(0);
    } else if (!open.isEmpty()) {
        for (int row = 0; row < m_sorted->rowCount(); ++row) {
            const QModelIndex index = m_sorted->index(row, GamesModel::Date);
            if (index.data(Qt::UserRole).toDateTime().toString(Qt::ISODateWithMs) == open) {
                {
                    // Without the blocker the selection would call openRow, which reads the game
                    // again and takes the user back to its first turn. The view listens to the
                    // same signals, hence the explicit repaint once the block is over.
                    const QSignalBlocker quiet(m_list->selectionModel());
                    m_list->selectRow(row);
                }
                m_list->viewport()->update();
                break;
            }
        }
    }
    emit listLoaded();
}

void GamesWindow::openRow(int row) {
    if (row < 0 || row >= m_sorted->rowCount())
        return;
    // The model knows nothing of the sorting: the first row on screen may be its last game, so the
    // row is mapped back before the lookup.
    const int source = m_sorted->mapToSource(m_sorted->index(row, 0)).row();
    const coach::GameSummary summary = m_model->game(source);
    // Selecting another row comes back into openRow through currentRowChanged. There the current
    // row already equals `row`, so it goes no deeper.
    if (m_list->currentIndex().row() != row)
        m_list->selectRow(row);
    m_title->setText(QStringLiteral("Lecture de la partie…"));
    m_duplicatePath = summary.duplicate
                          ? QDir(duplicate::RecordFolder(m_store.dataFolder()).folder())
                                .filePath(summary.fileName)
                          : QString();
    const coach::RecordStore store = m_store;
    // The return type is spelled out because the two returns, nullopt and a review, have different
    // types. An empty result makes the m_opening slot say that the game cannot be read.
    m_opening.setFuture(QtConcurrent::run([store, summary]() -> std::optional<coach::GameReview> {
        QString error;
        const std::optional<coach::GameRecord> game = coach::readListed(store, summary, &error);
        if (!game)
            return std::nullopt;
        return coach::replay(*game);
    }));
}

} // namespace app
