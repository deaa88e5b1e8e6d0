// The MySQL login dialog and the MySQL start-up against a real MariaDB server.
#include "TestEngine.h"
#include "db/Database.h"
#include "settings/SettingsFile.h"
#include "settings/TfrmMySQLLogin.h"
#include "settings/TfrmOptionsQuorix.h"
#include "settings/UserStore.h"
#include "startup/Application.h"
#include "startup/TfrmMainQuorix.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include "ExpectOk.h"

#include <gtest/gtest.h>

using namespace quorix;

namespace {

// Appends the first ten hex digits of a fresh UUID to the prefix, so that databases and users made
// by one run get names no other run on the same server is likely to use; with "qx_login_" the name
// is 19 characters long.
QString uniqueName(const char *prefix)
{
    return QString::fromLatin1(prefix) + QUuid::createUuid().toString(QUuid::Id128).left(10);
}

// Each test gets its own server settings, temporary config folder, TestEngine and admin
// connection. Names pushed onto dropDatabases and dropUsers are removed in TearDown, which gtest
// runs even after a failed ASSERT in the test body.
class MySqlLogin : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reads host, port, user and password from the environment; without a port the ASSERT
        // below stops the test with a hint on how to start a server.
        server = test::MySqlServer::fromEnvironment();
        ASSERT_TRUE(server.available())
            << "QUORIX_TEST_MYSQL_PORT is not set: start scripts/mariadb.sh and export its settings";
        // Points any per-user configuration lookup that follows XDG_CONFIG_HOME at the empty
        // temporary folder, and sets a fixed English UTF-8 locale for every test.
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        qputenv("LANG", "en_US.UTF-8");
        // This admin connection, not the one under test, creates and drops the fixtures and checks
        // what the code left on the server.
        ASSERT_TRUE(admin.connect({server.host, server.port, server.user, server.password, {}}).ok());
    }
    void TearDown() override
    {
        // EXPECT_OK reports a failed drop without stopping, so the remaining databases and users
        // are still dropped.
        for (const QString &db : dropDatabases)
            EXPECT_OK(admin.execute("DROP DATABASE IF EXISTS `" + db + "`"));
        for (const QString &user : dropUsers)
            EXPECT_OK(admin.execute("DROP USER IF EXISTS '" + user + "'@'127.0.0.1'"));
    }
    // The database goes in as edit text, so a name that is not in the list can be typed, as the
    // cases below need.
    void fill(TfrmMySQLLogin &login, const QString &user, const QString &password, const QString &database)
    {
        login.edServer()->setText(server.host);
        login.edPort()->setText(QString::number(server.port));
        login.edUser()->setText(user);
        login.edPassword()->setText(password);
        login.cbDatabase()->setEditText(database);
    }
    test::MySqlServer server;
    QTemporaryDir config;
    test::TestEngine t;
    db::MariaDbConnection admin;
    QStringList dropDatabases, dropUsers;
};

} // namespace

