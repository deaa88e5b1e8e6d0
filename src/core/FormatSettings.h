#pragma once

#include <QChar>
#include <QString>

class QLocale;

namespace quorix {

// Regional number and date settings, the counterpart of the platform's format settings.
// Date and time formats use the Delphi letters (d, m, y for dates; h, n, s, z for times),
// because project scripts and designer-written formats use them.
struct FormatSettings {
    QChar DecimalSeparator = QLatin1Char('.');
    QChar ThousandSeparator = QLatin1Char(',');
    QChar DateSeparator = QLatin1Char('/');
    QChar TimeSeparator = QLatin1Char(':');
    QString ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString LongDateFormat = QStringLiteral("d mmmm yyyy");
    QString ShortTimeFormat = QStringLiteral("hh:nn");
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");

    // Settings of the given locale (the system's at start-up).
    static FormatSettings fromLocale(const QLocale &locale);
    // A fixed setting independent of the machine: "." decimals, "dd.mm.yyyy", "hh:nn:ss".
    static FormatSettings invariant();

    // Converts a Qt date/time format ("dd.MM.yyyy HH:mm") into Delphi letters.
    static QString delphiFormatFromQt(const QString &qtFormat);

    bool operator==(const FormatSettings &) const = default;
};

} // namespace quorix
