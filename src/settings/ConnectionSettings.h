#pragma once

#include "core/Result.h"

#include <QString>

class QAction;
class QObject;

namespace quorix {

class Engine;
class TfrmMySQLLogin;
class TfrmOptionsQuorix;

// The menu items that [Options] shows or hides.
struct OptionMenuItems {
    QAction *options = nullptr;  // the "Options" sub-menu
    QAction *report = nullptr;   // "Report designer"
    QAction *settings = nullptr; // "Settings"
};

// settings.ini of the engine's current settings folder.
QString SettingsIniPath(const Engine &engine);

// [Options] DBMS into UseMySQL; for MySQL, fills the login dialog from [mysql] and, when
// "Save password" is ticked, the password from the per-user store.
void ReadConnectionSettings(Engine &engine, TfrmMySQLLogin &login);
// [Options] DBMS (MySQL only) and [mysql] from the login dialog's fields; the scrambled
// password into the per-user store when "Save password" is ticked.
Status WriteConnectionSettings(Engine &engine, const TfrmMySQLLogin &login);

// [Options] server (empty when absent); applies the menu keys that are present.
QString ReadOptions(const Engine &engine, const OptionMenuItems &menu);
// Deletes or writes [Options] server from the options dialog, then asks for a restart.
Status WriteOptions(Engine &engine, const TfrmOptionsQuorix &options);

// Start-up step 4, also run by the options dialog: the per-user settings folder when the
// store says so and it exists or can be made; otherwise a message, and the project folder.
void ComputeSettingsFolder(Engine &engine, QObject *messageOwner);

} // namespace quorix
