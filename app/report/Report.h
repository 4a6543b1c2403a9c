// The report of a recorded game: a header, a table of every move against the best, board diagrams.
// A self-contained HTML page (diagrams inline) or a PDF from Qt's own writer. QtGui only, so the
// command line writes it without a window.
#pragma once

#include "board/Diagram.h"
#include "coach/Review.h"

#include <QPageLayout>
#include <QString>
#include <QStringList>

class QTextDocument;

namespace app {

struct ReportOptions {
    int diagramEvery = 1; // a diagram after every n-th move (and after the last)
    int diagramPixels = 300;
};

// The board after the step's move, its tiles marked.
board::Diagram diagramAfter(const coach::ReviewStep& step);

// The move numbers (1-based) that get a diagram.
QList<int> diagramMoves(int moveCount, int every);

// The whole page, its diagrams as PNG data URIs.
QString reportHtml(const coach::GameReview& review, const ReportOptions& options = {});
// The report laid out for paper (diagrams as the document's own resources), for PDF and print.
void fillReportDocument(QTextDocument& document, const coach::GameReview& review,
                        const ReportOptions& options = {});
// Lays the report out in pages of `layout`'s printable area (at 96 units an inch): printing then
// makes exactly document.pageCount() pages.
void paginate(QTextDocument& document, const QPageLayout& layout);
// The page's orientation for the report of `review`: landscape where a turn's line needs it.
QPageLayout::Orientation reportOrientation(const coach::GameReview& review);
// The PDF file's bytes, A4; `pages`, when given, the number of pages it holds.
QByteArray reportPdf(const coach::GameReview& review, const ReportOptions& options = {},
                     int* pages = nullptr);

// Writes the report to `path`: HTML for ".html" or ".htm", PDF for ".pdf" (case ignored).
// Atomic: the file is replaced only once whole. Returns an empty text, or the French reason.
QString writeReport(const coach::GameReview& review, const QString& path,
                    const ReportOptions& options = {});

// The club sheet of the duplicate record `record` as CSV (a header row, one row a turn, UTF-8)
// to `path`, atomically. Returns an empty text, or the French reason (a record that is not a
// duplicate game's among them).
QString writeSheetCsv(const QString& record, const QString& path);

// `brivane --export RECORD OUT`: ".csv" writes a duplicate game's club sheet; else reads the
// record, lists the best moves with the word lists of `osFolder` when they can be read, writes the
// report. Returns the process's exit code; errors and notes go to `errors`. Why `out` may not
// receive the report of `record` (empty when it may): it is the record itself, by any name or
// through links, or it lies in one of `recordFolders`.
QString refusedExportTarget(const QString& record, const QString& out,
                            const QStringList& recordFolders);

int exportRecord(const QString& record, const QString& out, const QString& osFolder,
                 QString* errors);

} // namespace app
