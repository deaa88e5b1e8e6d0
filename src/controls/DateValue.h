#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace quorix {

// The values of the date picker and the month calendar without the widgets.
namespace datevalue {

// A text in the engine's SQL date form ("yyyy-mm-dd hh:nn:ss.zzz", the date alone, the time
// alone, or the time without seconds or milliseconds) as a date and time; nullopt when the
// text is not a valid date and time.
std::optional<QDateTime> ParseSqlText(const QString &text);

// The date the month calendar takes from a text: the parsed date, or 1899-12-30 when the text
// does not parse.
QDate CalendarDate(const QString &text);

// The day zero of date-time values: 1899-12-30.
QDate ZeroDate();

// What Now sets a picker to: the moment, or for the month-year kind the first day of its
// month at 00:00.
QDateTime NowFor(const QString &kind, const QDateTime &now);

} // namespace datevalue

} // namespace quorix
