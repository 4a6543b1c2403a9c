// « Vocabulaire »: the words missed in games brought back until known, and the themed lists to
// master with what the player knows of each.
#include "app/common/GameWordList.h"
#include "app/common/MissedCards.h"
#include "app/study/StudyText.h"
#include "app/study/StudyWindow.h"

#include "learn/Missed.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <algorithm>

namespace app {

using namespace study_view;

namespace {

// Enlarges relative to the widget's own font, so the user's base size still counts: 9 points with
// 6 more gives 15. It relies on a font sized in points, since Qt reports -1 for one sized in
// pixels.
QFont bigger(QFont font, int points) {
    font.setPointSize(font.pointSize() + points);
    font.setBold(true);
    return font;
}

} // namespace

// Puts both ways of answering in one row: the field with « Valider » and the « Oui » and « Non »
// buttons. askMissed then shows the pair that suits the card. m_tabs has to exist already, since
// its signal is connected here.
QWidget* StudyWindow::buildMissedTab() {
    auto* tab = new QWidget;
    m_missedTab = tab;
    auto* layout = new QVBoxLayout(tab);
    m_feedMissed = new QCheckBox(
        QStringLiteral("Ajouter ici les mots manqués en partie (tops de duplicate, choix de "
                       "l’expert en « Partie libre », mots refusés)"),
        tab);
    m_feedMissed->setObjectName(QStringLiteral("FeedMissedBox"));
    // Set before the toggled signal is connected below, so showing the stored choice does not
    // write it back.
    m_feedMissed->setChecked(missedCardsOn());
    layout->addWidget(m_feedMissed);
    m_missedCount = new QLabel(tab);
    m_missedCount->setObjectName(QStringLiteral("MissedCount"));
    m_missedCount->setTextFormat(Qt::PlainText);
    layout->addWidget(m_missedCount);
    m_missedQuestion = new QLabel(tab);
    m_missedQuestion->setObjectName(QStringLiteral("MissedQuestion"));
    // Plain text keeps QLabel from reading a question as markup.
    m_missedQuestion->setTextFormat(Qt::PlainText);
    m_missedQuestion->setWordWrap(true);
    m_missedQuestion->setAlignment(Qt::AlignCenter);
    m_missedQuestion->setFont(bigger(m_missedQuestion->font(), 6));
    layout->addWidget(m_missedQuestion, 1);
    auto* row = new QHBoxLayout;
    m_missedAnswer = new QLineEdit(tab);
    m_missedAnswer->setObjectName(QStringLiteral("MissedAnswer"));
    m_missedCheck = new QPushButton(QStringLiteral("Valider"), tab);
    m_missedCheck->setObjectName(QStringLiteral("MissedCheck"));
    m_missedYes = new QPushButton(QStringLiteral("Oui"), tab);
    m_missedYes->setObjectName(QStringLiteral("MissedYes"));
    m_missedNo = new QPushButton(QStringLiteral("Non"), tab);
    m_missedNo->setObjectName(QStringLiteral("MissedNo"));
    row->addWidget(m_missedAnswer, 1);
    row->addWidget(m_missedCheck);
    row->addWidget(m_missedYes);
    row->addWidget(m_missedNo);
    layout->addLayout(row);
    m_missedVerdict = new QLabel(tab);
    m_missedVerdict->setObjectName(QStringLiteral("MissedVerdict"));
    m_missedVerdict->setTextFormat(Qt::PlainText);
    m_missedVerdict->setWordWrap(true);
    m_missedVerdict->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_missedVerdict);
    layout->addStretch();

    connect(m_feedMissed, &QCheckBox::toggled, this, [](bool on) { setMissedCardsOn(on); });
    connect(m_missedAnswer, &QLineEdit::textChanged, this, [this] { foldField(m_missedAnswer); });
    // The field sends its text and no yes or no, while the two buttons send a yes or no and no
    // text. answerMissed reads the one that the kind of card calls for.
    connect(m_missedAnswer, &QLineEdit::returnPressed, this,
            [this] { answerMissed(m_missedAnswer->text(), std::nullopt); });
    connect(m_missedCheck, &QPushButton::clicked, this,
            [this] { answerMissed(m_missedAnswer->text(), std::nullopt); });
    connect(m_missedYes, &QPushButton::clicked, this, [this] { answerMissed({}, true); });
    connect(m_missedNo, &QPushButton::clicked, this, [this] { answerMissed({}, false); });
    // Coming to a tab asks a question only if none is pending there, so a look at another tab does
    // not wipe a half-typed answer. m_themesTab is read when the signal comes, not when it is
    // connected.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_tabs->widget(index) == m_missedTab && m_currentMissed.empty())
            askMissed();
        else if (m_tabs->widget(index) == m_themesTab && m_currentTheme.empty())
            askTheme();
    });
    return tab;
}

