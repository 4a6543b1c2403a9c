// The coach's window: your move against the best, the hint, the unseen tiles, the game so far,
// the summary and the progress chart. It shows what the coach hands it and runs nothing itself.
#pragma once

#include "coach/Coach.h"

#include <QWidget>

class QLabel;
class QDialog;
class QPushButton;
class QTableWidget;
class QScrollArea;

class QChart;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace app {

// The unseen tiles as the letter table of the bottom strip lays them out: the letters on the
// first line, the number of each below it.
class UnseenStrip : public QWidget {
  public:
    explicit UnseenStrip(QWidget* parent);
    void setCounts(const coach::TileCounts& counts);
    const coach::TileCounts& counts() const { return m_counts; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    coach::TileCounts m_counts{};
};

class CoachWindow : public QWidget {
    Q_OBJECT

  public:
    explicit CoachWindow(QWidget* parent = nullptr);

    // After each move, new game, game end and hint press.
    void showView(const coach::CoachView& view);
    // The past games, oldest first, for the chart.
    void showHistory(const QList<coach::PastGame>& games);
    // The finished duplicate games, oldest first: each one's share of the tops.
    void showDuplicateHistory(const QList<int>& shares);

    // A word as the window writes it: a blank's letter (lower case in the word) as its capital,
    // marked out in colour and underlined.
    static QString wordHtml(const QString& word);
    // The smallest of 1, 2, 5, 10, 20, 25, 50, 100… at least `atLeast`: a step for an axis.
    static double niceStep(double atLeast);

    // The word list in use, as the bottom line names it: its name, or empty for the game's own.
    void showWordList(const QString& name);

  signals:
    void hintRequested();
    void gamesRequested(); // « Mes parties »
    // « Listes de mots… »: import a list, choose the one in use.
    void wordListsRequested();

  private:
    static constexpr int TopColumns = 5; // word, square, direction, points, what it keeps
    static constexpr int ScoreSteps = 4; // grid steps of the score and share axes

    void showAllMoves();
    void fillAllMoves();
    QLabel* addLabel(const char* name, const QString& colour, int pixels, bool bold = false);
    QLabel* addHeading(const QString& text);
    void fitGamesAxis();

    QLabel* m_yours = nullptr;
    QLabel* m_best = nullptr;
    QLabel* m_verdict = nullptr;
    QList<QLabel*> m_top; // five rows of TopColumns cells
    QLabel* m_hiddenNote = nullptr;
    QPushButton* m_allMovesButton = nullptr;
    QList<core::Move> m_allMoves; // of the position the last move was played from
    QString m_rack;
    std::optional<QString> m_shownRack;
    QDialog* m_allMovesDialog = nullptr;
    QTableWidget* m_allMovesTable = nullptr;
    QLabel* m_missedSeven = nullptr;
    QPushButton* m_hintButton = nullptr;
    QLabel* m_hint = nullptr;
    QLabel* m_unseenTotal = nullptr;
    UnseenStrip* m_unseen = nullptr;
    QLabel* m_totals = nullptr;
    QLabel* m_summary = nullptr;
    QLabel* m_recordError = nullptr;
    QScrollArea* m_recordErrors = nullptr; // holds m_recordError
    QChart* m_chart = nullptr;
    QLineSeries* m_scores = nullptr; // whole games only
    QLineSeries* m_shares = nullptr;
    QScatterSeries* m_scoreMarks = nullptr;
    QScatterSeries* m_stoppedMarks = nullptr; // games stopped or left before the end
    QScatterSeries* m_shareMarks = nullptr;
    QLineSeries* m_duplicateShares = nullptr;
    int m_classicGames = 0;
    int m_duplicateGames = 0;
    QValueAxis* m_gamesAxis = nullptr;
    QValueAxis* m_scoreAxis = nullptr;
    QLabel* m_noHistory = nullptr;
    QLabel* m_wordList = nullptr;
};

} // namespace app
