// Registration group: the grid TdbStringGridEx with its cell, row, column, footer and scroll
// bar objects. The parts are references into the grid (ObjectRef parts): a cell or row by its
// indexes, a column or footer by the column itself, so they stay valid as long as the grid
// and, for columns, the column live.
#include "script/Groups.h"
#include "script/ObjectModel.h"
#include "script/ScriptHost.h"
#include "script/StandardObjects.h"

#include "controls/TdbStringGridEx.h"
#include "controls/VclLook.h"
#include "controls/grid/GridFiles.h"
#include "controls/grid/GridText.h"

#include <QHash>
#include <QHeaderView>
#include <QScrollBar>

#include <cmath>

namespace quorix::script {

namespace {

using pascal::raiseError;

// Every handler in this file, including those for cell, row, column and scroll bar parts, resolves
// its instance through this function. qobject_cast yields null for any other object, which is
// turned into EInvalidCast.
TdbStringGridEx *GridOf(void *instance)
{
    auto *g = qobject_cast<TdbStringGridEx *>(ObjectOf(instance));
    if (!g)
        raiseError(QStringLiteral("The object is no grid"), QStringLiteral("EInvalidCast"));
    return g;
}

// Takes int64_t so that a large script value is checked before it is narrowed to int. For example,
// with 3 columns, 3 raises EListError "Column index out of bounds (3)".
int CheckColumn(const DataGrid &g, int64_t c)
{
    if (c < 0 || c >= g.columnCount())
        raiseError(QStringLiteral("Column index out of bounds (%1)").arg(c), QStringLiteral("EListError"));
    return int(c);
}
// Same rule for rows: 0 up to rowCount-1, otherwise EListError with the index in the message.
int CheckRow(const DataGrid &g, int64_t r)
{
    if (r < 0 || r >= g.rowCount())
        raiseError(QStringLiteral("Row index out of bounds (%1)").arg(r), QStringLiteral("EListError"));
    return int(r);
}

// Looks up script class info by name, so that a returned part object is typed as the class the
// script expects.
const pascal::ClassInfo *ClassNamed(ScriptHost &host, const char *name)
{
    return host.script().findClass(QLatin1String(name));
}

// The index of a column a part names; the script error when it was deleted.
int ColumnIndexOf(DataGrid &g, const void *column)
{
    // Columns are identified by the address of their GridColumn, not by their index, so a column
    // part still finds its column after moves or inserts; a removed column is not found.
    for (int c = 0; c < g.columnCount(); ++c) {
        if (&g.column(c) == column)
            return c;
    }
    raiseError(QStringLiteral("The column has been deleted"), QStringLiteral("EAccessViolation"));
}

Value ColumnValue(ScriptHost &host, DataGrid &g, int c)
{
    // An index outside the column range gives nil rather than an error, so GetColumnAtPos over an
    // empty area, or a SortedColumn outside the range, answers nil.
    if (c < 0 || c >= g.columnCount())
        return Value::nil();
    // The script class follows the column kind: Picture maps to TNxGraphicColumn, Number to
    // TNxNumberColumn, List to TNxListColumn, and every other kind to TNxCustomColumn.
    const char *cls = g.column(c).kind() == ColumnKind::Picture ? "TNxGraphicColumn"
        : g.column(c).kind() == ColumnKind::Number              ? "TNxNumberColumn"
        : g.column(c).kind() == ColumnKind::List                ? "TNxListColumn"
                                                                : "TNxCustomColumn";
    // The part stores the column's address as its key; ColumnIndexOf uses that key to find the
    // column again.
    return Value::fromObject(PartInstance(&g, PartColumn, &g.column(c), 0, 0), ClassNamed(host, cls));
}

// ---- the grid's methods -----------------------------------------------------------------

Value GridFn(ScriptHost &host, HostCall &call)
{
    TdbStringGridEx *g = GridOf(call.instance);
    // Method names arrive upper-cased and are compared against upper-case literals. Branches that
    // do not return fall through to the empty Value at the end.
    const QString &n = call.name;
    // Reads argument i as an integer through the host's conversion.
    auto arg = [&](size_t i) { return IntArg(host, call.args[i]); };
    if (n == u"SCROLLTOROW")
        g->scrollToRow(CheckRow(*g, arg(0)));
    else if (n == u"ADDROW") {
        const int64_t count = arg(0);
        // A negative count raises ERangeError; a count of 0 is passed through to addRow unchanged.
        if (count < 0)
            raiseError(QStringLiteral("Invalid row count %1").arg(count), QStringLiteral("ERangeError"));
        g->addRow(int(count));
        // The declared Integer result is answered with 0, not with a row index.
        return Value::fromInt(0);
    } else if (n == u"DELETEROW")
        g->deleteRow(CheckRow(*g, arg(0)));
    else if (n == u"CLEARROWS")
        g->clearRows();
    else if (n == u"DBUPDATE") {
        // dbUpdate runs dbExecute and answers an empty string.
        g->dbExecute();
        return Value::fromString(QString());
    } else if (n == u"DBSQLEXECUTE")
        g->dbSQLExecute();
    else if (n == u"DBINDEXTOID")
        return Value::fromInt(g->dbIndexToID(CheckRow(*g, arg(0))));
    else if (n == u"BEGINUPDATE")
        g->beginUpdate();
    else if (n == u"ENDUPDATE")
        g->endUpdate();
    else if (n == u"CALCULATEFOOTER") {
        // Fixed footer values are cleared for every column first, so values assigned earlier
        // through FormulaValue, or left by a previous VisibleOnly run, do not carry over.
        const bool visibleOnly = BoolArg(host, call.args[0]);
        for (int c = 0; c < g->columnCount(); ++c)
            g->column(c).footerFixed.reset();
        if (visibleOnly) {
            // The formulas over the shown rows: hidden rows leave for the calculation.
            GridModel &m = g->gridModel();
            for (int c = 0; c < g->columnCount(); ++c) {
                // Columns without a formula are skipped and keep the cleared state.
                if (g->column(c).footerFormula == FooterFormula::None)
                    continue;
                // min and max need no sentinel: the count == 0 test below seeds both from the
                // first numeric value counted.
                double sum = 0, minV = 0, maxV = 0;
                int count = 0;
                for (int r = 0; r < g->rowCount(); ++r) {
                    if (g->isRowHidden(r))
                        continue;
                    bool ok = false;
                    const double v = m.cellValue(c, r).toDouble(&ok);
                    // Emptiness comes from the model's empty flag, not from whether the number
                    // parsed, so Count also counts cells holding text.
                    const bool hasValue = !m.isCellEmpty(c, r);
                    // The Count formula counts non-empty shown cells and never reaches the numeric
                    // accumulation below.
                    if (g->column(c).footerFormula == FooterFormula::Count) {
                        count += hasValue ? 1 : 0;
                        continue;
                    }
                    // Cells that do not parse are skipped by the numeric formulas. For example,
                    // shown values "2", "abc" and "5" give Sum 7, count 2, Average 3.5, Min 2 and
                    // Max 5.
                    if (!ok)
                        continue;
                    sum += v;
                    minV = count == 0 ? v : std::min(minV, v);
                    maxV = count == 0 ? v : std::max(maxV, v);
                    ++count;
                }
                switch (g->column(c).footerFormula) {
                case FooterFormula::Sum: g->column(c).footerFixed = sum; break;
                case FooterFormula::Count: g->column(c).footerFixed = count; break;
                // An average over no numeric cells is 0 instead of a division by zero; Min and Max
                // likewise stay at their initial 0.
                case FooterFormula::Average: g->column(c).footerFixed = count ? sum / count : 0; break;
                case FooterFormula::Maximum: g->column(c).footerFixed = maxV; break;
                case FooterFormula::Minimum: g->column(c).footerFixed = minV; break;
                default: break;
                }
            }
        }
        // Runs in both modes, after the fixed values have been cleared and, for VisibleOnly,
        // refilled.
        g->calculateFooter();
    } else if (n == u"BESTFITCOLUMNS") {
        // bfBoth, bfCells, bfHeader
        const int64_t mode = arg(0);
        // Hidden columns keep their width. The mode follows the TBestFitMode order, so bfBoth is
        // 0, bfCells is 1 and bfHeader is 2.
        for (int c = 0; c < g->columnCount(); ++c) {
            if (!g->isColumnShown(c))
                continue;
            // The header's size hint is the width only for bfHeader (2); for bfBoth and bfCells it
            // is replaced by the width resizeColumnToContents leaves.
            int width = g->horizontalHeader()->sectionSizeHint(c);
            if (mode != 2) {
                // The view fits to its cells and header together.
                g->resizeColumnToContents(c);
                width = g->columnWidth(c);
            }
            // Widths are kept at least 8 pixels, and columnChanged passes the new width on from
            // the column data.
            g->column(c).width = std::max(width, 8);
            g->columnChanged(c);
        }
    } else if (n == u"BESTFITROW")
        g->resizeRowToContents(CheckRow(*g, arg(0)));
    else if (n == u"GETROWATPOS")
        return Value::fromInt(g->cellAt(QPoint(int(arg(0)), int(arg(1)))).y());
    else if (n == u"GETCOLUMNATPOS")
        return ColumnValue(host, *g, g->cellAt(QPoint(int(arg(0)), int(arg(1)))).x());
    else if (n == u"SORTCOLUMN") {
        const Value &col = call.args[0];
        // The argument must be an object reference to a column part; any other value, including a
        // cell or row part, raises EInvalidCast.
        if (col.type != pascal::VType::Object || !IsObjectRef(col.obj.ptr) || RefOf(col.obj.ptr).part != PartColumn)
            raiseError(QStringLiteral("SortColumn needs a column of the grid"), QStringLiteral("EInvalidCast"));
        // A column taken from one grid cannot sort another grid.
        if (LiveObjectOf(col.obj.ptr) != g)
            raiseError(QStringLiteral("The column belongs to another grid"), QStringLiteral("EInvalidOperation"));
        // The column index is resolved from the column's address, so a column deleted after the
        // script fetched it raises EAccessViolation here.
        g->sortColumn(ColumnIndexOf(*g, RefOf(col.obj.ptr).key), BoolArg(host, call.args[1]));
    } else if (n == u"LOADFROMTEXTFILE" || n == u"SAVETOTEXTFILE") {
        const QString file = TextArg(host, call.args[0]);
        const QString sep = TextArg(host, call.args[1]);
        const QString multi = TextArg(host, call.args[2]);
        // Only the first character of each separator is used, and an empty string falls back to
        // the declared default. For example, ";;" splits on ';'.
        const QChar s = sep.isEmpty() ? QLatin1Char(',') : sep.at(0);
        const QChar m = multi.isEmpty() ? QLatin1Char('|') : multi.at(0);
        // StartRow (argument 3) is read only for loading. A failure from either direction raises
        // EFOpenError.
        const Status done = n == u"SAVETOTEXTFILE" ? SaveGridText(*g, file, s, m)
                                                   : LoadGridText(*g, file, s, m, int(arg(3)));
        if (!done)
            raiseError(done.error(), QStringLiteral("EFOpenError"));
    } else if (n == u"SAVETOHTML") {
        // The five booleans are read in declaration order: headers, all rows, style sheet, footer,
        // caption.
        HtmlSettings s;
        s.headers = BoolArg(host, call.args[1]);
        s.allRows = BoolArg(host, call.args[2]);
        s.styleSheet = BoolArg(host, call.args[3]);
        s.footer = BoolArg(host, call.args[4]);
        s.caption = BoolArg(host, call.args[5]);
        // The caption text comes from the grid's Caption property at the time of saving.
        const Status done = SaveGridHtml(*g, TextArg(host, call.args[0]), s, g->property("Caption").toString());
        if (!done)
            raiseError(done.error(), QStringLiteral("EFCreateError"));
    }
    // Procedures, and names matching no branch, return an empty Value.
    return Value();
}

// ---- the grid's properties ------------------------------------------------------------------

Value GridGet(ScriptHost &host, void *instance, const QString &name)
{
    TdbStringGridEx *g = GridOf(instance);
    if (name == u"ROWCOUNT")
        return Value::fromInt(g->rowCount());
    if (name == u"SELECTEDROW")
        return Value::fromInt(g->selectedRow());
    if (name == u"SELECTEDCOLUMN")
        return Value::fromInt(g->selectedColumn());
    if (name == u"SELECTEDCOUNT")
        return Value::fromInt(g->selectionModel() ? g->selectionModel()->selectedRows().size() : 0);
    if (name == u"VISIBLEROWS") {
        // The division uses the default row height, at least 1 to avoid dividing by zero, and
        // ignores individual row heights. For example, a 230-pixel viewport with 22-pixel rows
        // answers 10.
        const int h = std::max(1, g->verticalHeader()->defaultSectionSize());
        return Value::fromInt(g->viewport()->height() / h);
    }
    if (name == u"COLUMNS")
        return Value::fromObject(PartInstance(g, PartColumns, nullptr, 0, 0), ClassNamed(host, "TNxColumns"));
    // The part's a field records which bar is meant: 1 for horizontal, 0 for vertical. ScrollGet
    // and ScrollSet read it back.
    if (name == u"VERTSCROLLBAR" || name == u"HORZSCROLLBAR")
        return Value::fromObject(PartInstance(g, PartScrollBar, nullptr, name == u"HORZSCROLLBAR" ? 1 : 0, 0),
                                 ClassNamed(host, "TNxScrollBar"));
    if (name == u"SORTEDCOLUMN")
        return ColumnValue(host, *g, g->sortedColumn());
    // A property name without a branch reads as 0.
    return Value::fromInt(0);
}

void GridSet(ScriptHost &host, void *instance, const QString &name, const Value &v)
{
    TdbStringGridEx *g = GridOf(instance);
    const int64_t x = IntArg(host, v);
    if (name == u"ROWCOUNT") {
        if (x < 0)
            raiseError(QStringLiteral("Invalid row count %1").arg(x), QStringLiteral("ERangeError"));
        // The row count grows by adding the difference and shrinks by removing trailing rows. For
        // example, 10 rows set to 4 removes rows 4 through 9.
        if (x > g->rowCount())
            g->addRow(int(x) - g->rowCount());
        else if (x < g->rowCount())
            g->gridModel().removeRows(int(x), g->rowCount() - int(x));
    } else if (name == u"SELECTEDROW")
        g->setSelectedRow(int(x));
    else if (name == u"SELECTEDCOLUMN") {
        // Setting the column is ignored on an empty grid. Otherwise the selection moves to that
        // column in the current row, with a negative selected row clamped to 0.
        if (g->rowCount() > 0)
            g->selectCell(CheckColumn(*g, x), std::max(0, g->selectedRow()));
    }
}

Value CellsFn(ScriptHost &host, HostCall &call)
{
    TdbStringGridEx *g = GridOf(call.instance);
    const int c = CheckColumn(*g, IntArg(host, call.args[0]));
    const int r = CheckRow(*g, IntArg(host, call.args[1]));
    // The getter and setter of Cells share this handler; a name ending in ".SET" marks the setter,
    // whose value follows the two indexes in args[2].
    if (call.name.endsWith(QLatin1String(".SET"))) {
        g->setCellValue(c, r, TextArg(host, call.args[2]));
        return Value();
    }
    // Reading answers cellText, the same text that TCell.AsString returns.
    return Value::fromString(g->cellText(c, r));
}

Value CellFn(ScriptHost &host, HostCall &call)
{
    TdbStringGridEx *g = GridOf(call.instance);
    const int c = CheckColumn(*g, IntArg(host, call.args[0]));
    const int r = CheckRow(*g, IntArg(host, call.args[1]));
    // The cell part stores its column in a and its row in b. CellGet and CellSet check both again
    // on each access, because the grid may have shrunk in the meantime.
    return Value::fromObject(PartInstance(g, PartCell, nullptr, c, r), ClassNamed(host, "TCell"));
}

Value RowObjectFn(ScriptHost &host, HostCall &call)
{
    TdbStringGridEx *g = GridOf(call.instance);
    const int r = CheckRow(*g, IntArg(host, call.args[0]));
    // The row part stores only its row, in a, and RowGet checks it again on each access.
    return Value::fromObject(PartInstance(g, PartRow, nullptr, r, 0), ClassNamed(host, "TRow"));
}

// Row height, selection and visibility, shared by the grid's indexed properties and TRow.
Value RowMember(TdbStringGridEx *g, int r, QStringView name)
{
    // Names arrive upper-cased; an unknown name reads as 0.
    if (name == u"ROWHEIGHT")
        return Value::fromInt(g->rowHeight(r));
    // Without a selection model no row counts as selected.
    if (name == u"SELECTED")
        return Value::fromBool(g->selectionModel() && g->selectionModel()->isRowSelected(r, {}));
    if (name == u"VISIBLE")
        return Value::fromBool(!g->isRowHidden(r));
    return Value::fromInt(0);
}
void SetRowMember(ScriptHost &host, TdbStringGridEx *g, int r, QStringView name, const Value &v)
{
    // Heights below 1 are raised to 1.
    if (name == u"ROWHEIGHT")
        g->setRowHeight(r, std::max(1, int(IntArg(host, v))));
    else if (name == u"SELECTED") {
        if (!g->selectionModel())
            return;
        // Selecting through column 0 with the Rows flag selects or deselects the whole row and
        // leaves other rows' selection untouched.
        const QModelIndex i = g->gridModel().index(r, 0);
        g->selectionModel()->select(i, (BoolArg(host, v) ? QItemSelectionModel::Select : QItemSelectionModel::Deselect)
                                           | QItemSelectionModel::Rows);
    } else if (name == u"VISIBLE")
        g->setRowHidden(r, !BoolArg(host, v));
}

Value RowIndexedFn(ScriptHost &host, HostCall &call)
{
    TdbStringGridEx *g = GridOf(call.instance);
    const int r = CheckRow(*g, IntArg(host, call.args[0]));
    // The member is the part of the name before the first dot. For example, "ROWHEIGHT.SET" gives
    // "ROWHEIGHT".
    const QStringView member = QStringView(call.name).left(call.name.indexOf(QLatin1Char('.')));
    if (call.name.endsWith(QLatin1String(".SET"))) {
        // The new value follows the row index in args[1].
        SetRowMember(host, g, r, member, call.args[1]);
        return Value();
    }
    return RowMember(g, r, member);
}

// ---- cells ----------------------------------------------------------------------------------

// Objects a script hung on cells (ObjectReference), by the cell's reference.
QHash<const void *, Value> &CellObjects()
{
    // Keyed by the TCell part's instance pointer, so a stored reference is found again only
    // through that same part object.
    static QHash<const void *, Value> objects;
    return objects;
}

Value CellGet(ScriptHost &host, void *instance, const QString &name)
{
    TdbStringGridEx *g = GridOf(instance);
    const ObjectRef &ref = RefOf(instance);
    const int c = CheckColumn(*g, ref.a);
    const int r = CheckRow(*g, ref.b);
    const GridColumn &col = g->column(c);
    // look is null for a cell with no per-cell styling, and each getter below then answers its
    // default.
    const ColumnCells::CellLook *look = col.cells().look(r);
    if (name == u"COLOR")
        return Value::fromInt(look && look->color.isValid() ? ValueFromColor(look->color) : 0x1FFFFFFF);
    if (name == u"TEXTCOLOR")
        return Value::fromInt(look && look->textColor.isValid() ? ValueFromColor(look->textColor) : 0x1FFFFFFF);
    if (name == u"FONTSTYLE")
        return SetValue(look ? look->fontStyle : 0);
    if (name == u"HINT")
        return Value::fromString(look ? look->hint : QString());
    if (name == u"OBJECTREFERENCE")
        return CellObjects().value(instance, Value::nil());
    if (name == u"EMPTY")
        return Value::fromBool(g->gridModel().isCellEmpty(c, r));
    // The raw cell value, as opposed to the displayed cellText; the As* conversions below read it.
    const QString value = g->cellValue(c, r);
    if (name == u"ASSTRING")
        return Value::fromString(g->cellText(c, r));
    if (name == u"ASBOOLEAN")
        return Value::fromBool(value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || value == u"1");
    if (name == u"ASINTEGER" || name == u"ASFLOAT") {
        // The value is parsed with the grid's number format, and a failed parse gives 0. llround
        // rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
        const auto number = gridtext::ParseNumber(value, GridModel::format());
        if (name == u"ASINTEGER")
            return Value::fromInt(number ? int64_t(std::llround(*number)) : 0);
        return Value::fromDouble(number.value_or(0));
    }
    if (name == u"ASDATETIME") {
        // Date and Time columns answer their stored number directly, or 0 when the cell is empty;
        // other columns parse the text.
        if (col.kind() == ColumnKind::Date || col.kind() == ColumnKind::Time)
            return Value::fromDate(g->gridModel().isCellEmpty(c, r) ? 0 : col.cells().number(r));
        const auto d = gridtext::ParseDateTime(value, GridModel::format(), GridModel::currentYear());
        return Value::fromDate(d.value_or(0));
    }
    (void)host;
    return Value::fromInt(0);
}

void CellSet(ScriptHost &host, void *instance, const QString &name, const Value &v)
{
    TdbStringGridEx *g = GridOf(instance);
    const ObjectRef &ref = RefOf(instance);
    const int c = CheckColumn(*g, ref.a);
    const int r = CheckRow(*g, ref.b);
    GridModel &m = g->gridModel();
    // Emits dataChanged for this single cell so the view repaints it, except while the model
    // reports updating. Hint, ObjectReference and the value setters do not go through this.
    auto restyle = [&] {
        if (!m.updating())
            emit m.dataChanged(m.index(r, c), m.index(r, c));
    };
    if (name == u"COLOR" || name == u"TEXTCOLOR") {
        const int value = int(IntArg(host, v));
        // Both 0x1FFFFFFF and 0x20000000 clear the colour to an invalid QColor; any other value is
        // converted with ColorFromValue.
        const QColor color = value == 0x1FFFFFFF || value == 0x20000000 ? QColor() : ColorFromValue(value);
        ColumnCells::CellLook &look = g->column(c).cells().lookForUpdate(r);
        (name == u"COLOR" ? look.color : look.textColor) = color;
        restyle();
    } else if (name == u"FONTSTYLE") {
        // SetBits reads the script set as an integer bit mask for fontStyle.
        g->column(c).cells().lookForUpdate(r).fontStyle = int(SetBits(v));
        restyle();
    } else if (name == u"HINT") {
        g->column(c).cells().lookForUpdate(r).hint = TextArg(host, v);
    } else if (name == u"OBJECTREFERENCE") {
        // insert replaces any reference stored earlier for the same part.
        CellObjects().insert(instance, v);
    } else if (name == u"EMPTY") {
        // Only the empty flag changes; the stored value is left as it is.
        if (BoolArg(host, v))
            m.setCellEmpty(c, r);
        else
            m.setCellNotEmpty(c, r);
    } else if (name == u"ASSTRING") {
        g->setCellValue(c, r, TextArg(host, v));
    } else if (name == u"ASBOOLEAN") {
        // Writes the "True" and "False" texts that the AsBoolean getter reads back.
        g->setCellValue(c, r, BoolArg(host, v) ? QStringLiteral("True") : QStringLiteral("False"));
    } else if (name == u"ASINTEGER") {
        g->setCellValue(c, r, QString::number(IntArg(host, v)));
    } else if (name == u"ASFLOAT" || name == u"ASDATETIME") {
        const double d = FloatArg(host, v);
        const ColumnKind kind = g->column(c).kind();
        // Number, Date and Time columns store the double itself. Other columns receive text:
        // date-time text for AsDateTime, general number text with the format's decimal separator
        // for AsFloat.
        if (kind == ColumnKind::Number || kind == ColumnKind::Date || kind == ColumnKind::Time)
            m.setCellNumber(c, r, d);
        else if (name == u"ASDATETIME")
            g->setCellValue(c, r, gridtext::DateTimeToText(d, GridModel::format()));
        else
            g->setCellValue(c, r, gridtext::FormatGeneral(d, GridModel::format().DecimalSeparator));
    }
}

Value RowGet(ScriptHost &, void *instance, const QString &name)
{
    TdbStringGridEx *g = GridOf(instance);
    return RowMember(g, CheckRow(*g, RefOf(instance).a), name);
}
void RowSet(ScriptHost &host, void *instance, const QString &name, const Value &v)
{
    TdbStringGridEx *g = GridOf(instance);
    SetRowMember(host, g, CheckRow(*g, RefOf(instance).a), name, v);
}

// ---- columns --------------------------------------------------------------------------------

Value ColumnsGet(ScriptHost &, void *instance, const QString &name)
{
    // Count is the only property handled; any other name reads as 0.
    TdbStringGridEx *g = GridOf(instance);
    if (name == u"COUNT")
        return Value::fromInt(g->columnCount());
    return Value::fromInt(0);
}

Value ColumnsItemFn(ScriptHost &host, HostCall &call)
{
    TdbStringGridEx *g = GridOf(call.instance);
    // The index is checked first, so an out-of-range Item raises EListError instead of answering
    // nil.
    return ColumnValue(host, *g, CheckColumn(*g, IntArg(host, call.args[0])));
}

Value ColumnsFn(ScriptHost &host, HostCall &call)
{
    TdbStringGridEx *g = GridOf(call.instance);
    // A column part still pointing at the deleted column raises EAccessViolation on its next use,
    // through ColumnIndexOf.
    if (call.name == u"DELETE") {
        g->removeColumn(CheckColumn(*g, IntArg(host, call.args[0])));
        return Value();
    }
    const int64_t pos = IntArg(host, call.args[0]);
    // pos may equal columnCount, which appends at the end. For example, with 3 columns, 3 is
    // accepted and 4 raises.
    if (pos < 0 || pos > g->columnCount())
        raiseError(QStringLiteral("Column index out of bounds (%1)").arg(pos), QStringLiteral("EListError"));
    // Any insert name other than INSERTGRAPHICCOLUMN creates a CheckBox column.
    const ColumnKind kind = call.name == u"INSERTGRAPHICCOLUMN" ? ColumnKind::Picture : ColumnKind::CheckBox;
    g->gridModel().insertColumn(int(pos), kind);
    g->columnChanged(int(pos));
    // Also at display position pos.
    QHeaderView *h = g->horizontalHeader();
    // Moves the new header section from its visual position to pos, so the display order matches
    // the model order at that point.
    h->moveSection(h->visualIndex(int(pos)), int(pos));
    // A CheckBox column has no class of its own in ColumnValue and is returned as TNxCustomColumn.
    return ColumnValue(host, *g, int(pos));
}

Value ColumnGet(ScriptHost &host, void *instance, const QString &name)
{
    TdbStringGridEx *g = GridOf(instance);
    // The index is resolved from the column's address on every read, so a deleted column raises
    // EAccessViolation.
    const int c = ColumnIndexOf(*g, RefOf(instance).key);
    const GridColumn &col = g->column(c);
    if (name == u"INDEX")
        return Value::fromInt(c);
    if (name == u"COLOR")
        return Value::fromInt(col.color.isValid() ? ValueFromColor(col.color) : -16777211); // clWindow
    if (name == u"WIDTH")
        return Value::fromInt(col.width);
    if (name == u"VISIBLE")
        return Value::fromBool(col.visible);
    if (name == u"HEADER")
        return Value::fromString(col.header);
    if (name == u"FOOTER")
        return Value::fromObject(PartInstance(g, PartFooter, &col, 0, 0), ClassNamed(host, "TColumnFooter"));
    if (name == u"TABLENAME")
        return Value::fromString(col.TableName);
    if (name == u"FIELDNAME")
        return Value::fromString(col.FieldName);
    if (name == u"FIELDTYPE")
        return Value::fromString(col.FieldType);
    if (name == u"FOREIGNKEY")
        return Value::fromString(col.ForeignKey);
    if (name == u"FOREIGNKEYFULL")
        return Value::fromString(col.ForeignKeyFull);
    return Value::fromInt(0);
}

void ColumnSet(ScriptHost &host, void *instance, const QString &name, const Value &v)
{
    TdbStringGridEx *g = GridOf(instance);
    const int c = ColumnIndexOf(*g, RefOf(instance).key);
    GridColumn &col = g->column(c);
    if (name == u"INDEX") {
        const int to = CheckColumn(*g, IntArg(host, v));
        // Moves the column from c to the checked target, then reports a change for every column,
        // since the columns in between also change index; the early return skips the single
        // columnChanged at the end.
        g->gridModel().moveColumn(c, to);
        for (int i = 0; i < g->columnCount(); ++i)
            g->columnChanged(i);
        return;
    }
    if (name == u"COLOR") {
        const int value = int(IntArg(host, v));
        // Both -16777211 and 0x1FFFFFFF clear the colour.
        col.color = value == -16777211 || value == 0x1FFFFFFF ? QColor() : ColorFromValue(value);
    } else if (name == u"WIDTH")
        col.width = std::max(0, int(IntArg(host, v)));
    else if (name == u"VISIBLE")
        col.visible = BoolArg(host, v);
    else if (name == u"HEADER")
        col.header = TextArg(host, v);
    else if (name == u"TABLENAME")
        col.TableName = TextArg(host, v);
    else if (name == u"FIELDNAME")
        col.FieldName = TextArg(host, v);
    else if (name == u"FIELDTYPE")
        col.FieldType = TextArg(host, v);
    else if (name == u"FOREIGNKEY")
        col.ForeignKey = TextArg(host, v);
    else if (name == u"FOREIGNKEYFULL")
        col.ForeignKeyFull = TextArg(host, v);
    // Runs after every other setter name, including names that match no branch.
    g->columnChanged(c);
}

Value FooterGet(ScriptHost &, void *instance, const QString &)
{
    TdbStringGridEx *g = GridOf(instance);
    const int c = ColumnIndexOf(*g, RefOf(instance).key);
    // FormulaValue is read from the model's footer value, by the column's current index.
    return Value::fromDouble(g->gridModel().footerValue(c));
}
void FooterSet(ScriptHost &host, void *instance, const QString &, const Value &v)
{
    TdbStringGridEx *g = GridOf(instance);
    const int c = ColumnIndexOf(*g, RefOf(instance).key);
    // Stores a fixed footer value and recalculates. A later CalculateFooter clears it again.
    g->column(c).footerFixed = FloatArg(host, v);
    g->calculateFooter();
}

Value ScrollGet(ScriptHost &, void *instance, const QString &name)
{
    TdbStringGridEx *g = GridOf(instance);
    // a is 1 for the horizontal bar and 0 for the vertical one, as set by GridGet.
    QScrollBar *bar = RefOf(instance).a ? g->horizontalScrollBar() : g->verticalScrollBar();
    if (name == u"MAX")
        return Value::fromInt(bar->maximum());
    // Every name other than MAX reads the position.
    return Value::fromInt(bar->value());
}
void ScrollSet(ScriptHost &host, void *instance, const QString &, const Value &v)
{
    TdbStringGridEx *g = GridOf(instance);
    QScrollBar *bar = RefOf(instance).a ? g->horizontalScrollBar() : g->verticalScrollBar();
    // QScrollBar clamps the value to its minimum and maximum, so an out-of-range position lands on
    // the nearest end.
    bar->setValue(int(IntArg(host, v)));
}

// ---- rows -----------------------------------------------------------------------------------

const EnumRow kEnums[] = {
    {"TBestFitMode", "bfBoth, bfCells, bfHeader"},
};

// Each row gives a class and its parent; child classes inherit the properties registered for their
// ancestors.
const ClassRow kClasses[] = {
    {"TNextGrid", "TCustomControl"},
    {"TdbStringGridEx", "TNextGrid"},
    {"TNxCustomScrollBar", "TPersistent"},
    {"TNxScrollBar", "TNxCustomScrollBar"},
    {"TCell", "TObject"},
    {"TRow", "TObject"},
    {"TNxColumns", "TComponent"},
    {"TNxCustomColumn", "TNxColumns"},
    {"TNxStringsColumn", "TNxCustomColumn"},
    {"TNxListColumn", "TNxStringsColumn"},
    {"TNxGraphicColumn", "TNxCustomColumn"},
    {"TNxCustomNumberColumn", "TNxCustomColumn"},
    {"TNxNumberColumn", "TNxCustomNumberColumn"},
    {"TColumnPart", "TPersistent"},
    {"TColumnHeader", "TColumnPart"},
    {"TColumnFooter", "TComponent"},
    {"TMargins", "TPersistent"},
    {"TSizeConstraints", "TPersistent"},
};

const PublishedRow kPublished[] = {
    {"TdbStringGridEx", &TdbStringGridEx::staticMetaObject},
};

// All grid methods share GridFn, which dispatches on the upper-cased name, and their argument
// positions follow these declarations.
const MethodRow kMethods[] = {
    {"TdbStringGridEx", "procedure ScrollToRow(Index: Integer)", GridFn},
    {"TdbStringGridEx", "function AddRow(Count: Integer = 1): Integer", GridFn},
    {"TdbStringGridEx", "procedure DeleteRow(Index: Integer)", GridFn},
    {"TdbStringGridEx", "procedure ClearRows", GridFn},
    {"TdbStringGridEx", "function dbUpdate: string", GridFn},
    {"TdbStringGridEx", "procedure dbSQLExecute", GridFn},
    {"TdbStringGridEx", "function dbIndexToID(index: integer): integer", GridFn},
    {"TdbStringGridEx",
     "procedure LoadFromTextFile(const FileName: String; Separator: Char = ','; MultiLineSeparator: Char = '|'; "
     "StartRow: Integer = 0)",
     GridFn},
    {"TdbStringGridEx", "procedure SaveToTextFile(const FileName: String; Separator: Char = ','; MultiLineSeparator: Char = '|')",
     GridFn},
    {"TdbStringGridEx",
     "procedure SaveToHtml(FileName: String; SaveHeaders: boolean = True; AllRows: boolean = False; "
     "CreateStyleSheet: boolean = True; SaveFooter: boolean = False; SaveCaption: boolean = False)",
     GridFn},
    {"TdbStringGridEx", "procedure BeginUpdate", GridFn},
    {"TdbStringGridEx", "procedure EndUpdate", GridFn},
    {"TdbStringGridEx", "procedure CalculateFooter(VisibleOnly: Boolean = False)", GridFn},
    {"TdbStringGridEx", "procedure BestFitColumns(BestFitMode: TBestFitMode = bfCells)", GridFn},
    {"TdbStringGridEx", "procedure BestFitRow(const Index: Integer)", GridFn},
    {"TdbStringGridEx", "function GetRowAtPos(X, Y: Integer): Integer", GridFn},
    {"TdbStringGridEx", "function GetColumnAtPos(X, Y: Integer): TNxCustomColumn", GridFn},
    {"TdbStringGridEx", "procedure SortColumn(AColumn: TNxCustomColumn; Asending: Boolean)", GridFn},
    {"TNxColumns", "procedure Delete(index: integer)", ColumnsFn},
    {"TNxColumns", "function InsertGraphicColumn(Pos: Integer): TNxCustomColumn", ColumnsFn},
    {"TNxColumns", "function InsertCheckBoxColumn(Pos: Integer): TNxCustomColumn", ColumnsFn},
};

// A nullptr setter makes the property read-only for scripts.
const PropertyRow kProperties[] = {
    {"TdbStringGridEx", "VisibleRows", "Integer", GridGet, nullptr},
    {"TdbStringGridEx", "RowCount", "Integer", GridGet, GridSet},
    {"TdbStringGridEx", "SelectedRow", "Integer", GridGet, GridSet},
    {"TdbStringGridEx", "SelectedColumn", "Integer", GridGet, GridSet},
    {"TdbStringGridEx", "SelectedCount", "Integer", GridGet, nullptr},
    {"TdbStringGridEx", "VertScrollBar", "TNxScrollBar", GridGet, nullptr},
    {"TdbStringGridEx", "HorzScrollBar", "TNxScrollBar", GridGet, nullptr},
    {"TdbStringGridEx", "SortedColumn", "TNxCustomColumn", GridGet, nullptr},
    {"TdbStringGridEx", "Columns", "TNxColumns", GridGet, nullptr},
    {"TNxScrollBar", "Position", "Integer", ScrollGet, ScrollSet},
    {"TNxScrollBar", "Max", "Integer", ScrollGet, nullptr},
    {"TCell", "Color", "TColor", CellGet, CellSet},
    {"TCell", "TextColor", "TColor", CellGet, CellSet},
    {"TCell", "FontStyle", "TFontStyles", CellGet, CellSet},
    {"TCell", "ObjectReference", "TObject", CellGet, CellSet},
    {"TCell", "AsBoolean", "Boolean", CellGet, CellSet},
    {"TCell", "AsDateTime", "TDateTime", CellGet, CellSet},
    {"TCell", "AsFloat", "Double", CellGet, CellSet},
    {"TCell", "AsInteger", "Integer", CellGet, CellSet},
    {"TCell", "AsString", "String", CellGet, CellSet},
    {"TCell", "Hint", "String", CellGet, CellSet},
    {"TCell", "Empty", "Boolean", CellGet, CellSet},
    {"TRow", "RowHeight", "Integer", RowGet, RowSet},
    {"TRow", "Selected", "Boolean", RowGet, RowSet},
    {"TRow", "Visible", "Boolean", RowGet, RowSet},
    {"TNxColumns", "Count", "Integer", ColumnsGet, nullptr},
    {"TNxCustomColumn", "Color", "TColor", ColumnGet, ColumnSet},
    {"TNxCustomColumn", "Index", "Integer", ColumnGet, ColumnSet},
    {"TNxCustomColumn", "Width", "Integer", ColumnGet, ColumnSet},
    {"TNxCustomColumn", "Visible", "Boolean", ColumnGet, ColumnSet},
    {"TNxCustomColumn", "Header", "String", ColumnGet, ColumnSet},
    {"TNxCustomColumn", "Footer", "TColumnFooter", ColumnGet, nullptr},
    {"TNxCustomColumn", "TableName", "String", ColumnGet, ColumnSet},
    {"TNxCustomColumn", "FieldName", "String", ColumnGet, ColumnSet},
    {"TNxCustomColumn", "FieldType", "String", ColumnGet, ColumnSet},
    {"TNxCustomColumn", "ForeignKey", "String", ColumnGet, ColumnSet},
    {"TNxCustomColumn", "ForeignKeyFull", "String", ColumnGet, ColumnSet},
    {"TColumnFooter", "FormulaValue", "Double", FooterGet, FooterSet},
};

// Cells and the row-indexed properties handle both get and set in one function, told apart by the
// ".SET" suffix on the call name.
const IndexedPropertyRow kIndexed[] = {
    {"TdbStringGridEx", "Cells", "Integer, Integer", "String", CellsFn, false, false},
    {"TdbStringGridEx", "Cell", "Integer, Integer", "TCell", CellFn, true, false},
    {"TdbStringGridEx", "RowHeight", "Integer", "Integer", RowIndexedFn, false, false},
    {"TdbStringGridEx", "Selected", "Integer", "Boolean", RowIndexedFn, false, false},
    {"TdbStringGridEx", "Row", "Integer", "TRow", RowObjectFn, true, false},
    {"TNxColumns", "Item", "Integer", "TNxCustomColumn", ColumnsItemFn, true, true},
};

} // namespace

// Registers the enum, classes, published meta-object, methods and properties of the grid as one
// group.
const Group kGridClassesGroup{
    .name = "grid classes",
    .enums = kEnums,
    .classes = kClasses,
    .published = kPublished,
    .methods = kMethods,
    .properties = kProperties,
    .indexedProperties = kIndexed,
};

} // namespace quorix::script
