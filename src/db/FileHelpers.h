#pragma once

#include <QString>
#include <QStringList>

namespace quorix::db {

// Appends every file and folder below the folder, depth first: a folder's contents come
// before the folder itself. Names are the folder, "/" and the entry's name; hidden entries
// are included. A linked folder is listed but not entered, so a link cycle cannot loop.
void ListFilesRecursive(const QString &folder, QStringList &list);

// Kinds of file time.
enum FileTimeKind { FileCreated = 1, FileModified = 2, FileAccessed = 3 };

// The file's creation (1), last-write (2) or last-access (3) time in local time, as a
// date-time value (see DateTimeText.h). False, leaving value alone, when the file is absent,
// the kind is unknown, or the file system does not record that time.
bool GetFileTime(const QString &fileName, int kind, double &value);

} // namespace quorix::db
