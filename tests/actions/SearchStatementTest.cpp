// The search statement builder against the cases of search_cases.txt: each case's settings
// and filter values must give exactly the listed statement on SQLite and on MySQL, and exactly
// the listed requests to the filter controls.

#include "actions/SearchStatement.h"
#include "TestEngine.h"
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Schema.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

namespace quorix::actions {
namespace {

struct SearchCase {
    QString title;
    // The case's line in the file, shown in the trace of any failing expectation.
    int line = 0;
    SearchSpec request;
    QString sqlite;
    QString mysql;
    // Expected effects, one text per effect in the same form effectTexts gives.
    QStringList effects; // "kind | index | value"
};

QString fixture(const char *name)
{
    return QStringLiteral(QUORIX_ACTIONS_FIXTURES "/") + QLatin1String(name);
}

QString cases()
{
    // The cases file path comes from a build definition, not from the fixtures folder.
    return QStringLiteral(QUORIX_ACTIONS_CASES);
}

// Maps the control word of a case line to its filter kind.
FilterKind kindOf(const QString &word)
{
    static const std::pair<const char *, FilterKind> kinds[] = {
        {"edit", FilterKind::Edit},         {"memo", FilterKind::Memo},
        {"count", FilterKind::EditCount},   {"checkbox", FilterKind::CheckBox},
        {"combo", FilterKind::ComboBox},    {"grid", FilterKind::Grid},
        {"picker", FilterKind::DateTimePicker}, {"calendar", FilterKind::MonthCalendar}};
    for (const auto &[name, kind] : kinds) {
        if (word == QLatin1String(name))
            return kind;
    }
    // An unknown word is reported as a failure and falls back to Edit, so the rest of the file can
    // still be parsed.
    ADD_FAILURE() << "unknown control kind " << word.toStdString();
    return FilterKind::Edit;
}

FilterEntry parseControl(const QString &text)
{
    // A control line is its kind followed by key=value parts separated by " | ", for example "edit
    // | name=edtTitle | filter=%s% | text=o'h".
    const QStringList parts = text.split(QStringLiteral(" | "));
    FilterEntry e;
    e.kind = kindOf(parts.value(0).trimmed());
    for (qsizetype i = 1; i < parts.size(); ++i) {
        // A part without '=' gives -1 here, and the whole part then becomes both key and value, so
        // it is reported as an unknown key unless it happens to match one.
        const qsizetype eq = parts[i].indexOf(QLatin1Char('='));
        const QString key = parts[i].left(eq);
        const QString value = parts[i].mid(eq + 1);
        // Flags are on only for "1"; any other text turns them off.
        const bool on = value == QLatin1String("1");
        if (key == QLatin1String("name")) e.name = value;
        else if (key == QLatin1String("table")) e.table = value;
        else if (key == QLatin1String("field")) e.field = value;
        else if (key == QLatin1String("filter")) e.filter = value;
        else if (key == QLatin1String("text")) e.text = value;
        else if (key == QLatin1String("number")) e.number = value.toDouble();
        else if (key == QLatin1String("numbersonly")) e.numbersOnly = on;
        else if (key == QLatin1String("currency")) e.currency = on;
        else if (key == QLatin1String("checked")) {
            // "grayed" leaves checked at its default, which stands for the third checkbox state.
            if (value != QLatin1String("grayed"))
                e.checked = on;
        }
        else if (key == QLatin1String("foreignkey")) e.foreignKey = value;
        else if (key == QLatin1String("dictionary")) e.dictionaryTable = value;
        else if (key == QLatin1String("multiselect")) e.multiSelect = on;
        else if (key == QLatin1String("itemid")) e.itemId = value.toInt();
        else if (key == QLatin1String("checkedids")) {
            // The ids are comma-separated, and an empty value yields a single id 0, because
            // splitting an empty string gives one empty part.
            for (const QString &id : value.split(QLatin1Char(',')))
                e.checkedIds.push_back(id.toInt());
        }
        else if (key == QLatin1String("generaltable")) e.generalTable = value;
        else if (key == QLatin1String("selected")) e.rowSelected = on;
        else if (key == QLatin1String("hasvalue")) e.hasValue = on;
        else if (key == QLatin1String("kind")) e.pickerKind = value;
        else if (key == QLatin1String("datetime")) e.dateTime = QDateTime::fromString(value, Qt::ISODate);
        else if (key == QLatin1String("calendarcontrol")) {
            // The flag records that a calendar control was given even when its date does not
            // parse.
            e.calendarControlSet = true;
            e.calendarDate = QDate::fromString(value, Qt::ISODate);
        }
        else ADD_FAILURE() << "unknown control key " << key.toStdString();
    }
    return e;
}

std::vector<SearchCase> loadCases()
{
    QFile file(cases());
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << cases().toStdString();
        return {};
    }
    std::vector<SearchCase> out;
    int lineNo = 0;
    // The file is read as lines of "key: value"; empty lines and lines starting with '#' are
    // skipped.
    for (const QByteArray &raw : file.readAll().split('\n')) {
        ++lineNo;
        const QString line = QString::fromUtf8(raw);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype colon = line.indexOf(QStringLiteral(": "));
        // A line without ": " is a bare key with an empty value, and a trailing ':' is dropped, so
        // "mysql:" expects an empty MySQL statement.
        const QString key = colon < 0 ? line.chopped(line.endsWith(QLatin1Char(':')) ? 1 : 0) : line.left(colon);
        const QString value = colon < 0 ? QString() : line.mid(colon + 2);
        // Each "case" line starts a new case; every later line fills the most recent case.
        if (key == QLatin1String("case")) {
            out.push_back({});
            out.back().title = value;
            out.back().line = lineNo;
            continue;
        }
        if (out.empty()) {
            ADD_FAILURE() << "line " << lineNo << " outside a case";
            continue;
        }
        SearchCase &c = out.back();
        SearchSpec &s = c.request;
        // Control lines add filters in file order; the remaining keys fill the request's settings
        // or the expected statements and effects.
        if (key == QLatin1String("table")) s.generalTable = value;
        else if (key == QLatin1String("parent")) s.parentTable = value;
        else if (key == QLatin1String("parentid")) s.parentTableId = value.toInt();
        else if (key == QLatin1String("fields")) s.listFields = value;
        else if (key == QLatin1String("sort")) s.sortField = value;
        else if (key == QLatin1String("asc")) s.sortAsc = value == QLatin1String("1");
        else if (key == QLatin1String("orderby")) s.customOrderBy = value;
        else if (key == QLatin1String("filter")) s.filter = value;
        else if (key == QLatin1String("limit")) s.limit = value.toInt();
        else if (key == QLatin1String("control")) s.filters.push_back(parseControl(value));
        else if (key == QLatin1String("sqlite")) c.sqlite = value;
        else if (key == QLatin1String("mysql")) c.mysql = value;
        else if (key == QLatin1String("effect")) c.effects.append(value);
        else ADD_FAILURE() << "line " << lineNo << ": unknown key " << key.toStdString();
    }
    return out;
}

QStringList effectTexts(const SearchStatement &statement)
{
    QStringList out;
    for (const FilterEffect &e : statement.effects) {
        // Any effect that is not NotANumber is written as a datetime.
        const bool nan = e.kind == FilterEffect::Kind::NotANumber;
        // Each effect becomes text such as "not-a-number | 0 | abc" or "datetime | 1 |
        // 2017-05-06T00:00:00" to compare with the effect lines.
        out.append((nan ? QStringLiteral("not-a-number") : QStringLiteral("datetime"))
                   + QStringLiteral(" | ") + QString::number(e.filterIndex) + QStringLiteral(" | ")
                   + (nan ? e.text : e.dateTime.toString(Qt::ISODate)));
    }
    return out;
}

class SearchStatementCases : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only the schema is loaded; no database is opened, since building a statement needs just
        // the schema and a dialect.
        QFile ini(fixture("tables.ini"));
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        env.writeFile(QStringLiteral("tables.ini"), ini.readAll());
        ASSERT_TRUE(schema().LoadSchema(env.folder() + QStringLiteral("tables.ini")).ok());
    }
    db::Schema &schema() { return env.engine().database().schema(); }

    test::TestEngine env;
};

