// Registration group: the platform's standard classes on the engine's Qt widgets: components
// and their owner, controls and windowed controls, forms, the standard controls, fonts, menus,
// and the colour, cursor, alignment and style types and constants.
//
// The engine's own controls publish their properties (Q_PROPERTYs under the platform's names,
// see PublishedRow), which come first in their classes; the members here serve every other
// widget (the built-in windows' Qt widgets) and what no control publishes (Parent, Font,
// Align, Owner, the methods).
#include "script/Groups.h"
#include "script/ObjectModel.h"
#include "script/StandardObjects.h"
#include "script/ScriptHost.h"

#include "controls/Control.h"
#include "controls/VclLook.h"
#include "core/Dialogs.h"
#include "core/Engine.h"
#include "forms/TAForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>

namespace quorix::script {

namespace {

using pascal::raiseError;

// ---- components ----------------------------------------------------------------------

Value ComponentGet(ScriptHost &host, void *instance, const QString &name)
{
    // Each getter here compares against upper-case property names and falls through to integer 0
    // for any name it does not handle. Owner is wrapped by ObjectValue, and ComponentCount is the
    // size of the list that ComponentsOf returns.
    QObject *o = ObjectOf(instance);
    if (name == u"NAME")
        return Value::fromString(o->objectName());
    if (name == u"TAG")
        return Value::fromInt(o->property("Tag").toLongLong());
    if (name == u"OWNER")
        return ObjectValue(host, OwnerOf(o));
    if (name == u"COMPONENTCOUNT")
        return Value::fromInt(qsizetype(ComponentsOf(o).size()));
    return Value::fromInt(0);
}

// Owner and ComponentCount are registered with no setter, so only Name and Tag arrive here. Any
// other name is ignored without an error.
void ComponentSet(ScriptHost &host, void *instance, const QString &name, const Value &v)
{
    QObject *o = ObjectOf(instance);
    if (name == u"NAME")
        o->setObjectName(TextArg(host, v));
    else if (name == u"TAG")
        o->setProperty("Tag", int(IntArg(host, v)));
}

// Takes a fresh snapshot of the component list on every access and checks the index against it
// before subscripting. With three components, Components[3] raises EListError with "List index out
// of bounds (3)".
Value ComponentsIndexed(ScriptHost &host, HostCall &call)
{
    const std::vector<QObject *> list = ComponentsOf(ObjectOf(call.instance));
    const int64_t i = IntArg(host, call.args[0]);
    if (i < 0 || i >= int64_t(list.size()))
        raiseError(QStringLiteral("List index out of bounds (%1)").arg(i), QStringLiteral("EListError"));
    return ObjectValue(host, list[size_t(i)]);
}

// FindComponentOf does the search under the instance. Its result goes through ObjectValue like
// every other object reference returned to scripts.
Value FindComponentFn(ScriptHost &host, HostCall &call)
{
    return ObjectValue(host, FindComponentOf(ObjectOf(call.instance), TextArg(host, call.args[0])));
}

// Free is registered on TComponent, so every component class reaches this one function. Disposal
// is left entirely to FreeObject.
Value FreeFn(ScriptHost &, HostCall &call)
{
    FreeObject(call.instance);
    return Value();
}

// ---- controls ------------------------------------------------------------------------

Value ControlGet(ScriptHost &host, void *instance, const QString &name)
{
    // Left and Top are Qt's x() and y(). They are relative to the parent widget, or for a window
    // they include the window frame. Width and Height are the full widget size.
    QWidget *w = WidgetOf(instance);
    if (name == u"LEFT")
        return Value::fromInt(w->x());
    if (name == u"TOP")
        return Value::fromInt(w->y());
    if (name == u"WIDTH")
        return Value::fromInt(w->width());
    if (name == u"HEIGHT")
        return Value::fromInt(w->height());
    // The client size is the contents rectangle, which excludes the widget's contents margins.
    if (name == u"CLIENTWIDTH")
        return Value::fromInt(w->contentsRect().width());
    if (name == u"CLIENTHEIGHT")
        return Value::fromInt(w->contentsRect().height());
    // Uses isHidden rather than isVisible. A control that was shown reads true even while an
    // ancestor is hidden.
    if (name == u"VISIBLE")
        return Value::fromBool(!w->isHidden());
    // Tests the widget's own WA_Disabled flag. A control inside a disabled parent still reads
    // Enabled = True unless it was disabled itself.
    if (name == u"ENABLED")
        return Value::fromBool(!w->testAttribute(Qt::WA_Disabled));
    if (name == u"HINT")
        return Value::fromString(w->toolTip());
    if (name == u"SHOWHINT")
        return Value::fromBool(w->property("ShowHint").toBool());
    if (name == u"PARENT")
        return ObjectValue(host, ParentOf(w));
    if (name == u"FONT")
        return FontValue(host, w);
    // Reads the palette colour of the widget's background role and converts it to the script's
    // integer colour value.
    if (name == u"COLOR")
        return Value::fromInt(ValueFromColor(w->palette().color(w->backgroundRole())));
    // Returns the cursor code last stored by the Cursor setter, or 0 if none was stored.
    if (name == u"CURSOR")
        return Value::fromInt(w->property("Cursor").toInt());
    if (name == u"ALIGN")
        return Value::fromInt(AlignOf(w));
    // Returns 3 when no Anchors value has been stored on the widget.
    if (name == u"ANCHORS")
        return SetValue(w->property("Anchors").isValid() ? w->property("Anchors").toInt() : 3);
    // Caption and Text are two names for the same WidgetText value.
    if (name == u"CAPTION" || name == u"TEXT")
        return Value::fromString(WidgetText(w));
    return Value::fromInt(0);
}

void ControlSet(ScriptHost &host, void *instance, const QString &name, const Value &v)
{
    QWidget *w = WidgetOf(instance);
    // Each single-coordinate setter keeps the other coordinate. Setting Left moves only
    // horizontally, and setting Width resizes only horizontally.
    if (name == u"LEFT")
        w->move(int(IntArg(host, v)), w->y());
    else if (name == u"TOP")
        w->move(w->x(), int(IntArg(host, v)));
    else if (name == u"WIDTH")
        w->resize(int(IntArg(host, v)), w->height());
    else if (name == u"HEIGHT")
        w->resize(w->width(), int(IntArg(host, v)));
    else if (name == u"CLIENTWIDTH")
        w->resize(int(IntArg(host, v)) + w->width() - w->contentsRect().width(), w->height());
    else if (name == u"CLIENTHEIGHT")
        w->resize(w->width(), int(IntArg(host, v)) + w->height() - w->contentsRect().height());
    else if (name == u"VISIBLE")
        w->setVisible(BoolArg(host, v));
    else if (name == u"ENABLED")
        w->setEnabled(BoolArg(host, v));
    else if (name == u"HINT")
        w->setToolTip(TextArg(host, v));
    else if (name == u"SHOWHINT")
        w->setProperty("ShowHint", BoolArg(host, v));
    else if (name == u"PARENT")
        SetParentOf(w, ObjectArg(v));
    else if (name == u"COLOR") {
        // The palette is copied, changed and set back as a whole. Only the colour of the
        // background role is replaced.
        QPalette p = w->palette();
        p.setColor(w->backgroundRole(), ColorFromValue(int(IntArg(host, v))));
        w->setPalette(p);
        // Without autoFillBackground, Qt does not paint the palette background for most child
        // widgets, so the new colour would not appear.
        w->setAutoFillBackground(true);
    } else if (name == u"CURSOR") {
        // The raw code is stored so the getter can return exactly what was written.
        // ApplyCursorCode then turns that code into the widget's actual cursor.
        w->setProperty("Cursor", int(IntArg(host, v)));
        ApplyCursorCode(w, int(IntArg(host, v)));
    } else if (name == u"ALIGN")
        SetAlignOf(w, int(IntArg(host, v)));
    else if (name == u"ANCHORS") {
        // Engine controls receive the bits through writeAnchors. Any other widget only remembers
        // them in the "Anchors" dynamic property, which is what the getter reads back.
        if (Control *c = Control::of(w))
            c->writeAnchors(int(SetBits(v)));
        else
            w->setProperty("Anchors", int(SetBits(v)));
    } else if (name == u"CAPTION" || name == u"TEXT")
        SetWidgetText(w, TextArg(host, v));
}

// A top-level window is also raised and activated, so Show brings an existing window to the front
// instead of only unhiding it.
Value ShowFn(ScriptHost &, HostCall &call)
{
    QWidget *w = WidgetOf(call.instance);
    w->show();
    if (w->isWindow()) {
        w->raise();
        w->activateWindow();
    }
    return Value();
}
Value HideFn(ScriptHost &, HostCall &call)
{
    WidgetOf(call.instance)->hide();
    return Value();
}
// Repaint, Refresh and Update all map here and paint immediately. Invalidate below only schedules
// a paint.
Value RepaintFn(ScriptHost &, HostCall &call)
{
    WidgetOf(call.instance)->repaint();
    return Value();
}
Value InvalidateFn(ScriptHost &, HostCall &call)
{
    WidgetOf(call.instance)->update();
    return Value();
}
// Raises the widget among its siblings. A top-level window is also activated, matching what Show
// does for windows.
Value BringToFrontFn(ScriptHost &, HostCall &call)
{
    QWidget *w = WidgetOf(call.instance);
    w->raise();
    if (w->isWindow())
        w->activateWindow();
    return Value();
}
Value SendToBackFn(ScriptHost &, HostCall &call)
{
    WidgetOf(call.instance)->lower();
    return Value();
}
// The arguments are left, top, width and height in that order, applied in a single setGeometry
// call.
Value SetBoundsFn(ScriptHost &host, HostCall &call)
{
    WidgetOf(call.instance)->setGeometry(int(IntArg(host, call.args[0])), int(IntArg(host, call.args[1])),
                                         int(IntArg(host, call.args[2])), int(IntArg(host, call.args[3])));
    return Value();
}
// Takes the class name from the resolved class row when there is one, otherwise from the name the
// call was made with. The first argument is the AOwner passed to the constructor.
Value CreateControlFn(ScriptHost &host, HostCall &call)
{
    const QString cls = call.cls ? call.cls->name : call.className;
    return ObjectValue(host, CreateScriptControl(host, cls, ObjectArg(call.args[0])));
}

// ---- windowed controls -----------------------------------------------------------------

Value SetFocusFn(ScriptHost &, HostCall &call)
{
    // Checks isVisible and isEnabled, which both consider ancestors, unlike the Visible and
    // Enabled getters. A hidden or disabled control raises EInvalidOperation.
    QWidget *w = WidgetOf(call.instance);
    if (!w->isVisible() || !w->isEnabled())
        raiseError(QStringLiteral("Cannot focus a disabled or invisible window"), QStringLiteral("EInvalidOperation"));
    // A window is activated as a whole. A child widget receives keyboard focus directly.
    if (w->isWindow())
        w->activateWindow();
    else
        w->setFocus(Qt::OtherFocusReason);
    return Value();
}
Value CanFocusFn(ScriptHost &, HostCall &call)
{
    QWidget *w = WidgetOf(call.instance);
    // A control with a NoFocus policy is never reported as focusable, even when visible and
    // enabled.
    return Value::fromBool(w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus);
}
Value FocusedFn(ScriptHost &, HostCall &call)
{
    QWidget *w = WidgetOf(call.instance);
    return Value::fromBool(w->hasFocus());
}

Value WinControlGet(ScriptHost &, void *instance, const QString &name)
{
    // ControlCount counts the list from ControlsOf, the same list that the Controls indexed
    // property indexes.
    QWidget *w = WidgetOf(instance);
    if (name == u"CONTROLCOUNT")
        return Value::fromInt(qsizetype(ControlsOf(w).size()));
    // Qt's winId gives a non-native widget a native window handle the first time it is called, so
    // reading Handle can change the widget.
    if (name == u"HANDLE")
        return Value::fromInt(qint64(w->winId()));
    // True for any focus policy that includes the TabFocus bit: TabFocus, StrongFocus or
    // WheelFocus.
    if (name == u"TABSTOP")
        return Value::fromBool(w->focusPolicy() & Qt::TabFocus);
    // Returns -1 until TabOrder is written. The value is only stored as a dynamic property here.
    if (name == u"TABORDER")
        return Value::fromInt(w->property("TabOrder").isValid() ? w->property("TabOrder").toInt() : -1);
    return Value::fromInt(0);
}

void WinControlSet(ScriptHost &host, void *instance, const QString &name, const Value &v)
{
    QWidget *w = WidgetOf(instance);
    // False selects ClickFocus rather than NoFocus, so the control can still be focused with the
    // mouse. True selects StrongFocus.
    if (name == u"TABSTOP")
        w->setFocusPolicy(BoolArg(host, v) ? Qt::StrongFocus : Qt::ClickFocus);
    else if (name == u"TABORDER")
        w->setProperty("TabOrder", int(IntArg(host, v)));
}

// Follows the same snapshot-then-check rule as Components, raising EListError for any index
// outside 0 to ControlCount - 1.
Value ControlsIndexed(ScriptHost &host, HostCall &call)
{
    const std::vector<QWidget *> list = ControlsOf(WidgetOf(call.instance));
    const int64_t i = IntArg(host, call.args[0]);
    if (i < 0 || i >= int64_t(list.size()))
        raiseError(QStringLiteral("List index out of bounds (%1)").arg(i), QStringLiteral("EListError"));
    return ObjectValue(host, list[size_t(i)]);
}

// ---- forms ----------------------------------------------------------------------------

Value FormGet(ScriptHost &host, void *instance, const QString &name)
{
    // A form's Caption is its window title, unlike the Caption of the other controls, which goes
    // through WidgetText.
    QWidget *w = WidgetOf(instance);
    if (name == u"CAPTION")
        return Value::fromString(w->windowTitle());
    // Starts from the form's focus widget and walks up through the parents to the nearest script
    // component. A focused inner Qt widget therefore reports the control that contains it.
    if (name == u"ACTIVECONTROL") {
        QWidget *f = w->focusWidget();
        while (f && !IsScriptComponent(f))
            f = f->parentWidget();
        // Returns nil if no focus widget exists, if no script component is found on the way up, or
        // if the walk ends at the form itself.
        return ObjectValue(host, f && f != w ? f : nullptr);
    }
    // ModalResult is a dynamic property that reads 0 until it is set.
    if (name == u"MODALRESULT")
        return Value::fromInt(w->property("ModalResult").toInt());
    // The values 0, 1 and 2 follow TWindowState's order (wsNormal, wsMinimized, wsMaximized).
    // Minimized is tested first.
    if (name == u"WINDOWSTATE")
        return Value::fromInt(w->isMinimized() ? 1 : w->isMaximized() ? 2 : 0);
    return Value::fromInt(0);
}

void FormSet(ScriptHost &host, void *instance, const QString &name, const Value &v)
{
    QWidget *w = WidgetOf(instance);
    if (name == u"CAPTION")
        w->setWindowTitle(TextArg(host, v));
    else if (name == u"ACTIVECONTROL") {
        // A nil value, or an object that is not a widget, is ignored. Otherwise the target simply
        // receives focus.
        if (auto *target = qobject_cast<QWidget *>(ObjectArg(v)))
            target->setFocus(Qt::OtherFocusReason);
    } else if (name == u"MODALRESULT")
        w->setProperty("ModalResult", int(IntArg(host, v)));
    else if (name == u"WINDOWSTATE") {
        // Any value other than 1 or 2 restores the normal state. For example, 5 behaves like
        // wsNormal.
        const int64_t s = IntArg(host, v);
        w->setWindowState(s == 1 ? Qt::WindowMinimized : s == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
    }
}

// The engine's dialog service runs the modal loop. A negative result means it refused the window,
// which is reported as EInvalidOperation. Any other result is returned to the script as the modal
// result.
Value ShowModalFn(ScriptHost &host, HostCall &call)
{
    QWidget *w = WidgetOf(call.instance);
    const int result = host.engine().dialogs().showModal(w);
    if (result < 0)
        raiseError(QStringLiteral("Cannot make a visible window modal"), QStringLiteral("EInvalidOperation"));
    return Value::fromInt(result);
}
// Close and Release both map here, so Release closes the form the same way as Close.
Value CloseFn(ScriptHost &, HostCall &call)
{
    WidgetOf(call.instance)->close();
    return Value();
}

// ---- buttons, edits, lists --------------------------------------------------------------

Value ClickFn(ScriptHost &, HostCall &call)
{
    // Buttons are clicked through Qt, which emits their signals and toggles checkable buttons.
    // Menu items are QActions and are triggered. Any other object ignores Click.
    QObject *o = ObjectOf(call.instance);
    if (auto *b = qobject_cast<QAbstractButton *>(o))
        b->click();
    else if (auto *a = qobject_cast<QAction *>(o))
        a->trigger();
    return Value();
}

// Edit and combo-box text properties all go through EditProperty, which receives the upper-case
// name unchanged.
Value EditGet(ScriptHost &host, void *instance, const QString &name)
{
    QWidget *w = WidgetOf(instance);
    return EditProperty(host, w, name);
}
void EditSet(ScriptHost &host, void *instance, const QString &name, const Value &v)
{
    SetEditProperty(host, WidgetOf(instance), name, v);
}
// EditMethod receives the method name, so this single function serves all nine TCustomEdit methods
// registered below.
Value EditMethodFn(ScriptHost &host, HostCall &call)
{
    return EditMethod(host, WidgetOf(call.instance), call.name);
}

Value CheckGet(ScriptHost &, void *instance, const QString &name)
{
    // A widget that is not a button reads 0 for any property instead of raising.
    auto *b = qobject_cast<QAbstractButton *>(WidgetOf(instance));
    if (!b)
        return Value::fromInt(0);
    if (name == u"CHECKED")
        return Value::fromBool(b->isChecked());
    if (name == u"STATE") {
        auto *c = qobject_cast<QCheckBox *>(b);
        // Grayed is tested before checked, and only a QCheckBox can report 2. Radio buttons and
        // other buttons report only 1 or 0.
        return Value::fromInt(c && c->checkState() == Qt::PartiallyChecked ? 2 : b->isChecked() ? 1 : 0);
    }
    return Value::fromInt(0);
}
void CheckSet(ScriptHost &host, void *instance, const QString &name, const Value &v)
{
    auto *b = qobject_cast<QAbstractButton *>(WidgetOf(instance));
    if (!b)
        return;
    if (name == u"CHECKED")
        b->setChecked(BoolArg(host, v));
    else if (name == u"STATE") {
        const int64_t s = IntArg(host, v);
        // State 2 on a check box switches on tristate before setting the grayed state. On any
        // other button, 2 falls to the else branch and unchecks it.
        if (auto *c = qobject_cast<QCheckBox *>(b); c && s == 2) {
            c->setTristate(true);
            c->setCheckState(Qt::PartiallyChecked);
        } else {
            // For the other values, 1 checks the button and every other value unchecks it.
            // Example: State := 3 leaves a check box unchecked.
            b->setChecked(s == 1);
        }
    }
}

Value ListGet(ScriptHost &, void *instance, const QString &name)
{
    QWidget *w = WidgetOf(instance);
    // Qt reports -1 for ItemIndex when nothing is selected. Widgets that are neither combo boxes
    // nor list widgets read 0 for both properties.
    if (name == u"ITEMINDEX") {
        if (auto *c = qobject_cast<QComboBox *>(w))
            return Value::fromInt(c->currentIndex());
        if (auto *l = qobject_cast<QListWidget *>(w))
            return Value::fromInt(l->currentRow());
    }
    if (name == u"ITEMCOUNT") {
        if (auto *c = qobject_cast<QComboBox *>(w))
            return Value::fromInt(c->count());
        if (auto *l = qobject_cast<QListWidget *>(w))
            return Value::fromInt(l->count());
    }
    return Value::fromInt(0);
}
void ListSet(ScriptHost &host, void *instance, const QString &name, const Value &v)
{
    QWidget *w = WidgetOf(instance);
    // Only combo boxes and list widgets respond. The index is passed to Qt as is, and other
    // widgets ignore the write.
    if (name == u"ITEMINDEX") {
        if (auto *c = qobject_cast<QComboBox *>(w))
            c->setCurrentIndex(int(IntArg(host, v)));
        else if (auto *l = qobject_cast<QListWidget *>(w))
            l->setCurrentRow(int(IntArg(host, v)));
    }
}
// One function serves both reading and writing Items. A call name ending in ".SET" marks a write,
// whose new text is the second argument.
Value ListItemsIndexed(ScriptHost &host, HostCall &call)
{
    QWidget *w = WidgetOf(call.instance);
    const int i = int(IntArg(host, call.args[0]));
    const bool set = call.name.endsWith(QLatin1String(".SET"));
    // The index is checked against the count of whichever widget matched, raising
    // EStringListError. With two items, Items[2] fails with "(2)".
    auto check = [&](int count) {
        if (i < 0 || i >= count)
            raiseError(QStringLiteral("List index out of bounds (%1)").arg(i), QStringLiteral("EStringListError"));
    };
    if (auto *c = qobject_cast<QComboBox *>(w)) {
        check(c->count());
        if (set)
            c->setItemText(i, TextArg(host, call.args[1]));
        return set ? Value() : Value::fromString(c->itemText(i));
    }
    if (auto *l = qobject_cast<QListWidget *>(w)) {
        check(l->count());
        if (set)
            l->item(i)->setText(TextArg(host, call.args[1]));
        return set ? Value() : Value::fromString(l->item(i)->text());
    }
    // A widget that is neither a combo box nor a list widget yields an empty value for both reads
    // and writes.
    return Value();
}
// Returns the index of the new item, which is the count after adding minus 1. Adding to a list of
// three items returns 3. Other widgets return -1.
Value ListAddItemFn(ScriptHost &host, HostCall &call)
{
    QWidget *w = WidgetOf(call.instance);
    const QString text = TextArg(host, call.args[0]);
    if (auto *c = qobject_cast<QComboBox *>(w)) {
        c->addItem(text);
        return Value::fromInt(c->count() - 1);
    }
    if (auto *l = qobject_cast<QListWidget *>(w)) {
        l->addItem(text);
        return Value::fromInt(l->count() - 1);
    }
    return Value::fromInt(-1);
}
// Removes every item from a combo box or list widget. Other widgets are left unchanged.
Value ListClearFn(ScriptHost &, HostCall &call)
{
    QWidget *w = WidgetOf(call.instance);
    if (auto *c = qobject_cast<QComboBox *>(w))
        c->clear();
    else if (auto *l = qobject_cast<QListWidget *>(w))
        l->clear();
    return Value();
}

// ---- fonts ----------------------------------------------------------------------------

Value FontGet(ScriptHost &host, void *instance, const QString &name) { return FontProperty(host, instance, name); }
// Font properties and Assign are handed to the shared font helpers unchanged. The instance here is
// the TFont object that the Font property returns.
void FontSet(ScriptHost &host, void *instance, const QString &name, const Value &v) { SetFontProperty(host, instance, name, v); }
Value FontAssignFn(ScriptHost &host, HostCall &call)
{
    AssignFont(host, call.instance, call.args[0]);
    return Value();
}

// ---- menus ----------------------------------------------------------------------------

Value MenuGet(ScriptHost &host, void *instance, const QString &name)
{
    // Accepts either a QAction or a QMenu, whose menuAction stands for it. A submenu therefore
    // answers the same properties as a plain item. Any other object reads 0.
    QObject *o = ObjectOf(instance);
    QAction *a = qobject_cast<QAction *>(o);
    if (!a)
        if (auto *m = qobject_cast<QMenu *>(o))
            a = m->menuAction();
    if (!a)
        return Value::fromInt(0);
    if (name == u"CAPTION")
        return Value::fromString(a->text());
    if (name == u"ENABLED")
        return Value::fromBool(a->isEnabled());
    if (name == u"VISIBLE")
        return Value::fromBool(a->isVisible());
    if (name == u"CHECKED")
        return Value::fromBool(a->isChecked());
    // A menu item's Hint is the action's status tip, not its tool tip.
    if (name == u"HINT")
        return Value::fromString(a->statusTip());
    // Count is the number of actions in the item's submenu, or 0 for an item without one.
    if (name == u"COUNT")
        return Value::fromInt(a->menu() ? a->menu()->actions().size() : 0);
    (void)host;
    return Value::fromInt(0);
}
void MenuSet(ScriptHost &host, void *instance, const QString &name, const Value &v)
{
    QObject *o = ObjectOf(instance);
    // Resolves the instance to a QAction in the same way as MenuGet, and ignores the write if none
    // is found.
    QAction *a = qobject_cast<QAction *>(o);
    if (!a)
        if (auto *m = qobject_cast<QMenu *>(o))
            a = m->menuAction();
    if (!a)
        return;
    if (name == u"CAPTION")
        a->setText(TextArg(host, v));
    else if (name == u"ENABLED")
        a->setEnabled(BoolArg(host, v));
    else if (name == u"VISIBLE")
        a->setVisible(BoolArg(host, v));
    else if (name == u"CHECKED") {
        // Qt ignores setChecked on an action that is not checkable, so the action is made
        // checkable first.
        a->setCheckable(true);
        a->setChecked(BoolArg(host, v));
    } else if (name == u"HINT")
        a->setStatusTip(TextArg(host, v));
}
Value MenuItemsIndexed(ScriptHost &host, HostCall &call)
{
    // An item with a submenu lists that menu's actions. A widget, such as a QMenu or a menu bar,
    // lists its own actions. A plain item has an empty list, so every index raises EMenuError.
    QObject *o = ObjectOf(call.instance);
    QList<QAction *> actions;
    if (auto *a = qobject_cast<QAction *>(o); a && a->menu())
        actions = a->menu()->actions();
    else if (auto *w = qobject_cast<QWidget *>(o))
        actions = w->actions();
    const int64_t i = IntArg(host, call.args[0]);
    if (i < 0 || i >= actions.size())
        raiseError(QStringLiteral("List index out of bounds (%1)").arg(i), QStringLiteral("EMenuError"));
    QAction *item = actions[i];
    // An item that opens a submenu is returned as its QMenu, which MenuGet and MenuSet also
    // accept.
    return ObjectValue(host, item->menu() ? static_cast<QObject *>(item->menu()) : item);
}

// ---- rows -----------------------------------------------------------------------------

const EnumRow kEnums[] = {
    {"TAlign", "alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom"},
    {"TAnchorKind", "akLeft, akTop, akRight, akBottom"},
    {"TFontStyle", "fsBold, fsItalic, fsUnderline, fsStrikeOut"},
    {"TBorderIcon", "biSystemMenu, biMinimize, biMaximize, biHelp"},
    {"TWindowState", "wsNormal, wsMinimized, wsMaximized"},
    {"TPosition", "poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter, "
                  "poMainFormCenter, poOwnerFormCenter"},
    {"TFormBorderStyle", "bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin"},
    {"TAlignment", "taLeftJustify, taRightJustify, taCenter"},
    {"TEditCharCase", "ecNormal, ecUpperCase, ecLowerCase"},
    {"TScrollStyle", "ssNone, ssHorizontal, ssVertical, ssBoth"},
    {"TCloseAction", "caNone, caHide, caFree, caMinimize"},
    {"TMouseButton", "mbLeft, mbRight, mbMiddle"},
    {"TCheckBoxState", "cbUnchecked, cbChecked, cbGrayed"},
};

// The set types are built over enumerations listed in kEnums, and TCursor and TModalResult are
// plain Integer aliases.
const TypeRow kTypes[] = {
    {"TAnchors", "set of TAnchorKind"},
    {"TFontStyles", "set of TFontStyle"},
    {"TBorderIcons", "set of TBorderIcon"},
    {"TCursor", "Integer"},
    {"TModalResult", "Integer"},
};

// Cursor codes and the system colours beside the standard library's plain colours.
const ConstRow kConstants[] = {
    {"crDefault", "Integer", 0},      {"crNone", "Integer", -1},        {"crArrow", "Integer", -2},
    {"crCross", "Integer", -3},       {"crIBeam", "Integer", -4},       {"crSize", "Integer", -22},
    {"crSizeNESW", "Integer", -6},    {"crSizeNS", "Integer", -7},      {"crSizeNWSE", "Integer", -8},
    {"crSizeWE", "Integer", -9},      {"crUpArrow", "Integer", -10},    {"crHourGlass", "Integer", -11},
    {"crDrag", "Integer", -12},       {"crNoDrop", "Integer", -13},     {"crHSplit", "Integer", -14},
    {"crVSplit", "Integer", -15},     {"crMultiDrag", "Integer", -16},  {"crSQLWait", "Integer", -17},
    {"crNo", "Integer", -18},         {"crAppStart", "Integer", -19},   {"crHelp", "Integer", -20},
    {"crHandPoint", "Integer", -21},  {"crSizeAll", "Integer", -22},
    {"clNone", "Integer", 0x1FFFFFFF},        {"clDefault", "Integer", 0x20000000},
    {"clScrollBar", "Integer", -16777216},    {"clBackground", "Integer", -16777215},
    {"clActiveCaption", "Integer", -16777214}, {"clInactiveCaption", "Integer", -16777213},
    {"clMenu", "Integer", -16777212},         {"clWindow", "Integer", -16777211},
    {"clWindowFrame", "Integer", -16777210},  {"clMenuText", "Integer", -16777209},
    {"clWindowText", "Integer", -16777208},   {"clCaptionText", "Integer", -16777207},
    {"clActiveBorder", "Integer", -16777206}, {"clInactiveBorder", "Integer", -16777205},
    {"clAppWorkSpace", "Integer", -16777204}, {"clHighlight", "Integer", -16777203},
    {"clHighlightText", "Integer", -16777202}, {"clBtnFace", "Integer", -16777201},
    {"clBtnShadow", "Integer", -16777200},    {"clGrayText", "Integer", -16777199},
    {"clBtnText", "Integer", -16777198},      {"clInactiveCaptionText", "Integer", -16777197},
    {"clBtnHighlight", "Integer", -16777196}, {"cl3DDkShadow", "Integer", -16777195},
    {"cl3DLight", "Integer", -16777194},      {"clInfoText", "Integer", -16777193},
    {"clInfoBk", "Integer", -16777192},       {"clHotLight", "Integer", -16777190},
    {"clMoneyGreen", "Integer", 0xC0DCC0},    {"clSkyBlue", "Integer", 0xF0CAA6},
    {"clCream", "Integer", 0xF0FBFF},         {"clMedGray", "Integer", 0xA4A0A0},
    {"clLtGray", "Integer", 0xC0C0C0},        {"clDkGray", "Integer", 0x808080},
    {"mrClose", "Integer", 11},
};

// Each row gives a class and its parent. Every parent except TPersistent appears in an earlier
// row.
const ClassRow kClasses[] = {
    {"TComponent", "TPersistent"},
    {"TControl", "TComponent"},
    {"TWinControl", "TControl"},
    {"TGraphicControl", "TControl"},
    {"TCustomControl", "TWinControl"},
    {"TScrollingWinControl", "TWinControl"},
    {"TCustomForm", "TScrollingWinControl"},
    {"TForm", "TCustomForm"},
    {"TButtonControl", "TWinControl"},
    {"TButton", "TButtonControl"},
    {"TCustomLabel", "TGraphicControl"},
    {"TLabel", "TCustomLabel"},
    {"TCustomEdit", "TWinControl"},
    {"TEdit", "TCustomEdit"},
    {"TCustomMaskEdit", "TCustomEdit"},
    {"TMaskEdit", "TCustomMaskEdit"},
    {"TButtonedEdit", "TCustomEdit"},
    {"TCustomMemo", "TCustomEdit"},
    {"TMemo", "TCustomMemo"},
    {"TCheckBox", "TButtonControl"},
    {"TRadioButton", "TButtonControl"},
    {"TCustomComboBox", "TWinControl"},
    {"TComboBox", "TCustomComboBox"},
    {"TCustomListBox", "TWinControl"},
    {"TListBox", "TCustomListBox"},
    {"TCustomPanel", "TCustomControl"},
    {"TPanel", "TCustomPanel"},
    {"TCustomGroupBox", "TCustomControl"},
    {"TGroupBox", "TCustomGroupBox"},
    {"TImage", "TGraphicControl"},
    {"TPageControl", "TWinControl"},
    {"TTabSheet", "TWinControl"},
    {"TDateTimePicker", "TWinControl"},
    {"TMonthCalendar", "TWinControl"},
    {"TFont", "TPersistent"},
    {"TMenuItem", "TComponent"},
    {"TMenu", "TComponent"},
    {"TMainMenu", "TMenu"},
    {"TPopupMenu", "TMenu"},
};

// Several rows share one function. Refresh and Update map to RepaintFn, Release to CloseFn, and
// Click to ClickFn on four classes. The edit methods map to EditMethodFn, which tells them apart
// by name.
const MethodRow kMethods[] = {
    {"TComponent", "function FindComponent(const AName: String): TComponent", FindComponentFn},
    {"TComponent", "procedure Free", FreeFn},
    {"TControl", "constructor Create(AOwner: TComponent)", CreateControlFn},
    {"TControl", "procedure Show", ShowFn},
    {"TControl", "procedure Hide", HideFn},
    {"TControl", "procedure Repaint", RepaintFn},
    {"TControl", "procedure Refresh", RepaintFn},
    {"TControl", "procedure Update", RepaintFn},
    {"TControl", "procedure Invalidate", InvalidateFn},
    {"TControl", "procedure BringToFront", BringToFrontFn},
    {"TControl", "procedure SendToBack", SendToBackFn},
    {"TControl", "procedure SetBounds(ALeft, ATop, AWidth, AHeight: Integer)", SetBoundsFn},
    {"TWinControl", "procedure SetFocus", SetFocusFn},
    {"TWinControl", "function CanFocus: Boolean", CanFocusFn},
    {"TWinControl", "function Focused: Boolean", FocusedFn},
    {"TCustomForm", "function ShowModal: Integer", ShowModalFn},
    {"TCustomForm", "procedure Close", CloseFn},
    {"TCustomForm", "procedure Release", CloseFn},
    {"TButton", "procedure Click", ClickFn},
    {"TCheckBox", "procedure Click", ClickFn},
    {"TRadioButton", "procedure Click", ClickFn},
    {"TCustomEdit", "procedure Clear", EditMethodFn},
    {"TCustomEdit", "procedure SelectAll", EditMethodFn},
    {"TCustomEdit", "procedure CopyToClipboard", EditMethodFn},
    {"TCustomEdit", "procedure CutToClipboard", EditMethodFn},
    {"TCustomEdit", "procedure PasteFromClipboard", EditMethodFn},
    {"TCustomEdit", "procedure ClearSelection", EditMethodFn},
    {"TCustomEdit", "procedure Undo", EditMethodFn},
    {"TCustomEdit", "function GetTextLen: Integer", EditMethodFn},
    {"TCustomComboBox", "function AddItem(const S: String): Integer", ListAddItemFn},
    {"TCustomComboBox", "procedure Clear", ListClearFn},
    {"TCustomListBox", "function AddItem(const S: String): Integer", ListAddItemFn},
    {"TCustomListBox", "procedure Clear", ListClearFn},
    {"TFont", "procedure Assign(Source: TPersistent)", FontAssignFn},
    {"TMenuItem", "procedure Click", ClickFn},
};

// A row with a null setter is read-only; Font, for example, can only be read, and its fields
// change through the returned TFont. Form Caption uses FormGet (window title), while the other
// controls' Caption uses ControlGet.
const PropertyRow kProperties[] = {
    {"TComponent", "Name", "String", ComponentGet, ComponentSet},
    {"TComponent", "Tag", "Integer", ComponentGet, ComponentSet},
    {"TComponent", "Owner", "TComponent", ComponentGet, nullptr},
    {"TComponent", "ComponentCount", "Integer", ComponentGet, nullptr},
    {"TControl", "Left", "Integer", ControlGet, ControlSet},
    {"TControl", "Top", "Integer", ControlGet, ControlSet},
    {"TControl", "Width", "Integer", ControlGet, ControlSet},
    {"TControl", "Height", "Integer", ControlGet, ControlSet},
    {"TControl", "ClientWidth", "Integer", ControlGet, ControlSet},
    {"TControl", "ClientHeight", "Integer", ControlGet, ControlSet},
    {"TControl", "Align", "TAlign", ControlGet, ControlSet},
    {"TControl", "Anchors", "TAnchors", ControlGet, ControlSet},
    {"TControl", "Visible", "Boolean", ControlGet, ControlSet},
    {"TControl", "Enabled", "Boolean", ControlGet, ControlSet},
    {"TControl", "Hint", "String", ControlGet, ControlSet},
    {"TControl", "ShowHint", "Boolean", ControlGet, ControlSet},
    {"TControl", "Parent", "TWinControl", ControlGet, ControlSet},
    {"TControl", "Font", "TFont", ControlGet, nullptr},
    {"TControl", "Color", "TColor", ControlGet, ControlSet},
    {"TControl", "Cursor", "TCursor", ControlGet, ControlSet},
    {"TWinControl", "ControlCount", "Integer", WinControlGet, nullptr},
    {"TWinControl", "Handle", "Integer", WinControlGet, nullptr},
    {"TWinControl", "TabStop", "Boolean", WinControlGet, WinControlSet},
    {"TWinControl", "TabOrder", "Integer", WinControlGet, WinControlSet},
    {"TCustomForm", "Caption", "String", FormGet, FormSet},
    {"TCustomForm", "ActiveControl", "TWinControl", FormGet, FormSet},
    {"TCustomForm", "ModalResult", "Integer", FormGet, FormSet},
    {"TCustomForm", "WindowState", "TWindowState", FormGet, FormSet},
    {"TButton", "Caption", "String", ControlGet, ControlSet},
    {"TLabel", "Caption", "String", ControlGet, ControlSet},
    {"TCustomEdit", "Text", "String", EditGet, EditSet},
    {"TCustomEdit", "ReadOnly", "Boolean", EditGet, EditSet},
    {"TCustomEdit", "MaxLength", "Integer", EditGet, EditSet},
    {"TCustomEdit", "SelStart", "Integer", EditGet, EditSet},
    {"TCustomEdit", "SelLength", "Integer", EditGet, EditSet},
    {"TCustomEdit", "SelText", "String", EditGet, EditSet},
    {"TCustomMaskEdit", "EditMask", "String", EditGet, EditSet},
    {"TCheckBox", "Caption", "String", ControlGet, ControlSet},
    {"TCheckBox", "Checked", "Boolean", CheckGet, CheckSet},
    {"TCheckBox", "State", "Integer", CheckGet, CheckSet},
    {"TRadioButton", "Caption", "String", ControlGet, ControlSet},
    {"TRadioButton", "Checked", "Boolean", CheckGet, CheckSet},
    {"TCustomComboBox", "Text", "String", EditGet, EditSet},
    {"TCustomComboBox", "ItemIndex", "Integer", ListGet, ListSet},
    {"TCustomListBox", "ItemIndex", "Integer", ListGet, ListSet},
    {"TPanel", "Caption", "String", ControlGet, ControlSet},
    {"TGroupBox", "Caption", "String", ControlGet, ControlSet},
    {"TTabSheet", "Caption", "String", ControlGet, ControlSet},
    {"TFont", "Name", "String", FontGet, FontSet},
    {"TFont", "Size", "Integer", FontGet, FontSet},
    {"TFont", "Height", "Integer", FontGet, FontSet},
    {"TFont", "Color", "TColor", FontGet, FontSet},
    {"TFont", "Style", "TFontStyles", FontGet, FontSet},
    {"TMenuItem", "Caption", "String", MenuGet, MenuSet},
    {"TMenuItem", "Enabled", "Boolean", MenuGet, MenuSet},
    {"TMenuItem", "Visible", "Boolean", MenuGet, MenuSet},
    {"TMenuItem", "Checked", "Boolean", MenuGet, MenuSet},
    {"TMenuItem", "Hint", "String", MenuGet, MenuSet},
    {"TMenuItem", "Count", "Integer", MenuGet, nullptr},
};

// Combo-box and list-box Items hold strings and go through ListItemsIndexed, which decides between
// read and write from the call name. The other rows return objects.
const IndexedPropertyRow kIndexed[] = {
    {"TComponent", "Components", "Integer", "TComponent", ComponentsIndexed, true, false},
    {"TWinControl", "Controls", "Integer", "TControl", ControlsIndexed, true, false},
    {"TCustomComboBox", "Items", "Integer", "String", ListItemsIndexed, false, false},
    {"TCustomListBox", "Items", "Integer", "String", ListItemsIndexed, false, false},
    {"TMenuItem", "Items", "Integer", "TMenuItem", MenuItemsIndexed, true, true},
    {"TMenu", "Items", "Integer", "TMenuItem", MenuItemsIndexed, true, true},
};

} // namespace

// Bundles every table in this file into the group named "standard classes", which the script host
// registers as one unit.
const Group kStandardClassesGroup{
    .name = "standard classes",
    .enums = kEnums,
    .types = kTypes,
    .constants = kConstants,
    .classes = kClasses,
    .methods = kMethods,
    .properties = kProperties,
    .indexedProperties = kIndexed,
};

} // namespace quorix::script
