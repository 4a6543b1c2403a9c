// The window « Vocabulaire »: the searches of study::Searches as the player types, and the drills
// of draws, short words and hooks, with their card boxes kept per word list.
#include "app/study/StudyWindow.h"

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
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace app {

namespace {

// Shows the word searches and three drills in one window, all working on a word list that loads in
// the background. setList drops what belonged to the old list and watches the new future;
// listReady then builds the Searches object on which the tabs depend, and until then they return
// early. A drill takes its question from the saved progress or picks a new one, records it as
// current, marks the answer in its card box and clears the current question. The chart is redrawn
// from the same boxes after each load or save.
QString qs(const std::string& s) {
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

// An empty set, which is 0 as a mask, is spelled out, so the labels do not end in a gap.
QString lettersText(study::LetterSet set) {
    return set ? qs(study::lettersOf(set)) : QStringLiteral("aucune");
}

QString countText(std::size_t n) {
    return n == 1 ? QStringLiteral("1 mot") : QStringLiteral("%1 mots").arg(n);
}

// The draw's tiles spaced out, a blank shown as `?`.
QString tilesText(const std::string& draw) {
    QString t;
    for (char c : draw) {
        if (!t.isEmpty())
            t += u' ';
        t += QLatin1Char(c);
    }
    return t;
}

// Folds what the player types as the word field does, the cursor kept in place.
void foldField(QLineEdit* field) {
    const QString folded = dict::foldLetters(field->text()).toUpper();
    if (folded != field->text()) {
        // The cursor is measured from the end because folding may change the length of what stands
        // before it. If a text of 3 characters with the cursor at 1 folds to 4, back is 2 and the
        // cursor goes to 4 - 2 = 2, still in front of the same two letters.
        const int back = int(field->text().size()) - field->cursorPosition();
        // setText moves the cursor to the end and emits textChanged, which calls this function
        // again through the field's own connection. The inner call ends at once because the text
        // is already folded; a folding that changed its own result would loop here.
        field->setText(folded);
        field->setCursorPosition(std::max(0, int(folded.size()) - back));
    }
}

} // namespace

StudyWindow::StudyWindow(LexiconFuture lexicon, const QString& list, const QString& dataFolder,
                         QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_dataFolder(dataFolder.isEmpty() ? coach::RecordStore::defaultDataFolder() : dataFolder),
      m_random(std::random_device{}()) {
    setObjectName(QStringLiteral("StudyWindow"));
    setWindowTitle(QStringLiteral("Vocabulaire"));
    resize(760, 620);

    auto* layout = new QVBoxLayout(this);
    m_listLabel = new QLabel(this);
    m_listLabel->setObjectName(QStringLiteral("ListLabel"));
    layout->addWidget(m_listLabel);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("StudyTabs"));
    m_tabs->addTab(buildSearchTab(), QStringLiteral("Recherche"));
    m_tabs->addTab(buildDrawsTab(), QStringLiteral("Entraînement aux tirages"));
    m_tabs->addTab(buildShortTab(), QStringLiteral("Mots de deux et trois lettres"));
    m_tabs->addTab(buildHooksTab(), QStringLiteral("Raccords"));
    m_tabs->addTab(buildChartTab(), QStringLiteral("Progrès"));
    layout->addWidget(m_tabs);
    // message() finds this label by its object name, and setList below already calls it through
    // loadProgress, so the label must exist under this name before that call.
    auto* status = new QLabel(this);
    status->setObjectName(QStringLiteral("StatusLabel"));
    status->setWordWrap(true);
    status->hide();
    layout->addWidget(status);

    // Connected before setList gives the watcher its future, so that the end of a quick load is
    // not missed.
    connect(&m_watcher, &QFutureWatcher<std::shared_ptr<const dict::Lexicon>>::finished, this,
            &StudyWindow::listReady);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // A drill asks its question once it is shown.
        if (index == 2 && m_currentShort.empty())
            askShort();
        else if (index == 3 && m_currentHook.empty())
            askHook();
    });
    // Comes after the tabs are built, since setList writes to the search field's results, the
    // count label and the chart.
    setList(std::move(lexicon), list);
    m_query->setFocus();
}

StudyWindow::~StudyWindow() {
    // The list may still be loading when the window goes; without this, the watcher's signal could
    // call listReady on an object being destroyed.
    m_watcher.disconnect();
    if (m_timer && m_timer->isActive())
        m_timer->stop();
}

void StudyWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The keys go to the search field from the first one, once the window is up.
    if (m_tabs->currentIndex() == 0)
        QTimer::singleShot(0, m_query, [query = m_query] {
            query->activateWindow();
            query->setFocus(Qt::ActiveWindowFocusReason);
        });
}

