// The drills of the window « Vocabulaire »: draws against the clock, two- and three-letter words,
// hooks, and the chart of the card boxes.
#include "app/study/StudyText.h"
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
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <map>

namespace app {

using namespace study_view;

// Builds the drill at rest: the field and « Terminer » are disabled, « Nouveau tirage » is
// enabled. showDraw turns the three round and finishDraw puts them back.
QWidget* StudyWindow::buildDrawsTab() {
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    auto* options = new QHBoxLayout;
    m_blanks = new QCheckBox(QStringLiteral("Avec les jokers"), tab);
    m_blanks->setObjectName(QStringLiteral("BlanksBox"));
    m_seconds = new QSpinBox(tab);
    m_seconds->setObjectName(QStringLiteral("SecondsBox"));
    // The arrows go by 15 seconds, but a typed value such as 50 is accepted. showDraw reads it
    // when a draw starts, so a change during a draw counts for the next one.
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
    // One tick a second, started by showDraw and stopped by finishDraw.
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);

    connect(m_drawButton, &QPushButton::clicked, this, &StudyWindow::startDraw);
    connect(m_finishButton, &QPushButton::clicked, this, &StudyWindow::finishDraw);
    connect(m_answer, &QLineEdit::textChanged, this, [this] { foldField(m_answer); });
    connect(m_answer, &QLineEdit::returnPressed, this, &StudyWindow::addAnswer);
    connect(m_timer, &QTimer::timeout, this, &StudyWindow::tick);
    return tab;
}

// Picks a draw in a fixed order: the one left unfinished, then a card that is due, then a new one
// from the maker.
void StudyWindow::startDraw() {
    if (!m_searches) {
        message(QStringLiteral("La liste de mots n’est pas encore prête."));
        return;
    }
    study::CardBox& box = m_progress->box(study::Drill::Draws);
    // showDraw stores the draw before the player answers, so one interrupted by closing the window
    // comes back here instead of being lost.
    std::string draw = m_progress->current(study::Drill::Draws);
    if (draw.empty()) {
        if (auto due = box.nextDue()) {
            draw = *due;
        } else {
            // The maker is kept from one draw to the next and rebuilt when the blanks option has
            // changed. The option bears on new draws alone: an unfinished or due draw is shown as
            // it was made.
            if (!m_drawMaker || m_drawMakerBlanks != m_blanks->isChecked()) {
                m_drawMakerBlanks = m_blanks->isChecked();
                m_drawMaker = std::make_unique<study::DrawMaker>(*m_searches, m_drawMakerBlanks,
                                                                 std::uint32_t(m_random()));
            }
            draw = m_drawMaker->next();
        }
    }
    // The two other sources were tried first, so an empty draw here means that the maker found
    // nothing in the list.
    if (draw.empty()) {
        message(QStringLiteral("Cette liste n’a aucun mot de sept lettres."));
        return;
    }
    showDraw(draw);
}

// Starts the drill on this draw: stores it as the current one, empties the previous answers and
// sets the clock going.
void StudyWindow::showDraw(const std::string& draw) {
    m_currentDraw = draw;
    m_progress->setCurrent(study::Drill::Draws, draw);
    saveProgress();
    m_draw->setText(tilesText(draw));
    m_typed->clear();
    m_drawResults->clear();
    m_answer->setEnabled(true);
    m_answer->clear();
    m_answer->setFocus();
    // Disabled until finishDraw, so that a hard draw cannot be exchanged for another without being
    // marked.
    m_drawButton->setEnabled(false);
    m_finishButton->setEnabled(true);
    m_left = m_seconds->value();
    m_clock->setText(QStringLiteral("%1 s").arg(m_left));
    m_timer->start();
}

// Moves the word from the field to the list. A blank or a word already listed is dropped, so the
// marking gets each typed word once. finishDraw calls it too.
void StudyWindow::addAnswer() {
    const QString word = m_answer->text().trimmed();
    m_answer->clear();
    if (word.isEmpty() || !m_typed->findItems(word, Qt::MatchExactly).isEmpty())
        return;
    m_typed->addItem(word);
}

// Counts down to 0 and then finishes: a draw of 15 seconds ends at the fifteenth tick. The clock
// is written first, so it reads 0 when the results appear.
void StudyWindow::tick() {
    m_left = std::max(0, m_left - 1);
    m_clock->setText(QStringLiteral("%1 s").arg(m_left));
    if (m_left == 0)
        finishDraw();
}

