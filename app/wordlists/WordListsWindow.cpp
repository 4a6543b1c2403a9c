// The lists window: import, report, choice.
#include "app/wordlists/WordListsWindow.h"

#include "app/wordlists/WordListChoice.h"
#include "duplicate/Sheet.h"
#include "files/SafeFile.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace app {

// Lets the player import a text file as a named list and pick which list the shared WordListChoice
// serves. A file comes from the button or a drop, gets its name in askForName(), and startImport()
// hands it to a pool thread. The watcher then brings the outcome back to importDone() on the
// interface thread, which shows the report and selects the new list. Importing does not switch
// lists: that goes through useSelected(), except when the imported name is already the one in use.
WordListsWindow::WordListsWindow(WordListChoice& choice, QWidget* parent)
    : QWidget(parent, Qt::Window), m_choice(choice) {
    setObjectName(QStringLiteral("WordListsWindow"));
    setWindowTitle(QStringLiteral("Listes de mots"));
    resize(520, 480);
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(
        QStringLiteral("La liste choisie sert partout : les mots posés, l'entraîneur et ses "
                       "meilleurs coups, les nouvelles parties duplicate et libres (une telle "
                       "partie en cours garde la sienne jusqu'à sa fin).\n\n"
                       "La liste du jeu est libre et plus fournie qu'avant, mais ce n'est pas la "
                       "liste officielle des clubs et des tournois francophones. Pour jouer avec "
                       "la vôtre, « Importer une liste… » lit un fichier texte, un mot par "
                       "ligne (ou déposez le fichier sur cette fenêtre) et dit aussitôt ce qu'elle "
                       "a en plus et en moins ; « Utiliser cette liste » la met en service."),
        this);
    caption->setObjectName(QStringLiteral("ListsCaption"));
    caption->setWordWrap(true);
    layout->addWidget(caption);
    m_lists = new QListWidget(this);
    m_lists->setObjectName(QStringLiteral("Lists"));
    layout->addWidget(m_lists, 1);
    auto* buttons = new QHBoxLayout;
    m_importButton = new QPushButton(QStringLiteral("Importer une liste…"), this);
    m_importButton->setObjectName(QStringLiteral("ImportButton"));
    m_useButton = new QPushButton(QStringLiteral("Utiliser cette liste"), this);
    m_useButton->setObjectName(QStringLiteral("UseButton"));
    buttons->addWidget(m_importButton);
    buttons->addStretch(1);
    buttons->addWidget(m_useButton);
    layout->addLayout(buttons);
    m_report = new QPlainTextEdit(this);
    m_report->setObjectName(QStringLiteral("Report"));
    m_report->setReadOnly(true);
    layout->addWidget(m_report, 2);

    connect(m_importButton, &QPushButton::clicked, this, &WordListsWindow::askForFile);
    connect(m_useButton, &QPushButton::clicked, this, &WordListsWindow::useSelected);
    // The signal's item is dropped: the double click has already made it the current one, which is
    // what useSelected() reads.
    connect(m_lists, &QListWidget::itemDoubleClicked, this, &WordListsWindow::useSelected);
    // Connected once, before any future is set, so even an import that ends at once is reported.
    connect(&m_import, &QFutureWatcherBase::finished, this, &WordListsWindow::importDone);
    setAcceptDrops(true);
    refresh();
}

WordListsWindow::~WordListsWindow() {
    // The import writes into the data folder: let it end before the window goes.
    m_import.disconnect(this);
    // With the signals cut first, importDone() cannot run on a window being torn down. The wait
    // blocks the interface thread until the import returns, as a QtConcurrent::run task cannot be
    // cancelled midway.
    m_import.waitForFinished();
}

// Rebuilds the rows from the data folder, so the player's selection is lost: the current row
// becomes the list in use, if it is still there.
void WordListsWindow::refresh() {
    m_lists->clear();
    auto add = [this](const QString& text, const QString& name) {
        auto* item = new QListWidgetItem(text, m_lists);
        // The row keeps the bare name beside its decorated text: "Club" under « Club », and an
        // empty name for the game's list. The empty name also matches m_choice.name() when no
        // imported list is in use, so the first row is then the bold one.
        item->setData(Qt::UserRole, name);
        if (name == m_choice.name()) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
            m_lists->setCurrentItem(item);
        }
    };
    add(QStringLiteral("La liste du jeu"), QString());
    for (const QString& name : dict::playerListNames(files::dataFolder()))
        add(QStringLiteral("« %1 »").arg(name), name);
}

