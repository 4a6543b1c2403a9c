// « Partie libre »: shows libre::Game and feeds it the player's moves; its word list, its new
// games and its record.
#include "app/libre/LibreWindow.h"
#include "app/libre/LibreTexts.h"

#include "app/common/MoveSquares.h"
#include "app/libre/LibreCoach.h"

#include "coach/Record.h"
#include "core/Notation.h"
#include "files/SafeFile.h"
#include "libre/Record.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace app {

using namespace libre_view;

LibreWindow::LibreWindow(LexiconFuture lexicon, const QString& leavesFile,
                         const QString& dataFolder, QWidget* parent)
    : QWidget(parent, Qt::Window), m_list(std::move(lexicon)),
      m_dataFolder(dataFolder.isEmpty() ? coach::RecordStore::defaultDataFolder() : dataFolder) {
    setObjectName(QStringLiteral("LibreWindow"));
    m_leaves = libre::Leaves::load(leavesFile, &m_leavesProblem);
    setWordList(QString());
    m_computerTimer.setSingleShot(true);
    m_thinking = new LibreThinking(this);
    connect(&m_computerTimer, &QTimer::timeout, this, &LibreWindow::computerTurn);

    m_board = new BoardView(this);
    m_board->setObjectName(QStringLiteral("LibreBoard"));
    m_rack = new LibreRack(
        m_board, m_entry.entry(), [this] { return m_game && m_game->humanToPlay(); }, this);
    m_title = new QLabel(this);
    // The list's name, the reasons of the judge: shown as they are, never read as markup.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px;"));
    m_moveField = new QLineEdit(this);
    m_moveField->setObjectName(QStringLiteral("LibreMove"));
    m_moveField->setPlaceholderText(QStringLiteral("ZOUK H4  ou  zOUK 4H"));
    m_judgement = new QLabel(this);
    m_judgement->setTextFormat(Qt::PlainText);
    m_judgement->setObjectName(QStringLiteral("LibreJudgement"));
    m_judgement->setWordWrap(true);
    m_entry.attach(m_board, m_rack->view(), m_moveField, m_judgement, entryGame());
    m_play = new QPushButton(QStringLiteral("Jouer"), this);
    m_pass = new QPushButton(QStringLiteral("Passer"), this);
    m_exchange = new QPushButton(QStringLiteral("Échanger…"), this);
    m_exchange->setObjectName(QStringLiteral("LibreExchange"));
    m_undoButton = new QPushButton(QStringLiteral("Annuler"), this);
    m_hintButton = new QPushButton(QStringLiteral("Conseil"), this);
    auto* newGame = new QPushButton(QStringLiteral("Nouvelle partie"), this);
    for (QPushButton* b : {m_play, m_pass, m_exchange, m_undoButton, m_hintButton, newGame})
        b->setFocusPolicy(Qt::NoFocus);
    m_racksBox = new QCheckBox(QStringLiteral("Voir les chevalets de l'ordinateur"), this);
    m_racksBox->setFocusPolicy(Qt::NoFocus);

    m_last = new QLabel(this);
    m_last->setTextFormat(Qt::PlainText);
    m_last->setObjectName(QStringLiteral("LibreLastMove"));
    m_last->setWordWrap(true);
    m_last->setStyleSheet(QStringLiteral("font-weight: bold; color: #1d4f91;"));
    m_scores = new QLabel(this);
    m_scores->setObjectName(QStringLiteral("LibreScores"));
    m_scores->setTextFormat(Qt::PlainText);
    m_tilesLeft = new QLabel(this);
    m_tilesLeft->setObjectName(QStringLiteral("LibreTilesLeft"));
    m_tilesLeft->setWordWrap(true);
    m_hintLabel = new QLabel(this);
    m_hintLabel->setWordWrap(true);
    // Said once, where it stays: what the expert's choices lack without the leave values.
    m_leavesWarning = new QLabel(this);
    m_leavesWarning->setObjectName(QStringLiteral("LibreLeavesWarning"));
    m_leavesWarning->setWordWrap(true);
    m_leavesWarning->setTextFormat(Qt::PlainText);
    m_leavesWarning->setStyleSheet(QStringLiteral("color: #a05000;"));
    if (m_leaves) {
        m_leavesWarning->hide();
    } else {
        const QString name = leavesFile.isEmpty() ? QString::fromLatin1(libre::LeavesFileName)
                                                  : QDir::toNativeSeparators(leavesFile);
        m_leavesWarning->setText(
            QStringLiteral("Valeurs des reliquats absentes (« %1 » : %2) : « Conseil », "
                           "l'entraîneur et les ordinateurs choisissent aux seuls points, sans "
                           "la valeur des lettres gardées.")
                .arg(name, m_leavesProblem.isEmpty() ? QStringLiteral("aucun fichier")
                                                     : m_leavesProblem));
    }
    m_coach = new LibreCoach(this);
    m_log = new QListWidget(this);
    m_log->setObjectName(QStringLiteral("LibreLog"));
    m_log->setFocusPolicy(Qt::NoFocus);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("LibreSummary"));
    m_summary->setWordWrap(true);

    auto* left = new QVBoxLayout;
    left->addWidget(m_title);
    left->addWidget(m_board, 1);
    left->addWidget(m_rack);
    auto* entryRow = new QHBoxLayout;
    entryRow->addWidget(m_moveField, 1);
    entryRow->addWidget(m_play);
    left->addLayout(entryRow);
    left->addWidget(m_judgement);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_pass, m_exchange, m_undoButton, m_hintButton})
        buttons->addWidget(b);
    left->addLayout(buttons);

    auto* right = new QVBoxLayout;
    right->addWidget(m_last);
    right->addWidget(m_scores);
    right->addWidget(m_tilesLeft);
    right->addWidget(m_racksBox);
    right->addWidget(m_leavesWarning);
    right->addWidget(m_hintLabel);
    right->addWidget(m_coach);
    right->addWidget(m_coach->chances());
    right->addWidget(m_log, 1);
    right->addWidget(m_summary);
    right->addWidget(newGame, 0, Qt::AlignRight);

    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 3);
    all->addLayout(right, 2);
    resize(1000, 700);

    connect(m_board, &BoardView::squarePressed, this,
            [this](game::Square q) { m_entry.boardPressed(q, m_rack->drag()); });
    connect(m_rack, &LibreRack::changed, this,
            [this](TileDrag::Change change) { m_entry.dragged(change); });
    connect(m_moveField, &QLineEdit::textEdited, this, [this] { m_entry.fieldEdited(); });
    connect(m_moveField, &QLineEdit::returnPressed, this, &LibreWindow::playEntered);
    connect(m_play, &QPushButton::clicked, this, &LibreWindow::playEntered);
    connect(m_pass, &QPushButton::clicked, this, &LibreWindow::pass);
    connect(m_exchange, &QPushButton::clicked, this, &LibreWindow::askExchange);
    connect(m_undoButton, &QPushButton::clicked, this, &LibreWindow::undo);
    connect(m_hintButton, &QPushButton::clicked, this, &LibreWindow::hint);
    connect(newGame, &QPushButton::clicked, this, &LibreWindow::askNewGame);
    connect(m_racksBox, &QCheckBox::toggled, this, &LibreWindow::showRacks);

    connect(&m_lexiconWatcher, &QFutureWatcherBase::finished, this, [this] {
        m_lexicon = m_list.lexicon().result();
        if (auto then = std::exchange(m_pendingStart, nullptr))
            then();
        refresh();
    });
    m_lexiconWatcher.setFuture(m_list.lexicon());
    refresh();
}