void StudyWindow::setList(LexiconFuture lexicon, const QString& list) {
    // The clock of a running draw would otherwise go on counting against a list that is gone.
    if (m_timer)
        m_timer->stop();
    m_list = list;
    m_listLabel->setText(list.isEmpty() ? QStringLiteral("Liste : la liste du jeu (Os)")
                                        : QStringLiteral("Liste : %1").arg(list));
    // The objects built on the list go before the list itself: Searches was made from *m_lexicon,
    // and m_lexicon is what keeps that list alive.
    m_searches.reset();
    m_drawMaker.reset();
    m_lexicon.reset();
    // Emptying the three questions makes the answer functions return early until a question of the
    // new list is asked. The saved progress of the old list is not touched by this.
    m_currentDraw.clear();
    m_currentShort.clear();
    m_currentHook.clear();
    // Needs m_list, set above, because the progress is kept per list.
    loadProgress();
    m_future = std::move(lexicon);
    // The watcher reports the end of the load through the event loop, even for a future that has
    // already finished, so listReady does not run inside this call.
    m_watcher.setFuture(m_future);
    // Without Searches this clears the results of the old list and shows that the new one is
    // loading, or that it cannot be read.
    search();
}

void StudyWindow::waitForList() {
    // Blocks the calling thread until the load ends, then does the work of listReady directly
    // instead of waiting for the watcher's signal. When that signal comes later, listReady finds
    // m_searches set and returns.
    m_future.waitForFinished();
    if (!m_searches)
        listReady();
}

void StudyWindow::listReady() {
    // Three cases stop here: the list is already in use, the load has not ended, or it ended
    // without a result, as a cancelled or default future does. Calling result() in that last case
    // would not be valid.
    if (m_searches || !m_future.isFinished() || m_future.resultCount() == 0)
        return;
    m_lexicon = m_future.result();
    // A null result means the list could not be read. m_searches stays null, so the searches and
    // drills go on refusing to run.
    if (!m_lexicon) {
        m_count->setText(QStringLiteral("La liste de mots ne peut pas être lue."));
        return;
    }
    // Searches is built from the object m_lexicon points to, so m_lexicon must be kept as long as
    // m_searches is.
    m_searches = std::make_unique<study::Searches>(*m_lexicon);
    search();
    // A drill tab opened during the load got no question, because its ask function returned early;
    // it gets one now. The draws tab is left alone, as its draws start from a button.
    if (m_tabs->currentIndex() == 2)
        askShort();
    else if (m_tabs->currentIndex() == 3)
        askHook();
}

QWidget* StudyWindow::buildSearchTab() {
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    auto* row = new QHBoxLayout;
    m_kind = new QComboBox(tab);
    m_kind->setObjectName(QStringLiteral("SearchKind"));
    // The order of these items must follow the Kind enumeration, since search() casts the index
    // straight to it.
    m_kind->addItems({QStringLiteral("Anagrammes et « + 1 »"), QStringLiteral("Sous-mots"),
                      QStringLiteral("Raccords et benjamins"), QStringLiteral("Motif")});
    m_query = new QLineEdit(tab);
    m_query->setObjectName(QStringLiteral("QueryField"));
    // Looser than the limits used in search(), so a query of 16 letters can still be typed and is
    // answered with the reason for its refusal.
    m_query->setMaxLength(20);
    m_query->setPlaceholderText(QStringLiteral("Lettres (? : joker, * : suite de lettres)"));
    QFont big = m_query->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    m_query->setFont(big);
    row->addWidget(m_kind);
    row->addWidget(m_query, 1);
    layout->addLayout(row);
    m_count = new QLabel(tab);
    m_count->setObjectName(QStringLiteral("CountLabel"));
    layout->addWidget(m_count);
    m_results = new QTreeWidget(tab);
    m_results->setObjectName(QStringLiteral("Results"));
    m_results->setHeaderHidden(true);
    m_results->setColumnCount(1);
    layout->addWidget(m_results, 1);
    m_hooks = new QLabel(tab);
    m_hooks->setObjectName(QStringLiteral("HooksLabel"));
    m_hooks->setText(QStringLiteral("Un clic sur un mot montre ses raccords."));
    layout->addWidget(m_hooks);
    auto* buttons = new QHBoxLayout;
    auto* copy = new QPushButton(QStringLiteral("Copier"), tab);
    copy->setObjectName(QStringLiteral("CopyButton"));
    auto* save = new QPushButton(QStringLiteral("Exporter…"), tab);
    save->setObjectName(QStringLiteral("ExportButton"));
    buttons->addStretch();
    buttons->addWidget(copy);
    buttons->addWidget(save);
    layout->addLayout(buttons);

    connect(m_query, &QLineEdit::textChanged, this, [this] {
        foldField(m_query);
        search();
    });
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this] { search(); });
    connect(m_results, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // Group titles are top-level items without a parent. Only the words below them can be
        // looked up.
        if (item->parent())
            showHooksOf(item->text(0));
    });
    connect(copy, &QPushButton::clicked, this, &StudyWindow::copyResults);
    connect(save, &QPushButton::clicked, this, &StudyWindow::exportAsked);
    return tab;
}

