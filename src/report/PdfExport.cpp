/*
 * Writes every page of a prepared report into a PDF through a QSaveFile, which replaces the target
 * only when commit succeeds. The writer runs at 960 dpi, so PaintPage's factor is 10 and its scale
 * is 1. Each page gets its own exact size in millimetres.
 */
#include "report/PdfExport.h"

#include "report/PagePainter.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace quorix::report {

namespace {

// At 960 dots per inch one device unit is a tenth of a report pixel: the painter draws
// without any scaling.
constexpr int PdfResolution = 960;

// ExactMatch keeps the computed size as it is, for example 794 pixels as 210.08 mm, without
// snapping to a standard paper size.
QPageSize PageSizeOf(const PreparedPage &page)
{
    return QPageSize(QSizeF(page.size.width() * 25.4 / 96.0, page.size.height() * 25.4 / 96.0),
                     QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

} // namespace

Status ExportPdf(const PreparedReport &report, const QString &fileName, const QString &title)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return Error{QStringLiteral("%1: cannot be written: %2").arg(fileName, file.errorString())};
    {
        // The writer and painter live in an inner scope, so the writer is destroyed and finishes
        // the PDF before commit() runs.
        QPdfWriter writer(&file);
        writer.setResolution(PdfResolution);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Quorix"));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        if (!report.pages.empty())
            writer.setPageSize(PageSizeOf(report.pages.front()));
        QPainter painter;
        // An early return here destroys the QSaveFile without commit, which leaves any existing
        // file untouched.
        if (!painter.begin(&writer))
            return Error{QStringLiteral("%1: the PDF writer could not start").arg(fileName)};
        for (size_t i = 0; i < report.pages.size(); ++i) {
            if (i > 0) {
                // The size is set before newPage() so that the new page is created with it.
                writer.setPageSize(PageSizeOf(report.pages[i]));
                writer.newPage();
            }
            PaintPage(painter, report, report.pages[i], PdfResolution / 96.0);
        }
        painter.end();
    }
    // commit() is what replaces the target file; when it fails, the error text comes from
    // QSaveFile.
    if (!file.commit())
        return Error{QStringLiteral("%1: cannot be written: %2").arg(fileName, file.errorString())};
    return {};
}

} // namespace quorix::report
