/*
 * Keeps per-user values in an INI file under the user's configuration folder, with key paths such
 * as EngineStoreKey's used as section names. Text values go through EncodeValue into a quoted
 * ASCII form and come back through DecodeValue, which returns anything not in that form unchanged.
 * Booleans are written as bare digits. Every read and write opens the file afresh through
 * SettingsFile, and each write first creates the folder and limits both the folder and the file to
 * the owner.
 */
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
    // Fallback for when Qt reports no writable configuration location.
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

QString UserStore::EncodeValue(const QString &value)
{
    QString out;
    out.reserve(value.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'"') {
            out += QLatin1Char('\\');
            out += c;
        } else if (u < 0x20 || u > 0x7E) {
            out += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

QString UserStore::DecodeValue(const QString &stored)
{
    // only the padding an INI line may carry around the value; Unicode blanks belong to it
    qsizetype begin = 0, end = stored.size();
    while (begin < end && (stored[begin] == u' ' || stored[begin] == u'\t'))
        ++begin;
    while (end > begin && (stored[end - 1] == u' ' || stored[end - 1] == u'\t' || stored[end - 1] == u'\r'))
        --end;
    const QString text = stored.mid(begin, end - begin);
    // Text not in quotes, such as the digits writeBool stores, is returned as it stands.
    if (text.size() < 2 || !text.startsWith(QLatin1Char('"')) || !text.endsWith(QLatin1Char('"')))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 1; i < text.size() - 1; ++i) {
        const QChar c = text[i];
        if (c == u'"')
            return text; // a bare quote inside: not our form
        if (c != u'\\') {
            out += c;
            continue;
        }
        // A backslash right before the closing quote has nothing to escape.
        if (i + 1 >= text.size() - 1)
            return text;
        const QChar next = text[++i];
        if (next == u'\\' || next == u'"') {
            out += next;
        } else if (next == u'u' && i + 4 < text.size() - 1) {
            bool ok = false;
            const uint code = text.mid(i + 1, 4).toUInt(&ok, 16);
            if (!ok)
                return text;
            out += QChar(char16_t(code));
            i += 4;
        } else {
            return text;
        }
    }
    return out;
}

std::optional<QString> UserStore::read(const QString &keyPath, const QString &valueName) const
{
    const std::optional<QString> stored = SettingsFile(m_file).readRaw(keyPath, valueName);
    if (!stored)
        return std::nullopt;
    return DecodeValue(*stored);
}

bool UserStore::readBool(const QString &keyPath, const QString &valueName) const
{
    const std::optional<QString> value = read(keyPath, valueName);
    bool ok = false;
    // An absent or non-integer value reads as false, and any non-zero integer as true.
    const int v = value ? value->trimmed().toInt(&ok) : 0;
    return ok && v != 0;
}

Status UserStore::write(const QString &keyPath, const QString &valueName, const QString &value)
{
    return writeStored(keyPath, valueName, EncodeValue(value));
}

Status UserStore::writeBool(const QString &keyPath, const QString &valueName, bool value)
{
    // plain digits, as older versions wrote them
    return writeStored(keyPath, valueName, value ? QStringLiteral("1") : QStringLiteral("0"));
}

Status UserStore::writeStored(const QString &keyPath, const QString &valueName, const QString &stored)
{
    const QString folder = QFileInfo(m_file).absolutePath();
    if (!QDir().mkpath(folder))
        return Error{QStringLiteral("%1: the folder cannot be created.").arg(folder)};
    // Owner-only access on the folder, matching the private file written below.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    SettingsFile file(m_file);
    file.setPrivate(true);
    return file.writeString(keyPath, valueName, stored);
}

QString EngineStoreKey(const QString &executableName)
{
    // Example: "app" gives Software\TessaroConfigs\app\, with the trailing backslash.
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