// Starts again from the files of the current progress: new cards, a new record of the boxes seen,
// no pending question and no theme lists. m_progress must be set beforehand. The theme lists stay
// empty until cardsListReady has had them built again.
void StudyWindow::loadCards() {
    m_cards = std::make_unique<learn::Cards>(m_progress->filePath());
    // An empty text means that the load went well; otherwise it is the reason, shown to the
    // player, and the window goes on with what the cards hold.
    const QString why = m_cards->load();
    if (!why.isEmpty())
        message(why);
    // The boxes as they stand now are the starting point for noteLearned. Without this, cards
    // already in the last box would all be taken for newly learned at its next call.
    for (study::Drill d : study::AllDrills) {
        auto& seen = m_boxesSeen[std::size_t(d)];
        seen.clear();
        for (const auto& [key, card] : m_progress->box(d).cards())
            seen[key] = card.box;
    }
    m_currentMissed.clear();
    m_currentTheme.clear();
    m_themeLists.clear();
    // The cards can be loaded before the tabs are built. This one label stands for the widgets of
    // both tabs, so both must be built before a later load.
    if (m_missedQuestion) {
        m_missedQuestion->clear();
        m_missedVerdict->clear();
        m_themeQuestion->clear();
        m_themeVerdict->clear();
        showThemes();
    }
}

// A failed save is told to the player and nothing is undone: the answer stays in memory, and the
// next save writes it again.
void StudyWindow::saveCards() {
    const QString why = m_cards->save();
    if (!why.isEmpty())
        message(why);
}

// Finds the drill cards that have reached the last box since the previous call, by comparing each
// card with the box noted in m_boxesSeen. A card noted in box 4 and now in box 5 is marked learned
// once; at the next call it is 5 against 5, and nothing happens.
void StudyWindow::noteLearned() {
    if (!m_cards)
        return;
    bool learned = false;
    for (study::Drill d : study::AllDrills) {
        auto& seen = m_boxesSeen[std::size_t(d)];
        for (const auto& [key, card] : m_progress->box(d).cards()) {
            // A card not noted yet gets 0 here, below the first box, so a new card is compared
            // like the others.
            int& before = seen[key];
            if (card.box == study::CardBox::Boxes && before < study::CardBox::Boxes) {
                m_cards->markLearned(study::keyOf(d), key);
                learned = true;
            }
            // Noted on the way down too: a card that falls back and climbs again is marked learned
            // again.
            before = card.box;
        }
    }
    // One save for the whole pass, and none when no card got there.
    if (learned)
        saveCards();
}

