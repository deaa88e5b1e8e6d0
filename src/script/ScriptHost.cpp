/*
 * Compiles and runs the project script at start-up and routes every later call into it. RunScript
 * resets the host's state, rebuilds both engines with the script engine chained to the forms'
 * scope, registers the programming interface and adds every named form with its components. It
 * then compiles Script/script.pas, or loads Script/script.dcu when there is no source, and runs
 * the main block. Later calls go through Call, CallProc or CallProcedure; each failure passes
 * through finish to ReportRuntimeError, whose box text shows paths relative to the project folder.
 * The objects handed to scripts live under m_scriptObjects, which goes before the engines.
 */
#include "script/ScriptHost.h"

#include "controls/Control.h"
#include "core/Dialogs.h"
#include "core/Engine.h"
#include "forms/TAForm.h"
#include "script/Registration.h"
#include "script/ValueConvert.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QSaveFile>
#include <QWidget>

#include <cstdio>

namespace quorix::script {

namespace {

// Appended to ProjectFolder directly, with no separator added between them.
const QString kScriptFolder = QStringLiteral("Script");

// Copies the six format fields the script engine uses; the separators and date and time formats
// then govern the script's number and date conversions.
pascal::FormatSettings ScriptFormats(const FormatSettings &f)
{
    pascal::FormatSettings p;
    p.decimalSeparator = f.DecimalSeparator;
    p.thousandSeparator = f.ThousandSeparator;
    p.dateSeparator = f.DateSeparator;
    p.timeSeparator = f.TimeSeparator;
    p.shortDateFormat = f.ShortDateFormat;
    p.longTimeFormat = f.LongTimeFormat;
    return p;
}

// The two numbers of a position "line:column"; -1 for a part that is not a number.
void SplitPosition(const QString &position, int *line, int *column)
{
    // Line and column parse independently: "12:5" gives 12 and 5, "12" gives 12 and -1, "x:5"
    // gives -1 and 5.
    const int colon = position.indexOf(QLatin1Char(':'));
    bool ok = false;
    const int l = (colon < 0 ? position : position.left(colon)).toInt(&ok);
    *line = ok ? l : -1;
    const int c = colon < 0 ? 0 : position.mid(colon + 1).toInt(&ok);
    *column = colon >= 0 && ok ? c : -1;
}

// Message box answers of MessageDlg: the platform's mrXXX values.
int MessageDlgAnswer(int button)
{
    // A button the dialog layer returns that is not listed here, or none at all, gives 0.
    switch (button) {
    case ButtonOk: return 1;
    case ButtonCancel: return 2;
    case ButtonAbort: return 3;
    case ButtonRetry: return 4;
    case ButtonIgnore: return 5;
    case ButtonYes: return 6;
    case ButtonNo: return 7;
    default: return 0;
    }
}

// A component's script class for the Qt widgets the built-in windows are made of.
QString QtWidgetClass(const QObject *o)
{
    // Rows are tried in order and the first class the object inherits wins, so QMenu and QAction
    // both become TMenuItem; an object matching no row is a TComponent.
    static const struct {
        const char *qtClass;
        const char *scriptClass;
    } table[] = {
        {"QMenuBar", "TMainMenu"},   {"QMenu", "TMenuItem"},        {"QAction", "TMenuItem"},
        {"QPushButton", "TButton"},  {"QCheckBox", "TCheckBox"},    {"QRadioButton", "TRadioButton"},
        {"QLineEdit", "TEdit"},      {"QPlainTextEdit", "TMemo"},   {"QTextEdit", "TMemo"},
        {"QComboBox", "TComboBox"},  {"QListWidget", "TListBox"},   {"QLabel", "TLabel"},
        {"QTabWidget", "TPageControl"}, {"QGroupBox", "TGroupBox"}, {"QTreeWidget", "TTreeView"},
        {"QTimer", "TTimer"},
    };
    for (const auto &row : table) {
        if (o->inherits(row.qtClass))
            return QLatin1String(row.scriptClass);
    }
    return QStringLiteral("TComponent");
}

// Only named objects count, not Qt's internal "qt_" children, and only widgets and actions; every
// other QObject is left out of a form's components.
bool IsComponent(const QObject *o)
{
    const QString name = o->objectName();
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
        return false;
    return o->isWidgetType() || qobject_cast<const QAction *>(o);
}

} // namespace

ScriptHost::ScriptHost(ScriptContext context)
    : m_context(std::move(context)), m_scriptObjects(std::make_unique<QObject>())
{
}

ScriptHost::~ScriptHost()
{
    // Before the engines: the objects may still be referenced by script values, never used.
    m_scriptObjects.reset();
}

// Controls, TAForms and top-level windows show their own C++ class name with the namespace
// dropped: "quorix::TdbEdit" gives "TdbEdit". Any other object is classed through the Qt table.
QString ScriptHost::ScriptClassOf(const QObject *object)
{
    if (!object)
        return {};
    if (Control::of(const_cast<QObject *>(object)) || qobject_cast<const TAForm *>(object)) {
        QString name = QLatin1String(object->metaObject()->className());
        const int sep = name.lastIndexOf(QLatin1String("::"));
        return sep < 0 ? name : name.mid(sep + 2);
    }
    if (object->isWidgetType() && static_cast<const QWidget *>(object)->isWindow()) {
        QString name = QLatin1String(object->metaObject()->className());
        const int sep = name.lastIndexOf(QLatin1String("::"));
        return sep < 0 ? name : name.mid(sep + 2);
    }
    return QtWidgetClass(object);
}

void ScriptHost::prepareEngines()
{
    // The forms' scope is cleared first: the script engine's names chain up to it.
    m_global.clear();
    // Clearing also drops the parent link, so it is set again right after.
    m_script.clear();
    m_script.setParent(&m_global);
    m_script.setFormatSettings(ScriptFormats(engine().Format));

    pascal::HostHooks hooks;
    // Output goes to stdout as UTF-8 and is flushed on each write, so it appears at once and in
    // order with other console output.
    hooks.write = [](const QString &text) {
        const QByteArray bytes = text.toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
    };
    hooks.showMessage = [this](const QString &text) { engine().dialogs().showMessage(mainWindow(), text); };
    hooks.messageDlg = [this](const QString &text, int dlgType, int buttons) {
        MessageRequest box;
        box.owner = mainWindow();
        box.text = text;
        box.caption = QCoreApplication::applicationName();
        static const MessageIcon icons[] = {MessageIcon::Warning, MessageIcon::Error, MessageIcon::Information,
                                            MessageIcon::Question, MessageIcon::None};
        // dlgType 0 to 4 picks the icon in TMsgDlgType order; any other value shows no icon.
        box.icon = dlgType >= 0 && dlgType < 5 ? icons[dlgType] : MessageIcon::None;
        // TMsgDlgBtn order: mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore.
        static const int bits[] = {ButtonYes, ButtonNo, ButtonOk, ButtonCancel, ButtonAbort, ButtonRetry, ButtonIgnore};
        box.buttons = 0;
        // Each set bit of the script's button set adds one button: 3 (bits 0 and 1) gives Yes and
        // No.
        for (int i = 0; i < 7; ++i) {
            if (buttons & (1 << i))
                box.buttons |= bits[i];
        }
        // An empty set still shows an OK button, so the box can always be closed.
        if (box.buttons == 0)
            box.buttons = ButtonOk;
        return MessageDlgAnswer(engine().dialogs().messageBox(box));
    };
    hooks.inputQuery = [this](const QString &caption, const QString &prompt, QString &value) {
        return engine().dialogs().inputQuery(mainWindow(), caption, prompt, value);
    };
    m_script.setHooks(std::move(hooks));
}

void ScriptHost::addForms()
{
    // Without a forms source the global scope holds no forms and scripts reach none by name.
    if (!m_context.forms)
        return;
    for (QWidget *form : m_context.forms()) {
        if (!form || form->objectName().isEmpty())
            continue;
        std::vector<pascal::Engine::Component> components;
        // findChildren searches the whole tree, so controls on panels and pages are listed flat as
        // components of the form.
        for (QObject *o : form->findChildren<QObject *>()) {
            if (!IsComponent(o))
                continue;
            // Controls of another window placed inside this one (none today) are not its own.
            if (o->isWidgetType() && static_cast<QWidget *>(o)->isWindow())
                continue;
            components.push_back({o->objectName(), ScriptClassOf(o), InstanceOf(o)});
        }
        // Forms without a name were skipped above, since a script reaches a form only by its name.
        m_global.addForm(form->objectName(), ScriptClassOf(form), InstanceOf(form), components, &m_script);
    }
}

void ScriptHost::RunScript()
{
    // Resetting the flag and the routine cache keeps a second run from using the lookups of an
    // earlier program.
    m_ran = false;
    m_routines.clear();
    // 1.
    const QString folder = engine().ProjectFolder;
    // 2.
    prepareEngines();
    // 3. The engine's programming interface.
    m_registrationErrors = RegisterAll(*this);
    // Failed registrations are only logged; start-up and the script run go on.
    for (const QString &e : std::as_const(m_registrationErrors))
        std::fprintf(stderr, "script registration: %s\n", qPrintable(e));
    // 4. The forms, into the process-wide scope.
    addForms();
    // 5.
    const QString scriptFolder = folder + kScriptFolder;
    // The include path is added only when the Script folder exists, with its final "/".
    if (QFileInfo(scriptFolder).isDir())
        m_script.addIncludePath(scriptFolder + QLatin1Char('/'));
    // 6.
    const QString pas = scriptFolder + QStringLiteral("/script.pas");
    const QString dcu = scriptFolder + QStringLiteral("/script.dcu");
    const bool hasSource = QFileInfo(pas).isFile();
    // With neither file the host stays idle: ran() is false and every Call returns NotCalled.
    if (!hasSource && !QFileInfo(dcu).isFile())
        return;

    // 7, 8.
    bool compiled = false;
    pascal::ScriptError error;
    // The source takes precedence over a compiled file lying beside it.
    if (hasSource) {
        QFile file(pas);
        if (file.open(QIODevice::ReadOnly)) {
            QString text = QString::fromUtf8(file.readAll());
            // A UTF-8 byte order mark decoded as U+FEFF would otherwise reach the compiler as the
            // first character.
            if (text.startsWith(QChar(0xFEFF)))
                text.remove(0, 1);
            compiled = m_script.compile(text, pas);
            error = m_script.lastError();
        } else {
            error.message = QStringLiteral("Cannot read %1: %2").arg(pas, file.errorString());
            error.compileError = true;
        }
    } else {
        QFile file(dcu);
        if (file.open(QIODevice::ReadOnly)) {
            compiled = m_script.loadCompiled(file.readAll());
            error = m_script.lastError();
        } else {
            error.message = QStringLiteral("Cannot read %1: %2").arg(dcu, file.errorString());
            error.compileError = true;
        }
    }

    // A read failure is reported through the same box as a compile error, with an empty position.
    if (!compiled) {
        // 10.
        const QString position = error.position();
        int line = -1, column = -1;
        SplitPosition(position, &line, &column);
        // Only a debug run with a designer callback gets the line and column; the box is shown in
        // every case.
        if (engine().DebugMode && m_context.reportToDesigner)
            m_context.reportToDesigner(error.message, line, column);
        MessageRequest box;
        box.owner = mainWindow();
        box.text = error.message + QStringLiteral(" at ") + position;
        box.caption = QStringLiteral("Script error");
        box.icon = MessageIcon::Error;
        box.buttons = ButtonOk;
        engine().dialogs().messageBox(box);
        return;
    }

    // 9.1 The designer's test run keeps the compiled form beside the source.
    if (engine().DebugMode && hasSource) {
        // QSaveFile writes to a temporary file and replaces the target on commit, so a failed
        // write leaves an older script.dcu whole.
        QSaveFile out(dcu);
        const QByteArray data = m_script.saveCompiled();
        const bool written = out.open(QIODevice::WriteOnly) && out.write(data) == data.size() && out.commit();
        // A failed save is only reported; the script still runs.
        if (!written) {
            MessageRequest box;
            box.owner = mainWindow();
            box.text = QStringLiteral("Cannot write the compiled script %1: %2").arg(dcu, out.errorString());
            box.caption = QStringLiteral("Script error");
            box.icon = MessageIcon::Error;
            engine().dialogs().messageBox(box);
        }
    }
    // 9.2
    m_ran = true;
    if (!m_script.run())
        ReportRuntimeError(m_script.lastError(), mainWindow());
}

CallOutcome ScriptHost::finish(bool ok, QObject *owner)
{
    if (ok)
        return CallOutcome::Done;
    ReportRuntimeError(m_script.lastError(), owner);
    return CallOutcome::Failed;
}

CallOutcome ScriptHost::Call(const QString &name, std::vector<pascal::Value> &args, QObject *owner)
{
    // An empty name or no compiled program is NotCalled and reports nothing.
    if (name.isEmpty() || !m_script.isCompiled())
        return CallOutcome::NotCalled;
    // Handler names repeat for every event: each is looked up in the program once.
    auto it = m_routines.constFind(name);
    // Names that resolve to no routine are cached too, so a missing handler is looked up once and
    // then answers NotCalled at once.
    if (it == m_routines.constEnd())
        it = m_routines.insert(name, m_script.routine(name));
    if (it->type != pascal::VType::Proc)
        return CallOutcome::NotCalled;
    return finish(m_script.callProc(*it, args), owner);
}

CallOutcome ScriptHost::CallProc(const pascal::Value &proc, std::vector<pascal::Value> &args, QObject *owner)
{
    if (proc.type != pascal::VType::Proc || !m_script.isCompiled())
        return CallOutcome::NotCalled;
    return finish(m_script.callProc(proc, args), owner);
}

ScriptCallOutcome ScriptHost::CallProcedure(const QString &name, QVariantList &args)
{
    std::vector<pascal::Value> values;
    values.reserve(size_t(args.size()));
    for (const QVariant &a : std::as_const(args))
        values.push_back(ToValue(a));
    const CallOutcome outcome = Call(name, values, nullptr);
    if (outcome == CallOutcome::NotCalled)
        return ScriptCallOutcome::NotCalled;
    // Values are copied back pairwise, so var parameters reach the caller; on NotCalled args are
    // left as they came.
    for (qsizetype i = 0; i < args.size() && size_t(i) < values.size(); ++i)
        args[i] = ToVariant(values[size_t(i)]);
    return outcome == CallOutcome::Done ? ScriptCallOutcome::Done : ScriptCallOutcome::Failed;
}

QString ScriptHost::relativeFile(const QString &file) const
{
    const QString folder = engine().ProjectFolder;
    // A case-sensitive prefix match: with ProjectFolder "C:/p/", "C:/p/Script/script.pas" becomes
    // "Script/script.pas".
    if (!folder.isEmpty() && file.startsWith(folder))
        return file.mid(folder.size());
    return file;
}

QString ScriptHost::RuntimeErrorText(const pascal::ScriptError &error) const
{
    QString text = error.message;
    // Lines are separated by CR alone; an error without a class name shows "Exception".
    text += QStringLiteral("\r\rException class: ") + (error.className.isEmpty() ? QStringLiteral("Exception") : error.className);
    QString where = relativeFile(error.file);
    // With a file the position reads like "Script/script.pas:12:5"; without one, just the
    // position.
    text += QStringLiteral("\rPosition: ") + (where.isEmpty() ? QString() : where + QLatin1Char(':')) + error.position();
    if (!error.stack.isEmpty()) {
        text += QStringLiteral("\rScript call stack:");
        for (QString frame : error.stack) {
            if (!engine().ProjectFolder.isEmpty())
                frame.replace(QStringLiteral("(") + engine().ProjectFolder, QStringLiteral("("));
            text += QStringLiteral("\r  ") + frame;
        }
    }
    return text;
}

void ScriptHost::ReportRuntimeError(const pascal::ScriptError &error, QObject *owner)
{
    MessageRequest box;
    QObject *window = owner;
    // A widget owner gives its top-level window as the box's owner; another object is used as
    // given, and none falls back to the main window.
    if (owner && owner->isWidgetType())
        window = static_cast<QWidget *>(owner)->window();
    box.owner = window ? window : mainWindow();
    box.text = RuntimeErrorText(error);
    box.caption = QStringLiteral("Script run-time error");
    box.icon = MessageIcon::Error;
    box.buttons = ButtonOk;
    engine().dialogs().messageBox(box);
}

} // namespace quorix::script