// Reached from the button and from the clock. m_currentDraw is emptied at the end, so a second
// call does nothing.
void StudyWindow::finishDraw() {
    if (m_currentDraw.empty() || !m_searches)
        return;
    m_timer->stop();
    // A word still in the field when time runs out counts, although Enter was not pressed. It must
    // be added before the list is read.
    addAnswer();
    QStringList typed;
    for (int i = 0; i < m_typed->count(); ++i)
        typed << m_typed->item(i)->text();
    const study::DrawAnswers answers = study::answersOf(*m_searches, m_currentDraw);
    const study::DrawResult result = study::mark(answers, typed);
    // The card is moved and the current draw emptied before the one save, so the file never holds
    // a marked draw as still unfinished.
    m_progress->box(study::Drill::Draws).answer(m_currentDraw, result.right);
    m_progress->setCurrent(study::Drill::Draws, {});
    saveProgress();

    // Relies on result.found being sorted, as binary_search requires.
    const auto found = [&](const std::string& w) {
        return std::binary_search(result.found.begin(), result.found.end(), w);
    };
    const auto word = [&](const std::string& w) {
        return found(w) ? QStringLiteral("<b style='color:#1d7a2e'>%1</b>").arg(qs(w))
                        : QStringLiteral("<span style='color:#b3261e'>%1</span>").arg(qs(w));
    };
    // The total is found plus missed, words of eight letters included: 5 found and 3 missed read «
    // 5 sur 8 ».
    QString html =
        QStringLiteral("<p><b>%1</b> — %2 sur %3 trouvés%4</p>")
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
    // One row for each added letter, A at index 0 to Z at 25; letters that make no word are left
    // out.
    for (int l = 0; l < 26; ++l) {
        if (answers.eights.byLetter[l].empty())
            continue;
        QStringList words;
        for (const std::string& w : answers.eights.byLetter[l])
            words << word(w);
        // u'A' + l is an integer; QChar turns it back into a letter, or the row would show a
        // number such as 65.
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
    // Emptied only now, because the text above still needed it.
    m_currentDraw.clear();
    m_answer->setEnabled(false);
    m_finishButton->setEnabled(false);
    m_drawButton->setEnabled(true);
    // The focus goes to the button, so the next draw can be started from the keyboard.
    m_drawButton->setFocus();
}

// Shows one word with two buttons. The tab has no field to type in, which leaves plain letters
// free to serve as shortcuts.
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

// Takes up the word left unanswered, or picks another from the box and the random source. If none
// comes back the label is blank, and answerShort ignores the buttons.
void StudyWindow::askShort() {
    if (!m_searches)
        return;
    m_currentShort = m_progress->current(study::Drill::ShortWords);
    if (m_currentShort.empty())
        m_currentShort =
            study::nextShortWord(*m_searches, m_progress->box(study::Drill::ShortWords), m_random);
    m_progress->setCurrent(study::Drill::ShortWords, m_currentShort);
    // This save also writes the result that answerShort has just recorded, which is why that
    // method has none of its own.
    saveProgress();
    m_shortWord->setText(qs(m_currentShort));
}

// Right when the player's yes or no agrees with the list: « Non » for a word not in it is as right
// as « Oui » for one that is.
void StudyWindow::answerShort(bool yes) {
    if (m_currentShort.empty() || !m_searches)
        return;
    const bool word = m_searches->contains(m_currentShort);
    const bool right = yes == word;
    m_progress->box(study::Drill::ShortWords).answer(m_currentShort, right);
    // Emptied before askShort, which would otherwise take the same word up again. The verdict is
    // written before that call too, while m_currentShort still names the word judged.
    m_progress->setCurrent(study::Drill::ShortWords, {});
    m_shortVerdict->setText(
        QStringLiteral("%1 %2 %3.")
            .arg(right ? QStringLiteral("Juste :") : QStringLiteral("Faux :"), qs(m_currentShort),
                 word ? QStringLiteral("est un mot") : QStringLiteral("n’est pas un mot")));
    askShort();
}

// Puts the word between two fields, as its hooks stand on the board. Enter in either field checks
// both, like the button.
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
    // The pointer is captured by value: the loop variable is gone by the time the signals come.
    for (QLineEdit* field : {m_hookBefore, m_hookAfter}) {
        connect(field, &QLineEdit::textChanged, this, [field] { foldField(field); });
        connect(field, &QLineEdit::returnPressed, this, &StudyWindow::answerHook);
    }
    connect(check, &QPushButton::clicked, this, &StudyWindow::answerHook);
    return tab;
}

