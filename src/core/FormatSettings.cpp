#include "core/FormatSettings.h"

#include <QLocale>

namespace quorix {

namespace {

QChar firstSeparator(const QString &format, const QString &letters, QChar fallback)
{
    for (QChar c : format) {
        if (!c.isLetter() && !letters.contains(c) && c != QLatin1Char('\''))
            return c;
    }
    return fallback;
}

} // namespace

QString FormatSettings::delphiFormatFromQt(const QString &qtFormat)
{
    // Qt: d M y for dates, h H m s z for times, AP for the half-day marker.
    // Delphi: d m y for dates, h n s z for times, am/pm for the marker.
    QString out;
    out.reserve(qtFormat.size());
    bool quoted = false;
    for (int i = 0; i < qtFormat.size(); ++i) {
        const QChar c = qtFormat.at(i);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            out += QLatin1Char('"');
            continue;
        }
        if (quoted) {
            out += c;
            continue;
        }
        switch (c.unicode()) {
        case 'M': out += QLatin1Char('m'); break;
        case 'm': out += QLatin1Char('n'); break;
        case 'H': out += QLatin1Char('h'); break;
        case 'A':
        case 'a':
            if (i + 1 < qtFormat.size() && qtFormat.at(i + 1).toLower() == QLatin1Char('p')) {
                out += QStringLiteral("am/pm");
                ++i;
            } else {
                out += c;
            }
            break;
        case 't': break; // time zone: no Delphi counterpart
        default: out += c;
        }
    }
    return out.trimmed();
}

FormatSettings FormatSettings::fromLocale(const QLocale &locale)
{
    FormatSettings fs;
    fs.DecimalSeparator = locale.decimalPoint().isEmpty() ? QLatin1Char('.') : locale.decimalPoint().at(0);
    const QString group = locale.groupSeparator();
    fs.ThousandSeparator = group.isEmpty() ? QLatin1Char(',') : group.at(0);
    const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
    const QString shortTime = locale.timeFormat(QLocale::ShortFormat);
    const QString longTime = locale.timeFormat(QLocale::LongFormat);
    fs.DateSeparator = firstSeparator(shortDate, QString(), QLatin1Char('/'));
    fs.TimeSeparator = firstSeparator(shortTime, QString(), QLatin1Char(':'));
    fs.ShortDateFormat = delphiFormatFromQt(shortDate);
    fs.LongDateFormat = delphiFormatFromQt(locale.dateFormat(QLocale::LongFormat));
    fs.ShortTimeFormat = delphiFormatFromQt(shortTime);
    // Qt's long time format carries the zone name; the platform's long time does not.
    QString lt = delphiFormatFromQt(longTime);
    fs.LongTimeFormat = lt.isEmpty() ? QStringLiteral("hh:nn:ss") : lt;
    return fs;
}

FormatSettings FormatSettings::invariant()
{
    FormatSettings fs;
    fs.DecimalSeparator = QLatin1Char('.');
    fs.ThousandSeparator = QLatin1Char(',');
    fs.DateSeparator = QLatin1Char('.');
    fs.TimeSeparator = QLatin1Char(':');
    fs.ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    fs.LongDateFormat = QStringLiteral("d mmmm yyyy");
    fs.ShortTimeFormat = QStringLiteral("hh:nn");
    fs.LongTimeFormat = QStringLiteral("hh:nn:ss");
    return fs;
}

} // namespace quorix
