// The file field without a database: its menu per kind, choosing files and folders, links,
// deleting and ClearEx.
#include "QtPrinters.h"
#include "TestEngine.h"
#include "controls/StoredFile.h"
#include "controls/TdbFileToDatabase.h"

#include <QDir>
#include <QMenu>

#include <gtest/gtest.h>

using namespace quorix;

namespace {

// Each test starts and ends with no remembered folder, because that folder is shared between
// fields; docs/a.txt and an empty folder exist, and DatabaseFile points into the test folder,
// which relative links are read against.
class FileField : public ::testing::Test {
protected:
    void SetUp() override
    {
        storedfile::SetRememberedFolder(QString());
        t.writeFile("docs/a.txt", "a");
        QDir().mkpath(t.folder() + "folder");
        t.engine().DatabaseFile = t.folder() + "sqlite.db";
    }
    void TearDown() override { storedfile::SetRememberedFolder(QString()); }
    QString path(const char *name) const { return t.folder() + QString::fromLatin1(name); }
    // Finds a menu entry by its object name.
    QAction *entry(const char *name) { return field.popupMenu()->findChild<QAction *>(name); }
    test::TestEngine t;
    TdbFileToDatabase field;
};

} // namespace

TEST_F(FileField, MenuFollowsTheStorageKind)
{
    struct Case {
        TTypeFileDatabase type;
        const char *run;
        const char *save; // nullptr: hidden
        const char *del;
    };
    const Case cases[] = {
        {tflStore, "Open file", "Save file", "Delete file"},
        {tflLinkFile, "Open file", "Open folder with file", "Clear"},
        {tflLinkFolder, "Open", nullptr, "Clear"},
    };
    for (const Case &c : cases) {
        field.setProperty("dbType", QVariant::fromValue(c.type));
        // The entries take their texts when aboutToShow fires, so the signal is emitted after each
        // change of dbType.
        emit field.popupMenu()->aboutToShow();
        EXPECT_EQ(entry("mniRunFile")->text(), c.run);
        EXPECT_EQ(entry("mniSaveFile")->isVisible(), c.save != nullptr);
        if (c.save) {
            EXPECT_EQ(entry("mniSaveFile")->text(), c.save);
        }
        EXPECT_EQ(entry("mniDeleteFile")->text(), c.del);
        // The count stays at four in every kind; the hidden save entry still counts.
        EXPECT_EQ(field.popupMenu()->actions().size(), 4); // with the separator
    }
    // The PopupMenu property gives the same menu, and the field's text cannot be typed in.
    EXPECT_EQ(field.property("PopupMenu").value<QMenu *>(), field.popupMenu());
    EXPECT_TRUE(field.isReadOnly());
}

TEST_F(FileField, ChoosingAFileToStoreOrLink)
{
    for (TTypeFileDatabase type : {tflStore, tflLinkFile}) {
        // ClearEx empties the field so the second kind starts without the first kind's file.
        field.ClearEx();
        field.setProperty("dbType", QVariant::fromValue(type));
        field.setProperty("dbInitialDir", path("docs"));
        t.dialogs().fileNames = {path("docs/a.txt")};
        // The click opens the file dialog, which the fake answers; the text shows only the base
        // name while dbFileName keeps the full path.
        field.LeftButtonClick();
        EXPECT_EQ(field.property("dbFileName").toString(), path("docs/a.txt"));
        EXPECT_EQ(field.text(), "a.txt");
        EXPECT_TRUE(field.property("dbFileIsChanged").toBool());

        // a file that is not there changes nothing
        field.setProperty("dbFileIsChanged", false);
        t.dialogs().fileNames = {path("docs/gone.txt")};
        field.LeftButtonClick();
        EXPECT_EQ(field.property("dbFileName").toString(), path("docs/a.txt"));
        EXPECT_FALSE(field.property("dbFileIsChanged").toBool());
    }
}

TEST_F(FileField, FolderLinksRememberTheLastFolder)
{
    field.setProperty("dbType", QVariant::fromValue(tflLinkFolder));
    t.dialogs().fileNames = {path("folder")};
    field.LeftButtonClick();
    // Unlike the file kinds, a folder link shows its full path as the text.
    EXPECT_EQ(field.text(), path("folder"));
    EXPECT_EQ(field.property("dbFileName").toString(), path("folder"));
    EXPECT_TRUE(field.property("dbFileIsChanged").toBool());
    EXPECT_EQ(storedfile::RememberedFolder(), path("folder"));

    // Another field offers the remembered folder; one with dbInitialDir offers that.
    TdbFileToDatabase other;
    other.setProperty("dbType", QVariant::fromValue(tflLinkFolder));
    // A field without dbInitialDir cancels here, and the remembered folder stays as it was.
    t.dialogs().fileNames = {QString()};
    other.LeftButtonClick();
    EXPECT_EQ(storedfile::RememberedFolder(), path("folder"));
    other.setProperty("dbInitialDir", path("docs"));
    t.dialogs().fileNames = {QString()};
    // The folder from dbInitialDir becomes the remembered one even though the dialog is cancelled.
    other.LeftButtonClick();
    EXPECT_EQ(storedfile::RememberedFolder(), path("docs"));
    EXPECT_EQ(other.property("dbFileName").toString(), ""); // cancelled
}

