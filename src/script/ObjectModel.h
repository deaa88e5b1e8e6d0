// Helpers the object-model groups share: script values of engine objects, object arguments,
// sets and dates, and the published-property path over the Qt meta-object.
#pragma once

#include "pascal/Types.h"
#include "pascal/Value.h"

#include <QDateTime>
#include <QString>

class QObject;
class QWidget;
struct QMetaObject;

namespace quorix::script {

class ScriptHost;
using pascal::Value;

// The script value of an engine object: its reference with the script class of the object
// (ScriptHost::ScriptClassOf); nil for null.
Value ObjectValue(ScriptHost &host, QObject *object);
// The engine object an argument names: null for nil and for objects that are no engine
// objects (a string list, say); the script error for a freed one.
QObject *ObjectArg(const Value &value);
// The widget of an instance; the script error when the object is gone or is no widget.
QWidget *WidgetOf(void *instance);

// Sets cross the host boundary as integers (bit n for value n).
int64_t SetBits(const Value &set);
Value SetValue(int64_t bits);

// TDateTime (days since 1899-12-30, the time as the fraction) and Qt's date-times.
double DateTimeValue(const QDateTime &dt);
QDateTime DateTimeOf(double value);

// Text, integer, number and Boolean of a value by the script's regional settings.
QString TextArg(ScriptHost &host, const Value &v);
int64_t IntArg(ScriptHost &host, const Value &v);
double FloatArg(ScriptHost &host, const Value &v);
bool BoolArg(ScriptHost &host, const Value &v);

// Adds to cls a property for every Q_PROPERTY that the engine's own classes in meta's chain
// declare (not Qt's own), skipping names cls already has. Returns the names that could not
// be registered, with the reason.
QStringList PublishProperties(ScriptHost &host, pascal::ClassInfo *cls, const QMetaObject *meta);

} // namespace quorix::script