// Takes in the file again, shows the count by box, picks the card that is due and sets the row for
// its kind. It leaves the last verdict alone, so the player can still read it under the next
// question.
void StudyWindow::askMissed() {
    if (!m_searches || !m_cards)
        return;
    // The game windows add to the file as the player plays: what they added is taken in first.
    if (const QString why = m_cards->load(); !why.isEmpty())
        message(why);
    // Taken after the load, so that the counts and the due card come from the same contents.
    const study::CardBox& box = m_cards->missedBox();
    const std::size_t held = box.cards().size();
    // perBox counts from 0: perBox[0] is « boîte 1 » and perBox[4] is « boîte 5 ».
    const auto perBox = box.perBox();
    m_missedCount->setText(
        held == 0
            ? QStringLiteral("Aucun mot manqué pour l’instant : ils viendront de vos parties.")
            : QStringLiteral("%1 : boîte 1 : %2, boîte 2 : %3, boîte 3 : %4, boîte 4 : %5, "
                             "boîte 5 (sus) : %6.")
                  .arg(held == 1 ? QStringLiteral("1 mot manqué")
                                 : QStringLiteral("%1 mots manqués").arg(held))
                  .arg(perBox[0])
                  .arg(perBox[1])
                  .arg(perBox[2])
                  .arg(perBox[3])
                  .arg(perBox[4]));
    const std::optional<std::string> due = box.nextDue();
    // The box knows the key and the box number; what the word was missed for is in missed(). A due
    // key without an entry there is treated as nothing due.
    const auto origin = due ? m_cards->missed().find(*due) : m_cards->missed().end();
    m_currentMissed = origin != m_cards->missed().end() ? *due : std::string();
    // The order of the test matters: a non-empty m_currentMissed proves that origin was found, and
    // only then may it be read.
    const bool notAWord =
        !m_currentMissed.empty() && origin->second.kind == learn::Missed::Kind::NotAWord;
    // With nothing due, notAWord is false: the field and « Valider » are shown but greyed out, and
    // the two buttons are hidden.
    m_missedAnswer->setVisible(!notAWord);
    m_missedCheck->setVisible(!notAWord);
    m_missedYes->setVisible(notAWord);
    m_missedNo->setVisible(notAWord);
    m_missedAnswer->clear();
    m_missedAnswer->setEnabled(!m_currentMissed.empty());
    m_missedCheck->setEnabled(!m_currentMissed.empty());
    if (m_currentMissed.empty()) {
        // With no card at all the count above has already said so, and the question stays blank.
        m_missedQuestion->setText(held == 0 ? QString()
                                            : QStringLiteral("Rien à revoir pour l’instant."));
        return;
    }
    m_missedQuestion->setText(learn::questionOf(origin->second));
    m_missedAnswer->setFocus();
}

// Judges the pending card, moves it in its box, saves, then asks the next one. A call with no
// pending card, or before the word list is ready, does nothing.
void StudyWindow::answerMissed(const QString& typed, std::optional<bool> isWord) {
    if (m_currentMissed.empty() || !m_searches)
        return;
    const auto origin = m_cards->missed().find(m_currentMissed);
    if (origin == m_cards->missed().end())
        return;
    // A copy, so that the verdict does not depend on the map entry once the card has been
    // answered.
    const learn::Missed m = origin->second;
    // Enter on an empty field is not an answer: the card would otherwise be marked wrong by
    // accident.
    if (m.kind == learn::Missed::Kind::Word && typed.trimmed().isEmpty())
        return;
    // The yes or no is judged by the list in use now, not by the one of the game where the word
    // was refused: for a word not in it, « Non » gives false == false, which is right. An absent
    // yes or no equals neither value and counts as wrong.
    const bool right = m.kind == learn::Missed::Kind::NotAWord
                           ? isWord == m_searches->contains(m.word)
                           : learn::answers(m, typed, *m_searches);
    m_cards->answer(m_cards->missedBox(), "manques", m.word, right);
    saveCards();
    const QString recall = learn::recallOf(m);
    m_missedVerdict->setText(right ? QStringLiteral("Juste — %1").arg(recall)
                                   : QStringLiteral("Faux — %1").arg(recall));
    askMissed();
}

