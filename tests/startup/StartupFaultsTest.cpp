// Start-up after an earlier run went wrong: killed, out of disk, or on files it may not write.
#include "TestEngine.h"
#include "core/Engine.h"
#include "db/Database.h"
#include "db/SqliteConnection.h"
#include "startup/Application.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace quorix;

namespace {

class StartupFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("LANGUAGE", "");
        qputenv("LC_ALL", "");
        qputenv("LC_MESSAGES", "");
        qputenv("LANG", "en_US.UTF-8");
    }
    test::TestEngine t;
};

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

const QByteArray kThreeTables = "[customers]\n_name=TEXT\n[orders]\n_title=TEXT\n>customer=customers\n"
                                "[lines]\n_text=TEXT\n~order_id=orders\n";

// The project tables the file holds, in name order; "<error>" when it cannot be read.
QStringList projectTables(const QString &file)
{
    db::SqliteConnection c;
    if (!c.open(file))
        return {"<error>"};
    auto rows = c.query("SELECT name FROM sqlite_master WHERE type = 'table' AND name IN "
                        "('customers', 'orders', 'lines') ORDER BY name");
    if (!rows)
        return {"<error>"};
    QStringList names;
    while ((*rows)->next())
        names << (*rows)->text(0);
    return names;
}

// While it lives, no file of this process may grow past `bytes` (a full disk).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &m_oldAction);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        sigaction(SIGXFSZ, &m_oldAction, nullptr);
    }

private:
    rlimit m_old{};
    struct sigaction m_oldAction {};
};

} // namespace

// Temporaries of settings.ini that killed runs left go at the next start; one whose process
// still runs (another engine writing now) and files of other names stay.
TEST_F(StartupFaults, StaleTemporariesOfTheSettingsFileAreRemoved)
{
    t.writeMinimalForms();
    t.writeFile("settings.ini", "[Options]\nDBMS=sqlite\n");
    // 4194304 is above the largest process id Linux gives
    t.writeFile("settings.ini.4194305.quorix-tmp", "[Options]\nDBMS=sq");
    t.writeFile("settings.ini.1.quorix-tmp", "being written by a running process");
    t.writeFile("settings.ini.Ab12Cd", "[Grids]\n");
    t.writeFile("settings.ini.Xy34Zw", "[Grids]\n");
    t.writeFile("settings.ini.bak", "the user's own copy");
    QFile old(t.folder() + "settings.ini.Ab12Cd");
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    old.close();

    Application app(t.engine());
    EXPECT_EQ(app.Init(), InitOutcome::Ready);
    const QStringList files = filesIn(t.folder());
    EXPECT_FALSE(files.contains("settings.ini.4194305.quorix-tmp")) << qPrintable(files.join(' '));
    EXPECT_FALSE(files.contains("settings.ini.Ab12Cd")) << qPrintable(files.join(' '));
    // a fresh one may be another process's safe-save in progress
    EXPECT_TRUE(files.contains("settings.ini.Xy34Zw")) << qPrintable(files.join(' '));
    EXPECT_TRUE(files.contains("settings.ini.1.quorix-tmp")) << qPrintable(files.join(' '));
    EXPECT_TRUE(files.contains("settings.ini.bak")) << qPrintable(files.join(' '));
    EXPECT_TRUE(files.contains("settings.ini")) << qPrintable(files.join(' '));
    EXPECT_TRUE(t.dialogs().messages.empty());
}

// A file that a first start left without any of the project's tables is new: the next start
// creates all of them. A file holding some of them is an existing database and is left alone.
TEST_F(StartupFaults, FileWithoutTheProjectsTablesGetsThemAtTheNextStart)
{
    struct Case {
        const char *what;
        std::function<void(const QString &file)> prepare;
        QStringList expected;
    } cases[] = {
        {"an empty file (a full disk at the first start)",
         [](const QString &file) { QFile(file).open(QIODevice::WriteOnly); }, {"customers", "lines", "orders"}},
        {"a table of the script's own only",
         [](const QString &file) {
             db::SqliteConnection c;
             ASSERT_TRUE(c.open(file).ok());
             ASSERT_TRUE(c.execute("CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT)").ok());
         },
         {"customers", "lines", "orders"}},
        {"one of the project's tables",
         [](const QString &file) {
             db::SqliteConnection c;
             ASSERT_TRUE(c.open(file).ok());
             ASSERT_TRUE(c.execute("CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT)").ok());
         },
         {"customers"}},
    };
    for (const Case &c : cases) {
        test::TestEngine e;
        e.writeMinimalForms();
        e.writeFile("tables.ini", kThreeTables);
        c.prepare(e.folder() + "sqlite.db");
        {
            Application app(e.engine());
            EXPECT_EQ(app.Init(), InitOutcome::Ready) << c.what;
            EXPECT_TRUE(e.engine().DatabaseConnected) << c.what;
            e.engine().database().sqlite().close();
        }
        EXPECT_EQ(projectTables(e.folder() + "sqlite.db"), c.expected) << c.what;
        EXPECT_TRUE(e.dialogs().messages.empty()) << c.what;
    }
}

