// The window « Vocabulaire »: the searches of study::Searches as the player types, and the drills
// of draws, short words and hooks, with their card boxes kept per word list.
#include "app/study/StudyWindow.h"
#include "app/study/StudyText.h"

#include "coach/Record.h"
#include "dict/Fold.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <map>

namespace app {

using namespace study_view;

// Sets up the window and ties its tabs to a word list that loads in the background. setList drops
// all that belonged to the former list, loads the progress and the cards, then gives the future to
// m_watcher, whose finished signal calls listReady. There m_searches is built, the pending query
// is run again and a drill already on display gets its question. A null m_searches means
// throughout that no list is usable yet. The widgets must exist before setList is called, since it
// writes to them at once.
StudyWindow::StudyWindow(LexiconFuture lexicon, const QString& list, const QString& dataFolder,
                         QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_dataFolder(dataFolder.isEmpty() ? coach::RecordStore::defaultDataFolder() : dataFolder),
      m_random(std::random_device{}()) {
    setObjectName(QStringLiteral("StudyWindow"));
    setWindowTitle(QStringLiteral("Vocabulaire"));
    resize(900, 620);

    auto* layout = new QVBoxLayout(this);
    m_listLabel = new QLabel(this);
    // The list's name and the messages naming files, shown as they are.
    m_listLabel->setTextFormat(Qt::PlainText);
    m_listLabel->setObjectName(QStringLiteral("ListLabel"));
    layout->addWidget(m_listLabel);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("StudyTabs"));
    // The order of the tabs is relied on elsewhere: 0 is the search in showEvent, 2 and 3 are the
    // drills that askShort and askHook serve.
    m_tabs->addTab(buildSearchTab(), QStringLiteral("Recherche"));
    m_tabs->addTab(buildDrawsTab(), QStringLiteral("Entraînement aux tirages"));
    m_tabs->addTab(buildShortTab(), QStringLiteral("Mots de deux et trois lettres"));
    m_tabs->addTab(buildHooksTab(), QStringLiteral("Raccords"));
    m_tabs->addTab(buildMissedTab(), QStringLiteral("Mots manqués"));
    m_tabs->addTab(buildThemesTab(), QStringLiteral("Listes à maîtriser"));
    m_tabs->addTab(buildChartTab(), QStringLiteral("Progrès"));
    layout->addWidget(m_tabs);
    auto* status = new QLabel(this);
    status->setTextFormat(Qt::PlainText);
    // message() finds this label by its object name, so the two must stay the same.
    status->setObjectName(QStringLiteral("StatusLabel"));
    status->setWordWrap(true);
    status->hide();
    layout->addWidget(status);

    connect(&m_watcher, &QFutureWatcher<std::shared_ptr<const dict::Lexicon>>::finished, this,
            &StudyWindow::listReady);
    // A question already under way is not empty, so it is kept when the player leaves the tab and
    // comes back.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // A drill asks its question once it is shown.
        if (index == 2 && m_currentShort.empty())
            askShort();
        else if (index == 3 && m_currentHook.empty())
            askHook();
    });
    setList(std::move(lexicon), list);
    m_query->setFocus();
}

StudyWindow::~StudyWindow() {
    // The watchers are members and outlive this body; once disconnected, they can no longer call
    // into a window being destroyed.
    m_watcher.disconnect();
    m_themesWatcher.disconnect();
    if (m_timer && m_timer->isActive())
        m_timer->stop();
}

void StudyWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The keys go to the search field from the first one, once the window is up.
    if (m_tabs->currentIndex() == 0)
        QTimer::singleShot(0, m_query, [query = m_query] {
            // The window is activated first, because keyboard focus takes effect only in the
            // active window.
            query->activateWindow();
            query->setFocus(Qt::ActiveWindowFocusReason);
        });
}

void StudyWindow::setList(LexiconFuture lexicon, const QString& list) {
    if (m_timer)
        m_timer->stop();
    m_list = list;
    m_listLabel->setText(list.isEmpty() ? QStringLiteral("Liste : la liste du jeu (Os)")
                                        : QStringLiteral("Liste : %1").arg(list));
    // m_searches was built on *m_lexicon, so it is released before the list.
    m_searches.reset();
    m_drawMaker.reset();
    m_lexicon.reset();
    m_currentDraw.clear();
    m_currentShort.clear();
    m_currentHook.clear();
    // Reads m_list, which must already be the new name.
    loadProgress();
    loadCards();
    m_future = std::move(lexicon);
    // The watcher reports through the event loop even if the future is already finished, so
    // listReady runs after this method has returned.
    m_watcher.setFuture(m_future);
    search();
}

// Blocks until loading ends, then calls listReady directly instead of waiting for the event loop.
// The watcher's own signal, coming later, finds m_searches set and does nothing.
void StudyWindow::waitForList() {
    m_future.waitForFinished();
    if (!m_searches)
        listReady();
}

void StudyWindow::listReady() {
    if (m_searches || !m_future.isFinished() || m_future.resultCount() == 0)
        return;
    m_lexicon = m_future.result();
    if (!m_lexicon) {
        m_count->setText(QStringLiteral("La liste de mots ne peut pas être lue."));
        return;
    }
    // m_lexicon keeps its share of the list for as long as the searches built on it are in use.
    m_searches = std::make_unique<study::Searches>(*m_lexicon);
    // Answers what the player typed while the list was loading.
    search();
    cardsListReady();
    // A drill tab opened during loading will not send currentChanged again, so its question is
    // asked here.
    if (m_tabs->currentIndex() == 2)
        askShort();
    else if (m_tabs->currentIndex() == 3)
        askHook();
}

// An empty text hides the label, which is how a successful load clears an earlier message.
void StudyWindow::message(const QString& text) {
    auto* status = findChild<QLabel*>(QStringLiteral("StatusLabel"));
    status->setText(text);
    status->setVisible(!text.isEmpty());
}

void StudyWindow::loadProgress() {
    m_progress = std::make_unique<study::Progress>(m_dataFolder, m_list);
    message(m_progress->load());
    refreshChart();
}

void StudyWindow::saveProgress() {
    const QString why = m_progress->save();
    // A failed save is reported, but the learned words and the chart are still brought up to date
    // from memory. A successful one leaves any earlier message in place.
    if (!why.isEmpty())
        message(why);
    noteLearned();
    refreshChart();
}

} // namespace app
