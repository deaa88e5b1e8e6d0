// The MySQL schema step of the start-up sequence on a real MariaDB server (label "mysql"):
// the tables at every start, foreign key checks on again afterwards, failures reported.
#include "SchemaFixtures.h"
#include "TestEngine.h"
#include "db/Database.h"
#include "startup/Application.h"

#include <QUuid>

#include "ExpectOk.h"

#include <gtest/gtest.h>

using namespace quorix;

namespace {

// Each test works in its own database, created on the server described by the environment and
// dropped afterwards. The random suffix keeps runs from colliding.
class SchemaStartupMySql : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("LANG", "en_US.UTF-8");
        server = test::MySqlServer::fromEnvironment();
        ASSERT_TRUE(server.available())
            << "QUORIX_TEST_MYSQL_PORT is not set: start scripts/mariadb.sh and export its settings";
        // Id128 gives the UUID as hex digits without braces or dashes, so the first twelve are
        // usable inside a back-quoted database name.
        name = "qx_start_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
        ASSERT_TRUE(admin.connect(login()).ok());
        ASSERT_TRUE(admin.execute("CREATE DATABASE `" + name + "` DEFAULT CHARACTER SET utf8mb4").ok());
    }
    void TearDown() override
    {
        // If SetUp stopped before the database existed, the name may be empty or the connection
        // closed, and then there is nothing to drop.
        if (!name.isEmpty() && admin.isOpen())
            EXPECT_OK(admin.execute("DROP DATABASE `" + name + "`"));
    }
    db::MySqlLogin login() const
    {
        return {server.host, server.port, server.user, server.password, {}};
    }
    // One start of the engine on a project that uses MySQL; the login dialog connects.
    void start(test::TestEngine &run, const QByteArray &tablesIni)
    {
        run.writeMinimalForms();
        run.writeFile("settings.ini", "[Options]\nDBMS=mysql\n");
        run.writeFile("tables.ini", tablesIni);
        // This replaces the login dialog. The callback connects the engine's own MySQL connection
        // and selects the test database, then returns 1 as the dialog's result.
        // CancelledLoginCreatesNothing returns 0 instead.
        run.dialogs().onModal = [&](QObject *) {
            db::MariaDbConnection &c = run.engine().database().mysql();
            EXPECT_TRUE(c.connect(login()).ok());
            EXPECT_TRUE(c.selectDatabase(name).ok());
            return 1;
        };
        Application app(run.engine());
        // Init reaches Ready on every path these tests take, including a failed statement or a
        // cancelled login, so the outcome is checked through messages and tables.
        ASSERT_EQ(app.Init(), InitOutcome::Ready);
        EXPECT_TRUE(run.engine().UseMySQL);
    }
    QString scalar(db::Connection &c, const QString &sql)
    {
        auto rs = c.query(sql);
        EXPECT_TRUE(rs.ok()) << qPrintable(rs.error());
        // If the query fails or gives no row, the helper returns a marker text, so the comparison
        // fails visibly instead of reading a missing row.
        if (!rs || !(*rs)->next())
            return QStringLiteral("<no row>");
        return (*rs)->text(0);
    }
    QString tables()
    {
        // GROUP_CONCAT over no rows is NULL, so IFNULL turns an empty database into "-". Otherwise
        // the names come comma-joined in name order.
        return scalar(admin, "SELECT IFNULL(GROUP_CONCAT(TABLE_NAME ORDER BY TABLE_NAME), '-') FROM "
                             "information_schema.TABLES WHERE TABLE_SCHEMA = '" + name + "'");
    }
    test::MySqlServer server;
    db::MariaDbConnection admin;
    QString name;
};

} // namespace

TEST_F(SchemaStartupMySql, TablesAtEveryStart)
{
    {
        test::TestEngine first;
        start(first, test::kEveryKeyKind);
        EXPECT_TRUE(first.dialogs().messages.empty());
        EXPECT_TRUE(first.engine().DatabaseConnected);
        // foreign_key_checks is a session variable, so it is read on the engine's connection, the
        // one that ran the schema statements.
        EXPECT_EQ(scalar(first.engine().database().mysql(), "SELECT @@foreign_key_checks"), "1");
        EXPECT_EQ(first.engine().database().schema().GetFieldType("orders", "photo"), "IMAGE");
    }
    EXPECT_EQ(tables(), "customers,lines,orders");
    // The admin login selected no database. It must select one before the unqualified table name
    // in the INSERT can resolve.
    ASSERT_TRUE(admin.selectDatabase(name).ok());
    ASSERT_TRUE(admin.execute("INSERT INTO customers (name) VALUES ('kept')").ok());

    // a table added to tables.ini since the last start is created; the others stay as they are
    test::TestEngine second;
    start(second, test::kEveryKeyKind + "[notes]\n^customer=customers\n_text=TEXT\n");
    EXPECT_TRUE(second.dialogs().messages.empty());
    EXPECT_EQ(tables(), "customers,lines,notes,orders");
    EXPECT_EQ(scalar(admin, "SELECT name FROM customers"), "kept");
}

TEST_F(SchemaStartupMySql, FailingStatementIsReportedAndChecksComeBack)
{
    test::TestEngine run;
    start(run, "[a]\n_x=TEXT\n[b]\n_x=TEXT\n_x=TEXT\n[c]\n_y=TEXT\n");
    ASSERT_EQ(run.dialogs().messages.size(), 1u);
    const auto &m = run.dialogs().messages[0];
    EXPECT_TRUE(m.plain);
    EXPECT_TRUE(m.text.startsWith("Exception raised with message: ")) << qPrintable(m.text);
    EXPECT_TRUE(m.text.contains("tables.ini, line 5: the key \"_x\" stands a second time in [b]"))
        << qPrintable(m.text);
    EXPECT_EQ(tables(), "a");
    // Even after the failure, checks are on again on the engine's connection and the connection
    // stays up.
    EXPECT_EQ(scalar(run.engine().database().mysql(), "SELECT @@foreign_key_checks"), "1");
    EXPECT_TRUE(run.engine().DatabaseConnected);
}

TEST_F(SchemaStartupMySql, CancelledLoginCreatesNothing)
{
    test::TestEngine run;
    run.writeMinimalForms();
    run.writeFile("settings.ini", "[Options]\nDBMS=mysql\n");
    run.writeFile("tables.ini", test::kEveryKeyKind);
    // Returning 0 is a cancelled login, so nothing connects and no table is created.
    run.dialogs().onModal = [](QObject *) { return 0; };
    Application app(run.engine());
    ASSERT_EQ(app.Init(), InitOutcome::Ready);
    EXPECT_TRUE(run.dialogs().messages.empty());
    EXPECT_FALSE(run.engine().DatabaseConnected);
    EXPECT_EQ(tables(), "-");
    // the schema is still loaded for the project's forms
    EXPECT_TRUE(run.engine().database().schema().FieldExists("orders", "title"));
}
