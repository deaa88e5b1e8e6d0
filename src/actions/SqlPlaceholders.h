#pragma once

#include "core/Result.h"
#include "db/Connection.h"

#include <QString>

#include <vector>

namespace quorix::db {
struct Dialect;
}

namespace quorix::record {

// The value a control gives a "{name}" placeholder of a designer's statement.
struct PlaceholderValue {
    enum class Kind {
        Text,    // what the user typed: escaped inside quotes, outside only a number or NULL
        Literal, // a complete literal the engine made (a number, NULL, a date in its quotes)
    };
    QString name;  // component name, matched without regard to case
    QString text;
    Kind kind = Kind::Text;
};

// Fills the placeholders of a statement in one pass over the designer's text, so that what one
// value brings in is never read as a placeholder again:
// - "{name}" of a listed component (the first in list order whose name matches, any case):
//   inside a quoted literal ('...', and "..." on MySQL) the value is escaped for that quote;
//   inside a quoted identifier ("..." on SQLite, `...` on MySQL) the quote is doubled; outside
//   quotes a text value must be a number or NULL, and an engine literal goes in as it is.
//   Unknown names stay as written.
// - "$id" (any case), when id is not -1, becomes the id.
// A text value outside quotes that is neither a number nor NULL gives an error naming the
// component; the statement is then not to be run.
Expected<QString> FillPlaceholders(const QString &sql, const std::vector<PlaceholderValue> &values,
                                   int id, const db::Dialect &dialect);

// A statement whose "{name}" placeholders became bound parameters.
struct BoundStatement {
    QString sql;
    db::SqlParameters parameters;
};

// The placeholders of a statement as parameters, so that no value typed by a user becomes SQL:
// - outside quotes, "{name}" becomes a parameter: a number as a number, an empty text or NULL
//   as NULL, any other text as a text;
// - inside a text literal ('...', and "..." on MySQL) the literal is cut at the placeholder
//   and joined again around the parameter ('%' || :p || '%' on SQLite, CONCAT on MySQL);
// - inside a quoted identifier a parameter cannot stand: the value goes in with its quote
//   doubled, as FillPlaceholders does;
// - an engine literal (a date in its quotes) is bound as the text between its quotes;
// - "$id" (any case), when id is not -1, becomes the id.
// Unknown names stay as written. Parameters are named ":qxp1", ":qxp2"...
BoundStatement BindPlaceholders(const QString &sql, const std::vector<PlaceholderValue> &values,
                                int id, const db::Dialect &dialect);

} // namespace quorix::record
