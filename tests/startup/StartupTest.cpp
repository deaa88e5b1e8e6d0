// The start-up sequence on temporary project folders: the database file, the settings that
// name it, the failure rows, and the menu.
#include "TestEngine.h"
#include "db/Database.h"
#include "forms/TfrmQuorixAbout.h"
#include "controls/TfrmQuorixImageViewer.h"
#include "settings/TfrmOptionsQuorix.h"
#include "controls/TdbStringGridEx.h"
#include "startup/Application.h"
#include "startup/Diagnostics.h"
#include "startup/TfrmMainQuorix.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTest>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorix;

namespace {

// Each test gets a fresh TestEngine t, whose folder serves as the project folder and whose dialogs
// record messages and modal windows instead of showing them.
class Startup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These are emptied so that LANG alone decides the language, which keeps the English texts
        // compared below stable; the Ukrainian test sets LANG again after this.
        qputenv("LANGUAGE", "");
        qputenv("LC_ALL", "");
        qputenv("LC_MESSAGES", "");
        qputenv("LANG", "en_US.UTF-8");
    }
    test::TestEngine t;
};

} // namespace

// With only the forms and no settings.ini, Init creates sqlite.db in the project folder, takes
// that folder for the settings as well, and says nothing.
TEST_F(Startup, NewProjectCreatesTheDatabaseFile)
{
    t.writeMinimalForms();
    Application app(t.engine());
    EXPECT_EQ(app.Init(), InitOutcome::Ready);
    EXPECT_TRUE(QFile::exists(t.folder() + "sqlite.db"));
    EXPECT_EQ(t.engine().DatabaseFile, t.folder() + "sqlite.db");
    EXPECT_EQ(t.engine().SettingsFolder, t.folder());
    EXPECT_TRUE(t.engine().DatabaseConnected);
    EXPECT_FALSE(t.engine().UseMySQL);
    // UseMySQL is false, so the SQL quote character is the double quote.
    EXPECT_EQ(t.engine().QuoteChar(), "\"");
    EXPECT_TRUE(t.dialogs().messages.empty());
}

// server in [Options] names a file outside the project folder; since it exists, even empty, it is
// used as it is and no sqlite.db appears in the project.
TEST_F(Startup, SettingsNameAnExistingDatabaseFile)
{
    QTemporaryDir elsewhere;
    const QString file = elsewhere.path() + "/shared.db";
    t.writeFile("settings.ini", ("[Options]\nserver=" + file + "\n").toUtf8());
    QFile(file).open(QIODevice::WriteOnly); // an empty file is a valid new database
    t.writeMinimalForms();
    Application app(t.engine());
    EXPECT_EQ(app.Init(), InitOutcome::Ready);
    EXPECT_EQ(t.engine().DatabaseFile, file);
    EXPECT_FALSE(QFile::exists(t.folder() + "sqlite.db"));
}

// A server path that does not exist stops start-up instead of creating a file: one Information
// message captioned Error, and the options window is left visible so the path can be corrected.
TEST_F(Startup, SettingsNamingAMissingFileStopWithTheMessageAndTheOptions)
{
    const QString missing = t.folder() + "gone/orders.db";
    t.writeFile("settings.ini", ("[Options]\nserver=" + missing + "\n").toUtf8());
    t.writeMinimalForms();
    Application app(t.engine());
    EXPECT_EQ(app.Init(), InitOutcome::Stopped);
    ASSERT_EQ(t.dialogs().messages.size(), 1u);
    // The sentence and the path are joined by a carriage return, not a newline.
    EXPECT_EQ(t.dialogs().messages[0].text, "The database file is not found.\r" + missing);
    EXPECT_EQ(t.dialogs().messages[0].caption, "Error");
    EXPECT_EQ(t.dialogs().messages[0].icon, MessageIcon::Information);
    EXPECT_TRUE(app.windows().options->isVisible());
    EXPECT_FALSE(t.engine().DatabaseConnected);
    EXPECT_FALSE(QFile::exists(t.folder() + "sqlite.db"));
}

