#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QString>

namespace quorix {

// Replaces a file's content so that a reader, a crash or a full disk sees either the old
// content or the new one, never a part: the bytes go to a temporary file beside the target
// (see TemporaryNameFor), are flushed to the disk, and only then renamed over the target.
// On any failure the temporary is removed, the old file stays as it was, and the error names
// the file and the cause. A new file gets the given owner-only permissions, or the process's
// defaults; an existing one keeps its own. A symbolic link is followed: its target changes.
Status ReplaceFile(const QString &path, const QByteArray &content, bool ownerOnly = false);

// The temporary name ReplaceFile uses for a file, made of its name, the process id and a
// fixed ending, so that one left by a killed process can be recognised later.
QString TemporaryNameFor(const QString &path);

// Removes, from the folder, temporaries of ReplaceFile for the given file name that a process
// no longer running left behind, and the older "name.XXXXXX" temporaries of the platform's
// safe-save that are older than a minute. Answers how many were removed.
int RemoveStaleTemporaries(const QString &folder, const QString &fileName);

// Whether a new file can be created in the folder (tried with a temporary that is removed at
// once); the error says why not.
Status FolderWritable(const QString &folder);

} // namespace quorix