LibreWindow::~LibreWindow() {
    m_lexiconWatcher.disconnect(this);
    m_list.lexicon().waitForFinished();
}

void LibreWindow::waitUntilReady() {
    m_list.lexicon().waitForFinished();
    if (!m_lexicon) {
        m_lexicon = m_list.lexicon().result();
        if (auto then = std::exchange(m_pendingStart, nullptr))
            then();
        refresh();
    }
}

void LibreWindow::setWordList(const QString& name) {
    m_list.setName(name);
    setWindowTitle(name.isEmpty() ? QStringLiteral("Partie libre — liste du jeu")
                                  : QStringLiteral("Partie libre — liste « %1 »").arg(name));
}

void LibreWindow::useWordList(LexiconFuture lexicon, const QString& name) {
    m_list.offer(std::move(lexicon), name);
    if (!m_game || m_game->over())
        takeNextList();
}

void LibreWindow::takeNextList() {
    if (m_list.takeNext())
        listChanged();
}

void LibreWindow::listChanged() {
    // No game runs now: the next one takes the new graph once it is built.
    m_lexicon = nullptr;
    m_lexiconWatcher.setFuture(m_list.lexicon());
    setWordList(m_list.name());
    refresh();
}

void LibreWindow::start(std::uint32_t seed, const QList<libre::Seat>& seats) {
    takeNextList();
    auto begin = [this, seed, seats] {
        if (!m_lexicon)
            return;
        m_computerTimer.stop();
        m_thinking->cancel();
        m_rack->forgetOrder();
        m_game = std::make_unique<libre::Game>(m_lexicon, m_leaves);
        m_undo.clear();
        m_lastMove.clear();
        m_hint.clear();
        m_marked.reset();
        m_log->clear();
        m_started = QDateTime::currentDateTime();
        m_recordName.clear();
        m_recordError.clear();
        m_unrecorded = false;
        m_recordLock.release();
        m_coach->forget();
        handle(m_game->start(seed, seats));
        newTurn();
    };
    if (m_list.lexicon().isFinished() && (m_lexicon || m_list.lexicon().result())) {
        m_lexicon = m_list.lexicon().result();
        begin();
    } else {
        m_pendingStart = begin;
        refresh();
    }
}