TEST_F(MySqlLogin, ListsDatabasesWithoutSystemOnesAndChecksTheChoice)
{
    const QString name = uniqueName("qx_login_");
    ASSERT_TRUE(admin.execute("CREATE DATABASE `" + name + "`").ok());
    dropDatabases << name;
    t.engine().UseMySQL = true;
    TfrmMySQLLogin login(t.engine());

    // The cases run in order on one dialog, and only the last one is accepted. The upper-case case
    // shows that a name differing only in case is refused.
    struct Case {
        QString typed;
        QString message; // empty: accepted
    } cases[] = {
        {"", "Please select a database."},
        {"no_such_db_xyz", "Database no_such_db_xyz not found."},
        {name.toUpper(), "Database " + name.toUpper() + " not found."}, // names are exact
        {name, ""},
    };
    for (const Case &c : cases) {
        // Cleared for each case, so each case counts only its own messages.
        t.dialogs().messages.clear();
        fill(login, server.user, server.password, c.typed);
        login.Connect();
        QStringList listed;
        for (int i = 0; i < login.cbDatabase()->count(); ++i)
            listed << login.cbDatabase()->itemText(i);
        // The list is checked after every Connect, including refused ones: the databases are
        // listed before the typed choice is judged, and system schemas never appear.
        EXPECT_TRUE(listed.contains(name)) << qPrintable(c.typed);
        for (const char *system : {"information_schema", "mysql", "performance_schema"})
            EXPECT_FALSE(listed.contains(system)) << system;
        if (c.message.isEmpty()) {
            EXPECT_TRUE(t.dialogs().messages.empty());
            EXPECT_EQ(login.result(), QDialog::Accepted);
            EXPECT_EQ(t.engine().database().mysql().databaseName(), name);
        } else {
            ASSERT_EQ(t.dialogs().messages.size(), 1u) << qPrintable(c.typed);
            EXPECT_TRUE(t.dialogs().messages[0].plain);
            EXPECT_EQ(t.dialogs().messages[0].text, c.message);
        }
    }
    // Connect saved the connection settings
    const SettingsFile file(t.folder() + "settings.ini");
    // Port is read with a default of 0, so a missing key fails the comparison instead of matching
    // by accident.
    EXPECT_EQ(file.readString("Options", "DBMS"), "mysql");
    EXPECT_EQ(file.readString("mysql", "database"), name);
    EXPECT_EQ(file.readInteger("mysql", "port", 0), server.port);
}

TEST_F(MySqlLogin, WrongPasswordLeavesTheDialogOpenWithTheServerMessage)
{
    TfrmMySQLLogin login(t.engine());
    // The database "x" never matters here: the server refuses the password first.
    fill(login, server.user, "wrong", "x");
    login.Connect();
    ASSERT_EQ(t.dialogs().messages.size(), 1u);
    EXPECT_TRUE(t.dialogs().messages[0].text.contains("Access denied"));
    EXPECT_NE(login.result(), QDialog::Accepted);
    // A refused login leaves no open connection behind.
    EXPECT_FALSE(t.engine().database().mysql().isOpen());
}

TEST_F(MySqlLogin, EmptyServerOffersToCreateTheDatabase)
{
    // a user who sees no database and may create only its own
    const QString user = uniqueName("qxu_");
    // The GRANT below uses this prefix with the % wildcard, so the new user may create only
    // databases whose names start with it, and it sees none at first.
    const QString prefix = uniqueName("qxc_");
    ASSERT_TRUE(admin.execute("CREATE USER '" + user + "'@'127.0.0.1' IDENTIFIED BY 'pw'").ok());
    dropUsers << user;
    ASSERT_TRUE(admin.execute("GRANT ALL PRIVILEGES ON `" + prefix + "%`.* TO '" + user + "'@'127.0.0.1'").ok());
    const QString wanted = prefix + "shop";
    // Listed for dropping before Connect creates it, so it is removed even if a later check fails.
    dropDatabases << wanted;

    TfrmMySQLLogin login(t.engine());
    fill(login, user, "pw", "");
    // Scripted replies: Yes to the offer to create a database, then the wanted name for the name
    // prompt, which is recorded as the second message.
    t.dialogs().answers = {ButtonYes};
    t.dialogs().inputs = {wanted};
    login.Connect();
    ASSERT_GE(t.dialogs().messages.size(), 2u);
    EXPECT_EQ(t.dialogs().messages[0].text, "On the server has not yet created a database. Create it now?");
    EXPECT_EQ(t.dialogs().messages[0].caption, "Error");
    EXPECT_EQ(t.dialogs().messages[0].buttons, ButtonYes | ButtonNo);
    EXPECT_EQ(t.dialogs().messages[1].caption, "Create database");
    EXPECT_EQ(t.dialogs().messages[1].text, "Enter name of database");
    EXPECT_EQ(login.result(), QDialog::Accepted);
    EXPECT_EQ(t.engine().database().mysql().databaseName(), wanted);
    auto charset = admin.query("SELECT DEFAULT_CHARACTER_SET_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = '" + wanted + "'");
    ASSERT_TRUE(charset.ok());
    ASSERT_TRUE((*charset)->next());
    // "utf8" covers utf8, utf8mb3 and utf8mb4.
    EXPECT_TRUE((*charset)->text(0).startsWith("utf8"));

    // answering No leaves the list empty and asks for a database
    TfrmMySQLLogin other(t.engine());
    // A second user with no grants at all, so again no database is visible.
    const QString user2 = uniqueName("qxu_");
    ASSERT_TRUE(admin.execute("CREATE USER '" + user2 + "'@'127.0.0.1' IDENTIFIED BY 'pw'").ok());
    dropUsers << user2;
    fill(other, user2, "pw", "");
    t.dialogs().messages.clear();
    t.dialogs().answers = {ButtonNo};
    other.Connect();
    // Exactly two messages: the offer, then the demand to pick a database, with no name prompt in
    // between.
    ASSERT_EQ(t.dialogs().messages.size(), 2u);
    EXPECT_EQ(t.dialogs().messages[1].text, "Please select a database.");
    EXPECT_NE(other.result(), QDialog::Accepted);
}

