// The coach's window.
#include "app/CoachWindow.h"

#include "app/Widgets.h"
#include "game/LetterTable.h"

#include <QChart>
#include <QChartView>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace app {

namespace {

// Builds the coach's window once in the constructor, then shows what it is handed. showView
// rewrites the labels, the table of best moves and the strip of unseen tiles, while showHistory
// and showDuplicateHistory feed the chart. Each call replaces what the one before it showed, so
// these methods can be called again at any time. The two history methods share the chart's games
// axis: each stores its own count and fitGamesAxis fits the longer of the two. The window's two
// buttons are passed on as signals, for the owner to act on.
const QString& Background = WindowColour;
const QString& Panel = PanelColour;
const QString Teal = QStringLiteral("#008080");
const QString BlankColour = QStringLiteral("#ffb040");
const QString ErrorColour = QStringLiteral("#ff8080");

QFont makeFont(const QString& family, int pixels, QFont::Weight weight = QFont::Normal) {
    QFont f(family);
    f.setPixelSize(pixels);
    f.setWeight(weight);
    return f;
}

// The labels made by addLabel read their text as rich text, so plain text passes through here
// first; otherwise a "<" or "&" in it would be taken for markup.
QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

// The word comes back from wordHtml as markup and must not be escaped again. The points go in with
// a second arg call, which fills the lowest marker still open, %4.
QString moveHtml(const coach::MoveLine& m) {
    return QStringLiteral("%1 en %2, %3 : %4 points")
        .arg(CoachWindow::wordHtml(m.word), m.square, m.direction)
        .arg(m.points);
}

} // namespace

UnseenStrip::UnseenStrip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("UnseenStrip"));
    // The font is set on the widget so that paintEvent can take it back with font().
    setFont(makeFont(QStringLiteral("Liberation Mono"), 11, QFont::Bold));
    setMinimumHeight(36);
}

// Keeps a copy of the counts for paintEvent and rebuilds the tooltip from them. Index 0 is the
// joker, and the 26 others take their name from the letter table.
void UnseenStrip::setCounts(const coach::TileCounts& counts) {
    m_counts = counts;
    QStringList tip;
    for (int i = 0; i < 27; ++i)
        tip << QStringLiteral("%1 : %2")
                   .arg(i == 0 ? QStringLiteral("joker") : QString(game::letterOfTileIndex(i)))
                   .arg(counts[static_cast<std::size_t>(i)]);
    setToolTip(tip.join(QStringLiteral(", ")));
    // Only queues a repaint, so several calls in a row cost one drawing.
    update();
}

// 27 columns of 16 pixels, 432 in all; paintEvent spreads them over whatever width the layout
// really gives.
QSize UnseenStrip::sizeHint() const {
    return {27 * 16, 36};
}

void UnseenStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(Teal));
    painter.setFont(font());
    // With an odd height the lower line gets the spare pixel: 37 gives 18 above and 19 below.
    const int half = height() / 2;
    for (int i = 0; i < 27; ++i) {
        // Both edges are computed from the full width, so the rounding spreads out and no gap
        // opens between columns. At a width of 450, column 0 runs from 0 to 16, column 1 from 16
        // to 33, and the last ends at 450.
        const int left = i * width() / 27;
        const int right = (i + 1) * width() / 27;
        const int n = m_counts[static_cast<std::size_t>(i)];
        // A letter all of whose tiles are seen fades, so the ones still to come stand out.
        painter.setPen(n > 0 ? QColor(Silver) : QColor(Silver).darker(170));
        painter.drawText(QRect(left, 0, right - left, half), Qt::AlignCenter,
                         QString(game::letterOfTileIndex(i)));
        painter.drawText(QRect(left, half, right - left, height() - half), Qt::AlignCenter,
                         QString::number(n));
    }
}

