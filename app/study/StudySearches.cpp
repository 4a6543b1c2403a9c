// The searches of the window « Vocabulaire »: results as the player types, grouped by length,
// the hooks of a clicked word, and the results copied or exported.
#include "app/common/SaveDialog.h"
#include "app/study/StudyText.h"
#include "app/study/StudyWindow.h"

#include "coach/Record.h"
#include "dict/Fold.h"
#include "files/SafeFile.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <array>
#include <map>

namespace app {

using namespace study_view;

// Turns what the player types into groups of words shown in a tree. A change of the query or of
// the kind of search runs search(), which refills m_groups through addGroup and ends in
// showGroups, where the groups become rows with as many columns as the width holds. m_groups
// outlives the drawing, so eventFilter can have the same words laid out again after a resize
// without a new search. A clicked cell gives its word to showHooksOf. Copy and export both read
// the tree through resultsText, so they give out what is displayed. Until the word list is loaded
// m_searches is null and search() only shows a status text.
QWidget* StudyWindow::buildSearchTab() {
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    auto* row = new QHBoxLayout;
    m_kind = new QComboBox(tab);
    m_kind->setObjectName(QStringLiteral("SearchKind"));
    // The order of these entries matters: search() casts the current index straight to Kind.
    m_kind->addItems({QStringLiteral("Anagrammes et « + 1 »"), QStringLiteral("Sous-mots"),
                      QStringLiteral("Raccords et benjamins"), QStringLiteral("Motif")});
    m_query = new QLineEdit(tab);
    m_query->setObjectName(QStringLiteral("QueryField"));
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
    m_results->setSelectionBehavior(QAbstractItemView::SelectItems);
    // The filter sits on the viewport, not on the tree, because the number of columns is worked
    // out from the viewport's width.
    m_results->viewport()->installEventFilter(this);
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

    // When folding changes the text, as from "a" to "A", foldField sets it again and this handler
    // is re-entered; the inner call finds the text already folded, which ends the recursion.
    connect(m_query, &QLineEdit::textChanged, this, [this] {
        foldField(m_query);
        search();
    });
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this] { search(); });
    // Group headings have no parent and the cells after a group's last word are empty; a click on
    // either is ignored. The word is read from UserRole because the displayed text may hold
    // lower-case letters.
    connect(m_results, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int column) {
        if (item->parent() && !item->text(column).isEmpty())
            showHooksOf(item->data(column, Qt::UserRole).toString());
    });
    connect(copy, &QPushButton::clicked, this, &StudyWindow::copyResults);
    connect(save, &QPushButton::clicked, this, &StudyWindow::exportAsked);
    return tab;
}

// Only stores the group: nothing is displayed before showGroups, which keeps the order of these
// calls.
void StudyWindow::addGroup(const QString& title, const std::vector<std::string>& words) {
    m_groups.push_back({title, words});
}

namespace {

// `word` with the letters its blanks stand for in lower case, as the game writes a blank's
// letter: those beyond the query's own `letters`.
QString markedWord(const std::string& word, const std::string& letters) {
    // How many of each letter the query can still supply. A `?` falls outside A to Z and is not
    // counted, so the letters it stands for find nothing left.
    std::array<int, 26> left{};
    for (char c : letters)
        if (c >= 'A' && c <= 'Z')
            ++left[std::size_t(c - 'A')];
    QString marked;
    for (char c : word) {
        // Letters are used up from left to right, so the first copies of a repeated letter count
        // as the query's own. With "AB?", the word "BAA" becomes "BAa". In a « + 1 » group the
        // added letter is lowered in the same way as the blank's.
        const bool own = c >= 'A' && c <= 'Z' && left[std::size_t(c - 'A')] > 0;
        if (own)
            --left[std::size_t(c - 'A')];
        marked += own ? QChar(c) : QChar(c).toLower();
    }
    return marked;
}

} // namespace

