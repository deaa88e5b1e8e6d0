#pragma once

#include "core/Result.h"
#include "report/PreparedReport.h"

#include <QString>
#include <QStringList>

namespace quorix::report {

// The output formats, by the file extension that chooses them.
enum class ExportFormat { Pdf, Html, Rtf, Xlsx, Odt, Ods, Jpeg, Tiff };

// The format of a file name's extension (.pdf .html .htm .rtf .xlsx .xls .odt .ods .jpg .jpeg
// .tif .tiff); nullopt for any other.
std::optional<ExportFormat> FormatOfFile(const QString &fileName);
QString ExtensionOf(ExportFormat format);

// Writes the prepared report in the format. Picture formats write one file per page: the first
// under the given name, the next ones with ".2", ".3" ... before the extension (JPEG); a TIFF
// holds one picture per page in separate files the same way.
Status ExportReport(const PreparedReport &report, ExportFormat format, const QString &fileName,
                    const QString &title = QString());

} // namespace quorix::report
