// A project for the search tests: the tables of tests/fixtures/actions/tables.ini with a few
// rows, on SQLite or on MariaDB, a form holding a result grid, and helpers to read the grid.
#pragma once

#include "TestEngine.h"
#include "actions/GridSearch.h"
#include "controls/TdbStringGridEx.h"
#include "db/Database.h"
#include "db/TableCreation.h"
#include "forms/TAForm.h"

#include <QFile>
#include <QStringList>
#include <QUuid>

#include "ExpectOk.h"

#include <gtest/gtest.h>

#include <memory>

namespace quorix::test {

class SearchFixture : public ::testing::Test {
protected:
    // Opens the database of the dialect, creates the tables and rows, loads the schema.
    void openProject(bool mysql)
    {
        // The fixture schema is copied into the test folder, because table creation and schema
        // loading below read it from there.
        QFile ini(QStringLiteral(QUORIX_ACTIONS_FIXTURES "/tables.ini"));
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        env.writeFile(QStringLiteral("tables.ini"), ini.readAll());
        Engine &e = env.engine();
        // The dialect flag is set before connecting so that the engine builds statements for the
        // database in use.
        e.UseMySQL = mysql;
        if (mysql) {
            const MySqlServer server = MySqlServer::fromEnvironment();
            // The MySQL tests fail here, rather than skip, when no server settings are exported.
            ASSERT_TRUE(server.available())
                << "QUORIX_TEST_MYSQL_PORT is not set: start scripts/mariadb.sh and export its settings";
            db::MariaDbConnection &my = e.database().mysql();
            const Status s = my.connect(db::MySqlLogin{server.host, server.port, server.user,
                                                       server.password, {}});
            ASSERT_TRUE(s.ok()) << qPrintable(s.error());
            // A random suffix of twelve hex digits from a UUID gives each test its own database,
            // so runs sharing one server don't collide.
            mysqlName = QStringLiteral("qx_search_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
            ASSERT_TRUE(my.execute(QStringLiteral("CREATE DATABASE `") + mysqlName
                                   + QStringLiteral("` DEFAULT CHARACTER SET utf8mb4")).ok());
            ASSERT_TRUE(my.selectDatabase(mysqlName).ok());
        } else {
            const Status s = e.database().OpenSqlite(env.folder() + QStringLiteral("sqlite.db"));
            ASSERT_TRUE(s.ok()) << qPrintable(s.error());
        }
        // Tables are created on the active connection, which is the one just opened for the chosen
        // dialect.
        const Status created = db::CreateTables(e.database().active(), env.folder() + QStringLiteral("tables.ini"));
        ASSERT_TRUE(created.ok()) << qPrintable(created.error());
        // The schema is loaded from the same file, so the statement builder knows the field types,
        // joins and calculated fields of the created tables.
        ASSERT_TRUE(e.database().schema().LoadSchema(env.folder() + QStringLiteral("tables.ini")).ok());
        // RunAutoExecuteSearches looks at this flag before it searches.
        e.DatabaseConnected = true;
        // The doubled quote stores "O'Hara deal"; order 3 holds NULL in every optional field, and
        // items i1 and i2 belong to order 1 while i3 belongs to order 2.
        const char *rows[] = {
            "INSERT INTO clients (id, name, city) VALUES (1, 'Alpha', 'Oslo'), (2, 'Beta', 'Rome'), (3, 'Gamma', 'Kyiv')",
            "INSERT INTO orders (id, title, price, paid, day, stamp, qty, weight, id_clients) VALUES "
            "(1, 'O''Hara deal', 1234.5, 1, '2017-03-01 00:00:00.000', '2017-05-06 00:00:00.000', 5, 1.5, 2), "
            "(2, 'Plain', 10, 0, '2017-03-31 00:00:00.000', '2017-05-06 09:15:00.000', 7, 20, 1), "
            "(3, 'Other', NULL, NULL, '2017-04-01 00:00:00.000', '2017-05-07 00:00:00.000', NULL, NULL, NULL)",
            "INSERT INTO items (id, label, id_orders, amount) VALUES (1, 'i1', 1, 2), (2, 'i2', 1, 0), (3, 'i3', 2, 1)",
        };
        for (const char *sql : rows) {
            const Status s = e.database().active().execute(QString::fromUtf8(sql));
            ASSERT_TRUE(s.ok()) << sql << ": " << qPrintable(s.error());
        }
        // The form owns the grid through the Qt parent, so the raw grid pointer is valid until the
        // form is reset.
        form = std::make_unique<TAForm>();
        form->setObjectName(QStringLiteral("frmSearch"));
        grid = new TdbStringGridEx(form.get());
        grid->setObjectName(QStringLiteral("grdOrders"));
        search = std::make_unique<actions::GridSearch>(e);
        // Every grid whose fill ends is recorded by object name into changed, in order.
        search->setGridChanged([this](QObject *g) { changed.append(g->objectName()); });
    }

    void TearDown() override
    {
        // The form and its grid are destroyed first; a database is dropped only when openProject
        // created one on MySQL.
        form.reset();
        if (!mysqlName.isEmpty())
            EXPECT_OK(env.engine().database().mysql().execute(QStringLiteral("DROP DATABASE `") + mysqlName + QLatin1Char('`')));
    }

    // Search settings through the grid's published properties.
    void setSearch(const QString &table, const QString &fields, const QString &controls = {})
    {
        // Each call sets the table, the listed fields and the filter controls.
        actions::SetGridSetting(grid, "dbGeneralTable", table);
        actions::SetGridSetting(grid, "dbListFields", fields);
        actions::SetGridSetting(grid, "dbListControls", controls);
        // The parent id is reset to -1 on every call, so no parent link holds unless a test sets
        // one afterwards.
        actions::SetGridSetting(grid, "dbParentTableId", -1);
    }

    // The shown texts of a column, row by row.
    QStringList columnTexts(int column) const
    {
        QStringList out;
        // cellText takes the column first, then the row.
        for (int r = 0; r < grid->rowCount(); ++r)
            out.append(grid->cellText(column, r));
        return out;
    }

    TestEngine env;
    // The MySQL database name stays empty for SQLite, which tells TearDown there is nothing to
    // drop.
    QString mysqlName;
    std::unique_ptr<TAForm> form;
    TdbStringGridEx *grid = nullptr;
    std::unique_ptr<actions::GridSearch> search;
    QStringList changed; // grids whose fill ended, in order
};

} // namespace quorix::test
