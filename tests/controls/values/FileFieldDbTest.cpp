// The file field's stored files: opened from the temporary folder, saved, missing; and files
// going into and out of real columns byte for byte, on both dialects.
#include "ValueSuites.h"
#include "controls/TdbFileToDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace quorix;

namespace {

// Each byte is i*31 plus i/256, masked to 8 bits, so the pattern shifts every 256 bytes: i=1 gives
// 31, i=256 gives 7937 & 0xff = 1.
QByteArray everyByte(int size)
{
    QByteArray bytes;
    bytes.reserve(size);
    for (int i = 0; i < size; ++i)
        bytes.append(char((i * 31 + i / 256) & 0xff));
    return bytes;
}

// A file that cannot be opened reads as "<unreadable>", which fails any comparison with real
// content.
QByteArray readFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The temporary folder of the process points into a folder of the test while it lives.
class TemporaryFolder {
public:
    // The old TMPDIR is saved before it is pointed at the new folder, and the destructor puts it
    // back before the folder itself is removed.
    TemporaryFolder() : m_old(qgetenv("TMPDIR")) { qputenv("TMPDIR", m_dir.path().toUtf8()); }
    ~TemporaryFolder() { qputenv("TMPDIR", m_old); }
    QString path() const { return m_dir.path(); }

private:
    QByteArray m_old;
    QTemporaryDir m_dir;
};

} // namespace

TEST_P(FileFieldDb, StoredFileOpensFromTheTemporaryFolderAndSavesByteForByte)
{
    // 300000 bytes, far past one 256-byte cycle, so a cut or shifted write shows up.
    const QByteArray bytes = everyByte(300000);
    // The stored name is a Windows path; only its last part, report.pdf, names the file written to
    // the temporary folder.
    const db::SqlParameters params{{"f", bytes}, {"n", QStringLiteral("C:\\docs\\report.pdf")}};
    ASSERT_TRUE(db().ExecuteStatement(
        "INSERT INTO people (id, name, contract, contract_filename) VALUES (7, 'Ann', :f, :n)", nullptr,
        nullptr, &params, &params));

    TemporaryFolder temp;
    QWidget form;
    auto *field = new TdbFileToDatabase(&form);
    field->setProperty("dbTable", "people");
    field->setProperty("dbField", "contract");
    field->setProperty("dbID", 7);

    // RunFile writes the stored bytes to the temporary folder and asks the shell to open that
    // file; dbFileName takes the full stored name.
    field->RunFile();
    const QString opened = QDir(temp.path()).filePath("report.pdf");
    ASSERT_EQ(t.shell().opened, QStringList{opened});
    EXPECT_EQ(readFile(opened), bytes);
    EXPECT_EQ(field->property("dbFileName").toString(), "C:\\docs\\report.pdf");

    const QString target = t.folder() + "saved.pdf";
    // The fake dialog answers the save dialog with this target.
    t.dialogs().fileNames = {target};
    field->SaveFile();
    EXPECT_EQ(readFile(target), bytes);
    EXPECT_TRUE(t.dialogs().messages.empty());
}

TEST_P(FileFieldDb, NoStoredFileIsReported)
{
    TemporaryFolder temp;
    TdbFileToDatabase field;
    field.setProperty("dbTable", "people");
    field.setProperty("dbField", "contract");
    // no record chosen, and a record that is gone
    for (int id : {-1, 42}) {
        field.setProperty("dbID", id);
        t.dialogs().messages.clear();
        field.RunFile();
        field.SaveFile();
        ASSERT_EQ(t.dialogs().messages.size(), 2u) << id;
        for (const auto &box : t.dialogs().messages) {
            EXPECT_EQ(box.text, "There is no file to save.");
            EXPECT_EQ(box.caption, "Error");
            EXPECT_EQ(box.icon, MessageIcon::Information);
        }
    }
    EXPECT_TRUE(t.shell().opened.isEmpty());
    EXPECT_TRUE(QDir(temp.path()).isEmpty());
}

TEST_P(FileFieldDb, AStoredNameCannotLeaveTheTemporaryFolder)
{
    // A stored name of ".." must still produce a file directly inside the temporary folder.
    const db::SqlParameters params{{"f", QByteArray("data")}, {"n", QStringLiteral("..")}};
    ASSERT_TRUE(db().ExecuteStatement("INSERT INTO people (id, name, contract, contract_filename) VALUES (8, 'Eve', :f, :n)",
                                      nullptr, nullptr, &params, &params));
    TemporaryFolder temp;
    TdbFileToDatabase field;
    field.setProperty("dbTable", "people");
    field.setProperty("dbField", "contract");
    field.setProperty("dbID", 8);
    field.RunFile();
    ASSERT_EQ(t.shell().opened.size(), 1);
    // The opened file's folder is compared with the temporary folder itself.
    EXPECT_EQ(QFileInfo(t.shell().opened[0]).absolutePath(), QFileInfo(temp.path()).absoluteFilePath());
    EXPECT_EQ(readFile(t.shell().opened[0]), "data");
}

TEST_P(FileFieldDb, AFailingReadIsReportedWithTheStatement)
{
    // Without the people table the read of the stored file fails.
    exec("DROP TABLE people");
    TdbFileToDatabase field;
    field.setProperty("dbTable", "people");
    field.setProperty("dbField", "contract");
    field.setProperty("dbID", 1);
    // The queued answers go to the two message boxes in the order they appear.
    t.dialogs().answers = {ButtonNo, ButtonOk};
    field.RunFile();
    ASSERT_EQ(t.dialogs().messages.size(), 2u);
    EXPECT_TRUE(t.dialogs().messages[0].text.startsWith("Error message: \r"));
    EXPECT_EQ(t.dialogs().messages[1].text, "There is no file to save.");
    EXPECT_TRUE(t.shell().opened.isEmpty());
}
