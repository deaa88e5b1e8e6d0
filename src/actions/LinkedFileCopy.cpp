/*
 * Copies a file linked to a record into a folder the designer named, and gives back the path to
 * store. PlanLinkedCopy decides where the copy goes: a network share or an absolute path as
 * written, or a folder relative to the database's folder, with a drive-letter folder refused.
 * CopyLinkedFile follows that plan, creates the destination folder, picks an unused name through
 * FreeFileName and copies, returning the folder as written plus the chosen name.
 */
#include "actions/LinkedFileCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quorix::record {

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

// The name part of a path written with either separator.
QString namePart(const QString &path)
{
    int i = path.size();
    // Scans back to the last slash or backslash; a path ending in a separator gives an empty name.
    while (i > 0 && !isSeparator(path.at(i - 1)))
        --i;
    return path.mid(i);
}

// The path with every backslash turned into this system's separator.
QString systemPath(const QString &path)
{
    QString out = path;
    out.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return out;
}

} // namespace

std::optional<CopyPlan> PlanLinkedCopy(const QString &sourceFile, const QString &copyTo,
                                       const QString &databaseFile)
{
    QString folder = copyTo;
    if (folder.isEmpty() || sourceFile.isEmpty())
        return std::nullopt;
    const QString name = namePart(sourceFile);
    if (name.isEmpty())
        return std::nullopt;

    // The separator the designer wrote the folder with; a folder without one gets backslashes,
    // the form the stored paths use.
    const QChar separator = folder.contains(QLatin1Char('/')) && !folder.contains(QLatin1Char('\\'))
        ? QLatin1Char('/')
        : QLatin1Char('\\');

    // A one-character folder gets no separator appended, so e.g. "d" later fails the relative test
    // and yields no plan.
    if (folder.size() > 1 && !isSeparator(folder.back()))
        folder += separator;

    if (folder.size() > 1 && folder.at(1) == QLatin1Char(':'))
        return std::nullopt; // a drive letter: no such folder here

    // Network share ("\\server\share\" or "//server/share/") or an absolute path of this system.
    const bool network = folder.size() > 1 && isSeparator(folder.at(0)) && isSeparator(folder.at(1));
    const bool absolute = folder.size() > 1 && folder.at(0) == QLatin1Char('/') && !network;
    if (network || absolute)
        return CopyPlan{systemPath(folder) + name, folder};

    // Example: copyTo "docs" with source "C:\a\b.pdf" is now "docs\" and becomes "\docs\"; with
    // the database in "/home/u/db" the destination is "/home/u/db/docs/b.pdf" and the stored
    // folder is "\docs\".
    if (folder == QLatin1String("/"))
        folder = QStringLiteral("\\");
    else if (folder.size() >= 2 && !isSeparator(folder.at(0)))
        folder.prepend(QLatin1Char('\\'));

    // Relative to the folder of the database.
    const bool relative = folder == QLatin1String("\\")
        || (folder.size() >= 2 && folder.at(0) == QLatin1Char('\\') && !isSeparator(folder.at(1)));
    if (!relative || databaseFile.isEmpty())
        return std::nullopt;
    const QString databaseDir = QFileInfo(databaseFile).absolutePath();
    // The database path is made absolute, so a relative database file still gives a full
    // destination.
    return CopyPlan{databaseDir + systemPath(folder) + name, folder};
}

QString FreeFileName(const QString &file, const std::function<bool(const QString &)> &exists)
{
    if (!exists(file))
        return file;
    const QFileInfo info(file);
    const QString dir = info.path() + QLatin1Char('/');
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    // "report.pdf" taken gives "report(1).pdf", then "report(2).pdf"; "a.tar.gz" gives
    // "a.tar(1).gz", since only the last suffix is split off.
    for (int n = 1;; ++n) {
        const QString candidate = dir + base + QLatin1Char('(') + QString::number(n)
            + QLatin1Char(')') + suffix;
        if (!exists(candidate))
            return candidate;
    }
}

std::optional<QString> CopyLinkedFile(const QString &sourceFile, const QString &copyTo,
                                      const QString &databaseFile)
{
    const std::optional<CopyPlan> plan = PlanLinkedCopy(sourceFile, copyTo, databaseFile);
    if (!plan)
        return std::nullopt;
    // The destination folder and its parents are created first; failure yields no path.
    if (!QDir().mkpath(QFileInfo(plan->destination).absolutePath()))
        return std::nullopt;
    const QString destination = FreeFileName(
        plan->destination, [](const QString &f) { return QFileInfo::exists(f); });
    if (!QFile::copy(systemPath(sourceFile), destination))
        return std::nullopt;
    // The stored path keeps the folder as the designer wrote it plus the chosen file name, e.g.
    // "\docs\b(1).pdf".
    return plan->storedFolder + QFileInfo(destination).fileName();
}

QString LinkBaseFile(const QString &databaseFile, const QString &projectFolder)
{
    // The folder is joined without a separator, so projectFolder must end with one.
    return databaseFile.isEmpty() ? projectFolder + QStringLiteral("sqlite.db") : databaseFile;
}

} // namespace quorix::record
