// Readable failure messages for Qt values in GoogleTest.
#pragma once

#include <QByteArray>
#include <QString>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    if (bytes.size() > 64)
        *os << "<" << bytes.size() << " bytes>";
    else
        *os << '"' << bytes.toStdString() << '"';
}
