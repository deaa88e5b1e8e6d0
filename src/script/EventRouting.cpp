/*
 * Passes control and form events to script procedures in two ways: a procedure the script assigned
 * at run time through the host's events table (`assigned`), or a procedure named in a control's
 * db* property (`configured`). Many handlers try the assigned procedure first and skip the
 * property when the script has taken the event over. After the call, a handler may run its
 * follow-up, such as a grid's own handling or the incremental search button; a failed call or a
 * sender the procedure freed stops that follow-up. Nothing is called while `m_host` is null.
 * `setHost` links the host's assignment callback to this router, and the destructor removes that
 * link.
 */
#include "script/EventRouting.h"

#include "actions/ControlAccess.h"
#include "controls/Control.h"
#include "controls/TdbButton.h"
#include "controls/TdbDateTimePicker.h"
#include "controls/TdbEdit.h"
#include "controls/TdbStringGridEx.h"
#include "core/Engine.h"
#include "core/Shell.h"
#include "core/VirtualKeys.h"
#include "forms/TAForm.h"
#include "pascal/Engine.h"
#include "script/Registration.h"
#include "script/ScriptHost.h"

#include <QCalendarWidget>
#include <QHash>
#include <QTextCharFormat>
#include <QMetaProperty>
#include <QPointer>

#include <optional>