// A path naming a folder is treated like a missing file: the same stop and message, with the
// folder's path, and the folder itself is left untouched.
TEST_F(Startup, SettingsNamingAFolderTakeTheMissingFilePath)
{
    const QString folder = t.folder() + "data";
    ASSERT_TRUE(QDir().mkpath(folder));
    t.writeFile("settings.ini", ("[Options]\nserver=" + folder + "\n").toUtf8());
    t.writeMinimalForms();
    Application app(t.engine());
    EXPECT_EQ(app.Init(), InitOutcome::Stopped);
    ASSERT_EQ(t.dialogs().messages.size(), 1u);
    EXPECT_EQ(t.dialogs().messages[0].text, "The database file is not found.\r" + folder);
    EXPECT_EQ(t.dialogs().messages[0].icon, MessageIcon::Information);
    EXPECT_TRUE(app.windows().options->isVisible());
    EXPECT_FALSE(t.engine().DatabaseConnected);
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// When the login dialog cannot be shown modally (the dialogs answer -1, as Qt's
// exec does for a dialog already in its modal loop), the user reads "Can't connect to MySQL
// server" and start-up stops there: no script, no schema, no dictionaries.
TEST_F(Startup, LoginDialogThatCannotBeShownStopsWithTheMessage)
{
    // Port 1 on the local host leaves no server to reach; the onModal answer of -1 applies to
    // frmMySQLLogin only, other windows get 0.
    t.writeFile("settings.ini", "[Options]\nDBMS=mysql\n[mysql]\nhost=127.0.0.1\nport=1\n");
    t.writeMinimalForms();
    t.dialogs().onModal = [](QObject *window) {
        return window && window->objectName() == "frmMySQLLogin" ? -1 : 0;
    };
    Application app(t.engine());
    EXPECT_EQ(app.Init(), InitOutcome::Stopped);
    ASSERT_EQ(t.dialogs().modals.size(), 1u);
    EXPECT_EQ(t.dialogs().modals[0].windowName, "frmMySQLLogin");
    ASSERT_EQ(t.dialogs().messages.size(), 1u);
    EXPECT_EQ(t.dialogs().messages[0].text, "Can't connect to MySQL server");
    EXPECT_TRUE(t.dialogs().messages[0].plain);
    EXPECT_FALSE(t.engine().DatabaseConnected);

    // a dialog that shows and is cancelled is no error: start-up goes on without a database
    test::TestEngine other;
    other.writeFile("settings.ini", "[Options]\nDBMS=mysql\n");
    other.writeMinimalForms();
    Application app2(other.engine());
    EXPECT_EQ(app2.Init(), InitOutcome::Ready);
    EXPECT_TRUE(other.dialogs().messages.empty());
    EXPECT_FALSE(other.engine().DatabaseConnected);
}

// The missing database file forces the Stopped path so the message can be checked as well; only
// its start is compared, since the path follows the carriage return.
TEST_F(Startup, UkrainianUsersReadRussianTextsAndMenus)
{
    qputenv("LANG", "uk_UA.UTF-8");
    t.writeFile("settings.ini", "[Options]\nserver=/nonexistent/x.db\n");
    t.writeMinimalForms();
    Application app(t.engine());
    EXPECT_EQ(app.Init(), InitOutcome::Stopped);
    ASSERT_EQ(t.dialogs().messages.size(), 1u);
    EXPECT_TRUE(t.dialogs().messages[0].text.startsWith(QString::fromUtf8("Файл базы не найден.\r")));
    EXPECT_EQ(t.dialogs().messages[0].caption, QString::fromUtf8("Ошибка"));
    EXPECT_EQ(app.windows().main->mniFile()->title(), QString::fromUtf8("Файл"));
    EXPECT_EQ(app.windows().main->mniAbout()->text(), QString::fromUtf8("О программе"));
    EXPECT_EQ(app.windows().options->windowTitle(), QString::fromUtf8("Настройка"));
}

// A database path that exists but cannot be opened is Fatal, unlike a missing one: a single
// message with the Error icon that names the full path of sqlite.db.
TEST_F(Startup, DatabaseThatCannotBeOpenedIsFatalWithAClearMessage)
{
    struct Case {
        const char *what;
        std::function<void(test::TestEngine &)> prepare;
    } cases[] = {
        {"a folder named sqlite.db", [](test::TestEngine &e) { QDir(e.folder()).mkdir("sqlite.db"); }},
        {"a file that is not SQLite",
         [](test::TestEngine &e) { e.writeFile("sqlite.db", QByteArray(4096, 'x')); }},
    };
    for (const Case &c : cases) {
        test::TestEngine e;
        c.prepare(e);
        e.writeMinimalForms();
        Application app(e.engine());
        EXPECT_EQ(app.Init(), InitOutcome::Fatal) << c.what;
        ASSERT_EQ(e.dialogs().messages.size(), 1u) << c.what;
        EXPECT_TRUE(e.dialogs().messages[0].text.contains(e.folder() + "sqlite.db")) << c.what;
        EXPECT_EQ(e.dialogs().messages[0].icon, MessageIcon::Error) << c.what;
        EXPECT_FALSE(e.engine().DatabaseConnected) << c.what;
    }
}

// VisibleOptions=1 shows its menu and VisibleReport=0 hides its item; VisibleDBLocation=abc is not
// an integer, so the settings item keeps its built-in visible state.
TEST_F(Startup, MenuVisibilityFollowsTheSettings)
{
    t.writeFile("settings.ini", "[Options]\nVisibleOptions=1\nVisibleReport=0\nVisibleDBLocation=abc\n");
    t.writeMinimalForms();
    Application app(t.engine());
    ASSERT_EQ(app.Init(), InitOutcome::Ready);
    TfrmMainQuorix *main = app.windows().main;
    // mniOptions is a menu, so the visibility checked is that of its action in the menu bar.
    EXPECT_TRUE(main->mniOptions()->menuAction()->isVisible());
    EXPECT_FALSE(main->mniReport()->isVisible());
    EXPECT_TRUE(main->mniSettings()->isVisible()); // not an integer: the built-in state
}

// The comparison is case-sensitive: DBMS=mysql leads to the MySQL login in the test above, while
// MySQL falls back to SQLite and creates sqlite.db.
TEST_F(Startup, DbmsSpelledOtherwiseSelectsSQLite)
{
    t.writeFile("settings.ini", "[Options]\nDBMS=MySQL\n");
    t.writeMinimalForms();
    Application app(t.engine());
    EXPECT_EQ(app.Init(), InitOutcome::Ready);
    EXPECT_FALSE(t.engine().UseMySQL);
    EXPECT_TRUE(QFile::exists(t.folder() + "sqlite.db"));
}

// Init is never called here: constructing the Application alone creates the built-in windows, with
// their titles and the about window's size already set.
TEST_F(Startup, BuiltInWindowsExistAndOnlyTheMainWindowIsMeantToShow)
{
    t.writeMinimalForms();
    Application app(t.engine());
    const BuiltInWindows &w = app.windows();
    ASSERT_NE(w.main, nullptr);
    EXPECT_EQ(w.main->objectName(), "frmMainQuorix");
    EXPECT_EQ(w.imageViewer->windowTitle(), "Image Viewer");
    EXPECT_EQ(w.about->windowTitle(), "About");
    EXPECT_EQ(w.about->size(), QSize(591, 408));
    EXPECT_EQ(w.options->windowTitle(), "Options");
    EXPECT_FALSE(w.imageViewer->isVisible());
    EXPECT_FALSE(w.options->isVisible());
    EXPECT_FALSE(w.about->isVisible());
}

// The About menu action opens its window through the dialogs' modal path, which records it by
// object name.
TEST_F(Startup, AboutOpensModallyFromTheMenu)
{
    t.writeMinimalForms();
    Application app(t.engine());
    ASSERT_EQ(app.Init(), InitOutcome::Ready);
    app.windows().main->mniAbout()->trigger();
    ASSERT_EQ(t.dialogs().modals.size(), 1u);
    EXPECT_EQ(t.dialogs().modals[0].windowName, "frmQuorixAbout");
}

// The shut-down runs from the main window's close, not from the Application's destruction: the
// report result is freed and the MySQL connection is closed.
TEST_F(Startup, ClosingTheMainWindowRunsTheShutDown)
{
    t.writeMinimalForms();
    Application app(t.engine());
    ASSERT_EQ(app.Init(), InitOutcome::Ready);
    // Opens a report query so that there is a result for the shut-down to release.
    ASSERT_TRUE(t.engine().database().OpenReportQuery("SELECT 1", nullptr, nullptr));
    app.windows().main->show();
    app.windows().main->close();
    EXPECT_EQ(t.engine().database().reportResult(), nullptr);
    EXPECT_FALSE(t.engine().database().mysql().isOpen());
}

// The UI dump shows what a grid shows: its size, the row the user selected and the display
// texts of its first 100 rows.
TEST_F(Startup, UiDumpDescribesWhatAGridShows)
{
    // The form and grid are built directly, without Init; DescribeUi finds the form on its own
    // once it is shown.
    TAForm form;
    form.setObjectName("frmList");
    auto *grid = new TdbStringGridEx(&form);
    grid->setObjectName("gridList");
    grid->setGeometry(0, 0, 400, 300);
    grid->clearColumns();
    grid->addColumn(ColumnKind::Text, "Name");
    grid->addColumn(ColumnKind::Number, "Amount");
    // 150 rows, more than the 100 the dump takes, so the cut-off can be seen.
    grid->addRow(150);
    for (int r = 0; r < 150; ++r) {
        grid->setCellValue(0, r, QStringLiteral("Row %1").arg(r));
        grid->setCellValue(1, r, QString::number(r * 10));
    }
    form.resize(400, 300);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // the user clicks the third row
    const QPoint third(20, grid->rowViewportPosition(2) + grid->rowHeight(2) / 2);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, third);
    ASSERT_EQ(grid->selectedRow(), 2);

    const QJsonObject ui = DescribeUi();
    QJsonObject dumped;
    // Every control of every form is searched for gridList; if none matches, dumped stays empty
    // and the assertion below stops the test.
    for (const QJsonValue &f : ui["forms"].toArray())
        for (const QJsonValue &c : f.toObject()["controls"].toArray())
            if (c.toObject()["name"] == "gridList")
                dumped = c.toObject()["grid"].toObject();
    ASSERT_FALSE(dumped.isEmpty());
    EXPECT_EQ(dumped["RowCount"].toInt(), 150);
    EXPECT_EQ(dumped["ColCount"].toInt(), 2);
    EXPECT_EQ(dumped["SelectedRow"].toInt(), 2);
    const QJsonArray rows = dumped["rows"].toArray();
    ASSERT_EQ(rows.size(), 100); // the first 100 rows only
    EXPECT_EQ(rows[2].toArray()[0].toString(), "Row 2");
    EXPECT_EQ(rows[99].toArray()[0].toString(), "Row 99");
    // The second column is compared with the grid's own display text, so the dump must hold what
    // the grid shows rather than the number that was set.
    EXPECT_EQ(rows[99].toArray()[1].toString(), grid->cellText(1, 99));
    EXPECT_EQ(dumped["columns"].toArray()[1].toObject()["header"].toString(), "Amount");
}
