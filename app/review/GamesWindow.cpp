// « Mes parties ».
#include "app/review/GamesWindow.h"

#include "app/classic/Widgets.h"
#include "app/coach/CoachWindow.h"
#include "coach/Texts.h"
#include "dict/PlayerLists.h"
#include "duplicate/Record.h"
#include "files/SafeFile.h"

#include <QAbstractTableModel>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace app {

namespace {

const QString FlagColour = QStringLiteral("#ffb040");
const QString RefusedColour = QStringLiteral("#ff7070");
// After the kind of a game not played to its end.
const QString UnfinishedMark = QStringLiteral(" …");

QString dateText(const QDateTime& when) {
    return when.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

QString sevenText(int played, int possible) {
    return QStringLiteral("%1 / %2").arg(played).arg(possible);
}

// A move of the finder's list laid over the board before the move, pale.
QList<board::DiagramTile> tilesOf(const coach::ReviewStep& step, const finder::Move& m) {
    QList<board::DiagramTile> tiles;
    for (qsizetype p = 0; p < m.word.size(); ++p) {
        const int col = m.horizontal ? m.col + int(p) : m.col;
        const int row = m.horizontal ? m.row : m.row + int(p);
        if (col > 15 || row > 15 || !game::isEmptySquare(step.before[col][row]))
            continue;
        const QChar c = m.word.at(p);
        tiles << board::DiagramTile{{col, row}, c.toUpper(), c.isLower()};
    }
    return tiles;
}

} // namespace

// The list of games: one row per game, sorted through a proxy on raw values.
class GamesModel : public QAbstractTableModel {
  public:
    enum Column { Date, Kind, Score, Share, Seven, Columns };
    using QAbstractTableModel::QAbstractTableModel;

    void setGames(QList<coach::GameSummary> games) {
        beginResetModel();
        m_games = std::move(games);
        endResetModel();
    }
    const coach::GameSummary& game(int row) const { return m_games[row]; }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_games.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : Columns;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        const coach::GameSummary& g = m_games[index.row()];
        if (role == Qt::UserRole) {
            switch (index.column()) {
            case Date:
                return g.started;
            case Kind:
                return g.kind;
            case Score:
                return g.score;
            case Share:
                return g.share;
            case Seven:
                return g.sevenPlayed;
            }
        } else if (role == Qt::DisplayRole) {
            switch (index.column()) {
            case Date:
                return dateText(g.started);
            case Kind:
                // An unfinished game is marked: its score and share are those so far.
                return g.end == coach::GameEnd::Unfinished ? g.kind + UnfinishedMark : g.kind;
            case Score:
                return g.score;
            case Share:
                return QStringLiteral("%1 %").arg(g.share);
            case Seven:
                return sevenText(g.sevenPlayed, g.sevenPossible);
            }
        } else if (role == Qt::FontRole && g.end == coach::GameEnd::Unfinished) {
            QFont italic;
            italic.setItalic(true);
            return italic;
        } else if (role == Qt::TextAlignmentRole && index.column() >= Score) {
            return int(Qt::AlignRight | Qt::AlignVCenter);
        } else if (role == Qt::ToolTipRole) {
            // A duplicate game's kind, which may be too long for its column, then its turns.
            return QStringLiteral("%1%2 %3, partie %4")
                .arg(g.duplicate ? g.kind + QStringLiteral(" : ") : QString())
                .arg(g.moves)
                .arg(g.duplicate ? QStringLiteral("tours") : QStringLiteral("coups"))
                .arg(g.end == coach::GameEnd::Unfinished ? QStringLiteral("inachevée")
                     : g.duplicate                       ? QStringLiteral("finie")
                     : g.end == coach::GameEnd::Bag      ? QStringLiteral("finie au bout du sac")
                                                         : QStringLiteral("arrêtée"));
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal)
            return {};
        // Short names over narrow columns; the whole name on hover.
        static const QStringList names = {QStringLiteral("Date"), QStringLiteral("Type"),
                                          QStringLiteral("Score"), QStringLiteral("Part"),
                                          QStringLiteral("Sept")};
        static const QStringList tips = {
            QStringLiteral("Début de la partie"), QStringLiteral("Classique ou duplicate"),
            QStringLiteral("Score final"), QStringLiteral("Part du meilleur (ou des tops)"),
            QStringLiteral("Coups de sept lettres joués / possibles")};
        if (role == Qt::DisplayRole)
            return names.value(section);
        if (role == Qt::ToolTipRole)
            return tips.value(section);
        return {};
    }