QString WordListsWindow::reportText() const {
    return m_report->toPlainText();
}

void WordListsWindow::askForFile() {
    const QString file = QFileDialog::getOpenFileName(
        this, QStringLiteral("Choisir une liste de mots"), QString(),
        QStringLiteral("Listes de mots (*.txt);;Tous les fichiers (*)"), nullptr,
        // Qt's own dialog: its labels in the game's language, whatever the desktop's.
        QFileDialog::DontUseNativeDialog);
    if (!file.isEmpty())
        askForName(file);
}

// Takes exactly one local file, and none while an import runs; otherwise the event is not accepted
// and no drop follows.
void WordListsWindow::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() == 1 && urls.front().isLocalFile() && !m_import.isRunning())
        event->acceptProposedAction();
}

void WordListsWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return;
    event->acceptProposedAction();
    askForName(urls.front().toLocalFile());
}

// Offers the file's name without its last suffix: "edition 2.txt" gives "edition 2", and
// "club.v2.txt" gives "club.v2". Cancelling leaves `ok` false and nothing is imported.
void WordListsWindow::askForName(const QString& file) {
    bool ok = false;
    const QString name = QInputDialog::getText(
        this, QStringLiteral("Nom de la liste"), QStringLiteral("Nom de la liste :"),
        QLineEdit::Normal, QFileInfo(file).completeBaseName(), &ok);
    if (ok)
        startImport(file, name.trimmed());
}

void WordListsWindow::startImport(const QString& file, const QString& name) {
    // One import at a time: a second would replace both the future being watched and m_importing,
    // and the first would end without its report.
    if (m_import.isRunning())
        return;
    // Kept for importDone(), since the outcome does not carry the name.
    m_importing = name;
    m_importButton->setEnabled(false);
    m_report->setPlainText(QStringLiteral("Import de « %1 » en cours…").arg(file));
    const QString data = files::dataFolder();
    // The game folder's own list, to say what the imported one adds and lacks.
    const QString game = QDir::current().absoluteFilePath(QStringLiteral("Os"));
    // The task captures copies and not `this`: it touches no widget from the pool thread, and both
    // folders are worked out before it starts. Its outcome carries either a report or the error
    // text.
    m_import.setFuture(QtConcurrent::run([file, name, data, game] {
        Outcome outcome;
        outcome.report = dict::importPlayerList(file, name, data, &outcome.error, game);
        return outcome;
    }));
}

void WordListsWindow::importDone() {
    m_importButton->setEnabled(true);
    const Outcome outcome = m_import.result();
    // A failed import shows only its error; the rows and the list in use stay as they were.
    if (!outcome.report) {
        m_report->setPlainText(outcome.error);
        return;
    }
    QString text = outcome.report->text();
    // A list imported anew while in use: the game takes the new words at once.
    if (m_importing == m_choice.name()) {
        // choose() checks the files just written and, the name not being empty, emits changed()
        // even though the folder is the same, which makes holders of a word graph rebuild it. If
        // the check fails, the reason is added under the report.
        QString why;
        if (!m_choice.choose(m_importing, &why))
            text += u'\n' + why;
    } else {
        text += QStringLiteral("\n« Utiliser cette liste » la met en service.");
    }
    m_report->setPlainText(text);
    refresh();
    // Must follow refresh(), which selects the list in use. With the game's list in use and "Club"
    // just imported, refresh() picks row 0 and this loop moves to the row of "Club", so that «
    // Utiliser cette liste » acts on it.
    for (int i = 0; i < m_lists->count(); ++i)
        if (m_lists->item(i)->data(Qt::UserRole).toString() == m_importing)
            m_lists->setCurrentRow(i);
}

void WordListsWindow::useSelected() {
    const QListWidgetItem* item = m_lists->currentItem();
    if (!item)
        return;
    // Copied out of the item, which refresh() deletes below.
    const QString name = item->data(Qt::UserRole).toString();
    QString why;
    qsizetype words = 0;
    if (m_choice.choose(name, &why, &words))
        m_report->setPlainText(name.isEmpty()
                                   ? QStringLiteral("Le jeu utilise sa propre liste.")
                                   : QStringLiteral("Le jeu utilise la liste « %1 » (%2).")
                                         .arg(name, core::countText(words, QStringLiteral("mot"),
                                                                    QStringLiteral("mots"))));
    else
        m_report->setPlainText(why + QStringLiteral("\nLa liste en service reste la même."));
    // Done after a refusal too: the selection then goes back from the refused list to the one
    // still in use.
    refresh();
}

} // namespace app