// Qt::Window makes this a window of its own even when a parent is given.
CoachWindow::CoachWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("CoachWindow"));
    setWindowTitle(QStringLiteral("Entraîneur"));
    // Both rules select by object name, so the backgrounds reach the window and the panel without
    // being applied to the labels inside.
    setStyleSheet(QStringLiteral("#CoachWindow { background: %1; } "
                                 "QFrame#CoachPanel { background: %2; }")
                      .arg(Background, Panel));
    resize(470, 745);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("CoachPanel"));
    outer->addWidget(panel);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(3);
    // Labels are created as children of the window; adding them to this layout moves them to the
    // panel that the layout belongs to.
    auto add = [layout](QWidget* w) { layout->addWidget(w); };

    add(addHeading(QStringLiteral("VOTRE COUP")));
    add(m_yours = addLabel("Yours", Aqua, 13, true));
    add(m_best = addLabel("Best", Lime, 13, true));
    add(m_verdict = addLabel("Verdict", White, 12));
    auto* topCaption = addLabel("TopCaption", Silver, 11, true);
    topCaption->setText(QStringLiteral("Les cinq meilleurs coups de la position :"));
    add(topCaption);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(0);
    // Cells are appended row by row, so the cell at row and col is m_top[row * 4 + col]. showView
    // relies on this order.
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 4; ++col) {
            QLabel* cell = addLabel("Top", Silver, 12, col == 0);
            // Replaces the shared name given by addLabel, so the cells run from Top1_1 to Top5_4.
            cell->setObjectName(QStringLiteral("Top%1_%2").arg(row + 1).arg(col + 1));
            cell->setWordWrap(false);
            if (col == 3)
                cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(cell, row, col);
            m_top << cell;
        }
    }
    // The word column takes the spare width, which keeps the other three narrow and to the right.
    grid->setColumnStretch(0, 1);
    layout->addLayout(grid);
    add(m_missedSeven = addLabel("MissedSeven", BlankColour, 12, true));

    add(addHeading(QStringLiteral("INDICE")));
    auto* hintRow = new QHBoxLayout;
    m_hintButton = new QPushButton(QStringLiteral("Indice"), panel);
    m_hintButton->setObjectName(QStringLiteral("HintButton"));
    m_hintButton->setFont(makeFont(QStringLiteral("DejaVu Sans"), 12, QFont::Bold));
    m_hintButton->setStyleSheet(QStringLiteral("color: #ff0000;"));
    m_hintButton->setToolTip(
        QStringLiteral("Une fois : le meilleur score. Deux fois : le mot. Trois fois : sa place."));
    // One signal is wired to the other, so a click goes straight to whoever listens to
    // hintRequested.
    connect(m_hintButton, &QPushButton::clicked, this, &CoachWindow::hintRequested);
    hintRow->addWidget(m_hintButton);
    hintRow->addWidget(m_hint = addLabel("Hint", Aqua, 12, true), 1);
    layout->addLayout(hintRow);

    add(addHeading(QStringLiteral("LETTRES PAS ENCORE VUES")));
    add(m_unseenTotal = addLabel("UnseenTotal", Silver, 11));
    m_unseen = new UnseenStrip(panel);
    add(m_unseen);

    add(addHeading(QStringLiteral("LA PARTIE")));
    add(m_totals = addLabel("Totals", Lime, 12, true));
    add(m_summary = addLabel("Summary", White, 12));
    // However many files are damaged, their list scrolls in a few lines and leaves the chart
    // its room.
    m_recordError = addLabel("RecordError", ErrorColour, 11, true);
    m_recordError->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_recordErrors = new QScrollArea(panel);
    m_recordErrors->setObjectName(QStringLiteral("RecordErrors"));
    m_recordErrors->setWidget(m_recordError);
    // The label follows the width of the scroll area and wraps there, which is why no horizontal
    // bar is needed.
    m_recordErrors->setWidgetResizable(true);
    m_recordErrors->setFrameShape(QFrame::NoFrame);
    m_recordErrors->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_recordErrors->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                                                 "{ background: transparent; }"));
    // Four lines of the label's own font and 4 pixels to spare; a longer list scrolls.
    m_recordErrors->setMaximumHeight(4 * QFontMetrics(m_recordError->font()).lineSpacing() + 4);
    add(m_recordErrors);
    m_recordErrors->hide();

    auto* progress = new QHBoxLayout;
    progress->addWidget(addHeading(QStringLiteral("VOS PROGRÈS")), 1);
    auto* games = new QPushButton(QStringLiteral("Mes parties (F4)"), panel);
    games->setObjectName(QStringLiteral("GamesButton"));
    games->setToolTip(QStringLiteral("Revoir une partie coup par coup, l'exporter ou l'imprimer"));
    connect(games, &QPushButton::clicked, this, &CoachWindow::gamesRequested);
    progress->addWidget(games);
    layout->addLayout(progress);
    m_chart = new QChart;
    m_chart->setBackgroundBrush(QColor(Panel));
    m_chart->setBackgroundRoundness(0);
    m_chart->setPlotAreaBackgroundVisible(false);
    m_chart->setMargins(QMargins(2, 2, 2, 2));
    m_chart->legend()->setLabelColor(QColor(Silver));
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    m_scores = new QLineSeries;
    m_scores->setName(QStringLiteral("Score final"));
    m_scores->setColor(QColor(Lime));
    m_scores->setPointsVisible(true);
    m_shares = new QLineSeries;
    m_shares->setName(QStringLiteral("% du meilleur"));
    m_shares->setColor(QColor(Aqua));
    m_shares->setPointsVisible(true);
    // Duplicate games are a series of their own: their share of the tops.
    m_duplicateShares = new QLineSeries;
    m_duplicateShares->setName(QStringLiteral("Duplicate : % des tops"));
    m_duplicateShares->setColor(QColor(0xffb040));
    m_duplicateShares->setPointsVisible(true);
    // A series can be attached to an axis only once the chart holds both, so the series are added
    // here, the axes inside the lambda below, and the attaching comes last. The chart owns them
    // from then on.
    m_chart->addSeries(m_scores);
    m_chart->addSeries(m_shares);
    m_chart->addSeries(m_duplicateShares);
    auto axis = [this](Qt::Alignment where, const QString& title, const QString& colour) {
        auto* a = new QValueAxis;
        a->setTitleText(title);
        a->setTitleBrush(QColor(colour));
        a->setLabelsColor(QColor(colour));
        a->setLabelFormat(QStringLiteral("%d"));
        a->setTruncateLabels(false); // numbers cut to "..." say nothing
        a->setGridLineColor(QColor(Background));
        m_chart->addAxis(a, where);
        return a;
    };
    m_gamesAxis = axis(Qt::AlignBottom, QStringLiteral("parties"), Silver);
    m_scoreAxis = axis(Qt::AlignLeft, QStringLiteral("points"), Lime);
    // A local is enough for this axis, as its range stays at 0 to 100; the other two are members
    // because the history methods refit them.
    QValueAxis* shareAxis = axis(Qt::AlignRight, QStringLiteral("%"), Aqua);
    shareAxis->setRange(0, 100);
    // All three series share the games axis, so the nth classic game and the nth duplicate game
    // stand at the same place.
    m_scores->attachAxis(m_gamesAxis);
    m_scores->attachAxis(m_scoreAxis);
    m_shares->attachAxis(m_gamesAxis);
    m_shares->attachAxis(shareAxis);
    m_duplicateShares->attachAxis(m_gamesAxis);
    m_duplicateShares->attachAxis(shareAxis);
    // The view takes ownership of the chart, which was created without a parent.
    auto* chartView = new QChartView(m_chart, panel);
    chartView->setObjectName(QStringLiteral("ProgressChart"));
    chartView->setRenderHint(QPainter::Antialiasing);
    chartView->setFrameShape(QFrame::NoFrame);
    chartView->setBackgroundBrush(QColor(Panel));
    chartView->setMinimumHeight(190);
    add(chartView);
    add(m_noHistory = addLabel("NoHistory", Silver, 11));
    m_noHistory->setText(QStringLiteral("Vos parties apparaîtront ici dès la première terminée."));
    layout->addStretch(1);

    // Starts from an empty view and no games, so the texts and axis ranges are set before any data
    // arrives. This must stay last, since both calls write to widgets created above.
    showView(coach::CoachView{});
    showHistory({});
}

