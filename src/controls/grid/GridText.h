#pragma once

#include "core/FormatSettings.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace quorix::gridtext {

// Conversions between the texts a user reads and types and the values a grid stores.
// Dates are day numbers since 1899-12-30 with the time of day as the fraction, the form
// that scripts and reports use; formats use the letters of FormatSettings (d m y h n s z).

// A number in general form: up to 15 significant digits, the given decimal separator.
QString FormatGeneral(double value, QChar decimalSeparator);
// A number by a display format such as "#,##0.00" or "0.0;(0.0);zero": '0' and '#' digit
// places, ',' thousands grouping, '.' the decimal point, quoted or other text kept around
// the digits, sections for positive, negative and zero values. Empty format: general form.
QString FormatNumber(double value, const QString &format, const FormatSettings &fs);
// A number typed with the regional decimal separator (blanks around it allowed, an exponent
// allowed, no grouping); nullopt when the text is not a number.
std::optional<double> ParseNumber(QStringView text, const FormatSettings &fs);

// A date and time by a display format of FormatSettings letters.
QString FormatDateTime(const QString &format, double dateTime, const FormatSettings &fs);
// The short date, followed by the long time when the value has a time of day.
QString DateTimeToText(double dateTime, const FormatSettings &fs);
// Dates typed in the order of the short date format (two numbers: the current year),
// times as h[:n[:s[.z]]] with an optional am/pm, date and time separated by a blank.
std::optional<double> ParseDate(QStringView text, const FormatSettings &fs, int currentYear);
std::optional<double> ParseTime(QStringView text, const FormatSettings &fs);
std::optional<double> ParseDateTime(QStringView text, const FormatSettings &fs, int currentYear);
// The stored form "yyyy-mm-dd[ hh:nn:ss[.zzz]]" (also with "T"), as read back from a database.
std::optional<double> ParseStoredDateTimeBytes(QByteArrayView text);

// "yyyy-mm-dd hh:nn:ss.zzz" of a value.
QString SqlDateTimeText(double dateTime);

bool EncodeDate(int year, int month, int day, double &out);
void DecodeDateTime(double dateTime, int &year, int &month, int &day, int &hour, int &minute,
                    int &second, int &msec);

// A FormatSettings date or time format turned into the letters of Qt's date-time formats.
QString QtFormatFromDelphi(const QString &format);

} // namespace quorix::gridtext
