// The coach's window.
#include "app/coach/CoachWindow.h"

#include "coach/Texts.h"

#include "app/classic/Widgets.h"
#include "game/LetterTable.h"

#include <QChart>
#include <QChartView>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QScatterSeries>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace app {

namespace {

// Draws the coach's window: the last move set against the best, the five top moves, hints, unseen
// tiles, totals and a chart of past games. The constructor builds the fixed widgets, then runs
// showView and showHistory on empty data to give the window its blank state; later calls only
// replace contents. showView also stores the full move list and both racks, which fillAllMoves
// turns into table rows when the separate dialog is open. The classic and duplicate histories
// arrive separately but share one games axis, so each records its game count before fitGamesAxis
// fits the longer of the two.
const QString& Background = WindowColour;
const QString& Panel = PanelColour;
const QString Teal = QStringLiteral("#008080");
// Used for blanks inside words, and also for the missed seven-letter move and the markers of
// stopped games.
const QString BlankColour = QStringLiteral("#ffb040");
const QString ErrorColour = QStringLiteral("#ff8080");

// Sizes are in pixels rather than points, to stay in proportion with the window's other measures,
// which are pixels too.
QFont makeFont(const QString& family, int pixels, QFont::Weight weight = QFont::Normal) {
    QFont f(family);
    f.setPixelSize(pixels);
    f.setWeight(weight);
    return f;
}

// The labels made by addLabel read their text as rich text, so plain text goes through here first;
// a bare "<" or "&" would otherwise be taken for markup.
QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

// The first arg call fills %1 to %3 in a single pass, so a percent sign inside one of those values
// is not taken for a place marker. The word is already HTML when it comes from wordHtml and must
// not be escaped again.
QString moveHtml(const coach::MoveLine& m) {
    return QStringLiteral("%1 en %2, %3 : %4%5")
        .arg(CoachWindow::wordHtml(m.word), m.square, m.direction)
        .arg(coach::pointsText(m.points))
        .arg(m.needsHidden ? escaped(coach::HiddenTileNote) : QString());
}

// What a move keeps on the rack, as the list shows it.
QString keepsText(const coach::MoveLine& m) {
    // An empty remainder is named only when seven tiles were laid. A move of three tiles that
    // keeps nothing gives an empty string, and showView then leaves out the word "reste" as well.
    if (m.keeps.isEmpty())
        return m.tilesLaid >= 7 ? QStringLiteral("rien") : QString();
    return m.keeps;
}

// The leading space lets the mark be appended straight to a word; the note under the list trims it
// off.
const QString HiddenMark = QStringLiteral(" ◆");
const QString HiddenTip = QStringLiteral("Ce coup demande une lettre cachée du chevalet.");

} // namespace

// The font set here is the one paintEvent draws with. The minimum height of 36 leaves two rows of
// 18 pixels, one for the letters and one for their counts.
UnseenStrip::UnseenStrip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("UnseenStrip"));
    setFont(makeFont(QStringLiteral("Liberation Mono"), 11, QFont::Bold));
    setMinimumHeight(36);
}

// Index 0 is the blank and 1 to 26 are the letters. The tooltip is rebuilt here because it repeats
// in text what paintEvent draws; update() only schedules that painting.
void UnseenStrip::setCounts(const coach::TileCounts& counts) {
    m_counts = counts;
    QStringList tip;
    for (int i = 0; i < 27; ++i)
        tip << QStringLiteral("%1 : %2")
                   .arg(i == 0 ? QStringLiteral("joker") : QString(game::letterOfTileIndex(i)))
                   .arg(counts[static_cast<std::size_t>(i)]);
    setToolTip(tip.join(QStringLiteral(", ")));
    update();
}

// Sixteen pixels for each of the 27 cells, 432 in all, which fits the 434 left of the window's
// first width of 470 once the margins of the window (16) and the panel (20) are taken off.
QSize UnseenStrip::sizeHint() const {
    return {27 * 16, 36};
}

void UnseenStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(Teal));
    painter.setFont(font());
    const int half = height() / 2;
    for (int i = 0; i < 27; ++i) {
        // Multiplying before dividing makes each cell end exactly where the next begins and
        // spreads the spare pixels. At a width of 434, cell 0 runs from 0 to 16 and cell 13 from
        // 208 to 225, one pixel wider; a fixed cell width would leave a strip empty at the right.
        const int left = i * width() / 27;
        const int right = (i + 1) * width() / 27;
        const int n = m_counts[static_cast<std::size_t>(i)];
        // A letter all of whose tiles are seen fades, so the ones still to come stand out.
        painter.setPen(n > 0 ? QColor(Silver) : QColor(Silver).darker(170));
        painter.drawText(QRect(left, 0, right - left, half), Qt::AlignCenter,
                         QString(game::letterOfTileIndex(i)));
        // The count row takes what the letter row leaves, so an odd height loses no pixel: 37
        // splits into 18 and 19.
        painter.drawText(QRect(left, half, right - left, height() - half), Qt::AlignCenter,
                         QString::number(n));
    }
}

// Qt::Window keeps this a window of its own even when it has a parent; without it the widget would
// be drawn inside the parent. Rows appear in the panel in the order in which they are added below.
CoachWindow::CoachWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("CoachWindow"));
    setWindowTitle(QStringLiteral("Entraîneur"));
    // Both rules select by object name, so the backgrounds do not spread to the child widgets. The
    // names set on the window and on the panel must stay the same as in these selectors.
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
    // addLabel and addHeading create their widgets as children of the window; putting them in this
    // layout moves them under the panel.
    auto add = [layout](QWidget* w) { layout->addWidget(w); };

    add(addHeading(QStringLiteral("VOTRE COUP")));
    add(m_yours = addLabel("Yours", Aqua, 13, true));
    add(m_best = addLabel("Best", Lime, 13, true));
    add(m_verdict = addLabel("Verdict", White, 12));
    auto* topCaption = addLabel("TopCaption", Silver, 11, true);
    topCaption->setText(QStringLiteral("Les cinq meilleurs mots de la position, chacun à sa "
                                       "meilleure place (reste : ce qu'il garde au chevalet) :"));
    add(topCaption);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(0);
    // The cells are appended row by row, and showView finds a row again at row * TopColumns. The
    // order of the two loops and the count of five rows must therefore match showView, which
    // writes to cells 0 to 4 of each row.
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < TopColumns; ++col) {
            QLabel* cell = addLabel("Top", Silver, 12, col == 0);
            // Replaces the shared name given by addLabel with one per cell, counted from 1: the
            // first cell is Top1_1.
            cell->setObjectName(QStringLiteral("Top%1_%2").arg(row + 1).arg(col + 1));
            // Undoes the wrapping that addLabel turns on, so that each move stays on one line.
            cell->setWordWrap(false);
            if (col == 3)
                cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(cell, row, col);
            m_top << cell;
        }
    }
    // The word column takes the spare width, which keeps the four short columns together at the
    // right.
    grid->setColumnStretch(0, 1);
    layout->addLayout(grid);
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(m_hiddenNote = addLabel("HiddenNote", Silver, 11), 1);
    // Built from the same constants as the marks and tooltips in the list, so the explanation
    // cannot drift from the sign it explains. showView decides whether it is visible.
    m_hiddenNote->setText(HiddenMark.trimmed() + QLatin1Char(' ') + HiddenTip);
    m_allMovesButton = new QPushButton(QStringLiteral("Tous les coups…"), panel);
    m_allMovesButton->setObjectName(QStringLiteral("AllMovesButton"));
    m_allMovesButton->setToolTip(
        QStringLiteral("Tous les coups possibles de la position, du meilleur au moins bon"));
    connect(m_allMovesButton, &QPushButton::clicked, this, &CoachWindow::showAllMoves);
    listRow->addWidget(m_allMovesButton, 0, Qt::AlignRight);
    layout->addLayout(listRow);
    add(m_missedSeven = addLabel("MissedSeven", BlankColour, 12, true));

    add(addHeading(QStringLiteral("INDICE")));
    auto* hintRow = new QHBoxLayout;
    m_hintButton = new QPushButton(QStringLiteral("Indice"), panel);
    m_hintButton->setObjectName(QStringLiteral("HintButton"));
    m_hintButton->setFont(makeFont(QStringLiteral("DejaVu Sans"), 12, QFont::Bold));
    m_hintButton->setStyleSheet(QStringLiteral("color: #ff0000;"));
    m_hintButton->setToolTip(
        QStringLiteral("Une fois : le meilleur score. Deux fois : le mot. Trois fois : sa place."));
    // The window does not count the clicks itself: it passes each one on, and the text to show
    // comes back as hintText in a view.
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
    // The scroll area may stretch the label beyond its text; aligned to the top, a short list
    // starts at the first line instead of floating in the middle.
    m_recordError->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_recordErrors = new QScrollArea(panel);
    m_recordErrors->setObjectName(QStringLiteral("RecordErrors"));
    m_recordErrors->setWidget(m_recordError);
    // Lets the label follow the width of the scroll area, so that long lines wrap. With the
    // horizontal bar switched off, a label wider than the area would have its end out of reach.
    m_recordErrors->setWidgetResizable(true);
    m_recordErrors->setFrameShape(QFrame::NoFrame);
    m_recordErrors->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_recordErrors->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                                                 "{ background: transparent; }"));
    // Four lines of the label's own font plus 4 pixels: a line spacing of 13 gives 56. Changing
    // the font size of the label changes this limit with it.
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
    // The legend is a line of text under the chart, wrapped to the window's width: the chart's
    // own legend cut its entries short in the window's narrow width.
    m_chart->legend()->hide();
    // Whole games make the score line; a game stopped or left early is only a marker of its
    // own, since its few moves say nothing of a whole game's score. Every game has markers, so
    // that a single game shows.
    m_scores = new QLineSeries;
    m_scores->setName(QStringLiteral("Score final"));
    m_scores->setColor(QColor(Lime));
    // The border gets the same colour as the fill because a scatter series otherwise draws its
    // markers with an outline of its own.
    auto marks = [this](const QString& name, const QString& colour,
                        QScatterSeries::MarkerShape shape, qreal size) {
        auto* series = new QScatterSeries;
        series->setName(name);
        series->setColor(QColor(colour));
        series->setBorderColor(QColor(colour));
        series->setMarkerShape(shape);
        series->setMarkerSize(size);
        return series;
    };
    m_scoreMarks = marks(QStringLiteral("Score final"), Lime, QScatterSeries::MarkerShapeCircle, 8);
    m_stoppedMarks = marks(QStringLiteral("Partie arrêtée"), BlankColour,
                           QScatterSeries::MarkerShapeRectangle, 8);
    m_shares = new QLineSeries;
    m_shares->setName(QStringLiteral("% du meilleur"));
    m_shares->setColor(QColor(Aqua));
    m_shareMarks =
        marks(QStringLiteral("% du meilleur"), Aqua, QScatterSeries::MarkerShapeCircle, 6);
    // Duplicate games are a series of their own: their share of the tops, each game marked.
    m_duplicateShares = new QLineSeries;
    m_duplicateShares->setName(QStringLiteral("Duplicate : % des tops"));
    // This QColor constructor ignores the alpha byte, so six hex digits still give an opaque
    // colour. It is the same orange as BlankColour; in the chart, the square marker and the line
    // tell stopped games and duplicate games apart.
    m_duplicateShares->setColor(QColor(0xffb040));
    // The line draws its own points, so this series needs no scatter twin as the score and share
    // lines do.
    m_duplicateShares->setPointsVisible(true);
    // Series must be in the chart before an axis can be attached to them, so this loop comes ahead
    // of the attachAxis calls. The chart also takes ownership of them here. The casts give the
    // braced list the single element type it needs.
    for (QXYSeries* series :
         {static_cast<QXYSeries*>(m_scores), static_cast<QXYSeries*>(m_shares),
          static_cast<QXYSeries*>(m_scoreMarks), static_cast<QXYSeries*>(m_shareMarks),
          static_cast<QXYSeries*>(m_stoppedMarks), static_cast<QXYSeries*>(m_duplicateShares)})
        m_chart->addSeries(series);
    // The axis is added to the chart before it is returned, since a series can only be attached to
    // an axis the chart already has.
    auto axis = [this](Qt::Alignment where, const QString& title, const QString& colour) {
        auto* a = new QValueAxis;
        a->setTitleText(title);
        a->setTitleBrush(QColor(colour));
        a->setLabelsColor(QColor(colour));
        // Labels are cut to whole numbers, so tick steps have to be whole too: a tick at 2.5 would
        // be labelled 2. niceStep keeps to that.
        a->setLabelFormat(QStringLiteral("%d"));
        a->setTruncateLabels(false); // numbers cut to "..." say nothing
        a->setGridLineColor(QColor(Background));
        // Ticks fall at the anchor plus multiples of the interval, wherever the range starts. On
        // the games axis, which starts at 0.5, this puts them on 1, 2, 3 and not on 0.5, 1.5, 2.5.
        a->setTickType(QValueAxis::TicksDynamic);
        a->setTickAnchor(0);
        m_chart->addAxis(a, where);
        return a;
    };
    m_gamesAxis = axis(Qt::AlignBottom, QStringLiteral("parties"), Silver);
    m_scoreAxis = axis(Qt::AlignLeft, QStringLiteral("points"), Lime);
    QValueAxis* shareAxis = axis(Qt::AlignRight, QStringLiteral("%"), Aqua);
    // Shares are percentages, so this range is fixed and no history call changes it. It is cut
    // into ScoreSteps parts, the same number showHistory uses for the points axis.
    shareAxis->setRange(0, 100);
    shareAxis->setTickInterval(100.0 / ScoreSteps);
    // Points are read on the left axis and shares on the right one; both groups hang on the same
    // games axis, so one game's score and share stand above each other.
    for (QXYSeries* series :
         {static_cast<QXYSeries*>(m_scores), static_cast<QXYSeries*>(m_scoreMarks),
          static_cast<QXYSeries*>(m_stoppedMarks)}) {
        series->attachAxis(m_gamesAxis);
        series->attachAxis(m_scoreAxis);
    }
    for (QXYSeries* series :
         {static_cast<QXYSeries*>(m_shares), static_cast<QXYSeries*>(m_shareMarks),
          static_cast<QXYSeries*>(m_duplicateShares)}) {
        series->attachAxis(m_gamesAxis);
        series->attachAxis(shareAxis);
    }
    // The view takes ownership of the chart, and with it of the series and axes added above.
    auto* chartView = new QChartView(m_chart, panel);
    chartView->setObjectName(QStringLiteral("ProgressChart"));
    chartView->setRenderHint(QPainter::Antialiasing);
    chartView->setFrameShape(QFrame::NoFrame);
    chartView->setBackgroundBrush(QColor(Panel));
    chartView->setMinimumHeight(190);
    add(chartView);
    // One entry per kind: the lines stand for their markers.
    auto* legend = addLabel("ChartLegend", Silver, 11);
    legend->setTextFormat(Qt::RichText);
    legend->setWordWrap(true);
    QStringList entries;
    // Spaces inside an entry become non-breaking, so a line can only break between entries, at the
    // plain spaces of the separator used in the join. The name is copied first because replace
    // changes the string it is called on.
    for (const auto& [mark, colour, name] :
         {std::tuple{QStringLiteral("●"), Lime, QStringLiteral("score final")},
          std::tuple{QStringLiteral("■"), BlankColour, QStringLiteral("partie arrêtée")},
          std::tuple{QStringLiteral("●"), Aqua, QStringLiteral("% du meilleur coup")},
          std::tuple{QStringLiteral("●"), QStringLiteral("#ffb040"),
                     QStringLiteral("duplicate : % des tops")}})
        entries << QStringLiteral("<span style=\"color: %1;\">%2</span>&nbsp;%3")
                       .arg(colour, mark, QString(name).replace(u' ', QStringLiteral("&nbsp;")));
    legend->setText(entries.join(QStringLiteral(" &nbsp; ")));
    add(legend);
    add(m_noHistory = addLabel("NoHistory", Silver, 11));
    m_noHistory->setText(QStringLiteral("Vos parties apparaîtront ici dès la première terminée."));

    auto* wordListRow = new QHBoxLayout;
    wordListRow->addWidget(m_wordList = addLabel("WordList", Silver, 11), 1);
    auto* listsButton = new QPushButton(QStringLiteral("Listes de mots…"), panel);
    listsButton->setObjectName(QStringLiteral("WordListsButton"));
    listsButton->setToolTip(QStringLiteral("Importer votre propre liste, choisir la liste du jeu"));
    connect(listsButton, &QPushButton::clicked, this, &CoachWindow::wordListsRequested);
    wordListRow->addWidget(listsButton);
    layout->addLayout(wordListRow);
    showWordList({});
    layout->addStretch(1);

    // These calls come last because they write to the labels, the strip, the series and the axes
    // created above.
    showView(coach::CoachView{});
    showHistory({});
}

