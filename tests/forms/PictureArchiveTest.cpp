/*
 * Tests the picture archive. BuildPictureArchive packs files under entry names into one file, and
 * ReadPictureArchive walks its entries through a callback. LoadPictureArchive passes each entry's
 * data and name to a callback such as LoadPicture and gathers the problems reported.
 * ExtractPictureArchive writes the entries back into a folder. The byte offsets used here assume a
 * little-endian count, then per entry a name length, the name, a stored size and the compressed
 * data. Every error starts with the archive path.
 */
#include "FormTestSupport.h"

#include "controls/TdbImage.h"
#include "forms/AnsiText.h"
#include "forms/PictureArchive.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorix;
using quorix::test::BuildForms;
using quorix::test::TestEngine;

namespace {

// Encodes a filled image of the given size, so the size tells which entry reached a control.
QByteArray pictureBytes(QSize size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

struct ArchiveFolder {
    QTemporaryDir dir;
    QStringList files, names;

    // Each source gets a fresh file src0, src1 and so on, so entry names may repeat or hold path
    // parts without clashing on disk; files and names stay index-aligned for BuildPictureArchive.
    void add(const QString &entryName, const QByteArray &content)
    {
        const QString path = dir.filePath(QStringLiteral("src%1").arg(files.size()));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        files << path;
        names << entryName;
    }
    QString build()
    {
        // The archive is written into the same temporary folder, which removes it along with the
        // sources.
        const QString archive = dir.filePath(QStringLiteral("graphics.dll"));
        const Status s = BuildPictureArchive(files, names, archive);
        EXPECT_TRUE(s.ok()) << qPrintable(s.error());
        return archive;
    }
};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // An unreadable file yields an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Form1 has Image1 directly and Image2 inside a panel, so loading must reach nested controls.
const char *formsXml = "<main><frmMain/>"
                       "<Form1><TdbImage Name=\"Image1\" Width=\"10\" Height=\"10\"/>"
                       "<TdbPanel Name=\"pnl\"><TdbImage Name=\"Image2\"/></TdbPanel></Form1></main>";

} // namespace

TEST(PictureArchive, BuildAndReadRoundTripWithEmptyEntries)
{
    ArchiveFolder a;
    a.add(QStringLiteral("x.Form1.Image1.png"), pictureBytes({3, 2}, "PNG"));
    // An empty source must come back flagged empty; 5000 repeated bytes show the compression.
    a.add(QStringLiteral("empty.txt"), QByteArray());
    a.add(QStringLiteral("text.bin"), QByteArray(5000, 'z'));
    const QString archive = a.build();
    const QByteArray bytes = readAll(archive);
    // Count, then the first entry's name length and name.
    EXPECT_EQ(bytes.left(4), QByteArray("\x03\x00\x00\x00", 4));
    // 18 is the length of x.Form1.Image1.png, which the next 18 bytes spell out.
    EXPECT_EQ(bytes.mid(4, 4), QByteArray("\x12\x00\x00\x00", 4));
    EXPECT_EQ(bytes.mid(8, 18), "x.Form1.Image1.png");

    std::vector<PictureArchiveEntry> entries;
    // Entries arrive in archive order; the callback returns success for each, and all three are
    // seen.
    const Status s = ReadPictureArchive(bytes, archive, [&](const PictureArchiveEntry &e) {
        entries.push_back(e);
        return Status();
    });
    ASSERT_TRUE(s.ok()) << qPrintable(s.error());
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].data, pictureBytes({3, 2}, "PNG"));
    EXPECT_TRUE(entries[1].empty);
    EXPECT_EQ(entries[2].data, QByteArray(5000, 'z'));
    // Compressed at the highest level: the repeated bytes shrink.
    EXPECT_LT(bytes.size(), 1000);
}

TEST(PictureArchive, AnEmptyListWritesNoFileAndAnEmptyArchiveLoadsNothing)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath("graphics.dll");
    // An empty list succeeds without creating any file.
    EXPECT_TRUE(BuildPictureArchive({}, {}, archive).ok());
    EXPECT_FALSE(QFile::exists(archive));
    QFile f(archive);
    f.open(QIODevice::WriteOnly);
    // Four zero bytes are a count of 0: a valid archive with nothing in it, so the callback never
    // runs and no problems come back.
    f.write(QByteArray(4, '\0'));
    f.close();
    int calls = 0;
    EXPECT_TRUE(LoadPictureArchive(archive, QString(), [&](const QByteArray &, const QString &) {
                    ++calls;
                    return Status();
                }).isEmpty());
    EXPECT_EQ(calls, 0);
}

