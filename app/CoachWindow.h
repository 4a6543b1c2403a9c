// The coach's window: your move against the best, the hint, the unseen tiles, the game so far,
// the summary and the progress chart. It shows what the coach hands it and runs nothing itself.
#pragma once

#include "coach/Coach.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;

class QChart;
class QLineSeries;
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

  signals:
    void hintRequested();
    void gamesRequested(); // « Mes parties »

  private:
    QLabel* addLabel(const char* name, const QString& colour, int pixels, bool bold = false);
    QLabel* addHeading(const QString& text);
    void fitGamesAxis();

    QLabel* m_yours = nullptr;
    QLabel* m_best = nullptr;
    QLabel* m_verdict = nullptr;
    QList<QLabel*> m_top; // five rows of four cells: word, square, direction, points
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
    QLineSeries* m_scores = nullptr;
    QLineSeries* m_shares = nullptr;
    QLineSeries* m_duplicateShares = nullptr;
    int m_classicGames = 0;
    int m_duplicateGames = 0;
    QValueAxis* m_gamesAxis = nullptr;
    QValueAxis* m_scoreAxis = nullptr;
    QLabel* m_noHistory = nullptr;
};

} // namespace app
