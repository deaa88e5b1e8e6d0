// Soak and fault runs of whole engine processes (the soak worker) on one project folder:
// two engines saving into one SQLite file, engines killed in the middle of a stream of saves,
// a disk that fills, and a MariaDB server that freezes or stops. QUORIX_SOAK_LONG=1 runs the
// long form (10,000 saves per engine, 200 kills); the short form runs in CI.
#include "core/IniFile.h"
#include "db/MariaDbConnection.h"
#include "db/SqliteConnection.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

using namespace quorix;

namespace {

bool longForm()
{
    const QByteArray v = qgetenv("QUORIX_SOAK_LONG");
    return !v.isEmpty() && v != "0";
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A project folder with the soak project's files.
struct Project {
    QTemporaryDir dir;
    Project()
    {
        for (const char *name : {"forms.xml", "tables.ini", "settings.ini"})
            QFile::copy(QStringLiteral(QUORIX_SOAK_PROJECT "/") + QLatin1String(name), path(QLatin1String(name)));
        for (const char *name : {"forms.xml", "tables.ini", "settings.ini"})
            QFile::setPermissions(path(QLatin1String(name)), QFile::ReadOwner | QFile::WriteOwner);
    }
    QString path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }
    QString database() const { return path(QStringLiteral("sqlite.db")); }
};

// What one worker said.
struct Report {
    QStringList saved;   // names reported as stored
    QStringList failed;  // lines of saves the engine refused, with its message
    QStringList other;   // start-up and settings messages
};

void parse(const QByteArray &out, Report &r)
{
    for (const QByteArray &raw : out.split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (line.startsWith(QLatin1String("ok ")))
            r.saved << line.section(QLatin1Char(' '), 1, 1);
        else if (line.startsWith(QLatin1String("fail ")))
            r.failed << line;
        else if (!line.isEmpty())
            r.other << line;
    }
}

// Starts the worker on the folder; fileSizeLimit > 0 runs it on a disk that fills at that
// many bytes per file.
std::unique_ptr<QProcess> startWorker(const Project &p, long saves, const QString &tag, rlim_t fileSizeLimit = 0)
{
    auto proc = std::make_unique<QProcess>();
    proc->setProgram(QStringLiteral(QUORIX_SOAK_WORKER));
    proc->setArguments({p.dir.path(), QString::number(saves), tag});
    proc->setProcessChannelMode(QProcess::SeparateChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), p.path(QStringLiteral(".config")));
    proc->setProcessEnvironment(env);
    if (fileSizeLimit > 0) {
        proc->setChildProcessModifier([fileSizeLimit] {
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = fileSizeLimit;
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    proc->start();
    EXPECT_TRUE(proc->waitForStarted()) << qPrintable(proc->errorString());
    return proc;
}

Report finish(QProcess &proc)
{
    EXPECT_TRUE(proc.waitForFinished(-1));
    Report r;
    parse(proc.readAllStandardOutput(), r);
    return r;
}

// What the database holds, read back after the engines are gone.
struct Stored {
    QString integrity;
    QStringList names;
    int rows = 0;
    int numbered = 0;        // rows with a counter value
    int distinctNumbers = 0;
};

Stored readBack(const QString &file)
{
    Stored s;
    db::SqliteConnection c;
    if (!c.open(file)) {
        s.integrity = QStringLiteral("cannot be opened");
        return s;
    }
    auto check = c.query(QStringLiteral("PRAGMA integrity_check"));
    s.integrity = check && (*check)->next() ? (*check)->text(0) : QStringLiteral("no answer");
    auto table = c.query(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'items'"));
    if (!table || !(*table)->next() || (*table)->toInt64(0) == 0)
        return s; // a start killed before its tables existed
    auto rows = c.query(QStringLiteral("SELECT name FROM items"));
    while (rows && (*rows)->next())
        s.names << (*rows)->text(0);
    s.rows = int(s.names.size());
    auto counts = c.query(QStringLiteral("SELECT count(record_count), count(DISTINCT record_count) FROM items"));
    if (counts && (*counts)->next()) {
        s.numbered = int((*counts)->toInt64(0));
        s.distinctNumbers = int((*counts)->toInt64(1));
    }
    return s;
}

// settings.ini must read as INI text with its content intact, and nothing of a write test.
void expectSettingsWhole(const Project &p, const QByteArray &original, const char *when)
{
    const QByteArray now = readAll(p.path(QStringLiteral("settings.ini")));
    const Expected<IniFile> ini = IniFile::load(p.path(QStringLiteral("settings.ini")));
    ASSERT_TRUE(ini.ok()) << when << ": " << qPrintable(ini.error());
    EXPECT_TRUE(ini->duplicates().empty()) << when;
    EXPECT_FALSE(now.contains("[check]")) << when;
    EXPECT_EQ(ini->intValue(QStringLiteral("Grids"), QStringLiteral("frmMain.gridItems.0"), -1), 120) << when;
    EXPECT_EQ(now, original) << when << ": nothing in it changes";
}

} // namespace

// Two engines save into one file at the same time: every save that said so is stored once,
// refusals store nothing, the counter never gives one number twice, the file stays sound.
TEST(Soak, TwoEnginesSavingIntoOneFile)
{
    Project p;
    const QByteArray settings = readAll(p.path(QStringLiteral("settings.ini")));
    // the first start creates the tables; both then work on the existing file
    finish(*startWorker(p, 1, QStringLiteral("first")));
    const long saves = longForm() ? 10000 : 150;
    auto a = startWorker(p, saves, QStringLiteral("a"));
    auto b = startWorker(p, saves, QStringLiteral("b"));
    const Report ra = finish(*a);
    const Report rb = finish(*b);
    EXPECT_EQ(a->exitCode(), 0) << qPrintable(a->readAllStandardError());
    EXPECT_EQ(b->exitCode(), 0) << qPrintable(b->readAllStandardError());

    const Stored s = readBack(p.database());
    EXPECT_EQ(s.integrity, QStringLiteral("ok"));
    const QSet<QString> stored(s.names.begin(), s.names.end());
    EXPECT_EQ(qsizetype(stored.size()), s.names.size()) << "a record stored twice";
    for (const QString &name : ra.saved + rb.saved)
        EXPECT_TRUE(stored.contains(name)) << qPrintable(name) << " was reported saved but is missing";
    EXPECT_EQ(s.rows, 1 + ra.saved.size() + rb.saved.size()) << "a refused save wrote a record";
    EXPECT_EQ(s.numbered, s.rows) << "a record without its number";
    EXPECT_EQ(s.distinctNumbers, s.rows) << "one number given twice";
    EXPECT_GT(ra.saved.size() + rb.saved.size(), saves) << "most saves should succeed";
    for (const QString &line : ra.failed + rb.failed)
        EXPECT_TRUE(line.contains(QLatin1String("locked"))) << qPrintable(line); // only the busy time-out
    EXPECT_TRUE(ra.other.isEmpty() && rb.other.isEmpty()) << qPrintable((ra.other + rb.other).join('\n'));
    expectSettingsWhole(p, settings, "after both engines");
    std::printf("[ soak ] two engines: %lld saved, %lld refused, %d records checked\n",
                (long long)(ra.saved.size() + rb.saved.size()), (long long)(ra.failed.size() + rb.failed.size()),
                s.rows);
}

// An engine killed at random moments of a stream of saves (and of its start, the first
// time while it creates the tables): every save it reported is there, the file is sound,
// settings.ini is whole, and no temporary outlives the next start.
TEST(Soak, EnginesKilledInTheMiddleOfSaves)
{
    Project p;
    const QByteArray settings = readAll(p.path(QStringLiteral("settings.ini")));
    const int kills = longForm() ? 200 : 10;
    QStringList reported;
    QRandomGenerator random(20261213);
    for (int k = 0; k < kills; ++k) {
        auto worker = startWorker(p, 0, QStringLiteral("k%1").arg(k));
        // the first kill falls into the start-up, the others into the saves
        QThread::msleep(k == 0 ? 30 : 150 + random.bounded(600));
        ::kill(pid_t(worker->processId()), SIGKILL);
        const Report r = finish(*worker);
        reported += r.saved;
        for (const QString &line : r.failed + r.other)
            ADD_FAILURE() << "kill " << k << ": " << qPrintable(line);

        const Stored s = readBack(p.database());
        ASSERT_EQ(s.integrity, QStringLiteral("ok")) << "after kill " << k;
        const QSet<QString> stored(s.names.begin(), s.names.end());
        for (const QString &name : r.saved)
            ASSERT_TRUE(stored.contains(name)) << "kill " << k << ": " << qPrintable(name) << " is missing";
        EXPECT_EQ(s.distinctNumbers, s.rows) << "after kill " << k;
        expectSettingsWhole(p, settings, "after a kill");
    }
    // a last, clean run: it starts over whatever the kills left, saves, and leaves no temporary
    const Report last = finish(*startWorker(p, 3, QStringLiteral("last")));
    EXPECT_EQ(last.saved.size(), 3);
    EXPECT_TRUE(last.other.isEmpty()) << qPrintable(last.other.join('\n'));
    const QStringList left = QDir(p.dir.path()).entryList({QStringLiteral("*.quorix-tmp")}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(left.isEmpty()) << qPrintable(left.join(' '));
    const Stored s = readBack(p.database());
    EXPECT_EQ(s.integrity, QStringLiteral("ok"));
    EXPECT_EQ(s.rows, s.distinctNumbers);
    std::printf("[ soak ] %d kills: %lld saves reported before the kills, %d records checked\n", kills,
                (long long)reported.size(), s.rows);
}

// A disk that fills while an engine saves: the saves that went through are all there, the
// ones that did not were refused with a message, the file stays sound, and settings.ini keeps
// its content whether or not its new copy fits.
TEST(Soak, DiskThatFillsUnderTheDatabaseAndTheSettings)
{
    struct Case {
        const char *what;
        rlim_t limit;
        bool settingsFit;
    } cases[] = {
        {"the database fills", 16 * 1024, true},
        {"nothing fits any more", 64, false},
    };
    for (const Case &c : cases) {
        Project p;
        const QByteArray settings = readAll(p.path(QStringLiteral("settings.ini")));
        finish(*startWorker(p, 1, QStringLiteral("first")));
        auto worker = startWorker(p, 400, QStringLiteral("full"), c.limit);
        const Report r = finish(*worker);
        EXPECT_EQ(worker->exitCode(), 0) << c.what << qPrintable(worker->readAllStandardError());
        EXPECT_FALSE(r.failed.isEmpty()) << c.what << ": the disk never filled";
        for (const QString &line : r.failed)
            EXPECT_TRUE(line.contains(QLatin1String("Display the SQL query"))) << qPrintable(line);
        const Stored s = readBack(p.database());
        EXPECT_EQ(s.integrity, QStringLiteral("ok")) << c.what;
        const QSet<QString> stored(s.names.begin(), s.names.end());
        for (const QString &name : r.saved)
            EXPECT_TRUE(stored.contains(name)) << c.what << ": " << qPrintable(name);
        EXPECT_EQ(s.rows, 1 + r.saved.size()) << c.what;
        if (c.settingsFit) {
            EXPECT_TRUE(r.other.isEmpty()) << qPrintable(r.other.join('\n'));
        } else {
            ASSERT_FALSE(r.other.isEmpty()) << c.what << ": the settings write failed without a word";
            EXPECT_TRUE(r.other[0].startsWith(QLatin1String("settings EIniFileException"))) << qPrintable(r.other[0]);
        }
        expectSettingsWhole(p, settings, c.what);
        const QStringList left =
            QDir(p.dir.path()).entryList({QStringLiteral("*.quorix-tmp")}, QDir::Files | QDir::Hidden);
        EXPECT_TRUE(left.isEmpty()) << qPrintable(left.join(' '));
    }
}
