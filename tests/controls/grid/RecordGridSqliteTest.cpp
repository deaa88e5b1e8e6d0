// Record grid inserts, updates and deletes on a real SQLite file.
#include "GridTestSupport.h"

#include "db/Database.h"

#include <gtest/gtest.h>

using namespace quorix;

// The fixture of the shared cases (this file's own; the cases run once per database system).
class GridDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        const Status s = db().OpenSqlite(te.folder() + QStringLiteral("sqlite.db"));
        ASSERT_TRUE(s.ok()) << qPrintable(s.error());
    }
    db::Database &db() { return te.engine().database(); }
    QString q(const QString &name) { return db().dialect().quote(name); }
    void exec(const QString &sql)
    {
        const Status s = db().active().execute(sql);
        ASSERT_TRUE(s.ok()) << qPrintable(s.error()) << " " << qPrintable(sql);
    }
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
        exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, qty INTEGER,"
                            " day DATETIME, flag INTEGER, price REAL, record_count INTEGER)"));
    }
    test::TestEngine te;
};

#include "RecordGridWriteCases.inc"
