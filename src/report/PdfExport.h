#pragma once

#include "core/Result.h"
#include "report/PreparedReport.h"

#include <QString>

namespace quorix::report {

// Writes the pages as a PDF: text as text in embedded fonts, QR modules as filled rectangles.
// The file is replaced only when the whole document was written.
Status ExportPdf(const PreparedReport &report, const QString &fileName,
                 const QString &title = QString());

} // namespace quorix::report
