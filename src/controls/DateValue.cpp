#include "controls/DateValue.h"

#include "db/DateTimeText.h"

#include <QRegularExpression>

namespace quorix::datevalue {

namespace {

// ParseStoredDateTime answers 0 both for day zero at midnight and for text it cannot read;
// these are the texts that really mean day zero at midnight.
bool namesDayZeroMidnight(const QString &text)
{
    static const QRegularExpression zero(QStringLiteral(
        "^\\s*(1899-0?12-30)?\\s*(0?0(:0?0(:0?0([.,]0{1,3})?)?)?)?\\s*$"));
    return !text.trimmed().isEmpty() && zero.match(text).hasMatch();
}

} // namespace

QDate ZeroDate()
{
    return QDate(1899, 12, 30);
}

std::optional<QDateTime> ParseSqlText(const QString &text)
{
    const double value = db::ParseStoredDateTime(text);
    if (value == 0 && !namesDayZeroMidnight(text))
        return std::nullopt;
    const QDateTime result = db::ValueToDateTime(value);
    if (!result.isValid())
        return std::nullopt;
    return result;
}

QDate CalendarDate(const QString &text)
{
    if (const auto value = ParseSqlText(text))
        return value->date();
    return ZeroDate();
}

QDateTime NowFor(const QString &kind, const QDateTime &now)
{
    if (kind == QLatin1String("dtkMonthYear")) {
        const QDate today = now.date();
        return QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0));
    }
    return now;
}

} // namespace quorix::datevalue