// The dialog is built at the first request and then kept: closing it only hides it, and it is
// destroyed with this window, its parent. It is shown without blocking, so the coach window stays
// usable beside it.
void CoachWindow::showAllMoves() {
    if (!m_allMovesDialog) {
        m_allMovesDialog = new QDialog(this);
        m_allMovesDialog->setObjectName(QStringLiteral("AllMovesDialog"));
        m_allMovesDialog->setWindowTitle(QStringLiteral("Tous les coups de la position"));
        m_allMovesDialog->resize(520, 560);
        auto* layout = new QVBoxLayout(m_allMovesDialog);
        m_allMovesTable = new QTableWidget(m_allMovesDialog);
        m_allMovesTable->setObjectName(QStringLiteral("AllMovesTable"));
        m_allMovesTable->setColumnCount(5);
        m_allMovesTable->setHorizontalHeaderLabels({QStringLiteral("Points"), QStringLiteral("Mot"),
                                                    QStringLiteral("Case"), QStringLiteral("Sens"),
                                                    QStringLiteral("Reste")});
        m_allMovesTable->verticalHeader()->setVisible(false);
        m_allMovesTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_allMovesTable->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_allMovesTable->horizontalHeader()->setStretchLastSection(true);
        layout->addWidget(m_allMovesTable);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, m_allMovesDialog);
        buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Fermer"));
        // The Close button has the reject role, so its click arrives as rejected and not as
        // accepted.
        connect(buttons, &QDialogButtonBox::rejected, m_allMovesDialog, &QDialog::reject);
        layout->addWidget(buttons);
    }
    // Refilled at every opening, because showView leaves the table alone while the dialog is
    // hidden and its rows may belong to an earlier position.
    fillAllMoves();
    m_allMovesDialog->show();
    // If the dialog is already open behind another window, show() alone would not bring it
    // forward.
    m_allMovesDialog->raise();
}