QTreeWidgetItem* StudyWindow::addGroup(const QString& title,
                                       const std::vector<std::string>& words) {
    // Giving the tree as parent puts the group in it at once, which setExpanded below needs to
    // take effect. The tree owns the item, so the returned pointer dies with the next clear() in
    // search(). An empty list of words still shows its title, with (0).
    auto* group = new QTreeWidgetItem(m_results, {QStringLiteral("%1 (%2)").arg(title).arg(words.size())});
    QFont bold = group->font(0);
    bold.setBold(true);
    group->setFont(0, bold);
    QList<QTreeWidgetItem*> children;
    children.reserve(qsizetype(words.size()));
    for (const std::string& w : words)
        children.append(new QTreeWidgetItem({qs(w)}));
    // The children are added in one call, so the view is told once and not for each word, which
    // matters for long results.
    group->addChildren(children);
    group->setExpanded(true);
    return group;
}

void StudyWindow::search() {
    // Cleared before the checks, so that a refused or empty query does not leave the words of the
    // previous one on show.
    m_results->clear();
    const QString text = m_query->text();
    if (!m_searches) {
        // result() would block on a load in progress; it is reached only once isFinished() and
        // resultCount() have passed.
        m_count->setText(m_future.isFinished() && m_future.resultCount() && !m_future.result()
                             ? QStringLiteral("La liste de mots ne peut pas être lue.")
                             : QStringLiteral("Chargement de la liste…"));
        return;
    }
    if (text.isEmpty()) {
        m_count->setText(QString());
        return;
    }
    const auto kind = Kind(m_kind->currentIndex());
    const auto refused = [this](const QString& why) { m_count->setText(why); };
    // Groups of words by length, longest first.
    const auto byLength = [this](const std::vector<std::string>& words) {
        // The descending key order puts the longest group first, and words of one length keep the
        // order of the search. ABC, AB, ABD give a group 3 with ABC and ABD, then a group 2 with
        // AB.
        std::map<std::size_t, std::vector<std::string>, std::greater<>> groups;
        for (const std::string& w : words)
            groups[w.size()].push_back(w);
        for (const auto& [length, list] : groups)
            addGroup(QStringLiteral("%1 lettres").arg(length), list);
    };
    switch (kind) {
    case Anagrams: {
        // One letter is accepted although it has no anagram group, because it can still have « + 1
        // » words. At the other end, 15 letters get anagrams alone, since one more would make 16.
        const auto q = study::readQuery(text, study::Alphabet::Blanks, 1, 15);
        if (!q)
            return refused(QStringLiteral("De 1 à 15 lettres ou jokers (?)."));
        std::vector<std::string> words;
        if (q->size() >= 2) {
            words = m_searches->anagrams(*q);
            addGroup(QStringLiteral("%1 lettres").arg(q->size()), words);
        }
        QString line = countText(words.size());
        if (q->size() <= 14) {
            const study::PlusOne table = m_searches->plusOne(*q);
            for (int l = 0; l < 26; ++l)
                if (!table.byLetter[l].empty())
                    addGroup(QStringLiteral("+ 1 : %1").arg(QChar(u'A' + l)), table.byLetter[l]);
            line += QStringLiteral(" ; « + 1 » : %1").arg(countText(table.distinct));
        }
        m_count->setText(line);
        break;
    }
    case Subwords: {
        const auto q = study::readQuery(text, study::Alphabet::Blanks, 2, 15);
        if (!q)
            return refused(QStringLiteral("De 2 à 15 lettres ou jokers (?)."));
        const auto words = m_searches->subwords(*q);
        byLength(words);
        m_count->setText(countText(words.size()));
        break;
    }
    case Hooks: {
        const auto q = study::readQuery(text, study::Alphabet::Letters, 1, 14);
        if (!q)
            return refused(QStringLiteral("Un mot de 1 à 14 lettres."));
        const study::Hooks h = m_searches->hooks(*q);
        std::vector<std::string> before, after;
        for (int l = 0; l < 26; ++l) {
            // Bit l stands for the letter 'A' + l. With bit 15 set in before, the query AIR gives
            // 'P' + AIR, that is PAIR.
            if ((h.before >> l) & 1u)
                before.push_back(char('A' + l) + *q);
            if ((h.after >> l) & 1u)
                after.push_back(*q + char('A' + l));
        }
        // These groups are added even when empty, so that « aucune » and a count of 0 appear as an
        // answer in themselves.
        addGroup(QStringLiteral("Devant : %1").arg(lettersText(h.before)), before);
        addGroup(QStringLiteral("Derrière : %1").arg(lettersText(h.after)), after);
        std::vector<std::string> benjamins;
        // Beyond 2 to 12 letters the group stays empty instead of refusing the whole query, whose
        // hooks are still worth showing. The scenario command `benjamins` has the same limits.
        if (q->size() >= 2 && q->size() <= 12)
            benjamins = m_searches->benjamins(*q);
        addGroup(QStringLiteral("Benjamins"), benjamins);
        m_count->setText(countText(before.size() + after.size() + benjamins.size()));
        break;
    }
    case Pattern: {
        const auto q = study::readQuery(text, study::Alphabet::Pattern, 1, 15);
        if (!q)
            return refused(QStringLiteral("De 1 à 15 lettres, ? et * (deux * au plus)."));
        const auto words = m_searches->pattern(*q);
        byLength(words);
        m_count->setText(countText(words.size()));
        break;
    }
    }
}