TEST_F(MySqlLogin, StartUpShowsTheLoginAndTheNextStartRemembersIt)
{
    const QString name = uniqueName("qx_start_");
    ASSERT_TRUE(admin.execute("CREATE DATABASE `" + name + "`").ok());
    dropDatabases << name;
    // No password is stored, so the dialog must be shown and the password typed.
    t.writeFile("settings.ini", QString("[Options]\nDBMS=mysql\n[mysql]\nhost=%1\nport=%2\nusername=%3\n")
                                    .arg(server.host).arg(server.port).arg(server.user).toUtf8());
    // Defines two tables, customers and orders. The checks below expect both on the chosen
    // database and a customer field in orders.
    t.writeFile("tables.ini", "[customers]\n-name=TEXT\n[orders]\n~customer=customers\n_total=CURRENCY\n");
    {
        t.writeMinimalForms();
        Application app(t.engine());
        // onModal receives each modal window that Init opens, and its return value is taken as the
        // modal result. This one checks the prefilled fields, types the password, ticks
        // save-password and clicks Connect.
        t.dialogs().onModal = [&](QObject *window) {
            auto *login = qobject_cast<TfrmMySQLLogin *>(window);
            EXPECT_NE(login, nullptr);
            // 0 equals QDialog::Rejected, so any other modal window is refused.
            if (!login)
                return 0;
            EXPECT_EQ(login->edServer()->text(), server.host);
            EXPECT_EQ(login->edPort()->text(), QString::number(server.port));
            EXPECT_EQ(login->edUser()->text(), server.user);
            QTest::keyClicks(login->edPassword(), server.password);
            login->cbDatabase()->setEditText(name);
            login->chbSavePassword()->setChecked(true);
            QTest::mouseClick(login->connectButton(), Qt::LeftButton);
            return login->result();
        };
        EXPECT_EQ(app.Init(), InitOutcome::Ready);
        EXPECT_TRUE(t.engine().UseMySQL);
        EXPECT_EQ(t.engine().QuoteChar(), "`");
        EXPECT_TRUE(t.engine().DatabaseConnected);
        // the tables of tables.ini were created on the chosen database
        auto tables = admin.query("SELECT table_name FROM information_schema.tables WHERE table_schema = '"
                                  + name + "' ORDER BY table_name");
        ASSERT_TRUE(tables.ok());
        QStringList names;
        while ((*tables)->next())
            names << (*tables)->text(0);
        EXPECT_EQ(names, QStringList({"customers", "orders"}));
        EXPECT_TRUE(t.engine().database().schema().FieldExists("orders", "customer"));
        // The login is the only modal window of the start.
        ASSERT_EQ(t.dialogs().modals.size(), 1u);
        EXPECT_EQ(t.dialogs().modals[0].windowName, "frmMySQLLogin");
        // the options dialog has no database file page on a server
        EXPECT_FALSE(app.windows().options->pages()->isTabVisible(0));
        // Closing the main window also closes the MySQL connection.
        app.windows().main->close();
        EXPECT_FALSE(t.engine().database().mysql().isOpen());
    }

    // the next start fills the dialog from what the first one saved
    test::TestEngine next;
    // Points the new engine at the first run's folder, so it reads the settings.ini the first
    // start saved, including the password that chbSavePassword asked it to keep.
    next.engine().ProjectFolder = t.folder();
    next.writeMinimalForms();
    Application app(next.engine());
    next.dialogs().onModal = [&](QObject *window) {
        auto *login = qobject_cast<TfrmMySQLLogin *>(window);
        EXPECT_EQ(login->edServer()->text(), server.host);
        EXPECT_EQ(login->edUser()->text(), server.user);
        EXPECT_EQ(login->cbDatabase()->currentText(), name);
        EXPECT_TRUE(login->chbSavePassword()->isChecked());
        EXPECT_EQ(login->edPassword()->text(), server.password);
        login->Connect();
        return login->result();
    };
    EXPECT_EQ(app.Init(), InitOutcome::Ready);
    EXPECT_TRUE(next.engine().DatabaseConnected);
}