  private:
    QList<coach::GameSummary> m_games;
};

DiagramView::DiagramView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ReviewBoard"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void DiagramView::setDiagram(const board::Diagram& diagram) {
    m_diagram = diagram;
    update();
}

void DiagramView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(PanelColour));
    board::paintDiagram(painter, QRectF(rect()).adjusted(2, 2, -2, -2), m_diagram);
}

namespace {

// The folder of a word list: the game's own under the game folder, or an imported one.
QString listFolder(const QString& name) {
    return name.isEmpty() ? QDir::current().filePath(QStringLiteral("Os"))
                          : dict::playerListFolder(files::dataFolder(), name);
}

// Which list the review judges with: the game's, or the one in use when the game's is gone.
QString listText(const QString& played, const QString& inUse) {
    const QString named = played.isEmpty() ? QStringLiteral("liste du jeu")
                                           : QStringLiteral("liste « %1 »").arg(played);
    if (played == inUse || QFileInfo(listFolder(played)).isDir())
        return named;
    return named + QStringLiteral(", qui n'est plus là : meilleurs coups selon la liste en "
                                  "service");
}

} // namespace

GamesWindow::GamesWindow(const coach::RecordStore& store, LexiconSource words, QWidget* parent)
    : QWidget(parent, Qt::Window), m_store(store), m_words(std::move(words)) {
    setObjectName(QStringLiteral("GamesWindow"));
    setWindowTitle(QStringLiteral("Mes parties"));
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
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    outer->addWidget(splitter);

    auto* listPanel = new QFrame(splitter);
    listPanel->setObjectName(QStringLiteral("GamesPanel"));
    auto* listLayout = new QVBoxLayout(listPanel);
    buildList(listPanel, listLayout);

    auto* reviewPanel = new QFrame(splitter);
    reviewPanel->setObjectName(QStringLiteral("GamesPanel"));
    auto* reviewLayout = new QVBoxLayout(reviewPanel);
    buildReview(reviewPanel, reviewLayout);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({480, 700});

    // The keys step through the game whatever has the keyboard in the window.
    auto key = [this](QKeySequence sequence, auto action) {
        auto* shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    };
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
        m_bestReady = false;
        m_step = 0;
        showGame();
        emit gameOpened();
        // The finder then goes over every position, off the interface thread.
        const LexiconSource words = m_words;
        coach::GameReview copy = *m_review;
        const QString inUse = m_listInUse;
        m_finding.setFuture(QtConcurrent::run([words, copy, inUse]() mutable {
            std::shared_ptr<const dict::Lexicon> lexicon;
            // A game played with another list is reviewed with it, while it is still there.
            if (const QString played = copy.game.wordList; played != inUse) {
                const QString folder = listFolder(played);
                if (dict::checkWordFolder(folder, nullptr))
                    lexicon = dict::Lexicon::fromFolder(folder);
            }
            if (!lexicon && words)
                lexicon = words();
            if (lexicon)
                coach::findAllBest(copy, *lexicon);
            return copy;
        }));
    });
    connect(&m_finding, &QFutureWatcherBase::finished, this, [this] {
        const coach::GameReview found = m_finding.result();
        if (!m_review || found.game.started != m_review->game.started)
            return;
        const int step = m_step;
        m_review = found;
        m_bestReady = true;
        showGame();
        goTo(step);
        emit reviewReady();
    });
}

GamesWindow::~GamesWindow() {
    // The runs hold their own copies; only the watchers go with the window.
    m_listing.disconnect(this);
    m_opening.disconnect(this);
    m_finding.disconnect(this);
}