void StudyWindow::showHooksOf(const QString& word) {
    if (!m_searches)
        return;
    const auto q = study::readQuery(word, study::Alphabet::Letters, 1, 15);
    if (!q)
        return;
    // A clicked word may have 15 letters, one more than the hook search is given elsewhere. It
    // gets empty sets instead of a search, and both sides read « aucune ».
    const study::Hooks h = q->size() <= 14 ? m_searches->hooks(*q) : study::Hooks{};
    m_hooks->setText(QStringLiteral("Raccords de %1 : devant %2, derrière %3")
                         .arg(word, lettersText(h.before), lettersText(h.after)));
}

QString StudyWindow::resultsText() const {
    QString text;
    // The text is read back from the tree, so a copy or an export holds just what the last search
    // showed: each title on a line, then its words.
    for (int i = 0; i < m_results->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* group = m_results->topLevelItem(i);
        text += group->text(0) + u'\n';
        for (int k = 0; k < group->childCount(); ++k)
            text += group->child(k)->text(0) + u'\n';
    }
    return text;
}

QString StudyWindow::exportResults(const QString& path) const {
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failure on the
    // way leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("« %1 » ne peut pas être écrit (%2).").arg(path, file.errorString());
    file.write(resultsText().toUtf8());
    // A failed write is remembered by the file and makes commit() return false, which is why the
    // result of write() is not tested above. An empty return value means success.
    if (!file.commit())
        return QStringLiteral("« %1 » ne peut pas être écrit (%2).").arg(path, file.errorString());
    return {};
}

void StudyWindow::copyResults() {
    QApplication::clipboard()->setText(resultsText());
}

void StudyWindow::exportAsked() {
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Exporter les résultats"),
        QStringLiteral("%1.txt").arg(m_query->text().isEmpty() ? QStringLiteral("mots")
                                                               : m_query->text().remove(u'*').remove(u'?')),
        QStringLiteral("Texte (*.txt)"));
    if (path.isEmpty())
        return;
    const QString why = exportResults(path);
    if (!why.isEmpty())
        message(why);
}

void StudyWindow::message(const QString& text) {
    auto* status = findChild<QLabel*>(QStringLiteral("StatusLabel"));
    status->setText(text);
    // An empty text hides the label, which is how loadProgress removes the message of an earlier
    // list.
    status->setVisible(!text.isEmpty());
}

void StudyWindow::loadProgress() {
    m_progress = std::make_unique<study::Progress>(m_dataFolder, m_list);
    // load() returns a text to show, empty when there is nothing to say.
    message(m_progress->load());
    refreshChart();
}

void StudyWindow::saveProgress() {
    const QString why = m_progress->save();
    // A success leaves the label as it is, so a message put up earlier is not wiped by the next
    // save.
    if (!why.isEmpty())
        message(why);
    refreshChart();
}