// The text format is rich, so callers must escape plain text before setting it. The name becomes
// the object name by which the label can be found.
QLabel* CoachWindow::addLabel(const char* name, const QString& colour, int pixels, bool bold) {
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(
        makeFont(QStringLiteral("DejaVu Sans"), pixels, bold ? QFont::Bold : QFont::Normal));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    return label;
}

QLabel* CoachWindow::addHeading(const QString& text) {
    auto* label = new QLabel(text, this);
    label->setFont(makeFont(QStringLiteral("Liberation Sans"), 14, QFont::Black));
    label->setStyleSheet(QStringLiteral("color: %1; padding-top: 4px;").arg(White));
    return label;
}

QString CoachWindow::wordHtml(const QString& word) {
    QString html;
    for (const QChar c : word) {
        // Lower case marks a blank: "CHaT" gives C and H as they are, an underlined coloured A,
        // then T.
        if (c.isLower())
            html += QStringLiteral("<u style=\"color:%1\">%2</u>").arg(BlankColour, c.toUpper());
        else
            html += escaped(QString(c));
    }
    return html;
}

// Every optional part is either filled, cleared or hidden, so nothing of an earlier view stays
// behind.
void CoachWindow::showView(const coach::CoachView& view) {
    if (view.hasLastMove) {
        m_yours->setText(QStringLiteral("Vous : ") + moveHtml(view.yours));
        m_best->setText(QStringLiteral("Le meilleur : ") + moveHtml(view.best));
        m_verdict->setText(escaped(view.verdict));
    } else {
        m_yours->setText(QStringLiteral("Jouez un coup : je le comparerai au meilleur."));
        m_best->clear();
        m_verdict->clear();
    }
    for (int row = 0; row < 5; ++row) {
        // Points at the first of the row's four cells; row 4 begins at index 16.
        QLabel* const* cells = &m_top[row * 4];
        // Rows beyond the moves received are cleared, and moves after the fifth are not shown.
        if (row < view.topMoves.size()) {
            const coach::MoveLine& m = view.topMoves[row];
            cells[0]->setText(QStringLiteral("%1. %2").arg(row + 1).arg(wordHtml(m.word)));
            cells[1]->setText(m.square);
            cells[2]->setText(m.direction);
            cells[3]->setText(QStringLiteral("%1 pts").arg(m.points));
        } else {
            for (int col = 0; col < 4; ++col)
                cells[col]->clear();
        }
    }
    m_missedSeven->setVisible(view.missedSeven.has_value());
    if (view.missedSeven)
        m_missedSeven->setText(QStringLiteral("Vous pouviez placer vos sept lettres : ") +
                               moveHtml(*view.missedSeven) + QLatin1Char('.'));

    m_hint->setText(escaped(view.hintText));
    m_unseen->setCounts(view.unseen);
    m_unseenTotal->setText(QStringLiteral("%1 lettres encore dans le sac ou cachées sur le "
                                          "chevalet, jokers compris :")
                               .arg(view.unseenTotal));
    m_totals->setText(escaped(view.totalsText));
    // Escaping comes before the line breaks are put in; the other way round, the "<br>" would
    // itself be escaped and shown as text.
    m_summary->setText(escaped(view.summary).replace(u'\n', QStringLiteral("<br>")));
    m_summary->setVisible(!view.summary.isEmpty());
    m_recordError->setText(escaped(view.recordError).replace(u'\n', QStringLiteral("<br>")));
    // The scroll area is hidden rather than the label inside it, so an empty list takes no room.
    m_recordErrors->setVisible(!view.recordError.isEmpty());
}

