/*
 * Implements the file functions scripts call on Windows-style paths. Names are split at either
 * kind of slash or at a drive colon, and paths are turned to forward slashes before they reach Qt.
 * Single-file copies go through QSaveFile, so a target appears only when it is complete. Folder
 * copies and moves refuse a target that lies inside the source, with links resolved first.
 * Archives are built from the parallel lists of file paths and names that FilesBelow collects.
 */
#include "script/ScriptFiles.h"

#include "forms/AnsiText.h"
#include "forms/PictureArchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace quorix::script::files {

namespace {

bool IsSeparator(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); }

// Index just after the last folder separator or drive colon; 0 when none.
qsizetype NameStart(const QString &fileName)
{
    // Scans from the end: C:\data\a.txt gives 8, and C:a.txt gives 2.
    for (qsizetype i = fileName.size(); i > 0; --i) {
        const QChar c = fileName[i - 1];
        if (IsSeparator(c) || c == QLatin1Char(':'))
            return i;
    }
    return 0;
}

// Index of the extension's dot; -1 when the name has none.
qsizetype ExtStart(const QString &fileName)
{
    const qsizetype name = NameStart(fileName);
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A dot before the name part does not count: a.b/c has no extension, while .profile counts its
    // whole name as the extension.
    return dot >= name ? dot : -1;
}

QString Canonical(const QString &path)
{
    // canonicalFilePath is empty for a path that does not exist, so such a path is only made
    // absolute and cleaned.
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : c;
}