void StudyWindow::showGroups() {
    m_results->clear();
    std::size_t longest = 2;
    for (const ResultGroup& g : m_groups)
        for (const std::string& w : g.words)
            longest = std::max(longest, w.size());
    // The width of the longest word and a gap: as many such columns as the list holds.
    const QFontMetrics metrics(m_results->font());
    const int cell = metrics.horizontalAdvance(QString(qsizetype(longest), u'W')) + 18;
    // Two indentations are set aside here because the first column is widened by as much at the
    // end.
    const int width = m_results->viewport()->width() - 2 * m_results->indentation();
    // At least one column even when the view is narrower than a word. With a cell of 138 pixels
    // and a width of 700, 700 / 138 gives 5 columns.
    m_resultColumns = std::clamp(width / std::max(1, cell), 1, 12);
    m_results->setColumnCount(m_resultColumns);
    for (const ResultGroup& g : m_groups) {
        auto* group = new QTreeWidgetItem(
            m_results, {QStringLiteral("%1 (%2)").arg(g.title).arg(g.words.size())});
        QFont bold = group->font(0);
        bold.setBold(true);
        group->setFont(0, bold);
        QList<QTreeWidgetItem*> rows;
        rows.reserve(qsizetype(g.words.size()) / m_resultColumns + 1);
        for (std::size_t i = 0; i < g.words.size(); ++i) {
            // Words fill a row from left to right before the next one starts: with 4 columns, word
            // 9 goes to the third row, column 1.
            if (i % std::size_t(m_resultColumns) == 0)
                rows.append(new QTreeWidgetItem);
            const int column = int(i % std::size_t(m_resultColumns));
            const std::string& w = g.words[i];
            rows.back()->setText(column, m_blankQuery ? markedWord(w, m_blankLetters) : qs(w));
            // The word as the search gave it, without the lower-case marks, for the click that
            // asks for its hooks.
            rows.back()->setData(column, Qt::UserRole, qs(w));
        }
        // The rows are made without a parent and handed over in one call, after which the group
        // owns them.
        group->addChildren(rows);
        // Spanning and expanding are settings of the tree, so they need an item already in it, as
        // the group is from its construction.
        group->setFirstColumnSpanned(true);
        group->setExpanded(true);
    }
    // The first column holds the tree's indentation as well (the group's arrow, the child's step).
    for (int c = 0; c < m_resultColumns; ++c)
        m_results->setColumnWidth(c, c == 0 ? cell + 2 * m_results->indentation() : cell);
}

bool StudyWindow::eventFilter(QObject* watched, QEvent* event) {
    // Wider or narrower: the words take the columns the width now holds.
    if (watched == m_results->viewport() && event->type() == QEvent::Resize && !m_groups.empty()) {
        // The same measure as in showGroups. The two must change together, or the count compared
        // below would no longer be the one in use.
        std::size_t longest = 2;
        for (const ResultGroup& g : m_groups)
            for (const std::string& w : g.words)
                longest = std::max(longest, w.size());
        const int cell =
            QFontMetrics(m_results->font()).horizontalAdvance(QString(qsizetype(longest), u'W')) +
            18;
        const int columns = std::clamp(
            (m_results->viewport()->width() - 2 * m_results->indentation()) / std::max(1, cell), 1,
            12);
        // The rebuild waits for the event loop, so that the tree is not cleared while its own
        // resize is being delivered. With `this` as context, it is dropped if the window is
        // destroyed first.
        if (columns != m_resultColumns)
            QTimer::singleShot(0, this, [this] { showGroups(); });
    }
    return QWidget::eventFilter(watched, event);
}

