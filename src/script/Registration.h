// The frame every registration group fills: plain tables of declaration text and handler.
//
// A group is one file (`Register*.cpp`) holding static tables of rows and one `Group` that
// points at them; `Groups.h` names every group and `Registration.cpp` lists them in the order
// they are registered (types and constants, classes family by family, global functions last).
// README.md says how to add a function, a constant or a class.
#pragma once

#include "pascal/Types.h"
#include "pascal/Value.h"
#include "script/ObjectRef.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <span>

class QObject;
struct QMetaObject;

namespace quorix::script {

class ScriptHost;
using pascal::HostCall;
using pascal::Value;

// A routine, method, constructor or indexed property. `call.instance` is the object (null for
// a global function); for the engine's Qt-backed classes ObjectOf(call.instance) gives the
// QObject (and raises the script error for a freed one). `call.args` holds the arguments in
// declaration order, defaults filled; assign to an element to write a `var` argument back. Raise a script error with pascal::raiseError.
using Routine = Value (*)(ScriptHost &host, HostCall &call);
// Reads or writes one property of an instance.
using Getter = Value (*)(ScriptHost &host, void *instance, const QString &property);
using Setter = void (*)(ScriptHost &host, void *instance, const QString &property, const Value &value);

// "function Name(a: Integer; var b: String = ''): Variant"
struct FunctionRow {
    const char *declaration;
    Routine handler;
};
struct SetRow {         // a set type over its own values: "TGridOptions", "goA, goB"
    const char *type;
    const char *values;
};
struct EnumRow {        // "TFormulaKind", "fkNone, fkAverage"
    const char *type;
    const char *values;
};
struct TypeRow {        // "TNotifyEvent", "procedure(Sender: TObject) of object"
    const char *name;
    const char *text;
};
struct ConstRow {       // "MB_OK", "Integer", 0
    const char *name;
    const char *type;
    int64_t value;
};
struct TextConstRow {   // "sLineBreak", "\r\n"
    const char *name;
    const char *value;
};
struct ClassRow {       // "TdbEdit", "TEdit": the class and its ancestor
    const char *name;
    const char *ancestor;
};
struct MethodRow {      // "TdbEdit", "procedure SetFocus"; a "constructor ..." declares a constructor
    const char *className;
    const char *declaration;
    Routine handler;
};
struct PropertyRow {    // "TdbEdit", "Text", "String", getter, setter (null: read-only)
    const char *className;
    const char *name;
    const char *type;
    Getter get;
    Setter set;
};
// Indexed property: the handler is called with NAME.GET (indexes) or NAME.SET (indexes, value)
// in call.name. indexTypes: "Integer, Integer".
struct IndexedPropertyRow {
    const char *className;
    const char *name;
    const char *indexTypes;
    const char *type;
    Routine handler;
    bool readOnly;
    bool isDefault;
};
// An event a script may assign a procedure to ("TdbEdit", "OnChange", "TNotifyEvent"). The
// procedure is kept per object (ScriptEvents.h); the event routing calls it instead of the
// configured handler. No handler to write.
struct EventRow {
    const char *className;
    const char *name;
    const char *eventType;
};
// The published properties of a Qt class: every Q_PROPERTY the engine's own classes declare
// (those of quorix:: meta-objects in the chain, not Qt's) becomes a property of the script
// class, read and written through the meta-object with the forms.xml conversions (numbers,
// Booleans, text, enumerations as integers, dates as TDateTime, objects as references).
// Registered right after the group's classes, before its other members.
struct PublishedRow {
    const char *className;
    const QMetaObject *meta;
};
// A global object: the instance is asked for when the group is registered.
struct ObjectRow {
    const char *name;
    const char *className;
    QObject *(*instance)(ScriptHost &host);
};

// One registration group. Its tables are registered in the order of the members below.
struct Group {
    const char *name;
    std::span<const SetRow> sets;
    std::span<const EnumRow> enums;
    std::span<const TypeRow> types;
    std::span<const ConstRow> constants;
    std::span<const TextConstRow> textConstants;
    std::span<const ClassRow> classes;
    std::span<const PublishedRow> published;
    std::span<const MethodRow> methods;
    std::span<const PropertyRow> properties;
    std::span<const IndexedPropertyRow> indexedProperties;
    std::span<const EventRow> events;
    std::span<const ObjectRow> objects;
    std::span<const FunctionRow> functions;
};

// The registration groups in registration order.
std::span<const Group *const> Groups();

// Registers every group into the host's script engine. Returns the rows that failed, one
// line each ("group: row: reason"); empty when all went in. A failed row is a fault of the
// engine's own tables (the test over all groups keeps the list empty).
QStringList RegisterAll(ScriptHost &host);

// Instances of the engine's Qt-backed classes: InstanceOf(QObject *) gives the pointer a
// script value carries, ObjectOf(instance) the live QObject (a script error when it was
// freed). See ObjectRef.h.

} // namespace quorix::script
