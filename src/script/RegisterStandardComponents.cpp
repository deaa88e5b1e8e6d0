// Registration group: the standard components a script creates or reaches that are no forms.xml
// control: timers, the application object, the file dialogs, tree views with their nodes.
#include "script/Groups.h"
#include "script/ObjectModel.h"
#include "script/ScriptHost.h"
#include "script/StandardObjects.h"

#include "core/Dialogs.h"
#include "core/Engine.h"
#include "forms/TAForm.h"

#include <QApplication>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QSet>
#include <QTimer>
#include <QTreeWidget>

namespace quorix::script {

namespace {

using pascal::raiseError;

// ---- timers ---------------------------------------------------------------------------------

QTimer *TimerOf(void *instance)
{
    // qobject_cast gives null when the object is not a QTimer, so a script that passes another
    // component gets an EInvalidCast script error and not a crash; every timer getter and setter
    // resolves its instance here.
    auto *t = qobject_cast<QTimer *>(ObjectOf(instance));
    if (!t)
        raiseError(QStringLiteral("The object is no timer"), QStringLiteral("EInvalidCast"));
    return t;
}

// A timer runs its OnTimer procedure every Interval milliseconds while Enabled.
Value TimerCreateFn(ScriptHost &host, HostCall &call)
{
    // The timer is created without a Qt parent and handed to AdoptScriptObject with the AOwner
    // argument.
    auto *timer = new QTimer;
    timer->setObjectName(QString());
    // With the default interval of 1000 and the start below, a new timer is already enabled and
    // first fires one second after Create, unless the script changes Interval or Enabled first.
    timer->setInterval(1000);
    AdoptScriptObject(host, timer, ObjectArg(call.args[0]));
    ScriptHost *h = &host;
    // The timer itself is the connection's context, so the connection ends with the timer. The
    // handler is looked up again on each tick, so assigning or clearing OnTimer later takes effect
    // on the next timeout without reconnecting.
    QObject::connect(timer, &QTimer::timeout, timer, [h, timer] {
        const Value proc = h->events().procedure(timer, QStringLiteral("ONTIMER"));
        // With no procedure assigned, a tick does nothing and the timer keeps running.
        if (proc.type != pascal::VType::Proc)
            return;
        // The timer is passed as Sender, matching the TNotifyEvent signature in the event row.
        std::vector<Value> args{ObjectValue(*h, timer)};
        h->CallProc(proc, args, timer);
    });
    timer->start();
    return ObjectValue(host, timer);
}

// One getter serves both timer property rows; a name it does not know reads as 0.
Value TimerGet(ScriptHost &, void *instance, const QString &name)
{
    QTimer *t = TimerOf(instance);
    // Enabled reports whether the timer is actually running, so a timer stopped by an interval of
    // 0 reads False.
    if (name == u"ENABLED")
        return Value::fromBool(t->isActive());
    if (name == u"INTERVAL")
        return Value::fromInt(t->interval());
    return Value::fromInt(0);
}
void TimerSet(ScriptHost &host, void *instance, const QString &name, const Value &v)
{
    QTimer *t = TimerOf(instance);
    if (name == u"ENABLED") {
        // QTimer::start on a running timer restarts it, so setting Enabled to True again begins a
        // full new interval.
        if (BoolArg(host, v))
            t->start();
        else
            t->stop();
    } else if (name == u"INTERVAL") {
        // A negative interval raises ERangeError before anything changes on the timer.
        const int64_t ms = IntArg(host, v);
        if (ms < 0)
            raiseError(QStringLiteral("Invalid timer interval %1").arg(ms), QStringLiteral("ERangeError"));
        t->setInterval(int(ms));
        // An interval of 0 stops the timer, as on the platform.
        if (ms == 0)
            t->stop();
    }
}

// ---- the application ------------------------------------------------------------------------

Value ApplicationGet(ScriptHost &host, void *instance, const QString &name)
{
    // The instance is the object returned by ApplicationInstance, that is, the QCoreApplication.
    QObject *app = ObjectOf(instance);
    if (name == u"TITLE")
        return Value::fromString(QGuiApplication::applicationDisplayName());
    if (name == u"EXENAME")
        return Value::fromString(host.engine().ProjectFolder + host.engine().ExecutableName);
    // HintPause and HintHidePause are only kept as dynamic properties on the application object;
    // until a script sets them they read as 500 and 2500.
    if (name == u"HINTPAUSE")
        return Value::fromInt(app->property("HintPause").isValid() ? app->property("HintPause").toInt() : 500);
    if (name == u"HINTHIDEPAUSE")
        return Value::fromInt(app->property("HintHidePause").isValid() ? app->property("HintHidePause").toInt() : 2500);
    if (name == u"MAINFORM")
        return ObjectValue(host, host.mainWindow());
    return Value::fromInt(0);
}
// ExeName and MainForm have no setter in the property rows, and any name not handled here is
// ignored.
void ApplicationSet(ScriptHost &host, void *instance, const QString &name, const Value &v)
{
    QObject *app = ObjectOf(instance);
    if (name == u"TITLE")
        QGuiApplication::setApplicationDisplayName(TextArg(host, v));
    else if (name == u"HINTPAUSE")
        app->setProperty("HintPause", int(IntArg(host, v)));
    else if (name == u"HINTHIDEPAUSE")
        app->setProperty("HintHidePause", int(IntArg(host, v)));
}

Value ProcessMessagesFn(ScriptHost &, HostCall &)
{
    // Pending events run inside this call, including timer ticks and a close queued by Terminate,
    // so script event procedures can run re-entrantly before ProcessMessages returns.
    QCoreApplication::processEvents();
    return Value();
}

// Ends the application the way closing the main window does (its close handler, the saved
// layouts), once the script returns.
Value TerminateFn(ScriptHost &host, HostCall &)
{
    // The close is queued with a zero delay so it runs after the current script call returns; with
    // the main window as receiver, the queued call is dropped if that window is gone first. With
    // no main window, nothing happens.
    if (TAForm *main = host.mainWindow())
        QTimer::singleShot(0, main, &QWidget::close);
    return Value();
}

// Application.MessageBox(Text, Caption, Flags): the MB_ flags choose buttons and icon; the
// answer is the IDxxx value of the button pressed.
Value MessageBoxFn(ScriptHost &host, HostCall &call)
{
    // Flags defaults to 0 in the method row, which gives a plain OK box with no icon.
    const int64_t flags = IntArg(host, call.args[2]);
    MessageRequest box;
    box.owner = host.mainWindow();
    box.text = TextArg(host, call.args[0]);
    box.caption = TextArg(host, call.args[1]);
    // Indexed by the low four bits of Flags, in the order 0 to 5.
    static const int buttons[] = {ButtonOk, ButtonOk | ButtonCancel, ButtonAbort | ButtonRetry | ButtonIgnore,
                                  ButtonYes | ButtonNo | ButtonCancel, ButtonYes | ButtonNo, ButtonRetry | ButtonCancel};
    // Example: Flags 0x24 gives kind 4, Yes and No, and icon nibble 0x20, Question. Kinds 6 to 15
    // fall back to OK alone.
    const int64_t kind = flags & 0x0F;
    box.buttons = kind < 6 ? buttons[kind] : ButtonOk;
    // Any icon nibble other than 0x10 to 0x40, for example 0x50, gives no icon.
    switch (flags & 0xF0) {
    case 0x10: box.icon = MessageIcon::Error; break;
    case 0x20: box.icon = MessageIcon::Question; break;
    case 0x30: box.icon = MessageIcon::Warning; break;
    case 0x40: box.icon = MessageIcon::Information; break;
    default: box.icon = MessageIcon::None; break;
    }
    // The pressed button is mapped to 1 to 7; any other answer from the dialogs returns 0.
    switch (host.engine().dialogs().messageBox(box)) {
    case ButtonOk: return Value::fromInt(1);
    case ButtonCancel: return Value::fromInt(2);
    case ButtonAbort: return Value::fromInt(3);
    case ButtonRetry: return Value::fromInt(4);
    case ButtonIgnore: return Value::fromInt(5);
    case ButtonYes: return Value::fromInt(6);
    case ButtonNo: return Value::fromInt(7);
    default: return Value::fromInt(0);
    }
}

// Getter for the global Application object registered in the object rows.
QObject *ApplicationInstance(ScriptHost &) { return QCoreApplication::instance(); }

// ---- file dialogs ---------------------------------------------------------------------------

// A file dialog is a plain component holding its settings; Execute asks the dialogs of the
// engine (the platform's file dialog).
Value DialogCreateFn(ScriptHost &host, HostCall &call)
{
    // The dialog is a bare QObject whose settings live in dynamic properties.
    auto *dialog = new QObject;
    // TSaveDialog has no constructor row of its own and reaches this one by inheriting from
    // TOpenDialog. The save-or-open choice is therefore fixed here from the class being
    // constructed, compared case-insensitively.
    dialog->setProperty("quorixSaveDialog", call.cls && call.cls->name.compare(QLatin1String("TSaveDialog"), Qt::CaseInsensitive) == 0);
    AdoptScriptObject(host, dialog, ObjectArg(call.args[0]));
    // When no class comes with the call, the object is typed as TOpenDialog and the save flag
    // stays false.
    const pascal::ClassInfo *cls = call.cls ? call.cls : host.script().findClass(QStringLiteral("TOpenDialog"));
    return Value::fromObject(InstanceOf(dialog), cls);
}

// The same property key is used by the getter, the setter and Execute, so all three must stay in
// step. Names without a key, such as Files, return nullptr.
const char *DialogKey(const QString &name)
{
    if (name == u"FILENAME")
        return "FileName";
    if (name == u"FILTER")
        return "Filter";
    if (name == u"INITIALDIR")
        return "InitialDir";
    if (name == u"TITLE")
        return "Title";
    if (name == u"DEFAULTEXT")
        return "DefaultExt";
    return nullptr;
}

Value DialogGet(ScriptHost &host, void *instance, const QString &name)
{
    QObject *d = ObjectOf(instance);
    // Files is built from FileName on each read: a one-element list, or an empty list when no file
    // is set.
    if (name == u"FILES") {
        const QString file = d->property("FileName").toString();
        return host.script().newStringList(file.isEmpty() ? QStringList() : QStringList{file});
    }
    // An unset property converts to an empty string.
    if (const char *key = DialogKey(name))
        return Value::fromString(d->property(key).toString());
    return Value::fromInt(0);
}
void DialogSet(ScriptHost &host, void *instance, const QString &name, const Value &v)
{
    // Names without a key are ignored; Files has no setter row.
    if (const char *key = DialogKey(name))
        ObjectOf(instance)->setProperty(key, TextArg(host, v));
}

Value DialogExecuteFn(ScriptHost &host, HostCall &call)
{
    // The settings are read at the moment Execute is called, so changes made just before the call
    // count.
    QObject *d = ObjectOf(call.instance);
    Dialogs &dialogs = host.engine().dialogs();
    const QString title = d->property("Title").toString();
    const QString folder = d->property("InitialDir").toString();
    const QString filter = d->property("Filter").toString();
    QString chosen;
    if (d->property("quorixSaveDialog").toBool()) {
        // Only the save dialog is offered the current FileName as a suggested name.
        chosen = dialogs.saveFileName(host.mainWindow(), title, folder, filter, d->property("FileName").toString());
        const QString ext = d->property("DefaultExt").toString();
        // DefaultExt is added only when the chosen name has no suffix. Example: DefaultExt "txt"
        // or ".txt" turns "/tmp/report" into "/tmp/report.txt", while "/tmp/report.csv" stays
        // unchanged.
        if (!chosen.isEmpty() && !ext.isEmpty() && QFileInfo(chosen).suffix().isEmpty())
            chosen += (ext.startsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".")) + ext;
    } else {
        chosen = dialogs.openFileName(host.mainWindow(), title, folder, filter);
    }
    // An empty answer counts as a cancel, and FileName keeps its earlier value.
    if (chosen.isEmpty())
        return Value::fromBool(false);
    d->setProperty("FileName", chosen);
    return Value::fromBool(true);
}

// ---- tree views -----------------------------------------------------------------------------

QTreeWidget *TreeOf(void *instance)
{
    // Node and Items instances resolve here to their tree as well, because NodeOf and the Items
    // handlers call this on their own instance.
    auto *t = qobject_cast<QTreeWidget *>(ObjectOf(instance));
    if (!t)
        raiseError(QStringLiteral("The object is no tree view"), QStringLiteral("EInvalidCast"));
    return t;
}

// The items scripts made, per tree: a node reference is checked against them before use, so a
// deleted node is a script error and never a dangling pointer.
QHash<const QObject *, QSet<const QTreeWidgetItem *>> &LiveItems()
{
    // A function-local static, created on first use and keyed by tree. TreeCreateFn adds an entry
    // and the tree's destroyed signal removes it. A tree without an entry looks up as an empty
    // set, so every node reference into it fails.
    static QHash<const QObject *, QSet<const QTreeWidgetItem *>> items;
    return items;
}

// Must run before the item is deleted, because it walks the item's children. It uses an explicit
// stack rather than recursion, and operator[] creates the tree's entry if it is missing.
void Forget(QTreeWidget *tree, QTreeWidgetItem *item)
{
    QSet<const QTreeWidgetItem *> &live = LiveItems()[tree];
    std::vector<QTreeWidgetItem *> stack{item};
    while (!stack.empty()) {
        QTreeWidgetItem *i = stack.back();
        stack.pop_back();
        live.remove(i);
        for (int c = 0; c < i->childCount(); ++c)
            stack.push_back(i->child(c));
    }
}

// The reference key is the item pointer; it is compared against the live set before any
// dereference. treeOut is optional and receives the owning tree.
QTreeWidgetItem *NodeOf(void *instance, QTreeWidget **treeOut = nullptr)
{
    QTreeWidget *tree = TreeOf(instance);
    // The key is stored as const void*, so the const is cast away to recover the item.
    auto *item = static_cast<QTreeWidgetItem *>(const_cast<void *>(RefOf(instance).key));
    if (!LiveItems().value(tree).contains(item))
        raiseError(QStringLiteral("The tree node has been deleted"), QStringLiteral("EAccessViolation"));
    if (treeOut)
        *treeOut = tree;
    return item;
}

// A null item becomes nil, which is how GetFirstChild, Parent, GetNextSibling and the others
// report that there is no node.
Value NodeValue(ScriptHost &host, QTreeWidget *tree, QTreeWidgetItem *item)
{
    if (!item)
        return Value::nil();
    return Value::fromObject(PartInstance(tree, PartTreeNode, item, 0, 0), host.script().findClass(QStringLiteral("TTreeNode")));
}

// A non-object or nil value means no node: Add and AddChild then work at top level, and Selected
// := nil clears the current item. A node of another tree raises here, and a deleted node of this
// tree raises in NodeOf.
QTreeWidgetItem *NodeArg(QTreeWidget *tree, const Value &v)
{
    if (v.type != pascal::VType::Object || !v.obj.ptr)
        return nullptr;
    if (!IsObjectRef(v.obj.ptr) || RefOf(v.obj.ptr).part != PartTreeNode || LiveObjectOf(v.obj.ptr) != tree)
        raiseError(QStringLiteral("The node belongs to no node of this tree"), QStringLiteral("EInvalidOperation"));
    return NodeOf(v.obj.ptr);
}

Value TreeCreateFn(ScriptHost &host, HostCall &call)
{
    // The tree widget is parented to the holder that ScriptControlHolder gives for the owner, and
    // starts at 121 by 97 pixels.
    QObject *owner = ObjectArg(call.args[0]);
    auto *tree = new QTreeWidget(ScriptControlHolder(host, owner));
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->resize(121, 97);
    AdoptScriptObject(host, tree, owner);
    LiveItems().insert(tree, {});
    // The lambda has no context object; it uses the captured pointer only as a hash key and never
    // dereferences it.
    QObject::connect(tree, &QObject::destroyed, [tree] { LiveItems().remove(tree); });
    // OnExpanding may forbid the expansion: the node folds back.
    ScriptHost *h = &host;
    // itemExpanded fires after the node has opened, so a refusal folds the node back rather than
    // preventing the expansion. The third argument, AllowExpansion, starts True and is read back
    // after the call, so the handler changes it through its var parameter.
    QObject::connect(tree, &QTreeWidget::itemExpanded, tree, [h, tree](QTreeWidgetItem *item) {
        const Value proc = h->events().procedure(tree, QStringLiteral("ONEXPANDING"));
        if (proc.type != pascal::VType::Proc)
            return;
        std::vector<Value> args{ObjectValue(*h, tree), NodeValue(*h, tree, item), Value::fromBool(true)};
        // The result is honoured only when the call reports Done.
        if (h->CallProc(proc, args, tree) == CallOutcome::Done && args.size() > 2
            && !pascal::variant::toBool(args[2], h->script().formatSettings())) {
            // Signals are blocked so that folding the node back emits nothing from the tree.
            const QSignalBlocker block(tree);
            item->setExpanded(false);
        }
    });
    return ObjectValue(host, tree);
}

Value TreeGet(ScriptHost &host, void *instance, const QString &name)
{
    QTreeWidget *tree = TreeOf(instance);
    // Items is a key-less part instance of the tree; NodesGet and NodesFn reach the tree through
    // it.
    if (name == u"ITEMS")
        return Value::fromObject(PartInstance(tree, PartTreeNodes, nullptr, 0, 0), host.script().findClass(QStringLiteral("TTreeNodes")));
    if (name == u"SELECTED") {
        QTreeWidgetItem *item = tree->currentItem();
        // A current item that is not in the live set reads as nil.
        return item && LiveItems().value(tree).contains(item) ? NodeValue(host, tree, item) : Value::nil();
    }
    return Value::fromInt(0);
}
void TreeSet(ScriptHost &, void *instance, const QString &name, const Value &v)
{
    QTreeWidget *tree = TreeOf(instance);
    // NodeArg turns nil into nullptr, which clears the current item.
    if (name == u"SELECTED")
        tree->setCurrentItem(NodeArg(tree, v));
}

Value TreeMethodFn(ScriptHost &, HostCall &call)
{
    QTreeWidget *tree = TreeOf(call.instance);
    // One handler serves both rows; any other name does nothing.
    if (call.name == u"FULLEXPAND")
        tree->expandAll();
    else if (call.name == u"FULLCOLLAPSE")
        tree->collapseAll();
    return Value();
}

Value NodesGet(ScriptHost &, void *instance, const QString &name)
{
    QTreeWidget *tree = TreeOf(instance);
    // Counts every live node at every level, not just the top-level ones.
    if (name == u"COUNT")
        return Value::fromInt(LiveItems().value(tree).size());
    return Value::fromInt(0);
}

// Items in display order (depth first), as the platform's absolute node index.
QTreeWidgetItem *NthItem(QTreeWidget *tree, int64_t n)
{
    // The iterator walks depth first in display order over all levels, collapsed ones included.
    // Example: A with children A1 and A2, then B, gives 0 A, 1 A1, 2 A2, 3 B. A negative index or
    // one past the end raises EListError.
    int64_t i = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it, ++i) {
        if (i == n)
            return *it;
    }
    raiseError(QStringLiteral("Tree index out of bounds (%1)").arg(n), QStringLiteral("EListError"));
}

