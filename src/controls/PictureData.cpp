/*
 * Chooses an image format only from the file name's extension, then decodes or saves with exactly
 * that format, so the content never selects a different decoder. Decode and DecodeFile return the
 * default Decoded (UnknownExtension) before any data is read. They report Unreadable when the file
 * cannot be opened or the decoder fails. ResolveLinkPath turns backslash paths relative to the
 * database into absolute paths.
 */
#include "controls/PictureData.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace quorix::picture {

QByteArray FormatOfExtension(const QString &extension)
{
    QString ext = extension.toLower();
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    if (ext == QLatin1String("bmp"))
        return "BMP";
    if (ext == QLatin1String("png"))
        return "PNG";
    if (ext == QLatin1String("gif"))
        return "GIF";
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        return "JPEG";
    // Every other extension gives an empty format, for example "tif" or an empty one.
    return {};
}

QByteArray FormatOfFile(const QString &fileName)
{
    // The extension follows the last "." of the name part; "a.tar.png" is a PNG, "png" none.
    const QString name = QFileInfo(fileName).fileName();
    // The dot is searched in the name after its folder, so a dot in a folder such as "dir.v2/pic"
    // is not taken for an extension.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    return FormatOfExtension(name.mid(dot + 1));
}

Decoded Decode(const QByteArray &data, const QString &fileName)
{
    Decoded result;
    const QByteArray format = FormatOfFile(fileName);
    if (format.isEmpty())
        return result;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    // Only the decoder of the extension is asked; data of another format is unreadable.
    QImageReader reader(&buffer, format);
    // Content detection is off, so PNG data named ".jpg" is Unreadable rather than loaded as PNG.
    reader.setDecideFormatFromContent(false);
    // Applies the orientation stored in the image, such as JPEG EXIF rotation.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        result.outcome = Decoded::Outcome::Unreadable;
        return result;
    }
    result.outcome = Decoded::Outcome::Loaded;
    result.image = std::move(image);
    return result;
}

Decoded DecodeFile(const QString &fileName)
{
    // The extension is checked before opening, so a missing file with an unknown extension reports
    // UnknownExtension, not Unreadable.
    if (FormatOfFile(fileName).isEmpty())
        return {};
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {Decoded::Outcome::Unreadable, {}};
    return Decode(file.readAll(), fileName);
}

QString UnreadableMessage(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    // The format named is the one the extension chose, and the name is shown without its folder.
    return QStringLiteral("The picture \"%1\" cannot be read: its data is not a valid %2 image.")
        .arg(name, QString::fromLatin1(FormatOfFile(fileName)));
}

bool Save(const QImage &image, const QString &fileName)
{
    QByteArray format = FormatOfFile(fileName);
    // Example: "pic.tiff" gets PNG data under its own name.
    if (format.isEmpty())
        format = "PNG";
    return image.save(fileName, format.constData());
}

QString ResolveLinkPath(const QString &path, const QString &databaseFile)
{
    // Examples: "\pics\a.png" is relative; "\\server\share", "C:\x" and one-character paths are
    // returned unchanged.
    if (path.size() < 2 || path[0] != QLatin1Char('\\') || path[1] == QLatin1Char('\\'))
        return path;
    QString folder = QFileInfo(databaseFile).absolutePath();
    // Trailing slashes are dropped because the relative part already begins with "/". Example:
    // database "/data/app.db" and "\pics\a.png" give "/data/pics/a.png".
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    QString relative = path;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return folder + relative;
}

} // namespace quorix::picture
