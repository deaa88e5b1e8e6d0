#pragma once

#include "RecordingShell.h"
#include "ScriptedDialogs.h"
#include "core/Engine.h"

#include <QTemporaryDir>

#include <memory>

namespace quorix::test {

// An Engine for one test: a temporary project folder, scripted dialogs, a recording shell,
// fixed number and date formats.
class TestEngine {
public:
    TestEngine();

    Engine &engine() { return *m_engine; }
    ScriptedDialogs &dialogs() { return *m_dialogs; }
    RecordingShell &shell() { return *m_shell; }
    // The project folder, with a trailing separator.
    QString folder() const { return m_engine->ProjectFolder; }
    // Writes a file below the project folder (creating its folders).
    void writeFile(const QString &relativeName, const QByteArray &content) const;
    // A forms.xml holding only the main window, for tests of the start-up sequence.
    void writeMinimalForms() const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Engine> m_engine;
    ScriptedDialogs *m_dialogs;
    RecordingShell *m_shell;
};

// Connection settings of the test MariaDB server, from QUORIX_TEST_MYSQL_HOST/PORT/USER/PASSWORD.
// A test that needs the server fails (never skips) when these are not set.
struct MySqlServer {
    QString host;
    int port = 0;
    QString user;
    QString password;
    bool available() const { return port != 0; }
    static MySqlServer fromEnvironment();
};

} // namespace quorix::test