Value NodesFn(ScriptHost &host, HostCall &call)
{
    QTreeWidget *tree = TreeOf(call.instance);
    const QString &n = call.name;
    // Every item is deleted and the live set emptied, so earlier node references fail from then
    // on.
    if (n == u"CLEAR") {
        tree->clear();
        LiveItems()[tree].clear();
        return Value();
    }
    // The Items[] indexed getter arrives under the name ITEM.GET.
    if (n == u"ITEM.GET")
        return NodeValue(host, tree, NthItem(tree, IntArg(host, call.args[0])));
    // On an empty tree, topLevelItem returns null, so the result is nil.
    if (n == u"GETFIRSTNODE")
        return NodeValue(host, tree, tree->topLevelItem(0));
    if (n == u"DELETE") {
        // A nil node deletes nothing. Forget runs first because it needs the item's children, and
        // deleting the item also takes it out of the tree.
        QTreeWidgetItem *item = NodeArg(tree, call.args[0]);
        if (item) {
            Forget(tree, item);
            delete item;
        }
        return Value();
    }
    // Only Add and AddChild remain at this point. The node argument is checked before the item is
    // allocated, so a bad node raises before anything is created.
    QTreeWidgetItem *relative = NodeArg(tree, call.args[0]);
    const QString text = TextArg(host, call.args[1]);
    auto *item = new QTreeWidgetItem(QStringList{text});
    if (n == u"ADDCHILD") {
        if (relative)
            relative->addChild(item);
        else
            tree->addTopLevelItem(item);
    } else { // ADD: a sibling of the node, last among its siblings
        // A top-level or nil relative puts the new node last among the top-level nodes. Example:
        // Add(nil, 'X') on A, B gives A, B, X.
        QTreeWidgetItem *parent = relative ? relative->parent() : nullptr;
        if (parent)
            parent->addChild(item);
        else
            tree->addTopLevelItem(item);
    }
    // Without this registration, the returned node would fail its first NodeOf check.
    LiveItems()[tree].insert(item);
    return NodeValue(host, tree, item);
}

