#pragma once

#include "actions/SearchSpec.h"

#include <QString>

#include <functional>
#include <vector>

namespace quorix {
class DataGrid;
struct FormatSettings;
struct TLang;
namespace db {
class Connection;
class Schema;
} // namespace db
} // namespace quorix

namespace quorix::actions {

// The grid settings that shape a fill.
struct GridFillOptions {
    QString captions;         // dbListFieldsNames: comma-separated, "\r\n" written out breaks a line
    QString footers;          // dbListFooters
    bool allowEdit = false;   // AllowEdit
    bool rightToLeft = false; // the grid reads right to left
    bool keepUserSort = false; // KeepUserSort
};

// What a fill needs from the engine: the connection the statements run on, the schema, the
// message texts and regional settings, and where a failing statement is reported.
struct FillContext {
    db::Connection &connection;
    const db::Schema &schema;
    const TLang &lang;
    const FormatSettings &format;
    std::function<void(const QString &error, const QString &sql)> reportError;
};

// What a refresh keeps of the user's view: selected row, column widths, sorted column.
struct GridViewState {
    int selectedRow = -1;
    std::vector<int> widths;
    int sortedColumn = -1;
    bool sortAscending = true;
};
GridViewState RememberGridView(const DataGrid &grid, bool keepUserSort);
// Widths to the columns that still exist, the sort again, the row selected and shown again
// (the last row when there are fewer rows now).
void RestoreGridView(DataGrid &grid, const GridViewState &state);

// The search fill: clears the grid, runs the built statement, and rebuilds the grid with one
// typed column per listed entry, the hidden "KEY" id column, captions, rows and footers; the
// user's widths, sort and selection come back. False when the statement failed (reported;
// the grid then stays empty).
bool FillFromSearch(DataGrid &grid, const SearchStatement &statement,
                    const GridFillOptions &options, const FillContext &context);

// The free SQL fill: every result field as a text column (a "$autoinc" field as row numbers),
// the field "id" also into the hidden id column, and columns captioned "delete_col" removed.
bool FillFromSql(DataGrid &grid, const QString &sql, const GridFillOptions &options,
                 const FillContext &context);

// The table a free statement reads: the word after its first " from " (letter case ignored),
// with line breaks and tabs read as blanks and runs of blanks reduced first. Empty when there
// is none.
QString TableNameFromSql(const QString &sql);

} // namespace quorix::actions
