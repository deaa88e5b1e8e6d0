/*
 * Fills a DataGrid from a query, either from a built search statement or from free SQL. Both paths
 * remember the view (widths, sort, selection), clear the columns, run the query, build the
 * columns, and append rows through RowAppender inside beginUpdate and endUpdate. They then apply
 * captions, footers and the remembered view. For a search, each listed column gets a ColumnPlan
 * that says how its cells are read, and foreign-key columns become lists filled by a second query.
 * Free SQL makes every field a read-only text column. Both add one hidden key column last that
 * holds the record id. TableNameFromSql returns the word after the first " from ".
 */
#include "actions/GridFill.h"

#include "controls/grid/DataGrid.h"
#include "controls/grid/GridText.h"
#include "core/FormatSettings.h"
#include "db/Connection.h"
#include "db/DateTimeText.h"
#include "db/Schema.h"
#include "db/SqlText.h"
#include "i18n/Lang.h"

#include <QHash>

#include <cmath>
#include <limits>

namespace quorix::actions {

namespace {

// NaN marks an empty number cell. Readers return it for NULL or unreadable values.
constexpr double kEmpty = std::numeric_limits<double>::quiet_NaN();
// Rows are added in blocks; the surplus of the last block is removed at the end.
constexpr int kRowBlock = 4096;

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// How a listed column's cells are read from the result.
enum class CellRule { RowNumber, ForeignKey, Boolean, Integer, Real, Calc, DateTime, Text };

// One plan per listed column. The rule is chosen in addListedColumn and used for every row in
// setCell.
struct ColumnPlan {
    CellRule rule = CellRule::Text;
    int resultColumn = -1; // the field the cell comes from
    int keyColumn = -1;    // foreign keys: the join's key field
    // Filled by fillForeignKeyItems. When an id appears twice, its first item position is kept.
    QHash<qint64, int> itemIndex; // foreign keys: record id -> item position
};

QByteArrayView view(const QByteArray &bytes)
{
    return QByteArrayView(bytes.constData(), bytes.size());
}

// Integer values are read directly and NULL gives nothing. Any other kind is parsed as text, so
// "42" gives 42 while "4.2" or "" give nothing.
std::optional<qint64> readInteger(const db::ResultSet &rs, int c)
{
    switch (rs.kind(c)) {
    case db::ValueKind::Integer: return rs.toInt64(c);
    case db::ValueKind::Null: return std::nullopt;
    default: {
        bool ok = false;
        const qint64 v = rs.bytes(c).toLongLong(&ok);
        return ok ? std::optional<qint64>(v) : std::nullopt;
    }
    }
}

// The text is parsed with the program's format. If that fails, both '.' and ',' are turned into
// the program's separator and it is tried once more. When both attempts fail, the result is NaN.
double readReal(const db::ResultSet &rs, int c, const FormatSettings &fs)
{
    switch (rs.kind(c)) {
    case db::ValueKind::Null: return kEmpty;
    case db::ValueKind::Integer:
    case db::ValueKind::Real: return rs.toDouble(c);
    default: break;
    }
    QString text = rs.text(c);
    if (const auto v = gridtext::ParseNumber(text, fs))
        return *v;
    // a text written with the other separator
    text.replace(QLatin1Char('.'), fs.DecimalSeparator);
    text.replace(QLatin1Char(','), fs.DecimalSeparator);
    if (const auto v = gridtext::ParseNumber(text, fs))
        return *v;
    return kEmpty;
}

// The byte parser is tried first, and the text parser handles the rest.
double readDateTime(const db::ResultSet &rs, int c)
{
    if (rs.isNull(c))
        return kEmpty;
    const QByteArray bytes = rs.bytes(c);
    if (const auto v = gridtext::ParseStoredDateTimeBytes(view(bytes)))
        return *v;
    // times alone and the other partial forms; 0 (shown as nothing) when unreadable
    return db::ParseStoredDateTime(QString::fromUtf8(bytes));
}

// Returns positions in the boolean list built by addListedColumn: 0 for the empty entry, 1 for
// Yes, 2 for No. Example: 1 gives 1, 0 gives 2, 5 gives 0, and "TRUE" gives 1.
int booleanItem(const db::ResultSet &rs, int c)
{
    switch (rs.kind(c)) {
    case db::ValueKind::Null: return 0;
    case db::ValueKind::Integer:
    case db::ValueKind::Real: {
        const double v = rs.toDouble(c);
        return v == 1 ? 1 : v == 0 ? 2 : 0;
    }
    default: {
        const QByteArray t = rs.bytes(c);
        if (t == "1" || t.compare("True", Qt::CaseInsensitive) == 0)
            return 1;
        if (t == "0" || t.compare("False", Qt::CaseInsensitive) == 0)
            return 2;
        return 0;
    }
    }
}

// The text a referenced value shows in a foreign-key column's list, in the form of its type.
QString itemText(const db::ResultSet &rs, int c, const QString &type, const QString &table,
                 const QString &field, const FillContext &ctx)
{
    // A NULL value shows as an empty item.
    if (rs.isNull(c))
        return {};
    const FormatSettings &fs = ctx.format;
    // Currency is shown as the field's text-before attribute, the number in its format, then the
    // text-after attribute. An unreadable number shows its raw text.
    if (type == QLatin1String("CURRENCY")) {
        const double v = readReal(rs, c, fs);
        if (std::isnan(v))
            return rs.text(c);
        return ctx.schema.GetFieldAttribute(table, field, 1)
            + gridtext::FormatNumber(v, ctx.schema.GetNumberFormat(table, field), fs)
            + ctx.schema.GetFieldAttribute(table, field, 2);
    }
    if (type == QLatin1String("REAL")) {
        const double v = readReal(rs, c, fs);
        return std::isnan(v) ? rs.text(c) : gridtext::FormatGeneral(v, fs.DecimalSeparator);
    }
    if (type == QLatin1String("BOOLEAN")) {
        const int item = booleanItem(rs, c);
        return item == 1 ? ctx.lang.Yes : item == 2 ? ctx.lang.No : QString();
    }
    if (type == QLatin1String("DATE") || type == QLatin1String("TIME")
        || type == QLatin1String("DATETIME")) {
        // A NaN or 0 date shows as nothing.
        const double v = readDateTime(rs, c);
        if (std::isnan(v) || v == 0)
            return {};
        if (type == QLatin1String("DATE"))
            return gridtext::FormatDateTime(fs.ShortDateFormat, v, fs);
        if (type == QLatin1String("TIME"))
            return gridtext::FormatDateTime(fs.LongTimeFormat, v, fs);
        return gridtext::DateTimeToText(v, fs);
    }
    return rs.text(c);
}

// The list of a foreign-key column: the empty entry, then the referenced table's values.
void fillForeignKeyItems(GridColumn &column, ColumnPlan &plan, const ListedColumn &entry,
                         const FillContext &ctx)
{
    // Position 0 is the empty entry with id -1, so record items start at position 1.
    const db::Dialect &d = ctx.connection.dialect();
    column.Items.push_back({QString(), -1});
    QString shown = db::QuoteQualifiedName(entry.table + QLatin1Char('.') + entry.field, d);
    // For a calculated field, its expression is selected under the field's name instead of the
    // field itself.
    if (entry.type == QLatin1String("CALC"))
        shown = ctx.schema.GetCalcExpression(entry.table, entry.field) + QStringLiteral(" AS '")
            + db::EscapeSQLString(entry.field, d) + QLatin1Char('\'');
    // Items appear in the order of the referenced field. For example, table city with field name
    // gives SELECT id, city.name FROM city ORDER BY name, with names quoted for the dialect.
    const QString sql = QStringLiteral("SELECT id, ") + shown + QStringLiteral(" FROM ")
        + d.quote(entry.table) + QStringLiteral(" ORDER BY ") + d.quote(entry.field);
    auto result = ctx.connection.query(sql);
    // If the query fails, the column keeps only the empty entry.
    if (!result) {
        if (ctx.reportError)
            ctx.reportError(result.error(), sql);
        return;
    }
    db::ResultSet &rs = **result;
    while (rs.next()) {
        const std::optional<qint64> id = readInteger(rs, 0);
        // The position is taken before the push, so the first record gets 1.
        const int item = int(column.Items.size());
        column.Items.push_back({itemText(rs, 1, entry.type, entry.table, entry.field, ctx),
                                id ? int(*id) : -1});
        if (id && !plan.itemIndex.contains(*id))
            plan.itemIndex.insert(*id, item);
    }
}

// A foreign-key column: a field of another table that the main table references, unless it
// is calculated by a sub-select.
bool isForeignKeyEntry(const ListedColumn &e, const QString &mainTable, const FillContext &ctx)
{
    if (e.table.isEmpty() || sameName(e.table, mainTable))
        return false;
    if (!ctx.schema.FieldExists(mainTable, QStringLiteral("id_") + e.table))
        return false;
    if (e.type == QLatin1String("CALC")
        && ctx.schema.GetCalcExpression(e.table, e.field).contains(QLatin1String("select "),
                                                                  Qt::CaseInsensitive))
        return false;
    return true;
}

// The foreign-key test comes before the type tests, so any field of a referenced table becomes a
// list of its values. Unrecognised types become TEXT. Editability follows allowEdit, except for
// CALC and COUNTER columns.
GridColumn &addListedColumn(DataGrid &grid, ColumnPlan &plan, const ListedColumn &e,
                            const QString &mainTable, const GridFillOptions &o,
                            const FillContext &ctx)
{
    const QString &type = e.type;
    // Row-number columns return early and get no table, field or editability.
    if (e.rowNumber) {
        GridColumn &c = grid.addColumn(ColumnKind::RowNumber);
        c.FieldType = QStringLiteral("AUTOINC");
        plan.rule = CellRule::RowNumber;
        return c;
    }
    GridColumn *c = nullptr;
    QString fieldType = type;
    bool editable = o.allowEdit;
    if (isForeignKeyEntry(e, mainTable, ctx)) {
        c = &grid.addColumn(ColumnKind::List);
        fieldType = QStringLiteral("FK");
        c->ForeignKey = QStringLiteral("id_") + e.table;
        c->ForeignKeyFull = mainTable + QStringLiteral(".id_") + e.table;
        plan.rule = CellRule::ForeignKey;
        fillForeignKeyItems(*c, plan, e, ctx);
    } else if (type == QLatin1String("BOOLEAN")) {
        c = &grid.addColumn(ColumnKind::List);
        // The order of these items must match the positions booleanItem returns.
        c->Items = {{QString(), -1}, {ctx.lang.Yes, 1}, {ctx.lang.No, 0}};
        plan.rule = CellRule::Boolean;
    } else if (type == QLatin1String("CURRENCY")) {
        c = &grid.addColumn(ColumnKind::Number);
        c->displayFormat = ctx.schema.GetNumberFormat(e.table, e.field);
        c->textBefore = ctx.schema.GetFieldAttribute(e.table, e.field, 1);
        c->textAfter = ctx.schema.GetFieldAttribute(e.table, e.field, 2);
        // The footer uses the same number format as the cells and is right-aligned.
        c->footerFormat = c->displayFormat;
        c->footerAlignment = Qt::AlignRight;
        plan.rule = CellRule::Real;
    } else if (type == QLatin1String("DATETIME") || type == QLatin1String("DATE")) {
        c = &grid.addColumn(ColumnKind::Date);
        c->hideWhenEmpty = true;
        plan.rule = CellRule::DateTime;
    } else if (type == QLatin1String("TIME")) {
        c = &grid.addColumn(ColumnKind::Time);
        c->hideWhenEmpty = true;
        plan.rule = CellRule::DateTime;
    } else if (type == QLatin1String("INTEGER")) {
        c = &grid.addColumn(ColumnKind::Number);
        plan.rule = CellRule::Integer;
    } else if (type == QLatin1String("REAL")) {
        c = &grid.addColumn(ColumnKind::Number);
        plan.rule = CellRule::Real;
    } else if (type == QLatin1String("CALC")) {
        c = &grid.addColumn(ColumnKind::Text);
        c->inputCaption = ctx.lang.Calculated_field;
        editable = false;
        plan.rule = CellRule::Calc;
    } else if (type == QLatin1String("COUNTER")) {
        // numbers, so that the column sorts numerically
        c = &grid.addColumn(ColumnKind::Number);
        c->inputCaption = ctx.lang.Counter_field;
        editable = false;
        plan.rule = CellRule::Integer;
    } else {
        c = &grid.addColumn(ColumnKind::Text);
        fieldType = QStringLiteral("TEXT");
        plan.rule = CellRule::Text;
    }
    c->TableName = e.table;
    c->FieldName = e.field;
    c->FieldType = fieldType;
    c->editable = editable;
    return *c;
}

void setCell(GridColumn &column, int row, const ColumnPlan &plan, const db::ResultSet &rs,
             const FormatSettings &fs)
{
    ColumnCells &cells = column.cells();
    const int c = plan.resultColumn;
    switch (plan.rule) {
    case CellRule::RowNumber: break;
    case CellRule::ForeignKey: {
        // The cell comes from the table's key column rather than resultColumn. An unknown id, or
        // no key column, gives index -1.
        const std::optional<qint64> id = plan.keyColumn >= 0 ? readInteger(rs, plan.keyColumn)
                                                             : std::nullopt;
        cells.setIndex(row, id ? plan.itemIndex.value(*id, -1) : -1);
        break;
    }
    case CellRule::Boolean: cells.setIndex(row, booleanItem(rs, c)); break;
    case CellRule::Integer: {
        const std::optional<qint64> v = readInteger(rs, c);
        cells.setNumber(row, v ? double(*v) : kEmpty);
        break;
    }
    case CellRule::Real: cells.setNumber(row, readReal(rs, c, fs)); break;
    case CellRule::DateTime: cells.setNumber(row, readDateTime(rs, c)); break;
    // Real results are formatted with the program's separator. Other kinds are stored as raw
    // bytes, and NULL leaves the cell empty.
    case CellRule::Calc:
        if (rs.kind(c) == db::ValueKind::Real)
            cells.texts().set(row, QStringView(gridtext::FormatGeneral(rs.toDouble(c), fs.DecimalSeparator)));
        else if (!rs.isNull(c))
            cells.texts().set(row, view(rs.bytes(c)));
        break;
    case CellRule::Text:
        if (!rs.isNull(c))
            cells.texts().set(row, view(rs.bytes(c)));
        break;
    }
}

// Rows in blocks, so that the columns grow a few times rather than once per row.
class RowAppender {
public:
    explicit RowAppender(DataGrid &grid) : m_model(grid.gridModel()) {}
    ~RowAppender() { finish(); }
    int next()
    {
        if (m_used == m_model.rowCount())
            m_model.addRows(kRowBlock);
        return m_used++;
    }
    void finish()
    {
        if (m_model.rowCount() > m_used)
            m_model.removeRows(m_used, m_model.rowCount() - m_used);
    }

private:
    GridModel &m_model;
    int m_used = 0;
};

// A caption may contain the four characters \r\n, which become a line break. For example,
// "Total\r\nsum" shows on two lines.
QStringList captionList(const QString &captions)
{
    QStringList out = captions.split(QLatin1Char(','));
    for (QString &c : out)
        c.replace(QStringLiteral("\\r\\n"), QStringLiteral("\n"));
    return out;
}

// Extra captions are ignored, and columns beyond the list keep their headers.
void applyCaptions(DataGrid &grid, const QStringList &captions)
{
    for (int i = 0; i < grid.columnCount() && i < captions.size(); ++i)
        grid.column(i).header = captions[i];
}

// Names must match exactly, including case. An unknown name gives None with known set to false.
FooterFormula formulaOf(const QString &kind, bool *known)
{
    static const std::pair<const char *, FooterFormula> kinds[] = {
        {"None", FooterFormula::None},       {"Sum", FooterFormula::Sum},
        {"Count", FooterFormula::Count},     {"Average", FooterFormula::Average},
        {"Maximum", FooterFormula::Maximum}, {"Minimum", FooterFormula::Minimum},
        {"Distinct", FooterFormula::Distinct}};
    for (const auto &[name, formula] : kinds) {
        if (kind == QLatin1String(name)) {
            *known = true;
            return formula;
        }
    }
    *known = false;
    return FooterFormula::None;
}

// Entries take the form "Formula:before^after" and go to columns by position. Example: "Sum:Total
// ^ pcs" gives Sum with "Total " before and " pcs" after. Entries without ':' and a later '^' are
// skipped but still use up their position.
void applyFooters(DataGrid &grid, const QString &footers)
{
    if (footers.isEmpty())
        return;
    bool anyFormula = false;
    const QStringList entries = footers.split(QLatin1Char(','));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString &entry = entries[i];
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        const qsizetype caret = entry.indexOf(QLatin1Char('^'), colon + 1);
        if (colon < 0 || caret < 0)
            continue;
        if (i >= grid.columnCount())
            break;
        GridColumn &column = grid.column(int(i));
        bool known = false;
        column.footerFormula = formulaOf(entry.left(colon), &known);
        // A column without a formula drops its footer format.
        if (column.footerFormula == FooterFormula::None)
            column.footerFormat.clear();
        else
            anyFormula = true;
        column.footerTextBefore = entry.mid(colon + 1, caret - colon - 1);
        column.footerTextAfter = entry.mid(caret + 1);
    }
    // The footer is turned on when any formula is present. It is calculated whenever the option is
    // on, even if it was set earlier.
    if (anyFormula)
        grid.setOptions(grid.options() | goFooter);
    if (grid.options() & goFooter)
        grid.calculateFooter();
}

// Only the first columns get right alignment; the key column after them does not.
void rightAlign(DataGrid &grid, int columns)
{
    for (int i = 0; i < columns; ++i)
        grid.column(i).alignment = Qt::AlignRight;
}

// Appended after all the other columns, hidden and read-only. Its cells hold the record id.
void addKeyColumn(DataGrid &grid, const QString &fieldName)
{
    GridColumn &key = grid.addColumn(ColumnKind::Text);
    key.visible = false;
    key.editable = false;
    key.FieldName = fieldName;
}

void announceColumns(DataGrid &grid)
{
    for (int i = 0; i < grid.columnCount(); ++i)
        grid.columnChanged(i);
}

} // namespace

