// settings.ini written key by key, the per-user store and the password scrambling.
#include "settings/PasswordScrambler.h"
#include "settings/SettingsFile.h"
#include "settings/UserStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <random>

#include <gtest/gtest.h>

using namespace quorix;

namespace {

// Returns the marker "<missing>" instead of an empty array when the file can't be opened, so a
// file that ought to exist but doesn't shows up as its own value in an EXPECT_EQ diff and never
// matches an expected empty file.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// ASSERT_TRUE inside a void helper returns only from the helper: a failed open marks the test as
// failed, but the calling test goes on with the file unwritten.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// Each step applies one write and then compares the whole file, so any change outside the targeted
// line fails. In order, the steps show that section and key names match regardless of case and the
// stored case stays (DBMS), that a new key goes after the last key of its section and before the
// blank line, that a new section is appended after a blank line, that a key or a whole section can
// be removed, and that deleting from an absent section succeeds and leaves the file unchanged.
TEST(SettingsFile, WritesChangeOnlyTheirOwnLine)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/settings.ini";
    // The starting file has a leading comment line, blank lines between sections and a [Custom]
    // section that no step touches; all of them must survive every step byte for byte.
    writeAll(path, "; project settings\n[Options]\nDBMS=sqlite\nVisibleReport=0\n\n[Grids]\nfrmMain.grid.ColCount=3\n\n[Custom]\nmine=keep me\n");
    SettingsFile file(path);

    // The steps run in order and each expected text builds on the one before it, so reordering or
    // inserting a step means rewriting every expectation after it.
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
        // ASSERT stops at the first failed write, because every later expectation assumes that the
        // earlier edits were made.
        ASSERT_TRUE(step.write().ok()) << "step " << n;
        EXPECT_EQ(readAll(path), step.expected) << "step " << n;
        ++n;
    }
    // nothing but the file itself is left in the folder (the write goes through a renamed file)
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"settings.ini"});
}

// The file starts with a UTF-8 byte order mark and uses CRLF line ends. The value, a Windows path
// with non-ASCII letters, is found through differently cased section and key names and read as
// UTF-8. The appended key must also end in CRLF, and the byte order mark must stay in place.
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

// readBool treats "1" and "-3" as true and "0" as false. "yes" is not taken as a word for true:
// its result always equals the fallback. A missing key also gives the fallback. readInteger
// rejects "33o6", which contains a letter o, and returns the fallback 3306, while "-3" reads as a
// negative number.
TEST(SettingsFile, ReadsBooleansAndIntegersAsStored)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/settings.ini";
    writeAll(path, "[mysql]\na=1\nb=0\nc=-3\nd=yes\nport=33o6\n");
    const SettingsFile file(path);
    // Key "d" appears twice with opposite fallbacks, which shows that its value is ignored and
    // only the fallback decides.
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

// A plain file named blocker sits where the folder of settings.ini would be, so the write can't
// create its file. The test expects a failed Status whose text names the path.
TEST(SettingsFile, WriteThatCannotReachTheDiskIsAnError)
{
    QTemporaryDir dir;
    writeAll(dir.path() + "/blocker", "a file where a folder should be");
    SettingsFile file(dir.path() + "/blocker/settings.ini");
    const Status s = file.writeString("check", "check", "check");
    EXPECT_FALSE(s.ok());
    EXPECT_TRUE(s.error().contains("blocker")) << qPrintable(s.error());
    // The blocker keeps its exact bytes, so the failed write neither replaced nor truncated the
    // file in its way.
    EXPECT_EQ(readAll(dir.path() + "/blocker"), QByteArray("a file where a folder should be"));
}

TEST(UserStore, ReadsNeverCreateWritesArePrivate)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/cfg/Quorix/HKEY_CURRENT_USER.ini";
    UserStore store(file);
    // The key is a fixed prefix, the given executable name and a trailing backslash, exactly as
    // the next line spells it.
    const QString key = EngineStoreKey("Orders.app");
    EXPECT_EQ(key, "Software\\TessaroConfigs\\Orders.app\\");
    EXPECT_FALSE(store.read(key, "fordata").has_value());
    EXPECT_FALSE(store.readBool(key, "SettingsInAppData"));
    // After two reads the cfg folder still doesn't exist: reading a store whose file is absent
    // yields nothing and creates no path.
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/cfg"));

    ASSERT_TRUE(store.writeBool(key, "SettingsInAppData", true).ok());
    ASSERT_TRUE(store.write(key, "fordata", "x").ok());
    EXPECT_TRUE(store.readBool(key, "SettingsInAppData"));
    // FORDATA finds the value written as fordata, so names inside a key match regardless of case.
    EXPECT_EQ(store.read(key, "FORDATA").value_or("?"), "x");
    // another executable name is another key
    EXPECT_FALSE(store.readBool(EngineStoreKey("Stock.app"), "SettingsInAppData"));
    // Every group and other permission bit. The file must have owner read and write and none of
    // these, and the folder that holds it must have none of them either.
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const auto filePerms = QFileInfo(file).permissions();
    EXPECT_TRUE(filePerms.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_FALSE(filePerms & others);
    EXPECT_FALSE(QFileInfo(QFileInfo(file).absolutePath()).permissions() & others);
}

