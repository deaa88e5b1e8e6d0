// Picture decoding by extension and link paths.
#include "controls/PictureData.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorix;

namespace {

// Encodes a solid-colour RGB32 image in the given Qt image format, so the tests decode real bytes
// of a known kind. The default 7x5 size is the size the decoding test expects back.
QByteArray encoded(const char *format, QSize size = QSize(7, 5))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

TEST(PictureData, FormatByExtension)
{
    struct Case {
        const char *name;
        const char *format;
    };
    // Only the last extension counts, in any case. tif, tiff and svg give an empty format, and so
    // do a bare "png" with no dot, an empty name and a dot that sits in a directory rather than
    // the file name. Backslash paths still match by their final extension.
    const Case cases[] = {
        {"a.bmp", "BMP"},   {"a.PNG", "PNG"},   {"a.gif", "GIF"},     {"a.jpg", "JPEG"},
        {"a.JpEg", "JPEG"}, {"a.tif", ""},      {"a.tiff", ""},       {"a.svg", ""},
        {"png", ""},        {"", ""},           {"dir.png/file", ""}, {"x.tar.png", "PNG"},
        {"C:\\pics\\a.png", "PNG"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(picture::FormatOfFile(QString::fromLatin1(c.name)), QByteArray(c.format)) << c.name;
    // The extension is given with its leading dot and matched without regard to case.
    EXPECT_EQ(picture::FormatOfExtension(QStringLiteral(".Gif")), "GIF");
}

TEST(PictureData, DecodesWithTheDecoderOfTheExtensionOnly)
{
    const QByteArray png = encoded("PNG");
    const QByteArray bmp = encoded("BMP");
    const QByteArray jpg = encoded("JPEG");

    struct Case {
        QByteArray data;
        const char *name;
        picture::Decoded::Outcome outcome;
    };
    using O = picture::Decoded::Outcome;
    // The name alone picks the decoder, so PNG bytes under a .jpg name are Unreadable rather than
    // recognised by content. An unknown extension fails before any decoding. Text, half a PNG and
    // empty data under a known name are all Unreadable.
    const Case cases[] = {
        {png, "a.png", O::Loaded},
        {png, "A.PNG", O::Loaded},
        {bmp, "a.bmp", O::Loaded},
        {jpg, "a.jpeg", O::Loaded},
        {png, "a.tif", O::UnknownExtension},
        {png, "a", O::UnknownExtension},
        {png, "a.jpg", O::Unreadable},      // PNG bytes under a JPEG name: not read as PNG
        {QByteArray("not a picture"), "a.png", O::Unreadable},
        {png.left(png.size() / 2), "a.png", O::Unreadable},
        {QByteArray(), "a.gif", O::Unreadable},
    };
    for (const Case &c : cases) {
        const picture::Decoded d = picture::Decode(c.data, QString::fromLatin1(c.name));
        EXPECT_EQ(d.outcome, c.outcome) << c.name;
        // loaded() must agree with a non-null image in every outcome, not only in Loaded.
        EXPECT_EQ(d.loaded(), !d.image.isNull()) << c.name;
    }
    EXPECT_EQ(picture::Decode(png, QStringLiteral("a.png")).image.size(), QSize(7, 5));
}

TEST(PictureData, DecodesFilesAndSavesInTheFormatOfTheName)
{
    QTemporaryDir dir;
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString bmpName = dir.filePath(QStringLiteral("out.bmp"));
    // Save picks the format from the name. Reading the first two bytes back confirms a BMP file
    // was written, not some other format.
    ASSERT_TRUE(picture::Save(image, bmpName));
    QFile f(bmpName);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(2) == "BM");
    EXPECT_EQ(picture::DecodeFile(bmpName).image.size(), QSize(4, 3));
    // A missing file with a known extension is Unreadable, not UnknownExtension.
    EXPECT_EQ(picture::DecodeFile(dir.filePath(QStringLiteral("missing.png"))).outcome,
              picture::Decoded::Outcome::Unreadable);
    EXPECT_TRUE(picture::UnreadableMessage(QStringLiteral("/x/photo.png")).contains(QLatin1String("photo.png")));
}

TEST(PictureData, RelativeLinkPaths)
{
    struct Case {
        const char *path;
        const char *database;
        const char *resolved;
    };
    // A path with one leading backslash is taken relative to the database file's folder, with its
    // backslashes turned into slashes. Two leading backslashes, a lone backslash, a slash path, a
    // path with no leading backslash and an empty path all come back unchanged. A database in the
    // root folder gives "/a.png" without a doubled slash.
    const Case cases[] = {
        {"\\pics\\a.png", "/data/project/sqlite.db", "/data/project/pics/a.png"},
        {"\\a.png", "/data/sqlite.db", "/data/a.png"},
        {"\\\\server\\share\\a.png", "/data/sqlite.db", "\\\\server\\share\\a.png"}, // two backslashes: as it stands
        {"\\", "/data/sqlite.db", "\\"},                 // too short
        {"/home/u/a.png", "/data/sqlite.db", "/home/u/a.png"},
        {"pics\\a.png", "/data/sqlite.db", "pics\\a.png"},
        {"\\a.png", "/sqlite.db", "/a.png"},
        {"", "/data/sqlite.db", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(picture::ResolveLinkPath(QString::fromLatin1(c.path), QString::fromLatin1(c.database)),
                  QString::fromLatin1(c.resolved))
            << c.path;
}
