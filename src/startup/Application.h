#pragma once

#include "settings/ConnectionSettings.h"

#include <QList>
#include <QPointer>

class QWidget;

#include <memory>

namespace quorix {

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

    // The start-up sequence; run once before the message loop.
    InitOutcome Init();
    // The shut-down sequence run when the main window closes.
    void FormClose();

private:
    void fillMessageTable();
    OptionMenuItems menuItems() const;
    // The main window first, then every other project form.
    QList<QWidget *> projectForms() const;
    InitOutcome openSqlite();
    InitOutcome openMySql();

    Engine &m_engine;
    BuiltInWindows m_windows;
};

// Process entry: runs the engine from the folder it was started in; returns the exit code.
int RunEngine(int argc, char **argv);

} // namespace quorix
