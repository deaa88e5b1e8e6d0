/*
 * Writes each prepared page as its own picture file, rendered by RenderPage at 150 dpi.
 * PageImageName gives each page's file name, and each file goes through QSaveFile, so it replaces
 * the target only after a complete write. The first failure ends the export; pages already written
 * stay on disk.
 */
#include "report/ImageExport.h"

#include "report/PagePainter.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

namespace quorix::report {

namespace {
constexpr double ImageDpi = 150;
}

QString PageImageName(const QString &fileName, int index)
{
    if (index == 0)
        return fileName;
    const QFileInfo info(fileName);
    const QString suffix = info.suffix();
    QString base = fileName;
    if (!suffix.isEmpty())
        base.chop(suffix.size() + 1);
    // Example: "out.jpg" at index 2 gives "out.3.jpg", and "out" gives "out.3".
    return base + u'.' + QString::number(index + 1) + (suffix.isEmpty() ? QString() : u'.' + suffix);
}

Status ExportImages(const PreparedReport &report, const QString &fileName, const char *format)
{
    for (size_t i = 0; i < report.pages.size(); ++i) {
        const QString name = PageImageName(fileName, int(i));
        QSaveFile file(name);
        if (!file.open(QIODevice::WriteOnly))
            return Error{QStringLiteral("%1: cannot be written: %2").arg(name, file.errorString())};
        QImageWriter writer(&file, format);
        // JPEG gets quality 90; every other format gets compression level 1.
        if (QByteArray(format) == "JPEG")
            writer.setQuality(90);
        else
            writer.setCompression(1);
        if (!writer.write(RenderPage(report, int(i), ImageDpi)))
            return Error{QStringLiteral("%1: %2").arg(name, writer.errorString())};
        if (!file.commit())
            return Error{QStringLiteral("%1: cannot be written: %2").arg(name, file.errorString())};
    }
    return {};
}

} // namespace quorix::report