namespace quorix::script {

using pascal::Value;

namespace {

// The sender classes a handler reads its property for.
enum ClassBit : unsigned {
    // Each class has its own bit, so a handler tests membership with one AND against the masks
    // below; `ClassOf` gives one of these bits, or 0 for any other class.
    cForm = 1u << 0,
    cButton = 1u << 1,
    cEdit = 1u << 2,
    cEditCount = 1u << 3,
    cMemo = 1u << 4,
    cCheckBox = 1u << 5,
    cDateTimePicker = 1u << 6,
    cMonthCalendar = 1u << 7,
    cComboBox = 1u << 8,
    cGrid = 1u << 9,
    cLabel = 1u << 10,
    cPanel = 1u << 11,
    cGroupBox = 1u << 12,
    cPageControl = 1u << 13,
    cTabSheet = 1u << 14,
    cImage = 1u << 15,
    cImageDataBase = 1u << 16,
    cFileToDatabase = 1u << 17,
};

// Each mask lists the classes whose db* property is read for one kind of event. A sender outside
// the mask gets `Flow::Go` with no call. Enter and exit share one mask; mouse enter and leave
// share one; down, up and move share the button mask; key down, up and press share `kKeys`.
constexpr unsigned kEnterExit = cButton | cEdit | cMemo | cEditCount | cComboBox | cCheckBox | cDateTimePicker
    | cMonthCalendar | cFileToDatabase | cPanel | cGroupBox | cPageControl | cTabSheet | cGrid;
constexpr unsigned kClick = cForm | cLabel | cEdit | cMemo | cEditCount | cComboBox | cDateTimePicker
    | cMonthCalendar | cImage | cImageDataBase | cFileToDatabase | cPanel | cGroupBox;
constexpr unsigned kDblClick = cForm | cLabel | cMemo | cEditCount | cComboBox | cMonthCalendar | cImage
    | cImageDataBase | cFileToDatabase | cPanel | cGroupBox | cGrid;
constexpr unsigned kChange = cMemo | cEditCount | cComboBox | cFileToDatabase | cPageControl;
constexpr unsigned kResize = cForm | cPanel | cPageControl | cTabSheet | cGrid;
constexpr unsigned kDropDown = cComboBox | cDateTimePicker;
constexpr unsigned kMouseEnter = cForm | cLabel | cButton | cEdit | cMemo | cEditCount | cComboBox | cCheckBox
    | cDateTimePicker | cMonthCalendar | cImage | cImageDataBase | cFileToDatabase | cPanel | cGroupBox
    | cPageControl | cTabSheet | cGrid;
constexpr unsigned kMouseButton = cForm | cLabel | cButton | cEdit | cMemo | cEditCount | cCheckBox | cImage
    | cImageDataBase | cFileToDatabase | cPanel | cGroupBox | cPageControl | cTabSheet | cGrid;
constexpr unsigned kKeys = cForm | cButton | cEdit | cMemo | cEditCount | cComboBox | cCheckBox | cDateTimePicker
    | cMonthCalendar | cFileToDatabase | cGrid;

// VCL values the link look uses.
constexpr int crHandPoint = -21;
constexpr int clHotLight = int(0xFF00001A);
constexpr int fsBold = 1;
constexpr int fsUnderline = 4;

// Walks the sender's meta-object chain against the table and caches the result per meta-object, so
// each class is resolved once; classes with no match are cached as 0.
unsigned ClassOf(const QObject *o)
{
    static QHash<const QMetaObject *, unsigned> cache;
    const QMetaObject *mo = o->metaObject();
    const auto it = cache.constFind(mo);
    if (it != cache.constEnd())
        return *it;
    static const struct {
        const char *name;
        unsigned bit;
    } table[] = {
        {"quorix::TAForm", cForm},
        {"quorix::TdbButton", cButton},
        {"quorix::TdbEdit", cEdit},
        {"quorix::TdbEditCount", cEditCount},
        {"quorix::TdbMemo", cMemo},
        {"quorix::TdbCheckBox", cCheckBox},
        {"quorix::TdbDateTimePicker", cDateTimePicker},
        {"quorix::TdbMonthCalendar", cMonthCalendar},
        {"quorix::TdbComboBox", cComboBox},
        {"quorix::TdbStringGridEx", cGrid},
        {"quorix::TdbLabel", cLabel},
        {"quorix::TdbPanel", cPanel},
        {"quorix::TdbGroupBox", cGroupBox},
        {"quorix::TdbPageControl", cPageControl},
        {"quorix::TdbTabSheet", cTabSheet},
        {"quorix::TdbImageDataBase", cImageDataBase},
        {"quorix::TdbImage", cImage},
        {"quorix::TdbFileToDatabase", cFileToDatabase},
    };
    // The walk stops at the first match going up, so a subclass of `TdbEdit` that is not in the
    // table itself still counts as `cEdit`.
    unsigned bit = 0;
    // The most derived class that is one of ours decides.
    for (const QMetaObject *m = mo; m && !bit; m = m->superClass()) {
        for (const auto &row : table) {
            if (qstrcmp(m->className(), row.name) == 0) {
                bit = row.bit;
                break;
            }
        }
    }
    cache.insert(mo, bit);
    return bit;
}

// A published property's value, found once per class.
QVariant Read(const QObject *o, const char *property)
{
    // The key holds the property pointer, not its text, so equal names at different addresses get
    // separate entries. A missing property is cached as -1 and reads as an invalid `QVariant`;
    // `Text` turns that into an empty string, which the callers treat as no procedure configured.
    static QHash<std::pair<const QMetaObject *, const char *>, int> cache;
    const QMetaObject *mo = o->metaObject();
    const auto key = std::make_pair(mo, property);
    auto it = cache.constFind(key);
    if (it == cache.constEnd())
        it = cache.insert(key, mo->indexOfProperty(property));
    return *it < 0 ? QVariant() : mo->property(*it).read(o);
}

QString Text(const QObject *o, const char *property)
{
    return Read(o, property).toString();
}

Value Str(const QString &s)
{
    return Value::fromString(s);
}

// A script value read back as a number, text or flag; nothing when it is none.
std::optional<int64_t> AsInt(const Value &v, const pascal::FormatSettings &fs)
{
    // A value that does not convert becomes nullopt, so the caller leaves its key, mask or flag as
    // it was.
    try {
        return pascal::variant::toInt(v, fs);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<QString> AsText(const Value &v, const pascal::FormatSettings &fs)
{
    try {
        return pascal::variant::toStr(v, fs);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<bool> AsBool(const Value &v, const pascal::FormatSettings &fs)
{
    try {
        return pascal::variant::toBool(v, fs);
    } catch (...) {
        return std::nullopt;
    }
}

// TShiftState of a key or mouse event: ssShift, ssAlt, ssCtrl, then the mouse buttons.
Value ShiftState(Qt::KeyboardModifiers shift, Qt::MouseButton button = Qt::NoButton)
{
    // Set ordinals: 0 shift, 1 alt, 2 ctrl, 3 left, 4 right, 5 middle. Ctrl+Shift with no button
    // sets bits 0 and 2. Key events pass no button, so bits 3 to 5 stay clear.
    std::bitset<256> bits;
    bits.set(0, shift & Qt::ShiftModifier);
    bits.set(1, shift & Qt::AltModifier);
    bits.set(2, shift & Qt::ControlModifier);
    bits.set(3, button == Qt::LeftButton);
    bits.set(4, button == Qt::RightButton);
    bits.set(5, button == Qt::MiddleButton);
    return pascal::makeSet(bits);
}

bool StartsWithWebAddress(const QString &text)
{
    return text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://"));
}

// The first control of the form's tab order (its first control, or a container's first
// before what it holds) takes the focus when it can.
void FocusFirstControl(TAForm *form)
{
    // Only the first control of the sequence is tried; if it is hidden, disabled or takes no
    // focus, no other control is tried.
    const std::vector<Control *> order = TabSequence(form->clientArea());
    if (order.empty())
        return;
    QWidget *first = order.front()->widget();
    if (first->isVisibleTo(form) && first->isEnabled() && first->focusPolicy() != Qt::NoFocus)
        first->setFocus(Qt::TabFocusReason);
}

bool DropDownOpen(const QWidget *picker)
{
    // The drop-down counts as open while any visible top-level window exists among the picker's
    // child widgets.
    for (const QWidget *w : picker->findChildren<QWidget *>()) {
        if (w->isWindow() && w->isVisible())
            return true;
    }
    return false;
}

} // namespace

EventRouting::EventRouting(Engine &engine, TAForm *mainWindow) : ActionRouter(engine, mainWindow) {}

EventRouting::~EventRouting()
{
    // This clears the host's assignment callback, which captures this router, before the router
    // goes away.
    setHost(nullptr);
}

void EventRouting::setHost(ScriptHost *host)
{
    // The old host's callback is removed first, so it no longer calls into this router after the
    // switch.
    if (m_host)
        m_host->events().setOnAssign({});
    m_host = host;
    if (!m_host)
        return;
    // Only an ONGETMONTHINFO assignment does anything here; the event name is compared exactly, in
    // upper case.
    m_host->events().setOnAssign([this](QObject *object, const QString &event) {
        if (event == QLatin1String("ONGETMONTHINFO"))
            WatchMonthInfo(object);
    });
}

void EventRouting::WatchMonthInfo(QObject *object)
{
    auto *calendar = qobject_cast<QCalendarWidget *>(object);
    if (!calendar)
        return;
    // The connections end with this router (the main window releases it before its forms).
    QObject *context = &m_connections;
    // The set keeps a second assignment from connecting the same calendar twice; the destroyed
    // connection removes the entry again.
    if (!m_monthInfoWatched.contains(calendar)) {
        m_monthInfoWatched.insert(calendar);
        QObject::connect(calendar, &QObject::destroyed, context,
                         [this, calendar] { m_monthInfoWatched.remove(calendar); });
        QObject::connect(calendar, &QCalendarWidget::currentPageChanged, context,
                         [this, calendar](int, int month) { MonthInfo(calendar, month); });
    }
    // The month shown now, once the assignment (inside the running script) is over.
    QPointer<QCalendarWidget> guard(calendar);
    // The queued call runs after the assignment returns to the script; the guard skips it if the
    // calendar was destroyed meanwhile.
    QMetaObject::invokeMethod(
        context,
        [this, guard] {
            if (guard)
                MonthInfo(guard, guard->monthShown());
        },
        Qt::QueuedConnection);
}

// Calls the assigned OnGetMonthInfo with self, the month and 0, then reads the third argument back
// as a day mask. A removed event also counts as called, with mask 0, so every day goes back to
// normal weight. A call that does not end as Done leaves the mask at 0 as well.
void EventRouting::MonthInfo(QObject *object, int month)
{
    auto *calendar = qobject_cast<QCalendarWidget *>(object);
    uint64_t mask = 0;
    const bool called = calendar && assigned(
        calendar, "OnGetMonthInfo",
        [&](Value self) { return std::vector<Value>{std::move(self), Value::fromInt(month), Value::fromInt(0)}; },
        [&](std::vector<Value> &args) {
            if (const auto bits = AsInt(args[2], m_host->script().formatSettings()))
                mask = uint64_t(*bits);
        });
    if (!called)
        return;
    // Bit 0 is the first day of the month.
    const QDate first(calendar->yearShown(), calendar->monthShown(), 1);
    for (int day = 0; day < first.daysInMonth(); ++day) {
        const QDate date = first.addDays(day);
        QTextCharFormat format = calendar->dateTextFormat(date);
        // Each day keeps its existing text format; only the weight is replaced.
        format.setFontWeight((mask >> day) & 1 ? QFont::Bold : QFont::Normal);
        calendar->setDateTextFormat(date, format);
    }
}

// Returns Go, without building the arguments, when there is no host, the sender's class is outside
// `classes`, or the property names no procedure. Arguments that come back from a Done call are
// moved into `*called` for read-back. Any outcome other than Failed, with the sender still alive,
// returns Go.
template<typename MakeArgs>
EventRouting::Flow EventRouting::configured(QObject *sender, unsigned classes, const char *property,
                                            MakeArgs makeArgs, std::vector<Value> *called)
{
    if (!m_host || !(ClassOf(sender) & classes))
        return Flow::Go;
    const QString name = Text(sender, property);
    if (name.isEmpty())
        return Flow::Go;
    std::vector<Value> args = makeArgs();
    // The guard is taken before the call because the procedure may free the sender.
    QPointer<QObject> guard(sender);
    const CallOutcome outcome = m_host->Call(name, args, sender);
    if (outcome == CallOutcome::Done && called)
        *called = std::move(args);
    // A failed procedure ends the event: its follow-up does not run. So does a sender that
    // the procedure freed.
    if (outcome == CallOutcome::Failed || !guard)
        return Flow::Stop;
    return Flow::Go;
}

// The procedure's only argument is the sender's object name.
EventRouting::Flow EventRouting::configuredNamed(QObject *sender, unsigned classes, const char *property)
{
    return configured(sender, classes, property, [sender] { return std::vector<Value>{Str(sender->objectName())}; });
}

// Returns true when the script owns the event: either a procedure is assigned, or the event was
// removed, in which case nothing is called. The caller then skips its configured path, even if the
// call failed. `after` reads the var arguments back only on Done. It returns false with no host,
// an empty events table, or no assignment.
template<typename MakeArgs, typename After>
bool EventRouting::assigned(QObject *sender, const char *event, MakeArgs makeArgs, After after)
{
    if (!m_host || m_host->events().empty())
        return false;
    ScriptEvents &events = m_host->events();
    const QString name = QLatin1String(event);
    switch (events.state(sender, name)) {
    case ScriptEvents::State::NotAssigned:
        return false;
    case ScriptEvents::State::Removed:
        return true;
    case ScriptEvents::State::Procedure:
        break;
    }
    // Self is the sender's instance, passed as an object of its script class.
    const QString className = ScriptHost::ScriptClassOf(sender);
    std::vector<Value> args = makeArgs(Value::fromObject(InstanceOf(sender), m_host->script().findClass(className)));
    if (m_host->CallProc(events.procedure(sender, name), args, sender) == CallOutcome::Done)
        after(args);
    return true;
}

// The procedure gets only self, and nothing is read back.
bool EventRouting::assignedNotify(QObject *sender, const char *event)
{
    return assigned(
        sender, event, [](Value self) { return std::vector<Value>{std::move(self)}; }, [](std::vector<Value> &) {});
}

// Clicks the button named by dbIncremSearch on the control's form through the action router, but
// only a `TdbButton` whose action is search or SQL. An empty name, a missing component or any
// other action does nothing.
void EventRouting::SearchTrigger(QObject *control)
{
    const QString name = Text(control, "dbIncremSearch");
    if (name.isEmpty())
        return;
    auto *button = qobject_cast<TdbButton *>(access::FindComponent(access::FormOf(control), name));
    if (button && (button->dbActionType() == adbSearch || button->dbActionType() == adbSQL))
        actions().OnButtonClick(button);
}

void EventRouting::MainWindowClose()
{
    TAForm *main = actions().mainWindow();
    if (!main)
        return;
    // The main window's close runs here with its name and dbAction; `OnDefaultClose` skips the
    // main window. The outcome is not used.
    configured(main, cForm, "dbOnClose", [main] {
        return std::vector<Value>{Str(main->objectName()), Str(main->dbAction())};
    });
}

// --- simple notifications -----------------------------------------------------------------

void EventRouting::OnDefaultClick(QObject *sender)
{
    configuredNamed(sender, kClick, "dbOnClick");
}

void EventRouting::OnDefaultDblClick(QObject *sender)
{
    configuredNamed(sender, kDblClick, "dbOnDoubleClick");
}

void EventRouting::OnDefaultChange(QObject *sender)
{
    // Memos and counted edits let a script-assigned OnChange take over. Plain edits are not in
    // `kChange`; their changes go through `OnEditChange`.
    if ((ClassOf(sender) & (cMemo | cEditCount)) && assignedNotify(sender, "OnChange"))
        return;
    configuredNamed(sender, kChange, "dbOnChange");
}

void EventRouting::OnDefaultEnter(QObject *sender)
{
    // Only edits and memos look for a script-assigned OnEnter; every other class uses dbOnEnter
    // alone.
    if ((ClassOf(sender) & (cEdit | cEditCount | cMemo)) && assignedNotify(sender, "OnEnter"))
        return;
    configuredNamed(sender, kEnterExit, "dbOnEnter");
}

void EventRouting::OnDefaultExit(QObject *sender)
{
    if ((ClassOf(sender) & (cEdit | cEditCount | cMemo)) && assignedNotify(sender, "OnExit"))
        return;
    configuredNamed(sender, kEnterExit, "dbOnExit");
}

void EventRouting::OnDefaultMouseEnter(QObject *sender)
{
    configuredNamed(sender, kMouseEnter, "dbOnMouseEnter");
}

void EventRouting::OnDefaultMouseLeave(QObject *sender)
{
    configuredNamed(sender, kMouseEnter, "dbOnMouseLeave");
}

void EventRouting::OnDefaultResize(QObject *sender)
{
    configuredNamed(sender, kResize, "dbOnResize");
}

void EventRouting::OnDefaultCloseUp(QObject *sender)
{
    configuredNamed(sender, kDropDown, "dbOnCloseUp");
}

void EventRouting::OnDefaultDropDown(QObject *sender)
{
    configuredNamed(sender, kDropDown, "dbOnDropDown");
}

// The field's own button behaviour runs inside the control itself.
void EventRouting::OnDefaultLeftButtonClick(QObject *sender)
{
    // Only the file-to-database control reads these two properties.
    configuredNamed(sender, cFileToDatabase, "dbOnLeftButtonClick");
}

void EventRouting::OnDefaultRightButtonClick(QObject *sender)
{
    configuredNamed(sender, cFileToDatabase, "dbOnRightButtonClick");
}

// --- mouse --------------------------------------------------------------------------------

void EventRouting::Mouse(QObject *sender, const char *property, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                         int x, int y, bool down)
{
    // Nine arguments: name, left/right/middle flags, shift/alt/ctrl flags, x, y. Afterwards only a
    // mouse-down that was not stopped reaches the grid's own handling; mouse-up never does.
    const Flow flow = configured(sender, kMouseButton, property, [&] {
        return std::vector<Value>{Str(sender->objectName()),
                                  Value::fromBool(button == Qt::LeftButton),
                                  Value::fromBool(button == Qt::RightButton),
                                  Value::fromBool(button == Qt::MiddleButton),
                                  Value::fromBool(shift & Qt::ShiftModifier),
                                  Value::fromBool(shift & Qt::AltModifier),
                                  Value::fromBool(shift & Qt::ControlModifier),
                                  Value::fromInt(x),
                                  Value::fromInt(y)};
    });
    if (flow == Flow::Stop || !down)
        return;
    if (auto *grid = qobject_cast<TdbStringGridEx *>(sender))
        grid->StringGridMouseDown(grid, button, shift, x, y);
}

void EventRouting::OnDefaultMouseDown(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                                      int y)
{
    Mouse(sender, "dbOnMouseDown", button, shift, x, y, true);
}

void EventRouting::OnDefaultMouseUp(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                                    int y)
{
    Mouse(sender, "dbOnMouseUp", button, shift, x, y, false);
}

void EventRouting::OnDefaultMouseMove(QObject *sender, Qt::KeyboardModifiers shift, int x, int y)
{
    // Mouse move passes no button flags and has no follow-up.
    configured(sender, kMouseButton, "dbOnMouseMove", [&] {
        return std::vector<Value>{Str(sender->objectName()),   Value::fromBool(shift & Qt::ShiftModifier),
                                  Value::fromBool(shift & Qt::AltModifier),
                                  Value::fromBool(shift & Qt::ControlModifier), Value::fromInt(x),
                                  Value::fromInt(y)};
    });
}

// --- keys ---------------------------------------------------------------------------------

void EventRouting::Key(QObject *sender, const char *property, const char *event, int &key,
                       Qt::KeyboardModifiers shift, bool up)
{
    // The procedure sees the virtual key. When it hands back the same value, the Qt key is left
    // untouched, so keypad keys are not remapped. Another value is converted back, and 0 swallows
    // the key.
    const unsigned cls = ClassOf(sender);
    const int before = VirtualKeyFromQt(key, shift);
    // The changed virtual key as the event's key again (the keypad's own keys stay keypad keys).
    const auto apply = [&](int64_t vk) {
        if (vk == before)
            return;
        key = vk == 0 ? 0 : QtKeyFromVirtualKey(int(vk));
    };
    // `fs` is null only without a host. It is dereferenced only after a call has run, which needs
    // a host.
    const pascal::FormatSettings *fs = m_host ? &m_host->script().formatSettings() : nullptr;
    // Edits always try the script-assigned event; grids try it only on key up.
    const bool scriptEvent = (cls & (cEdit | cEditCount)) || (up && (cls & cGrid));
    if (scriptEvent
        && assigned(
            sender, event,
            [&](Value self) {
                return std::vector<Value>{std::move(self), Value::fromInt(before), ShiftState(shift)};
            },
            [&](std::vector<Value> &args) {
                if (const auto vk = AsInt(args[1], *fs))
                    apply(*vk);
            }))
        return;

    // Filled only when the call ends as Done; otherwise it stays empty and the size check skips
    // the read-back of the key in `args[1]`.
    std::vector<Value> args;
    const Flow flow = configured(
        sender, kKeys, property,
        [&] {
            return std::vector<Value>{Str(sender->objectName()), Value::fromInt(before),
                                      Value::fromBool(shift & Qt::ShiftModifier),
                                      Value::fromBool(shift & Qt::AltModifier),
                                      Value::fromBool(shift & Qt::ControlModifier)};
        },
        &args);
    if (flow == Flow::Stop) {
        // The event ends here: the control does not get the key either.
        key = 0;
        return;
    }
    if (args.size() > 1) {
        if (const auto vk = AsInt(args[1], *fs))
            apply(*vk);
    }
    // A key swallowed by the procedure reaches neither the grid nor the search.
    if (key == 0)
        return;
    auto *grid = qobject_cast<TdbStringGridEx *>(sender);
    if (!grid)
        return;
    // Key down goes to the grid's own handling; releasing Up or Down runs the incremental search.
    if (!up) {
        grid->StringGridKeyDown(grid, key, shift);
    } else if (key == Qt::Key_Up || key == Qt::Key_Down) {
        SearchTrigger(grid);
    }
}

void EventRouting::OnDefaultKeyDown(QObject *sender, int &key, Qt::KeyboardModifiers shift)
{
    Key(sender, "dbOnKeyDown", "OnKeyDown", key, shift, false);
}

void EventRouting::OnDefaultKeyUp(QObject *sender, int &key, Qt::KeyboardModifiers shift)
{
    Key(sender, "dbOnKeyUp", "OnKeyUp", key, shift, true);
}

// Edits let a script-assigned OnKeyPress take over with self and the character. A value that does
// not convert, or comes back unchanged, keeps the key. If the procedure returns "ab", the key
// becomes 'a'.
void EventRouting::OnDefaultKeyPress(QObject *sender, QChar &key)
{
    const unsigned cls = ClassOf(sender);
    const pascal::FormatSettings *fs = m_host ? &m_host->script().formatSettings() : nullptr;
    // The first character of what the procedure gave back; empty text swallows the key.
    const auto apply = [&](const Value &v, const QString &before) {
        const auto text = AsText(v, *fs);
        if (!text || *text == before)
            return;
        key = text->isEmpty() ? QChar(0) : text->at(0);
    };
    if ((cls & (cEdit | cEditCount))
        && assigned(
            sender, "OnKeyPress",
            [&](Value self) { return std::vector<Value>{std::move(self), Value::fromChar(key.unicode())}; },
            [&](std::vector<Value> &args) { apply(args[1], QString(key)); }))
        return;

    // The numbers-only filter comes first: the handler sees the filtered key.
    if ((cls & cEdit) && Read(sender, "NumbersOnly").toBool()) {
        const char16_t c = key.unicode();
        // Control characters 1 to 31 (such as backspace, 8), digits, comma, minus and dot pass;
        // anything else becomes a null character. This runs only when no script-assigned
        // OnKeyPress took the event.
        const bool passes = (c >= 1 && c <= 31) || c == u',' || c == u'-' || c == u'.' || (c >= u'0' && c <= u'9');
        if (!passes)
            key = QChar(0);
    }

    // This is written out instead of using `configured` because the character is passed as text
    // and a failure must also swallow the key.
    if (m_host && (cls & kKeys)) {
        const QString name = Text(sender, "dbOnKeyPress");
        if (!name.isEmpty()) {
            const QString before(key);
            std::vector<Value> args{Str(sender->objectName()), Str(before)};
            QPointer<QObject> guard(sender);
            const CallOutcome outcome = m_host->Call(name, args, sender);
            if (outcome == CallOutcome::Failed || !guard) {
                key = QChar(0);
                return;
            }
            if (outcome == CallOutcome::Done)
                apply(args[1], before);
        }
    }
    if (key.isNull())
        return;
    // A null key stops here; any other key goes to the grid's own key-press handling.
    if (auto *grid = qobject_cast<TdbStringGridEx *>(sender))
        grid->StringGridKeyPress(grid, key);
}

// --- forms --------------------------------------------------------------------------------

void EventRouting::OnDefaultShow(QObject *sender)
{
    // The first control gets the focus first. For the main window with a connected database, the
    // auto-search callback then runs before dbOnShow; if it frees the form, dbOnShow is not
    // called.
    auto *form = qobject_cast<TAForm *>(sender);
    if (!form)
        return;
    FocusFirstControl(form);
    TAForm *main = actions().mainWindow();
    if (form == main && actions().engine().DatabaseConnected && m_autoSearch) {
        QPointer<TAForm> guard(form);
        m_autoSearch(form);
        if (!guard)
            return;
    }
    configured(form, cForm, "dbOnShow", [form] {
        return std::vector<Value>{Str(form->objectName()), Str(form->dbAction())};
    });
}

void EventRouting::OnDefaultClose(QObject *sender, CloseAction &)
{
    auto *form = qobject_cast<TAForm *>(sender);
    // Only forms other than the main window; the close action passed in is not changed.
    if (!form || form == actions().mainWindow() || !m_host)
        return;
    const QString name = form->property("dbOnClose").toString();
    if (name.isEmpty())
        return;
    std::vector<Value> args{Str(form->objectName()), Str(form->dbAction())};
    QPointer<TAForm> guard(form);
    // After a Done call on a form that still exists, dbAction is cleared.
    if (m_host->Call(name, args, form) == CallOutcome::Done && guard)
        form->setDbAction(QString());
}

void EventRouting::OnDefaultChanging(QObject *sender, bool &allowChange)
{
    // The procedure gets the page control's name and the current `allowChange`, and may hand back
    // a new flag.
    if (!m_host || !(ClassOf(sender) & cPageControl))
        return;
    const QString name = Text(sender, "dbOnChanging");
    if (name.isEmpty())
        return;
    std::vector<Value> args{Str(sender->objectName()), Value::fromBool(allowChange)};
    const CallOutcome outcome = m_host->Call(name, args, sender);
    if (outcome == CallOutcome::Failed) {
        // The failed handler gave no answer: the page stays.
        allowChange = false;
        return;
    }
    // A flag that does not convert, or an outcome other than Done or Failed, leaves `allowChange`
    // as it was.
    if (outcome == CallOutcome::Done) {
        if (const auto allow = AsBool(args[1], m_host->script().formatSettings()))
            allowChange = *allow;
    }
}

// --- edits and search triggers --------------------------------------------------------------

void EventRouting::OnEditChange(QObject *sender)
{
    auto *edit = qobject_cast<TdbEdit *>(sender);
    if (!edit)
        return;
    // A script-assigned OnChange takes over the edit entirely. Otherwise the steps run in order:
    // keep the current look, call dbOnChange, adopt what it changed as the defaults, clear the
    // modified flag, apply the link or default look, then run the search.
    if (assignedNotify(edit, "OnChange"))
        return;
    // 1.
    const int cursor = edit->readCursor();
    const int color = edit->readFontColor();
    const int style = edit->readFontStyle();
    // 2.
    QPointer<TdbEdit> guard(edit);
    if (configuredNamed(edit, cEdit, "dbOnChange") == Flow::Stop || !guard)
        return;
    // 3. What the procedure set becomes the edit's normal look.
    if (edit->readCursor() != cursor)
        edit->setProperty("dbDefaultCursor", edit->readCursor());
    if (edit->readFontColor() != color)
        edit->setProperty("dbDefaultFontColor", edit->readFontColor());
    if (edit->readFontStyle() != style)
        edit->setProperty("dbDefaultFontStyle", edit->readFontStyle());
    // 4.
    edit->setModified(false);
    // 5.
    if (StartsWithWebAddress(edit->text())) {
        edit->writeCursor(crHandPoint);
        edit->writeFontColor(clHotLight);
        // Only the bold bit of the earlier style is kept beside underline: a style of 1 gives 4 |
        // 1 = 5, and a style of 6 gives 4.
        edit->writeFontStyle(fsUnderline | (style & fsBold));
    } else {
        // Text that is not a web address gets the default look back, including anything adopted in
        // step 3.
        edit->writeCursor(edit->property("dbDefaultCursor").toInt());
        edit->writeFontColor(edit->property("dbDefaultFontColor").toInt());
        edit->writeFontStyle(edit->property("dbDefaultFontStyle").toInt());
    }
    // 6.
    SearchTrigger(edit);
}

void EventRouting::OnEditDblClick(QObject *sender)
{
    auto *edit = qobject_cast<TdbEdit *>(sender);
    if (!edit)
        return;
    QPointer<TdbEdit> guard(edit);
    if (configuredNamed(edit, cEdit, "dbOnDoubleClick") == Flow::Stop || !guard)
        return;
    // After dbOnDoubleClick, a web address in the edit is opened through the shell.
    if (StartsWithWebAddress(edit->text()))
        actions().engine().shell().open(edit->text());
}

void EventRouting::OnCheckBoxClick(QObject *sender)
{
    QPointer<QObject> guard(sender);
    // Go also comes back when no procedure is configured, so the search runs unless a procedure
    // failed or freed the control.
    if (configuredNamed(sender, cCheckBox, "dbOnClick") == Flow::Go && guard)
        SearchTrigger(sender);
}

void EventRouting::OnDateTimePickerChange(QObject *sender)
{
    QPointer<QObject> guard(sender);
    if (configuredNamed(sender, cDateTimePicker, "dbOnChange") == Flow::Stop || !guard)
        return;
    // While the calendar is dropped down the search waits for the close-up.
    auto *picker = qobject_cast<QWidget *>(sender);
    // While the drop-down is open, a change does not run the search; the close-up handler runs it.
    if (picker && !DropDownOpen(picker))
        SearchTrigger(sender);
}

void EventRouting::OnDateTimePickerCloseUp(QObject *sender)
{
    QPointer<QObject> guard(sender);
    if (configuredNamed(sender, cDateTimePicker, "dbOnCloseUp") == Flow::Go && guard)
        SearchTrigger(sender);
}

void EventRouting::OnMonthCalendarOnClick(QObject *sender)
{
    QPointer<QObject> guard(sender);
    // As with the check box, the search follows unless the procedure stopped the event or freed
    // the calendar.
    if (configuredNamed(sender, cMonthCalendar, "dbOnClick") == Flow::Go && guard)
        SearchTrigger(sender);
}

// --- grids ----------------------------------------------------------------------------------

void EventRouting::OnStringGridOnClick(QObject *sender)
{
    QPointer<QObject> guard(sender);
    // A grid click runs the search after dbOnClick, under the same conditions.
    if (configuredNamed(sender, cGrid, "dbOnClick") == Flow::Go && guard)
        SearchTrigger(sender);
}

void EventRouting::OnGridCellClick(QObject *sender, int column, int row)
{
    // A script-assigned OnCellClick gets self, column and row and replaces dbOnCellClick.
    if (assigned(
            sender, "OnCellClick",
            [&](Value self) { return std::vector<Value>{std::move(self), Value::fromInt(column), Value::fromInt(row)}; },
            [](std::vector<Value> &) {}))
        return;
    configured(sender, cGrid, "dbOnCellClick", [&] {
        return std::vector<Value>{Str(sender->objectName()), Value::fromInt(column), Value::fromInt(row)};
    });
}

void EventRouting::OnGridCellDoubleClick(QObject *sender, int column, int row)
{
    QPointer<QObject> guard(sender);
    const Flow flow = configured(sender, cGrid, "dbOnCellDoubleClick", [&] {
        return std::vector<Value>{Str(sender->objectName()), Value::fromInt(column), Value::fromInt(row)};
    });
    // The grid's own double-click handling runs only when the procedure neither failed nor freed
    // the grid.
    if (flow == Flow::Stop || !guard)
        return;
    if (auto *grid = qobject_cast<TdbStringGridEx *>(sender))
        grid->StringGridDblClick(grid, column, row);
}

void EventRouting::OnGridAfterEdit(QObject *sender, int column, int row, const QString &value)
{
    // Only procedures a script assigned: the cell changed, then the edit ended.
    QPointer<QObject> guard(sender);
    // OnChange runs before OnAfterEdit. OnAfterEdit runs whatever OnChange's outcome was, provided
    // the grid still exists; the guard is checked because OnChange may free it.
    assigned(
        sender, "OnChange",
        [&](Value self) { return std::vector<Value>{std::move(self), Value::fromInt(column), Value::fromInt(row)}; },
        [](std::vector<Value> &) {});
    if (!guard)
        return;
    assigned(
        sender, "OnAfterEdit",
        [&](Value self) {
            return std::vector<Value>{std::move(self), Value::fromInt(column), Value::fromInt(row), Str(value)};
        },
        [](std::vector<Value> &) {});
}

void EventRouting::OnGridAfterSort(QObject *sender, int column)
{
    // Sort, resize, footer and header events pass the grid's name and the column.
    configured(sender, cGrid, "dbOnAfterSort",
               [&] { return std::vector<Value>{Str(sender->objectName()), Value::fromInt(column)}; });
}

void EventRouting::OnGridColumnResize(QObject *sender, int column)
{
    configured(sender, cGrid, "dbOnColumnResize",
               [&] { return std::vector<Value>{Str(sender->objectName()), Value::fromInt(column)}; });
}

void EventRouting::OnGridFooterClick(QObject *sender, int column)
{
    configured(sender, cGrid, "dbOnFooterClick",
               [&] { return std::vector<Value>{Str(sender->objectName()), Value::fromInt(column)}; });
}

void EventRouting::OnGridHeaderClick(QObject *sender, int column)
{
    configured(sender, cGrid, "dbOnHeaderClick",
               [&] { return std::vector<Value>{Str(sender->objectName()), Value::fromInt(column)}; });
}

void EventRouting::OnGridHeaderDoubleClick(QObject *sender, int column)
{
    configured(sender, cGrid, "dbOnHeaderDoubleClick",
               [&] { return std::vector<Value>{Str(sender->objectName()), Value::fromInt(column)}; });
}

void EventRouting::OnGridLoadProgress(QObject *sender, int first, int second)
{
    // The two progress numbers are passed on as they arrive.
    configured(sender, cGrid, "dbOnLoadProgress", [&] {
        return std::vector<Value>{Str(sender->objectName()), Value::fromInt(first), Value::fromInt(second)};
    });
}

void EventRouting::OnGridSortColumn(QObject *sender, int column, bool ascending)
{
    configured(sender, cGrid, "dbOnSortColumn", [&] {
        // The procedure also gets the sort direction as a flag.
        return std::vector<Value>{Str(sender->objectName()), Value::fromInt(column), Value::fromBool(ascending)};
    });
}

void EventRouting::DoOnGridChange(QObject *sender)
{
    // The grid's change passes only its name.
    configuredNamed(sender, cGrid, "dbOnChange");
}

} // namespace quorix::script
