/*
 * Bridges engine QObjects and script values: objects become ObjectRef instances tagged with a
 * script class, sets and dates cross as integers and TDateTime doubles, and scalar arguments
 * convert by the script's format settings. PublishProperties walks a meta-object, lets ScriptType
 * choose each property's script type and Kind, and registers getter and setter closures that call
 * Read and Write. Read takes a direct static-metacall path for plain strings, integers, Booleans
 * and doubles, and goes through QVariant otherwise; Write always builds a QVariant and converts it
 * to the property's own type where needed.
 */
#include "script/ObjectModel.h"

#include "pascal/Engine.h"
#include "pascal/Registry.h"
#include "script/ObjectRef.h"
#include "script/ScriptHost.h"

#include <QMenu>
#include <QMetaProperty>
#include <QSet>
#include <QWidget>

#include <cmath>

namespace quorix::script {

Value ObjectValue(ScriptHost &host, QObject *object)
{
    if (!object)
        return Value::nil();
    const pascal::ClassInfo *cls = host.script().findClass(ScriptHost::ScriptClassOf(object));
    // An object whose script class is not registered still reaches the script as a TComponent.
    if (!cls)
        cls = host.script().findClass(QStringLiteral("TComponent"));
    return Value::fromObject(InstanceOf(object), cls);
}

QObject *ObjectArg(const Value &value)
{
    // A var argument arrives as a Ref and is unwrapped once; a pointer not found in the reference
    // store yields null instead of a cast.
    const Value &v = value.type == pascal::VType::Ref ? *value.ref : value;
    if (v.type != pascal::VType::Object || !v.obj.ptr || !IsObjectRef(v.obj.ptr))
        return nullptr;
    return ObjectOf(v.obj.ptr);
}

QWidget *WidgetOf(void *instance)
{
    QObject *o = ObjectOf(instance);
    if (!o || !o->isWidgetType())
        pascal::raiseError(QStringLiteral("The object is no control"), QStringLiteral("EInvalidCast"));
    return static_cast<QWidget *>(o);
}

int64_t SetBits(const Value &set)
{
    // Only the low 64 bits of the 256-bit set survive and the top one is masked off, so the result
    // is never negative. Example: [0, 2] gives 5.
    if (set.type == pascal::VType::Set)
        return int64_t(pascal::asSet(set)->bits.to_ullong() & 0x7fffffffffffffffULL);
    // A set passed as an integer is taken as its bits; any other type counts as the empty set.
    if (set.type == pascal::VType::Int)
        return set.i;
    return 0;
}

Value SetValue(int64_t bits)
{
    return pascal::makeSet(std::bitset<256>(uint64_t(bits)));
}

namespace {
const QDateTime &Epoch()
{
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    return epoch;
}
} // namespace

double DateTimeValue(const QDateTime &dt)
{
    // An invalid date-time maps to 0, which is the epoch itself.
    if (!dt.isValid())
        return 0;
    // Example: 1900-01-01 12:00 is 2 days after the epoch plus half a day, giving 2.5.
    const qint64 days = Epoch().date().daysTo(dt.date());
    return double(days) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime DateTimeOf(double value)
{
    // floor keeps the fraction positive for negative values. Example: -0.25 gives days -1 and
    // msecs 64800000, i.e. 1899-12-29 18:00.
    const qint64 days = qint64(std::floor(value));
    const qint64 msecs = qint64(std::llround((value - double(days)) * 86400000.0));
    return QDateTime(Epoch().date().addDays(days), QTime(0, 0)).addMSecs(msecs);
}

QString TextArg(ScriptHost &host, const Value &v) { return pascal::variant::toStr(v, host.script().formatSettings()); }
int64_t IntArg(ScriptHost &host, const Value &v) { return pascal::variant::toInt(v, host.script().formatSettings()); }
double FloatArg(ScriptHost &host, const Value &v) { return pascal::variant::toDouble(v, host.script().formatSettings()); }
bool BoolArg(ScriptHost &host, const Value &v) { return pascal::variant::toBool(v, host.script().formatSettings()); }

namespace {

// The Kind a property gets from ScriptType decides the conversion Read and Write apply.
enum class Kind { Bool, Int, Double, String, DateTime, Date, Time, Enum, Object, Set };

struct Published {
    QMetaProperty prop;
    Kind kind;
};

// Properties that store an enumeration or a set as an integer, by name: the script sees the
// enumeration or set type (when the script engine knows it), so `Edit.CharCase := ecUpperCase`
// and `Edit.Anchors := [akLeft, akRight]` read as they would on the platform.
struct TypedInteger {
    const char *property;
    const char *type;
    bool isSet;
};
const TypedInteger kTypedIntegers[] = {
    {"Anchors", "TAnchors", true},
    {"FontStyle", "TFontStyles", true},
    {"BorderIcons", "TBorderIcons", true},
    {"Options", "TGridOptions", true},
    {"AppearanceOptions", "TAppearanceOptions", true},
    {"WindowState", "TWindowState", false},
    {"Position", "TPosition", false},
    {"BorderStyle", "TFormBorderStyle", false},
    {"Alignment", "TAlignment", false},
    {"CharCase", "TEditCharCase", false},
    {"ScrollBars", "TScrollStyle", false},
    {"BiDiMode", "TBiDiMode", false},
};

// The script type of a property, or empty for types scripts do not see.
QString ScriptType(ScriptHost &host, const QMetaProperty &p, Kind *kind)
{
    if (p.metaType().id() == QMetaType::Int) {
        for (const TypedInteger &t : kTypedIntegers) {
            // Matching is by property name alone, whatever class declares it; registry type names
            // are looked up in upper case, and an unregistered type falls through to the plain
            // Integer path below.
            if (qstrcmp(p.name(), t.property) == 0 && host.script().registry().findType(QString::fromLatin1(t.type).toUpper())) {
                *kind = t.isSet ? Kind::Set : Kind::Int;
                return QLatin1String(t.type);
            }
        }
    }
    // Flag enumerations and enumerations the script does not know still get Kind::Enum but are
    // seen as Integer.
    if (p.isEnumType()) {
        *kind = Kind::Enum;
        const QString name = QLatin1String(p.enumerator().enumName());
        if (!p.isFlagType() && host.script().registry().findType(name.toUpper()))
            return name;
        return QStringLiteral("Integer");
    }
    const QMetaType t = p.metaType();
    switch (t.id()) {
    case QMetaType::Bool: *kind = Kind::Bool; return QStringLiteral("Boolean");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: *kind = Kind::Int; return QStringLiteral("Integer");
    case QMetaType::Double:
    case QMetaType::Float: *kind = Kind::Double; return QStringLiteral("Double");
    case QMetaType::QString: *kind = Kind::String; return QStringLiteral("String");
    case QMetaType::QDateTime: *kind = Kind::DateTime; return QStringLiteral("TDateTime");
    case QMetaType::QDate: *kind = Kind::Date; return QStringLiteral("TDateTime");
    case QMetaType::QTime: *kind = Kind::Time; return QStringLiteral("TDateTime");
    default: break;
    }
    // Every QObject pointer property is an Object kind; only its script type varies.
    if (t.flags().testFlag(QMetaType::PointerToQObject)) {
        *kind = Kind::Object;
        const QMetaObject *mo = t.metaObject();
        // A form (the form that opened this one), a pop-up menu, or any component.
        if ((mo && QByteArray(mo->className()) == "quorix::TAForm") || qstrcmp(p.name(), "CalledForm") == 0)
            return QStringLiteral("TAForm");
        if (mo && mo->inherits(&QMenu::staticMetaObject) && host.script().findClass(QStringLiteral("TPopupMenu")))
            return QStringLiteral("TPopupMenu");
        return QStringLiteral("TComponent");
    }
    // An empty type keeps the property out of the script entirely.
    return {};
}

// Reads a property of a plain type straight into a value of that type, without the QVariant
// that QMetaProperty::read builds (the hot path of Edit.Text and the like).
template<typename T>
T ReadDirect(const Published &p, QObject *o)
{
    T value{};
    QVariant unused;
    int status = -1;
    // The metacall writes the value into the first slot; the other two follow the slot layout a
    // ReadProperty call uses.
    void *argv[] = {&value, &unused, &status};
    // The declaring class's own static call, not the chain of virtual qt_metacall.
    const QMetaObject *owner = p.prop.enclosingMetaObject();
    // The static call numbers properties within the declaring class, hence the subtraction of its
    // property offset; without one the global index goes through QMetaObject::metacall.
    if (owner->d.static_metacall)
        owner->d.static_metacall(o, QMetaObject::ReadProperty, p.prop.propertyIndex() - owner->propertyOffset(), argv);
    else
        QMetaObject::metacall(o, QMetaObject::ReadProperty, p.prop.propertyIndex(), argv);
    return value;
}

Value Read(ScriptHost &host, const Published &p, QObject *o)
{
    // The direct path is taken only when the Qt type equals the C++ type read; integer properties
    // published as sets fall through to the QVariant path.
    switch (p.prop.metaType().id()) {
    case QMetaType::QString:
        if (p.kind == Kind::String)
            return Value::fromString(ReadDirect<QString>(p, o));
        break;
    case QMetaType::Int:
        if (p.kind == Kind::Int)
            return Value::fromInt(ReadDirect<int>(p, o));
        break;
    case QMetaType::Bool:
        return Value::fromBool(ReadDirect<bool>(p, o));
    case QMetaType::Double:
        return Value::fromDouble(ReadDirect<double>(p, o));
    default: break;
    }
    const QVariant v = p.prop.read(o);
    switch (p.kind) {
    case Kind::Bool: return Value::fromBool(v.toBool());
    case Kind::Int:
    case Kind::Enum: return Value::fromInt(v.toLongLong());
    case Kind::Double: return Value::fromDouble(v.toDouble());
    case Kind::String: return Value::fromString(v.toString());
    case Kind::DateTime: return Value::fromDate(DateTimeValue(v.toDateTime()));
    case Kind::Date: return Value::fromDate(DateTimeValue(QDateTime(v.toDate(), QTime(0, 0))));
    // A time alone becomes just the fraction of a day, and an invalid time becomes 0.
    case Kind::Time: return Value::fromDate(v.toTime().isValid() ? v.toTime().msecsSinceStartOfDay() / 86400000.0 : 0.0);
    case Kind::Object: return ObjectValue(host, qvariant_cast<QObject *>(v));
    case Kind::Set: return SetValue(v.toLongLong());
    }
    return Value();
}

void Write(ScriptHost &host, const Published &p, QObject *o, const Value &value)
{
    QVariant v;
    switch (p.kind) {
    case Kind::Bool: v = BoolArg(host, value); break;
    // Integers travel as 64-bit values and are converted to the property's real type (short,
    // unsigned and the like) below; a failed conversion is a script error.
    case Kind::Int: v = QVariant::fromValue(IntArg(host, value)); break;
    case Kind::Enum: v = int(IntArg(host, value)); break;
    case Kind::Double: v = FloatArg(host, value); break;
    case Kind::String: v = TextArg(host, value); break;
    case Kind::DateTime: v = DateTimeOf(FloatArg(host, value)); break;
    case Kind::Date: v = DateTimeOf(FloatArg(host, value)).date(); break;
    case Kind::Time: v = DateTimeOf(FloatArg(host, value)).time(); break;
    case Kind::Object: v = QVariant::fromValue(ObjectArg(value)); break;
    case Kind::Set: v = int(SetBits(value)); break;
    }
    if (p.kind == Kind::Int && !v.convert(p.prop.metaType()))
        pascal::raiseError(QStringLiteral("Invalid value for property %1").arg(QLatin1String(p.prop.name())));
    // A rejected write becomes a script error that names the property.
    if (!p.prop.write(o, v))
        pascal::raiseError(QStringLiteral("Invalid value for property %1").arg(QLatin1String(p.prop.name())));
}

} // namespace

QStringList PublishProperties(ScriptHost &host, pascal::ClassInfo *cls, const QMetaObject *meta)
{
    QStringList errors;
    if (!cls || !meta)
        return {QStringLiteral("no class or meta-object")};
    // Members cls already has are seeded in upper case, so hand-registered members win and, for
    // names differing only in case, the first declaration met in the meta-object's order wins.
    QSet<QString> seen;
    for (const auto &p : cls->props)
        seen.insert(p->upper);
    for (const auto &m : cls->methods)
        seen.insert(m->upper);
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty prop = meta->property(i);
        const QMetaObject *owner = prop.enclosingMetaObject();
        // Properties declared by Qt's own classes and unreadable ones are skipped.
        if (!owner || !QByteArray(owner->className()).startsWith("quorix::") || !prop.isReadable())
            continue;
        const QString name = QLatin1String(prop.name());
        if (seen.contains(name.toUpper()))
            continue;
        Kind kind = Kind::String;
        const QString type = ScriptType(host, prop, &kind);
        if (type.isEmpty())
            continue;
        seen.insert(name.toUpper());
        const Published published{prop, kind};
        // The closures hold the host by pointer and the Published entry by value, so the host must
        // outlive the class's properties; a freed instance makes ObjectOf raise the script error.
        ScriptHost *h = &host;
        pascal::HostGetter get = [h, published](void *instance, const QString &, const QString &) {
            return Read(*h, published, ObjectOf(instance));
        };
        pascal::HostSetter set;
        // A property without a setter is registered with an empty setter.
        if (prop.isWritable()) {
            set = [h, published](void *instance, const QString &, const QString &, const Value &v) {
                Write(*h, published, ObjectOf(instance), v);
            };
        }
        // A failed registration is recorded with the engine's last error and the loop goes on.
        if (!host.script().addProperty(cls, name, type, std::move(get), std::move(set)))
            errors << QStringLiteral("%1: %2").arg(name, host.script().lastError().message);
    }
    return errors;
}

} // namespace quorix::script