QWidget* StudyWindow::buildDrawsTab() {
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    auto* options = new QHBoxLayout;
    m_blanks = new QCheckBox(QStringLiteral("Avec les jokers"), tab);
    m_blanks->setObjectName(QStringLiteral("BlanksBox"));
    m_seconds = new QSpinBox(tab);
    m_seconds->setObjectName(QStringLiteral("SecondsBox"));
    m_seconds->setRange(15, 900);
    m_seconds->setSingleStep(15);
    m_seconds->setValue(120);
    m_seconds->setSuffix(QStringLiteral(" s"));
    m_drawButton = new QPushButton(QStringLiteral("Nouveau tirage"), tab);
    m_drawButton->setObjectName(QStringLiteral("DrawButton"));
    m_finishButton = new QPushButton(QStringLiteral("Terminer"), tab);
    m_finishButton->setObjectName(QStringLiteral("FinishButton"));
    m_finishButton->setEnabled(false);
    options->addWidget(m_blanks);
    options->addWidget(new QLabel(QStringLiteral("Temps :"), tab));
    options->addWidget(m_seconds);
    options->addStretch();
    options->addWidget(m_drawButton);
    options->addWidget(m_finishButton);
    layout->addLayout(options);
    auto* drawRow = new QHBoxLayout;
    m_draw = new QLabel(tab);
    m_draw->setObjectName(QStringLiteral("DrawLabel"));
    QFont big = m_draw->font();
    big.setPointSize(big.pointSize() + 14);
    big.setBold(true);
    m_draw->setFont(big);
    m_clock = new QLabel(tab);
    m_clock->setObjectName(QStringLiteral("ClockLabel"));
    drawRow->addWidget(m_draw, 1);
    drawRow->addWidget(m_clock);
    layout->addLayout(drawRow);
    layout->addWidget(new QLabel(
        QStringLiteral("Les mots de sept lettres du tirage, et de huit avec une lettre de plus "
                       "(Entrée après chaque mot) :"),
        tab));
    m_answer = new QLineEdit(tab);
    m_answer->setObjectName(QStringLiteral("AnswerField"));
    m_answer->setEnabled(false);
    layout->addWidget(m_answer);
    auto* split = new QHBoxLayout;
    m_typed = new QListWidget(tab);
    m_typed->setObjectName(QStringLiteral("TypedList"));
    m_drawResults = new QTextBrowser(tab);
    m_drawResults->setObjectName(QStringLiteral("DrawResults"));
    split->addWidget(m_typed, 1);
    split->addWidget(m_drawResults, 2);
    layout->addLayout(split, 1);
    m_timer = new QTimer(this);
    // tick() takes one off m_left at each timeout, so this interval is what makes the count one of
    // seconds.
    m_timer->setInterval(1000);

    connect(m_drawButton, &QPushButton::clicked, this, &StudyWindow::startDraw);
    connect(m_finishButton, &QPushButton::clicked, this, &StudyWindow::finishDraw);
    connect(m_answer, &QLineEdit::textChanged, this, [this] { foldField(m_answer); });
    connect(m_answer, &QLineEdit::returnPressed, this, &StudyWindow::addAnswer);
    connect(m_timer, &QTimer::timeout, this, &StudyWindow::tick);
    return tab;
}

void StudyWindow::startDraw() {
    if (!m_searches) {
        message(QStringLiteral("La liste de mots n’est pas encore prête."));
        return;
    }
    study::CardBox& box = m_progress->box(study::Drill::Draws);
    // A draw comes from the first of three sources that has one: the draw left unfinished, a card
    // that is due, then a new draw. The blanks box therefore has no effect until the third.
    std::string draw = m_progress->current(study::Drill::Draws);
    if (draw.empty()) {
        if (auto due = box.nextDue()) {
            draw = *due;
        } else {
            // The maker is kept from one draw to the next and rebuilt only when the blanks option
            // has changed or setList has dropped it.
            if (!m_drawMaker || m_drawMakerBlanks != m_blanks->isChecked()) {
                m_drawMakerBlanks = m_blanks->isChecked();
                m_drawMaker = std::make_unique<study::DrawMaker>(*m_searches, m_drawMakerBlanks,
                                                                 std::uint32_t(m_random()));
            }
            draw = m_drawMaker->next();
        }
    }
    if (draw.empty()) {
        message(QStringLiteral("Cette liste n’a aucun mot de sept lettres."));
        return;
    }
    showDraw(draw);
}