Value NodeGet(ScriptHost &host, void *instance, const QString &name)
{
    QTreeWidget *tree = nullptr;
    // NodeOf checks that the node is still live and also returns its tree.
    QTreeWidgetItem *item = NodeOf(instance, &tree);
    if (name == u"TEXT")
        return Value::fromString(item->text(0));
    if (name == u"COUNT")
        return Value::fromInt(item->childCount());
    if (name == u"PARENT")
        return NodeValue(host, tree, item->parent());
    if (name == u"EXPANDED")
        return Value::fromBool(item->isExpanded());
    if (name == u"SELECTED")
        return Value::fromBool(item->isSelected());
    if (name == u"LEVEL") {
        // Counts ancestors: a top-level node is 0 and its child is 1.
        int level = 0;
        for (QTreeWidgetItem *p = item->parent(); p; p = p->parent())
            ++level;
        return Value::fromInt(level);
    }
    if (name == u"INDEX")
        return Value::fromInt(item->parent() ? item->parent()->indexOfChild(item) : tree->indexOfTopLevelItem(item));
    if (name == u"HASCHILDREN")
        return Value::fromBool(item->childCount() > 0);
    return Value::fromInt(0);
}
void NodeSet(ScriptHost &host, void *instance, const QString &name, const Value &v)
{
    QTreeWidget *tree = nullptr;
    QTreeWidgetItem *item = NodeOf(instance, &tree);
    // Only column 0 exists, because the tree is created with one column.
    if (name == u"TEXT")
        item->setText(0, TextArg(host, v));
    else if (name == u"EXPANDED")
        item->setExpanded(BoolArg(host, v));
    else if (name == u"SELECTED") {
        // True moves the current item to the node; False only clears its selection and leaves the
        // current item unchanged.
        if (BoolArg(host, v))
            tree->setCurrentItem(item);
        else
            item->setSelected(false);
    }
}

