// The options dialog and the settings folder, on temporary project and configuration folders.
#include "TestEngine.h"
#include "settings/ConnectionSettings.h"
#include "settings/SettingsFile.h"
#include "settings/TfrmMySQLLogin.h"
#include "settings/TfrmOptionsQuorix.h"
#include "settings/UserStore.h"
#include "startup/Application.h"
#include "startup/TfrmMainQuorix.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorix;

namespace {

// config and t are members, so they already exist when SetUp runs. Pointing XDG_CONFIG_HOME at
// config puts the per-user store and the per-user folder under it. Fixing the locale variables to
// English lets the message texts be compared as written.
class Settings : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        qputenv("LANG", "en_US.UTF-8");
        qputenv("LANGUAGE", "");
        qputenv("LC_ALL", "");
        qputenv("LC_MESSAGES", "");
    }
    // Ends in a slash, the same form SettingsFolder takes in the comparisons below.
    QString perUserFolder() const { return config.path() + "/Tessaro/Configs/quorix/"; }
    QTemporaryDir config;
    test::TestEngine t;
};

} // namespace

// Without the flag the project folder is used and nothing is created under config. Once the flag
// is true, the per-user folder is used and created, with no message. If the folder can't be made,
// one error message appears and the project folder is used again.
TEST_F(Settings, PerUserFolderFollowsTheStore)
{
    ComputeSettingsFolder(t.engine(), nullptr);
    EXPECT_EQ(t.engine().SettingsFolder, t.folder());
    EXPECT_FALSE(QDir(config.path() + "/Tessaro").exists());

    UserStore store;
    ASSERT_TRUE(store.writeBool(EngineStoreKey("quorix"), "SettingsInAppData", true).ok());
    ComputeSettingsFolder(t.engine(), nullptr);
    EXPECT_EQ(t.engine().SettingsFolder, perUserFolder());
    EXPECT_TRUE(QDir(perUserFolder()).exists());
    EXPECT_TRUE(t.dialogs().messages.empty());

    // a folder that cannot be made: the message, and the project folder
    QDir(perUserFolder()).removeRecursively();
    // A plain file at the path of the last folder makes creating that folder fail.
    QFile blocker(config.path() + "/Tessaro/Configs/quorix");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ComputeSettingsFolder(t.engine(), nullptr);
    EXPECT_EQ(t.engine().SettingsFolder, t.folder());
    ASSERT_EQ(t.dialogs().messages.size(), 1u);
    EXPECT_EQ(t.dialogs().messages[0].text, "Can't create directory for settings.ini");
    EXPECT_EQ(t.dialogs().messages[0].caption, "Error");
    EXPECT_EQ(t.dialogs().messages[0].icon, MessageIcon::None);
}

// Confirm in SQLite mode writes the server path and no DBMS key. It writes the mysql keys anyway:
// host, user and database empty, port 3306 and savepassword 0. A restart notice follows. Choosing
// the application folder afterwards removes the server key.
TEST_F(Settings, OptionsOkInSqliteModeWritesServerAndEmptyMySqlKeys)
{
    TfrmMySQLLogin login(t.engine());
    TfrmOptionsQuorix options(t.engine());
    options.setLoginDialog(&login);
    t.engine().SettingsFolder = t.folder();
    options.LoadFromSettings();
    EXPECT_TRUE(options.rbAppFolder()->isChecked());
    EXPECT_FALSE(options.edFileName()->isEnabled());

    options.rbDBFilename()->setChecked(true);
    EXPECT_TRUE(options.edFileName()->isEnabled());
    options.edFileName()->setText("/data/orders.db");
    options.Confirm();

    const SettingsFile file(t.folder() + "settings.ini");
    EXPECT_EQ(file.readString("Options", "server"), "/data/orders.db");
    EXPECT_FALSE(file.valueExists("Options", "DBMS"));
    // The "?" fallback shows that the key exists with an empty value rather than being missing.
    EXPECT_EQ(file.readString("mysql", "host", "?"), "");
    EXPECT_EQ(file.readString("mysql", "port"), "3306");
    EXPECT_EQ(file.readString("mysql", "username", "?"), "");
    EXPECT_EQ(file.readString("mysql", "database", "?"), "");
    EXPECT_EQ(file.readString("mysql", "savepassword"), "0");
    ASSERT_FALSE(t.dialogs().messages.empty());
    EXPECT_EQ(t.dialogs().messages[0].text, "Restart the program to apply the settings.");
    EXPECT_EQ(t.dialogs().messages[0].caption, "Information");

    // opening again shows the chosen file; choosing the application folder deletes the key
    options.LoadFromSettings();
    EXPECT_TRUE(options.rbDBFilename()->isChecked());
    EXPECT_EQ(options.edFileName()->text(), "/data/orders.db");
    options.rbAppFolder()->setChecked(true);
    options.Confirm();
    EXPECT_FALSE(SettingsFile(t.folder() + "settings.ini").valueExists("Options", "server"));
}

