// The statement texts of the record actions built from plain data: save columns and values,
// INSERT and UPDATE, the picker adjustment, the linked-file copy rule, the free-SQL
// placeholders, the dictionary list queries and the show-record statement.

#include "actions/DictionaryQuery.h"
#include "actions/LinkedFileCopy.h"
#include "actions/RecordStatement.h"
#include "actions/ShowRecordQuery.h"
#include "actions/SqlPlaceholders.h"
#include "TestEngine.h"
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Schema.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include "ExpectOk.h"

#include <gtest/gtest.h>

#include <ostream>

// Failures show texts as texts.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace quorix::record {
namespace {

const db::Dialect &lite = db::Dialect::sqlite();
const db::Dialect &my = db::Dialect::mysql();

// Every case is run through both dialects, because they disagree on how a text literal escapes
// backslashes and double quotes.
TEST(EditLiteral, FollowsTheColumnType)
{
    // Each case holds the edited text, the number already parsed from it, the column's type word,
    // and the literal expected for SQLite and for MySQL.
    struct Case {
        const char *text;
        double number;
        const char *type;
        const char *sqlite;
        const char *mysql;
    };
    // An empty text gives NULL for any type. An INTEGER column truncates the number toward zero,
    // so 3.9 gives 3, -3.9 gives -3 and -0.5 gives 0. REAL and CURRENCY use the parsed number
    // rather than the text, so "1 234,50" becomes 1234.5. TEXT doubles single quotes in both
    // dialects, and only MySQL also backslash-escapes backslashes and double quotes. An integer
    // column uses the number 0 passed with "x".
    const Case cases[] = {
        {"", 0, "TEXT", "NULL", "NULL"},
        {"", 0, "INTEGER", "NULL", "NULL"},
        {"3.9", 3.9, "INTEGER", "3", "3"},
        {"-3.9", -3.9, "INTEGER", "-3", "-3"},
        {"-0.5", -0.5, "INTEGER", "0", "0"},
        {"2,5", 2.5, "REAL", "2.5", "2.5"},
        {"1 234,50", 1234.5, "CURRENCY", "1234.5", "1234.5"},
        {"O'Brien", 0, "TEXT", "'O''Brien'", "'O''Brien'"},
        {"a\\b \"c\"", 0, "TEXT", "'a\\b \"c\"'", "'a\\\\b \\\"c\\\"'"},
        {"12", 12, "", "'12'", "'12'"}, // a column the schema does not know is text
        {"x", 0, "integer", "0", "0"},  // type words in any case
    };
    for (const Case &c : cases) {
        // Labels any failure with the input text so a broken case can be told apart inside the
        // loop.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EditLiteral(QString::fromUtf8(c.text), c.number, QLatin1String(c.type), lite),
                  QLatin1String(c.sqlite));
        EXPECT_EQ(EditLiteral(QString::fromUtf8(c.text), c.number, QLatin1String(c.type), my),
                  QLatin1String(c.mysql));
    }
}

TEST(SaveStatements, InsertAndUpdateOfEveryColumnKind)
{
    // Combo and grid columns turn -1 into NULL, and an empty counter does the same. "orders"
    // becomes id_orders, while "lines.id_order2" keeps only the part after the dot, which already
    // starts with id_. Both counter columns write record_count.
    const std::vector<SaveColumn> columns = {
        FieldColumn(QStringLiteral("name"), QStringLiteral("'Ann'"), lite),
        ComboColumn(QStringLiteral("id_cities"), -1, lite),
        ComboColumn(QStringLiteral("id_groups"), 7, lite),
        GridColumn(QStringLiteral("orders"), 12),
        GridColumn(QStringLiteral("lines.id_order2"), -1),
        CounterColumn(QStringLiteral("1001")),
        CounterColumn(QString()),
    };
    // Columns appear in the order given, and the duplicate record_count is written twice, since
    // nothing removes repeats. Field columns bring their literal already built, so 'Ann' is not
    // quoted again.
    EXPECT_EQ(InsertStatement(QStringLiteral("contacts"), columns, QString(), -1, lite).value(),
              QStringLiteral("INSERT INTO \"contacts\" (\"name\",\"id_cities\",id_groups,id_orders,"
                             "id_order2,record_count,record_count) VALUES "
                             "('Ann',NULL,7,12,NULL,1001,NULL);"));
    // The same columns become SET pairs, and the record id, here 5, goes into the closing WHERE id
    // = clause.
    EXPECT_EQ(UpdateStatement(QStringLiteral("contacts"), columns, 5, lite),
              QStringLiteral("UPDATE \"contacts\" SET \"name\"='Ann',id_cities=NULL,id_groups=7,"
                             "id_orders=12,id_order2=NULL,record_count=1001,record_count=NULL "
                             "WHERE id = 5"));
    // A parent key name and id add that column after the given ones, here id_orders with 5, and
    // MySQL quotes the table and field with backticks.
    EXPECT_EQ(InsertStatement(QStringLiteral("lines"), {FieldColumn(QStringLiteral("qty"), QStringLiteral("2"), my)},
                              QStringLiteral("id_orders"), 5, my)
                  .value(),
              QStringLiteral("INSERT INTO `lines` (`qty`,id_orders) VALUES (2,5);"));
}