// Whether inner is folder or lies below it (after resolving links of the existing part).
bool IsInside(const QString &inner, const QString &folder)
{
    const QString f = Canonical(folder);
    QString probe = QDir::cleanPath(QFileInfo(inner).absoluteFilePath());
    // Resolve the deepest part of the target that exists, then add the rest.
    QString rest;
    // E.g. for inner /x/y/new/sub with only /x/y existing, rest becomes new/sub and probe becomes
    // /x/y. Links inside /x/y are then resolved before the tail is added back.
    while (!QFileInfo::exists(probe) && probe != QLatin1String("/")) {
        const QFileInfo fi(probe);
        rest = rest.isEmpty() ? fi.fileName() : fi.fileName() + QLatin1Char('/') + rest;
        probe = fi.absolutePath();
    }
    QString i = Canonical(probe);
    if (!rest.isEmpty())
        i += (i.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + rest;
    // The added slash keeps /a/bc from counting as inside /a/b.
    return i == f || i.startsWith(f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/'));
}

QDir::Filters AllEntries() { return QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot; }

} // namespace

QString Native(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

QString FilesList(const QString &folder, const QString &mask, const std::function<void()> &afterEach)
{
    QString path = Native(folder);
    if (path.endsWith(QLatin1Char('/')) && path.size() > 1)
        path.chop(1);
    // The Windows mask "*.*" stands for every name, dotted or not.
    QString m = mask.isEmpty() ? QStringLiteral("*") : mask;
    if (m == QLatin1String("*.*"))
        m = QStringLiteral("*");
    const QDir dir(path.isEmpty() ? QStringLiteral("/") : path);
    QString result;
    if (!dir.exists())
        return result;
    // Sorted by name, ignoring case; hidden entries, system entries and folders are listed too,
    // but not . or ..
    const QStringList names = dir.entryList({m}, AllEntries(), QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        result += path + QLatin1Char('/') + name + QStringLiteral("\r\n");
        if (afterEach)
            afterEach();
    }
    // Drops the CRLF after the last entry; an empty listing stays empty.
    if (result.size() > 1)
        result.chop(2);
    return result;
}

// The separator is kept: C:\data\a.txt gives C:/data/.
QString FilePath(const QString &fileName) { return Native(fileName.left(NameStart(fileName))); }

QString FileDir(const QString &fileName)
{
    // E.g. /a/b.txt gives /a, /b gives / because end is 1, and C:\a.txt gives C:/ because the
    // character before the separator is the drive colon.
    qsizetype end = NameStart(fileName);
    // The separator goes, unless it is the root's own ("/", "C:\").
    if (end > 0 && IsSeparator(fileName[end - 1]) && end > 1 && fileName[end - 2] != QLatin1Char(':')
        && !IsSeparator(fileName[end - 2]))
        --end;
    return Native(fileName.left(end));
}

QString FileDrive(const QString &fileName)
{
    const QString p = Native(fileName);
    // E.g. c:\x gives c:, and \\srv\share\x, turned into //srv/share/x, gives //srv/share; any
    // other path has no drive.
    if (p.size() >= 2 && p[1] == QLatin1Char(':') && p[0].isLetter())
        return p.left(2);
    if (p.startsWith(QLatin1String("//"))) {
        // "//server/share"
        const qsizetype server = p.indexOf(QLatin1Char('/'), 2);
        if (server < 0)
            return p;
        const qsizetype share = p.indexOf(QLatin1Char('/'), server + 1);
        return share < 0 ? p : p.left(share);
    }
    return {};
}

QString FileName(const QString &fileName) { return fileName.mid(NameStart(fileName)); }

QString FileExt(const QString &fileName)
{
    const qsizetype dot = ExtStart(fileName);
    return dot < 0 ? QString() : fileName.mid(dot);
}

QString ChangeExt(const QString &fileName, const QString &extension)
{
    const qsizetype dot = ExtStart(fileName);
    // The part from the dot on is cut and the extension is appended as given: a.txt with ".bak"
    // gives a.bak.
    return Native(dot < 0 ? fileName : fileName.left(dot)) + extension;
}

bool CopyFile(const QString &from, const QString &to, bool failIfExists)
{
    const QString source = Native(from), target = Native(to);
    if (!QFileInfo(source).isFile())
        return false;
    if (failIfExists && QFileInfo::exists(target))
        return false;
    // The same file under two names: with failIfExists the call has already failed above because
    // the target exists, and otherwise there is nothing to copy.
    if (Canonical(source) == Canonical(target))
        return !failIfExists;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // copy leaves any old target as it was.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (out.write(buffer, n) != n)
            return false;
    }
    if (!out.commit())
        return false;
    // The source's permissions are put on the new target; a failure at this step does not fail the
    // copy.
    QFile::setPermissions(target, in.permissions());
    return true;
}

bool Rename(const QString &from, const QString &to)
{
    const QString source = Native(from), target = Native(to);
    const QFileInfo fi(source);
    // A dangling symbolic link does not exist as far as QFileInfo is concerned, but it can still
    // be renamed.
    if (!fi.exists() && !fi.isSymLink())
        return false;
    // Never overwrites: an existing target makes the rename fail.
    if (QFileInfo::exists(target))
        return false;
    if (fi.isDir() && !fi.isSymLink())
        return QDir().rename(source, target);
    return QFile::rename(source, target);
}

bool DeleteFile(const QString &fileName)
{
    const QFileInfo fi(Native(fileName));
    // Real folders are refused; a link to a folder is removed as a link.
    if (fi.isDir() && !fi.isSymLink())
        return false;
    return QFile::remove(fi.filePath());
}

Status CopyTree(const QString &from, const QString &to)
{
    const QString source = Native(from), target = Native(to);
    if (!QFileInfo(source).isDir())
        return Error{QStringLiteral("The folder \"%1\" does not exist").arg(source)};
    // The target is created before the source is listed, so a target inside the source would
    // otherwise show up in the walk and be copied into itself.
    if (IsInside(target, source))
        return Error{QStringLiteral("Cannot copy the folder \"%1\" into itself (\"%2\")").arg(source, target)};
    if (!QDir().mkpath(target))
        return Error{QStringLiteral("Cannot create the folder \"%1\"").arg(target)};
    const QDir src(source);
    for (const QFileInfo &fi : src.entryInfoList(AllEntries(), QDir::Name)) {
        const QString dest = target + QLatin1Char('/') + fi.fileName();
        // Links to folders are not entered; they are handed to CopyFile like files.
        if (fi.isDir() && !fi.isSymLink()) {
            if (Status s = CopyTree(fi.filePath(), dest); !s)
                return s;
        } else if (!CopyFile(fi.filePath(), dest, false)) {
            return Error{QStringLiteral("Cannot copy \"%1\" to \"%2\"").arg(fi.filePath(), dest)};
        }
    }
    return {};
}

Status MoveTree(const QString &from, const QString &to)
{
    const QString source = Native(from), target = Native(to);
    if (!QFileInfo(source).isDir())
        return Error{QStringLiteral("The folder \"%1\" does not exist").arg(source)};
    if (IsInside(target, source))
        return Error{QStringLiteral("Cannot move the folder \"%1\" into itself (\"%2\")").arg(source, target)};
    if (!QFileInfo::exists(target)) {
        // The parent is created first so that a plain rename can succeed; when the rename fails,
        // the copy below takes over.
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (QDir().rename(source, target))
            return {};
    }
    // Another file system, or a target that exists: copy, then remove the source.
    if (Status s = CopyTree(source, target); !s)
        return s;
    if (!QDir(source).removeRecursively())
        return Error{QStringLiteral("Cannot remove the folder \"%1\"").arg(source)};
    return {};
}

Status AppendLine(const QString &fileName, const QString &text)
{
    QFile f(Native(fileName));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return Error{QStringLiteral("Cannot open file \"%1\". %2").arg(f.fileName(), f.errorString())};
    // The text is written in the ANSI encoding with a CRLF ending and appended to the file, which
    // is created when it is missing.
    const QByteArray line = ToAnsi(text) + "\r\n";
    if (f.write(line) != line.size())
        return Error{QStringLiteral("Cannot write file \"%1\". %2").arg(f.fileName(), f.errorString())};
    // Closing flushes buffered data, so a write failure may only show up here.
    f.close();
    if (f.error() != QFileDevice::NoError)
        return Error{QStringLiteral("Cannot write file \"%1\". %2").arg(f.fileName(), f.errorString())};
    return {};
}

QDateTime TimeOf(const QString &fileName, FileTime which)
{
    const QFileInfo fi(Native(fileName));
    // A missing file gives an invalid QDateTime.
    if (!fi.exists())
        return {};
    switch (which) {
    case FileTime::Created: return fi.birthTime().toLocalTime();   // statx where the system records it
    case FileTime::Modified: return fi.lastModified().toLocalTime();
    case FileTime::Accessed: return fi.lastRead().toLocalTime();
    }
    return {};
}

namespace {

void CollectFiles(const QString &folder, const QString &prefix, TreeFiles &out)
{
    const QDir dir(folder);
    for (const QFileInfo &fi : dir.entryInfoList(AllEntries(), QDir::Name)) {
        const QString name = prefix + fi.fileName();
        if (fi.isDir() && !fi.isSymLink()) {
            // Names are relative to the root and use backslashes, e.g. root/a/b.txt is named
            // a\b.txt; links to folders are neither entered nor listed.
            CollectFiles(fi.filePath(), name + QLatin1Char('\\'), out);
        } else if (fi.isFile()) {
            out.files << fi.filePath();
            out.names << name;
        }
    }
}

} // namespace

TreeFiles FilesBelow(const QString &folder)
{
    TreeFiles out;
    CollectFiles(Native(folder), QString(), out);
    return out;
}

Status CompressTree(const QString &folder, const QString &archive)
{
    const QString source = Native(folder);
    if (!QFileInfo(source).isDir())
        return Error{QStringLiteral("The folder \"%1\" does not exist").arg(source)};
    const TreeFiles tree = FilesBelow(source);
    if (tree.files.isEmpty()) {
        // An archive without entries: the count 0.
        QSaveFile out(Native(archive));
        const QByteArray empty(4, '\0');
        if (!out.open(QIODevice::WriteOnly) || out.write(empty) != empty.size() || !out.commit())
            return Error{QStringLiteral("%1: cannot be written: %2").arg(out.fileName(), out.errorString())};
        return {};
    }
    // The file paths and their archive names are parallel lists in walk order.
    return BuildPictureArchive(tree.files, tree.names, Native(archive));
}

Status CompressOne(const QString &fileName, const QString &archive)
{
    const QString source = Native(fileName);
    if (!QFileInfo(source).isFile())
        return Error{QStringLiteral("The file \"%1\" does not exist").arg(source)};
    // A single file is stored under its bare name.
    return BuildPictureArchive({source}, {FileName(source)}, Native(archive));
}

Status Decompress(const QString &archive, const QString &folder)
{
    const QString target = Native(folder);
    // The target folder is created first; a folder that already exists is fine.
    if (!QDir().mkpath(target))
        return Error{QStringLiteral("Cannot create the folder \"%1\"").arg(target)};
    return ExtractPictureArchive(Native(archive), target);
}

} // namespace quorix::script::files
