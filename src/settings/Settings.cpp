/*
 * Reads [Options] values from settings.ini into plain values, with no dialogs involved. Each call
 * loads the file afresh, and a file that fails to load reads as an empty IniFile, so every key
 * gets its default.
 */
#include "settings/Settings.h"

#include "core/IniFile.h"

namespace quorix {

namespace {

IniFile readSettings(const QString &settingsFolder)
{
    auto ini = IniFile::load(settingsFolder + QStringLiteral("settings.ini"));
    return ini ? *ini : IniFile();
}

// Gives three states: an absent or non-integer value is nullopt, "0" is false, and any other
// integer is true.
std::optional<bool> optionalBool(const IniFile &ini, const QString &key)
{
    if (!ini.hasKey(QStringLiteral("Options"), key))
        return std::nullopt;
    bool ok = false;
    const int v = ini.value(QStringLiteral("Options"), key).toInt(&ok);
    if (!ok)
        return std::nullopt; // not an integer: the caller's default (the built-in state)
    return v != 0;
}

} // namespace

OptionsSettings ReadOptionsSettings(const QString &settingsFolder)
{
    const IniFile ini = readSettings(settingsFolder);
    OptionsSettings o;
    o.server = ini.value(QStringLiteral("Options"), QStringLiteral("server"));
    o.visibleOptions = optionalBool(ini, QStringLiteral("VisibleOptions"));
    o.visibleReport = optionalBool(ini, QStringLiteral("VisibleReport"));
    o.visibleDBLocation = optionalBool(ini, QStringLiteral("VisibleDBLocation"));
    return o;
}

bool ReadUseMySQL(const QString &settingsFolder)
{
    const IniFile ini = readSettings(settingsFolder);
    // The comparison is case-sensitive, so only lower-case "mysql" selects MySQL.
    return ini.value(QStringLiteral("Options"), QStringLiteral("DBMS"), QStringLiteral("sqlite"))
        == QLatin1String("mysql");
}

} // namespace quorix