void StudyWindow::showDraw(const std::string& draw) {
    m_currentDraw = draw;
    m_progress->setCurrent(study::Drill::Draws, draw);
    // Saved before the player answers, so a window closed in the middle of a draw brings the same
    // draw back next time.
    saveProgress();
    m_draw->setText(tilesText(draw));
    m_typed->clear();
    m_drawResults->clear();
    m_answer->setEnabled(true);
    m_answer->clear();
    m_answer->setFocus();
    // A new draw cannot be started until finishDraw has marked this one and enabled the button
    // again.
    m_drawButton->setEnabled(false);
    m_finishButton->setEnabled(true);
    // The time is read once, here; a change in the box during a draw counts from the next one.
    m_left = m_seconds->value();
    m_clock->setText(QStringLiteral("%1 s").arg(m_left));
    m_timer->start();
}

void StudyWindow::addAnswer() {
    const QString word = m_answer->text().trimmed();
    m_answer->clear();
    // A word typed twice is listed once, so it also reaches the marking once.
    if (word.isEmpty() || !m_typed->findItems(word, Qt::MatchExactly).isEmpty())
        return;
    m_typed->addItem(word);
}

void StudyWindow::tick() {
    m_left = std::max(0, m_left - 1);
    m_clock->setText(QStringLiteral("%1 s").arg(m_left));
    if (m_left == 0)
        finishDraw();
}

void StudyWindow::finishDraw() {
    // The draw is emptied at the end of this function, so a second call for the same draw, from
    // the clock or the button, does not mark it again.
    if (m_currentDraw.empty() || !m_searches)
        return;
    m_timer->stop();
    // Takes in a word still in the field without Enter, so that the end of the time does not lose
    // it.
    addAnswer();
    QStringList typed;
    for (int i = 0; i < m_typed->count(); ++i)
        typed << m_typed->item(i)->text();
    const study::DrawAnswers answers = study::answersOf(*m_searches, m_currentDraw);
    const study::DrawResult result = study::mark(answers, typed);
    // The card is marked and the current draw cleared before the one save, so the file gets both
    // changes together. Without the clearing, startDraw would offer the same draw again.
    m_progress->box(study::Drill::Draws).answer(m_currentDraw, result.right);
    m_progress->setCurrent(study::Drill::Draws, {});
    saveProgress();

    const auto found = [&](const std::string& w) {
        // A binary search needs result.found in sorted order, which study::mark has to provide; in
        // another order, found words could be shown in red.
        return std::binary_search(result.found.begin(), result.found.end(), w);
    };
    const auto word = [&](const std::string& w) {
        return found(w) ? QStringLiteral("<b style='color:#1d7a2e'>%1</b>").arg(qs(w))
                        : QStringLiteral("<span style='color:#b3261e'>%1</span>").arg(qs(w));
    };
    QString html = QStringLiteral("<p><b>%1</b> — %2 sur %3 trouvés%4</p>")
                       .arg(tilesText(m_currentDraw))
                       .arg(result.found.size())
                       .arg(result.found.size() + result.missed.size())
                       .arg(result.right ? QStringLiteral(" : tous les sept lettres, la carte monte")
                                         : QStringLiteral(" : le tirage reviendra bientôt"));
    QStringList sevens;
    for (const std::string& w : answers.sevens)
        sevens << word(w);
    html += QStringLiteral("<p>Sept lettres : %1</p>")
                .arg(sevens.isEmpty() ? QStringLiteral("aucun") : sevens.join(QStringLiteral(" ")));
    html += QStringLiteral("<p>« + 1 » :</p><table>");
    for (int l = 0; l < 26; ++l) {
        if (answers.eights.byLetter[l].empty())
            continue;
        QStringList words;
        for (const std::string& w : answers.eights.byLetter[l])
            words << word(w);
        html += QStringLiteral("<tr><td><b>%1</b>&nbsp;</td><td>%2</td></tr>")
                    .arg(QChar(u'A' + l))
                    .arg(words.join(QStringLiteral(" ")));
    }
    html += QStringLiteral("</table>");
    if (!result.wrong.empty()) {
        QStringList wrong;
        for (const std::string& w : result.wrong)
            wrong << qs(w);
        html += QStringLiteral("<p>Hors réponse : %1</p>").arg(wrong.join(QStringLiteral(" ")));
    }
    m_drawResults->setHtml(html);
    // Emptied only now, because the marking and the heading above still read it.
    m_currentDraw.clear();
    m_answer->setEnabled(false);
    m_finishButton->setEnabled(false);
    m_drawButton->setEnabled(true);
    // With the focus here, the space bar starts the next draw.
    m_drawButton->setFocus();
}

