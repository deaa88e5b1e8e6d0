#pragma once

#include "settings/ConnectionSettings.h"

#include <QList>
#include <QPointer>

#include <vector>

class QWidget;

#include <memory>

namespace quorix {

namespace script {
class ScriptHost;
}
namespace report {
class ReportRunner;
}
namespace services {
class DesignerHandoff;
}
namespace actions {
class GridSearch;
class SearchGridActions;
} // namespace actions

class Engine;
class TfrmMainQuorix;
class TfrmQuorixImageViewer;
class TfrmOptionsQuorix;
class TfrmQuorixAbout;
class TfrmMySQLLogin;

// The five built-in windows, created at start-up in this order.
struct BuiltInWindows {
    TfrmMainQuorix *main = nullptr;
    TfrmQuorixImageViewer *imageViewer = nullptr;
    TfrmOptionsQuorix *options = nullptr;
    TfrmQuorixAbout *about = nullptr;
    TfrmMySQLLogin *mysqlLogin = nullptr;
};

// How the start-up sequence ended.
enum class InitOutcome {
    Ready,   // every step ran
    Stopped, // a step stopped it; the main window is still shown, without data
    Fatal,   // the program cannot go on (the database cannot be opened); already reported
};

// One run of the engine on a project folder: the built-in windows, the start-up sequence and
// the shut-down sequence. The engine's ProjectFolder and ExecutableName must be set.
class Application {
public:
    explicit Application(Engine &engine);
    ~Application();

    const BuiltInWindows &windows() const { return m_windows; }
    // The script host (TScript) the main window owns.
    script::ScriptHost &scriptHost() const { return *m_script; }
    // What the report buttons and the menu item "Report designer" run.
    report::ReportRunner &reports() const { return *m_reports; }
    // Every form in the application's order: the main window, the other built-in windows,
    // the project forms.
    std::vector<QWidget *> allForms() const;

    // The start-up sequence; run once before the message loop.
    InitOutcome Init();
    // The shut-down sequence run when the main window closes.
    void FormClose();

private:
    void fillMessageTable();
    OptionMenuItems menuItems() const;
    // The main window first, then every other project form.
    QList<QWidget *> projectForms() const;
    void reportReadOnlyDatabase();
    InitOutcome openSqlite();
    InitOutcome openMySql();
    void runScript();

    Engine &m_engine;
    BuiltInWindows m_windows;
    std::unique_ptr<script::ScriptHost> m_script;
    std::unique_ptr<report::ReportRunner> m_reports;
    // The designer's test run ("/debug" with the designer open): where compile errors go.
    std::unique_ptr<services::DesignerHandoff> m_designerHandoff;
};

// One run of the engine as the process entry makes it: the start-up sequence, the grids'
// searches joined to the record actions, and the main window shown. Tests start project
// folders through it exactly as the executable does.
class Session {
public:
    explicit Session(Engine &engine);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // Runs Init, joins the searches and shows the main window (the message loop is the
    // caller's). Closing the main window runs the shut-down sequence.
    InitOutcome Start();
    Application &application() { return *m_run; }
    TfrmMainQuorix *mainWindow() const;

private:
    Engine &m_engine;
    std::unique_ptr<actions::GridSearch> m_gridSearch;
    std::unique_ptr<actions::SearchGridActions> m_gridActions;
    std::unique_ptr<Application> m_run;
};

// Process entry: runs the engine from the folder it was started in; returns the exit code.
int RunEngine(int argc, char **argv);

} // namespace quorix