// Builds the table of what is known above the exercise on the chosen list. The lists themselves
// come later from a worker thread, so the tab must also work while m_themeLists is empty.
QWidget* StudyWindow::buildThemesTab() {
    auto* tab = new QWidget;
    m_themesTab = tab;
    auto* layout = new QVBoxLayout(tab);
    m_themeTable = new QTreeWidget(tab);
    m_themeTable->setObjectName(QStringLiteral("ThemeTable"));
    m_themeTable->setRootIsDecorated(false);
    // showThemes fills these columns by number: 0 the title, 1 the cards, 2 those never seen, then
    // 3 to 7 for boxes 1 to 5. A column added here shifts the numbers there.
    m_themeTable->setHeaderLabels({QStringLiteral("Liste"), QStringLiteral("Cartes"),
                                   QStringLiteral("Jamais vues"), QStringLiteral("Boîte 1"),
                                   QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                   QStringLiteral("5 (sues)")});
    m_themeTable->header()->setStretchLastSection(false);
    m_themeTable->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < 8; ++c)
        m_themeTable->header()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    m_themeTable->setMaximumHeight(150);
    layout->addWidget(m_themeTable);

    auto* choice = new QHBoxLayout;
    choice->addWidget(new QLabel(QStringLiteral("S’entraîner sur :"), tab));
    m_themeChoice = new QComboBox(tab);
    m_themeChoice->setObjectName(QStringLiteral("ThemeChoice"));
    // The theme travels as the item's data, and themeShown compares that number, so titles and
    // order can change freely. The items are added before the signal is connected, which keeps the
    // first selection from asking a question.
    for (learn::Theme t : learn::AllThemes)
        m_themeChoice->addItem(learn::titleOf(t), int(t));
    choice->addWidget(m_themeChoice, 1);
    layout->addLayout(choice);

    m_ownRow = new QWidget(tab);
    auto* own = new QHBoxLayout(m_ownRow);
    own->setContentsMargins(0, 0, 0, 0);
    m_ownWord = new QLineEdit(m_ownRow);
    m_ownWord->setObjectName(QStringLiteral("OwnWord"));
    m_ownWord->setPlaceholderText(QStringLiteral("Un mot de la liste"));
    auto* add = new QPushButton(QStringLiteral("Ajouter à ma liste"), m_ownRow);
    add->setObjectName(QStringLiteral("OwnAdd"));
    auto* remove = new QPushButton(QStringLiteral("Retirer"), m_ownRow);
    remove->setObjectName(QStringLiteral("OwnRemove"));
    own->addWidget(m_ownWord, 1);
    own->addWidget(add);
    own->addWidget(remove);
    layout->addWidget(m_ownRow);

    m_themeQuestion = new QLabel(tab);
    m_themeQuestion->setObjectName(QStringLiteral("ThemeQuestion"));
    m_themeQuestion->setTextFormat(Qt::PlainText);
    m_themeQuestion->setAlignment(Qt::AlignCenter);
    m_themeQuestion->setFont(bigger(m_themeQuestion->font(), 12));
    layout->addWidget(m_themeQuestion);
    layout->addWidget(new QLabel(
        QStringLiteral(
            "Tous les mots de ces lettres, séparés par des blancs (Entrée pour valider) :"),
        tab));
    m_themeAnswer = new QLineEdit(tab);
    m_themeAnswer->setObjectName(QStringLiteral("ThemeAnswer"));
    layout->addWidget(m_themeAnswer);
    m_themeVerdict = new QTextBrowser(tab);
    m_themeVerdict->setObjectName(QStringLiteral("ThemeVerdict"));
    layout->addWidget(m_themeVerdict, 1);

    // This runs on the interface thread, so it may touch the widgets. A result whose serial is no
    // longer the current one is dropped.
    connect(&m_themesWatcher, &QFutureWatcherBase::finished, this, [this] {
        if (m_themesWatcher.property("serial").toInt() != m_themesSerial)
            return;
        m_themeLists = m_themesWatcher.result();
        showThemes();
        if (m_tabs->currentWidget() == m_themesTab)
            askTheme();
    });
    connect(m_themeChoice, &QComboBox::currentIndexChanged, this, [this] {
        m_ownRow->setVisible(m_themeChoice->currentData().toInt() == int(learn::Theme::Own));
        // The pending card belongs to the list just left, so it is forgotten before the new list
        // is asked.
        m_currentTheme.clear();
        askTheme();
    });
    // Hidden by hand, because the first choice was made before the handler above was connected.
    m_ownRow->setVisible(false);
    // setText fires textChanged again, so the text is written only when folding changes it. The
    // second pass finds it already folded and stops, where an unconditional setText would also
    // send the cursor to the end at each key.
    connect(m_themeAnswer, &QLineEdit::textChanged, this, [this] {
        const QString folded = dict::foldLetters(m_themeAnswer->text()).toUpper();
        if (folded != m_themeAnswer->text())
            m_themeAnswer->setText(folded);
    });
    connect(m_themeAnswer, &QLineEdit::returnPressed, this, &StudyWindow::answerTheme);
    connect(add, &QPushButton::clicked, this, [this] { changeOwn(true); });
    connect(remove, &QPushButton::clicked, this, [this] { changeOwn(false); });
    connect(m_ownWord, &QLineEdit::returnPressed, this, [this] { changeOwn(true); });
    return tab;
}

