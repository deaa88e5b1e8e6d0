#pragma once

#include "core/Result.h"
#include "report/PreparedReport.h"

#include <QString>

namespace quorix::report {

// One picture per page at 150 dpi ("JPEG" or "TIFF"): the first page under fileName, page n
// under the name with ".n" before the extension.
Status ExportImages(const PreparedReport &report, const QString &fileName, const char *format);

// The file name of page `index` (from 0) of a picture export.
QString PageImageName(const QString &fileName, int index);

} // namespace quorix::report
