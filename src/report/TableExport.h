#pragma once

#include "core/Result.h"
#include "report/PreparedReport.h"

#include <QString>

namespace quorix::report {

// The exporters that lay the pages out as tables (see TableLayout). Each replaces the file only
// when the whole document was written.

// One HTML file: a table per page, pictures and QR symbols inline as PNG data.
Status ExportHtml(const PreparedReport &report, const QString &fileName, const QString &title);
// A rich-text document: a table per page, a page break between pages.
Status ExportRtf(const PreparedReport &report, const QString &fileName, const QString &title);
// An Office Open XML workbook: one sheet, the pages one under another with page breaks between,
// every cell at its place in the page's grid.
Status ExportXlsx(const PreparedReport &report, const QString &fileName, const QString &title);
// OpenDocument text: a table per page; OpenDocument spreadsheet: one sheet as the workbook.
Status ExportOdt(const PreparedReport &report, const QString &fileName, const QString &title);
Status ExportOds(const PreparedReport &report, const QString &fileName, const QString &title);

} // namespace quorix::report
