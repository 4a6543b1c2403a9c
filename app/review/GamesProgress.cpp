// « Mes parties », the tab « Progrès »: the figures read off the interface thread, a table and
// four charts.
#include "app/review/GamesProgress.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QtConcurrent>

#include <cmath>

namespace app {

namespace {

// Counts a player's progress by week or month on a worker thread and shows it as a table and four
// bar charts. refresh() starts a read, or notes that another is wanted while one runs; when a read
// ends, display() fills the note, the table and the charts, and a noted request then starts the
// next read. The worker gets copies and hands back a Read, so the widgets stay with the interface
// thread. The order of the levels here gives the column titles and the third chart's names, so it
// must match the order of PeriodFigures::results.
constexpr libre::Level Levels[] = {libre::Level::Facile, libre::Level::Club, libre::Level::Expert,
                                   libre::Level::Champion};

// « 2 g., 1 n., 0 p. »: won, drawn, lost; a dash without a game.
QString resultsText(const learn::Results& r) {
    if (r.games() == 0)
        return QStringLiteral("–");
    return QStringLiteral("%1 g. %2 n. %3 p.").arg(r.won).arg(r.drawn).arg(r.lost);
}

// Rebuilds the chart from nothing, so it can be called again after each read. Each list in sets
// holds one value per period, in the order of periods; top is the highest value the scale must
// reach.
void fill(QChart* chart, const QStringList& periods,
          const QList<std::pair<QString, QList<double>>>& sets, double top) {
    chart->removeAllSeries();
    // axes() returns a list of its own, so taking axes off the chart inside the loop does not
    // disturb the iteration.
    for (QAbstractAxis* axis : chart->axes())
        chart->removeAxis(axis);
    auto* series = new QBarSeries;
    for (const auto& [name, values] : sets) {
        auto* set = new QBarSet(name);
        for (double v : values)
            *set << v;
        // Ownership climbs with each step: the series takes the set, then the chart takes the
        // series and both axes.
        series->append(set);
    }
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(periods);
    chart->addAxis(x, Qt::AlignBottom);
    // An axis can be attached only once the series and the axis both belong to the chart, hence
    // addSeries and addAxis first.
    series->attachAxis(x);
    auto* y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%d"));
    // Whole numbers a tick, five ticks at most.
    const double step = std::max(1.0, std::ceil(top / 5));
    y->setTickType(QValueAxis::TicksDynamic);
    y->setTickAnchor(0);
    y->setTickInterval(step);
    // The top is rounded up to a whole number of steps, so the last tick falls on the edge. With
    // top 7 the step is ceil(1.4) = 2 and the range 0 to 8; with top 100 the step is 20 and the
    // range 0 to 100.
    y->setRange(0, std::ceil(top / step) * step);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    // A single set is already named by the chart's title; the legend is needed only to tell
    // several apart.
    chart->legend()->setVisible(sets.size() > 1);
    chart->legend()->setAlignment(Qt::AlignRight);
}

} // namespace

// Builds the empty page; no record is read until the page is first shown or refresh() is called.
ProgressPage::ProgressPage(const QString& dataFolder, QWidget* parent)
    : QWidget(parent), m_dataFolder(dataFolder) {
    setObjectName(QStringLiteral("ProgressPage"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_period = new QComboBox(this);
    m_period->setObjectName(QStringLiteral("ProgressPeriod"));
    m_period->addItem(QStringLiteral("Par semaine"));
    m_period->addItem(QStringLiteral("Par mois"));
    top->addWidget(m_period);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("ProgressNote"));
    m_note->setTextFormat(Qt::PlainText);
    m_note->setWordWrap(true);
    top->addWidget(m_note, 1);
    layout->addLayout(top);

    auto* body = new QVBoxLayout;
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("ProgressTable"));
    // display() writes its cells by column number: 0 to 2 for these three, 3 to 6 for the levels,
    // 7 for the cards. A column added here shifts those numbers.
    QStringList headers = {QStringLiteral("Période"), QStringLiteral("Part des tops"),
                           QStringLiteral("Sept lettres")};
    for (libre::Level l : Levels)
        headers << QStringLiteral("Contre %1").arg(libre::levelTitle(l));
    headers << QStringLiteral("Cartes apprises");
    m_table->setColumnCount(int(headers.size()));
    m_table->setHorizontalHeaderLabels(headers);
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->setMaximumHeight(190);
    body->addWidget(m_table, 0);

    auto* grid = new QGridLayout;
    // Same order as m_charts, which display() fills by index.
    const QString titles[] = {
        QStringLiteral("Part des tops en duplicate (%)"), QStringLiteral("Coups de sept lettres"),
        QStringLiteral("Victoires contre l’ordinateur (%)"), QStringLiteral("Cartes apprises")};
    for (int i = 0; i < 4; ++i) {
        auto* chart = new QChart;
        chart->setTitle(titles[i]);
        chart->setTheme(QChart::ChartThemeDark);
        chart->setBackgroundRoundness(0);
        chart->setMargins(QMargins(4, 4, 4, 4));
        auto* view = new QChartView(chart, this);
        view->setObjectName(QStringLiteral("ProgressChart%1").arg(i + 1));
        view->setRenderHint(QPainter::Antialiasing);
        view->setMinimumSize(300, 200);
        // Two charts a row: i = 2 goes to row 1, column 0.
        grid->addWidget(view, i / 2, i % 2);
        m_charts[std::size_t(i)] = chart;
    }
    body->addLayout(grid, 1);
    layout->addLayout(body, 1);

    // Connected after the items are added: the first addItem moves the current index from -1 to 0,
    // which would otherwise start a read during construction.
    connect(m_period, &QComboBox::currentIndexChanged, this, &ProgressPage::refresh);
    // Runs on the interface thread. The figures just read are shown first, then a request made
    // meanwhile starts a new read, whose "Lecture" note replaces the one display() set.
    connect(&m_reading, &QFutureWatcherBase::finished, this, [this] {
        display(m_reading.result());
        if (m_again)
            refresh();
    });
}

void ProgressPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Games end while the window is open: read again each time the page is shown.
    refresh();
}

