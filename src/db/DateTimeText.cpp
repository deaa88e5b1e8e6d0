/*
 * Converts between QDateTime and day-count doubles counted from 1899-12-30, and parses the text
 * form the database returns. Scanner is a cursor over a QStringView that scanDate and scanTime
 * advance. ParseStoredDateTime tries a date with an optional time first, and only when no date is
 * found does it rewind and try a time alone. The year window and the decimal separator come from
 * Engine::Current when an engine exists; otherwise the system clock and '.' are used. 0 is both
 * the failure value and the value of the epoch's midnight.
 */
#include "db/DateTimeText.h"

#include "core/Engine.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace quorix::db {

namespace {

// 24 * 60 * 60 * 1000.
constexpr qint64 kMsPerDay = 86400000;

QDate epoch()
{
    return QDate(1899, 12, 30);
}

// Reads the text step by step; every scan leaves the position behind what it consumed.
class Scanner {
public:
    // The scanner does not own the text; the string behind the view must outlive it.
    explicit Scanner(QStringView text) : m_text(text) {}

    bool atEnd() const { return m_pos >= m_text.size(); }
    qsizetype pos() const { return m_pos; }
    void reset(qsizetype pos) { m_pos = pos; }

    void skipBlanks()
    {
        while (!atEnd() && m_text[m_pos].isSpace())
            ++m_pos;
    }
    bool scanChar(QChar c)
    {
        if (atEnd() || m_text[m_pos] != c)
            return false;
        ++m_pos;
        return true;
    }
    // Up to maxDigits decimal digits; the count read goes to digits.
    std::optional<int> scanNumber(int maxDigits, int *digits = nullptr)
    {
        int value = 0;
        int count = 0;
        // Only ASCII digits count, so other Unicode digits end the number.
        while (!atEnd() && m_text[m_pos] >= QLatin1Char('0') && m_text[m_pos] <= QLatin1Char('9')) {
            // Too many digits fails the whole number, with the position left after the allowed
            // digits; "12345" with a limit of 4 stops after "1234".
            if (++count > maxDigits)
                return std::nullopt;
            value = value * 10 + (m_text[m_pos].unicode() - '0');
            ++m_pos;
        }
        // With no digit read, the position is unchanged.
        if (count == 0)
            return std::nullopt;
        if (digits)
            *digits = count;
        return value;
    }
    bool scanWord(QLatin1String word)
    {
        // The match is a case-insensitive prefix, so "pm" matches "PM".
        if (!m_text.mid(m_pos).startsWith(word, Qt::CaseInsensitive))
            return false;
        m_pos += word.size();
        return true;
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

int currentYear()
{
    const Engine *engine = Engine::Current();
    // The engine's now() is preferred over the system clock.
    return (engine ? engine->now() : QDateTime::currentDateTime()).date().year();
}

// "yyyy-mm-dd"; a year of one or two digits falls into the hundred years from fifty years ago.
std::optional<QDate> scanDate(Scanner &s)
{
    int yearDigits = 0;
    const auto year = s.scanNumber(4, &yearDigits);
    if (!year || !s.scanChar(QLatin1Char('-')))
        return std::nullopt;
    const auto month = s.scanNumber(2);
    if (!month || !s.scanChar(QLatin1Char('-')))
        return std::nullopt;
    const auto day = s.scanNumber(2);
    if (!day)
        return std::nullopt;
    int y = *year;
    // With a window start of 1980, "85" becomes 1985, and "05" becomes 1905, which is below the
    // start, so it becomes 2005. Three- and four-digit years are taken as written.
    if (yearDigits <= 2) {
        // the hundred years from fifty years ago
        const int windowStart = currentYear() - 50;
        y += windowStart / 100 * 100;
        if (y < windowStart)
            y += 100;
    }
    const QDate date(y, *month, *day);
    // Out-of-range parts such as month 13 or day 30 in February make the date invalid.
    if (!date.isValid() || y < 1)
        return std::nullopt;
    return date;
}

// "hh:nn:ss.zzz", minutes, seconds and milliseconds optional, then an optional AM/PM.
// The milliseconds follow a "." (the stored form) or the user's decimal separator.
std::optional<qint64> scanTime(Scanner &s)
{
    const auto hour = s.scanNumber(2);
    if (!hour)
        return std::nullopt;
    int minute = 0, second = 0, ms = 0;
    if (s.scanChar(QLatin1Char(':'))) {
        const auto m = s.scanNumber(2);
        if (!m)
            return std::nullopt;
        minute = *m;
        if (s.scanChar(QLatin1Char(':'))) {
            const auto sec = s.scanNumber(2);
            if (!sec)
                return std::nullopt;
            second = *sec;
            const Engine *engine = Engine::Current();
            const QChar decimal = engine ? engine->Format.DecimalSeparator : QLatin1Char('.');
            // "." is tried before the user's separator. The milliseconds are read as a plain
            // number, so "1:02:03.5" gives 5 ms, not 500.
            if (s.scanChar(QLatin1Char('.')) || s.scanChar(decimal)) {
                const auto z = s.scanNumber(3);
                if (!z)
                    return std::nullopt;
                ms = *z;
            }
        }
    }
    int h = *hour;
    // The position is saved so that blanks are not consumed when no AM/PM marker follows.
    const qsizetype beforeMarker = s.pos();
    s.skipBlanks();
    // "AM" is tried before "A" so that the whole marker is consumed and no "M" is left behind.
    if (s.scanWord(QLatin1String("AM")) || s.scanWord(QLatin1String("A"))) {
        if (h == 0 || h > 12)
            return std::nullopt;
        // 12 AM becomes 0 and 12 PM stays 12; other PM hours gain 12, so 1 PM is 13. With a
        // marker, hours 0 and above 12 are rejected.
        if (h == 12)
            h = 0;
    } else if (s.scanWord(QLatin1String("PM")) || s.scanWord(QLatin1String("P"))) {
        if (h == 0 || h > 12)
            return std::nullopt;
        if (h != 12)
            h += 12;
    } else {
        s.reset(beforeMarker);
    }
    if (h > 23 || minute > 59 || second > 59 || ms > 999)
        return std::nullopt;
    // For example, 13:45 gives (13 * 60 + 45) * 60 * 1000 = 49,500,000.
    return ((qint64(h) * 60 + minute) * 60 + second) * 1000 + ms;
}

double combine(const QDate &date, qint64 msOfDay)
{
    const double days = double(epoch().daysTo(date));
    const double fraction = double(msOfDay) / double(kMsPerDay);
    // After the epoch, 1899-12-31 12:00 gives 1 + 0.5 = 1.5. Before it, days -1 with 06:00 gives
    // -1 - 0.25.
    return days >= 0 ? days + fraction : days - fraction;
}

} // namespace

double DateTimeToValue(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return 0;
    return combine(dateTime.date(), dateTime.time().msecsSinceStartOfDay());
}

QDateTime ValueToDateTime(double value)
{
    // Values beyond three million days are refused before addDays; the year check below sets the
    // exact limit.
    if (!std::isfinite(value) || std::fabs(value) > 3e6)
        return {};
    const double whole = std::trunc(value);
    // trunc rounds toward zero and the fraction's magnitude becomes the time, so -1.25 gives day
    // -1 with 21,600,000 ms, which is 06:00.
    const qint64 ms = qint64(std::llround(std::fabs(value - whole) * double(kMsPerDay)));
    QDate date = epoch().addDays(qint64(whole));
    // Rounding can reach a full day (0.9999999999 rounds to 86,400,000 ms), so the time is capped
    // at 23:59:59.999.
    QTime time = QTime::fromMSecsSinceStartOfDay(int(std::min(ms, kMsPerDay - 1)));
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return {};
    return QDateTime(date, time);
}

double ParseStoredDateTime(const QString &text)
{
    Scanner s(text);
    s.skipBlanks();
    const qsizetype start = s.pos();
    if (const auto date = scanDate(s)) {
        qint64 ms = 0;
        s.skipBlanks();
        if (!s.atEnd()) {
            const auto time = scanTime(s);
            // Once a date is found, a bad time fails the whole text; the time-alone form is not
            // tried.
            if (!time)
                return 0;
            ms = *time;
        }
        s.skipBlanks();
        // Any trailing text left after the date and time gives 0.
        return s.atEnd() ? combine(*date, ms) : 0;
    }
    // the time alone, as a TIME column gives it
    s.reset(start);
    // The time alone becomes a fraction of a day, so "06:00" gives 0.25.
    const auto time = scanTime(s);
    s.skipBlanks();
    if (!time || !s.atEnd())
        return 0;
    return double(*time) / double(kMsPerDay);
}

} // namespace quorix::db
