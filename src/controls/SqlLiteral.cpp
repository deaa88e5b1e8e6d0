/*
 * Builds SQL literal text for control values. Text is escaped with db::EscapeSQLString and
 * single-quoted, and dates are enclosed in the dialect's dateQuote. Numbers use QString::number's
 * locale-free 'g' form. Record id -1 and grayed check boxes give NULL. Time reuses DateTime on a
 * fixed date.
 */
#include "controls/SqlLiteral.h"

#include "db/Dialect.h"
#include "db/SqlText.h"

#include <cmath>

namespace quorix::sql {

namespace {

QString quoteDate(const QString &text, const db::Dialect &dialect)
{
    // The same quote text is written on both sides.
    return dialect.dateQuote + text + dialect.dateQuote;
}

} // namespace

QString Null()
{
    return QStringLiteral("NULL");
}

QString Text(const QString &text, const db::Dialect &dialect)
{
    return QLatin1Char('\'') + db::EscapeSQLString(text, dialect) + QLatin1Char('\'');
}

QString Number(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // 'g' never groups and always writes "."; -0 is written as 0.
    if (value == 0)
        return QStringLiteral("0");
    // Up to 15 significant digits; large or tiny values may be written in exponent form, such as
    // 1e+20.
    return QString::number(value, 'g', 15);
}

QString RecordId(int id)
{
    // Only -1 gives NULL; other negative ids are written as numbers.
    return id == -1 ? Null() : QString::number(id);
}

QString CheckState(TCheckBoxState state)
{
    switch (state) {
    case cbChecked: return QStringLiteral("1");
    case cbUnchecked: return QStringLiteral("0");
    // Grayed, and any value outside the three names, gives NULL.
    case cbGrayed: break;
    }
    return Null();
}

QString DateTimeText(const QDateTime &value)
{
    // The time has whole seconds only, and ".000" is always appended.
    return value.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
        + value.time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(".000");
}

QString DateTime(const QDateTime &value, const db::Dialect &dialect)
{
    return quoteDate(DateTimeText(value), dialect);
}

QString Date(const QDate &value, const db::Dialect &dialect)
{
    return quoteDate(value.toString(QStringLiteral("yyyy-MM-dd")), dialect);
}

QString Time(const QTime &value, const db::Dialect &dialect)
{
    // The time is placed on 1899-12-30 and written in full as a date and time.
    return DateTime(QDateTime(QDate(1899, 12, 30), value), dialect);
}

} // namespace quorix::sql
