/*
 * Builds the Engine a test runs against. The engine gets a database bound to it, the scripted
 * dialogs and the recording shell, and has its project and settings folders inside one temporary
 * directory. writeFile and writeMinimalForms fill that folder. MySqlServer reads the server
 * settings from the environment.
 */
#include "TestEngine.h"

#include "db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quorix::test {

TestEngine::TestEngine()
{
    m_engine = std::make_unique<Engine>();
    m_engine->setDatabase(std::make_shared<db::Database>(*m_engine));
    auto dialogs = std::make_unique<ScriptedDialogs>();
    auto shell = std::make_unique<RecordingShell>();
    // Raw pointers are taken before the unique_ptrs move into the engine, and they stay valid only
    // while m_engine owns the objects.
    m_dialogs = dialogs.get();
    m_shell = shell.get();
    m_engine->setDialogs(std::move(dialogs));
    m_engine->setShell(std::move(shell));
    // The trailing slash lets folder() + relativeName form a path with no added separator.
    m_engine->ProjectFolder = m_dir.path() + QLatin1Char('/');
    m_engine->ExecutableName = QStringLiteral("quorix");
    m_engine->SettingsFolder = m_engine->ProjectFolder;
    m_engine->Format = FormatSettings::invariant();
}

void TestEngine::writeFile(const QString &relativeName, const QByteArray &content) const
{
    const QString path = folder() + relativeName;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
}

void TestEngine::writeMinimalForms() const
{
    writeFile(QStringLiteral("forms.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<main>\n  <frmMain Caption=\"Test\"/>\n</main>\n");
}

MySqlServer MySqlServer::fromEnvironment()
{
    MySqlServer s;
    s.host = qEnvironmentVariable("QUORIX_TEST_MYSQL_HOST", QStringLiteral("127.0.0.1"));
    // An unset or non-numeric port reads as 0, which available() treats as no server.
    s.port = qEnvironmentVariableIntValue("QUORIX_TEST_MYSQL_PORT");
    s.user = qEnvironmentVariable("QUORIX_TEST_MYSQL_USER");
    s.password = qEnvironmentVariable("QUORIX_TEST_MYSQL_PASSWORD");
    return s;
}

} // namespace quorix::test