// Games are numbered from 1 on the chart, so games[0] is drawn at x = 1. An empty list clears both
// lines.
void CoachWindow::showHistory(const QList<coach::PastGame>& games) {
    QList<QPointF> scores, shares;
    int top = 0;
    for (qsizetype i = 0; i < games.size(); ++i) {
        scores << QPointF(double(i + 1), games[i].score);
        shares << QPointF(double(i + 1), games[i].share);
        top = std::max(top, games[i].score);
    }
    m_scores->replace(scores);
    m_shares->replace(shares);
    m_classicGames = int(games.size());
    // The axis reaches at least 100: a best score of 60 gives 0 to 100, one of 437 gives 0 to 437
    // before the rounding to even steps. The range is set afresh each time because that rounding
    // changes it.
    m_scoreAxis->setRange(0, std::max(100, top));
    m_scoreAxis->applyNiceNumbers();
    fitGamesAxis();
}

void CoachWindow::showDuplicateHistory(const QList<int>& shares) {
    QList<QPointF> points;
    for (qsizetype i = 0; i < shares.size(); ++i)
        points << QPointF(double(i + 1), shares[i]);
    m_duplicateShares->replace(points);
    m_duplicateGames = int(shares.size());
    fitGamesAxis();
}

// The range never shrinks to a single value: no game or one game gives 1 to 2 with two ticks, 3
// games give 1 to 3 with three, and 40 give 1 to 40 with six. The note about missing games shows
// only while both counts are zero.
void CoachWindow::fitGamesAxis() {
    const int games = std::max(m_classicGames, m_duplicateGames);
    m_gamesAxis->setRange(1, std::max(2, games));
    m_gamesAxis->setTickCount(std::min(std::max(2, games), 6));
    m_noHistory->setVisible(games == 0);
}

} // namespace app
