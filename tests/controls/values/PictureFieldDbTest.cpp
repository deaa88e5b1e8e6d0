// The picture field's own database read, and pictures going into and out of real columns
// byte for byte, on both dialects.
#include "ValueSuites.h"
#include "controls/SqlLiteral.h"
#include "controls/TdbImageDataBase.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

using namespace quorix;

namespace {

// Fills a 64x48 image with varied pixels and saves it as JPEG at quality 80. The export check
// compares a file against exactly these bytes.
QByteArray jpegBytes()
{
    QImage image(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 80);
    return bytes;
}

// Gives a marker text when the file can't be opened, so a missing file never compares equal to
// empty expected bytes.
QByteArray readFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

} // namespace

// The blob and a file name holding non-ASCII letters and quotes go in through bound parameters.
// The raw SELECT checks the column itself before the field reads it.
TEST_P(PictureFieldDb, StoredPictureRoundTripsByteForByte)
{
    const QByteArray bytes = jpegBytes();
    const db::SqlParameters params{{"photo", bytes}, {"name", QString::fromUtf8("фото 'one'.jpg")}};
    ASSERT_TRUE(db().ExecuteStatement("INSERT INTO people (id, name, photo, photo_filename) VALUES (3, 'Ann', :photo, :name)",
                                      nullptr, nullptr, &params, &params));
    EXPECT_EQ(scalar("SELECT photo FROM people WHERE id=3"), bytes);

    QWidget form;
    auto *field = new TdbImageDataBase(&form);
    // A stored blob makes LoadFromDatabase return true. dbFileName comes from the photo_filename
    // column, and a database load leaves dbImageIsChanged false.
    EXPECT_TRUE(field->LoadFromDatabase("people", "photo", 3));
    EXPECT_FALSE(field->isEmpty());
    EXPECT_EQ(field->picture().size(), QSize(64, 48));
    EXPECT_EQ(field->property("dbFileName").toString(), QString::fromUtf8("фото 'one'.jpg"));
    EXPECT_FALSE(field->property("dbImageIsChanged").toBool());

    // exported in its own format: the stored bytes exactly
    const QString target = t.folder() + "export.jpg";
    // The file dialog stub answers with the target name. An empty message list shows the export
    // raised no dialog.
    t.dialogs().fileNames = {target};
    field->ExportImage();
    EXPECT_EQ(readFile(target), bytes);
    EXPECT_TRUE(t.dialogs().messages.empty());
}

TEST_P(PictureFieldDb, NullBlobWithARelativeLinkLoadsTheFileNextToTheDatabase)
{
    QImage image(9, 7, QImage::Format_RGB32);
    image.fill(Qt::green);
    // The link is resolved against the folder of DatabaseFile, so it points into this test's
    // folder.
    t.engine().DatabaseFile = t.folder() + "sqlite.db";
    QDir().mkpath(t.folder() + "pics");
    ASSERT_TRUE(image.save(t.folder() + "pics/a.png"));
    exec("INSERT INTO people (id, name, photo, photo_filename) VALUES (4, 'Bob', NULL, "
         + sql::Text("\\pics\\a.png", db().dialect()) + ")");

    TdbImageDataBase field;
    field.setProperty("dbFileName", QStringLiteral("before"));
    // With a NULL blob the linked file is loaded, yet the call returns false and keeps the
    // dbFileName set before it.
    EXPECT_FALSE(field.LoadFromDatabase("people", "photo", 4));
    EXPECT_EQ(field.picture().size(), QSize(9, 7));
    EXPECT_EQ(field.property("dbFileName").toString(), "before");

    // A link to a file that is gone, a record that is gone, a field the schema lacks:
    // nothing changes and nothing is said.
    exec("INSERT INTO people (id, name, photo, photo_filename) VALUES (5, 'Cy', NULL, "
         + sql::Text("\\pics\\gone.png", db().dialect()) + ")");
    // These are a link to a missing file, an id with no row, and a column the table lacks. Each
    // returns false and leaves the earlier 9x7 picture in place.
    for (const auto &[fieldName, id] : {std::pair{"photo", 5}, std::pair{"photo", 99}, std::pair{"nosuch", 4}}) {
        EXPECT_FALSE(field.LoadFromDatabase("people", fieldName, id)) << fieldName << id;
        EXPECT_EQ(field.picture().size(), QSize(9, 7));
    }
    EXPECT_TRUE(t.dialogs().messages.empty());
}

TEST_P(PictureFieldDb, UnreadableStoredBytesAreReported)
{
    // The length is given so the array holds exactly these 13 bytes. They don't decode under the
    // .jpg name stored with them.
    const db::SqlParameters params{{"photo", QByteArray("\xff\xd8 not a jpeg", 13)}, {"name", QStringLiteral("x.jpg")}};
    ASSERT_TRUE(db().ExecuteStatement("INSERT INTO people (id, name, photo, photo_filename) VALUES (6, 'Dee', :photo, :name)",
                                      nullptr, nullptr, &params, &params));
    TdbImageDataBase field;
    // Bytes that fail to decode leave the field empty and give one message naming the stored file
    // name.
    EXPECT_FALSE(field.LoadFromDatabase("people", "photo", 6));
    EXPECT_TRUE(field.isEmpty());
    ASSERT_EQ(t.dialogs().messages.size(), 1u);
    EXPECT_TRUE(t.dialogs().messages[0].text.contains("x.jpg"));
}

TEST_P(PictureFieldDb, AFailingQueryIsReported)
{
    // With the table gone, the field's query fails.
    exec("DROP TABLE people");
    QWidget form;
    form.setObjectName("frmPeople");
    auto *field = new TdbImageDataBase(&form);
    field->setObjectName("imgPhoto");
    // The stubbed Yes accepts the offer to show the query, which gives a second message holding
    // the SQL. Identifiers are quoted with backticks on MySQL and double quotes on SQLite.
    t.dialogs().answers = {ButtonYes};
    EXPECT_FALSE(field->LoadFromDatabase("people", "photo", 1));
    ASSERT_EQ(t.dialogs().messages.size(), 2u);
    const auto &box = t.dialogs().messages[0];
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.buttons, ButtonYes | ButtonNo);
    // The error text ends with the form and component names joined by a dot, the function name,
    // and the question, separated by carriage returns.
    EXPECT_TRUE(box.text.endsWith("\r\rComponent: \rfrmPeople.imgPhoto\r\rScript:\rfunction LoadFromDatabase"
                                  "\r\rDisplay the SQL query for debugging?"));
    const QChar q = mysql() ? QLatin1Char('`') : QLatin1Char('"');
    EXPECT_EQ(t.dialogs().messages[1].text,
              QString("SELECT %1photo%1, %1photo_filename%1 FROM %1people%1 WHERE id=1").arg(q));
}
