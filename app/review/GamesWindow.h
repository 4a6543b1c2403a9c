// « Mes parties »: the recorded games, newest first, and one game gone over move by move with
// the finder's best moves of each position; its report exported or printed. Records are read
// and the finder runs off the interface thread.
#pragma once

#include "app/report/Report.h"
#include "coach/Review.h"
#include "dict/Lexicon.h"

#include <QFutureWatcher>
#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPrinter;
class QListWidget;
class QPushButton;
class QSortFilterProxyModel;
class QSpinBox;
class QTableView;
class QTableWidget;
class QHBoxLayout;
class QVBoxLayout;

namespace app {

class GamesModel;

// A board diagram as a widget: square at any size, sharp at any pixel ratio.
class DiagramView : public QWidget {
    Q_OBJECT
  public:
    explicit DiagramView(QWidget* parent = nullptr);
    void setDiagram(const board::Diagram& diagram);
    const board::Diagram& diagram() const { return m_diagram; }
    QSize sizeHint() const override { return {480, 480}; }
    QSize minimumSizeHint() const override { return {240, 240}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    board::Diagram m_diagram;
};

class GamesWindow : public QWidget {
    Q_OBJECT
  public:
    // The word lists for the finder, asked for off the interface thread (it may wait for them);
    // null when there are none.
    using LexiconSource = std::function<std::shared_ptr<const dict::Lexicon>()>;

    GamesWindow(const coach::RecordStore& store, LexiconSource words, QWidget* parent = nullptr);
    ~GamesWindow() override;

    // The word list in use (empty: the game's own): a game played with another is reviewed with
    // its own list while that list is still there.
    void setWordListInUse(const QString& name) { m_listInUse = name; }

    // Reads the list again, off the interface thread (done on each showing).
    void reload();
    bool listReady() const { return m_listReady; }
    int gameCount() const;
    QStringList listErrors() const { return m_listErrors; }
    // Opens the game on `row` of the list as it is sorted.
    void openRow(int row);

    // The game open, if any, and the move shown (0-based).
    const coach::GameReview* review() const { return m_review ? &*m_review : nullptr; }
    bool bestReady() const { return m_bestReady; }
    // A game against one computer: the champion has weighed the player's turns (its win chances
    // flag them), after the best moves; kept for the records opened again.
    bool chancesReady() const { return m_chancesReady; }
    int step() const { return m_step; }
    void goTo(int step);
    void goToWorst(int rank); // 0: the move that lost the most
    // The buttons to the turns that lost the most, each « ⚑ <unit> N : −points » (« −12 % » of
    // win chance in a game against one computer the champion has weighed).
    void showWorstButtons(const QString& unit);

    // The open game's report into `path` (HTML or PDF by its extension); an empty text or the
    // reason it failed.
    QString exportTo(const QString& path) const;
    // The open game's report on `printer` (« Imprimer… » asks for it first).
    void printTo(QPrinter& printer) const;
    // The open duplicate game's club sheet as CSV into `path`; an empty text or the reason.
    QString exportSheetTo(const QString& path) const;
    // A finished numbered duplicate game is open: it can be played again, with the same draws.
    bool canReplay() const;

  signals:
    void listLoaded();
    void gameOpened();   // the game replayed: its moves, boards and stored best points
    void reviewReady();  // the finder's best moves of each position are known
    void chancesFound(); // the champion's win chances of the player's turns are known
    // « Rejouer » : the numbered duplicate game `number` again, as a new game, its draws dealt
    // under the rule it was played by (a duplicate::Game::DrawRule).
    void replayRequested(std::uint32_t number, int drawRule);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void buildList(QWidget* parent, QVBoxLayout* into);
    void buildReview(QWidget* parent, QVBoxLayout* into);
    void showList(const coach::GameList& list);
    void showGame();
    void showStep();
    void showBest(int index);
    // A game against the computer's review (LibreReview.cpp).
    void showLibreGame();
    void showLibreStep();
    void showLibreBest(int index);
    void exportDialog();
    void printDialog();
    void sheetDialog();
    ReportOptions reportOptions() const;

    coach::RecordStore m_store;
    LexiconSource m_words;
    QString m_listInUse;

    GamesModel* m_model = nullptr;
    QSortFilterProxyModel* m_sorted = nullptr;
    QTableView* m_list = nullptr;
    QLabel* m_listStatus = nullptr;
    QStringList m_listErrors;
    bool m_listReady = false;
    QFutureWatcher<coach::GameList> m_listing;

    QLabel* m_title = nullptr;
    DiagramView* m_board = nullptr;
    QLabel* m_stepLabel = nullptr;
    QLabel* m_rack = nullptr;
    QLabel* m_played = nullptr;
    QLabel* m_lost = nullptr;
    QLabel* m_totals = nullptr;
    QListWidget* m_best = nullptr;
    QTableWidget* m_moves = nullptr;
    QHBoxLayout* m_worstRow = nullptr;
    QList<QPushButton*> m_worstButtons;
    QSpinBox* m_every = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_sheetExport = nullptr;
    QPushButton* m_replay = nullptr;
    QString m_duplicatePath; // the open game's record, when a duplicate one

    std::optional<coach::GameReview> m_review;
    bool m_bestReady = false;
    int m_step = 0;
    QFutureWatcher<std::optional<coach::GameReview>> m_opening;
    QFutureWatcher<coach::GameReview> m_finding;
    void findChances();
    void applyChances(const QList<std::optional<coach::ChanceLoss>>& chances);
    bool m_chancesReady = false;
    QFutureWatcher<QList<std::optional<coach::ChanceLoss>>> m_chancing;
    // By record (its start, seed and number of turns): the champion's judgements already made.
    QHash<QString, QList<std::optional<coach::ChanceLoss>>> m_chanceCache;
};

} // namespace app