// Needs the table to exist: showAllMoves calls it after building the dialog, and showView only
// when the dialog is visible.
void CoachWindow::fillAllMoves() {
    // The row count comes first because setItem needs an existing row; a smaller count also drops
    // the rows left from a longer list.
    m_allMovesTable->setRowCount(int(m_allMoves.size()));
    for (int row = 0; row < m_allMoves.size(); ++row) {
        const coach::MoveLine m = coach::lineOf(m_allMoves[row], m_rack, m_shownRack);
        // Table cells hold plain text, so a blank's lower-case letter cannot be underlined as in
        // wordHtml; the whole word is put in capitals, "MAiSON" reading MAISON.
        const QString word = m.word.toUpper() + (m.needsHidden ? HiddenMark : QString());
        const QStringList cells = {QString::number(m.points), word, m.square, m.direction,
                                   keepsText(m)};
        for (int col = 0; col < cells.size(); ++col) {
            auto* item = new QTableWidgetItem(cells[col]);
            if (col == 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (col == 1 && m.needsHidden)
                item->setToolTip(HiddenTip);
            // The table takes ownership of the item and deletes the one it replaces, so refilling
            // does not pile items up.
            m_allMovesTable->setItem(row, col, item);
        }
    }
    m_allMovesTable->resizeColumnsToContents();
}

// Rich text and wrapping are on for each label made here. Callers therefore escape plain text
// themselves, and turn wrapping off where a single line is wanted.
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

// An empty name stands for the game's own list; the constructor passes one for the first display.
void CoachWindow::showWordList(const QString& name) {
    m_wordList->setText(name.isEmpty()
                            ? QStringLiteral("Liste : celle du jeu")
                            : QStringLiteral("Liste : « %1 »").arg(name.toHtmlEscaped()));
}

QString CoachWindow::wordHtml(const QString& word) {
    QString html;
    for (const QChar c : word) {
        if (c.isLower())
            html += QStringLiteral("<u style=\"color:%1\">%2</u>").arg(BlankColour, c.toUpper());
        else
            html += escaped(QString(c));
    }
    return html;
}

// Replaces everything that depends on the position. Parts the view does not fill are cleared or
// hidden, so nothing of the previous view stays on screen.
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
    bool anyHidden = false;
    for (int row = 0; row < 5; ++row) {
        // Points at the first cell of the row in the flat list filled by the constructor, so
        // cells[0] to cells[4] are its columns.
        QLabel* const* cells = &m_top[row * TopColumns];
        if (row < view.topMoves.size()) {
            const coach::MoveLine& m = view.topMoves[row];
            cells[0]->setText(QStringLiteral("%1. %2%3")
                                  .arg(row + 1)
                                  .arg(wordHtml(m.word), m.needsHidden ? HiddenMark : QString()));
            cells[0]->setToolTip(m.needsHidden ? HiddenTip : QString());
            cells[1]->setText(m.square);
            cells[2]->setText(m.direction);
            cells[3]->setText(QStringLiteral("%1 pts").arg(m.points));
            const QString keeps = keepsText(m);
            cells[4]->setText(keeps.isEmpty() ? QString() : QStringLiteral("reste ") + keeps);
            anyHidden = anyHidden || m.needsHidden;
        } else {
            for (int col = 0; col < TopColumns; ++col)
                cells[col]->clear();
            // clear() removes only the text; without this line an emptied row would keep the
            // hidden-tile tooltip of an earlier move.
            cells[0]->setToolTip(QString());
        }
    }
    // Only the five listed rows count here. A marked move further down the full list does not
    // bring the note up, as it has its own tooltip in the table.
    m_hiddenNote->setVisible(anyHidden);
    m_allMovesButton->setVisible(!view.allMoves.isEmpty());
    m_allMovesButton->setText(QStringLiteral("Tous les coups (%1)…").arg(view.allMoves.size()));
    // The list and both racks are stored before the refill below, since fillAllMoves reads these
    // three members and takes no arguments.
    m_allMoves = view.allMoves;
    m_rack = view.rack;
    m_shownRack = view.shownRack;
    if (m_allMovesDialog && m_allMovesDialog->isVisible())
        fillAllMoves();
    m_missedSeven->setVisible(view.missedSeven.has_value());
    if (view.missedSeven)
        m_missedSeven->setText(QStringLiteral("Vous pouviez placer vos sept lettres : ") +
                               moveHtml(*view.missedSeven) + QLatin1Char('.'));

    m_hint->setText(escaped(view.hintText));
    m_unseen->setCounts(view.unseen);
    // The plural starts at two, as French has it: 0 and 1 give "lettre" and "cachée", 2 gives
    // "lettres" and "cachées".
    m_unseenTotal->setText(
        QStringLiteral("%1 %2 encore dans le sac ou %3 sur le chevalet, "
                       "jokers compris :")
            .arg(view.unseenTotal)
            .arg(view.unseenTotal > 1 ? QStringLiteral("lettres") : QStringLiteral("lettre"))
            .arg(view.unseenTotal > 1 ? QStringLiteral("cachées") : QStringLiteral("cachée")));
    m_totals->setText(escaped(view.totalsText));
    // Escaping comes before the line breaks are put in; the other way round, the break tags
    // themselves would be escaped and appear as text.
    m_summary->setText(escaped(view.summary).replace(u'\n', QStringLiteral("<br>")));
    m_summary->setVisible(!view.summary.isEmpty());
    m_recordError->setText(escaped(view.recordError).replace(u'\n', QStringLiteral("<br>")));
    // The whole scroll area is hidden, not just its label, so that its height goes back to the
    // rest of the panel.
    m_recordErrors->setVisible(!view.recordError.isEmpty());
}