TEST(SaveStatements, NothingToWrite)
{
    // With no columns there is no insert, even when a parent key and id are given.
    EXPECT_FALSE(InsertStatement(QStringLiteral("t"), {}, QStringLiteral("id_p"), 5, lite).has_value());
    // An update with no columns comes back as an empty string rather than a statement without SET
    // pairs.
    EXPECT_TRUE(UpdateStatement(QStringLiteral("t"), {}, 5, lite).isEmpty());
}

TEST(PickerAdjustment, DateTimeAndCalendar)
{
    // The value has both a date and a time part, so each case shows which part survives.
    const QDateTime value(QDate(2024, 5, 17), QTime(14, 35, 20));
    // A PickerInput is given positionally: the picked value, a flag that only the time-picker
    // cases set, an optional calendar date, the column type and the picker kind.
    struct Case {
        const char *title;
        PickerInput input;
        QDateTime expected;
    };
    // A DATE column cuts 14:35:20 to midnight. The month-year kind also moves the 17th to the 1st,
    // but only on a DATE column. A TIME column keeps the time on DayZero(). A time picker with a
    // calendar date takes that date, 2023-01-02, with the picked time, while a date picker ignores
    // the calendar.
    const Case cases[] = {
        {"datetime column keeps all", {value, false, {}, "DATETIME", "dtkDate"}, value},
        {"date column cut to the day", {value, false, {}, "DATE", "dtkDate"},
         QDateTime(QDate(2024, 5, 17), QTime(0, 0))},
        {"month-year first day", {value, false, {}, "DATE", "dtkMonthYear"},
         QDateTime(QDate(2024, 5, 1), QTime(0, 0))},
        {"month-year on a datetime column stays", {value, false, {}, "DATETIME", "dtkMonthYear"}, value},
        {"time column keeps the time on day zero", {value, true, {}, "TIME", "dtkTime"},
         QDateTime(DayZero(), QTime(14, 35, 20))},
        {"time picker takes the calendar's day", {value, true, QDate(2023, 1, 2), "DATETIME", "dtkTime"},
         QDateTime(QDate(2023, 1, 2), QTime(14, 35, 20))},
        {"date picker ignores the calendar", {value, false, QDate(2023, 1, 2), "DATETIME", "dtkDate"}, value},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(AdjustPickerValue(c.input), c.expected);
    }
}

