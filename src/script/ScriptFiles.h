// File, folder and archive operations behind the script's file functions. Paths may come with
// "\" or "/" between folders (project scripts often carry Windows paths); results use "/".
// Failures come back as values; the registrations decide what a script sees.
#pragma once

#include "core/Result.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace quorix::script::files {

// "\" becomes "/".
QString Native(const QString &path);

// Full paths of the entries of a folder that match a mask (files and folders, hidden ones
// too, "." and ".." left out), in name order, one per line joined by CR LF without a final
// line break; the same with or without a final separator on the folder. "*.*" matches every
// name, also names without a dot. afterEach runs after every entry.
QString FilesList(const QString &folder, const QString &mask, const std::function<void()> &afterEach = {});

// The parts of a file name, with "\", "/" and a drive's ":" as separators.
QString FilePath(const QString &fileName);   // folder part with its final "/"
QString FileDir(const QString &fileName);    // without it (a root keeps its separator)
QString FileDrive(const QString &fileName);  // "C:", "//server/share", or empty
QString FileName(const QString &fileName);
QString FileExt(const QString &fileName);    // with its dot; empty when none
QString ChangeExt(const QString &fileName, const QString &extension);

// Copies a file; an existing target is replaced unless failIfExists. The target is written
// whole or not at all.
bool CopyFile(const QString &from, const QString &to, bool failIfExists);
// Moves or renames a file or folder; an existing target makes it fail.
bool Rename(const QString &from, const QString &to);
bool DeleteFile(const QString &fileName);

// Copies every file and subfolder of from into to, creating folders. A target inside the
// source (which would copy forever) is refused.
Status CopyTree(const QString &from, const QString &to);
// Moves the tree and removes the source folder.
Status MoveTree(const QString &from, const QString &to);

// Appends text and CR LF in the ANSI code page, creating the file when missing.
Status AppendLine(const QString &fileName, const QString &text);

enum class FileTime { Created, Modified, Accessed };
// The time in local time; invalid when the file system does not record it or the file is
// missing.
QDateTime TimeOf(const QString &fileName, FileTime which);

// Every file below folder, depth first (a subfolder's files before the subfolder's place in
// its parent's order), with its name relative to folder joined by "\" as the archive stores it.
struct TreeFiles {
    QStringList files;
    QStringList names;
};
TreeFiles FilesBelow(const QString &folder);
// Writes the archive of a folder tree; an empty tree gives an archive holding no entry.
Status CompressTree(const QString &folder, const QString &archive);
// Writes the archive of one file under its name without folders.
Status CompressOne(const QString &fileName, const QString &archive);
// Unpacks every entry below folder; entries whose names would leave it are refused.
Status Decompress(const QString &archive, const QString &folder);

} // namespace quorix::script::files
