// Registration group: the operating system and its windows, each as this platform offers it.
// Window handles are the native window ids of the engine's own top-level windows; the
// desktop, parent of every top-level window, is the handle -1.
#include "script/FunctionArgs.h"
#include "script/Groups.h"
#include "script/KeyboardLayout.h"

#include "core/Dialogs.h"
#include "core/Engine.h"
#include "core/Shell.h"
#include "forms/TAForm.h"

#include <QApplication>
#include <QClipboard>
#include <QSysInfo>
#include <QThread>
#include <QWidget>

#include <pwd.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

namespace quorix::script {

namespace {

using pascal::raiseError;

constexpr int64_t kDesktopHandle = -1;

Value GetUserNameFn(ScriptHost &, HostCall &)
{
    // The account of the process, not what the environment claims.
    QString name;
    const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size_t(size > 0 ? size : 16384));
    passwd entry{};
    passwd *found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        name = QString::fromLocal8Bit(found->pw_name);
    return Value::fromString(name);
}

Value GetComputerNameFn(ScriptHost &, HostCall &)
{
    return Value::fromString(QSysInfo::machineHostName());
}

// The file system id of the mount that holds the project folder (the kernel's 64-bit f_fsid),
// as an unsigned number; the drive letter has no meaning here.
Value GetHardDiskSerialFn(ScriptHost &host, HostCall &)
{
    struct statvfs info {};
    const QByteArray folder = host.engine().ProjectFolder.toLocal8Bit();
    if (folder.isEmpty() || statvfs(folder.constData(), &info) != 0)
        return Value::fromString(QStringLiteral("0"));
    return Value::fromString(QString::number(quint64(info.f_fsid)));
}

Value ChangeKeyboardLayoutFn(ScriptHost &host, HostCall &call)
{
    FunctionArgs a(host, call);
    return Value::fromBool(ChangeKeyboardLayout(int(a.integer(0) & 0xFF)));
}

// Milliseconds of the monotonic clock, wrapping at 2^32 like a 32-bit tick counter.
Value GetTickCountFn(ScriptHost &, HostCall &)
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const auto ms = quint64(now.tv_sec) * 1000 + quint64(now.tv_nsec) / 1000000;
    return Value::fromInt(int64_t(ms & 0xFFFFFFFFu));
}

// Suspends the program, its windows included.
Value SleepFn(ScriptHost &host, HostCall &call)
{
    FunctionArgs a(host, call);
    const int64_t ms = a.integer(0);
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(std::min<int64_t>(ms, INT32_MAX)));
    return {};
}

Value MessageBeepFn(ScriptHost &host, HostCall &call)
{
    FunctionArgs a(host, call);
    static const SystemSound sounds[] = {SystemSound::Beep, SystemSound::Asterisk, SystemSound::Exclamation,
                                         SystemSound::CriticalStop};
    const int64_t kind = a.integer(0);
    if (kind >= 0 && kind < 4)
        host.engine().shell().playSystemSound(sounds[kind]);
    return {};
}

Value BeepFn(ScriptHost &host, HostCall &call)
{
    FunctionArgs a(host, call);
    host.engine().shell().playTone(int(std::clamp<int64_t>(a.integer(0), 0, 100000)),
                                   int(std::clamp<int64_t>(a.integer(1), 0, 60000)));
    return {};
}

Value PlaySoundFn(ScriptHost &host, HostCall &call)
{
    FunctionArgs a(host, call);
    const QString file = a.text(0);
    return Value::fromBool(!file.isEmpty() && host.engine().shell().playSound(file));
}

Value ClipboardSetFn(ScriptHost &host, HostCall &call)
{
    FunctionArgs a(host, call);
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(a.text(0));
    return {};
}

Value ClipboardGetFn(ScriptHost &, HostCall &)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    return Value::fromString(clipboard ? clipboard->text() : QString());
}