QWidget* StudyWindow::buildShortTab() {
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(new QLabel(QStringLiteral("Est-ce un mot ? (touches O et N)"), tab));
    m_shortWord = new QLabel(tab);
    m_shortWord->setObjectName(QStringLiteral("ShortWord"));
    QFont big = m_shortWord->font();
    big.setPointSize(big.pointSize() + 18);
    big.setBold(true);
    m_shortWord->setFont(big);
    m_shortWord->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_shortWord, 1);
    auto* buttons = new QHBoxLayout;
    auto* yes = new QPushButton(QStringLiteral("Oui"), tab);
    yes->setObjectName(QStringLiteral("YesButton"));
    // Qt fires a button's shortcut only while the button is visible, so O and N can still be typed
    // in the fields of the other tabs.
    yes->setShortcut(QKeySequence(Qt::Key_O));
    auto* no = new QPushButton(QStringLiteral("Non"), tab);
    no->setObjectName(QStringLiteral("NoButton"));
    no->setShortcut(QKeySequence(Qt::Key_N));
    buttons->addStretch();
    buttons->addWidget(yes);
    buttons->addWidget(no);
    buttons->addStretch();
    layout->addLayout(buttons);
    m_shortVerdict = new QLabel(tab);
    m_shortVerdict->setObjectName(QStringLiteral("ShortVerdict"));
    m_shortVerdict->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_shortVerdict);
    connect(yes, &QPushButton::clicked, this, [this] { answerShort(true); });
    connect(no, &QPushButton::clicked, this, [this] { answerShort(false); });
    return tab;
}

void StudyWindow::askShort() {
    if (!m_searches)
        return;
    // A question left open earlier comes back first. After an answer the current one is empty, so
    // a new word is picked from the box or the list.
    m_currentShort = m_progress->current(study::Drill::ShortWords);
    if (m_currentShort.empty())
        m_currentShort =
            study::nextShortWord(*m_searches, m_progress->box(study::Drill::ShortWords), m_random);
    m_progress->setCurrent(study::Drill::ShortWords, m_currentShort);
    // This save also writes the mark that answerShort has just put in the box, as that function
    // does not save by itself.
    saveProgress();
    m_shortWord->setText(qs(m_currentShort));
}

void StudyWindow::answerShort(bool yes) {
    if (m_currentShort.empty() || !m_searches)
        return;
    const bool word = m_searches->contains(m_currentShort);
    // « Non » is as good an answer as « Oui »: for a string that is not in the list, yes is false
    // and word is false, so right is true.
    const bool right = yes == word;
    m_progress->box(study::Drill::ShortWords).answer(m_currentShort, right);
    // Must come before askShort, which would otherwise take the same word again as the open
    // question.
    m_progress->setCurrent(study::Drill::ShortWords, {});
    m_shortVerdict->setText(QStringLiteral("%1 %2 %3.")
                                .arg(right ? QStringLiteral("Juste :") : QStringLiteral("Faux :"),
                                     qs(m_currentShort),
                                     word ? QStringLiteral("est un mot")
                                          : QStringLiteral("n’est pas un mot")));
    // Last, because it replaces m_currentShort, which the verdict above still names. The verdict
    // stays on show beside the next question.
    askShort();
}

QWidget* StudyWindow::buildHooksTab() {
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(new QLabel(
        QStringLiteral("Les lettres qui se placent devant et derrière le mot (aucune : vide) :"),
        tab));
    auto* row = new QHBoxLayout;
    m_hookBefore = new QLineEdit(tab);
    m_hookBefore->setObjectName(QStringLiteral("HookBefore"));
    m_hookWord = new QLabel(tab);
    m_hookWord->setObjectName(QStringLiteral("HookWord"));
    QFont big = m_hookWord->font();
    big.setPointSize(big.pointSize() + 14);
    big.setBold(true);
    m_hookWord->setFont(big);
    m_hookAfter = new QLineEdit(tab);
    m_hookAfter->setObjectName(QStringLiteral("HookAfter"));
    row->addWidget(m_hookBefore);
    row->addWidget(m_hookWord);
    row->addWidget(m_hookAfter);
    layout->addLayout(row);
    auto* check = new QPushButton(QStringLiteral("Valider"), tab);
    check->setObjectName(QStringLiteral("HookCheck"));
    layout->addWidget(check, 0, Qt::AlignCenter);
    m_hookVerdict = new QLabel(tab);
    m_hookVerdict->setObjectName(QStringLiteral("HookVerdict"));
    m_hookVerdict->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_hookVerdict);
    layout->addStretch();
    // Both fields fold what is typed to the capitals that answerHook counts, and Enter in either
    // one checks both.
    for (QLineEdit* field : {m_hookBefore, m_hookAfter}) {
        connect(field, &QLineEdit::textChanged, this, [field] { foldField(field); });
        connect(field, &QLineEdit::returnPressed, this, &StudyWindow::answerHook);
    }
    connect(check, &QPushButton::clicked, this, &StudyWindow::answerHook);
    return tab;
}