// Works as askShort does: the pending word first, then a new one, stored at once so that closing
// the window does not skip it. Both fields are emptied for it.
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
    m_hookBefore->clear();
    m_hookAfter->clear();
    m_hookBefore->setFocus();
}

// Compares the typed letters with the hooks of the word as sets, records the result and asks the
// next word.
void StudyWindow::answerHook() {
    if (m_currentHook.empty() || !m_searches)
        return;
    // One bit for each letter, A at bit 0 and Z at bit 25, so order and repeats do not matter: «
    // SA » and « A S S » both give bits 0 and 18. Characters outside A to Z, such as spaces, are
    // skipped.
    const auto setOf = [](const QString& text) {
        study::LetterSet s = 0;
        for (QChar c : text)
            if (c >= u'A' && c <= u'Z')
                s |= 1u << (c.unicode() - u'A');
        return s;
    };
    const study::Hooks h = m_searches->hooks(m_currentHook);
    // Both sides must match exactly: a letter too many is as wrong as one missing. An empty field
    // gives 0, the right answer for a side without hooks.
    const bool right =
        setOf(m_hookBefore->text()) == h.before && setOf(m_hookAfter->text()) == h.after;
    m_progress->box(study::Drill::Hooks).answer(m_currentHook, right);
    // Emptied before askHook, or the same word would come back. That call also saves the result
    // just recorded.
    m_progress->setCurrent(study::Drill::Hooks, {});
    m_hookVerdict->setText(QStringLiteral("%1 %2 : devant %3, derrière %4.")
                               .arg(right ? QStringLiteral("Juste.") : QStringLiteral("Faux."),
                                    qs(m_currentHook), lettersText(h.before),
                                    lettersText(h.after)));
    askHook();
}

// Builds the chart with empty bars, whose heights refreshChart sets later. The bar sets belong to
// the series once appended; m_chartSets only keeps pointers to them.
QWidget* StudyWindow::buildChartTab() {
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Cartes par boîte (boîte 5 : les mieux sues)"));
    auto* series = new QBarSeries;
    // In the order of the Drill values, because refreshChart picks a bar set by the number of its
    // drill.
    const QString names[] = {QStringLiteral("Tirages"), QStringLiteral("Mots courts"),
                             QStringLiteral("Raccords")};
    for (int d = 0; d < 3; ++d) {
        // The five zeros matter: refreshChart replaces values in place, so a bar set needs one for
        // each box from the start.
        m_chartSets[std::size_t(d)] = new QBarSet(names[d]);
        *m_chartSets[std::size_t(d)] << 0 << 0 << 0 << 0 << 0;
        series->append(m_chartSets[std::size_t(d)]);
    }
    chart->addSeries(series);
    auto* axisX = new QBarCategoryAxis;
    for (int b = 1; b <= study::CardBox::Boxes; ++b)
        axisX->append(QStringLiteral("Boîte %1").arg(b));
    // An axis must be in the chart before a series can be attached to it.
    chart->addAxis(axisX, Qt::AlignBottom);
    series->attachAxis(axisX);
    auto* axisY = new QValueAxis;
    axisY->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisY);
    auto* view = new QChartView(chart);
    // refreshChart finds the view again by this name.
    view->setObjectName(QStringLiteral("ProgressChart"));
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

// Copies the number of cards in each box to the bars, then fits the vertical axis. It does nothing
// while the chart is not built or the progress is not loaded.
void StudyWindow::refreshChart() {
    if (!m_chartSets[0] || !m_progress)
        return;
    // Starts at 1, so that an empty progress still gives the axis a height, 0 to 1 and not 0 to 0.
    int most = 1;
    for (study::Drill d : study::AllDrills) {
        const auto perBox = m_progress->box(d).perBox();
        QBarSet* set = m_chartSets[std::size_t(d)];
        for (int b = 0; b < study::CardBox::Boxes; ++b) {
            set->replace(b, perBox[std::size_t(b)]);
            most = std::max(most, perBox[std::size_t(b)]);
        }
    }
    // The axis runs to the tallest bar of the three drills: with 4, 7 and 2 as their highest
    // counts it goes from 0 to 7.
    if (auto* view = findChild<QChartView*>(QStringLiteral("ProgressChart"))) {
        const auto axes = view->chart()->axes(Qt::Vertical);
        if (!axes.isEmpty())
            axes.first()->setRange(0, most);
    }
}

} // namespace app