// The message-box flags: buttons in the low 4 bits, the icon in the next 4, the default
// button in bits 8 to 11. Answers are the dialog-result values IDOK to IDNO.
MessageRequest BoxOf(const QString &text, const QString &caption, int64_t flags)
{
    MessageRequest box;
    box.text = text;
    box.caption = caption;
    static const int buttonSets[] = {
        ButtonOk, ButtonOk | ButtonCancel, ButtonAbort | ButtonRetry | ButtonIgnore,
        ButtonYes | ButtonNo | ButtonCancel, ButtonYes | ButtonNo, ButtonRetry | ButtonCancel,
    };
    static const int buttonOrder[][3] = {
        {ButtonOk, 0, 0},           {ButtonOk, ButtonCancel, 0}, {ButtonAbort, ButtonRetry, ButtonIgnore},
        {ButtonYes, ButtonNo, ButtonCancel}, {ButtonYes, ButtonNo, 0}, {ButtonRetry, ButtonCancel, 0},
    };
    const int set = int(flags & 0xF) < 6 ? int(flags & 0xF) : 0;
    box.buttons = buttonSets[set];
    const int defaultIndex = int((flags >> 8) & 0xF);
    if (defaultIndex < 3 && buttonOrder[set][defaultIndex])
        box.defaultButton = buttonOrder[set][defaultIndex];
    switch ((flags >> 4) & 0xF) {
    case 1: box.icon = MessageIcon::Error; break;
    case 2: box.icon = MessageIcon::Question; break;
    case 3: box.icon = MessageIcon::Warning; break;
    case 4: box.icon = MessageIcon::Information; break;
    default: box.icon = MessageIcon::None; break;
    }
    return box;
}

int DialogResult(int button)
{
    switch (button) {
    case ButtonOk: return 1;
    case ButtonCancel: return 2;
    case ButtonAbort: return 3;
    case ButtonRetry: return 4;
    case ButtonIgnore: return 5;
    case ButtonYes: return 6;
    case ButtonNo: return 7;
    case ButtonTimedOut: return 32000;
    default: return 0;
    }
}

Value MessageBoxFn(ScriptHost &host, HostCall &call)
{
    FunctionArgs a(host, call);
    MessageRequest box = BoxOf(a.text(0), a.text(1), a.integer(2));
    box.owner = host.mainWindow();
    return Value::fromInt(DialogResult(host.engine().dialogs().messageBox(box)));
}

Value MessageDlgTimeOutFn(ScriptHost &host, HostCall &call)
{
    FunctionArgs a(host, call);
    MessageRequest box = BoxOf(a.text(0), a.text(1), a.integer(2));
    box.owner = host.mainWindow();
    box.timeoutMs = int(std::clamp<int64_t>(a.integer(3), 0, INT32_MAX));
    return Value::fromInt(DialogResult(host.engine().dialogs().messageBox(box)));
}

// The engine's top-level windows: the forms in the application's order, then any other.
std::vector<QWidget *> TopLevelWindows(ScriptHost &host)
{
    std::vector<QWidget *> out;
    if (host.context().forms) {
        for (QWidget *w : host.context().forms()) {
            if (w && w->isWindow())
                out.push_back(w);
        }
    }
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isWindow() && !w->objectName().startsWith(QLatin1String("qt_"))
            && std::find(out.begin(), out.end(), w) == out.end())
            out.push_back(w);
    }
    return out;
}

int64_t HandleOf(QWidget *w)
{
    return w ? int64_t(w->winId()) : 0;
}

// The engine's window with this handle, top-level or made a child by SetParent.
QWidget *WindowOf(ScriptHost &host, int64_t handle)
{
    if (handle == 0 || handle == kDesktopHandle)
        return nullptr;
    for (QWidget *w : QApplication::allWidgets()) {
        if (w->internalWinId() && int64_t(w->internalWinId()) == handle)
            return w;
    }
    (void)host;
    return nullptr;
}

bool IsOpen(const QString &criterion)
{
    return criterion.isEmpty() || criterion == QLatin1String("0");
}

Value FindWindowFn(ScriptHost &host, HostCall &call)
{
    FunctionArgs a(host, call);
    const QString className = a.text(0), title = a.text(1);
    for (QWidget *w : TopLevelWindows(host)) {
        if (!IsOpen(className) && ScriptHost::ScriptClassOf(w).compare(className, Qt::CaseInsensitive) != 0)
            continue;
        if (!IsOpen(title) && w->windowTitle() != title)
            continue;
        return Value::fromInt(HandleOf(w));
    }
    return Value::fromInt(0);
}