// Widths are kept by position. The sort is kept only when keepUserSort is set and the grid is
// sorted.
GridViewState RememberGridView(const DataGrid &grid, bool keepUserSort)
{
    GridViewState s;
    s.selectedRow = grid.selectedRow();
    for (int i = 0; i < grid.columnCount(); ++i)
        s.widths.push_back(grid.column(i).width);
    if (keepUserSort && grid.sortedColumn() >= 0) {
        s.sortedColumn = grid.sortedColumn();
        s.sortAscending = grid.sortedAscending();
    }
    return s;
}

// Widths are applied to as many columns as both sides have. The sort is restored only if that
// column still exists. The selection is clamped, so row 50 with 20 rows now selects row 19.
void RestoreGridView(DataGrid &grid, const GridViewState &s)
{
    for (int i = 0; i < grid.columnCount() && size_t(i) < s.widths.size(); ++i) {
        grid.column(i).width = s.widths[size_t(i)];
        grid.columnChanged(i);
    }
    if (s.sortedColumn >= 0 && s.sortedColumn < grid.columnCount())
        grid.sortColumn(s.sortedColumn, s.sortAscending);
    if (s.selectedRow >= 0 && grid.rowCount() > 0) {
        const int row = std::min(s.selectedRow, grid.rowCount() - 1);
        grid.setSelectedRow(row);
        grid.scrollToRow(row);
    }
}