TEST(LinkedCopy, PlansPerFolderForm)
{
    struct Case {
        const char *copyTo;
        // An empty destination means the case expects no plan at all.
        const char *destination; // empty: no copy
        const char *stored;
    };
    const QString source = QStringLiteral("/home/u/pics/photo.jpg");
    // Relative copy folders are placed under this database file's folder, /data/db.
    const QString database = QStringLiteral("/data/db/sqlite.db");
    // A relative folder lands under /data/db and is stored as \img\, whether or not it starts with
    // a backslash or ends with one. A lone slash or backslash means the database folder itself,
    // stored as a single backslash. An absolute path or a share is stored in its own separator
    // style with a trailing separator, while the destination of a backslash share uses forward
    // slashes. "C:\pics", "x" and an empty folder give no plan.
    const Case cases[] = {
        {"img", "/data/db/img/photo.jpg", "\\img\\"},
        {"\\img", "/data/db/img/photo.jpg", "\\img\\"},
        {"\\img\\sub\\", "/data/db/img/sub/photo.jpg", "\\img\\sub\\"},
        {"\\", "/data/db/photo.jpg", "\\"},
        {"/", "/data/db/photo.jpg", "\\"},
        {"/srv/pics", "/srv/pics/photo.jpg", "/srv/pics/"},
        {"//server/share", "//server/share/photo.jpg", "//server/share/"},
        {"\\\\server\\share", "//server/share/photo.jpg", "\\\\server\\share\\"},
        {"C:\\pics", "", ""},
        {"x", "", ""},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.copyTo);
        const auto plan = PlanLinkedCopy(source, QString::fromUtf8(c.copyTo), database);
        // Wrapping the C string lets an empty destination be tested for as "no copy expected".
        if (QByteArray(c.destination).isEmpty()) {
            EXPECT_FALSE(plan.has_value());
            continue;
        }
        // ASSERT ends the test before an empty plan is dereferenced.
        ASSERT_TRUE(plan.has_value());
        EXPECT_EQ(plan->destination, QString::fromUtf8(c.destination));
        EXPECT_EQ(plan->storedFolder, QString::fromUtf8(c.stored));
    }
    // A source written with backslashes gives its name part too.
    EXPECT_EQ(PlanLinkedCopy(QStringLiteral("C:\\pics\\a.png"), QStringLiteral("img"), database)->destination,
              QStringLiteral("/data/db/img/a.png"));
}

TEST(LinkedCopy, FreeNameNumbersBeforeTheExtension)
{
    // Both photo.jpg and photo(1).jpg are taken, so the counter must climb to 2. The entry notes
    // has no extension.
    QSet<QString> taken{QStringLiteral("/d/photo.jpg"), QStringLiteral("/d/photo(1).jpg"),
                        QStringLiteral("/d/notes")};
    // The existence test is passed in, so this test touches no files.
    const auto exists = [&](const QString &f) { return taken.contains(f); };
    // A free name comes back unchanged. Otherwise the number in parentheses goes before the
    // extension, or at the end of a name without one.
    EXPECT_EQ(FreeFileName(QStringLiteral("/d/new.jpg"), exists), QStringLiteral("/d/new.jpg"));
    EXPECT_EQ(FreeFileName(QStringLiteral("/d/photo.jpg"), exists), QStringLiteral("/d/photo(2).jpg"));
    EXPECT_EQ(FreeFileName(QStringLiteral("/d/notes"), exists), QStringLiteral("/d/notes(1)"));
}

