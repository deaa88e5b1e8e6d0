// The statements of the report actions: placeholders bound as parameters (run on a real SQLite
// database) and the query a report button builds from its search settings.
#include "actions/ReportStatement.h"
#include "actions/SqlPlaceholders.h"
#include "core/Engine.h"
#include "core/FormatSettings.h"
#include "db/Dialect.h"
#include "db/Schema.h"
#include "db/SqliteConnection.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// Tests two functions of the report actions. record::BindPlaceholders rewrites {control} and $id
// placeholders into SQL for the SQLite or MySQL dialect, with typed values as named parameters.
// actions::BuildReportStatement builds the SELECT a report button makes from its table, fields,
// filters and sort. The first test compares the rewritten text in both dialects. The second runs
// the SQLite statements on a temporary database and compares the ids selected, so any value that
// ended up in the SQL would change the result. The last builds a report query against a loaded
// schema. PrintTo lets googletest print QString in failures.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

using namespace quorix;
using record::PlaceholderValue;

namespace {

// Text values are bound as parameters. The Literal dtDay value, double quotes included, is written
// into the statement as given. edEmpty holds a null QString.
std::vector<PlaceholderValue> Values()
{
    return {
        {QStringLiteral("edName"), QStringLiteral("O'Brien"), PlaceholderValue::Kind::Text},
        {QStringLiteral("edHostile"), QStringLiteral("1 OR 1=1"), PlaceholderValue::Kind::Text},
        {QStringLiteral("edNumber"), QStringLiteral(" 2 "), PlaceholderValue::Kind::Text},
        {QStringLiteral("edEmpty"), QString(), PlaceholderValue::Kind::Text},
        {QStringLiteral("dtDay"), QStringLiteral("\"2024-03-01 00:00:00.000\""), PlaceholderValue::Kind::Literal},
    };
}

} // namespace