TEST_F(SearchStatementCases, EveryCaseGivesItsStatementOnBothDialects)
{
    const std::vector<SearchCase> all = loadCases();
    // An empty list means the cases file was missing or held no case.
    ASSERT_FALSE(all.empty());
    for (const SearchCase &c : all) {
        SCOPED_TRACE(QStringLiteral("%1 (line %2)").arg(c.title).arg(c.line).toStdString());
        // The same request is built for both dialects.
        const SearchStatement lite = BuildSearchStatement(c.request, schema(), db::Dialect::sqlite());
        const SearchStatement my = BuildSearchStatement(c.request, schema(), db::Dialect::mysql());
        EXPECT_EQ(lite.sql.toStdString(), c.sqlite.toStdString());
        EXPECT_EQ(my.sql.toStdString(), c.mysql.toStdString());
        // The effects are joined with line breaks so that a mismatch shows the whole list at once.
        EXPECT_EQ(effectTexts(lite).join(QLatin1Char('\n')).toStdString(),
                  c.effects.join(QLatin1Char('\n')).toStdString());
        // Filter effects must not depend on the dialect.
        EXPECT_EQ(effectTexts(my), effectTexts(lite));
    }
}

// The result layout the grid fill relies on: listed columns in order, then the id, then one
// key column per join in join order.
TEST_F(SearchStatementCases, ResultLayoutNamesListedColumnsAndJoinKeys)
{
    SearchSpec request;
    request.generalTable = QStringLiteral("orders");
    request.listFields = QStringLiteral("#,orders.title,items.label,clients.name,orders.total");
    const SearchStatement s = BuildSearchStatement(request, schema(), db::Dialect::sqlite());
    // The five listed fields give five result columns; the id and the join keys follow them but
    // are not counted here.
    ASSERT_EQ(s.columns.size(), 5u);
    EXPECT_TRUE(s.columns[0].rowNumber);
    EXPECT_EQ(s.columns[1].type, QStringLiteral("TEXT"));
    EXPECT_EQ(s.columns[3].table, QStringLiteral("clients"));
    EXPECT_EQ(s.columns[4].type, QStringLiteral("CALC"));
    ASSERT_EQ(s.joins.size(), 2u);
    // Listed columns take 0 to 4 and the id takes 5, so the items key is 6 and the clients key 7,
    // in the order the joins were made.
    EXPECT_EQ(s.keyColumnOf(QStringLiteral("items")), 6);
    // Table names are matched without regard to case, and a table that is not joined gives -1.
    EXPECT_EQ(s.keyColumnOf(QStringLiteral("Clients")), 7);
    EXPECT_EQ(s.keyColumnOf(QStringLiteral("notes")), -1);
    // The clients join is keyed on orders.id_clients.
    EXPECT_EQ(s.joins[1].keyTable, QStringLiteral("orders"));
    EXPECT_EQ(s.joins[1].keyColumn, QStringLiteral("id_clients"));
}

} // namespace
} // namespace quorix::actions
