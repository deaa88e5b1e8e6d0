#pragma once

#include <QString>

#include <optional>

namespace quorix {

// What [Options] of settings.ini says about the database file and the menu.
struct OptionsSettings {
    QString server;                       // SQLite database file; empty: the project's sqlite.db
    std::optional<bool> visibleOptions;   // each only when the key is present
    std::optional<bool> visibleReport;
    std::optional<bool> visibleDBLocation;
};

// Reads [Options] from settingsFolder + "settings.ini" (missing file or keys: defaults).
OptionsSettings ReadOptionsSettings(const QString &settingsFolder);

// [Options] DBMS: "mysql" (exactly) selects MySQL.
bool ReadUseMySQL(const QString &settingsFolder);

} // namespace quorix
