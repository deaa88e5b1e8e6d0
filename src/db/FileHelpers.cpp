/*
 * Collects entry names from disk by walking folders, and reads one of a file's three recorded
 * times as a date-time value through DateTimeToValue. Both functions work only through QDir and
 * QFileInfo and keep no state between calls.
 */
#include "db/FileHelpers.h"

#include "db/DateTimeText.h"

#include <QDir>
#include <QFileInfo>

namespace quorix::db {

void ListFilesRecursive(const QString &folder, QStringList &list)
{
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    // The separator is added only when it is missing, so "a/" and "a" both give "a/name".
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    for (const QFileInfo &entry : entries) {
        const QString fullName = prefix + entry.fileName();
        // The recursion runs before the append, so a folder's contents come before the folder. A
        // symbolic link to a folder is appended but not entered.
        if (entry.isDir() && !entry.isSymLink())
            ListFilesRecursive(fullName, list);
        list.append(fullName);
    }
}

bool GetFileTime(const QString &fileName, int kind, double &value)
{
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || !info.exists())
        return false;
    QDateTime time;
    switch (kind) {
    case FileCreated: time = info.birthTime(); break;
    case FileModified: time = info.lastModified(); break;
    case FileAccessed: time = info.lastRead(); break;
    default: return false;
    }
    if (!time.isValid())
        return false;
    // The time is converted to local time first, so the value matches local clock readings.
    value = DateTimeToValue(time.toLocalTime());
    return true;
}

} // namespace quorix::db