// Creating the tables of a new file fails half-way (a statement the database rejects, a disk
// that fills): no table stays, the user is told once, nothing else runs against the missing
// tables, and the next start creates them all.
TEST_F(StartupFaults, TablesOfANewFileAreCreatedAllOrNone)
{
    struct Case {
        const char *what;
        QByteArray tablesIni;
        rlim_t fileSizeLimit; // 0: none
        const char *said;
    } cases[] = {
        {"a statement the database rejects",
         kThreeTables + "[broken]\n_x=TEXT\n_x=TEXT\n", 0, "the key \"_x\" stands a second time"},
        {"a disk that fills", kThreeTables, 4096, "disk"},
    };
    for (const Case &c : cases) {
        test::TestEngine e;
        e.writeMinimalForms();
        e.writeFile("tables.ini", c.tablesIni);
        {
            std::unique_ptr<FileSizeLimit> full;
            if (c.fileSizeLimit)
                full = std::make_unique<FileSizeLimit>(c.fileSizeLimit);
            Application app(e.engine());
            EXPECT_EQ(app.Init(), InitOutcome::Ready) << c.what;
            full.reset();
            EXPECT_FALSE(e.engine().DatabaseConnected) << c.what;
            e.engine().database().sqlite().close();
        }
        EXPECT_EQ(projectTables(e.folder() + "sqlite.db"), QStringList()) << c.what;
        ASSERT_EQ(e.dialogs().messages.size(), 1u) << c.what;
        const QString said = e.dialogs().messages[0].text;
        EXPECT_TRUE(said.startsWith("Exception raised with message: ")) << qPrintable(said);
        EXPECT_TRUE(said.contains(c.said, Qt::CaseInsensitive)) << qPrintable(said);
        EXPECT_TRUE(said.contains("No table was created")) << qPrintable(said);

        // the cause gone, the next start makes every table
        e.writeFile("tables.ini", kThreeTables);
        e.dialogs().messages.clear();
        {
            Application app(e.engine());
            EXPECT_EQ(app.Init(), InitOutcome::Ready) << c.what;
            EXPECT_TRUE(e.engine().DatabaseConnected) << c.what;
            e.engine().database().sqlite().close();
        }
        EXPECT_EQ(projectTables(e.folder() + "sqlite.db"), QStringList({"customers", "lines", "orders"})) << c.what;
        EXPECT_TRUE(e.dialogs().messages.empty()) << c.what;
    }
}

namespace {

// Runs the body as an ordinary user when the test runs as root (to whom no permission bit
// denies a write), so that read-only files and folders are read-only.
void asOrdinaryUser(const std::function<void()> &body)
{
    const bool root = geteuid() == 0;
    if (root)
        ASSERT_EQ(seteuid(65534), 0);
    body();
    if (root)
        ASSERT_EQ(seteuid(0), 0);
}

} // namespace

// A database that may only be read (the file, or the folder where SQLite keeps its journal):
// start-up says so once and the program runs for reading.
TEST_F(StartupFaults, ReadOnlyDatabaseIsSaidOnceAtStartAndReadingWorks)
{
    struct Case {
        const char *what;
        QFile::Permissions folder;
        QFile::Permissions file;
        const char *said; // empty: nothing is said
    } cases[] = {
        {"everything writable", QFile::Permissions(0x7777), QFile::Permissions(0x6666), ""},
        {"a read-only file", QFile::Permissions(0x7777), QFile::Permissions(0x4444), "may only be read"},
        {"a read-only project folder", QFile::Permissions(0x7555), QFile::Permissions(0x6666),
         "no file can be created"},
    };
    for (const Case &c : cases) {
        test::TestEngine e;
        e.writeMinimalForms();
        e.writeFile("tables.ini", kThreeTables);
        {
            db::SqliteConnection setup;
            ASSERT_TRUE(setup.open(e.folder() + "sqlite.db").ok());
            ASSERT_TRUE(setup.execute("CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT);"
                                      "INSERT INTO customers (name) VALUES ('Ann')").ok());
        }
        ASSERT_TRUE(QFile::setPermissions(e.folder() + "sqlite.db", c.file));
        ASSERT_TRUE(QFile::setPermissions(e.folder(), c.folder));
        asOrdinaryUser([&] {
            Application app(e.engine());
            EXPECT_EQ(app.Init(), InitOutcome::Ready) << c.what;
            EXPECT_TRUE(e.engine().DatabaseConnected) << c.what;
            auto rows = e.engine().database().sqlite().query("SELECT name FROM customers");
            ASSERT_TRUE(rows.ok()) << c.what;
            ASSERT_TRUE((*rows)->next()) << c.what;
            EXPECT_EQ((*rows)->text(0), "Ann") << c.what;
            rows->reset();
            const bool wrote = e.engine().database().sqlite().execute("INSERT INTO customers (name) VALUES ('Bob')").ok();
            EXPECT_EQ(wrote, !*c.said) << c.what << ": whether a write really works";
            e.engine().database().sqlite().close();
        });
        QFile::setPermissions(e.folder(), QFile::Permissions(0x7700));
        if (!*c.said) {
            EXPECT_TRUE(e.dialogs().messages.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(e.dialogs().messages.size(), 1u) << c.what;
        const QString said = e.dialogs().messages[0].text;
        EXPECT_TRUE(said.contains(c.said)) << qPrintable(said);
        EXPECT_TRUE(said.contains("sqlite.db") || said.contains(QDir::toNativeSeparators(e.folder()).chopped(1)))
            << qPrintable(said);
        EXPECT_TRUE(said.contains("not saved")) << qPrintable(said);
    }
}
