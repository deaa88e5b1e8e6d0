#pragma once

#include "core/Result.h"

#include <QString>

#include <optional>

namespace quorix {

// The per-user store that stands in for the platform registry: one INI file per root key
// ($XDG_CONFIG_HOME/Quorix/HKEY_CURRENT_USER.ini), a section per key path, a line per value.
// Reads never create anything; writes create the folder (owner only, 0700) and the file
// (owner only, 0600), because the store may hold a saved password.
//
// Values are stored in double quotes with every code unit outside printable ASCII, the
// backslash and the quote written as an escape (\uXXXX, \\, \"), so a value comes back exactly
// as written: blanks at either end, line breaks and lone surrogate halves included (a scrambled
// password may hold any of them). A value without the quotes was written by an older version
// and is read as it stands, only the blanks and tabs around it removed.
class UserStore {
public:
    // The store of the current user.
    UserStore();
    explicit UserStore(QString file) : m_file(std::move(file)) {}

    static QString DefaultFile();
    const QString &file() const { return m_file; }

    std::optional<QString> read(const QString &keyPath, const QString &valueName) const;
    // Boolean value (stored 1/0); false when absent or not a number.
    bool readBool(const QString &keyPath, const QString &valueName) const;
    Status write(const QString &keyPath, const QString &valueName, const QString &value);
    Status writeBool(const QString &keyPath, const QString &valueName, bool value);

    // The stored form of a value, and back; an unquoted text or a malformed escape reads as
    // the text itself.
    static QString EncodeValue(const QString &value);
    static QString DecodeValue(const QString &stored);

private:
    Status writeStored(const QString &keyPath, const QString &valueName, const QString &stored);

    QString m_file;
};

// "Software\TessaroConfigs\" + the executable's file name + "\": the engine's key.
QString EngineStoreKey(const QString &executableName);

// Whether settings.ini lives in the per-user folder (value SettingsInAppData).
bool IsSettingsInAppData(const UserStore &store, const QString &executableName);

// The per-user settings folder: the roaming configuration folder, "Tessaro/Configs/", the
// executable's file name and a separator.
QString PerUserSettingsFolder(const QString &executableName);

} // namespace quorix
