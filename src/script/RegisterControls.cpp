// Registration group: the engine's data-aware control classes, the screen. Each class gets
// its control's published properties (the Q_PROPERTYs forms.xml sets) first, then the
// members below; what the standard ancestors offer (focus, edit operations, Create, Free,
// Parent, Font) they inherit.
#include "script/Groups.h"
#include "script/ObjectModel.h"
#include "script/ScriptHost.h"
#include "script/StandardObjects.h"

#include "actions/RecordActions.h"
#include "controls/TdbButton.h"
#include "controls/TdbCheckBox.h"
#include "controls/TdbComboBox.h"
#include "controls/TdbDateTimePicker.h"
#include "controls/TdbEdit.h"
#include "controls/TdbFileToDatabase.h"
#include "controls/TdbImage.h"
#include "controls/TdbImageDataBase.h"
#include "controls/TdbLabel.h"
#include "controls/TdbMemo.h"
#include "controls/TdbMonthCalendar.h"
#include "controls/TdbPageControl.h"
#include "controls/TdbPanel.h"
#include "forms/TAForm.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace quorix::script {

namespace {

using pascal::raiseError;

// Every accessor below goes through this, so a handler never works on a null or wrong pointer.
// ObjectOf raises "has been freed" for a dead object and gives null for nil. The qobject_cast then
// gives null for nil as well as for an object of another class, so both end in the EInvalidCast
// error.
template<typename T>
T *Self(void *instance)
{
    auto *t = qobject_cast<T *>(ObjectOf(instance));
    if (!t)
        raiseError(QStringLiteral("The object is of another class"), QStringLiteral("EInvalidCast"));
    return t;
}

// ---- date and time picker, month calendar ----------------------------------------------------

Value OpenCalendarFn(ScriptHost &, HostCall &call)
{
    // The instance is checked before the event is built.
    auto *p = Self<TdbDateTimePicker>(call.instance);
    // As the user pressing F4 in the picker.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    QCoreApplication::sendEvent(p, &press);
    return Value();
}

Value PickerGet(ScriptHost &, void *instance, const QString &)
{
    // DateTimeValue turns the widget's date and time into the script's TDateTime number. PickerSet
    // goes the other way: FloatArg reads the number and DateTimeOf converts it back.
    return Value::fromDate(DateTimeValue(Self<TdbDateTimePicker>(instance)->dateTime()));
}
void PickerSet(ScriptHost &host, void *instance, const QString &, const Value &v)
{
    Self<TdbDateTimePicker>(instance)->setDateTime(DateTimeOf(FloatArg(host, v)));
}

// Self only validates the instance; the calendar itself is not touched. The incoming MonthBoldInfo
// is the starting mask, so bits accumulate across calls. Day n sets bit n-1: Days [1,3] with mask
// 0 give 1|4 = 5. Days outside 1..31 are skipped. A first argument that is not an array leaves the
// mask unchanged.
Value BoldDaysFn(ScriptHost &host, HostCall &call)
{
    (void)Self<TdbMonthCalendar>(call.instance);
    int64_t mask = IntArg(host, call.args[1]);
    const Value &days = call.args[0];
    if (days.type == pascal::VType::Array) {
        for (const Value &d : pascal::asArray(days)->items) {
            const int64_t day = IntArg(host, d);
            if (day >= 1 && day <= 31)
                mask |= int64_t(1) << (day - 1);
        }
    }
    // Writing back into args[1] is how the var parameter MonthBoldInfo reaches the caller.
    call.args[1] = Value::fromInt(mask);
    return Value();
}

// ---- combo box ------------------------------------------------------------------------------

Value ComboFn(ScriptHost &host, HostCall &call)
{
    // All combo-box methods in kMethods share this function and are told apart by call.name, which
    // is compared in upper case. Procedures return an empty Value, and a name with no branch does
    // the same. Only GetCount and dbIndexToID return integers.
    auto *c = Self<TdbComboBox>(call.instance);
    const QString &n = call.name;
    if (n == u"GETCOUNT")
        return Value::fromInt(c->count());
    if (n == u"DOONCHANGE")
        c->DoOnChange();
    else if (n == u"CLEAR")
        c->Clear();
    else if (n == u"SETALLCHECKBOXES") {
        // The argument is read once and applied to every item from 0 to count-1.
        const bool on = BoolArg(host, call.args[0]);
        for (int i = 0; i < c->count(); ++i)
            c->SetChecked(i, on);
    } else if (n == u"DBADDRECORD")
        c->dbAddRecord(int(IntArg(host, call.args[0])), TextArg(host, call.args[1]));
    else if (n == u"DBEDITRECORD")
        c->dbEditRecord(int(IntArg(host, call.args[0])), TextArg(host, call.args[1]));
    else if (n == u"DBDELETERECORD")
        c->dbDeleteRecord(int(IntArg(host, call.args[0])));
    else if (n == u"DBSQLEXECUTE")
        c->dbSQLExecute(TextArg(host, call.args[0]));
    else if (n == u"DBINDEXTOID")
        return Value::fromInt(c->dbIndexToID(int(IntArg(host, call.args[0]))));
    return Value();
}

// One function serves both the read and the write of ItemsChecked. A write arrives with a name
// ending in ".SET", and its value is in args[1]. The index is checked against count before either
// branch, so an index of -1 or count raises EListError with the index in the message.
Value ItemsCheckedFn(ScriptHost &host, HostCall &call)
{
    auto *c = Self<TdbComboBox>(call.instance);
    const int64_t i = IntArg(host, call.args[0]);
    if (i < 0 || i >= c->count())
        raiseError(QStringLiteral("List index out of bounds (%1)").arg(i), QStringLiteral("EListError"));
    if (call.name.endsWith(QLatin1String(".SET"))) {
        c->SetChecked(int(i), BoolArg(host, call.args[1]));
        return Value();
    }
    return Value::fromBool(c->Checked(int(i)));
}

// SelStart is the cursor position of the combo's line edit. A combo without a line edit reads 0
// and ignores writes.
Value ComboGet(ScriptHost &, void *instance, const QString &)
{
    auto *c = Self<TdbComboBox>(instance);
    return Value::fromInt(c->lineEdit() ? c->lineEdit()->cursorPosition() : 0);
}
void ComboSet(ScriptHost &host, void *instance, const QString &, const Value &v)
{
    auto *c = Self<TdbComboBox>(instance);
    if (c->lineEdit())
        c->lineEdit()->setCursorPosition(int(IntArg(host, v)));
}

// ---- pictures and files ---------------------------------------------------------------------

Value ImageDataBaseFn(ScriptHost &host, HostCall &call)
{
    // LoadFromDatabase is the only call here that returns a value, its Boolean result. Clear and
    // LoadPicture return an empty Value.
    auto *image = Self<TdbImageDataBase>(call.instance);
    if (call.name == u"CLEAR")
        image->Clear();
    else if (call.name == u"LOADPICTURE")
        image->LoadPicture(TextArg(host, call.args[0]));
    else if (call.name == u"LOADFROMDATABASE")
        return Value::fromBool(image->LoadFromDatabase(TextArg(host, call.args[0]), TextArg(host, call.args[1]),
                                                       int(IntArg(host, call.args[2]))));
    return Value();
}

Value FileButtonGet(ScriptHost &host, void *instance, const QString &name)
{
    auto *f = Self<TdbFileToDatabase>(instance);
    // Any name other than LEFTBUTTON picks the right button; RightButton is the only other
    // property registered on this getter.
    QAction *button = name == u"LEFTBUTTON" ? f->leftButton() : f->rightButton();
    // The QAction is handed out with the TEditButton class, so EditButtonGet and EditButtonSet
    // find a QAction through Self<QAction>. InstanceOf gives the same pointer for the same action
    // while it lives.
    return Value::fromObject(InstanceOf(button), host.script().findClass(QStringLiteral("TEditButton")));
}

Value EditButtonGet(ScriptHost &, void *instance, const QString &name)
{
    auto *a = Self<QAction>(instance);
    if (name == u"VISIBLE")
        return Value::fromBool(a->isVisible());
    if (name == u"ENABLED")
        return Value::fromBool(a->isEnabled());
    if (name == u"HINT")
        return Value::fromString(a->toolTip());
    // A name without a branch reads 0.
    return Value::fromInt(0);
}
void EditButtonSet(ScriptHost &host, void *instance, const QString &name, const Value &v)
{
    auto *a = Self<QAction>(instance);
    if (name == u"VISIBLE")
        a->setVisible(BoolArg(host, v));
    else if (name == u"ENABLED")
        a->setEnabled(BoolArg(host, v));
    else if (name == u"HINT")
        a->setToolTip(TextArg(host, v));
}

// ---- group box, tab sheet, forms -----------------------------------------------------------

Value GroupFindComponentFn(ScriptHost &host, HostCall &call)
{
    // WidgetOf is used instead of Self, so this accepts any widget. findChildren searches all
    // descendants, not only direct children. The first widget that IsScriptComponent accepts and
    // whose name matches without regard to case wins. An empty name returns nil before any search.
    QWidget *box = WidgetOf(call.instance);
    const QString name = TextArg(host, call.args[0]);
    if (name.isEmpty())
        return Value::nil();
    for (QWidget *c : box->findChildren<QWidget *>()) {
        if (IsScriptComponent(c) && c->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return ObjectValue(host, c);
    }
    return Value::nil();
}

// A sheet whose tab is hidden reads -1, and so does a sheet with no page control or one not found
// among its pages. Example: sheets A (tab shown), B (hidden), C (shown) give A 0, B -1 and C 1.
Value TabIndexGet(ScriptHost &, void *instance, const QString &)
{
    auto *sheet = Self<TdbTabSheet>(instance);
    TdbPageControl *pages = sheet->pageControl();
    if (!pages)
        return Value::fromInt(-1);
    // The position among the sheets whose tabs show.
    int index = 0;
    for (int i = 0; i < pages->pageCount(); ++i) {
        TdbTabSheet *p = pages->page(i);
        if (p == sheet)
            return Value::fromInt(p->property("TabVisible").toBool() ? index : -1);
        if (p->property("TabVisible").toBool())
            ++index;
    }
    return Value::fromInt(-1);
}

Value SetFocusNextControlFn(ScriptHost &, HostCall &call)
{
    Self<TAForm>(call.instance)->SetFocusNextControl();
    return Value();
}

Value FormShowRecordFn(ScriptHost &host, HostCall &call)
{
    auto *form = Self<TAForm>(call.instance);
    // Without a RecordActions object on the host, ShowRecord does nothing.
    if (host.actions())
        host.actions()->ShowRecord(form, TextArg(host, call.args[0]), int(IntArg(host, call.args[1])));
    return Value();
}

// ---- screen ---------------------------------------------------------------------------------

int g_screenCursor = 0;

// ObjectOf only checks that the Screen object still lives. With no primary screen both rectangles
// are empty, so every size and position reads 0. Cursor reads the last code stored by ScreenSet,
// not the cursor actually shown. Names without a branch read 0.
Value ScreenGet(ScriptHost &, void *instance, const QString &name)
{
    (void)ObjectOf(instance);
    const QScreen *s = QGuiApplication::primaryScreen();
    const QRect all = s ? s->geometry() : QRect();
    const QRect work = s ? s->availableGeometry() : QRect();
    if (name == u"CURSOR")
        return Value::fromInt(g_screenCursor);
    if (name == u"WIDTH")
        return Value::fromInt(all.width());
    if (name == u"HEIGHT")
        return Value::fromInt(all.height());
    if (name == u"WORKAREALEFT")
        return Value::fromInt(work.left());
    if (name == u"WORKAREATOP")
        return Value::fromInt(work.top());
    if (name == u"WORKAREAWIDTH")
        return Value::fromInt(work.width());
    if (name == u"WORKAREAHEIGHT")
        return Value::fromInt(work.height());
    return Value::fromInt(0);
}

// Screen.Cursor overrides the cursor of every window until it is set back to crDefault.
void ScreenSet(ScriptHost &host, void *instance, const QString &name, const Value &v)
{
    (void)ObjectOf(instance);
    // Cursor is the only writable Screen property; writes to any other name are dropped.
    if (name != u"CURSOR")
        return;
    const int code = int(IntArg(host, v));
    // Qt's override cursors form a stack. Returning on an unchanged code keeps exactly one restore
    // paired with each set done here, so repeated writes of the same value do not push extra
    // entries.
    if (code == g_screenCursor)
        return;
    // The previous override is popped before a new one is pushed, so this code never has more than
    // one entry on the stack.
    if (g_screenCursor != 0)
        QApplication::restoreOverrideCursor();
    g_screenCursor = code;
    // Code 0 means crDefault: the previous override is already removed, so the normal cursors come
    // back.
    if (code == 0)
        return;
    // A code missing from this table, such as -5 or any positive number, falls back to ArrowCursor
    // through the default below.
    static const struct {
        int code;
        Qt::CursorShape shape;
    } shapes[] = {{-1, Qt::BlankCursor},      {-2, Qt::ArrowCursor},      {-3, Qt::CrossCursor},
                  {-4, Qt::IBeamCursor},      {-6, Qt::SizeBDiagCursor},  {-7, Qt::SizeVerCursor},
                  {-8, Qt::SizeFDiagCursor},  {-9, Qt::SizeHorCursor},    {-10, Qt::UpArrowCursor},
                  {-11, Qt::WaitCursor},      {-12, Qt::DragMoveCursor},  {-13, Qt::ForbiddenCursor},
                  {-14, Qt::SplitHCursor},    {-15, Qt::SplitVCursor},    {-16, Qt::DragCopyCursor},
                  {-17, Qt::WaitCursor},      {-18, Qt::ForbiddenCursor}, {-19, Qt::BusyCursor},
                  {-20, Qt::WhatsThisCursor}, {-21, Qt::PointingHandCursor}, {-22, Qt::SizeAllCursor}};
    Qt::CursorShape shape = Qt::ArrowCursor;
    for (const auto &s : shapes) {
        if (s.code == code)
            shape = s.shape;
    }
    // The override stays in force until a later write restores it.
    QApplication::setOverrideCursor(QCursor(shape));
}

// ---- rows -----------------------------------------------------------------------------------

const ClassRow kClasses[] = {
    {"TdbButton", "TButton"},
    {"TdbEdit", "TMaskEdit"},
    {"TdbEditCount", "TEdit"},
    {"TdbMemo", "TMemo"},
    {"TdbCheckBox", "TCheckBox"},
    {"TdbDateTimePicker", "TDateTimePicker"},
    {"TdbMonthCalendar", "TMonthCalendar"},
    {"TdbComboBox", "TComboBox"},
    {"TdbImage", "TImage"},
    {"TdbImageDataBase", "TImage"},
    {"TdbFileToDatabase", "TButtonedEdit"},
    {"TEditButton", "TPersistent"},
    {"TdbLabel", "TLabel"},
    {"TdbPanel", "TPanel"},
    {"TdbGroupBox", "TGroupBox"},
    {"TdbPageControl", "TPageControl"},
    {"TdbTabSheet", "TTabSheet"},
    {"TScreen", "TComponent"},
};

// Each row pairs a script class with the metaobject whose properties it publishes. TEditButton and
// TScreen have no row here, so they get only what kProperties lists.
const PublishedRow kPublished[] = {
    {"TdbButton", &TdbButton::staticMetaObject},
    {"TdbEdit", &TdbEdit::staticMetaObject},
    {"TdbEditCount", &TdbEditCount::staticMetaObject},
    {"TdbMemo", &TdbMemo::staticMetaObject},
    {"TdbCheckBox", &TdbCheckBox::staticMetaObject},
    {"TdbDateTimePicker", &TdbDateTimePicker::staticMetaObject},
    {"TdbMonthCalendar", &TdbMonthCalendar::staticMetaObject},
    {"TdbComboBox", &TdbComboBox::staticMetaObject},
    {"TdbImage", &TdbImage::staticMetaObject},
    {"TdbImageDataBase", &TdbImageDataBase::staticMetaObject},
    {"TdbFileToDatabase", &TdbFileToDatabase::staticMetaObject},
    {"TdbLabel", &TdbLabel::staticMetaObject},
    {"TdbPanel", &TdbPanel::staticMetaObject},
    {"TdbGroupBox", &TdbGroupBox::staticMetaObject},
    {"TdbPageControl", &TdbPageControl::staticMetaObject},
    {"TdbTabSheet", &TdbTabSheet::staticMetaObject},
};

// TAForm is not in kClasses here, so its two rows add methods to a class registered elsewhere. All
// combo-box rows point at ComboFn.
const MethodRow kMethods[] = {
    {"TdbDateTimePicker", "procedure OpenCalendar", OpenCalendarFn},
    {"TdbMonthCalendar", "procedure BoldDays(const Days: array of Integer; var MonthBoldInfo: Cardinal)", BoldDaysFn},
    {"TdbComboBox", "function GetCount: integer", ComboFn},
    {"TdbComboBox", "procedure DoOnChange", ComboFn},
    {"TdbComboBox", "procedure Clear", ComboFn},
    {"TdbComboBox", "procedure SetAllCheckBoxes(const Checked: boolean)", ComboFn},
    {"TdbComboBox", "procedure dbAddRecord(id: integer; s: string)", ComboFn},
    {"TdbComboBox", "procedure dbEditRecord(id: integer; s: string)", ComboFn},
    {"TdbComboBox", "procedure dbDeleteRecord(id: integer)", ComboFn},
    {"TdbComboBox", "procedure dbSQLExecute(s: string)", ComboFn},
    {"TdbComboBox", "function dbIndexToID(index: integer): integer", ComboFn},
    {"TdbImageDataBase", "procedure Clear", ImageDataBaseFn},
    {"TdbImageDataBase", "function LoadFromDatabase(TableName, FieldName: string; id: integer): boolean", ImageDataBaseFn},
    {"TdbImageDataBase", "procedure LoadPicture(FileName: string)", ImageDataBaseFn},
    {"TdbGroupBox", "function FindComponent(const AName: string): TComponent", GroupFindComponentFn},
    {"TAForm", "procedure SetFocusNextControl", SetFocusNextControlFn},
    {"TAForm", "procedure ShowRecord(TableName: string; id: integer)", FormShowRecordFn},
};

// A null setter makes the property read-only to scripts. FileButtonGet and ScreenGet each serve
// several rows and tell them apart by the property name.
const PropertyRow kProperties[] = {
    {"TdbDateTimePicker", "DateTime", "TDateTime", PickerGet, PickerSet},
    {"TdbComboBox", "SelStart", "Integer", ComboGet, ComboSet},
    {"TdbFileToDatabase", "LeftButton", "TEditButton", FileButtonGet, nullptr},
    {"TdbFileToDatabase", "RightButton", "TEditButton", FileButtonGet, nullptr},
    {"TEditButton", "Visible", "Boolean", EditButtonGet, EditButtonSet},
    {"TEditButton", "Enabled", "Boolean", EditButtonGet, EditButtonSet},
    {"TEditButton", "Hint", "String", EditButtonGet, EditButtonSet},
    {"TdbTabSheet", "TabIndex", "Integer", TabIndexGet, nullptr},
    {"TScreen", "Cursor", "Integer", ScreenGet, ScreenSet},
    {"TScreen", "Width", "Integer", ScreenGet, nullptr},
    {"TScreen", "Height", "Integer", ScreenGet, nullptr},
    {"TScreen", "WorkAreaLeft", "Integer", ScreenGet, nullptr},
    {"TScreen", "WorkAreaTop", "Integer", ScreenGet, nullptr},
    {"TScreen", "WorkAreaWidth", "Integer", ScreenGet, nullptr},
    {"TScreen", "WorkAreaHeight", "Integer", ScreenGet, nullptr},
};

// ItemsCheckedFn handles both reading and writing through the ".SET" suffix it checks on
// call.name.
const IndexedPropertyRow kIndexed[] = {
    {"TdbComboBox", "ItemsChecked", "Integer", "Boolean", ItemsCheckedFn, false, false},
};

} // namespace

// The group has classes, published metaobjects, methods, plain and indexed properties, and no
// events, functions or constants.
const Group kControlClassesGroup{
    .name = "control classes",
    .classes = kClasses,
    .published = kPublished,
    .methods = kMethods,
    .properties = kProperties,
    .indexedProperties = kIndexed,
};

} // namespace quorix::script