void GamesWindow::buildList(QWidget* parent, QVBoxLayout* into) {
    auto* heading = new QLabel(QStringLiteral("MES PARTIES"), parent);
    heading->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(Aqua));
    into->addWidget(heading);
    m_model = new GamesModel(this);
    m_sorted = new QSortFilterProxyModel(this);
    m_sorted->setSourceModel(m_model);
    m_sorted->setSortRole(Qt::UserRole);
    m_list = new QTableView(parent);
    m_list->setObjectName(QStringLiteral("GamesList"));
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
                if (current.isValid())
                    openRow(current.row());
            });
    into->addWidget(m_list);
    m_listStatus = new QLabel(parent);
    m_listStatus->setObjectName(QStringLiteral("ListStatus"));
    m_listStatus->setWordWrap(true);
    into->addWidget(m_listStatus);
}

void GamesWindow::buildReview(QWidget* parent, QVBoxLayout* into) {
    m_title = new QLabel(QStringLiteral("Choisissez une partie dans la liste."), parent);
    m_title->setObjectName(QStringLiteral("GameTitle"));
    m_title->setStyleSheet(
        QStringLiteral("color: %1; font-weight: bold; font-size: 14px;").arg(Aqua));
    m_title->setWordWrap(true);
    into->addWidget(m_title);

    auto* middle = new QHBoxLayout;
    m_board = new DiagramView(parent);
    middle->addWidget(m_board, 3);

    auto* side = new QVBoxLayout;
    auto label = [parent, side](const char* name, const QString& colour, bool bold) {
        auto* l = new QLabel(parent);
        l->setObjectName(QLatin1String(name));
        l->setWordWrap(true);
        l->setTextFormat(Qt::RichText);
        l->setStyleSheet(
            QStringLiteral("color: %1; font-size: 13px;%2")
                .arg(colour, bold ? QStringLiteral(" font-weight: bold;") : QString()));
        side->addWidget(l);
        return l;
    };
    m_stepLabel = label("Step", Aqua, true);
    m_rack = label("Rack", White, false);
    m_played = label("Played", Lime, true);
    m_lost = label("Lost", FlagColour, true);
    m_totals = label("Totals", White, false);
    auto* bestCaption = label("BestCaption", Silver, true);
    bestCaption->setText(QStringLiteral("Les meilleurs coups de la position :"));
    m_best = new QListWidget(parent);
    m_best->setObjectName(QStringLiteral("BestMoves"));
    m_best->setToolTip(QStringLiteral("Choisissez un coup pour le voir sur le plateau"));
    connect(m_best, &QListWidget::currentRowChanged, this, [this](int row) { showBest(row); });
    side->addWidget(m_best, 1);

    auto* nav = new QHBoxLayout;
    auto button = [this, parent](const char* name, const QString& text, const QString& tip) {
        auto* b = new QPushButton(text, parent);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    QPushButton* first =
        button("First", QStringLiteral("◀◀"), QStringLiteral("Premier coup (Début)"));
    QPushButton* back = button("Back", QStringLiteral("◀"), QStringLiteral("Coup précédent (←)"));
    QPushButton* next = button("Next", QStringLiteral("▶"), QStringLiteral("Coup suivant (→)"));
    QPushButton* last = button("Last", QStringLiteral("▶▶"), QStringLiteral("Dernier coup (Fin)"));
    connect(first, &QPushButton::clicked, this, [this] { goTo(0); });
    connect(back, &QPushButton::clicked, this, [this] { goTo(m_step - 1); });
    connect(next, &QPushButton::clicked, this, [this] { goTo(m_step + 1); });
    connect(last, &QPushButton::clicked, this, [this] {
        if (m_review)
            goTo(int(m_review->steps.size()) - 1);
    });
    for (QPushButton* b : {first, back, next, last})
        nav->addWidget(b);
    side->addLayout(nav);
    auto* worstCaption = label("WorstCaption", Silver, true);
    worstCaption->setText(QStringLiteral("Les coups qui ont coûté le plus :"));
    m_worstRow = new QHBoxLayout;
    side->addLayout(m_worstRow);
    middle->addLayout(side, 2);
    into->addLayout(middle, 1);

    m_moves = new QTableWidget(parent);
    m_moves->setObjectName(QStringLiteral("Moves"));
    m_moves->setColumnCount(7);
    m_moves->setHorizontalHeaderLabels({QStringLiteral("N°"), QStringLiteral("Tirage"),
                                        QStringLiteral("Coup joué"), QStringLiteral("Points"),
                                        QStringLiteral("Meilleur coup"), QStringLiteral("Perdus"),
                                        QStringLiteral("Total")});
    m_moves->verticalHeader()->hide();
    // The numbers take what they need, the two moves share the rest (cut short with "…", whole
    // on hover): the table never needs scrolling sideways.
    QHeaderView* columns = m_moves->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::ResizeToContents);
    columns->setSectionResizeMode(2, QHeaderView::Stretch);
    columns->setSectionResizeMode(4, QHeaderView::Stretch);
    m_moves->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_moves->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_moves->setSelectionMode(QAbstractItemView::SingleSelection);
    m_moves->setMinimumHeight(150);
    connect(m_moves, &QTableWidget::cellClicked, this, [this](int row, int) { goTo(row); });
    into->addWidget(m_moves);

    auto* bottom = new QHBoxLayout;
    auto* everyCaption = new QLabel(QStringLiteral("Rapport : un plateau tous les"), parent);
    m_every = new QSpinBox(parent);
    m_every->setObjectName(QStringLiteral("DiagramEvery"));
    m_every->setRange(1, 50);
    m_every->setValue(1);
    m_every->setSuffix(QStringLiteral(" coups"));
    m_export = button("Export", QStringLiteral("Exporter…"),
                      QStringLiteral("Enregistrer le rapport de la partie en HTML ou en PDF"));
    m_print = button("Print", QStringLiteral("Imprimer…"), QStringLiteral("Imprimer le rapport"));
    connect(m_export, &QPushButton::clicked, this, [this] { exportDialog(); });
    connect(m_print, &QPushButton::clicked, this, [this] { printDialog(); });
    m_sheetExport = button("ExportSheet", QStringLiteral("Feuille CSV…"),
                           QStringLiteral("Enregistrer la feuille de match de la partie duplicate "
                                          "(CSV, pour un tableur)"));
    m_replay = button("ReplayGame", QStringLiteral("Rejouer"),
                      QStringLiteral("Rejouer cette partie numérotée : les mêmes tirages, une "
                                     "nouvelle partie"));
    connect(m_sheetExport, &QPushButton::clicked, this, [this] { sheetDialog(); });
    connect(m_replay, &QPushButton::clicked, this, [this] {
        if (!canReplay())
            return;
        // The same draws: those of the rule the game was dealt by.
        QString why;
        const std::optional<duplicate::Record> record =
            duplicate::RecordFolder::readFile(m_duplicatePath, &why);
        emit replayRequested(m_review->game.duplicate->number,
                             int(record ? record->drawRule : duplicate::Game::DrawRule::Reshuffle));
    });
    m_export->setEnabled(false);
    m_print->setEnabled(false);
    m_sheetExport->setEnabled(false);
    m_replay->setEnabled(false);
    bottom->addWidget(everyCaption);
    bottom->addWidget(m_every);
    bottom->addStretch(1);
    bottom->addWidget(m_replay);
    bottom->addWidget(m_sheetExport);
    bottom->addWidget(m_export);
    bottom->addWidget(m_print);
    into->addLayout(bottom);
}

void GamesWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_listing.isRunning())
        reload();
}

void GamesWindow::reload() {
    m_listStatus->setText(QStringLiteral("Lecture des parties…"));
    const coach::RecordStore store = m_store;
    m_listing.setFuture(QtConcurrent::run([store] { return coach::listGames(store); }));
}

int GamesWindow::gameCount() const {
    return m_model->rowCount();
}

void GamesWindow::showList(const coach::GameList& list) {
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
        m_list->selectRow(0);
    } else if (!open.isEmpty()) {
        for (int row = 0; row < m_sorted->rowCount(); ++row) {
            const QModelIndex index = m_sorted->index(row, GamesModel::Date);
            if (index.data(Qt::UserRole).toDateTime().toString(Qt::ISODateWithMs) == open) {
                {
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
    const int source = m_sorted->mapToSource(m_sorted->index(row, 0)).row();
    const coach::GameSummary summary = m_model->game(source);
    if (m_list->currentIndex().row() != row)
        m_list->selectRow(row);
    m_title->setText(QStringLiteral("Lecture de la partie…"));
    m_duplicatePath = summary.duplicate
                          ? QDir(duplicate::RecordFolder(m_store.dataFolder()).folder())
                                .filePath(summary.fileName)
                          : QString();
    const coach::RecordStore store = m_store;
    m_opening.setFuture(QtConcurrent::run([store, summary]() -> std::optional<coach::GameReview> {
        QString error;
        const std::optional<coach::GameRecord> game = coach::readListed(store, summary, &error);
        if (!game)
            return std::nullopt;
        return coach::replay(*game);
    }));
}

void GamesWindow::showGame() {
    const coach::GameReview& r = *m_review;
    const coach::GameRecord& g = r.game;
    const int best = r.steps.isEmpty() ? 0 : r.steps.last().bestSoFar;
    const bool duplicate = g.duplicate.has_value();
    m_title->setText(
        QStringLiteral("Partie %1 du %2 — %3 en %4 %5, %6 % %7 (%8) — %9")
            .arg(coach::kindText(g).toLower(), dateText(g.started), coach::pointsText(g.score()))
            .arg(r.steps.size())
            .arg(duplicate ? QStringLiteral("tours") : QStringLiteral("coups"))
            .arg(coach::sharePercent(g.score(), best))
            .arg(duplicate ? QStringLiteral("des tops") : QStringLiteral("du meilleur"),
                 coach::endText(g), listText(g.wordList, m_listInUse)));

    // A duplicate game sets the player's answer against the turn's top, the move laid.
    m_moves->setHorizontalHeaderLabels(
        {QStringLiteral("N°"), QStringLiteral("Tirage"),
         duplicate ? QStringLiteral("Votre coup") : QStringLiteral("Coup joué"),
         QStringLiteral("Points"),
         duplicate ? QStringLiteral("Top") : QStringLiteral("Meilleur coup"),
         QStringLiteral("Perdus"), QStringLiteral("Total")});
    m_moves->setRowCount(int(r.steps.size()));
    for (int i = 0; i < r.steps.size(); ++i) {
        const coach::ReviewStep& s = r.steps[i];
        const QString bestCell =
            duplicate     ? coach::topText(s.move)
            : s.lost == 0 ? QStringLiteral("= coup joué")
            : s.bestKnown && !s.bestMoves.isEmpty()
                ? coach::moveText(s.bestMoves.first())
                : QStringLiteral("%1 (coup non conservé)").arg(coach::pointsText(s.best));
        const QStringList cells = {s.flagged ? QStringLiteral("%1 ⚑").arg(s.number)
                                             : QString::number(s.number),
                                   coach::rackText(s.move),
                                   coach::playedText(g, s.move),
                                   QString::number(s.move.points),
                                   bestCell,
                                   QString::number(s.lost),
                                   QStringLiteral("%1 / %2").arg(s.scoreSoFar).arg(s.bestSoFar)};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setToolTip(cells[c]);
            if (s.flagged)
                item->setForeground(QColor(FlagColour));
            m_moves->setItem(i, c, item);
        }
    }

    qDeleteAll(m_worstButtons);
    m_worstButtons.clear();
    for (int k = 0; k < r.worst.size(); ++k) {
        const coach::ReviewStep& s = r.steps[r.worst[k]];
        auto* b =
            new QPushButton(QStringLiteral("⚑ %1 %2 : −%3")
                                .arg(duplicate ? QStringLiteral("tour") : QStringLiteral("coup"))
                                .arg(s.number)
                                .arg(s.lost),
                            this);
        b->setObjectName(QStringLiteral("Worst%1").arg(k + 1));
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(QStringLiteral("Aller au coup %1").arg(s.number));
        connect(b, &QPushButton::clicked, this, [this, k] { goToWorst(k); });
        m_worstRow->addWidget(b);
        m_worstButtons << b;
    }
    m_export->setEnabled(m_bestReady);
    m_print->setEnabled(m_bestReady);
    m_sheetExport->setVisible(duplicate);
    m_sheetExport->setEnabled(duplicate && !m_duplicatePath.isEmpty());
    m_replay->setVisible(duplicate);
    m_replay->setEnabled(canReplay());
    showStep();
}

void GamesWindow::goTo(int step) {
    if (!m_review || m_review->steps.isEmpty())
        return;
    m_step = std::clamp(step, 0, int(m_review->steps.size()) - 1);
    showStep();
}

void GamesWindow::goToWorst(int rank) {
    if (m_review && rank >= 0 && rank < m_review->worst.size())
        goTo(m_review->worst[rank]);
}

void GamesWindow::showStep() {
    if (!m_review || m_review->steps.isEmpty()) {
        m_board->setDiagram({});
        return;
    }
    const coach::ReviewStep& s = m_review->steps[m_step];
    const coach::GameRecord& g = m_review->game;
    m_board->setDiagram(diagramAfter(s));
    m_stepLabel->setText(QStringLiteral("%1 %2 sur %3%4")
                             .arg(g.duplicate ? QStringLiteral("Tour") : QStringLiteral("Coup"))
                             .arg(s.number)
                             .arg(m_review->steps.size())
                             .arg(s.flagged ? QStringLiteral(" ⚑") : QString()));
    m_rack->setText(
        QStringLiteral("Tirage : <b>%1</b>").arg(coach::rackText(s.move).toHtmlEscaped()));
    // Green says a good move: the best one, or the top found; a refused answer is never green.
    const bool refused = g.duplicate && !s.move.answer.isEmpty() && !s.move.answerLegal;
    const QString playedColour = refused ? RefusedColour : s.lost == 0 ? Lime : White;
    m_played->setStyleSheet(
        QStringLiteral("color: %1; font-size: 13px; font-weight: bold;").arg(playedColour));
    if (!g.duplicate)
        m_played->setText(QStringLiteral("Joué : %1 en %2, %3")
                              .arg(CoachWindow::wordHtml(s.move.word),
                                   coach::squareLabel(s.move.col, s.move.row, s.move.horizontal),
                                   coach::pointsText(s.move.points)));
    else
        // Your answer beside the turn's top, the move laid on the board.
        m_played->setText(
            QStringLiteral("Votre coup : %1, %2<br>Top : %3")
                .arg(coach::playedText(g, s.move).toHtmlEscaped(), coach::pointsText(s.move.points),
                     s.move.word.isEmpty()
                         ? QStringLiteral("aucun")
                         : QStringLiteral("%1, %2").arg(coach::playedText(s.move).toHtmlEscaped(),
                                                        coach::pointsText(s.move.bestPoints))));
    const QString bestName = g.duplicate ? QStringLiteral("le top") : QStringLiteral("le meilleur");
    m_lost->setText(s.lost > 0 ? QStringLiteral("Points perdus : %1 (%2 : %3)")
                                     .arg(s.lost)
                                     .arg(bestName, coach::pointsText(s.best))
                    : g.duplicate ? QStringLiteral("Le top.")
                                  : QStringLiteral("Le meilleur coup de la position."));
    m_totals->setText(QStringLiteral("Total : %1 sur %2 %3 (%4 %)")
                          .arg(s.scoreSoFar)
                          .arg(s.bestSoFar)
                          .arg(g.duplicate ? QStringLiteral("au top") : QStringLiteral("possibles"))
                          .arg(coach::sharePercent(s.scoreSoFar, s.bestSoFar)));
    m_best->blockSignals(true);
    m_best->clear();
    if (s.bestKnown) {
        for (const finder::Move& m : s.bestMoves)
            m_best->addItem(QStringLiteral("%1  %2  %3")
                                .arg(m.word, coach::squareLabel(m.col, m.row, m.horizontal),
                                     coach::pointsText(m.points)));
        if (s.bestMoves.isEmpty())
            m_best->addItem(QStringLiteral("Aucun coup possible."));
    } else if (!m_bestReady) {
        m_best->addItem(QStringLiteral("Recherche des meilleurs coups…"));
    } else {
        m_best->addItem(
            QStringLiteral("Le meilleur coup valait %1 ;").arg(coach::pointsText(s.best)));
        m_best->addItem(s.move.rack.isEmpty()
                            ? QStringLiteral("la partie est enregistrée sans ses tirages.")
                            : QStringLiteral("les listes de mots manquent pour le retrouver."));
    }
    m_best->blockSignals(false);
    m_moves->selectRow(m_step);
    m_moves->scrollToItem(m_moves->item(m_step, 0));
}

void GamesWindow::showBest(int index) {
    if (!m_review || index < 0)
        return;
    const coach::ReviewStep& s = m_review->steps[m_step];
    if (index >= s.bestMoves.size())
        return;
    board::Diagram d;
    d.letters = s.before;
    d.blanks = s.blanks;
    d.shown = tilesOf(s, s.bestMoves[index]);
    m_board->setDiagram(d);
}

ReportOptions GamesWindow::reportOptions() const {
    ReportOptions options;
    options.diagramEvery = m_every->value();
    return options;
}

QString GamesWindow::exportTo(const QString& path) const {
    if (!m_review)
        return QStringLiteral("Aucune partie ouverte.");
    return writeReport(*m_review, path, reportOptions());
}

void GamesWindow::exportDialog() {
    if (!m_review)
        return;
    const QString suggested =
        m_review->game.started.toString(QStringLiteral("'partie-'yyyyMMdd-HHmm'.html'"));
    QString filter;
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Exporter la partie"), suggested,
        QStringLiteral("Page HTML (*.html);;Document PDF (*.pdf)"), &filter);
    if (path.isEmpty())
        return;
    QString target = path;
    if (QFileInfo(target).suffix().isEmpty())
        target += filter.contains(QLatin1String("pdf")) ? QStringLiteral(".pdf")
                                                        : QStringLiteral(".html");
    if (const QString error = exportTo(target); !error.isEmpty())
        QMessageBox::warning(this, QStringLiteral("Mes parties"), error);
}

bool GamesWindow::canReplay() const {
    return m_review && m_review->game.duplicate && m_review->game.duplicate->number != 0 &&
           !m_review->game.duplicate->ended.isEmpty();
}

QString GamesWindow::exportSheetTo(const QString& path) const {
    if (!m_review || m_duplicatePath.isEmpty())
        return QStringLiteral("Aucune partie duplicate ouverte.");
    return writeSheetCsv(m_duplicatePath, path);
}

void GamesWindow::sheetDialog() {
    if (!m_review || m_duplicatePath.isEmpty())
        return;
    const QString suggested =
        m_review->game.started.toString(QStringLiteral("'feuille-'yyyyMMdd-HHmm'.csv'"));
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Enregistrer la feuille"),
                                                suggested, QStringLiteral("Feuille CSV (*.csv)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    if (const QString error = exportSheetTo(path); !error.isEmpty())
        QMessageBox::warning(this, QStringLiteral("Mes parties"), error);
}

void GamesWindow::printDialog() {
    if (!m_review)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Partie du %1").arg(dateText(m_review->game.started)));
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        printTo(printer);
}

void GamesWindow::printTo(QPrinter& printer) const {
    if (!m_review)
        return;
    QTextDocument document;
    fillReportDocument(document, *m_review, reportOptions());
    paginate(document, printer.pageLayout());
    document.print(&printer);
}

} // namespace app
