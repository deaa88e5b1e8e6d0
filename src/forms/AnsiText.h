#pragma once

#include <QByteArray>
#include <QString>

namespace quorix {

// Single-byte text in the ANSI code page the project files were written in: Windows-1251 for
// Cyrillic locales, Windows-1252 otherwise. Converted through iconv.
QString FromAnsi(const QByteArray &bytes);
// Characters the code page lacks become "?".
QByteArray ToAnsi(const QString &text);
// The iconv name of the code page in use ("CP1251" or "CP1252").
QByteArray AnsiCodePageName();

} // namespace quorix