TEST(LinkedCopy, CopiesBesideTheDatabaseWithAFreeName)
{
    // Real files live in a temporary folder that QTemporaryDir removes when it goes out of scope.
    QTemporaryDir dir;
    const QString root = dir.path() + QLatin1Char('/');
    QDir().mkpath(root + QStringLiteral("pics"));
    QFile src(root + QStringLiteral("pics/photo.jpg"));
    ASSERT_TRUE(src.open(QIODevice::WriteOnly));
    src.write("picture bytes");
    src.close();
    // The database file is never created. Only its folder, root/db, matters, and the copy creates
    // db/img beneath it.
    const QString database = root + QStringLiteral("db/sqlite.db");

    // The first copy keeps the name and returns the stored path in backslash form. The second
    // finds photo.jpg taken and gets photo(1).jpg, so these two calls depend on their order.
    EXPECT_EQ(CopyLinkedFile(src.fileName(), QStringLiteral("img"), database).value_or(QString()),
              QStringLiteral("\\img\\photo.jpg"));
    EXPECT_EQ(CopyLinkedFile(src.fileName(), QStringLiteral("img"), database).value_or(QString()),
              QStringLiteral("\\img\\photo(1).jpg"));
    // Reading the second copy back checks that its bytes were written, not just its name planned.
    QFile copied(root + QStringLiteral("db/img/photo(1).jpg"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("picture bytes"));
    // A missing source copies nothing.
    EXPECT_FALSE(CopyLinkedFile(root + QStringLiteral("none.jpg"), QStringLiteral("img"), database));
}

TEST(Placeholders, ValuesByContext)
{
    using Kind = PlaceholderValue::Kind;
    // Text values are escaped according to where they land and may be refused. Literal values go
    // in exactly as given. edTrick holds placeholder syntax to show that filled-in values are not
    // expanded again.
    const std::vector<PlaceholderValue> values = {
        {QStringLiteral("Edit1"), QStringLiteral("O'Brien \\ \"x\""), Kind::Text},
        {QStringLiteral("edNum"), QStringLiteral(" 42.5 "), Kind::Text},
        {QStringLiteral("cbCity"), QStringLiteral("-1"), Kind::Literal},
        {QStringLiteral("dtDay"), QStringLiteral("'2024-05-01'"), Kind::Literal},
        {QStringLiteral("edNull"), QStringLiteral("null"), Kind::Text},
        {QStringLiteral("edTrick"), QStringLiteral("{edNum} $id"), Kind::Text},
    };
    struct Case {
        const char *title;
        const char *sql;
        int id;
        const char *sqlite;
        const char *mysql;
    };
    const Case cases[] = {
        {"quoted text escaped, lower-case placeholder, $id",
         "UPDATE t SET name='{edit1}' WHERE id=$ID", 5,
         "UPDATE t SET name='O''Brien \\ \"x\"' WHERE id=5",
         "UPDATE t SET name='O''Brien \\\\ \\\"x\\\"' WHERE id=5"},
        {"number and literals outside quotes",
         "SELECT * FROM t WHERE n={edNum} AND c={cbCity} AND d={dtDay} AND e={edNull}", -1,
         "SELECT * FROM t WHERE n=42.5 AND c=-1 AND d='2024-05-01' AND e=null",
         "SELECT * FROM t WHERE n=42.5 AND c=-1 AND d='2024-05-01' AND e=null"},
        {"$id stays without an id", "DELETE FROM t WHERE id=$id", -1,
         "DELETE FROM t WHERE id=$id", "DELETE FROM t WHERE id=$id"},
        {"a value is never read again", "SELECT '{edTrick}'", 9, "SELECT '{edNum} $id'",
         "SELECT '{edNum} $id'"},
        {"unknown names stay", "SELECT '{nothing}' {x", -1, "SELECT '{nothing}' {x",
         "SELECT '{nothing}' {x"},
        {"double quotes", "SELECT \"{Edit1}\"", -1, "SELECT \"O'Brien \\ \"\"x\"\"\"",
         "SELECT \"O\\'Brien \\\\ \\\"x\\\"\""},
        {"a quote inside a literal does not end it", "SELECT 'it''s {edNum}', {edNum}", -1,
         "SELECT 'it''s  42.5 ', 42.5", "SELECT 'it''s  42.5 ', 42.5"},
        {"comments are left alone", "SELECT 1 -- {Edit1}\n, {edNum} /* ' {Edit1} */", -1,
         "SELECT 1 -- {Edit1}\n, 42.5 /* ' {Edit1} */", "SELECT 1 -- {Edit1}\n, 42.5 /* ' {Edit1} */"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        // The same SQL and values go through both dialects, and ASSERT_OK stops the case on an
        // error before either result is dereferenced.
        const auto sqlite = FillPlaceholders(QString::fromUtf8(c.sql), values, c.id, lite);
        const auto mysql = FillPlaceholders(QString::fromUtf8(c.sql), values, c.id, my);
        ASSERT_OK(sqlite);
        ASSERT_OK(mysql);
        EXPECT_EQ(*sqlite, QString::fromUtf8(c.sqlite));
        EXPECT_EQ(*mysql, QString::fromUtf8(c.mysql));
    }
}

TEST(Placeholders, TextOutsideQuotesStops)
{
    // edName does not read as a number, and edEmpty is an empty text. Outside quotes, neither can
    // be placed.
    const std::vector<PlaceholderValue> values = {
        {QStringLiteral("edName"), QStringLiteral("1 OR 1=1"), PlaceholderValue::Kind::Text},
        {QStringLiteral("edEmpty"), QString(), PlaceholderValue::Kind::Text},
    };
    // In each statement the text placeholder sits outside any quote, including after a closed
    // literal joined with ||, so each fill must fail.
    for (const char *sql : {"DELETE FROM t WHERE id={edName}", "DELETE FROM t WHERE id={edEmpty}",
                            "SELECT 'a' || {edName}"}) {
        SCOPED_TRACE(sql);
        const auto filled = FillPlaceholders(QString::fromUtf8(sql), values, -1, lite);
        ASSERT_FALSE(filled.ok());
        // The error has to name the placeholder that was refused.
        EXPECT_TRUE(filled.error().contains(QLatin1String("edName"))
                    || filled.error().contains(QLatin1String("edEmpty")));
    }
    // In MySQL a backslash inside a literal escapes the quote after it, so the literal goes on.
    const auto mysql = FillPlaceholders(QStringLiteral("SELECT 'a\\' {edName}'"), values, -1, my);
    // Here the placeholder counts as inside the literal, so the value is filled in instead of
    // refused.
    ASSERT_TRUE(mysql.ok());
    EXPECT_EQ(*mysql, QStringLiteral("SELECT 'a\\' 1 OR 1=1'"));
}

TEST(DictionaryTemplates, FieldsAndTexts)
{
    struct Case {
        const char *tmpl;
        QStringList fields;
        // The expected text assumes the value at index i is "v<i>".
        const char *text; // for values "v<index>"
    };
    // A template without braces is a single field name. Braced names become fields in order of
    // first appearance, and TemplateFields keeps both CODE and code, while EntryText fills both
    // with v0. Stray braces, "}b{" and an unclosed "{b", stay as plain text, and "{c}" after them
    // is not taken as a field. An empty template gives no fields and empty text.
    const Case cases[] = {
        {"name", {"name"}, "v0"},
        {"{lastname}, {firstname}", {"lastname", "firstname"}, "v0, v1"},
        {"{code} - {name}", {"code", "name"}, "v0 - v1"},
        {"{CODE} {code}", {"CODE", "code"}, "v0 v0"},
        {"{a} }b{ {c}", {"a"}, "v0 }b{ {c}"},
        {"{a} {b", {"a"}, "v0 {b"},
        {"", {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tmpl);
        const QStringList fields = TemplateFields(QString::fromUtf8(c.tmpl));
        EXPECT_EQ(fields, c.fields);
        // EntryText asks for values by their position in the field list, through the callback.
        EXPECT_EQ(EntryText(QString::fromUtf8(c.tmpl), fields,
                            [](int i) { return QStringLiteral("v%1").arg(i); }),
                  QString::fromUtf8(c.text));
    }
    // A value holding a template name is not replaced again.
    EXPECT_EQ(EntryText(QStringLiteral("{a}{b}"), {QStringLiteral("a"), QStringLiteral("b")},
                        [](int i) { return i == 0 ? QStringLiteral("{b}") : QStringLiteral("B"); }),
              QStringLiteral("{b}B"));
    // A name that already starts with id_ is kept, and any other name gets id_ put in front.
    EXPECT_EQ(ParentKeyColumn(QStringLiteral("id_countries")), QStringLiteral("id_countries"));
    EXPECT_EQ(ParentKeyColumn(QStringLiteral("country")), QStringLiteral("id_country"));
}

class SchemaTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two dictionaries, where countries has a calculated label and cities points to countries.
        // Orders points to clients, and clients and orders each have an IMAGE or FILE column.
        t.writeFile(QStringLiteral("tables.ini"),
                    "[countries]\nisdictionary=1\n-name=TEXT\n_code=TEXT\n%label=code || name\n"
                    "[cities]\nisdictionary=1\n-name=TEXT\n>id_countries=countries\n"
                    "[clients]\n-name=TEXT\n_photo=IMAGE\n"
                    "[orders]\n-title=TEXT\n>id_clients=clients\n_scan=FILE\n");
        // ASSERT in SetUp stops the test when the schema file fails to load.
        ASSERT_TRUE(schema().LoadSchema(t.folder() + QStringLiteral("tables.ini")).ok());
    }
    // The schema belongs to the engine's database, so it lives exactly as long as the fixture's
    // engine.
    db::Schema &schema() { return t.engine().database().schema(); }
    test::TestEngine t;
};

TEST_F(SchemaTexts, DictionaryListQueries)
{
    // code is a stored column, and label is the calculated one.
    const QStringList fields{QStringLiteral("code"), QStringLiteral("label")};
    // The stored field is table-qualified and quoted. The calculated label goes in as its
    // expression with a single-quoted alias. QualifiedOrCalc sorts by both fields, the label by
    // its alias.
    EXPECT_EQ(ListQuery(QStringLiteral("countries"), fields, QString(), true,
                        SortNames::QualifiedOrCalc, schema(), lite),
              QStringLiteral("SELECT id, \"countries\".\"code\",code || name AS 'label' FROM "
                             "\"countries\" ORDER BY \"countries\".\"code\",\"label\""));
    // The filter text is inserted as given, before ORDER BY. StoredOnly sorts by code alone. The
    // expression alias keeps single quotes under MySQL too.
    EXPECT_EQ(ListQuery(QStringLiteral("countries"), fields, QStringLiteral(" WHERE id_x=3"), true,
                        SortNames::StoredOnly, schema(), my),
              QStringLiteral("SELECT id, `countries`.`code`,code || name AS 'label' FROM "
                             "`countries` WHERE id_x=3 ORDER BY `countries`.`code`"));
    // Passing false leaves ORDER BY out entirely.
    EXPECT_EQ(ListQuery(QStringLiteral("cities"), {QStringLiteral("name")}, QString(), false,
                        SortNames::QualifiedOrCalc, schema(), lite),
              QStringLiteral("SELECT id, \"cities\".\"name\" FROM \"cities\""));
}

TEST_F(SchemaTexts, ShowRecordJoinsTheTablesOfTheForm)
{
    const std::vector<BoundField> fields = {
        {QStringLiteral("orders"), QStringLiteral("title"), false},
        {QStringLiteral("clients"), QStringLiteral("name"), false},
        {QStringLiteral("CLIENTS"), QStringLiteral("photo"), true},
        {QStringLiteral("cities"), QStringLiteral("name"), false}, // orders has no id_cities
    };
    const RelatedColumns related = CollectRelated(QStringLiteral("orders"), fields, schema(), lite);
    // Only clients is joined. "CLIENTS" is treated as the same table, and cities is left out.
    EXPECT_EQ(related.tables, QStringList{QStringLiteral("clients")});
    // Three related columns are collected: clients.name, photo and photo's _filename twin.
    EXPECT_EQ(related.columns.size(), 3);
    // The main table's own columns come first, each FILE or IMAGE column followed by its _filename
    // twin. Related columns follow, aliased table.column in the spelling the form used. The join
    // matches orders.id_clients to clients.id, and WHERE selects record 4.
    EXPECT_EQ(ShowRecordStatement(QStringLiteral("orders"), 4, related, schema(), lite),
              QStringLiteral("SELECT \"orders\".\"title\",\"orders\".\"id_clients\",\"orders\".\"scan\","
                             "\"orders\".\"scan_filename\",\"clients\".\"name\" AS 'clients.name',"
                             "\"CLIENTS\".\"photo\" AS 'CLIENTS.photo',\"CLIENTS\".\"photo_filename\" "
                             "AS 'CLIENTS.photo_filename' FROM \"orders\" LEFT OUTER JOIN \"clients\" ON "
                             "\"orders\".\"id_clients\" = \"clients\".id WHERE \"orders\".id=4"));
    // With no related columns there is no join and no aliases, and MySQL quoting applies
    // throughout.
    EXPECT_EQ(ShowRecordStatement(QStringLiteral("clients"), 1, {}, schema(), my),
              QStringLiteral("SELECT `clients`.`name`,`clients`.`photo`,`clients`.`photo_filename` "
                             "FROM `clients` WHERE `clients`.id=1"));
}

} // namespace
} // namespace quorix::record