TEST_F(MySqlLogin, CancelLeavesTheConnectionClosedAndStartUpGoesOn)
{
    // Only the DBMS is set, so the dialog opens without a host or user.
    t.writeFile("settings.ini", "[Options]\nDBMS=mysql\n");
    t.writeMinimalForms();
    Application app(t.engine());
    t.dialogs().onModal = [](QObject *window) {
        auto *login = qobject_cast<TfrmMySQLLogin *>(window);
        login->cancelButton()->click();
        return login->result();
    };
    // Init still reports Ready after a cancel; the start goes on without a database.
    EXPECT_EQ(app.Init(), InitOutcome::Ready);
    EXPECT_FALSE(t.engine().DatabaseConnected);
    EXPECT_FALSE(t.engine().database().mysql().isOpen());
}

TEST_F(MySqlLogin, DirectiveSkipsTheDialogOnlyForScriptedProjects)
{
    struct Case {
        bool scriptEnabled;
        bool directive;
        size_t dialogs;
    } cases[] = {{true, true, 0}, {false, true, 1}, {true, false, 1}};
    for (const Case &c : cases) {
        test::TestEngine e;
        e.writeFile("settings.ini", "[Options]\nDBMS=mysql\n");
        e.writeFile("forms.xml", QString("<main><frmMain ScriptEnabled=\"%1\" Directives=\"%2\"/></main>")
                                     .arg(c.scriptEnabled ? "True" : "False",
                                          c.directive ? "{$MySQL disable_connectdialog}" : "")
                                     .toUtf8());
        // until forms.xml is read at start-up, the flags it carries are set here
        e.engine().ScriptEnabled = c.scriptEnabled;
        // Mirrors that rule by hand, since the flags in forms.xml are not applied by Init in this
        // setup.
        e.engine().MySQLConnectDialogDisabled = c.scriptEnabled && c.directive;
        Application app(e.engine());
        EXPECT_EQ(app.Init(), InitOutcome::Ready);
        EXPECT_EQ(e.dialogs().modals.size(), c.dialogs) << c.scriptEnabled << c.directive;
        EXPECT_FALSE(e.engine().DatabaseConnected);
    }
}

// Esc and the window's close box leave the dialog as its Cancel button does: the connection
// that filling the database list opened is closed again.
TEST_F(MySqlLogin, EscapeAndTheCloseBoxCancelTheLogin)
{
    enum class How { Escape, CloseBox };
    for (How how : {How::Escape, How::CloseBox}) {
        TfrmMySQLLogin login(t.engine());
        fill(login, server.user, server.password, "");
        // The window must be shown and exposed for the Escape key press to reach it.
        login.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&login));
        // Filling the list opens the connection that the cancel must close again.
        ASSERT_TRUE(login.FillDatabaseList());
        ASSERT_TRUE(t.engine().database().mysql().isOpen());
        if (how == How::Escape)
            QTest::keyClick(login.edUser(), Qt::Key_Escape);
        else
            login.close(); // the window system's close request
        EXPECT_FALSE(login.isVisible());
        EXPECT_EQ(login.result(), QDialog::Rejected);
        EXPECT_FALSE(t.engine().database().mysql().isOpen())
            << (how == How::Escape ? "Esc" : "close box") << " left the connection open";
    }
}
