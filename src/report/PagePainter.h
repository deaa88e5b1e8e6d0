#pragma once

#include "core/Result.h"
#include "report/PreparedReport.h"

#include <QImage>

class QPainter;

namespace quorix::report {

// Draws one prepared page on a painter whose device has `devicePixelsPerReportPixel` units per
// report pixel (10 for the PDF writer at 960 dpi). Text stays text, QR modules stay rectangles.
void PaintPage(QPainter &painter, const PreparedReport &report, const PreparedPage &page,
               double devicePixelsPerReportPixel);

// The page as a picture at the given resolution (white background).
QImage RenderPage(const PreparedReport &report, int pageIndex, double dpi);

} // namespace quorix::report

class QPrinter;

namespace quorix::report {

// Prints the pages (the printer's from-to range when set) at the printer's resolution, each
// page at its own size; false when the printer could not start.
bool PrintPages(const PreparedReport &report, QPrinter &printer);

} // namespace quorix::report