// The port field holds "not a port", and the per-user file gets 3306. The project file keeps only
// the server path, the mysql keys go only to the per-user file, and the store records the move.
TEST_F(Settings, MovingSettingsToTheUserFolderSplitsTheWrites)
{
    TfrmMySQLLogin login(t.engine());
    login.edServer()->setText("db.example");
    login.edPort()->setText("not a port");
    login.edUser()->setText("clerk");
    TfrmOptionsQuorix options(t.engine());
    options.setLoginDialog(&login);
    t.engine().SettingsFolder = t.folder();
    options.LoadFromSettings();
    options.rbDBFilename()->setChecked(true);
    options.edFileName()->setText("/data/x.db");
    options.rbSettingsIniAppData()->setChecked(true);
    options.Confirm();

    EXPECT_EQ(t.engine().SettingsFolder, perUserFolder());
    const SettingsFile old(t.folder() + "settings.ini");
    const SettingsFile moved(perUserFolder() + "settings.ini");
    EXPECT_EQ(old.readString("Options", "server"), "/data/x.db");
    EXPECT_FALSE(old.valueExists("mysql", "host"));
    EXPECT_EQ(moved.readString("mysql", "host"), "db.example");
    EXPECT_EQ(moved.readString("mysql", "port"), "3306");
    EXPECT_EQ(moved.readString("mysql", "username"), "clerk");
    EXPECT_FALSE(moved.valueExists("Options", "server"));
    EXPECT_TRUE(IsSettingsInAppData(UserStore(), "quorix"));

    options.LoadFromSettings();
    EXPECT_TRUE(options.rbSettingsIniAppData()->isChecked());
}

// Cancel writes neither settings.ini nor the per-user store file.
TEST_F(Settings, CancelWritesNothing)
{
    TfrmOptionsQuorix options(t.engine());
    t.engine().SettingsFolder = t.folder();
    options.LoadFromSettings();
    options.rbDBFilename()->setChecked(true);
    options.edFileName()->setText("/data/x.db");
    options.cancelButton()->click();
    EXPECT_FALSE(QFile::exists(t.folder() + "settings.ini"));
    EXPECT_FALSE(QFile::exists(UserStore::DefaultFile()));
}

// The per-user settings.ini names a database that doesn't exist. Init stops with a single message
// ending in that path, which shows that start-up read the per-user file rather than the project
// one.
TEST_F(Settings, StartUpReadsSettingsFromTheUserFolder)
{
    UserStore store;
    ASSERT_TRUE(store.writeBool(EngineStoreKey("quorix"), "SettingsInAppData", true).ok());
    QDir().mkpath(perUserFolder());
    QFile f(perUserFolder() + "settings.ini");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Options]\nserver=/nonexistent/elsewhere.db\n");
    f.close();
    t.writeMinimalForms();
    Application app(t.engine());
    EXPECT_EQ(app.Init(), InitOutcome::Stopped);
    EXPECT_EQ(t.engine().SettingsFolder, perUserFolder());
    ASSERT_EQ(t.dialogs().messages.size(), 1u);
    EXPECT_TRUE(t.dialogs().messages[0].text.endsWith("/nonexistent/elsewhere.db"));
}