std::uint32_t LibreWindow::randomGameNumber() {
    // As duplicate's « au hasard »: a number short enough to say to a clubmate and type again.
    return std::uint32_t(QRandomGenerator::global()->bounded(1, 100000));
}

void LibreWindow::askNewGame() {
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Nouvelle partie libre"));
    auto* form = new QFormLayout(&dialog);
    auto* count = new QSpinBox(&dialog);
    count->setRange(1, 3);
    QSettings settings;
    count->setValue(settings.value(QStringLiteral("libre/opponents"), 1).toInt());
    form->addRow(QStringLiteral("Adversaires :"), count);
    QList<QComboBox*> levels;
    const QStringList saved = settings.value(QStringLiteral("libre/levels")).toStringList();
    for (int i = 0; i < 3; ++i) {
        auto* level = new QComboBox(&dialog);
        for (libre::Level l : {libre::Level::Facile, libre::Level::Club, libre::Level::Expert,
                               libre::Level::Champion})
            level->addItem(libre::levelTitle(l), libre::levelName(l));
        level->setCurrentIndex(
            std::max(0, level->findData(saved.value(i, QStringLiteral("club")))));
        form->addRow(QStringLiteral("Ordinateur %1 :").arg(i + 1), level);
        levels << level;
    }
    auto* first = new QComboBox(&dialog);
    first->addItem(QStringLiteral("Moi"));
    first->addItem(QStringLiteral("L'ordinateur"));
    form->addRow(QStringLiteral("Qui commence :"), first);
    auto* number = new QSpinBox(&dialog);
    number->setRange(0, 2147483647);
    number->setSpecialValueText(QStringLiteral("au hasard"));
    form->addRow(QStringLiteral("Partie n° :"), number);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(box);
    connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto enable = [&] {
        for (int i = 0; i < 3; ++i)
            levels[i]->setEnabled(i < count->value());
    };
    connect(count, &QSpinBox::valueChanged, &dialog, enable);
    enable();
    if (dialog.exec() != QDialog::Accepted)
        return;
    QList<libre::Seat> seats;
    QStringList names;
    for (int i = 0; i < count->value(); ++i) {
        seats << libre::Seat{false, *libre::levelOf(levels[i]->currentData().toString())};
        names << levels[i]->currentData().toString();
    }
    if (first->currentIndex() == 0)
        seats.prepend(libre::Seat{});
    else
        seats.insert(1, libre::Seat{});
    settings.setValue(QStringLiteral("libre/opponents"), count->value());
    settings.setValue(QStringLiteral("libre/levels"), names);
    const std::uint32_t seed =
        number->value() > 0 ? std::uint32_t(number->value()) : randomGameNumber();
    start(seed, seats);
}

