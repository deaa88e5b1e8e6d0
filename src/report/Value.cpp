/*
 * Converts a report Value between its kinds and orders two values. Each conversion switches on the
 * stored kind: Bool and Int live in the integer member, Float and Date in the double member, and
 * Text in the string. Text is parsed only when a number or a flag is asked for. compare also backs
 * operator==, so equality follows the same mixed-kind rules.
 */
#include "report/Value.h"

#include "pascal/DateTime.h"

#include <cmath>

namespace quorix::report {

double Value::toDouble() const
{
    switch (m_type) {
    case Type::Null: return 0;
    case Type::Bool:
    case Type::Int: return double(m_int);
    case Type::Float:
    case Type::Date: return m_float;
    case Type::Text: {
        bool ok = false;
        // Text is trimmed and must read fully as a number, otherwise it gives 0: " 12.5 " is 12.5
        // and "12 kg" is 0.
        const double d = m_text.trimmed().toDouble(&ok);
        return ok ? d : 0;
    }
    }
    return 0;
}

qint64 Value::toInt() const
{
    switch (m_type) {
    case Type::Bool:
    case Type::Int: return m_int;
    default: {
        // Rounds half away from zero, so 2.5 gives 3 and -2.5 gives -3; NaN or infinity gives 0.
        const double d = toDouble();
        return std::isfinite(d) ? qint64(std::llround(d)) : 0;
    }
    }
}

bool Value::toBool() const
{
    switch (m_type) {
    case Type::Null: return false;
    case Type::Text: {
        const QString t = m_text.trimmed();
        // Only "true" in any case, or "1", counts as true; "2" and "yes" are false.
        return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1");
    }
    // Numbers and dates are true when non-zero.
    default: return toDouble() != 0;
    }
}

QString Value::toText() const
{
    switch (m_type) {
    case Type::Null: return {};
    case Type::Bool: return m_int ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Int: return QString::number(m_int);
    case Type::Float: {
        // General form with up to 15 significant digits, as the platform writes a real.
        QString s = QString::number(m_float, 'g', 15);
        return s;
    }
    case Type::Date: {
        pascal::FormatSettings fs;
        fs.shortDateFormat = QStringLiteral("dd.mm.yyyy");
        fs.dateSeparator = u'.';
        // A whole serial shows only the date: 2.0 gives "01.01.1900", and 2.25 gives "01.01.1900
        // 06:00:00".
        const double frac = m_float - std::floor(m_float);
        if (frac == 0)
            return pascal::datetime::format(QStringLiteral("dd.mm.yyyy"), m_float, fs);
        // A non-whole serial below 1 shows only the time, so 0.5 gives "12:00:00". A negative
        // serial such as -0.5 floors to -1 and takes the date-and-time form.
        if (std::floor(m_float) == 0)
            return pascal::datetime::format(QStringLiteral("hh:nn:ss"), m_float, fs);
        return pascal::datetime::format(QStringLiteral("dd.mm.yyyy hh:nn:ss"), m_float, fs);
    }
    case Type::Text: return m_text;
    }
    return {};
}

int Value::compare(const Value &a, const Value &b)
{
    // Null sorts before every value except another null or the empty text.
    if (a.isNull() || b.isNull()) {
        if (a.isNull() && b.isNull())
            return 0;
        // Null compares equal to the empty text and to nothing else.
        const Value &other = a.isNull() ? b : a;
        if (other.isText() && other.m_text.isEmpty())
            return 0;
        return a.isNull() ? -1 : 1;
    }
    // Bool and Date count as numbers here, so True equals 1.
    if (a.isNumber() && b.isNumber()) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Reaching this point means exactly one side is Text, since nulls were handled above. So 5
    // against " 10" gives -1 numerically, while "abc" against 5 falls through to comparing the
    // texts "abc" and "5".
    if (a.isNumber() != b.isNumber()) {
        // A number against a text that reads as a number compares as numbers.
        const Value &t = a.isText() ? a : b;
        bool ok = false;
        t.m_text.trimmed().toDouble(&ok);
        if (ok) {
            const double x = a.toDouble(), y = b.toDouble();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
    }
    // Texts compare case-sensitively by UTF-16 code unit, so "B" sorts before "a".
    return a.toText().compare(b.toText());
}

} // namespace quorix::report
