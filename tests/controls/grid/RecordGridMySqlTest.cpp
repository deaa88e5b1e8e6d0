// Record grid inserts, updates and deletes on a real MariaDB server (label "mysql").
#include "GridTestSupport.h"

#include "db/Database.h"

#include <QUuid>

#include "ExpectOk.h"

#include <gtest/gtest.h>

using namespace quorix;

// The fixture of the shared cases (this file's own; the cases run once per database system).
class GridDb : public ::testing::Test {
protected:
    // Each test gets its own database named with a random 12-character suffix, so runs sharing one
    // server do not collide. A missing server fails the test instead of skipping it.
    void SetUp() override
    {
        const test::MySqlServer server = test::MySqlServer::fromEnvironment();
        ASSERT_TRUE(server.available())
            << "QUORIX_TEST_MYSQL_PORT is not set: start scripts/mariadb.sh and export its settings";
        te.engine().UseMySQL = true;
        const Status s = db().mysql().connect({server.host, server.port, server.user, server.password, {}});
        ASSERT_TRUE(s.ok()) << qPrintable(s.error());
        name = "qx_grid_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
        exec("CREATE DATABASE `" + name + "` DEFAULT CHARACTER SET utf8mb4");
        ASSERT_TRUE(db().mysql().selectDatabase(name).ok());
    }
    void TearDown() override
    {
        // Drops the database only once SetUp has named it and while the connection is still open.
        if (!name.isEmpty() && db().mysql().isOpen())
            EXPECT_OK(db().mysql().execute("DROP DATABASE `" + name + "`"));
    }
    db::Database &db() { return te.engine().database(); }
    QString q(const QString &n) { return db().dialect().quote(n); }
    void exec(const QString &sql)
    {
        const Status s = db().active().execute(sql);
        ASSERT_TRUE(s.ok()) << qPrintable(s.error()) << " " << qPrintable(sql);
    }
    // Returns the first column of the first row as text, with "<no row>" and "<null>" as markers,
    // so every outcome compares as a string.
    QString scalar(const QString &sql)
    {
        auto rs = db().active().query(sql);
        EXPECT_TRUE(rs.ok()) << qPrintable(rs.error());
        if (!rs || !(*rs)->next())
            return QStringLiteral("<no row>");
        return (*rs)->isNull(0) ? QStringLiteral("<null>") : (*rs)->text(0);
    }
    void createTable()
    {
        // Uses the same columns as the SQLite fixture's table, so the shared cases run unchanged
        // on both systems.
        exec(QStringLiteral("CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, name TEXT, qty INT,"
                            " day DATETIME, flag INT, price DOUBLE, record_count INT) ENGINE=InnoDB"));
    }
    test::TestEngine te;
    QString name;
};

#include "RecordGridWriteCases.inc"
