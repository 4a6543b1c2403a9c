// The coach's window shows what the coach hands it, and its button asks for a hint.
#include "app/coach/CoachWindow.h"

#include <QApplication>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QValueAxis>
#include <QXYSeries>

#include <gtest/gtest.h>

namespace {

// Checks the coach's window by standing between it and a coach: the test tells the coach what was
// played, hands its view to the window, and reads the labels by object name. The window does not
// fetch anything from the coach, so a change shows after the next showView(). The histories behind
// the chart are given separately, through showHistory() and showDuplicateHistory(). Most checks
// need no window on screen; those about sizes and overlaps show it first, so that the layout is
// real.
struct CoachWindowFixture : ::testing::Test {
    QTemporaryDir dir;
    // Its records go to the temporary folder, which is declared first and so removed after the
    // coach is gone.
    coach::Coach coach{coach::RecordStore(dir.path())};
    app::CoachWindow window;

    QString text(const char* name) {
        auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<none>");
    }
    // isVisibleTo() answers for a window that is not on screen, as in most tests here. A label
    // that does not exist counts as not shown.
    bool shown(const char* name) {
        auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
        return label && label->isVisibleTo(&window);
    }
};

// From best to worst, as the top list shows them. The two numbers are column and row: 4, 8 across
// is H4, and 8, 2 down is 8B. A lower-case letter is played with the blank, which the tiles at the
// end give as « ? ».
const QList<core::Move> Moves = {
    {QStringLiteral("CHEVAL"), 4, 8, true, 30, 6, QStringLiteral("CHEVAL")},
    {QStringLiteral("ACHEVaT"), 8, 2, false, 28, 7, QStringLiteral("ACHEV?T")},
    {QStringLiteral("HALE"), 5, 8, true, 14, 4, QStringLiteral("HALE")}};

// First the window before any move, then after the weakest of three moves was played, which fills
// the comparison, the list and the missed seven-tile line together.
TEST_F(CoachWindowFixture, ShowsTheMoveTheBestTheTopMovesAndTheMissedSeven) {
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Entraîneur"));
    coach.newGame();
    window.showView(coach.view());
    EXPECT_TRUE(text("Yours").contains(QStringLiteral("Jouez un coup")));
    // The label is there from the start and merely empty.
    EXPECT_TRUE(text("Top1_1").isEmpty());
    EXPECT_FALSE(shown("MissedSeven"));
    EXPECT_FALSE(shown("RecordError"));

    // The move played, the tiles shown, the full rack, then the moves that were possible.
    coach.movePlayed(Moves[2], QStringLiteral("AEHL"), QStringLiteral("ACEHLV?"), Moves);
    window.showView(coach.view());
    EXPECT_TRUE(text("Yours").contains(QStringLiteral("HALE en H5, horizontal : 14 points")));
    EXPECT_TRUE(text("Best").contains(QStringLiteral("CHEVAL en H4, horizontal : 30 points")));
    // The share of the best move: 14 points of 30 is 46.7 %, shown as 47.
    EXPECT_TRUE(text("Verdict").contains(QStringLiteral("47 %")));
    // The blank's letter stands out: a capital, underlined in its own colour.
    EXPECT_EQ(text("Top2_1"), QStringLiteral("2. ACHEV<u style=\"color:#ffb040\">A</u>T"));
    EXPECT_EQ(text("Top2_2"), QStringLiteral("8B"));
    EXPECT_EQ(text("Top2_3"), QStringLiteral("vertical"));
    EXPECT_EQ(text("Top3_4"), QStringLiteral("14 pts"));
    // There were three moves, so the fourth row stays blank.
    EXPECT_TRUE(text("Top4_1").isEmpty());
    // ACHEVaT lays seven tiles and was not played; it is reported with its own 28 points although
    // CHEVAL scores more.
    EXPECT_TRUE(shown("MissedSeven"));
    EXPECT_TRUE(text("MissedSeven").contains(QStringLiteral("28 points")));
    EXPECT_TRUE(text("Totals").contains(QStringLiteral("1 coup")));

    auto* strip = window.findChild<app::UnseenStrip*>(QStringLiteral("UnseenStrip"));
    ASSERT_NE(strip, nullptr);
    // Letters count from A as 1, so index 5 is E. The figures are those of the full French set: 15
    // E among 102 tiles.
    EXPECT_EQ(strip->counts()[5], 15);
    EXPECT_TRUE(text("UnseenTotal").startsWith(QStringLiteral("102 ")));
}

// A listed move says what it keeps and whether it needs a hidden tile; the whole list is one
// click away.
TEST_F(CoachWindowFixture, TheTopWordsKeepTheirTilesAndTheFullListIsAClickAway) {
    coach.newGame();
    coach.setShownRack(QStringLiteral("AEHL")); // C, V and the blank are hidden
    coach.setPositionMoves(Moves);
    coach.movePlayed(Moves[2], QStringLiteral("AEHL"), QStringLiteral("ACEHLV?"), Moves);
    window.showView(coach.view());
    // The leave is the full rack less the tiles laid: CHEVAL takes six of ACEHLV? and leaves the
    // blank, while HALE leaves CV?.
    EXPECT_EQ(text("Top1_5"), QStringLiteral("reste ?"));
    EXPECT_EQ(text("Top3_5"), QStringLiteral("reste CV?"));
    // The mark goes to a move that needs a tile outside the shown AEHL: CHEVAL needs C and V, HALE
    // nothing more.
    EXPECT_TRUE(text("Top1_1").endsWith(QStringLiteral("◆")));
    EXPECT_FALSE(text("Top3_1").endsWith(QStringLiteral("◆")));
    EXPECT_TRUE(shown("HiddenNote"));
    EXPECT_TRUE(text("Best").contains(QStringLiteral("lettre cachée")));

    auto* button = window.findChild<QPushButton*>(QStringLiteral("AllMovesButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisibleTo(&window));
    button->click();
    // Looked up after the click that opens the list.
    auto* table = window.findChild<QTableWidget*>(QStringLiteral("AllMovesTable"));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 3);
    // Rows count from 0 here, so this is the second move. The cell is plain text: the blank's
    // letter is a simple capital, without the underline of the top list.
    EXPECT_EQ(table->item(1, 1)->text(), QStringLiteral("ACHEVAT ◆"));
    EXPECT_EQ(table->item(2, 0)->text(), QStringLiteral("14"));
    EXPECT_EQ(table->item(2, 4)->text(), QStringLiteral("CV?"));
    // The table sits in a window of its own, which is closed so that it does not stay open.
    table->window()->close();
}

// The window only signals that a hint is wanted; the coach decides how much to tell, and the
// handler must bring the new view back.
TEST_F(CoachWindowFixture, HintButtonAsksAndTheAnswerIsShown) {
    int asked = 0;
    QObject::connect(&window, &app::CoachWindow::hintRequested, [this, &asked] {
        ++asked;
        coach.pressHint();
        window.showView(coach.view());
    });
    coach.newGame();
    // The hints are drawn from these moves, so they must be set before the button is pressed.
    coach.setPositionMoves(Moves);
    auto* button = window.findChild<QPushButton*>(QStringLiteral("HintButton"));
    ASSERT_NE(button, nullptr);
    button->click();
    // The second press goes further than the first: by now the text gives both the points and the
    // word of the best move.
    button->click();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(text("Hint"), QStringLiteral("Le meilleur coup rapporte 30 points : CHEVAL."));
}

// The view is filled by hand, which reaches states that would be long to obtain from a coach, then
// the chart is fed one history after another.
TEST_F(CoachWindowFixture, SummaryRecordErrorAndChart) {
    coach::CoachView view;
    view.summary = QStringLiteral("Partie arrêtée : 14 points en 1 coup.\nSecond line");
    view.recordError = QStringLiteral("Partie illisible « x.jsonl » : fichier vide");
    window.showView(view);
    EXPECT_TRUE(shown("Summary"));
    // The label holds rich text, so a line break has to become a tag to be seen.
    EXPECT_TRUE(text("Summary").contains(QStringLiteral("1 coup.<br>Second")));
    EXPECT_TRUE(shown("RecordError"));
    EXPECT_TRUE(text("RecordError").contains(QStringLiteral("x.jsonl")));

    EXPECT_TRUE(shown("NoHistory"));
    auto* chart = window.findChild<QChartView*>(QStringLiteral("ProgressChart"));
    ASSERT_NE(chart, nullptr);
    // Taken once, before any history is shown: later calls must refill these six series rather
    // than replace them, or the pointers kept here would no longer be the chart's.
    const auto series = chart->chart()->series();
    ASSERT_EQ(series.size(), 6);
    auto points = [&series](int i) { return qobject_cast<QXYSeries*>(series[i])->points(); };
    // The names follow the order in which the series were added to the chart, so a series put in
    // between shifts them.
    const int scoreLine = 0, shareLine = 1, scoreMarks = 2, shareMarks = 3, stoppedMarks = 4,
              duplicateShares = 5;
    auto* games = qobject_cast<QValueAxis*>(chart->chart()->axes(Qt::Horizontal).first());
    auto* scores = qobject_cast<QValueAxis*>(chart->chart()->axes(Qt::Vertical).first());
    ASSERT_TRUE(games && scores);

    // One game: its markers stand inside the plot, not on its edge.
    window.showHistory({{QDateTime(), 120, 60, 10, coach::GameEnd::Bag, false}});
    EXPECT_FALSE(shown("NoHistory"));
    EXPECT_EQ(points(scoreMarks), (QList<QPointF>{{1, 120}}));
    EXPECT_EQ(points(shareMarks), (QList<QPointF>{{1, 60}}));
    // A single game leaves the axis no span of its own, so it is widened on both sides of 1.
    EXPECT_LT(games->min(), 1);
    EXPECT_GT(games->max(), 1);
    EXPECT_EQ(games->tickInterval(), 1);

    // A game stopped after three moves is a marker of its own, out of the score line.
    window.showHistory({{QDateTime(), 120, 60, 10, coach::GameEnd::Bag, false},
                        {QDateTime(), 6, 27, 3, coach::GameEnd::Stop, true},
                        {QDateTime(), 250, 81, 12, coach::GameEnd::Bag, true},
                        {QDateTime(), 30, 90, 2, coach::GameEnd::Unfinished, false}});
    // A game keeps its place in the history: the line goes from 1 to 3, leaving out the stopped
    // game 2 and the unfinished game 4.
    EXPECT_EQ(points(scoreLine), (QList<QPointF>{{1, 120}, {3, 250}}));
    EXPECT_EQ(points(scoreMarks), points(scoreLine));
    EXPECT_EQ(points(stoppedMarks), (QList<QPointF>{{2, 6}, {4, 30}}));
    // The share of the best moves has a meaning even for a short game, so this line passes through
    // all four.
    EXPECT_EQ(points(shareLine), (QList<QPointF>{{1, 60}, {2, 27}, {3, 81}, {4, 90}}));
    // Round steps, four of them as on the share axis: 0, 100, 200, 300, 400 points.
    EXPECT_EQ(scores->min(), 0);
    // The highest score, 250, over four steps needs at least 62.5 a step; the next round step is
    // 100, which makes the top 400.
    EXPECT_EQ(scores->max(), 400);
    EXPECT_EQ(scores->tickInterval(), 100);

    // Duplicate games are their own series, their share of the tops; the games axis fits the
    // longer of the two histories.
    EXPECT_TRUE(points(duplicateShares).isEmpty());
    window.showDuplicateHistory({55, 62, 71, 80, 66});
    // Duplicate games are numbered from 1 on their own, not after the four already shown.
    EXPECT_EQ(points(duplicateShares),
              (QList<QPointF>{{1, 55}, {2, 62}, {3, 71}, {4, 80}, {5, 66}}));
    EXPECT_GT(games->max(), 5);
}

// The step is the nearest round number not below the one asked for: 240 gives 250 but 251 gives
// 500, an exact 1 stays 1, and 0.2 is raised to 1.
TEST(CoachChart, AxisStepsAreRoundNumbers) {
    const std::pair<double, double> cases[] = {{0.2, 1},   {1, 1},     {1.5, 2},    {3.3, 5},
                                               {16, 20},   {21, 25},   {78, 100},   {160, 200},
                                               {240, 250}, {251, 500}, {2100, 2500}};
    for (const auto& [atLeast, step] : cases)
        EXPECT_EQ(app::CoachWindow::niceStep(atLeast), step) << atLeast;
}

// The chart's legend was cut short (« % du meill… ») and ran over the word-list line after a
// missed seven-tile move: at the window's default size it is whole, between the two.
TEST_F(CoachWindowFixture, TheChartLegendIsWholeAndOverlapsNothing) {
    coach.newGame();
    coach.movePlayed(Moves[2], QStringLiteral("AEHL"), QStringLiteral("ACEHLV?"), Moves);
    window.showView(coach.view());
    window.showHistory({{QDateTime(), 120, 60, 10, coach::GameEnd::Bag, false},
                        {QDateTime(), 6, 27, 3, coach::GameEnd::Stop, true}});
    window.showDuplicateHistory({55, 62});
    // Shown and left to process its events, because sizes and positions mean nothing before the
    // layout has run.
    window.show();
    QApplication::processEvents();
    // The missed move's line takes up room in the window, and the test is about that crowded case.
    ASSERT_TRUE(shown("MissedSeven"));
    auto* legend = window.findChild<QLabel*>(QStringLiteral("ChartLegend"));
    auto* words = window.findChild<QLabel*>(QStringLiteral("WordList"));
    auto* chart = window.findChild<QChartView*>(QStringLiteral("ProgressChart"));
    ASSERT_TRUE(legend && words && chart);
    // The spaces of an entry are non-breaking in the label, so a line can break between two
    // entries but not inside one. The expected text is changed the same way.
    for (const char* entry :
         {"score final", "partie arrêtée", "% du meilleur coup", "duplicate : % des tops"})
        EXPECT_TRUE(legend->text().contains(
            QString::fromUtf8(entry).replace(u' ', QStringLiteral("&nbsp;"))))
            << entry;
    // The text wraps, so the height it needs depends on the width it was given; with less, the
    // last line would be cut.
    EXPECT_GE(legend->height(), legend->heightForWidth(legend->width()));
    // The widgets may have different parents, so their corners are brought to the window's
    // coordinates before they are compared.
    auto area = [this](QWidget* w) { return QRect(w->mapTo(&window, QPoint()), w->size()); };
    EXPECT_FALSE(area(legend).intersects(area(words)));
    EXPECT_FALSE(area(legend).intersects(area(chart)));
    EXPECT_TRUE(window.rect().contains(area(legend)));
    // The chart's own legend is off: the label stands in for it.
    EXPECT_FALSE(chart->chart()->legend()->isVisible());
}

// Sixty damaged files once cut the list off under the chart: the list scrolls, the chart keeps
// its room, and every error is there to read.
TEST_F(CoachWindowFixture, ManyRecordErrorsScrollAboveAWholeChart) {
    QStringList errors;
    // The names are padded to three digits, from 000 to 059, so the last one can be searched for
    // below.
    for (int i = 0; i < 60; ++i)
        errors << QStringLiteral("Partie illisible « /données/parties/%1.jsonl » : fichier vide")
                      .arg(i, 3, 10, QLatin1Char('0'));
    coach::CoachView view;
    view.summary = QStringLiteral("Partie arrêtée : 14 points en 1 coup.");
    // One error a line in a single string, the form in which a view carries them.
    view.recordError = errors.join(u'\n');
    window.showView(view);
    window.showHistory({{QDateTime(), 120, 60, 10, coach::GameEnd::Bag, false}});
    window.show();
    QApplication::processEvents();

    auto* list = window.findChild<QScrollArea*>(QStringLiteral("RecordErrors"));
    auto* chart = window.findChild<QChartView*>(QStringLiteral("ProgressChart"));
    ASSERT_TRUE(list && chart);
    EXPECT_TRUE(list->isVisible());
    // The last of the sixty is in the text, so the list was not shortened to fit.
    EXPECT_TRUE(text("RecordError").contains(QStringLiteral("059.jsonl")));
    const QRect listArea(list->mapTo(&window, QPoint()), list->size());
    const QRect chartArea(chart->mapTo(&window, QPoint()), chart->size());
    EXPECT_LE(listArea.bottom(), chartArea.top());
    EXPECT_GE(chart->height(), chart->minimumHeight());
    EXPECT_LE(chartArea.bottom(), window.rect().bottom());
    // The bar shows that the errors need more height than the list was given, so they scroll
    // instead of pushing the chart down.
    EXPECT_TRUE(list->verticalScrollBar()->isVisible());
}

} // namespace