Value NodeFn(ScriptHost &host, HostCall &call)
{
    QTreeWidget *tree = nullptr;
    QTreeWidgetItem *item = NodeOf(call.instance, &tree);
    const QString &n = call.name;
    // Without Recurse only this node changes; with it, every descendant is visited through an
    // explicit stack.
    if (n == u"EXPAND" || n == u"COLLAPSE") {
        const bool expand = n == u"EXPAND";
        const bool recurse = BoolArg(host, call.args[0]);
        std::vector<QTreeWidgetItem *> stack{item};
        while (!stack.empty()) {
            QTreeWidgetItem *i = stack.back();
            stack.pop_back();
            i->setExpanded(expand);
            if (recurse)
                for (int c = 0; c < i->childCount(); ++c)
                    stack.push_back(i->child(c));
        }
    } else if (n == u"DELETECHILDREN") {
        // takeChildren detaches all children first; each subtree is then forgotten and deleted,
        // and the node itself stays.
        for (QTreeWidgetItem *child : item->takeChildren()) {
            Forget(tree, child);
            delete child;
        }
    } else if (n == u"GETFIRSTCHILD") {
        // A node without children returns nil.
        return NodeValue(host, tree, item->childCount() ? item->child(0) : nullptr);
    } else if (n == u"GETNEXTSIBLING") {
        QTreeWidgetItem *p = item->parent();
        const int i = p ? p->indexOfChild(item) : tree->indexOfTopLevelItem(item);
        // Past the last sibling, child and topLevelItem return null, so the last node returns nil.
        QTreeWidgetItem *next = p ? p->child(i + 1) : tree->topLevelItem(i + 1);
        return NodeValue(host, tree, next);
    } else if (n == u"DELETE") {
        // The node and its descendants leave the live set, so this reference raises if it is used
        // again.
        Forget(tree, item);
        delete item;
    } else if (n == u"ITEM.GET") {
        // The index counts only this node's direct children, unlike TTreeNodes.Item, which walks
        // the whole tree.
        const int64_t i = IntArg(host, call.args[0]);
        if (i < 0 || i >= item->childCount())
            raiseError(QStringLiteral("Tree index out of bounds (%1)").arg(i), QStringLiteral("EListError"));
        return NodeValue(host, tree, item->child(int(i)));
    }
    return Value();
}

