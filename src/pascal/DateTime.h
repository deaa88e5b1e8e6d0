// TDateTime helpers: days since 1899-12-30 with the time as the fraction.
#pragma once

#include "FormatSettings.h"
#include <QString>

namespace quorix::pascal::datetime {

// Both encoders return false and leave out untouched for fields out of range.
bool encodeDate(int y, int m, int d, double& out);
bool encodeTime(int h, int n, int s, int ms, double& out);
// Values before 0001-01-01 decode to zeros.
void decodeDate(double dt, int& y, int& m, int& d);
void decodeTime(double dt, int& h, int& n, int& s, int& ms);
bool isLeapYear(int y);
int daysInMonth(int y, int m);
int dayOfWeek(double dt);   // 1 = Sunday
double now();
// Pattern letters ignore case; '/' and ':' print the separators in fs.
QString format(const QString& fmt, double dt, const FormatSettings& fs);
bool parseDate(const QString& text, const FormatSettings& fs, double& out);
bool parseTime(const QString& text, const FormatSettings& fs, double& out);
// Date, time, or both split at the first space.
bool parseDateTime(const QString& text, const FormatSettings& fs, double& out);

} // namespace quorix::pascal::datetime
