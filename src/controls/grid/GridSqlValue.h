#pragma once

#include "core/FormatSettings.h"
#include "core/Result.h"

#include <QString>

#include <functional>
#include <optional>

namespace quorix {

class GridColumn;
namespace db {
struct Dialect;
}

// What turning a grid value into SQL needs from outside: the dialect, the regional settings
// the user typed with, the current year (dates typed without one), and the next value of a
// table's counter.
struct GridSqlContext {
    const db::Dialect &dialect;
    const FormatSettings &format;
    int currentYear = 2000;
    std::function<Expected<int>(const QString &table)> nextCounterValue;
};

// The SQL literal for the value text of a column (an input-line value or an edited value),
// by the column's FieldType: "FK" the id carried by the chosen entry, "BOOLEAN" 1/0 from the
// entries Yes (1) and No (2), numbers with "." decimals, dates in the date quote of the
// dialect, texts escaped in single quotes, "COUNTER" the table's next counter value on insert.
// Empty values give NULL. A text that is not a value of its type gives an error and nothing is
// written; a value is never put into the statement unchecked. For a column type that has no
// literal, the result is empty (the insert then names the column without a value).
Expected<std::optional<QString>> GridSqlLiteral(const GridColumn &column, const QString &value,
                                                bool forInsert, const GridSqlContext &context);

} // namespace quorix
