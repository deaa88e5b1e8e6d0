#pragma once

#include "actions/SearchSpec.h"

#include <QString>

namespace quorix {
struct FormatSettings;
}
namespace quorix::db {
class Schema;
struct Dialect;
} // namespace quorix::db

namespace quorix::actions {

// A report button's own search settings (adbReportNoSQL).
struct ReportQuery {
    QString generalTable;   // dbGeneralTable, taken unchanged
    QString parentTable;    // dbParentTable
    int generalTableId = -1;
    QString listFields;     // dbListFields
    QString sortField;
    bool sortAsc = true;
    QString customOrderBy;
    std::vector<FilterEntry> filters;
    QString yes = QStringLiteral("Yes"); // the message table's texts for BOOLEAN columns
    QString no = QStringLiteral("No");
};

// The rows of a report built from a button's search settings: SELECT DISTINCT of the listed
// columns (dates, times and date-times in the user's short date format, booleans as the
// Yes/No texts) with the joins the columns and filters need, and no id or key columns; the
// filters' conditions in the report's variant of the search rules (an edit's text as typed
// and compared with LIKE, a combo box only for a single choice, date pickers compared with
// their value); the current record when the button's table is its parent table; the order;
// no limit. Refused numbers come back as effects, as from the search.
SearchStatement BuildReportStatement(const ReportQuery &reportQuery, const db::Schema &schema,
                                     const db::Dialect &dialect, const FormatSettings &format);

} // namespace quorix::actions
