// The coach's window shows what the coach hands it, and its button asks for a hint.
#include "app/CoachWindow.h"

#include <QApplication>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QValueAxis>

#include <gtest/gtest.h>

namespace {

struct CoachWindowFixture : ::testing::Test {
    QTemporaryDir dir;
    coach::Coach coach{coach::RecordStore(dir.path())};
    app::CoachWindow window;

    QString text(const char* name) {
        auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<none>");
    }
    bool shown(const char* name) {
        auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
        return label && label->isVisibleTo(&window);
    }
};

const QList<finder::Move> Moves = {
    {QStringLiteral("CHEVAL"), 4, 8, true, 30, 6, QStringLiteral("CHEVAL")},
    {QStringLiteral("ACHEVaT"), 8, 2, false, 28, 7, QStringLiteral("ACHEV?T")},
    {QStringLiteral("HALE"), 5, 8, true, 14, 4, QStringLiteral("HALE")}};

TEST_F(CoachWindowFixture, ShowsTheMoveTheBestTheTopMovesAndTheMissedSeven) {
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Entraîneur"));
    coach.newGame();
    window.showView(coach.view());
    EXPECT_TRUE(text("Yours").contains(QStringLiteral("Jouez un coup")));
    EXPECT_TRUE(text("Top1_1").isEmpty());
    EXPECT_FALSE(shown("MissedSeven"));
    EXPECT_FALSE(shown("RecordError"));

    coach.movePlayed(Moves[2], QStringLiteral("AEHL"), QStringLiteral("ACEHLV?"), Moves);
    window.showView(coach.view());
    EXPECT_TRUE(text("Yours").contains(QStringLiteral("HALE en H05, horizontal : 14 points")));
    EXPECT_TRUE(text("Best").contains(QStringLiteral("CHEVAL en H04, horizontal : 30 points")));
    EXPECT_TRUE(text("Verdict").contains(QStringLiteral("47 %")));
    // The blank's letter stands out: a capital, underlined in its own colour.
    EXPECT_EQ(text("Top2_1"), QStringLiteral("2. ACHEV<u style=\"color:#ffb040\">A</u>T"));
    EXPECT_EQ(text("Top2_2"), QStringLiteral("08B"));
    EXPECT_EQ(text("Top2_3"), QStringLiteral("vertical"));
    EXPECT_EQ(text("Top3_4"), QStringLiteral("14 pts"));
    EXPECT_TRUE(text("Top4_1").isEmpty());
    EXPECT_TRUE(shown("MissedSeven"));
    EXPECT_TRUE(text("MissedSeven").contains(QStringLiteral("28 points")));
    EXPECT_TRUE(text("Totals").contains(QStringLiteral("1 coup")));

    auto* strip = window.findChild<app::UnseenStrip*>(QStringLiteral("UnseenStrip"));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->counts()[5], 15);
    EXPECT_TRUE(text("UnseenTotal").startsWith(QStringLiteral("102 ")));
}

TEST_F(CoachWindowFixture, HintButtonAsksAndTheAnswerIsShown) {
    int asked = 0;
    QObject::connect(&window, &app::CoachWindow::hintRequested, [this, &asked] {
        ++asked;
        coach.pressHint();
        window.showView(coach.view());
    });
    coach.newGame();
    coach.setPositionMoves(Moves);
    auto* button = window.findChild<QPushButton*>(QStringLiteral("HintButton"));
    ASSERT_NE(button, nullptr);
    button->click();
    button->click();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(text("Hint"), QStringLiteral("Le meilleur coup rapporte 30 points : CHEVAL."));
}

TEST_F(CoachWindowFixture, SummaryRecordErrorAndChart) {
    coach::CoachView view;
    view.summary = QStringLiteral("Partie arrêtée : 14 points en 1 coup.\nSecond line");
    view.recordError = QStringLiteral("Partie illisible « x.jsonl » : fichier vide");
    window.showView(view);
    EXPECT_TRUE(shown("Summary"));
    EXPECT_TRUE(text("Summary").contains(QStringLiteral("1 coup.<br>Second")));
    EXPECT_TRUE(shown("RecordError"));
    EXPECT_TRUE(text("RecordError").contains(QStringLiteral("x.jsonl")));

    EXPECT_TRUE(shown("NoHistory"));
    window.showHistory({{QDateTime(), 120, 60, 10, coach::GameEnd::Bag, false},
                        {QDateTime(), 250, 81, 12, coach::GameEnd::Stop, true}});
    EXPECT_FALSE(shown("NoHistory"));
    auto* chart = window.findChild<QChartView*>(QStringLiteral("ProgressChart"));
    ASSERT_NE(chart, nullptr);
    const auto series = chart->chart()->series();
    ASSERT_EQ(series.size(), 3); // score and share, one point per game; duplicate shares
    const auto* scores = qobject_cast<QLineSeries*>(series[0]);
    const auto* shares = qobject_cast<QLineSeries*>(series[1]);
    const auto* duplicateShares = qobject_cast<QLineSeries*>(series[2]);
    ASSERT_TRUE(scores && shares && duplicateShares);
    EXPECT_EQ(scores->points(), (QList<QPointF>{{1, 120}, {2, 250}}));
    EXPECT_EQ(shares->points(), (QList<QPointF>{{1, 60}, {2, 81}}));
    EXPECT_TRUE(duplicateShares->points().isEmpty());
    // Duplicate games are their own series, their share of the tops.
    window.showDuplicateHistory({55, 62, 71});
    EXPECT_EQ(duplicateShares->points(), (QList<QPointF>{{1, 55}, {2, 62}, {3, 71}}));
    const auto* games = qobject_cast<QValueAxis*>(chart->chart()->axes(Qt::Horizontal).value(0));
    ASSERT_NE(games, nullptr);
    EXPECT_EQ(games->max(), 3);
}

// Sixty damaged files once cut the list off under the chart: the list scrolls, the chart keeps
// its room, and every error is there to read.
TEST_F(CoachWindowFixture, ManyRecordErrorsScrollAboveAWholeChart) {
    QStringList errors;
    for (int i = 0; i < 60; ++i)
        errors << QStringLiteral("Partie illisible « /données/parties/%1.jsonl » : fichier vide")
                      .arg(i, 3, 10, QLatin1Char('0'));
    coach::CoachView view;
    view.summary = QStringLiteral("Partie arrêtée : 14 points en 1 coup.");
    view.recordError = errors.join(u'\n');
    window.showView(view);
    window.showHistory({{QDateTime(), 120, 60, 10, coach::GameEnd::Bag, false}});
    window.show();
    QApplication::processEvents();

    auto* list = window.findChild<QScrollArea*>(QStringLiteral("RecordErrors"));
    auto* chart = window.findChild<QChartView*>(QStringLiteral("ProgressChart"));
    ASSERT_TRUE(list && chart);
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(text("RecordError").contains(QStringLiteral("059.jsonl")));
    const QRect listArea(list->mapTo(&window, QPoint()), list->size());
    const QRect chartArea(chart->mapTo(&window, QPoint()), chart->size());
    EXPECT_LE(listArea.bottom(), chartArea.top());
    EXPECT_GE(chart->height(), chart->minimumHeight());
    EXPECT_LE(chartArea.bottom(), window.rect().bottom());
    EXPECT_TRUE(list->verticalScrollBar()->isVisible());
}

} // namespace
