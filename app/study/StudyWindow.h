// The window « Vocabulaire »: the searches of study::Searches as the player types, and the drills
// of draws, short words and hooks, with their card boxes kept per word list.
#pragma once

#include "app/common/ModeWindow.h"
#include "dict/Lexicon.h"
#include "learn/Cards.h"
#include "learn/Themes.h"
#include "study/Progress.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>

class QBarSet;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTextBrowser;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace app {

class StudyWindow : public QWidget, public ModeWindow {
    Q_OBJECT
  public:
    using LexiconFuture = QFuture<std::shared_ptr<const dict::Lexicon>>;
    // `list`: the imported list in use, empty for the game folder's; progress goes to
    // `dataFolder` (the player's data folder when empty).
    explicit StudyWindow(LexiconFuture lexicon, const QString& list, const QString& dataFolder = {},
                         QWidget* parent = nullptr);
    ~StudyWindow() override;

    // Another list is in use: its words, and its own progress.
    void setList(LexiconFuture lexicon, const QString& list);
    void useWordList(LexiconFuture lexicon, const QString& list) override {
        setList(std::move(lexicon), list);
    }

    // The results shown, as exported: a line per group title, then its words.
    QString resultsText() const;
    // Writes the results to `path`; empty on success, else the French reason.
    QString exportResults(const QString& path) const;
    // Runs the search in the field at once, without waiting for the word graph's signal (tests).
    void waitForList();
    // Waits for the themed lists being built and shows them (tests).
    void waitForThemes();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    enum Kind { Anagrams, Subwords, Hooks, Pattern };

    QWidget* buildSearchTab();
    QWidget* buildDrawsTab();
    QWidget* buildShortTab();
    QWidget* buildHooksTab();
    QWidget* buildChartTab();

    void listReady();
    void search();
    void addGroup(const QString& title, const std::vector<std::string>& words);
    // The groups laid out in as many columns of words as the list's width holds.
    void showGroups();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showHooksOf(const QString& word);
    void copyResults();
    void exportAsked();

    void loadProgress();
    void saveProgress();
    void refreshChart();
    void message(const QString& text);

    // The draws drill.
    void startDraw();
    void showDraw(const std::string& draw);
    void addAnswer();
    void tick();
    void finishDraw();
    // The short words drill.
    void askShort();
    void answerShort(bool yes);
    // The hooks drill.
    void askHook();
    void answerHook();

    LexiconFuture m_future;
    QFutureWatcher<std::shared_ptr<const dict::Lexicon>> m_watcher;
    std::shared_ptr<const dict::Lexicon> m_lexicon;
    std::unique_ptr<study::Searches> m_searches;
    QString m_list;
    QString m_dataFolder;
    std::unique_ptr<study::Progress> m_progress;
    std::unique_ptr<study::DrawMaker> m_drawMaker;
    bool m_drawMakerBlanks = false;
    std::mt19937 m_random;

    QLabel* m_listLabel = nullptr;
    QTabWidget* m_tabs = nullptr;
    QComboBox* m_kind = nullptr;
    QLineEdit* m_query = nullptr;
    QLabel* m_count = nullptr;
    QTreeWidget* m_results = nullptr;
    struct ResultGroup {
        QString title;
        std::vector<std::string> words;
    };
    std::vector<ResultGroup> m_groups;
    // The letters of a query with blanks: a result's letters beyond them are the blanks', marked.
    std::string m_blankLetters;
    bool m_blankQuery = false;
    int m_resultColumns = 1;
    QLabel* m_hooks = nullptr;

    QCheckBox* m_blanks = nullptr;
    QSpinBox* m_seconds = nullptr;
    QLabel* m_draw = nullptr;
    QLabel* m_clock = nullptr;
    QLineEdit* m_answer = nullptr;
    QListWidget* m_typed = nullptr;
    QPushButton* m_drawButton = nullptr;
    QPushButton* m_finishButton = nullptr;
    QTextBrowser* m_drawResults = nullptr;
    QTimer* m_timer = nullptr;
    int m_left = 0;
    std::string m_currentDraw;

    QLabel* m_shortWord = nullptr;
    QLabel* m_shortVerdict = nullptr;
    std::string m_currentShort;

    QLabel* m_hookWord = nullptr;
    QLineEdit* m_hookBefore = nullptr;
    QLineEdit* m_hookAfter = nullptr;
    QLabel* m_hookVerdict = nullptr;
    std::string m_currentHook;

    std::array<QBarSet*, 3> m_chartSets{};

    // The words missed in games and the themed lists to master (StudyCards.cpp).
    QWidget* buildMissedTab();
    QWidget* buildThemesTab();
    void loadCards();
    void saveCards();
    // The drills' cards that reached the last box since the last look, counted as learned.
    void noteLearned();
    void askMissed();
    // `typed`: the word given; `isWord`: the answer to « est-ce un mot ? ».
    void answerMissed(const QString& typed, std::optional<bool> isWord);
    // The list's word graph is ready: the missed word shown asked, the themed lists built.
    void cardsListReady();
    void showThemes();
    void askTheme();
    void answerTheme();
    void changeOwn(bool add);
    const learn::ThemeList* themeShown() const;

    std::unique_ptr<learn::Cards> m_cards;
    std::array<std::map<std::string, int>, 3> m_boxesSeen; // the drills' cards' boxes
    std::string m_currentMissed;
    QWidget* m_missedTab = nullptr;
    QCheckBox* m_feedMissed = nullptr;
    QLabel* m_missedCount = nullptr;
    QLabel* m_missedQuestion = nullptr;
    QLineEdit* m_missedAnswer = nullptr;
    QPushButton* m_missedCheck = nullptr;
    QPushButton* m_missedYes = nullptr;
    QPushButton* m_missedNo = nullptr;
    QLabel* m_missedVerdict = nullptr;

    QWidget* m_themesTab = nullptr;
    QTreeWidget* m_themeTable = nullptr;
    QComboBox* m_themeChoice = nullptr;
    QLabel* m_themeQuestion = nullptr;
    QLineEdit* m_themeAnswer = nullptr;
    QTextBrowser* m_themeVerdict = nullptr;
    QLineEdit* m_ownWord = nullptr;
    QWidget* m_ownRow = nullptr;
    std::vector<learn::ThemeList> m_themeLists;
    QFutureWatcher<std::vector<learn::ThemeList>> m_themesWatcher;
    int m_themesSerial = 0;
    std::string m_currentTheme;
};

} // namespace app