// ---- rows -----------------------------------------------------------------------------------

const ClassRow kClasses[] = {
    {"TTimer", "TComponent"},
    {"TApplication", "TComponent"},
    {"TCommonDialog", "TComponent"},
    {"TOpenDialog", "TCommonDialog"},
    {"TSaveDialog", "TOpenDialog"},
    {"TTreeView", "TWinControl"},
    {"TTreeNodes", "TPersistent"},
    {"TTreeNode", "TPersistent"},
};

// Several rows share one handler, which dispatches on the call name compared in upper case.
// TSaveDialog gets Create and Execute through its TOpenDialog ancestor.
const MethodRow kMethods[] = {
    {"TTimer", "constructor Create(AOwner: TComponent)", TimerCreateFn},
    {"TApplication", "procedure ProcessMessages", ProcessMessagesFn},
    {"TApplication", "procedure Terminate", TerminateFn},
    {"TApplication", "function MessageBox(const Text, Caption: String; Flags: Integer = 0): Integer", MessageBoxFn},
    {"TOpenDialog", "constructor Create(AOwner: TComponent)", DialogCreateFn},
    {"TOpenDialog", "function Execute: Boolean", DialogExecuteFn},
    {"TTreeView", "constructor Create(AOwner: TComponent)", TreeCreateFn},
    {"TTreeView", "procedure FullExpand", TreeMethodFn},
    {"TTreeView", "procedure FullCollapse", TreeMethodFn},
    {"TTreeNodes", "function Add(Sibling: TTreeNode; const S: String): TTreeNode", NodesFn},
    {"TTreeNodes", "function AddChild(Parent: TTreeNode; const S: String): TTreeNode", NodesFn},
    {"TTreeNodes", "procedure Clear", NodesFn},
    {"TTreeNodes", "procedure Delete(Node: TTreeNode)", NodesFn},
    {"TTreeNodes", "function GetFirstNode: TTreeNode", NodesFn},
    {"TTreeNode", "procedure Expand(Recurse: Boolean)", NodeFn},
    {"TTreeNode", "procedure Collapse(Recurse: Boolean)", NodeFn},
    {"TTreeNode", "procedure DeleteChildren", NodeFn},
    {"TTreeNode", "function getFirstChild: TTreeNode", NodeFn},
    {"TTreeNode", "function GetNextSibling: TTreeNode", NodeFn},
    {"TTreeNode", "procedure Delete", NodeFn},
};