// To be called once the word list is ready: asks the missed word if its tab is in front, then has
// the theme lists built in the background. Until they arrive the table says that they are being
// prepared.
void StudyWindow::cardsListReady() {
    if (!m_lexicon || !m_cards)
        return;
    if (m_tabs->currentWidget() == m_missedTab)
        askMissed();
    // The whole list is walked (the added words against the game's own list too): off the
    // interface thread.
    m_themeLists.clear();
    showThemes();
    // The number goes on the watcher together with its run, and the finished handler compares it
    // with m_themesSerial.
    const int serial = ++m_themesSerial;
    m_themesWatcher.setProperty("serial", serial);
    // What the worker needs is captured by copy, so it reads no member of the window, and the
    // player can change the own words while it runs.
    m_themesWatcher.setFuture(QtConcurrent::run(
        [lexicon = m_lexicon, list = m_list, data = m_dataFolder, own = m_cards->ownWords()] {
            const study::Searches searches(*lexicon);
            std::unique_ptr<dict::Lexicon> shippedLexicon;
            // The game's own list is loaded only when another one is chosen. If none is chosen, or
            // if it cannot be loaded, themeOf gets a null pointer in its place.
            if (!list.isEmpty())
                shippedLexicon = dict::Lexicon::fromFolder(wordListFolder({}, data));
            // Declared after the lexicon it searches, so it is destroyed before it.
            std::optional<study::Searches> shipped;
            if (shippedLexicon)
                shipped.emplace(*shippedLexicon);
            std::vector<learn::ThemeList> lists;
            for (learn::Theme t : learn::AllThemes)
                lists.push_back(learn::themeOf(t, searches, shipped ? &*shipped : nullptr, own));
            return lists;
        }));
}

// Blocks until the worker is done and takes its result at once. The watcher's signal needs the
// event loop, so the lists would otherwise still be empty on return.
void StudyWindow::waitForThemes() {
    m_themesWatcher.waitForFinished();
    // The count of results guards result(), which has nothing to give when no run was started.
    // Lists already taken by the finished handler are left as they are.
    if (m_themeLists.empty() && m_themesWatcher.future().resultCount() > 0) {
        m_themeLists = m_themesWatcher.result();
        showThemes();
        if (m_tabs->currentWidget() == m_themesTab)
            askTheme();
    }
}

// Null while the lists are being prepared. The pointer goes into m_themeLists, so it must not be
// kept across a change of that vector.
const learn::ThemeList* StudyWindow::themeShown() const {
    const int theme = m_themeChoice->currentData().toInt();
    for (const learn::ThemeList& t : m_themeLists)
        if (int(t.theme) == theme)
            return &t;
    return nullptr;
}

