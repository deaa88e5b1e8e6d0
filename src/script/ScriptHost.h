// The script host (TScript): the project script's engine and the process-wide scope the
// forms live in, the start-up run of the script, and every later call into it.
#pragma once

#include "actions/ScriptCall.h"
#include "pascal/Engine.h"
#include "script/ScriptEvents.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QObject;
class QWidget;

namespace quorix {
class Engine;
class RecordActions;
class TAForm;
} // namespace quorix

namespace quorix::script {

// What the host works with; set by the main window that owns it.
struct ScriptContext {
    Engine *engine = nullptr;          // start-up values, dialogs, shell, database, formats
    TAForm *mainWindow = nullptr;
    // Every form that exists, in the application's order: the main window, the built-in
    // windows, then the project forms in forms.xml order.
    std::function<std::vector<QWidget *>()> forms;
    RecordActions *actions = nullptr;  // the record actions (button clicks, forms, records)
    // Hands a compile error to the designer in a debug run (text, line, column).
    std::function<void(const QString &text, int line, int column)> reportToDesigner;
};

// How a call into the script ended.
enum class CallOutcome {
    NotCalled, // no name, no script, or no routine of that name
    Done,
    Failed,    // the script raised an error; it has been reported
};

class ScriptHost final : public ScriptCall {
public:
    explicit ScriptHost(ScriptContext context);
    ~ScriptHost() override;
    ScriptHost(const ScriptHost &) = delete;
    ScriptHost &operator=(const ScriptHost &) = delete;

    const ScriptContext &context() const { return m_context; }
    Engine &engine() const { return *m_context.engine; }
    TAForm *mainWindow() const { return m_context.mainWindow; }
    RecordActions *actions() const { return m_context.actions; }
    void setActions(RecordActions *actions) { m_context.actions = actions; }

    // fsScript: the project script's engine; its parent is the process-wide scope.
    pascal::Engine &script() { return m_script; }
    pascal::Engine &globalScope() { return m_global; }
    ScriptEvents &events() { return m_events; }
    // Parent of the objects the host hands to the script (result sets, transactions, the
    // screen): what the script does not free goes with the host, open transactions rolled back.
    QObject *scriptObjects() const { return m_scriptObjects.get(); }

    // Compiles and runs the project script once, at start-up. Errors are shown in boxes;
    // start-up goes on in every case.
    void RunScript();
    // Whether the script's main block ran (the program stays loaded for the handlers).
    bool ran() const { return m_ran; }
    // Registration rows that failed (a fault of the engine's tables; empty normally).
    const QStringList &registrationErrors() const { return m_registrationErrors; }

    // Calls a routine of the script by name; var arguments come back in args. A run-time
    // error is reported in the error box, owned by the window of `owner` when given.
    CallOutcome Call(const QString &name, std::vector<pascal::Value> &args, QObject *owner = nullptr);
    // Calls a procedure value a script assigned to an event.
    CallOutcome CallProc(const pascal::Value &proc, std::vector<pascal::Value> &args, QObject *owner = nullptr);
    // The record actions' way in (button and combo box hooks).
    ScriptCallOutcome CallProcedure(const QString &name, QVariantList &args) override;

    // The box for a run-time error: message, exception class, position and script call stack.
    void ReportRuntimeError(const pascal::ScriptError &error, QObject *owner);
    // Its text.
    QString RuntimeErrorText(const pascal::ScriptError &error) const;

    // The script class of a Qt object ("TdbEdit", "TfrmMainQuorix", "TAForm", ...).
    static QString ScriptClassOf(const QObject *object);

private:
    void prepareEngines();
    void addForms();
    CallOutcome finish(bool ok, QObject *owner);
    QString relativeFile(const QString &file) const;

    ScriptContext m_context;
    pascal::Engine m_global; // the process-wide scope: the forms
    pascal::Engine m_script; // fsScript
    ScriptEvents m_events;
    std::unique_ptr<QObject> m_scriptObjects;
    QStringList m_registrationErrors;
    QHash<QString, pascal::Value> m_routines; // names asked for: the routine, or nil
    bool m_ran = false;
};

} // namespace quorix::script
