// « Mes parties »: the open game's report exported or printed, a duplicate game's club sheet.
#include "app/review/GamesWindow.h"

#include "app/review/GamesParts.h"

#include "app/common/SaveDialog.h"
#include "app/report/Report.h"

#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QTextDocument>

namespace app {

// Sends the open game out of the window as an HTML or PDF report, as a CSV sheet, or to a printer.
// Each dialog method asks the user for a target, then hands over to a const method that does the
// work without asking anything. The export methods return an empty text on success or the reason
// for failure, which the dialogs show. They all depend on the game held in m_review, and the sheet
// also on m_duplicatePath.
ReportOptions GamesWindow::reportOptions() const {
    ReportOptions options;
    options.diagramEvery = m_every->value();
    return options;
}

QString GamesWindow::exportTo(const QString& path) const {
    if (!m_review)
        return QStringLiteral("Aucune partie ouverte.");
    return writeReport(*m_review, path, reportOptions());
}

void GamesWindow::exportDialog() {
    if (!m_review)
        return;
    // The quoted parts are literal text: without quotes, the h and m of ".html" would be read as
    // hour and minute. A game started on 5 March 2024 at 14:07 suggests partie-20240305-1407.html.
    const QString suggested =
        m_review->game.started.toString(QStringLiteral("'partie-'yyyyMMdd-HHmm'.html'"));
    QString filter;
    const QString path =
        askExportPath(this, QStringLiteral("Exporter la partie"), suggested,
                      QStringLiteral("Page HTML (*.html);;Document PDF (*.pdf)"), &filter);
    if (path.isEmpty())
        return;
    QString target = path;
    // writeReport picks the format from the extension, so a bare name gets one from the chosen
    // filter. A name that already has a suffix is left as typed.
    if (QFileInfo(target).suffix().isEmpty())
        target += filter.contains(QLatin1String("pdf")) ? QStringLiteral(".pdf")
                                                        : QStringLiteral(".html");
    if (const QString error = exportTo(target); !error.isEmpty())
        exportFailed(this, QStringLiteral("Mes parties"), error);
}

// True only for a duplicate game with a nonzero number and a recorded end. The tests run left to
// right, so the optional parts are read only once known to be there.
bool GamesWindow::canReplay() const {
    return m_review && m_review->game.duplicate && m_review->game.duplicate->number != 0 &&
           !m_review->game.duplicate->ended.isEmpty();
}

// The sheet is made from the record file at m_duplicatePath, not from the review in memory.
QString GamesWindow::exportSheetTo(const QString& path) const {
    if (!m_review || m_duplicatePath.isEmpty())
        return QStringLiteral("Aucune partie duplicate ouverte.");
    return writeSheetCsv(m_duplicatePath, path);
}

void GamesWindow::sheetDialog() {
    if (!m_review || m_duplicatePath.isEmpty())
        return;
    const QString suggested =
        m_review->game.started.toString(QStringLiteral("'feuille-'yyyyMMdd-HHmm'.csv'"));
    QString path = askExportPath(this, QStringLiteral("Enregistrer la feuille"), suggested,
                                 QStringLiteral("Feuille CSV (*.csv)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    if (const QString error = exportSheetTo(path); !error.isEmpty())
        exportFailed(this, QStringLiteral("Mes parties"), error);
}

void GamesWindow::printDialog() {
    if (!m_review)
        return;
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog opens, so that it starts from the orientation the report needs and the
    // user can still change it.
    printer.setPageOrientation(reportOrientation(*m_review));
    printer.setDocName(QStringLiteral("Partie du %1").arg(games::dateText(m_review->game.started)));
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        printTo(printer);
}

void GamesWindow::printTo(QPrinter& printer) const {
    if (!m_review)
        return;
    QTextDocument document;
    fillReportDocument(document, *m_review, reportOptions());
    // The layout is read here, after the dialog, so the pages follow the paper finally chosen. The
    // document must be filled before it is paginated, and paginated before it is printed.
    paginate(document, printer.pageLayout());
    document.print(&printer);
}

} // namespace app