TEST(PictureArchive, EntriesReachTheImageTheirFourPartNameDesignates)
{
    TestEngine t;
    auto built = BuildForms(t.engine(), formsXml);
    ASSERT_TRUE(built->status.ok());
    auto *image1 = built->control<TdbImage>("Form1", "Image1");
    auto *image2 = built->control<TdbImage>("Form1", "Image2");

    ArchiveFolder a;
    // None of these entries produces a problem, not even the one for the unknown Form9.
    a.add(QStringLiteral("x.form1.Image1.png"), pictureBytes({7, 7}, "PNG")); // form name case differs
    a.add(QStringLiteral("Form1.Image1.png"), pictureBytes({6, 6}, "PNG"));   // three parts
    a.add(QStringLiteral("x.Form1.Image1.tif"), pictureBytes({5, 5}, "PNG")); // unknown extension
    a.add(QStringLiteral("x.Form1.Image1.PNG"), pictureBytes({3, 2}, "PNG"));
    a.add(QStringLiteral("y.Form1.Image2.bmp"), pictureBytes({4, 4}, "BMP"));
    a.add(QStringLiteral("z.Form1.Image2.jpg"), pictureBytes({9, 8}, "JPEG")); // later entry wins
    a.add(QStringLiteral("x.Form9.Image1.png"), pictureBytes({1, 1}, "PNG"));
    const QStringList problems = LoadPictureArchive(a.build(), QString(), &LoadPicture);
    EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join('\n'));
    // 3 by 2 comes from x.Form1.Image1.PNG, the last Image1 entry, so an upper-case extension is
    // accepted.
    EXPECT_EQ(image1->picture().size(), QSize(3, 2));
    // 9 by 8 is the JPEG entry, which replaced the earlier BMP.
    EXPECT_EQ(image2->picture().size(), QSize(9, 8));
}

TEST(PictureArchive, AnUndecodablePictureIsNamedAndTheOthersStillLoad)
{
    TestEngine t;
    auto built = BuildForms(t.engine(), formsXml);
    ArchiveFolder a;
    // Bytes that are no picture, stored under .png, give the first problem and leave Image1
    // without a picture.
    a.add(QStringLiteral("x.Form1.Image1.png"), QByteArray("not a png"));
    // PNG bytes with characters 1 to 3 overwritten, under a .gif name, give the second problem;
    // the following .png entry for Image2 still loads.
    a.add(QStringLiteral("x.Form1.Image2.gif"), pictureBytes({2, 2}, "PNG").replace(1, 3, "GIF"));
    a.add(QStringLiteral("x.Form1.Image2.png"), pictureBytes({4, 3}, "PNG"));
    const QStringList problems = LoadPictureArchive(a.build(), QString(), &LoadPicture);
    ASSERT_EQ(problems.size(), 2);
    EXPECT_TRUE(problems[0].contains("entry \"x.Form1.Image1.png\": the picture cannot be decoded as PNG")) << qPrintable(problems[0]);
    // The problem text also names the archive file.
    EXPECT_TRUE(problems[0].contains("graphics.dll"));
    EXPECT_TRUE(built->control<TdbImage>("Form1", "Image1")->picture().isNull());
    EXPECT_EQ(built->control<TdbImage>("Form1", "Image2")->picture().size(), QSize(4, 3));
}

