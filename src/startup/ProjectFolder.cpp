/*
 * Turns the path the engine was started by into an absolute folder and file name, searching PATH
 * only when that path holds no slash. It also reads the debug switch from the argument list.
 */
#include "startup/ProjectFolder.h"

#include <QDir>
#include <QFileInfo>

namespace quorix {

ExecutableLocation LocateExecutable(const QString &argv0, const QString &workingFolder,
                                    const QString &pathVariable)
{
    QString path = argv0;
    // PATH entries are tried in order, and empty entries are skipped. If no entry holds an
    // executable file, the bare name stays relative and is resolved against the working folder
    // below.
    if (!argv0.contains(QLatin1Char('/'))) {
        // started by name through PATH
        for (const QString &dir : pathVariable.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
            const QString candidate = QDir(dir).filePath(argv0);
            const QFileInfo fi(candidate);
            if (fi.isFile() && fi.isExecutable()) {
                path = candidate;
                break;
            }
        }
    }
    if (QDir::isRelativePath(path))
        path = QDir(workingFolder).filePath(path);
    path = QDir::cleanPath(path); // lexical only: links stay as they are
    // For "/opt/q/quorix", slash is 6, which gives folder "/opt/q/" and file name "quorix".
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    ExecutableLocation loc;
    loc.folder = path.left(slash + 1);
    loc.fileName = path.mid(slash + 1);
    if (loc.folder.isEmpty())
        loc.folder = QStringLiteral("/");
    return loc;
}

bool IsDebugSwitch(const QStringList &arguments)
{
    return arguments.size() > 1 && arguments.at(1) == QLatin1String("/debug");
}

} // namespace quorix
