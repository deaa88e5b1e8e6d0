// A test engine with a real database of either dialect: a fresh SQLite file, or a database of
// its own on the test MariaDB server (created in SetUp, dropped in TearDown). The parameter
// says which: true for MariaDB. Without the server's settings a MariaDB test fails.
#pragma once

#include "QtPrinters.h"
#include "TestEngine.h"
#include "db/Database.h"
#include "db/TableCreation.h"

#include <QUuid>

#include "ExpectOk.h"

#include <gtest/gtest.h>

namespace quorix::test {

// The tables every database test of the control values starts with.
inline const QByteArray kValuesTablesIni = "[customers]\n"
                                           "isdictionary=1\n"
                                           "-name=TEXT\n"
                                           "[people]\n"
                                           "-name=TEXT\n"
                                           "_photo=IMAGE\n"
                                           "_contract=FILE\n";

class DatabaseTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        t.engine().UseMySQL = GetParam();
        t.writeFile(QStringLiteral("tables.ini"), kValuesTablesIni);
        if (GetParam()) {
            const MySqlServer server = MySqlServer::fromEnvironment();
            ASSERT_TRUE(server.available())
                << "QUORIX_TEST_MYSQL_PORT is not set: start scripts/mariadb.sh and export its settings";
            const db::MySqlLogin login{server.host, server.port, server.user, server.password, {}};
            const Status connected = db().mysql().connect(login);
            ASSERT_TRUE(connected.ok()) << qPrintable(connected.error());
            m_mysqlDatabase = QStringLiteral("qx_values_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
            ASSERT_TRUE(db().mysql().execute("CREATE DATABASE `" + m_mysqlDatabase + "` DEFAULT CHARACTER SET utf8mb4").ok());
            ASSERT_TRUE(db().mysql().selectDatabase(m_mysqlDatabase).ok());
        } else {
            t.engine().DatabaseFile = t.folder() + QStringLiteral("sqlite.db");
            const Status opened = db().OpenSqlite(t.engine().DatabaseFile);
            ASSERT_TRUE(opened.ok()) << qPrintable(opened.error());
        }
        const QString tablesIni = t.folder() + QStringLiteral("tables.ini");
        const Status created = db::CreateTables(db().active(), tablesIni);
        ASSERT_TRUE(created.ok()) << qPrintable(created.error());
        ASSERT_TRUE(db().schema().LoadSchema(tablesIni).ok());
    }
    void TearDown() override
    {
        if (!m_mysqlDatabase.isEmpty() && db().mysql().isOpen())
            EXPECT_OK(db().mysql().execute("DROP DATABASE `" + m_mysqlDatabase + "`"));
    }

    bool mysql() const { return GetParam(); }
    db::Database &db() { return t.engine().database(); }
    // Runs statements that must succeed.
    void exec(const QString &sql, const db::SqlParameters &params = {})
    {
        const Status s = db().active().execute(sql, params);
        ASSERT_TRUE(s.ok()) << qPrintable(s.error()) << "\n" << qPrintable(sql);
    }
    // The first column of the first row, as raw bytes; "<null>" or "<no row>" otherwise.
    QByteArray scalar(const QString &sql)
    {
        auto rs = db().active().query(sql);
        EXPECT_TRUE(rs.ok()) << qPrintable(rs.error());
        if (!rs || !(*rs)->next())
            return "<no row>";
        return (*rs)->isNull(0) ? QByteArray("<null>") : (*rs)->bytes(0);
    }

    TestEngine t;

private:
    QString m_mysqlDatabase;
};

inline std::string DialectName(const ::testing::TestParamInfo<bool> &info)
{
    return info.param ? "MySQL" : "SQLite";
}

} // namespace quorix::test
