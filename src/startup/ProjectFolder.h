#pragma once

#include <QString>
#include <QStringList>

namespace quorix {

struct ExecutableLocation {
    QString folder;   // absolute, symlinks kept, with a trailing separator
    QString fileName; // the executable's file name as started
};

// Where the engine was started from: the path it was started by (argv[0]) made absolute
// against the working folder, or found on PATH when it holds no separator. Symlinks are not
// resolved, so a project folder holding a link to the installed engine is the project folder.
ExecutableLocation LocateExecutable(const QString &argv0, const QString &workingFolder,
                                    const QString &pathVariable);

// The first argument is the designer's debug switch only when it is exactly "/debug".
bool IsDebugSwitch(const QStringList &arguments);

} // namespace quorix
