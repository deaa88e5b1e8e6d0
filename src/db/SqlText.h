#pragma once

#include "core/FormatSettings.h"
#include "db/Dialect.h"

#include <QString>

#include <utility>

namespace quorix::db {

// The small text operations that every SQL-building module shares. Pure functions: none of
// them touches the database. The overloads without a dialect or format settings use those of
// the current engine (SQLite and the invariant settings when there is none).

// Text safe inside single quotes: every "'" doubled; where the dialect treats the backslash as
// an escape, then every backslash doubled and every double quote preceded by a backslash.
// The caller adds the enclosing quotes.
QString EscapeSQLString(const QString &text, const Dialect &dialect);
QString EscapeSQLString(const QString &text);

// "name" -> Q name Q; "table.field" -> Q table Q . Q field Q (only the first "." splits).
QString QuoteQualifiedName(const QString &name, const Dialect &dialect);
QString QuoteQualifiedName(const QString &name);

// The text after the first "."; the name unchanged when it has none.
QString StripTablePrefix(const QString &name);

// The text before and after the first "."; without a ".", an empty first part and the whole
// name as the second.
std::pair<QString, QString> SplitQualifiedName(const QString &name);

// The table named by a control name written after a "." (as in "frmMain.edtOrders2"): the
// text after the first ".", without its three-letter kind prefix and without up to two
// trailing digits 1 to 9. A text without "." is returned unchanged.
QString TableNameFromControlName(const QString &text);

// strftime (SQLite) and DATE_FORMAT (MySQL) patterns for a control's display format and the
// field's type; date and time separators come from the format settings.
QString SQLiteDatePattern(const QString &displayFormat, const QString &fieldType,
                          const FormatSettings &format);
QString SQLiteDatePattern(const QString &displayFormat, const QString &fieldType);
QString MySQLDatePattern(const QString &displayFormat, const QString &fieldType,
                         const FormatSettings &format);
QString MySQLDatePattern(const QString &displayFormat, const QString &fieldType);

} // namespace quorix::db