void LibreWindow::saveRecord() {
    // A game leaves no file before its first turn; once written, it is kept up to date, undo
    // included.
    if (!m_game || (m_game->turnsPlayed() == 0 && m_recordName.isEmpty()))
        return;
    const QString folder = QDir(m_dataFolder).filePath(QStringLiteral("libre"));
    if (!QDir().mkpath(folder)) {
        const QFileInfo in(folder);
        m_recordError =
            QStringLiteral("le dossier « %1 » ne peut pas être créé (%2)")
                .arg(QDir::toNativeSeparators(folder),
                     in.exists() && !in.isDir() ? QStringLiteral("un fichier porte ce nom")
                     : !QFileInfo(in.path()).isWritable()
                         ? QStringLiteral("le dossier qui le contient est en lecture seule")
                         : QStringLiteral("plus de place sur le disque ou dossier inaccessible"));
        return recordFailed();
    }
    if (m_recordName.isEmpty()) {
        m_recordName = libre::newRecordName(folder, m_started);
        // A new name is nobody else's; where no lock can be made the game is still played.
        m_recordLock.take(QDir(folder).filePath(m_recordName));
    }
    const QString path = QDir(folder).filePath(m_recordName);
    const QString error =
        files::replaceFile(path, libre::toJsonLines(*m_game, m_started, m_list.name()));
    m_recordError = error.isEmpty() ? QString()
                                    : QStringLiteral("« %1 » ne peut pas être écrit (%2)")
                                          .arg(QDir::toNativeSeparators(path), error);
    if (!m_recordError.isEmpty())
        recordFailed();
}

void LibreWindow::recordFailed() {
    if (m_unrecorded)
        return;
    if (auto* open = findChild<QMessageBox*>(QStringLiteral("LibreRecordFailed"));
        open && open->isVisible())
        return;
    auto* box = new QMessageBox(
        QMessageBox::Warning, QStringLiteral("Partie libre"),
        QStringLiteral("La partie n'a pas pu être enregistrée : %1.\nLe jeu continue, mais son "
                       "fichier en reste au dernier tour enregistré. Libérez de la place sur le "
                       "disque (ou rendez le dossier des données accessible en écriture) puis "
                       "réessayez, ou continuez sans enregistrer.")
            .arg(m_recordError),
        QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("LibreRecordFailed"));
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* retry = box->addButton(QStringLiteral("Réessayer"), QMessageBox::AcceptRole);
    retry->setObjectName(QStringLiteral("LibreRecordRetry"));
    box->addButton(QStringLiteral("Continuer sans enregistrer"), QMessageBox::RejectRole)
        ->setObjectName(QStringLiteral("LibreRecordGoOn"));
    box->setDefaultButton(retry);
    connect(box, &QMessageBox::finished, this, [this, box, retry](int) {
        if (box->clickedButton() == retry) {
            // Asked again on the next failure: the box is gone by then.
            QTimer::singleShot(0, this, [this] { saveRecord(); });
            return;
        }
        m_unrecorded = true;
        m_log->addItem(QStringLiteral("Partie non enregistrée : %1").arg(m_recordError));
    });
    box->open();
}

} // namespace app