namespace {

// The load-progress event: (columns, rows loaded so far) after every kProgressRows rows and
// once when the last row is in.
constexpr int kProgressRows = 1000;

void reportProgress(DataGrid &grid, int loaded)
{
    grid.reportLoadProgress(grid.columnCount(), loaded);
}

} // namespace

// Returns false only when the query fails. Errors met while reading rows are reported, but the
// rows already read stay and true is returned.
bool FillFromSearch(DataGrid &grid, const SearchStatement &statement,
                    const GridFillOptions &options, const FillContext &ctx)
{
    // The view is remembered before clearColumns, which discards the widths.
    const GridViewState kept = RememberGridView(grid, options.keepUserSort);
    grid.clearColumns();

    auto result = ctx.connection.query(statement.sql);
    if (!result) {
        if (ctx.reportError)
            ctx.reportError(result.error(), statement.sql);
        return false;
    }
    db::ResultSet &rs = **result;
    const int listed = int(statement.columns.size());
    // The statement places the record id right after the listed columns.
    const int idColumn = listed;

    // Updating starts only after the query succeeds, so a failed query never leaves an update
    // open.
    grid.beginUpdate();
    std::vector<ColumnPlan> plans(static_cast<size_t>(listed));
    for (int i = 0; i < listed; ++i) {
        const ListedColumn &entry = statement.columns[size_t(i)];
        plans[size_t(i)].resultColumn = i;
        plans[size_t(i)].keyColumn = statement.keyColumnOf(entry.table);
        addListedColumn(grid, plans[size_t(i)], entry, statement.mainTable, options, ctx);
    }
    if (options.rightToLeft)
        rightAlign(grid, listed);
    // The key column is always added and named "KEY". Its index equals the count of listed
    // columns.
    addKeyColumn(grid, QStringLiteral("KEY"));
    QStringList captions;
    if (!options.captions.isEmpty()) {
        captions = captionList(options.captions);
    } else {
        // Without set captions, the result's field names are used, and the id field's name lands
        // on the key column.
        for (int i = 0; i < rs.columnCount(); ++i)
            captions.append(rs.columnName(i));
    }
    applyCaptions(grid, captions);

    {
        // The block ends the appender, and with it the trimming, before endUpdate.
        RowAppender rows(grid);
        const FormatSettings &fs = ctx.format;
        while (rs.next()) {
            const int row = rows.next();
            for (int i = 0; i < listed; ++i)
                setCell(grid.column(i), row, plans[size_t(i)], rs, fs);
            if (!rs.isNull(idColumn))
                grid.column(listed).cells().texts().set(row, view(rs.bytes(idColumn)));
            // Progress is reported at every 1000th row and again with the total, so 2000 rows
            // report 2000 twice.
            if ((row + 1) % kProgressRows == 0)
                reportProgress(grid, row + 1);
        }
    }
    grid.endUpdate();
    reportProgress(grid, grid.rowCount());
    if (!rs.error().isEmpty() && ctx.reportError)
        ctx.reportError(rs.error(), statement.sql);
    announceColumns(grid);
    // Footers are computed before the remembered sort is applied.
    applyFooters(grid, options.footers);
    RestoreGridView(grid, kept);
    return true;
}