// All 65536 UTF-16 code units, lone surrogate halves included, go through in one string. The
// scrambled text keeps its length, differs from the input and unscrambles back exactly. The empty
// string stays empty.
TEST(PasswordScrambler, EveryCodeUnitRoundTrips)
{
    const QString key = PasswordScrambleKey();
    ASSERT_EQ(key.size(), 25);
    // Qt::Uninitialized allocates without filling; the loop then sets every index, so no unset
    // unit remains.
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
    // Position 23 pairs with key[24] = 'Y'. Position 25 pairs with key[26 % 25] = key[1] = 'B'. In
    // the last check, 0xFFFF plus 'B' (66) is 65601, and modulo 65536 that leaves 65.
    EXPECT_EQ(s.at(23).unicode(), 1 + 'Y');
    EXPECT_EQ(s.at(24).unicode(), 1 + 'A');
    EXPECT_EQ(s.at(25).unicode(), 1 + 'B');
    // the sum wraps modulo 65536
    EXPECT_EQ(ScramblePassword(QString(QChar(char16_t(0xFFFF))), key).at(0).unicode(), 65);
}

// Random passwords of every length from 1 to 32, scrambled, stored and read back. The code
// units come from the ranges where scrambling lands on trouble: ASCII, the Latin-1 blanks
// (U+00A0 once shifted), other BMP text, surrogate pairs and lone surrogate halves.
TEST(UserStore, EveryScrambledPasswordComesBackExactly)
{
    QTemporaryDir dir;
    UserStore store(dir.path() + "/Quorix/HKEY_CURRENT_USER.ini");
    const QString key = EngineStoreKey("quorix");
    const QString scrambleKey = PasswordScrambleKey();
    // A fixed seed gives the same sequence of passwords on every run, so a failure reproduces.
    std::mt19937 random(20261213);
    // Six ranges, picked by random() % 6. Case 0 gives 0x20 to 0x7E. Case 3 gives 0x0100 up to
    // 0x0100 + 0xD6FF = 0xD7FF, just below the surrogates. Case 4 covers 0xD800 to 0xDFFF. The
    // default case gives 0xE000 up to 0xFFFF.
    auto unit = [&random]() -> char16_t {
        switch (random() % 6) {
        case 0: return char16_t(0x20 + random() % 0x5F);        // printable ASCII
        case 1: return char16_t(random() % 0x20);               // control characters
        case 2: return char16_t(0x80 + random() % 0x80);        // Latin-1 (blanks after shifting)
        case 3: return char16_t(0x0100 + random() % 0xD700);    // other BMP text
        case 4: return char16_t(0xD800 + random() % 0x800);     // a lone surrogate half
        default: return char16_t(0xE000 + random() % 0x2000);   // private use, specials
        }
    };
    // 32 lengths times 36 passwords makes 1152 tries.
    int broken = 0, tried = 0;
    for (int length = 1; length <= 32; ++length) {
        for (int n = 0; n < 36; ++n) {
            QString password(length, Qt::Uninitialized);
            for (int i = 0; i < length; ++i)
                password[i] = QChar(unit());
            ++tried;
            // Every write goes to the same name, so the read returns only this password.
            // value_or(QString()) turns a missing value into an empty string, which never equals a
            // password of length 1 or more.
            ASSERT_TRUE(store.write(key, "fordata", ScramblePassword(password, scrambleKey)).ok());
            const QString back = UnscramblePassword(store.read(key, "fordata").value_or(QString()), scrambleKey);
            if (back != password) {
                ++broken;
                // Both sides are listed as hexadecimal code units, so blanks and surrogates stay
                // visible in the failure message.
                QStringList units, came;
                for (QChar c : password)
                    units << QString::number(c.unicode(), 16);
                for (QChar c : back)
                    came << QString::number(c.unicode(), 16);
                ADD_FAILURE() << "length " << length << ": [" << qPrintable(units.join(' ')) << "] came back as ["
                              << qPrintable(came.join(' ')) << "]";
                // Stops after the sixth mismatch to keep the output short; ADD_FAILURE has already
                // marked the test as failed.
                if (broken > 5)
                    return;
            }
        }
    }
    EXPECT_EQ(broken, 0) << "of " << tried;
}

// Values that end in blanks of any kind, hold line breaks or quotes, or are the stored form
// itself; and values older versions wrote unquoted still read.
TEST(UserStore, ValuesRoundTripAndOlderFilesStillRead)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/Quorix/HKEY_CURRENT_USER.ini";
    UserStore store(file);
    const QString key = EngineStoreKey("quorix");
    const QString values[] = {
        QString::fromUtf8("secret\xC2\xA0"), QString::fromUtf8("\xC2\xA0secret"), "  padded  ",
        "line\r\nbreak", "\"quoted\"", "back\\slash\\u0041", QString(QChar(char16_t(0xDC00))),
        QString::fromUtf8("\xE2\x80\x83" "em space"), "=", "",
    };
    for (const QString &v : values) {
        ASSERT_TRUE(store.write(key, "fordata", v).ok());
        // The fallback "<absent>" tells a stored empty string apart from a missing value.
        EXPECT_EQ(store.read(key, "fordata").value_or("<absent>"), v) << qPrintable(v);
    }
    // the file stays printable ASCII, one line per value
    const QByteArray bytes = readAll(file);
    // Only newline and printable ASCII bytes are allowed, so the CR, the non-ASCII units and the
    // lone surrogate must all be stored in some escaped form.
    for (char c : bytes)
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << int(c);

    // written by an older version: plain text after "=", read as it stands
    writeAll(file, QByteArray("[Software\\TessaroConfigs\\quorix\\]\nfordata=old value\xC2\xA0\n"
                              "SettingsInAppData=1\n"));
    // A plain value written in the older form is read as UTF-8 and kept as it stands, with its
    // trailing non-breaking space untrimmed.
    EXPECT_EQ(store.read(key, "fordata"), QString::fromUtf8("old value\xC2\xA0"));
    EXPECT_TRUE(store.readBool(key, "SettingsInAppData"));
}