TEST_F(FileField, LinkedFilesOpenAndShowInTheirFolder)
{
    field.setProperty("dbType", QVariant::fromValue(tflLinkFile));
    field.setProperty("dbFileName", path("docs/a.txt"));
    // For a linked file, RunFile opens it and SaveFile shows it in its folder.
    field.RunFile();
    field.SaveFile();
    EXPECT_EQ(t.shell().opened, QStringList{path("docs/a.txt")});
    EXPECT_EQ(t.shell().shownInFolder, QStringList{path("docs/a.txt")});

    // Relative to the database's folder when copies go into a folder.
    field.setProperty("dbCopyTo", path("docs"));
    // With dbCopyTo set, a name with backslashes is read relative to the folder of DatabaseFile,
    // here the test folder plus docs/a.txt.
    field.setProperty("dbFileName", QStringLiteral("\\docs\\a.txt"));
    field.RunFile();
    EXPECT_EQ(t.shell().opened.last(), path("docs/a.txt"));

    // A link to a file that is gone opens nothing.
    field.setProperty("dbFileName", path("docs/gone.txt"));
    field.RunFile();
    field.SaveFile();
    // The counts are those from before the missing file: two opened, one shown.
    EXPECT_EQ(t.shell().opened.size(), 2);
    EXPECT_EQ(t.shell().shownInFolder.size(), 1);

    // A folder link opens the folder.
    field.setProperty("dbType", QVariant::fromValue(tflLinkFolder));
    field.setProperty("dbFileName", path("folder"));
    // A folder link opens the folder itself.
    field.RunFile();
    EXPECT_EQ(t.shell().opened.last(), path("folder"));
}

TEST_F(FileField, DeleteAsksThenClears)
{
    field.setProperty("dbFileName", path("docs/a.txt"));
    field.setText("a.txt");
    field.setProperty("dbID", 5);
    // The right button is switched on so the check after deletion shows that deleting switches it
    // off.
    field.setRightButtonEnabled(true);
    // Answering No keeps the text and shows a single confirmation.
    t.dialogs().answers = {ButtonNo};
    entry("mniDeleteFile")->trigger();
    EXPECT_EQ(field.text(), "a.txt");
    ASSERT_EQ(t.dialogs().messages.size(), 1u);
    EXPECT_EQ(t.dialogs().messages[0].text, "Do you really want to delete the file from the database?");
    EXPECT_EQ(t.dialogs().messages[0].caption, "Confirm");
    EXPECT_EQ(t.dialogs().messages[0].icon, MessageIcon::Question);

    // Answering Yes empties the text and name, sets dbID to -1 and switches off the right button.
    t.dialogs().answers = {ButtonYes};
    entry("mniDeleteFile")->trigger();
    EXPECT_EQ(field.text(), "");
    EXPECT_EQ(field.property("dbFileName").toString(), "");
    EXPECT_EQ(field.property("dbID").toInt(), -1);
    EXPECT_FALSE(field.rightButtonEnabled());
    EXPECT_TRUE(field.property("dbFileIsChanged").toBool()); // so the save empties the columns

    // ClearEx also resets the changed flag, which deleting sets.
    field.ClearEx();
    EXPECT_FALSE(field.property("dbFileIsChanged").toBool());
}

TEST_F(FileField, ButtonsReachTheSharedHandlersFirst)
{
    std::vector<QString> order;
    // The handler records dbFileName at the moment leftButtonClicked is emitted.
    QObject::connect(&field, &TdbFileToDatabase::leftButtonClicked, [&] {
        order.push_back(QStringLiteral("handler sees ") + field.property("dbFileName").toString());
    });
    t.dialogs().fileNames = {path("docs/a.txt")};
    // Triggering the left button's action emits the signal before the file dialog runs, so the
    // handler sees an empty name.
    field.leftButton()->trigger();
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0], "handler sees "); // the handler ran before the file was chosen
    EXPECT_EQ(field.property("dbFileName").toString(), path("docs/a.txt"));
}
