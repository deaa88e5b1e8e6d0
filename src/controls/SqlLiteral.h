#pragma once

#include "controls/ControlEnums.h"

#include <QDateTime>
#include <QString>

namespace quorix {

namespace db {
struct Dialect;
}

// The SQL literals that data-aware controls give as their values. Callers put them into SQL
// text unchanged, so every literal here is complete: NULL, a bare number with "." decimals,
// or a quoted, escaped text or date.
namespace sql {

// The four letters NULL.
QString Null();

// The text escaped for the dialect and enclosed in single quotes.
QString Text(const QString &text, const db::Dialect &dialect);

// A number in general format with up to 15 significant digits, "." as decimal separator and
// no grouping. A value that is no finite number gives 0.
QString Number(double value);

// A record id in decimal; NULL for -1 (no record).
QString RecordId(int id);

// A check box: 1 checked, 0 unchecked, NULL grayed.
QString CheckState(TCheckBoxState state);

// "yyyy-mm-dd hh:nn:ss.000" of the date and time in the dialect's date quote. The milliseconds
// are never written.
QString DateTime(const QDateTime &value, const db::Dialect &dialect);
// "yyyy-mm-dd" of the date in the dialect's date quote.
QString Date(const QDate &value, const db::Dialect &dialect);
// The time of day alone on the day zero of date-time values (1899-12-30), as DateTime.
QString Time(const QTime &value, const db::Dialect &dialect);

// The unquoted text "yyyy-mm-dd hh:nn:ss.000" that DateTime encloses in quotes.
QString DateTimeText(const QDateTime &value);

} // namespace sql

} // namespace quorix