// Rebuilds the table from the lists and from the boxes as they are now, so it has to be called
// after each answer and each change of list.
void StudyWindow::showThemes() {
    m_themeTable->clear();
    if (m_themeLists.empty()) {
        auto* item = new QTreeWidgetItem(m_themeTable);
        item->setText(0, QStringLiteral("Les listes se préparent…"));
        return;
    }
    for (const learn::ThemeList& t : m_themeLists) {
        const learn::Knowledge k = learn::knowledgeOf(t, m_cards->box(t.theme));
        auto* item = new QTreeWidgetItem(m_themeTable);
        item->setText(0, learn::titleOf(t.theme));
        item->setText(1, QString::number(t.cards.size()));
        item->setText(2, QString::number(k.unseen));
        // Box b counts from 0 and goes in column 3 + b: the first box in column 3, the fifth in
        // column 7.
        for (int b = 0; b < study::CardBox::Boxes; ++b)
            item->setText(3 + b, QString::number(k.perBox[std::size_t(b)]));
        for (int c = 1; c < 8; ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        if (t.theme == learn::Theme::Added && t.cards.empty())
            item->setToolTip(0, QStringLiteral("La liste du jeu n’ajoute rien à elle-même : "
                                               "choisissez une liste importée."));
    }
}

// Clears the field and picks the next card of the chosen list. An empty m_currentTheme after it
// means that nothing can be answered, either because the list is empty or because no card is due.
void StudyWindow::askTheme() {
    const learn::ThemeList* theme = themeShown();
    m_themeAnswer->clear();
    if (!theme) {
        m_themeQuestion->setText(m_lexicon ? QStringLiteral("Les listes se préparent…")
                                           : QString());
        return;
    }
    m_currentTheme = learn::nextOf(*theme, m_cards->box(theme->theme));
    if (m_currentTheme.empty()) {
        m_themeQuestion->setText(theme->cards.empty()
                                     ? QStringLiteral("Cette liste est vide.")
                                     : QStringLiteral("Rien à revoir pour l’instant."));
        return;
    }
    // The number of words to find is shown beside the letters, since the card counts as right only
    // when they are complete.
    const std::size_t answers = m_searches->anagrams(m_currentTheme).size();
    m_themeQuestion->setText(
        QStringLiteral("%1   (%2)").arg(tilesText(m_currentTheme), countText(answers)));
    m_themeAnswer->setFocus();
}

// Marks the typed words, moves the card, then shows the answer, the table and the next question in
// that order.
void StudyWindow::answerTheme() {
    const learn::ThemeList* theme = themeShown();
    if (!theme || m_currentTheme.empty() || !m_searches)
        return;
    // Marked as the draws drill marks a draw: every word of the letters found, or the card stays.
    const study::DrawAnswers answers{m_currentTheme, m_searches->anagrams(m_currentTheme), {}};
    const study::DrawResult result =
        study::mark(answers, m_themeAnswer->text().split(QLatin1Char(' '), Qt::SkipEmptyParts));
    const bool right = result.right;
    QStringList shown;
    // Found words in green, missed ones in red. binary_search relies on result.found being sorted.
    for (const std::string& w : answers.sevens)
        shown << (std::binary_search(result.found.begin(), result.found.end(), w)
                      ? QStringLiteral("<b style='color:#1d7a2e'>%1</b>").arg(qs(w))
                      : QStringLiteral("<span style='color:#b3261e'>%1</span>").arg(qs(w)));
    QStringList wrong;
    for (const std::string& w : result.wrong)
        wrong << qs(w);
    m_cards->answer(m_cards->box(theme->theme), learn::keyOf(theme->theme), m_currentTheme, right);
    saveCards();
    // Built before askTheme, which replaces m_currentTheme by the next card and clears the field.
    QString html = QStringLiteral("<p><b>%1</b> — %2</p><p>%3</p>")
                       .arg(tilesText(m_currentTheme),
                            right ? QStringLiteral("juste, la carte monte")
                                  : QStringLiteral("la carte reviendra bientôt"),
                            shown.join(QStringLiteral(" ")));
    if (!wrong.isEmpty())
        html += QStringLiteral("<p>Hors réponse : %1</p>").arg(wrong.join(QStringLiteral(" ")));
    m_themeVerdict->setHtml(html);
    // The card has just changed box, so the counts are stale.
    showThemes();
    askTheme();
}

// Adds the typed word to the player's own list or takes it out. A text that is not 2 to 15 letters
// is ignored, and stays in the field to be corrected.
void StudyWindow::changeOwn(bool add) {
    const auto word =
        study::readQuery(m_ownWord->text().trimmed(), study::Alphabet::Letters, 2, 15);
    if (!word || !m_searches)
        return;
    // Only adding asks that the word be in the list in use. A word kept from another list can thus
    // still be taken out.
    if (add && !m_searches->contains(*word)) {
        message(QStringLiteral("%1 n’est pas dans la liste en usage.").arg(qs(*word)));
        return;
    }
    if (add)
        m_cards->addOwn(*word);
    else
        m_cards->removeOwn(*word);
    saveCards();
    m_ownWord->clear();
    message({});
    // Only « Ma liste » changes: rebuilt here, the others kept.
    for (learn::ThemeList& t : m_themeLists)
        if (t.theme == learn::Theme::Own)
            t = learn::themeOf(learn::Theme::Own, *m_searches, nullptr, m_cards->ownWords());
    showThemes();
    // The pending card may rest on the word just removed, so a new one is chosen.
    m_currentTheme.clear();
    askTheme();
}

} // namespace app