// A window of the engine goes inside another (or back to the desktop with 0); the result is
// the previous parent's handle, 0 when either handle is unknown.
Value SetParentFn(ScriptHost &host, HostCall &call)
{
    FunctionArgs a(host, call);
    QWidget *child = WindowOf(host, a.integer(0));
    const int64_t parentHandle = a.integer(1);
    QWidget *parent = WindowOf(host, parentHandle);
    if (!child || (!parent && parentHandle != 0 && parentHandle != kDesktopHandle) || child == parent
        || (parent && child->isAncestorOf(parent)))
        return Value::fromInt(0);
    QWidget *previous = child->parentWidget();
    const int64_t previousHandle = child->isWindow() || !previous ? kDesktopHandle : HandleOf(previous);
    const bool visible = child->isVisible();
    const QPoint position = child->pos();
    if (parent) {
        child->setParent(parent, Qt::Widget);
    } else {
        child->setParent(nullptr, Qt::Window);
    }
    child->move(position);
    if (visible)
        child->show();
    return Value::fromInt(previousHandle);
}

// SWP_NOSIZE 1, SWP_NOMOVE 2, SWP_NOZORDER 4, SWP_SHOWWINDOW 0x40, SWP_HIDEWINDOW 0x80;
// hWndInsertAfter HWND_TOP 0, HWND_BOTTOM 1, HWND_TOPMOST -1, HWND_NOTOPMOST -2 or a window.
Value SetWindowPosFn(ScriptHost &host, HostCall &call)
{
    FunctionArgs a(host, call);
    QWidget *w = WindowOf(host, a.integer(0));
    if (!w)
        return Value::fromBool(false);
    const int64_t after = a.integer(1);
    const int x = int(a.integer(2)), y = int(a.integer(3));
    const int cx = int(a.integer(4)), cy = int(a.integer(5));
    const int64_t flags = a.integer(6);
    // Shown first: a form places itself when it first shows, and the given place wins.
    if (flags & 0x40)
        w->show();
    if (!(flags & 2))
        w->move(x, y);
    if (!(flags & 1)) {
        // A form of fixed size takes a size given from code, as its Width and Height do.
        if (auto *form = qobject_cast<TAForm *>(w)) {
            form->setWidth(std::max(cx, 0));
            form->setHeight(std::max(cy, 0));
        } else {
            w->resize(std::max(cx, 0), std::max(cy, 0));
        }
    }
    if (!(flags & 4)) {
        if (after == -1 || after == -2) {
            const bool wasVisible = w->isVisible();
            w->setWindowFlag(Qt::WindowStaysOnTopHint, after == -1);
            if (wasVisible)
                w->show();
        } else if (after == 0) {
            w->raise();
        } else if (after == 1) {
            w->lower();
        } else if (QWidget *other = WindowOf(host, after); other && other->parentWidget() == w->parentWidget()) {
            w->stackUnder(other);
        }
    }
    if (flags & 0x80)
        w->hide();
    return Value::fromBool(true);
}

Value ChartPreviewFn(ScriptHost &, HostCall &)
{
    raiseError(QStringLiteral("ChartPreview is not available: this engine has no chart print preview"),
               QStringLiteral("ENotSupportedException"));
}

const FunctionRow kFunctions[] = {
    {"function GetUserName: string", GetUserNameFn},
    {"function GetComputerName: string", GetComputerNameFn},
    {"function GetHardDiskSerial(DriveLetter: string): string", GetHardDiskSerialFn},
    {"function ChangeKeyboardLayout(Lang: integer): Boolean", ChangeKeyboardLayoutFn},
    {"function GetTickCount: cardinal", GetTickCountFn},
    {"procedure Sleep(milliseconds: integer)", SleepFn},
    {"procedure MessageBeep(TypeSound: integer)", MessageBeepFn},
    {"procedure Beep(Freq, Duration: integer)", BeepFn},
    {"function PlaySound(FileName: string): boolean", PlaySoundFn},
    {"procedure ClipboardSet(text: string)", ClipboardSetFn},
    {"function ClipboardGet: string", ClipboardGetFn},
    {"function MessageBox(const Text, Caption: string; Flags: Longint): Integer", MessageBoxFn},
    {"function MessageDlgTimeOut(Msg, Caption: string; Flags: integer; Milliseconds: integer): Integer",
     MessageDlgTimeOutFn},
    {"function FindWindow(ClassName, WindowName: string): integer", FindWindowFn},
    {"function SetParent(hWndChild, hWndNewParent: integer): integer", SetParentFn},
    {"function SetWindowPos(hWnd: integer; hWndInsertAfter: integer; X, Y, cx, cy: Integer; uFlags: integer): boolean",
     SetWindowPosFn},
    {"procedure ChartPreview(AOwner: TComponent; TeePanel: TComponent)", ChartPreviewFn},
};

} // namespace

const Group kSystemFunctionsGroup{.name = "system and window functions", .functions = kFunctions};

} // namespace quorix::script
