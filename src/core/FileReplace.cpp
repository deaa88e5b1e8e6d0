/*
 * Replaces file contents through a per-process temporary beside the target, then clears
 * temporaries that dead processes left behind. ReplaceFile follows a symbolic link and refuses
 * anything that is not a regular file. It creates the temporary exclusively with the target's
 * mode, writes it fully, fsyncs and closes it, then renames it over the target, unlinking the
 * temporary on any failure. syncFolder then flushes the folder entry. TemporaryNameFor builds the
 * pid-bearing name that RemoveStaleTemporaries matches later, and FolderWritable probes the folder
 * with a short-lived file with the same ending.
 */
#include "core/FileReplace.h"

#include <QDateTime>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorix {

namespace {

const QString kTempEnding = QStringLiteral(".quorix-tmp");

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

Error failure(const QString &path, const QString &what, int code)
{
    return Error{QStringLiteral("%1: %2 (%3)").arg(QDir::toNativeSeparators(path), what, systemError(code))};
}

bool writeAll(int fd, const QByteArray &bytes, int *error)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // Loops because write may store fewer bytes than asked; EINTR retries, and a zero-byte
        // write is reported as ENOSPC so the loop cannot spin forever.
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *error = errno;
            return false;
        }
        if (n == 0) {
            *error = ENOSPC;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

// The folder entry of the rename reaches the disk too; a folder that cannot be synced (some
// network file systems) is no error.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

QString TemporaryNameFor(const QString &path)
{
    // Example: /data/a.ini in process 4321 gives /data/a.ini.4321.quorix-tmp.
    return path + QLatin1Char('.') + QString::number(::getpid()) + kTempEnding;
}

Status ReplaceFile(const QString &path, const QByteArray &content, bool ownerOnly)
{
    QString target = path;
    const QFileInfo info(path);
    if (info.isSymLink()) {
        target = info.symLinkTarget();
        if (target.isEmpty())
            return Error{QStringLiteral("%1: the link leads nowhere.").arg(QDir::toNativeSeparators(path))};
    }
    const QByteArray targetName = QFile::encodeName(target);
    struct stat old {};
    const bool exists = ::stat(targetName.constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        return Error{QStringLiteral("%1: not a file.").arg(QDir::toNativeSeparators(target))};

    const QString temp = TemporaryNameFor(target);
    const QByteArray tempName = QFile::encodeName(temp);
    // An existing file's permission bits, including setuid, setgid and sticky, carry over; a new
    // file gets 0600 or 0666, which open narrows by the umask.
    const mode_t mode = exists ? (old.st_mode & 07777) : (ownerOnly ? 0600 : 0666);
    int fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0 && errno == EEXIST) {
        // one of ours that this process id left in an earlier life
        ::unlink(tempName.constData());
        fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    }
    if (fd < 0)
        return failure(target, QStringLiteral("the new content cannot be written"), errno);
    if (exists) {
        // the umask does not apply to the old file's permissions; its owner stays where allowed
        ::fchmod(fd, mode);
        // A failed fchown is ignored: the content is still replaced, and the file may then belong
        // to this process's user.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        }
    }
    int error = 0;
    bool ok = writeAll(fd, content, &error);
    // The data is made durable before the rename publishes it under the target's name.
    if (ok && ::fsync(fd) != 0) {
        error = errno;
        ok = false;
    }
    // A close error counts only if nothing failed earlier, so the first error is the one reported.
    if (::close(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    if (ok && ::rename(tempName.constData(), targetName.constData()) != 0) {
        error = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(tempName.constData());
        return failure(target, QStringLiteral("the new content cannot be written; the file is left as it was"),
                       error);
    }
    // The target's folder, not the link's, since the rename happened there.
    syncFolder(QFileInfo(target).absolutePath());
    return {};
}

int RemoveStaleTemporaries(const QString &folder, const QString &fileName)
{
    const QDir dir(folder);
    if (!dir.exists())
        return 0;
    const QRegularExpression ours(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(fileName) + QStringLiteral("\\.(\\d+)") + QRegularExpression::escape(kTempEnding)));
    const QRegularExpression saveFile(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(fileName) + QStringLiteral("\\.[A-Za-z0-9]{6}")));
    // Safe-save temporaries carry no process id, so they are judged by age: anything modified
    // within the last minute may still be in use.
    const QDateTime minuteAgo = QDateTime::currentDateTimeUtc().addSecs(-60);
    int removed = 0;
    // The wildcard only prefilters; the two anchored patterns decide, so a file such as name.bak
    // is never removed.
    const QFileInfoList entries = dir.entryInfoList({fileName + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &entry : entries) {
        bool stale = false;
        if (const auto m = ours.match(entry.fileName()); m.hasMatch()) {
            bool okPid = false;
            // Stale only when the pid is positive, is not this process, and kill(pid, 0) fails
            // with ESRCH (no such process); EPERM, a process of another user, keeps the file.
            const qint64 pid = m.captured(1).toLongLong(&okPid);
            // a process that still runs may be writing it (another engine on the same folder)
            stale = okPid && pid > 0 && (pid != ::getpid())
                && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
        } else if (saveFile.match(entry.fileName()).hasMatch()) {
            stale = entry.lastModified().toUTC() < minuteAgo;
        }
        // Files that cannot be removed are neither counted nor reported.
        if (stale && QFile::remove(entry.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

Status FolderWritable(const QString &folder)
{
    const QString probe = QDir(folder).filePath(QStringLiteral(".write-test.") + QString::number(::getpid())
                                                + kTempEnding);
    const QByteArray name = QFile::encodeName(probe);
    // O_TRUNC rather than O_EXCL, so a probe left by an earlier run with the same pid is reused
    // instead of failing.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return failure(folder, QStringLiteral("no file can be created in this folder"), errno);
    ::close(fd);
    ::unlink(name.constData());
    return {};
}

} // namespace quorix