// Every field becomes a read-only text column, except fields whose names start with $autoinc,
// which become row-number columns. The key column gets the first field named "id" in any case.
bool FillFromSql(DataGrid &grid, const QString &sql, const GridFillOptions &options,
                 const FillContext &ctx)
{
    const GridViewState kept = RememberGridView(grid, options.keepUserSort);
    grid.clearColumns();

    auto result = ctx.connection.query(sql);
    if (!result) {
        if (ctx.reportError)
            ctx.reportError(result.error(), sql);
        return false;
    }
    db::ResultSet &rs = **result;
    const int fields = rs.columnCount();
    int idField = -1;
    grid.beginUpdate();
    std::vector<bool> rowNumber(size_t(fields), false);
    for (int i = 0; i < fields; ++i) {
        const QString name = rs.columnName(i);
        // "$autoinc" comes back quoted from SQLite and bare from MySQL
        rowNumber[size_t(i)] = name.startsWith(QLatin1String("\"$autoinc\""))
            || name.startsWith(QLatin1String("$autoinc"));
        GridColumn &c = grid.addColumn(rowNumber[size_t(i)] ? ColumnKind::RowNumber : ColumnKind::Text);
        c.editable = false;
        if (idField < 0 && sameName(name, QStringLiteral("id")))
            idField = i;
    }
    if (options.rightToLeft)
        rightAlign(grid, fields);
    addKeyColumn(grid, QString());
    QStringList captions;
    if (!options.captions.isEmpty()) {
        captions = captionList(options.captions);
    } else {
        for (int i = 0; i < fields; ++i)
            captions.append(rs.columnName(i));
    }
    applyCaptions(grid, captions);

    {
        RowAppender rows(grid);
        while (rs.next()) {
            const int row = rows.next();
            for (int i = 0; i < fields; ++i) {
                // Row-number columns and NULL values get no text.
                if (!rowNumber[size_t(i)] && !rs.isNull(i))
                    grid.column(i).cells().texts().set(row, view(rs.bytes(i)));
            }
            // Without an "id" field, the key column stays empty.
            if (idField >= 0 && !rs.isNull(idField))
                grid.column(fields).cells().texts().set(row, view(rs.bytes(idField)));
            if ((row + 1) % kProgressRows == 0)
                reportProgress(grid, row + 1);
        }
    }
    grid.endUpdate();
    reportProgress(grid, grid.rowCount());
    if (!rs.error().isEmpty() && ctx.reportError)
        ctx.reportError(rs.error(), sql);
    // Columns whose header, from captions or field names, contains "delete_col" are removed after
    // filling. Going back to front keeps the remaining indices valid.
    for (int i = grid.columnCount() - 1; i >= 0; --i) {
        if (grid.column(i).header.contains(QLatin1String("delete_col")))
            grid.removeColumn(i);
    }
    announceColumns(grid);
    // Footers apply by position after that removal, so footer entries count only the remaining
    // columns.
    applyFooters(grid, options.footers);
    RestoreGridView(grid, kept);
    return true;
}

// Example: "SELECT a\nFROM orders WHERE x" gives "orders". The text runs up to the next space, so
// "from orders;" gives "orders;". A statement with no " from " gives an empty string.
QString TableNameFromSql(const QString &sql)
{
    QString text = sql;
    // line breaks and tabs separate words: a statement written with bare line feeds must not
    // glue "from" to the word before it
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QStringLiteral("    "), QStringLiteral(" "));
    text.replace(QStringLiteral("   "), QStringLiteral(" "));
    text.replace(QStringLiteral("  "), QStringLiteral(" "));
    const qsizetype from = text.toLower().indexOf(QLatin1String(" from "));
    if (from < 0)
        return {};
    // Adding 6 skips the length of " from ".
    const qsizetype start = from + 6;
    const qsizetype end = text.indexOf(QLatin1Char(' '), start);
    QString word = text.mid(start, end < 0 ? -1 : end - start);
    word.remove(QLatin1Char(' '));
    return word;
}

} // namespace quorix::actions
