#include "ui/QtShell.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace quorix {

bool QtShell::open(const QString &fileOrUrl)
{
    const QUrl url = QFileInfo::exists(fileOrUrl) ? QUrl::fromLocalFile(fileOrUrl)
                                                  : QUrl::fromUserInput(fileOrUrl);
    return QDesktopServices::openUrl(url);
}

bool QtShell::showInFolder(const QString &file)
{
    // The freedesktop FileManager1 interface selects the file in its folder; without a file
    // manager that offers it, the folder itself is opened.
    const QString uri = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString();
    const int rc = QProcess::execute(QStringLiteral("dbus-send"),
        {QStringLiteral("--session"), QStringLiteral("--print-reply"),
         QStringLiteral("--dest=org.freedesktop.FileManager1"),
         QStringLiteral("/org/freedesktop/FileManager1"),
         QStringLiteral("org.freedesktop.FileManager1.ShowItems"),
         QStringLiteral("array:string:") + uri, QStringLiteral("string:")});
    if (rc == 0)
        return true;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absolutePath()));
}

void QtShell::playSound(const QString &file)
{
    if (file.isEmpty()) {
        QApplication::beep();
        return;
    }
    // A short sound plays through the desktop's sound tool when one is installed.
    if (!QProcess::startDetached(QStringLiteral("paplay"), {file}))
        QProcess::startDetached(QStringLiteral("aplay"), {QStringLiteral("-q"), file});
}

bool QtShell::hasHandler(const QString &mimeType)
{
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    // without xdg-mime nothing can be told: opening the file will show
    if (!query.waitForStarted(3000))
        return true;
    if (!query.waitForFinished(5000))
        return false;
    return query.exitCode() == 0 && !query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace quorix
