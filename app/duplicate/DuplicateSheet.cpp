// The club sheet of the duplicate window.
#include "app/duplicate/DuplicateSheet.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

namespace app {

namespace {

const QColor Found(0, 110, 0);
const QColor Refused(170, 0, 0);
// What the sheet may take of the window at its default size, the board keeping the rest: a long
// game's widest line, read whole.
constexpr int MaxWidth = 650;

} // namespace

DuplicateSheet::DuplicateSheet(QWidget* parent) : QTableWidget(0, Columns, parent) {
    setObjectName(QStringLiteral("DuplicateSheet"));
    const QList<std::pair<QString, QString>> headers = {
        {QStringLiteral("Tour"), QString()},
        {QStringLiteral("Tirage"),
         QStringLiteral("Le tirage : les lettres gardées + les nouvelles")},
        {QStringLiteral("Rejets"), QStringLiteral("Les tirages rejetés avant celui-ci")},
        {QStringLiteral("Top"), QStringLiteral("Le top : mot et coordonnée")},
        {QStringLiteral("Pts"), QStringLiteral("Les points du top")},
        {QStringLiteral("Vous"), QStringLiteral("Votre coup")},
        {QStringLiteral("Pts"), QStringLiteral("Vos points")},
        {QStringLiteral("Écart"), QStringLiteral("L'écart au top de ce tour")},
        {QStringLiteral("Total"), QStringLiteral("Votre total")},
        {QStringLiteral("Tops"), QStringLiteral("Le total des tops")},
        {QStringLiteral("Cumul"), QStringLiteral("L'écart cumulé au total des tops")},
        {QStringLiteral("7"), QStringLiteral("Coup de sept lettres : ○ possible, ● trouvé")},
    };
    for (int c = 0; c < Columns; ++c) {
        auto* item = new QTableWidgetItem(headers.at(c).first);
        item->setToolTip(headers.at(c).second);
        setHorizontalHeaderItem(c, item);
    }
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(false);
    // Every column as wide as its text: a sheet is read whole, never elided.
    QHeaderView* header = horizontalHeader();
    header->setMinimumSectionSize(18);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setStretchLastSection(false);
    setTextElideMode(Qt::ElideRight);
    // A little smaller than the window's text: a whole game's sheet in the window's width.
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    horizontalHeader()->setFont(small);
    setStyleSheet(QStringLiteral("QHeaderView::section { padding: 1px 3px; }"));
}

void DuplicateSheet::showTurns(const QList<duplicate::Turn>& turns) {
    const QList<duplicate::SheetRow> rows = duplicate::sheetRows(turns);
    setRowCount(rows.isEmpty() ? 0 : int(rows.size()) + 1);
    auto put = [this](int r, int c, const QString& text, Qt::Alignment align = Qt::AlignRight) {
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(align | Qt::AlignVCenter);
        setItem(r, c, item);
        return item;
    };
    for (int r = 0; r < rows.size(); ++r) {
        const duplicate::SheetRow& s = rows.at(r);
        put(r, Turn, QString::number(s.turn));
        put(r, Draw, s.draw, Qt::AlignLeft);
        put(r, Rejected, s.rejected, Qt::AlignLeft);
        put(r, Top, s.hasTop ? s.topWord + QLatin1Char(' ') + s.topPlace : QStringLiteral("—"),
            Qt::AlignLeft);
        put(r, TopPoints, s.hasTop ? QString::number(s.topPoints) : QString());
        // A refused answer in red, said in full in its tooltip: the cell keeps the move alone.
        QTableWidgetItem* yours =
            put(r, Yours, s.given && !s.legal ? s.yourWord + u' ' + s.yourPlace : s.yourText(),
                Qt::AlignLeft);
        yours->setToolTip(s.yourText());
        if (s.given && !s.legal)
            yours->setForeground(Refused);
        put(r, YourPoints, QString::number(s.yourPoints));
        QTableWidgetItem* gap = put(r, Gap, duplicate::gapText(s.gap));
        if (s.hasTop && s.gap == 0)
            gap->setForeground(Found);
        put(r, Total, QString::number(s.total));
        put(r, TopTotal, QString::number(s.topTotal));
        put(r, RunningGap,
            s.runningGap == 0 ? QStringLiteral("0") : duplicate::gapText(s.runningGap));
        put(r, Seven, s.sevenMark(), Qt::AlignHCenter);
    }
    if (!rows.isEmpty()) {
        const duplicate::SheetTotals t = duplicate::sheetTotals(rows);
        const int r = int(rows.size());
        QFont bold = font();
        bold.setBold(true);
        const QStringList cells = {
            QStringLiteral("Total"),
            QString(),
            QString(),
            core::countText(t.topsFound, QStringLiteral("top"), QStringLiteral("tops")),
            QString::number(t.topTotal),
            QString(),
            QString::number(t.total),
            t.gap == 0 ? QStringLiteral("0") : duplicate::gapText(t.gap),
            QString::number(t.total),
            QString::number(t.topTotal),
            t.gap == 0 ? QStringLiteral("0") : duplicate::gapText(t.gap),
            QStringLiteral("%1/%2").arg(t.sevenFound).arg(t.sevenPossible),
        };
        for (int c = 0; c < Columns; ++c) {
            QTableWidgetItem* item =
                put(r, c, cells.at(c), c == Turn || c == Top ? Qt::AlignLeft : Qt::AlignRight);
            item->setFont(bold);
            item->setBackground(QColor(235, 235, 225));
        }
        item(r, Top)->setToolTip(QStringLiteral("Tops trouvés"));
        item(r, Seven)->setToolTip(QStringLiteral("Coups de sept lettres trouvés / possibles"));
    }
    // A line wider than the columns kept room for widens the sheet.
    updateGeometry();
    scrollToBottom();
}

int DuplicateSheet::neededWidth() const {
    // A long game's widest line: the width each column keeps for it.
    const QStringList widest = {
        QStringLiteral("Total"),        QStringLiteral("AEI+LNST"), QStringLiteral("BCDFGHJ"),
        QStringLiteral("ABCDEFGH 10H"), QStringLiteral("100"),      QStringLiteral("ABCDEFGH 10H"),
        QStringLiteral("100"),          QStringLiteral("−100"),     QStringLiteral("1000"),
        QStringLiteral("1000"),         QStringLiteral("−1000"),    QStringLiteral("7")};
    const QFontMetrics metrics(font());
    int width = 0;
    for (int c = 0; c < Columns; ++c) {
        // The column as laid out (its header and cells), or the long game's line if wider.
        width += std::max(metrics.horizontalAdvance(widest.at(c)) + 8, columnWidth(c));
    }
    // Never more than the board can spare at the window's default size.
    return std::min(MaxWidth, width + verticalScrollBar()->sizeHint().width() + 2 * frameWidth());
}

QSize DuplicateSheet::sizeHint() const {
    return {neededWidth(), QTableWidget::sizeHint().height()};
}

// The same width as sizeHint, so that a layout short of room does not take it from the sheet's
// columns.
QSize DuplicateSheet::minimumSizeHint() const {
    return {neededWidth(), QTableWidget::minimumSizeHint().height()};
}

QList<int> DuplicateSheet::elidedColumns() const {
    QList<int> elided;
    for (int c = 0; c < Columns; ++c) {
        int widest = 0;
        for (int r = 0; r < rowCount(); ++r)
            if (const QTableWidgetItem* i = item(r, c)) {
                // An item without a font of its own returns a default font and not the table's, so
                // the table's is used unless the item has one, as the bold totals do.
                const QFont f = i->data(Qt::FontRole).isValid() ? i->font() : font();
                widest = std::max(widest, QFontMetrics(f).horizontalAdvance(i->text()));
            }
        // The cell's text with its margins.
        if (widest + 6 > columnWidth(c))
            elided << c;
    }
    // A text of 50 pixels needs 56 with its margins, so a column of 55 is listed and one of 56 is
    // not. Headings are not measured, only cells.
    return elided;
}

} // namespace app
