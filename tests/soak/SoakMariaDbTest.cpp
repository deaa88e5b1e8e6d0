// A MariaDB server of the test's own that freezes (SIGSTOP) and stops in the middle of a
// session: each statement then ends with a lost-connection error within the time-out, and
// work resumes on the same connection once the server is back.
#include "db/MariaDbConnection.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

using namespace quorix;

namespace {

const QString kScript = QStringLiteral(QUORIX_SOURCE_DIR "/scripts/mariadb.sh");

struct PrivateServer {
    QTemporaryDir dir;
    int port = 0;
    bool start()
    {
        QProcess p;
        QStringList args{QStringLiteral("start"), dir.path() + QStringLiteral("/server")};
        if (port)
            args << QString::number(port); // started again on its old port
        p.start(kScript, args);
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            ADD_FAILURE() << "the private server did not start: " << p.readAllStandardError().constData();
            return false;
        }
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const auto at = out.indexOf(QLatin1String("QUORIX_TEST_MYSQL_PORT="));
        port = out.mid(at + 23).section(QLatin1Char(' '), 0, 0).toInt();
        return port > 0;
    }
    void stop()
    {
        QProcess p;
        p.start(kScript, {QStringLiteral("stop"), dir.path() + QStringLiteral("/server")});
        p.waitForFinished(120000);
        // the script returns once the shutdown is asked for; wait for the process itself
        for (int i = 0; i < 600 && ::kill(pid, 0) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    pid_t readPid()
    {
        QFile f(dir.path() + QStringLiteral("/server/mysqld.pid"));
        pid = f.open(QIODevice::ReadOnly) ? pid_t(f.readAll().trimmed().toInt()) : 0;
        return pid;
    }
    ~PrivateServer()
    {
        if (pid > 0)
            ::kill(pid, SIGCONT);
        stop();
    }
    pid_t pid = 0;
};

} // namespace

TEST(SoakMariaDb, FrozenAndStoppedServerEndStatementsAndWorkResumes)
{
    PrivateServer server;
    ASSERT_TRUE(server.start());
    ASSERT_GT(server.readPid(), 0);

    db::MariaDbConnection c;
    c.setTimeout(2);
    ASSERT_TRUE(c.connect({QStringLiteral("127.0.0.1"), server.port, QStringLiteral("quorix"),
                           QStringLiteral("quorix-test"), {}})
                    .ok());
    ASSERT_TRUE(c.execute(QStringLiteral("CREATE DATABASE soak; USE soak; "
                                         "CREATE TABLE items (id INT AUTO_INCREMENT PRIMARY KEY, name TEXT)"))
                    .ok());
    ASSERT_TRUE(c.selectDatabase(QStringLiteral("soak")).ok());
    ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO items (name) VALUES ('before')")).ok());

    // Frozen: the statement must end by itself. The server thaws after a while in any case,
    // so that a statement without a time-out shows up as a success here, not as a hang.
    ASSERT_EQ(::kill(server.pid, SIGSTOP), 0);
    std::atomic<bool> done{false};
    std::thread thaw([&] {
        for (int i = 0; i < 600 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::kill(server.pid, SIGCONT);
    });
    const Status frozen = c.execute(QStringLiteral("INSERT INTO items (name) VALUES ('frozen')"));
    done = true;
    thaw.join();
    ASSERT_FALSE(frozen.ok()) << "the statement waited for the frozen server";
    EXPECT_TRUE(frozen.error().contains(QLatin1String("Lost connection"), Qt::CaseInsensitive)
                || frozen.error().contains(QLatin1String("gone away"), Qt::CaseInsensitive))
        << qPrintable(frozen.error());
    EXPECT_TRUE(frozen.error().contains(QLatin1String("the next action connects again"))) << qPrintable(frozen.error());

    // thawed: the next statement connects again, to the same database
    ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO items (name) VALUES ('thawed')")).ok());

    // stopped: a clear error; started again: work resumes
    server.stop();
    const Status stopped = c.execute(QStringLiteral("INSERT INTO items (name) VALUES ('stopped')"));
    ASSERT_FALSE(stopped.ok());
    EXPECT_FALSE(stopped.error().isEmpty());
    ASSERT_TRUE(server.start());
    server.readPid();
    const Status resumed = c.execute(QStringLiteral("INSERT INTO items (name) VALUES ('resumed')"));
    ASSERT_TRUE(resumed.ok()) << qPrintable(resumed.error());

    auto rows = c.query(QStringLiteral("SELECT name FROM items ORDER BY id"));
    ASSERT_TRUE(rows.ok()) << qPrintable(rows.error());
    QStringList names;
    while ((*rows)->next())
        names << (*rows)->text(0);
    // the frozen INSERT may have reached the server before it froze; the stopped one did not
    EXPECT_TRUE(names.contains("before") && names.contains("thawed") && names.contains("resumed"))
        << qPrintable(names.join(' '));
    EXPECT_FALSE(names.contains("stopped"));
}
