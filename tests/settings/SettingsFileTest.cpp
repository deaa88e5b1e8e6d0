// settings.ini written key by key, the per-user store and the password scrambling.
#include "settings/PasswordScrambler.h"
#include "settings/SettingsFile.h"
#include "settings/UserStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace quorix;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(SettingsFile, WritesChangeOnlyTheirOwnLine)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/settings.ini";
    writeAll(path, "; project settings\n[Options]\nDBMS=sqlite\nVisibleReport=0\n\n[Grids]\nfrmMain.grid.ColCount=3\n\n[Custom]\nmine=keep me\n");
    SettingsFile file(path);

    struct Step {
        std::function<Status()> write;
        QByteArray expected;
    } steps[] = {
        {[&] { return file.writeString("options", "dbms", "mysql"); },
         "; project settings\n[Options]\nDBMS=mysql\nVisibleReport=0\n\n[Grids]\nfrmMain.grid.ColCount=3\n\n[Custom]\nmine=keep me\n"},
        {[&] { return file.writeInteger("Grids", "frmMain.grid.0", 120); },
         "; project settings\n[Options]\nDBMS=mysql\nVisibleReport=0\n\n[Grids]\nfrmMain.grid.ColCount=3\nfrmMain.grid.0=120\n\n[Custom]\nmine=keep me\n"},
        {[&] { return file.writeBool("mysql", "savepassword", false); },
         "; project settings\n[Options]\nDBMS=mysql\nVisibleReport=0\n\n[Grids]\nfrmMain.grid.ColCount=3\nfrmMain.grid.0=120\n\n[Custom]\nmine=keep me\n\n[mysql]\nsavepassword=0\n"},
        {[&] { return file.deleteKey("Options", "VisibleReport"); },
         "; project settings\n[Options]\nDBMS=mysql\n\n[Grids]\nfrmMain.grid.ColCount=3\nfrmMain.grid.0=120\n\n[Custom]\nmine=keep me\n\n[mysql]\nsavepassword=0\n"},
        {[&] { return file.eraseSection("GRIDS"); },
         "; project settings\n[Options]\nDBMS=mysql\n\n[Custom]\nmine=keep me\n\n[mysql]\nsavepassword=0\n"},
        {[&] { return file.deleteKey("Nowhere", "x"); },
         "; project settings\n[Options]\nDBMS=mysql\n\n[Custom]\nmine=keep me\n\n[mysql]\nsavepassword=0\n"},
    };
    int n = 0;
    for (const Step &step : steps) {
        ASSERT_TRUE(step.write().ok()) << "step " << n;
        EXPECT_EQ(readAll(path), step.expected) << "step " << n;
        ++n;
    }
    // nothing but the file itself is left in the folder (the write goes through a renamed file)
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"settings.ini"});
}

TEST(SettingsFile, KeepsByteOrderMarkAndLineEnds)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/settings.ini";
    writeAll(path, "\xEF\xBB\xBF[Options]\r\nserver=C:\\data\\база.db\r\n");
    SettingsFile file(path);
    EXPECT_EQ(file.readString("OPTIONS", "Server"), QString::fromUtf8("C:\\data\\база.db"));
    ASSERT_TRUE(file.writeString("Options", "DBMS", "mysql").ok());
    EXPECT_EQ(readAll(path), QByteArray("\xEF\xBB\xBF[Options]\r\nserver=C:\\data\\база.db\r\nDBMS=mysql\r\n"));
}

TEST(SettingsFile, ReadsBooleansAndIntegersAsStored)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/settings.ini";
    writeAll(path, "[mysql]\na=1\nb=0\nc=-3\nd=yes\nport=33o6\n");
    const SettingsFile file(path);
    struct Case {
        const char *key;
        bool fallback;
        bool expected;
    } cases[] = {{"a", false, true}, {"b", true, false}, {"c", false, true},
                 {"d", true, true},  {"d", false, false}, {"missing", true, true}};
    for (const Case &c : cases)
        EXPECT_EQ(file.readBool("mysql", c.key, c.fallback), c.expected) << c.key;
    EXPECT_EQ(file.readInteger("mysql", "port", 3306), 3306);
    EXPECT_EQ(file.readInteger("mysql", "c", 0), -3);
}

TEST(SettingsFile, WriteThatCannotReachTheDiskIsAnError)
{
    QTemporaryDir dir;
    writeAll(dir.path() + "/blocker", "a file where a folder should be");
    SettingsFile file(dir.path() + "/blocker/settings.ini");
    const Status s = file.writeString("check", "check", "check");
    EXPECT_FALSE(s.ok());
    EXPECT_TRUE(s.error().contains("blocker")) << qPrintable(s.error());
    EXPECT_EQ(readAll(dir.path() + "/blocker"), QByteArray("a file where a folder should be"));
}

TEST(UserStore, ReadsNeverCreateWritesArePrivate)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/cfg/Quorix/HKEY_CURRENT_USER.ini";
    UserStore store(file);
    const QString key = EngineStoreKey("Orders.app");
    EXPECT_EQ(key, "Software\\TessaroConfigs\\Orders.app\\");
    EXPECT_FALSE(store.read(key, "fordata").has_value());
    EXPECT_FALSE(store.readBool(key, "SettingsInAppData"));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/cfg"));

    ASSERT_TRUE(store.writeBool(key, "SettingsInAppData", true).ok());
    ASSERT_TRUE(store.write(key, "fordata", "x").ok());
    EXPECT_TRUE(store.readBool(key, "SettingsInAppData"));
    EXPECT_EQ(store.read(key, "FORDATA").value_or("?"), "x");
    // another executable name is another key
    EXPECT_FALSE(store.readBool(EngineStoreKey("Stock.app"), "SettingsInAppData"));
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const auto filePerms = QFileInfo(file).permissions();
    EXPECT_TRUE(filePerms.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_FALSE(filePerms & others);
    EXPECT_FALSE(QFileInfo(QFileInfo(file).absolutePath()).permissions() & others);
}

TEST(PasswordScrambler, EveryCodeUnitRoundTrips)
{
    const QString key = PasswordScrambleKey();
    ASSERT_EQ(key.size(), 25);
    QString all(65536, Qt::Uninitialized);
    for (int i = 0; i < 65536; ++i)
        all[i] = QChar(char16_t(i));
    const QString scrambled = ScramblePassword(all, key);
    EXPECT_EQ(scrambled.size(), all.size());
    EXPECT_NE(scrambled, all);
    EXPECT_EQ(UnscramblePassword(scrambled, key), all);
    EXPECT_EQ(ScramblePassword(QString(), key), QString());
}

TEST(PasswordScrambler, PositionPairsWithTheNextKeyCharacter)
{
    const QString key = "ABCDEFGHIJKLMNOPQRSTUVWXY";
    // position 0 uses key[1] ('B' = 66), position 24 wraps to key[0] ('A' = 65)
    QString text(26, QChar(char16_t(1)));
    const QString s = ScramblePassword(text, key);
    EXPECT_EQ(s.at(0).unicode(), 1 + 66);
    EXPECT_EQ(s.at(23).unicode(), 1 + 'Y');
    EXPECT_EQ(s.at(24).unicode(), 1 + 'A');
    EXPECT_EQ(s.at(25).unicode(), 1 + 'B');
    // the sum wraps modulo 65536
    EXPECT_EQ(ScramblePassword(QString(QChar(char16_t(0xFFFF))), key).at(0).unicode(), 65);
}
