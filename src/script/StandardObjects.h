// What the standard classes do on Qt widgets: owners and components, parents and child
// controls, fonts, alignment, the texts of the standard controls, edit operations, and the
// controls that scripts create.
#pragma once

#include "pascal/Value.h"

#include <QString>

#include <vector>

class QObject;
class QWidget;

namespace quorix::script {

class ScriptHost;
using pascal::Value;

// Kinds of object parts a script holds (ObjectRef::part).
enum PartKind : int {
    PartFont = 1,
    PartCell,
    PartRow,
    PartColumn,
    PartColumns,
    PartFooter,
    PartScrollBar,
    PartTreeNodes,
    PartTreeNode,
};

// A component's name makes it one a script sees (named, not one of Qt's own parts).
bool IsScriptComponent(const QObject *o);
// The owner: the one a script gave at Create, else the form a control lies on, else the Qt
// parent; null for forms.
QObject *OwnerOf(QObject *o);
// The components o owns, in creation order.
std::vector<QObject *> ComponentsOf(QObject *o);
// The owned component of that name (letter case ignored), or null.
QObject *FindComponentOf(QObject *o, const QString &name);
// The control a control lies on (a form for the controls of a form's client area).
QWidget *ParentOf(QWidget *w);
// Places w on parent (null: off every window), keeping its position; it takes the last place
// in the new parent's tab order.
void SetParentOf(QWidget *w, QObject *parent);
// The controls lying directly on w, in creation order.
std::vector<QWidget *> ControlsOf(QWidget *w);

// Align: alNone .. alCustom; the control follows its parent's size while aligned.
int AlignOf(QWidget *w);
void SetAlignOf(QWidget *w, int align);

// Caption or text of a standard control (buttons, labels, edits, group boxes, windows).
QString WidgetText(QWidget *w);
void SetWidgetText(QWidget *w, const QString &text);

// The edit members of line edits, memos and combo boxes (Text, SelStart, Clear, ...).
Value EditProperty(ScriptHost &host, QWidget *w, const QString &name);
void SetEditProperty(ScriptHost &host, QWidget *w, const QString &name, const Value &v);
Value EditMethod(ScriptHost &host, QWidget *w, const QString &name);

// The font of a control as a TFont, and its members.
Value FontValue(ScriptHost &host, QWidget *w);
Value FontProperty(ScriptHost &host, void *font, const QString &name);
void SetFontProperty(ScriptHost &host, void *font, const QString &name, const Value &v);
void AssignFont(ScriptHost &host, void *font, const Value &source);

// A control of a script class (TButton, TdbEdit, a grid, ...) owned by owner, made the way
// forms.xml makes one with no attributes, with the platform's default size; it shows once
// the script sets its Parent. Raises the script error for classes that cannot be created.
QObject *CreateScriptControl(ScriptHost &host, const QString &className, QObject *owner);
// Where a control created for owner lies until it gets a parent (the owner's client area, or
// the main window's).
QWidget *ScriptControlHolder(ScriptHost &host, QObject *owner);
// Makes o an object a script created for owner: owned by it (freed with it), a control hidden
// until the script sets its Parent.
void AdoptScriptObject(ScriptHost &host, QObject *o, QObject *owner);

} // namespace quorix::script