void StudyWindow::search() {
    // Groups and tree are emptied before any return, so a refused or empty query leaves no old
    // words behind and a resize finds nothing to redraw.
    m_groups.clear();
    m_blankQuery = false;
    m_results->clear();
    const QString text = m_query->text();
    if (!m_searches) {
        // A finished future holding a null pointer means that the list could not be read. The
        // checks come before result(), which would block on an unfinished future.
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
        // Words of one length keep the order the search gave them: AB, ABC, DE become a group of 3
        // letters with ABC, then one of 2 letters with AB and DE.
        std::map<std::size_t, std::vector<std::string>, std::greater<>> groups;
        for (const std::string& w : words)
            groups[w.size()].push_back(w);
        for (const auto& [length, list] : groups)
            addGroup(QStringLiteral("%1 lettres").arg(length), list);
    };
    switch (kind) {
    case Anagrams: {
        const auto q = study::readQuery(text, study::Alphabet::Blanks, 1, 15);
        if (!q)
            return refused(QStringLiteral("De 1 à 15 lettres ou jokers (?)."));
        // Makes showGroups mark the letters the blanks stand for. The flag is cleared at the start
        // of each search, so the words of a pattern stay in capitals even if it holds a `?`.
        m_blankQuery = q->find('?') != std::string::npos;
        m_blankLetters = *q;
        std::vector<std::string> words;
        // A single letter skips the anagrams and gives only « + 1 » words.
        if (q->size() >= 2) {
            words = m_searches->anagrams(*q);
            addGroup(QStringLiteral("%1 lettres").arg(q->size()), words);
        }
        QString line = countText(words.size());
        // Fifteen letters and one more would need words of sixteen, so that part is left out.
        if (q->size() <= 14) {
            const study::PlusOne table = m_searches->plusOne(*q);
            for (int l = 0; l < 26; ++l)
                if (!table.byLetter[l].empty())
                    addGroup(QStringLiteral("+ 1 : %1").arg(QChar(u'A' + l)), table.byLetter[l]);
            // The total comes from the table itself and is not summed over the groups.
            line += QStringLiteral(" ; « + 1 » : %1").arg(countText(table.distinct));
        }
        m_count->setText(line);
        break;
    }
    case Subwords: {
        const auto q = study::readQuery(text, study::Alphabet::Blanks, 2, 15);
        if (!q)
            return refused(QStringLiteral("De 2 à 15 lettres ou jokers (?)."));
        m_blankQuery = q->find('?') != std::string::npos;
        m_blankLetters = *q;
        const auto words = m_searches->subwords(*q);
        byLength(words);
        m_count->setText(countText(words.size()));
        break;
    }
    case Hooks: {
        // At most 14 letters, since a hook adds one and 15 is the longest query taken elsewhere
        // here.
        const auto q = study::readQuery(text, study::Alphabet::Letters, 1, 14);
        if (!q)
            return refused(QStringLiteral("Un mot de 1 à 14 lettres."));
        const study::Hooks h = m_searches->hooks(*q);
        std::vector<std::string> before, after;
        // Bit l of each set stands for the letter 'A' + l: for CHAT, bit 18 set in `after` gives
        // CHATS.
        for (int l = 0; l < 26; ++l) {
            if ((h.before >> l) & 1u)
                before.push_back(char('A' + l) + *q);
            if ((h.after >> l) & 1u)
                after.push_back(*q + char('A' + l));
        }
        // Both hook groups are added even when empty; the heading then reads « aucune » with a
        // count of 0.
        addGroup(QStringLiteral("Devant : %1").arg(lettersText(h.before)), before);
        addGroup(QStringLiteral("Derrière : %1").arg(lettersText(h.after)), after);
        std::vector<std::string> benjamins;
        // Outside 2 to 12 letters no benjamins are searched and their group stays empty.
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
    showGroups();
}

void StudyWindow::showHooksOf(const QString& word) {
    if (!m_searches)
        return;
    const auto q = study::readQuery(word, study::Alphabet::Letters, 1, 15);
    if (!q)
        return;
    // A word of 15 letters is not searched for hooks and gets an empty set instead.
    const study::Hooks h = q->size() <= 14 ? m_searches->hooks(*q) : study::Hooks{};
    m_hooks->setText(QStringLiteral("Raccords de %1 : devant %2, derrière %3")
                         .arg(word, lettersText(h.before), lettersText(h.after)));
}

// One line for each heading and each word, row by row, which is the order of m_groups. The
// displayed text is taken, so the blanks' lower-case letters are kept; the empty cells at the end
// of a row are skipped.
QString StudyWindow::resultsText() const {
    QString text;
    for (int i = 0; i < m_results->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* group = m_results->topLevelItem(i);
        text += group->text(0) + u'\n';
        for (int k = 0; k < group->childCount(); ++k)
            for (int c = 0; c < m_results->columnCount(); ++c)
                if (const QString word = group->child(k)->text(c); !word.isEmpty())
                    text += word + u'\n';
    }
    return text;
}

// Returns an empty text on success, otherwise the message to show the player.
QString StudyWindow::exportResults(const QString& path) const {
    // Like every file of the game: an older export of the same name stays whole until the new
    // one is.
    if (const QString why = files::replaceFile(path, resultsText().toUtf8()); !why.isEmpty())
        return QStringLiteral("« %1 » ne peut pas être écrit (%2).")
            .arg(QDir::toNativeSeparators(path), why);
    return {};
}

void StudyWindow::copyResults() {
    QApplication::clipboard()->setText(resultsText());
}

void StudyWindow::exportAsked() {
    // The suggested name is the query without its wildcards, which Windows refuses in file names:
    // "CHA?S*" gives "CHAS.txt". An empty query gives "mots.txt".
    const QString path =
        askExportPath(this, QStringLiteral("Exporter les résultats"),
                      QStringLiteral("%1.txt").arg(m_query->text().isEmpty()
                                                       ? QStringLiteral("mots")
                                                       : m_query->text().remove(u'*').remove(u'?')),
                      QStringLiteral("Texte (*.txt)"));
    if (path.isEmpty())
        return;
    const QString why = exportResults(path);
    if (!why.isEmpty())
        message(why);
}

} // namespace app
