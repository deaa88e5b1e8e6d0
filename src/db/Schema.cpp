/*
 * Reads tables.ini into two flat lists: the table fields with their type text, and the computed
 * fields with their expressions. Schema questions are answered from these lists, matching names
 * without regard to letter case. Key prefixes carry meaning: '%' marks a computed field, '>', '^',
 * '+' and '~' mark integer foreign keys, and such prefixes are stripped from the stored name.
 * Attribute lookups (dictionary flag, required fields, number formats) instead go through
 * currentTablesIni, which reads the file on each call and parses it again only when its bytes
 * changed. Select lists use the dialect's identifier quote.
 */
#include "db/Schema.h"

#include "core/Engine.h"
#include "db/Dialect.h"
#include "db/SqlText.h"

#include <QFile>

#include <algorithm>

namespace quorix::db {

namespace {

// This field name carries a table's counter start rather than naming a real column.
const QString kRecordCount = QStringLiteral("record_count");

// Decimals beyond this show nothing a double holds; the cap keeps a wild "@3" value from
// building a huge format text.
constexpr int kMaxDecimals = 30;

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool startsWithAny(const QString &key, QLatin1String chars)
{
    // An empty key matches nothing, so front() is never called on an empty string.
    return !key.isEmpty() && chars.contains(key.front());
}

// "\r\n" written as four characters becomes a blank, "^equally^" an equals sign.
QString expandExpression(QString expression)
{
    expression.replace(QStringLiteral("\\r\\n"), QStringLiteral(" "));
    expression.replace(QStringLiteral("^equally^"), QStringLiteral("="));
    return expression;
}

} // namespace

// Only a reference to the engine is kept, so the engine must outlive the schema.
Schema::Schema(const Engine &engine) : m_engine(engine) {}

QString Schema::tablesIniPath() const
{
    return m_engine.ProjectFolder + QStringLiteral("tables.ini");
}

Status Schema::LoadSchema(const QString &tablesIniPath)
{
    // Clearing first means a file that cannot be read leaves the schema empty rather than holding
    // the previous tables.
    Clear();
    const Expected<IniFile> ini = IniFile::load(tablesIniPath);
    if (!ini)
        return Error{ini.error()};
    LoadSchema(*ini);
    return {};
}

void Schema::LoadSchema(const IniFile &tablesIni)
{
    Clear();
    for (const IniFile::Section &section : tablesIni.sections()) {
        // section() returns the first section with that name, so comparing pointers picks out the
        // repeats.
        if (tablesIni.section(section.name) != &section)
            continue; // a repeated section: lookups see only the first
        const QString &table = section.name;
        for (const IniFile::Entry &entry : section.entries) {
            QString key = entry.key;
            // isdictionary and the '@' attribute keys describe the table, not its columns. They
            // are read later through currentTablesIni.
            if (key == QLatin1String("isdictionary") || key.startsWith(QLatin1Char('@')))
                continue;
            // A repeated key takes the value of its first occurrence, but it is still listed once
            // per occurrence.
            const IniFile::Entry *first = section.find(key);
            QString value = first ? first->value : QStringLiteral("ERROR");
            // For the key "%total" the CalcField gets the field "total" with the expression, and
            // the SchemaField's value becomes CALC.
            if (key.startsWith(QLatin1Char('%'))) {
                key.remove(0, 1);
                m_calcFields.push_back(CalcField{table, key, value});
                value = QStringLiteral("CALC");
            }
            // The type is set before the prefix is stripped, so ">customer_id" is stored as the
            // field customer_id of type INTEGER. Only one prefix character is removed.
            if (startsWithAny(key, QLatin1String(">^+~")))
                value = QStringLiteral("INTEGER");
            if (startsWithAny(key, QLatin1String("_->^~+*%")))
                key.remove(0, 1);
            m_fields.push_back(SchemaField{table, key, value});
        }
    }
}

void Schema::Clear()
{
    m_fields.clear();
    m_calcFields.clear();
}

QStringList Schema::SchemaFields() const
{
    QStringList out;
    out.reserve(qsizetype(m_fields.size()));
    for (const SchemaField &f : m_fields)
        out.append(f.table + QLatin1Char('=') + f.field + QLatin1Char('=') + f.value);
    return out;
}

QStringList Schema::CalcFields() const
{
    QStringList out;
    out.reserve(qsizetype(m_calcFields.size()));
    for (const CalcField &c : m_calcFields)
        out.append(c.table + QLatin1Char('.') + c.field + QLatin1Char('=') + c.expression);
    return out;
}

bool Schema::FieldExists(const QString &table, const QString &field) const
{
    return std::any_of(m_fields.begin(), m_fields.end(), [&](const SchemaField &f) {
        return sameName(f.table, table) && sameName(f.field, field);
    });
}

QString Schema::GetFieldType(const QString &table, const QString &field) const
{
    for (const SchemaField &f : m_fields) {
        if (sameName(f.table, table) && sameName(f.field, field))
            return field == kRecordCount ? QStringLiteral("COUNTER") : f.value;
    }
    return {};
}

int Schema::GetCounterStart(const QString &table) const
{
    for (const SchemaField &f : m_fields) {
        if (sameName(f.table, table) && sameName(f.field, kRecordCount)) {
            bool ok = false;
            // The record_count value is the counter start. A value that is not a number gives 0,
            // as does a table without that line.
            const int start = f.value.toInt(&ok);
            return ok ? start : 0;
        }
    }
    return 0;
}

const IniFile &Schema::currentTablesIni() const
{
    QFile file(tablesIniPath());
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // The file is read on every call, so edits on disk are picked up at once; it is parsed again
    // only when its bytes differ. m_fileRead makes the first call parse even when the file is
    // missing or empty, because the bytes then equal the empty cache.
    if (!m_fileRead || bytes != m_fileBytes) {
        // a file that is not UTF-8 answers like a missing one
        m_file = IniFile::firstInvalidUtf8(bytes) < 0 ? IniFile::parse(bytes) : IniFile();
        m_fileBytes = bytes;
        m_fileRead = true;
    }
    return m_file;
}

bool Schema::IsDictionaryTable(const QString &table) const
{
    return currentTablesIni().boolValue(table, QStringLiteral("isdictionary"), false);
}

bool Schema::IsRequiredField(const QString &table, const QString &field) const
{
    const IniFile &ini = currentTablesIni();
    // A field is required only when it appears with a '-', '~' or '+' prefix. '>' and '^' keys do
    // not count.
    return ini.hasKey(table, QLatin1Char('-') + field) || ini.hasKey(table, QLatin1Char('~') + field)
        || ini.hasKey(table, QLatin1Char('+') + field);
}

QString Schema::GetNumberFormat(const QString &table, const QString &field) const
{
    const IniFile &ini = currentTablesIni();
    const bool grouping = ini.boolValue(table, QStringLiteral("@4") + field, false);
    // The defaults are no grouping and 2 decimals. With "@4price" true and "@3price" set to 3, the
    // result is "#,##0.000". A count of zero or below gives no decimal part.
    const int decimals = std::min(ini.intValue(table, QStringLiteral("@3") + field, 2), kMaxDecimals);
    QString format = grouping ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimals > 0)
        format += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    return format;
}