void StudyWindow::askHook() {
    if (!m_searches)
        return;
    m_currentHook = m_progress->current(study::Drill::Hooks);
    if (m_currentHook.empty())
        m_currentHook =
            study::nextHookWord(*m_searches, m_progress->box(study::Drill::Hooks), m_random);
    m_progress->setCurrent(study::Drill::Hooks, m_currentHook);
    saveProgress();
    m_hookWord->setText(qs(m_currentHook));
    // The fields are emptied with the new word, so letters typed for the last one are not checked
    // against it.
    m_hookBefore->clear();
    m_hookAfter->clear();
    m_hookBefore->setFocus();
}

void StudyWindow::answerHook() {
    if (m_currentHook.empty() || !m_searches)
        return;
    const auto setOf = [](const QString& text) {
        study::LetterSet s = 0;
        // Letters become bits, so their order and repeats do not matter, and blanks or commas
        // between them are skipped. SAS and AS both give bits 0 and 18, that is 1 + 262144 =
        // 262145. An empty field gives 0, which matches a side without hooks.
        for (QChar c : text)
            if (c >= u'A' && c <= u'Z')
                s |= 1u << (c.unicode() - u'A');
        return s;
    };
    const study::Hooks h = m_searches->hooks(m_currentHook);
    // Both sides must match exactly: one letter missing or too many on either side makes the whole
    // answer wrong.
    const bool right =
        setOf(m_hookBefore->text()) == h.before && setOf(m_hookAfter->text()) == h.after;
    m_progress->box(study::Drill::Hooks).answer(m_currentHook, right);
    // Cleared before askHook below, which would ask the same word again otherwise. Its save then
    // writes the card's mark too.
    m_progress->setCurrent(study::Drill::Hooks, {});
    m_hookVerdict->setText(QStringLiteral("%1 %2 : devant %3, derrière %4.")
                               .arg(right ? QStringLiteral("Juste.") : QStringLiteral("Faux."),
                                    qs(m_currentHook), lettersText(h.before),
                                    lettersText(h.after)));
    askHook();
}

QWidget* StudyWindow::buildChartTab() {
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Cartes par boîte (boîte 5 : les mieux sues)"));
    auto* series = new QBarSeries;
    // The names follow the order of the study::Drill values, since refreshChart uses such a value
    // as the index of its bar set.
    const QString names[] = {QStringLiteral("Tirages"), QStringLiteral("Mots courts"),
                             QStringLiteral("Raccords")};
    for (int d = 0; d < 3; ++d) {
        m_chartSets[std::size_t(d)] = new QBarSet(names[d]);
        *m_chartSets[std::size_t(d)] << 0 << 0 << 0 << 0 << 0;
        series->append(m_chartSets[std::size_t(d)]);
    }
    chart->addSeries(series);
    auto* axisX = new QBarCategoryAxis;
    for (int b = 1; b <= study::CardBox::Boxes; ++b)
        axisX->append(QStringLiteral("Boîte %1").arg(b));
    // An axis must belong to the chart before a series can be attached to it, and the series was
    // added above for the same reason.
    chart->addAxis(axisX, Qt::AlignBottom);
    series->attachAxis(axisX);
    auto* axisY = new QValueAxis;
    axisY->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisY);
    auto* view = new QChartView(chart);
    // refreshChart finds the view by this name to reach its vertical axis, so the two strings must
    // stay the same.
    view->setObjectName(QStringLiteral("ProgressChart"));
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

void StudyWindow::refreshChart() {
    if (!m_chartSets[0] || !m_progress)
        return;
    // Starts at 1 so that the axis keeps a height when all the boxes are empty. With 7 cards in
    // the fullest box of the three drills, it runs from 0 to 7.
    int most = 1;
    for (study::Drill d : study::AllDrills) {
        const auto perBox = m_progress->box(d).perBox();
        QBarSet* set = m_chartSets[std::size_t(d)];
        for (int b = 0; b < study::CardBox::Boxes; ++b) {
            set->replace(b, perBox[std::size_t(b)]);
            most = std::max(most, perBox[std::size_t(b)]);
        }
    }
    if (auto* view = findChild<QChartView*>(QStringLiteral("ProgressChart"))) {
        const auto axes = view->chart()->axes(Qt::Vertical);
        // The range is set by hand because replacing values does not rescale an axis that is
        // already attached.
        if (!axes.isEmpty())
            axes.first()->setRange(0, most);
    }
}

} // namespace app
