#pragma once

#include "actions/SearchSpec.h"

#include <QStringList>

#include <optional>

namespace quorix::db {
class Schema;
struct Dialect;
} // namespace quorix::db

namespace quorix::actions {

// What the builder knows while it reads the filters.
struct FilterContext {
    const db::Schema &schema;
    const db::Dialect &dialect;
    QString mainTable; // X
};

// What one filter control gives a search: whether it has a value, the names it adds to the
// reference list ("table.field" entries that bring tables into the joins), its condition
// (none when it has no value or its value is refused), and what it asks of the control.
struct FilterOutcome {
    bool hasValue = false;
    QStringList references;
    std::optional<QString> condition;
    std::vector<FilterEffect> effects;
};

FilterOutcome EvaluateFilter(const FilterEntry &entry, int index, const FilterContext &context);

// A text that reads as a plain decimal number with "." as separator (digits, an optional sign,
// fraction and exponent): safe to place into a statement as it stands.
bool IsPlainNumber(const QString &text);

// A date-time as the engine writes it into SQL: "yyyy-mm-dd hh:nn:ss.000" in the dialect's
// date quotes.
QString DateTimeLiteral(const QDateTime &dateTime, const db::Dialect &dialect);

} // namespace quorix::actions