// Splits the games into two sets of scores, but numbers them by their place in the full list. With
// three games of which the second was stopped, the score line joins x = 1 to x = 3 and the stopped
// marker stands at 2. Shares run through all the games, and stopped scores also count towards the
// height of the axis.
void CoachWindow::showHistory(const QList<coach::PastGame>& games) {
    QList<QPointF> wholeScores, stoppedScores, shares;
    int top = 0;
    for (qsizetype i = 0; i < games.size(); ++i) {
        const double x = double(i + 1);
        (games[i].end == coach::GameEnd::Bag ? wholeScores : stoppedScores)
            << QPointF(x, games[i].score);
        shares << QPointF(x, games[i].share);
        top = std::max(top, games[i].score);
    }
    m_scores->replace(wholeScores);
    m_scoreMarks->replace(wholeScores);
    m_stoppedMarks->replace(stoppedScores);
    m_shares->replace(shares);
    m_shareMarks->replace(shares);
    m_classicGames = int(games.size());
    // As many steps as the share axis, so that the grid lines serve both.
    const double step = niceStep(std::max(100, top) / double(ScoreSteps));
    // The range is a whole number of steps, so the top grid line falls on the edge. With five
    // steps, a best score of 430 needs at least 86 a step; niceStep gives 100 and the axis ends at
    // 500. The floor of 100 points keeps a usable scale when there are no games.
    m_scoreAxis->setRange(0, step * ScoreSteps);
    m_scoreAxis->setTickInterval(step);
    fitGamesAxis();
}