QString Schema::GetFieldAttribute(const QString &table, const QString &field, int n) const
{
    // For n = 3 and the field "price", the key read is "@3price" in the table's section.
    return currentTablesIni().value(table, QLatin1Char('@') + QString::number(n) + field);
}

QString Schema::BuildSelectList(const QString &table) const
{
    // The dialect follows the engine's UseMySQL setting at the time of the call.
    return BuildSelectList(table, Dialect::of(m_engine.UseMySQL));
}

QString Schema::BuildSelectList(const QString &table, const Dialect &dialect) const
{
    const QString quotedTable = dialect.quote(table) + QLatin1Char('.');
    QStringList items;
    for (const SchemaField &f : m_fields) {
        if (!sameName(f.table, table))
            continue;
        items.append(quotedTable + dialect.quote(f.field));
        // A FILE or IMAGE field brings a second column holding the stored file name; for example,
        // photo adds photo_filename.
        if (f.value == QLatin1String("FILE") || f.value == QLatin1String("IMAGE"))
            items.append(quotedTable + dialect.quote(f.field + QStringLiteral("_filename")));
    }
    // Items are joined by bare commas, the form that ExpandCalcFields splits again.
    return items.join(QLatin1Char(','));
}

QString Schema::ExpandCalcFields(const QString &selectList, bool aliasWithTable) const
{
    return ExpandCalcFields(selectList, aliasWithTable, Dialect::of(m_engine.UseMySQL));
}

