/*
 * Moves database-connection and option settings between settings.ini, the login and options
 * dialogs, and the per-user store. Every function builds its path with SettingsIniPath from
 * engine.SettingsFolder, which ComputeSettingsFolder sets. Reads fall back to defaults when keys
 * are absent, and writes return the first failed Status. The MySQL password is never kept in the
 * file: it goes scrambled into the user store under "fordata".
 */
#include "settings/ConnectionSettings.h"

#include "core/Dialogs.h"
#include "core/Engine.h"
#include "db/Database.h"
#include "settings/PasswordScrambler.h"
#include "settings/SettingsFile.h"
#include "settings/TfrmMySQLLogin.h"
#include "settings/TfrmOptionsQuorix.h"
#include "settings/UserStore.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

namespace quorix {

namespace {

const QString kOptions = QStringLiteral("Options");
const QString kMysql = QStringLiteral("mysql");

// Only a present, integer value changes the item. For example, "0" hides it, "2" shows it, and
// "abc" leaves it unchanged.
void applyVisible(const SettingsFile &file, const QString &key, QAction *item)
{
    if (!item || !file.valueExists(kOptions, key))
        return;
    bool ok = false;
    const int v = file.readString(kOptions, key).toInt(&ok);
    if (ok)
        item->setVisible(v != 0);
}

} // namespace

// There is no separator added, so the path is only right when SettingsFolder ends with one.
QString SettingsIniPath(const Engine &engine)
{
    return engine.SettingsFolder + QStringLiteral("settings.ini");
}

void ReadConnectionSettings(Engine &engine, TfrmMySQLLogin &login)
{
    const SettingsFile file(SettingsIniPath(engine));
    // compared as written: "MySQL" selects SQLite
    engine.UseMySQL = file.readString(kOptions, QStringLiteral("DBMS"), QStringLiteral("sqlite"))
        == QLatin1String("mysql");
    // For SQLite the login fields are left untouched.
    if (!engine.UseMySQL)
        return;
    login.edServer()->setText(file.readString(kMysql, QStringLiteral("host")));
    // A missing port key gives 3306.
    login.edPort()->setText(QString::number(file.readInteger(kMysql, QStringLiteral("port"), 3306)));
    login.edUser()->setText(file.readString(kMysql, QStringLiteral("username")));
    // seconds a statement waits for a server that does not answer
    engine.database().mysql().setTimeout(
        std::clamp(file.readInteger(kMysql, QStringLiteral("timeout"), db::DefaultMySqlTimeout), 1, 3600));
    login.cbDatabase()->setEditText(file.readString(kMysql, QStringLiteral("database")));
    // The stored password is read only when saving it is ticked. An absent entry becomes an empty
    // string, which unscrambles to an empty string.
    const bool save = file.readBool(kMysql, QStringLiteral("savepassword"), false);
    login.chbSavePassword()->setChecked(save);
    if (save) {
        const UserStore store;
        // This store key and the name "fordata" must match what WriteConnectionSettings writes.
        const auto stored = store.read(EngineStoreKey(engine.ExecutableName), QStringLiteral("fordata"));
        login.edPassword()->setText(UnscramblePassword(stored.value_or(QString()), PasswordScrambleKey()));
    }
}

Status WriteConnectionSettings(Engine &engine, const TfrmMySQLLogin &login)
{
    SettingsFile file(SettingsIniPath(engine));
    // DBMS is written only for MySQL, so choosing SQLite leaves any existing DBMS line as it is.
    if (engine.UseMySQL) {
        if (Status s = file.writeString(kOptions, QStringLiteral("DBMS"), QStringLiteral("mysql")); !s)
            return s;
    }
    // A port that is not an integer, such as "33o6", is saved as 3306.
    bool portOk = false;
    int port = login.edPort()->text().trimmed().toInt(&portOk);
    if (!portOk)
        port = 3306;
    const bool save = login.chbSavePassword()->isChecked();
    // All five writes run while the list is built, before the loop checks any of them, and each
    // write loads and saves the whole file. The loop returns the first failure.
    for (Status s : {file.writeString(kMysql, QStringLiteral("host"), login.edServer()->text()),
                     file.writeInteger(kMysql, QStringLiteral("port"), port),
                     file.writeString(kMysql, QStringLiteral("username"), login.edUser()->text()),
                     file.writeString(kMysql, QStringLiteral("database"), login.cbDatabase()->currentText()),
                     file.writeBool(kMysql, QStringLiteral("savepassword"), save)}) {
        if (!s)
            return s;
    }
    // When saving is unticked, the store is not touched.
    if (save) {
        UserStore store;
        return store.write(EngineStoreKey(engine.ExecutableName), QStringLiteral("fordata"),
                           ScramblePassword(login.edPassword()->text(), PasswordScrambleKey()));
    }
    return {};
}

QString ReadOptions(const Engine &engine, const OptionMenuItems &menu)
{
    const SettingsFile file(SettingsIniPath(engine));
    applyVisible(file, QStringLiteral("VisibleOptions"), menu.options);
    applyVisible(file, QStringLiteral("VisibleReport"), menu.report);
    applyVisible(file, QStringLiteral("VisibleDBLocation"), menu.settings);
    return file.readString(kOptions, QStringLiteral("server"));
}

Status WriteOptions(Engine &engine, const TfrmOptionsQuorix &options)
{
    SettingsFile file(SettingsIniPath(engine));
    Status written;
    // Choosing the application folder deletes the key. A file name left empty writes nothing, and
    // written stays a success.
    if (options.rbAppFolder()->isChecked())
        written = file.deleteKey(kOptions, QStringLiteral("server"));
    else if (options.rbDBFilename()->isChecked() && !options.edFileName()->text().isEmpty())
        written = file.writeString(kOptions, QStringLiteral("server"), options.edFileName()->text());
    // The restart message appears whatever the write returned.
    MessageRequest box;
    // The cast only serves to parent the message box to the dialog.
    box.owner = const_cast<TfrmOptionsQuorix *>(&options);
    box.text = engine.Lang.Restart_the_program_to_apply_the_settings;
    box.caption = engine.Lang.Info;
    box.icon = MessageIcon::Information;
    engine.dialogs().messageBox(box);
    return written;
}

void ComputeSettingsFolder(Engine &engine, QObject *messageOwner)
{
    const UserStore store;
    // The user store decides whether settings live per user; otherwise they sit beside the
    // project.
    if (!IsSettingsInAppData(store, engine.ExecutableName)) {
        engine.SettingsFolder = engine.ProjectFolder;
        return;
    }
    const QString folder = PerUserSettingsFolder(engine.ExecutableName);
    // mkpath also returns true when the folder already exists.
    if (QDir().mkpath(folder)) {
        engine.SettingsFolder = folder;
        return;
    }
    // Falls back to the project folder after telling the user the folder could not be made.
    MessageRequest box;
    box.owner = messageOwner;
    box.text = QStringLiteral("Can't create directory for settings.ini");
    box.caption = QStringLiteral("Error");
    box.icon = MessageIcon::None;
    box.buttons = ButtonOk;
    engine.dialogs().messageBox(box);
    engine.SettingsFolder = engine.ProjectFolder;
}

} // namespace quorix
