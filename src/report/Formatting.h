#pragma once

#include "report/Value.h"

#include <QString>

namespace quorix::report {

// Separators and formats a report writes numbers and dates with.
struct ReportFormats {
    QChar decimalSeparator = u'.';
    QChar thousandSeparator = u',';
    QString shortDateFormat = QStringLiteral("dd.mm.yyyy");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
};

// A memo's display format (DisplayFormat.Kind / FormatStr / DecimalSeparator).
struct DisplayFormat {
    enum class Kind { Text, Numeric, DateTime, Boolean };
    Kind kind = Kind::Text;
    QString formatStr;
    QString decimalSeparator; // empty: the report's
    QString thousandSeparator;
};

// FormatFloat's picture format: '0' and '#' digit places, '.', ',' grouping, E+ / E-, quoted
// literals, sections for positive;negative;zero.
QString FormatFloatText(const QString &format, double value, const ReportFormats &formats);
// FormatDateTime's letters (d m y h n s z, am/pm, quoted literals).
QString FormatDateTimeText(const QString &format, double serial, const ReportFormats &formats);
// The platform's Format for one argument: %[-][width][.precision](d|f|n|m|g|e|s|x).
QString FormatPercentText(const QString &format, const Value &value, const ReportFormats &formats);

// The text of a value under a memo's display format.
QString ApplyDisplayFormat(const DisplayFormat &format, const Value &value,
                           const ReportFormats &formats);

} // namespace quorix::report
