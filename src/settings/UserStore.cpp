#include "settings/UserStore.h"

#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace quorix {

namespace {

QString configHome()
{
    QString home = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.config");
    return home;
}

} // namespace

UserStore::UserStore() : m_file(DefaultFile()) {}

QString UserStore::DefaultFile()
{
    return configHome() + QStringLiteral("/Quorix/HKEY_CURRENT_USER.ini");
}

std::optional<QString> UserStore::read(const QString &keyPath, const QString &valueName) const
{
    const SettingsFile file(m_file);
    if (!file.valueExists(keyPath, valueName))
        return std::nullopt;
    return file.readString(keyPath, valueName);
}

bool UserStore::readBool(const QString &keyPath, const QString &valueName) const
{
    return SettingsFile(m_file).readBool(keyPath, valueName, false);
}

Status UserStore::write(const QString &keyPath, const QString &valueName, const QString &value)
{
    const QString folder = QFileInfo(m_file).absolutePath();
    if (!QDir().mkpath(folder))
        return Error{QStringLiteral("%1: the folder cannot be created.").arg(folder)};
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    SettingsFile file(m_file);
    file.setPrivate(true);
    return file.writeString(keyPath, valueName, value);
}

Status UserStore::writeBool(const QString &keyPath, const QString &valueName, bool value)
{
    return write(keyPath, valueName, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QString EngineStoreKey(const QString &executableName)
{
    return QStringLiteral("Software\\TessaroConfigs\\") + executableName + QLatin1Char('\\');
}

bool IsSettingsInAppData(const UserStore &store, const QString &executableName)
{
    return store.readBool(EngineStoreKey(executableName), QStringLiteral("SettingsInAppData"));
}

QString PerUserSettingsFolder(const QString &executableName)
{
    return configHome() + QStringLiteral("/Tessaro/Configs/") + executableName + QLatin1Char('/');
}

} // namespace quorix