// Duplicate games are numbered from 1 on their own, so a given x is not the same game as in the
// classic series. Only the games axis needs refitting, as the share axis is fixed.
void CoachWindow::showDuplicateHistory(const QList<int>& shares) {
    QList<QPointF> points;
    for (qsizetype i = 0; i < shares.size(); ++i)
        points << QPointF(double(i + 1), shares[i]);
    m_duplicateShares->replace(points);
    m_duplicateGames = int(shares.size());
    fitGamesAxis();
}

void CoachWindow::fitGamesAxis() {
    const int games = std::max(m_classicGames, m_duplicateGames);
    // Half a game of room at each end, so that the first and last markers show whole.
    const int n = std::max(1, games);
    m_gamesAxis->setRange(0.5, double(n) + 0.5);
    // Aims at about six ticks at most. Twelve games give a step of 2; thirteen ask for just over
    // 2, and as 2.5 is not allowed at that size the step becomes 5.
    m_gamesAxis->setTickInterval(niceStep(double(n) / 6));
    // Tests the real count and not n, which is raised to 1 to give an empty chart a valid range.
    m_noHistory->setVisible(games == 0);
}

double CoachWindow::niceStep(double atLeast) {
    // 1, 2, 2.5, 5 times a power of ten, whole numbers only.
    for (double power = 1;; power *= 10)
        for (const double f : {1.0, 2.0, 2.5, 5.0})
            if (f * power >= atLeast && (f != 2.5 || power >= 10))
                return f * power;
}

} // namespace app