TEST(BoundPlaceholders, StatementsOfBothDialects)
{
    struct Case {
        const char *sql;
        int id;
        const char *sqlite;
        const char *mysql;
        int parameters;
    };
    // Control names match without regard to case ({EDNAME}, $ID). Quotes around a placeholder are
    // absorbed into the parameter. For LIKE, SQLite joins the wildcards with || and MySQL uses
    // CONCAT. Placeholders inside string literals or after -- stay as they are, while $id is
    // replaced even inside quotes. In the last case the two dialects differ, and its parameter
    // count (-1) is not checked.
    const Case cases[] = {
        {"SELECT * FROM t WHERE id={edNumber}", -1, "SELECT * FROM t WHERE id=:qxp1", "SELECT * FROM t WHERE id=:qxp1", 1},
        {"SELECT * FROM t WHERE name LIKE '%{EDNAME}%'", -1, "SELECT * FROM t WHERE name LIKE ('%' || :qxp1 || '%')",
         "SELECT * FROM t WHERE name LIKE CONCAT('%', :qxp1, '%')", 1},
        {"SELECT * FROM t WHERE name = '{edName}'", -1, "SELECT * FROM t WHERE name = :qxp1", "SELECT * FROM t WHERE name = :qxp1", 1},
        {"SELECT 'it''s {unknown}', $ID", 7, "SELECT 'it''s {unknown}', 7", "SELECT 'it''s {unknown}', 7", 0},
        {"SELECT * FROM t -- {edName}\nWHERE x='$id'", 3, "SELECT * FROM t -- {edName}\nWHERE x='3'", "SELECT * FROM t -- {edName}\nWHERE x='3'", 0},
        {"SELECT \"{edName}\" FROM t", -1, "SELECT \"O'Brien\" FROM t", "SELECT :qxp1 FROM t", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        const auto lite = record::BindPlaceholders(QString::fromUtf8(c.sql), Values(), c.id, db::Dialect::sqlite());
        const auto my = record::BindPlaceholders(QString::fromUtf8(c.sql), Values(), c.id, db::Dialect::mysql());
        EXPECT_EQ(lite.sql, QString::fromUtf8(c.sqlite));
        EXPECT_EQ(my.sql, QString::fromUtf8(c.mysql));
        if (c.parameters >= 0) {
            EXPECT_EQ(int(lite.parameters.size()), c.parameters);
        }
    }
}

TEST(BoundPlaceholders, TypedValuesNeverBecomeSql)
{
    QTemporaryDir dir;
    db::SqliteConnection db;
    ASSERT_TRUE(db.open(dir.filePath(QStringLiteral("t.db"))).ok());
    ASSERT_TRUE(db.execute(QStringLiteral("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, day TEXT);"
                                          "INSERT INTO t VALUES(1,'O''Brien','2024-03-01 00:00:00.000'),"
                                          "(2,'Smith',NULL),(3,'Brien',NULL)")).ok());
    struct Case {
        const char *sql;
        int id;
        QStringList ids; // the ids the statement selects
    };
    // The padded " 2 " selects id 2. 1 OR 1=1 is one value and matches nothing. O'Brien or id 3
    // gives 1 and 3. The literal day selects row 1, and a null edEmpty satisfies IS NULL for all
    // three rows.
    const Case cases[] = {
        {"SELECT id FROM t WHERE id={edNumber}", -1, {"2"}},
        {"SELECT id FROM t WHERE id={edHostile} ORDER BY id", -1, {}},
        {"SELECT id FROM t WHERE name LIKE '%{edName}%'", -1, {"1"}},
        {"SELECT id FROM t WHERE name LIKE '%{edHostile}%'", -1, {}},
        {"SELECT id FROM t WHERE name = '{edName}' OR id = $id ORDER BY id", 3, {"1", "3"}},
        {"SELECT id FROM t WHERE day = {dtDay}", -1, {"1"}},
        {"SELECT id FROM t WHERE {edEmpty} IS NULL ORDER BY id", -1, {"1", "2", "3"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        const auto bound = record::BindPlaceholders(QString::fromUtf8(c.sql), Values(), c.id, db::Dialect::sqlite());
        auto rows = db.query(bound.sql, bound.parameters);
        ASSERT_TRUE(rows.ok()) << rows.error().toStdString();
        QStringList ids;
        while ((*rows)->next())
            ids << (*rows)->text(0);
        EXPECT_EQ(ids, c.ids);
    }
}

TEST(ReportQuery, ColumnsConditionsAndOrderAsTheReportButtonBuildsThem)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("tables.ini"));
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[items]\n-name=TEXT\n_price=REAL\n_active=BOOLEAN\n_added=DATE\n>id_kinds=kinds\n"
                "[kinds]\nisdictionary=1\n-name=TEXT\n");
    }
    Engine engine;
    db::Schema schema(engine);
    ASSERT_TRUE(schema.LoadSchema(ini).ok());
    FormatSettings format = FormatSettings::invariant();
    format.ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    format.DateSeparator = u'.';

    actions::ReportQuery reportQuery;
    reportQuery.generalTable = QStringLiteral("items");
    // kinds.name is outside the general table, so the statement joins kinds through the
    // items.id_kinds foreign key.
    reportQuery.listFields = QStringLiteral("items.name,items.active,items.added,kinds.name");
    reportQuery.sortField = QStringLiteral("items.name");
    actions::FilterEntry edit;
    edit.kind = actions::FilterKind::Edit;
    edit.table = QStringLiteral("items");
    edit.field = QStringLiteral("price");
    edit.text = QStringLiteral("1,5"); // as typed: compared with LIKE, never converted
    reportQuery.filters.push_back(edit);
    actions::FilterEntry combo;
    combo.kind = actions::FilterKind::ComboBox;
    combo.field = QStringLiteral("name");
    combo.dictionaryTable = QStringLiteral("kinds");
    combo.foreignKey = QStringLiteral("items.id_kinds");
    combo.multiSelect = true; // a multiple choice gives no condition
    combo.checkedIds = {1, 2};
    reportQuery.filters.push_back(combo);

    const auto lite = actions::BuildReportStatement(reportQuery, schema, db::Dialect::sqlite(), format);
    // Booleans become Yes/No through a CASE expression. The DATE column is formatted with
    // strftime, where dd.mm.yyyy becomes %d.%m.%Y. The multiple-choice combo adds no condition.
    EXPECT_EQ(lite.sql,
              QStringLiteral("SELECT DISTINCT \"items\".\"name\",(case when \"items\".\"active\" = 1 then 'Yes' "
                             "when \"items\".\"active\" = 0 then 'No' end) AS \"active\","
                             "strftime('%d.%m.%Y',\"items\".\"added\") AS \"added\",\"kinds\".\"name\" FROM \"items\" "
                             "LEFT OUTER JOIN \"kinds\" ON \"items\".\"id_kinds\"=\"kinds\".id "
                             "WHERE \"items\".\"price\" LIKE '1,5' ORDER BY \"items\".\"name\" ASC"));
    EXPECT_FALSE(lite.sql.contains(QLatin1String("LIMIT")));

    // The current record when the button's table is its parent table; a refused number.
    reportQuery.filters[0].filter = QStringLiteral(">");
    reportQuery.filters[0].text = QStringLiteral("abc");
    // Because the parent table matches the general table, the condition becomes the current
    // record's id, 5.
    reportQuery.parentTable = QStringLiteral("items");
    reportQuery.generalTableId = 5;
    reportQuery.sortAsc = false;
    const auto my = actions::BuildReportStatement(reportQuery, schema, db::Dialect::mysql(), format);
    // MySQL formats the date with DATE_FORMAT and quotes names with backticks.
    EXPECT_TRUE(my.sql.contains(QLatin1String("DATE_FORMAT(`items`.`added`,'%d.%m.%Y') AS `added`"))) << my.sql.toStdString();
    EXPECT_TRUE(my.sql.endsWith(QLatin1String(" WHERE `items`.id = 5 ORDER BY `items`.`name` DESC"))) << my.sql.toStdString();
    ASSERT_EQ(my.effects.size(), 1u);
    EXPECT_EQ(my.effects[0].text, QStringLiteral("abc"));
}
