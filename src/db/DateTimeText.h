#pragma once

#include <QDateTime>
#include <QString>

namespace quorix::db {

// Date-time values as scripts and reports carry them: days since 1899-12-30 with the time of
// day as the fraction. Before that day the fraction counts backwards (-1.25 is 1899-12-29 06:00).

// The value of a local date and time; an invalid date gives 0.
double DateTimeToValue(const QDateTime &dateTime);
// The local date and time of a value; invalid for values outside years 1 to 9999.
QDateTime ValueToDateTime(double value);

// The value of a date and time as the engine reads it back from the database:
// "yyyy-mm-dd hh:nn:ss.zzz", or a part of it (the date alone, the time alone, the time without
// seconds or milliseconds, with "AM"/"PM" after the time). 0 when the text is not in that form.
double ParseStoredDateTime(const QString &text);

} // namespace quorix::db
