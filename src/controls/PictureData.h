#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace quorix {

// Pictures of picture fields: the decoder chosen by the file name's extension, and the paths
// by which a record links a picture or file.
namespace picture {

// The image format of an extension in any letter case, with or without its dot: "BMP", "PNG",
// "GIF", "JPEG" (for ".jpg" and ".jpeg"); empty for every other extension.
QByteArray FormatOfExtension(const QString &extension);
// The format of a file name's extension, as above.
QByteArray FormatOfFile(const QString &fileName);

// The outcome of decoding picture data.
struct Decoded {
    enum class Outcome { Loaded, UnknownExtension, Unreadable };
    Outcome outcome = Outcome::UnknownExtension;
    QImage image;
    bool loaded() const { return outcome == Outcome::Loaded; }
};

// Decodes the data with the decoder of the file name's extension.
Decoded Decode(const QByteArray &data, const QString &fileName);
// Reads and decodes a file; Unreadable when it cannot be read.
Decoded DecodeFile(const QString &fileName);

// The message for picture data that its decoder cannot read.
QString UnreadableMessage(const QString &fileName);

// The picture written in the format of the file's extension (PNG for unknown extensions).
bool Save(const QImage &image, const QString &fileName);

// A kept link path made usable: a path of at least two characters that starts with a single
// backslash is relative to the folder of the database file, which is put in front of it;
// the backslashes of such a relative path become "/". Other paths stay as they are.
QString ResolveLinkPath(const QString &path, const QString &databaseFile);

} // namespace picture

} // namespace quorix