QString Schema::ExpandCalcFields(const QString &selectList, bool aliasWithTable,
                                 const Dialect &dialect) const
{
    // Items are split at every comma and trimmed before they are compared.
    QStringList items = selectList.split(QLatin1Char(','));
    for (QString &item : items) {
        const QString name = item.trimmed();
        for (const CalcField &c : m_calcFields) {
            const QString quoted =
                dialect.quote(c.table) + QLatin1Char('.') + dialect.quote(c.field);
            // An item matches only when it is written as the dialect quotes it, letter case aside.
            // An unquoted table.field is left as it stands.
            if (!sameName(quoted, name))
                continue;
            QString expression = expandExpression(c.expression);
            // An empty or blank expression becomes the text literal ' ', so the select item still
            // has an expression.
            if (expression.isEmpty() || expression == QLatin1String(" "))
                expression = QStringLiteral("' '");
            const QString alias = aliasWithTable ? c.table + QLatin1Char('.') + c.field : c.field;
            // With aliasWithTable, the field total of table orders becomes "<expression> AS
            // 'orders.total'". The alias is escaped as a string for the dialect.
            item = expression + QStringLiteral(" AS '") + EscapeSQLString(alias, dialect)
                + QLatin1Char('\'');
            break;
        }
    }
    return items.join(QLatin1Char(','));
}

const CalcField *Schema::findCalc(const QString &table, const QString &field) const
{
    // the spelling of the file first, then any letter case
    for (const CalcField &c : m_calcFields) {
        // A match in the file's exact spelling is preferred over one found by ignoring letter
        // case.
        if (c.table == table && c.field == field)
            return &c;
    }
    for (const CalcField &c : m_calcFields) {
        if (sameName(c.table, table) && sameName(c.field, field))
            return &c;
    }
    return nullptr;
}

QString Schema::GetCalcExpression(const QString &table, const QString &field) const
{
    const CalcField *c = findCalc(table, field);
    if (!c)
        return {};
    // The parentheses keep the expression's precedence when it is placed inside a larger one.
    return QLatin1Char('(') + expandExpression(c->expression) + QLatin1Char(')');
}

bool Schema::IsCalcField(const QString &qualifiedName) const
{
    return std::any_of(m_calcFields.begin(), m_calcFields.end(), [&](const CalcField &c) {
        // Matches the unquoted "table.field" form, ignoring letter case.
        return sameName(c.table + QLatin1Char('.') + c.field, qualifiedName);
    });
}

QStringList Schema::JoinedTables(const QString &mainTable, const QString &fieldList) const
{
    const auto less = [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    };
    QStringList tables;
    for (const QString &item : fieldList.split(QLatin1Char(','))) {
        const QString name = item.trimmed();
        const qsizetype dot = name.indexOf(QLatin1Char('.'));
        // a field without a table names no table to join
        if (dot <= 0)
            continue;
        const QString table = name.left(dot);
        if (sameName(table, mainTable))
            continue;
        // The list stays sorted without regard to letter case and holds each name once, so
        // "B.x,a.y,b.z" gives a and B.
        const auto at = std::lower_bound(tables.begin(), tables.end(), table, less);
        if (at == tables.end() || !sameName(*at, table))
            tables.insert(at, table);
    }
    // Each dictionary met while walking is exchanged with the last entry. This does not
    // gather all dictionaries at the end; it is kept so, as the join order of searches
    // follows it.
    const IniFile &ini = currentTablesIni();
    const qsizetype n = tables.size();
    // For [a, d, c] with d a dictionary, step 1 swaps d with c to give [a, c, d], and step 2 then
    // meets d again and swaps it with itself.
    for (qsizetype i = 0; i < n; ++i) {
        if (ini.boolValue(tables[i], QStringLiteral("isdictionary"), false))
            tables.swapItemsAt(i, n - 1);
    }
    return tables;
}

} // namespace quorix::db