void ProgressPage::refresh() {
    // One read at a time; a change meanwhile (the period, a game ended) reads again after it.
    if (m_reading.isRunning()) {
        // Several requests during one read leave a single flag, so they cost one more read, not
        // one each.
        m_again = true;
        return;
    }
    m_again = false;
    const learn::Period period =
        m_period->currentIndex() == 1 ? learn::Period::Month : learn::Period::Week;
    m_note->setText(QStringLiteral("Lecture des parties…"));
    // The folder and the period are copied into the task, which does not capture this: it touches
    // no member while the page goes on living.
    m_reading.setFuture(QtConcurrent::run([data = m_dataFolder, period] {
        Read r;
        r.figures = learn::readTrends(data, period, &r.unreadable);
        return r;
    }));
}

void ProgressPage::waitForFigures() {
    if (!m_reading.isRunning() && !m_reading.isFinished())
        refresh();
    // Blocks the calling thread. The finished signal comes through the event loop, so the result
    // is shown here directly; showing it again when the signal arrives just rewrites the same
    // content.
    m_reading.waitForFinished();
    if (m_reading.future().resultCount() > 0)
        display(m_reading.result());
}

// Replaces all that the page shows with one read's result; the note tells, in this order, that
// there is nothing yet, that some records were left out, or nothing at all.
void ProgressPage::display(const Read& read) {
    m_figures = read.figures;
    if (m_figures.empty())
        m_note->setText(QStringLiteral("Aucune partie encore : les chiffres viendront avec vos "
                                       "parties de duplicate, vos « Parties libres » et vos "
                                       "cartes apprises."));
    else if (!read.unreadable.isEmpty())
        m_note->setText(QStringLiteral("Laissés de côté, illisibles : %1")
                            .arg(read.unreadable.join(QStringLiteral(" ; "))));
    else
        m_note->clear();

    m_table->setRowCount(int(m_figures.size()));
    QStringList periods;
    // Parallel lists: entry i of each belongs to period i, so every pass of the loop must append
    // to all of them, even when there is no value.
    QList<double> shares, found, possible, learned;
    std::array<QList<double>, 4> won;
    // Starting at 1 keeps the axis from collapsing to 0–0 when no period has a count.
    double mostSevens = 1, mostLearned = 1;
    for (std::size_t i = 0; i < m_figures.size(); ++i) {
        const learn::PeriodFigures& f = m_figures[i];
        const int row = int(i);
        const auto cell = [&](int col, const QString& text) {
            auto* item = new QTableWidgetItem(text);
            item->setTextAlignment(col == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                            : Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(row, col, item);
        };
        cell(0, f.label);
        // The table tells "no share" (a dash) from a share of 0 %; the chart below can only draw
        // both as an empty bar.
        cell(1, f.share() ? QStringLiteral("%1 %").arg(*f.share()) : QStringLiteral("–"));
        cell(2, f.sevensPossible
                    ? QStringLiteral("%1 / %2").arg(f.sevensFound).arg(f.sevensPossible)
                    : QStringLiteral("–"));
        for (int l = 0; l < 4; ++l) {
            const learn::Results& r = f.results[std::size_t(l)];
            cell(3 + l, resultsText(r));
            // Draws count among the games but not as wins: 3 won out of 5 games gives 60. Without
            // a game the value is 0, which also avoids dividing by zero.
            won[std::size_t(l)] << (r.games() ? 100.0 * r.won / r.games() : 0.0);
        }
        cell(7, QString::number(f.learned));
        // The charts' short names: « 4/1 » for a week, « janv. 27 » for a month.
        periods << (m_period->currentIndex() == 1 ? QLocale(QLocale::French, QLocale::France)
                                                        .toString(f.start, QStringLiteral("MMM yy"))
                                                  : f.start.toString(QStringLiteral("d/M")));
        shares << f.share().value_or(0);
        found << f.sevensFound;
        possible << f.sevensPossible;
        learned << f.learned;
        mostSevens = std::max(mostSevens, double(f.sevensPossible));
        mostLearned = std::max(mostLearned, double(f.learned));
    }
    // Percentages get a fixed top of 100, so their scale stays the same from one read to the next;
    // the counts are scaled to their largest value.
    fill(m_charts[0], periods, {{QStringLiteral("Part des tops"), shares}}, 100);
    fill(m_charts[1], periods,
         {{QStringLiteral("Trouvés"), found}, {QStringLiteral("Possibles"), possible}}, mostSevens);
    QList<std::pair<QString, QList<double>>> levels;
    for (int l = 0; l < 4; ++l)
        levels.append({libre::levelTitle(Levels[l]), won[std::size_t(l)]});
    fill(m_charts[2], periods, levels, 100);
    fill(m_charts[3], periods, {{QStringLiteral("Cartes apprises"), learned}}, mostLearned);
}

} // namespace app