// Rows with a nullptr setter are read-only properties.
const PropertyRow kProperties[] = {
    {"TTimer", "Enabled", "Boolean", TimerGet, TimerSet},
    {"TTimer", "Interval", "Integer", TimerGet, TimerSet},
    {"TApplication", "Title", "String", ApplicationGet, ApplicationSet},
    {"TApplication", "ExeName", "String", ApplicationGet, nullptr},
    {"TApplication", "HintPause", "Integer", ApplicationGet, ApplicationSet},
    {"TApplication", "HintHidePause", "Integer", ApplicationGet, ApplicationSet},
    {"TApplication", "MainForm", "TForm", ApplicationGet, nullptr},
    {"TOpenDialog", "FileName", "String", DialogGet, DialogSet},
    {"TOpenDialog", "Filter", "String", DialogGet, DialogSet},
    {"TOpenDialog", "InitialDir", "String", DialogGet, DialogSet},
    {"TOpenDialog", "Title", "String", DialogGet, DialogSet},
    {"TOpenDialog", "DefaultExt", "String", DialogGet, DialogSet},
    {"TOpenDialog", "Files", "TStrings", DialogGet, nullptr},
    {"TTreeView", "Items", "TTreeNodes", TreeGet, nullptr},
    {"TTreeView", "Selected", "TTreeNode", TreeGet, TreeSet},
    {"TTreeNodes", "Count", "Integer", NodesGet, nullptr},
    {"TTreeNode", "Text", "String", NodeGet, NodeSet},
    {"TTreeNode", "Count", "Integer", NodeGet, nullptr},
    {"TTreeNode", "Parent", "TTreeNode", NodeGet, nullptr},
    {"TTreeNode", "Expanded", "Boolean", NodeGet, NodeSet},
    {"TTreeNode", "Selected", "Boolean", NodeGet, NodeSet},
    {"TTreeNode", "Level", "Integer", NodeGet, nullptr},
    {"TTreeNode", "Index", "Integer", NodeGet, nullptr},
    {"TTreeNode", "HasChildren", "Boolean", NodeGet, nullptr},
};

// Both Item properties reach their handler under the name ITEM.GET.
const IndexedPropertyRow kIndexed[] = {
    {"TTreeNodes", "Item", "Integer", "TTreeNode", NodesFn, true, true},
    {"TTreeNode", "Item", "Integer", "TTreeNode", NodeFn, true, true},
};

// These names are found again at run time through events().procedure in their upper-case form.
const EventRow kEvents[] = {
    {"TTimer", "OnTimer", "TNotifyEvent"},
    {"TTreeView", "OnExpanding", "TfsTreeViewExpandingEvent"},
};

// The single global object the group provides, typed TApplication.
const ObjectRow kObjects[] = {
    {"Application", "TApplication", ApplicationInstance},
};

} // namespace

// Collects every table above under one group name.
const Group kStandardComponentsGroup{
    .name = "standard components",
    .classes = kClasses,
    .methods = kMethods,
    .properties = kProperties,
    .indexedProperties = kIndexed,
    .events = kEvents,
    .objects = kObjects,
};

} // namespace quorix::script