TEST(PictureArchive, DamagedArchivesGiveErrorsNamingTheEntry)
{
    ArchiveFolder a;
    a.add(QStringLiteral("first.png"), QByteArray(300, 'a'));
    a.add(QStringLiteral("second.png"), QByteArray(300, 'b'));
    const QByteArray good = readAll(a.build());

    struct Case {
        const char *what;
        QByteArray bytes;
        const char *message;
    };
    // Offsets skip the 4-byte count, the 4-byte name length and the 9 bytes of first.png, which
    // lands on the first stored size; the 4 after that skip the size itself.
    QByteArray badStream = good;
    badStream[4 + 4 + 9 + 4 + 2] = char(0xFF); // inside the first deflate block
    // 300 has low byte 0x2C, so writing 0x2D there gives 301.
    QByteArray wrongSize = good;
    wrongSize[4 + 4 + 9] = char(0x2D);         // first entry claims 301 bytes
    QByteArray hugeSize = good;
    // Setting the top byte of the first stored size makes it far larger than any data present.
    hugeSize[4 + 4 + 9 + 3] = char(0x7F);
    QByteArray negativeName = good;
    // The top byte of the first name length becomes 0x80, so read as a signed 32-bit value the
    // length is negative.
    negativeName[4 + 3] = char(0x80);
    // Entries are numbered from 1 and named once their name has been read. Keeping only sec of
    // second.png leaves its length of 10 unable to fit, and a count of 5 with no entries ends
    // before entry 1.
    const std::vector<Case> cases = {
        {"empty", QByteArray(), "too short to be a picture archive"},
        {"truncated inside the second stream", good.left(good.size() - 3), "entry 2 \"second.png\": the file ends inside the compressed data"},
        {"truncated in the second name", good.left(good.indexOf("second") + 3), "entry 2: the name length 10 does not fit the file"},
        {"bad stream", badStream, "entry 1 \"first.png\": the compressed data is damaged"},
        {"wrong size", wrongSize, "entry 1 \"first.png\": the data has 300 bytes instead of its stored size 301"},
        {"huge size", hugeSize, "entry 1 \"first.png\": the stored size"},
        {"negative name length", negativeName, "entry 1: the name length"},
        {"negative count", QByteArray("\xFF\xFF\xFF\xFF", 4), "the entry count -1 is negative"},
        {"count beyond the entries", QByteArray("\x05\x00\x00\x00", 4), "entry 1: the file ends before the entry"},
    };
    for (const Case &c : cases) {
        // An empty callback is passed, so reading alone must detect each fault.
        const Status s = ReadPictureArchive(c.bytes, QStringLiteral("graphics.dll"), {});
        ASSERT_FALSE(s.ok()) << c.what;
        EXPECT_TRUE(s.error().startsWith("graphics.dll: ")) << qPrintable(s.error());
        EXPECT_TRUE(s.error().contains(QLatin1String(c.message))) << c.what << ": " << qPrintable(s.error());
    }
}

TEST(PictureArchive, StoredDataLongerThanItsSizeIsRefused)
{
    ArchiveFolder a;
    a.add(QStringLiteral("a.png"), QByteArray(300, 'a'));
    QByteArray bytes = readAll(a.build());
    // 0x2B lowers the low byte of the stored 300, so a.png claims 299; the offset skips the count,
    // the name length and the 5-byte name.
    bytes[4 + 4 + 5] = char(0x2B); // claims 299 bytes
    const Status s = ReadPictureArchive(bytes, QStringLiteral("g.dll"), {});
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(s.error().contains("longer than its stored size 299")) << qPrintable(s.error());
}

TEST(PictureArchive, ExtractWritesEveryEntryAndRefusesNamesLeavingTheFolder)
{
    ArchiveFolder a;
    // The backslash in the entry name becomes a folder separator on extraction, as the pics/a.png
    // check shows.
    a.add(QStringLiteral("pics\\a.png"), QByteArray("AAA"));
    a.add(QStringLiteral("empty.dat"), QByteArray());
    const QString archive = a.build();
    QTemporaryDir out;
    ASSERT_TRUE(ExtractPictureArchive(archive, out.path()).ok());
    EXPECT_EQ(readAll(out.filePath("pics/a.png")), "AAA");
    EXPECT_TRUE(QFile::exists(out.filePath("empty.dat")));
    EXPECT_EQ(QFileInfo(out.filePath("empty.dat")).size(), 0);

    ArchiveFolder evil;
    evil.add(QStringLiteral("../escape.txt"), QByteArray("x"));
    QTemporaryDir out2;
    // Extracting into out2/inner, ../escape.txt would land in out2 itself, so the last check looks
    // there.
    const QString target = out2.filePath("inner");
    const Status s = ExtractPictureArchive(evil.build(), target);
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(s.error().contains("the name leaves the folder")) << qPrintable(s.error());
    EXPECT_FALSE(QFile::exists(out2.filePath("escape.txt")));
}

TEST(PictureArchive, NamesTravelInTheAnsiCodePage)
{
    const QString name = QStringLiteral("caf\u00e9.Form1.Image1.png");
    const QByteArray ansi = ToAnsi(name);
    // The exact bytes are checked only where the ANSI code page is CP1252; the round trip must
    // hold everywhere.
    if (AnsiCodePageName() == "CP1252") {
        EXPECT_EQ(ansi, QByteArray("caf\xE9.Form1.Image1.png"));
    }
    EXPECT_EQ(FromAnsi(ansi), name);
    // A character the code page cannot hold becomes a question mark.
    EXPECT_EQ(ToAnsi(QStringLiteral("\u4e2d")), "?");
}
