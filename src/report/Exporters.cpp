/*
 * Maps file names to export formats and hands a prepared report to the writer for its format.
 * FormatOfFile reads the extension in any letter case, and ExtensionOf gives back one fixed
 * extension for each format. ExportReport passes the report, file name and title to the PDF or
 * document writers. The two image formats go to ExportImages, which gets a Qt image format name in
 * place of the title.
 */
#include "report/Exporters.h"

#include "report/ImageExport.h"
#include "report/PdfExport.h"
#include "report/TableExport.h"

#include <QFileInfo>

namespace quorix::report {

std::optional<ExportFormat> FormatOfFile(const QString &fileName)
{
    // suffix() is the text after the last dot, so "Q1.Totals.PDF" gives "pdf". A name without a
    // dot has an empty suffix and ends in nullopt.
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == QLatin1String("pdf"))
        return ExportFormat::Pdf;
    if (ext == QLatin1String("html") || ext == QLatin1String("htm"))
        return ExportFormat::Html;
    if (ext == QLatin1String("rtf"))
        return ExportFormat::Rtf;
    if (ext == QLatin1String("xlsx") || ext == QLatin1String("xls"))
        return ExportFormat::Xlsx;
    if (ext == QLatin1String("odt"))
        return ExportFormat::Odt;
    if (ext == QLatin1String("ods"))
        return ExportFormat::Ods;
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        return ExportFormat::Jpeg;
    if (ext == QLatin1String("tif") || ext == QLatin1String("tiff"))
        return ExportFormat::Tiff;
    return std::nullopt;
}

QString ExtensionOf(ExportFormat format)
{
    // Each format gives the first extension FormatOfFile accepts for it, so a ".htm" or ".xls"
    // file name comes back as ".html" or ".xlsx".
    switch (format) {
    case ExportFormat::Pdf: return QStringLiteral(".pdf");
    case ExportFormat::Html: return QStringLiteral(".html");
    case ExportFormat::Rtf: return QStringLiteral(".rtf");
    case ExportFormat::Xlsx: return QStringLiteral(".xlsx");
    case ExportFormat::Odt: return QStringLiteral(".odt");
    case ExportFormat::Ods: return QStringLiteral(".ods");
    case ExportFormat::Jpeg: return QStringLiteral(".jpg");
    case ExportFormat::Tiff: return QStringLiteral(".tif");
    }
    return {};
}

Status ExportReport(const PreparedReport &report, ExportFormat format, const QString &fileName,
                    const QString &title)
{
    switch (format) {
    case ExportFormat::Pdf: return ExportPdf(report, fileName, title);
    case ExportFormat::Html: return ExportHtml(report, fileName, title);
    case ExportFormat::Rtf: return ExportRtf(report, fileName, title);
    case ExportFormat::Xlsx: return ExportXlsx(report, fileName, title);
    case ExportFormat::Odt: return ExportOdt(report, fileName, title);
    case ExportFormat::Ods: return ExportOds(report, fileName, title);
    case ExportFormat::Jpeg: return ExportImages(report, fileName, "JPEG");
    case ExportFormat::Tiff: return ExportImages(report, fileName, "TIFF");
    }
    // Only a value outside the enumerators reaches this line, such as one cast from an integer.
    return Error{QStringLiteral("%1: unknown output format").arg(fileName)};
}

} // namespace quorix::report