// The password mixes non-ASCII letters with single and double quotes. It must not appear in
// settings.ini, and the store must hold a value that differs from it. A fresh dialog then reads
// every field back.
TEST_F(Settings, ConnectionSettingsReadBackIntoTheLoginDialog)
{
    t.engine().SettingsFolder = t.folder();
    t.engine().UseMySQL = true;
    TfrmMySQLLogin login(t.engine());
    login.edServer()->setText("127.0.0.1");
    login.edPort()->setText("3307");
    login.edUser()->setText("clerk");
    login.edPassword()->setText(QString::fromUtf8("пароль'\"x"));
    login.cbDatabase()->setEditText("shop");
    login.chbSavePassword()->setChecked(true);
    ASSERT_TRUE(WriteConnectionSettings(t.engine(), login).ok());

    const SettingsFile file(t.folder() + "settings.ini");
    EXPECT_EQ(file.readString("Options", "DBMS"), "mysql");
    // the password is not in settings.ini, and the store holds it scrambled
    QFile ini(t.folder() + "settings.ini");
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(QString::fromUtf8(ini.readAll()).contains(QString::fromUtf8("пароль")));
    const auto stored = UserStore().read(EngineStoreKey("quorix"), "fordata");
    ASSERT_TRUE(stored.has_value());
    EXPECT_NE(*stored, QString::fromUtf8("пароль'\"x"));

    TfrmMySQLLogin again(t.engine());
    ReadConnectionSettings(t.engine(), again);
    EXPECT_TRUE(t.engine().UseMySQL);
    EXPECT_EQ(again.edServer()->text(), "127.0.0.1");
    EXPECT_EQ(again.edPort()->text(), "3307");
    EXPECT_EQ(again.edUser()->text(), "clerk");
    EXPECT_EQ(again.cbDatabase()->currentText(), "shop");
    EXPECT_TRUE(again.chbSavePassword()->isChecked());
    EXPECT_EQ(again.edPassword()->text(), QString::fromUtf8("пароль'\"x"));

    // unticking keeps the old scrambled value, it is only no longer read
    again.chbSavePassword()->setChecked(false);
    again.edPassword()->setText("other");
    // Writing with the box unticked leaves the stored value as it was, yet a new dialog shows the
    // box unticked and an empty password.
    ASSERT_TRUE(WriteConnectionSettings(t.engine(), again).ok());
    EXPECT_EQ(UserStore().read(EngineStoreKey("quorix"), "fordata"), stored);
    TfrmMySQLLogin third(t.engine());
    ReadConnectionSettings(t.engine(), third);
    EXPECT_FALSE(third.chbSavePassword()->isChecked());
    EXPECT_EQ(third.edPassword()->text(), "");
}

// The port is cleared first so that every field before the database starts empty, whatever the
// dialog fills in. The order checked is server, port, user, password, database.
TEST_F(Settings, FocusGoesToTheFirstEmptyField)
{
    TfrmMySQLLogin login(t.engine());
    login.edPort()->clear();
    EXPECT_EQ(login.FirstEmptyField(), login.edServer());
    login.edServer()->setText("h");
    EXPECT_EQ(login.FirstEmptyField(), login.edPort());
    login.edPort()->setText("3306");
    EXPECT_EQ(login.FirstEmptyField(), login.edUser());
    login.edUser()->setText("u");
    EXPECT_EQ(login.FirstEmptyField(), login.edPassword());
    login.edPassword()->setText("p");
    EXPECT_EQ(login.FirstEmptyField(), login.cbDatabase());
}
