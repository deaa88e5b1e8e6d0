/*
 * Registers every group's tables into the host's script engine, in the order Groups gives.
 * RegisterAll runs one Registrar over all groups, so a placeholder ancestor made while one group
 * is registered can be completed by a row of a later group. Within a group, apply walks the tables
 * in the order of the Group members and turns each row into one engine call. Plain handler
 * pointers are wrapped into closures over the host. A failed call or an unknown class adds one
 * error line instead of stopping registration, and the collected lines are returned.
 */
#include "script/Registration.h"

#include "pascal/Engine.h"
#include "pascal/Registry.h"
#include "script/Groups.h"
#include "script/ObjectModel.h"
#include "script/ScriptHost.h"

#include <QSet>

namespace quorix::script {

// The array is a function-local static, so the returned span stays valid for the program's whole
// run; a group named in Groups.h is registered only once it is listed here.
std::span<const Group *const> Groups()
{
    // Registration order: types and constants first, then the classes family by family
    // (ancestors before descendants), the global functions last.
    static const Group *const groups[] = {
        &kTypesGroup,
        &kStandardClassesGroup,
        &kStandardComponentsGroup,
        &kConstantsGroup,
        &kFormClassesGroup,
        &kControlClassesGroup,
        &kGridClassesGroup,
        &kControlEventsGroup,
        &kDatabaseGroup,
        &kFilesGroup,
        &kServiceClassesGroup,
        &kTextFunctionsGroup,
        &kWebFunctionsGroup,
        &kSystemFunctionsGroup,
    };
    return groups;
}

namespace {

// Holds what must last across groups: the error list and the upper-case names of ancestors that
// were created as placeholders.
class Registrar {
public:
    explicit Registrar(ScriptHost &host) : m_host(host), m_engine(host.script()) {}

    void apply(const Group &g)
    {
        // Kept so that every error line of this group starts with the group's name.
        m_group = QLatin1String(g.name);
        for (const SetRow &r : g.sets)
            check(m_engine.addSet(QLatin1String(r.type), QLatin1String(r.values)), r.type);
        for (const EnumRow &r : g.enums)
            check(m_engine.addEnum(QLatin1String(r.type), QLatin1String(r.values)), r.type);
        for (const TypeRow &r : g.types)
            check(m_engine.addType(QLatin1String(r.name), QLatin1String(r.text)), r.name);
        for (const ConstRow &r : g.constants)
            check(m_engine.addConst(QLatin1String(r.name), QLatin1String(r.type), Value::fromInt(r.value)), r.name);
        for (const TextConstRow &r : g.textConstants)
            check(m_engine.addConst(QLatin1String(r.name), QStringLiteral("String"),
                                    Value::fromString(QString::fromUtf8(r.value))),
                  r.name);
        for (const ClassRow &r : g.classes)
            declareClass(QLatin1String(r.name), QLatin1String(r.ancestor));
        for (const PublishedRow &r : g.published) {
            pascal::ClassInfo *cls = classOf(r.className, r.className);
            if (!cls)
                continue;
            for (const QString &e : PublishProperties(m_host, cls, r.meta))
                fail(r.className, e);
        }
        for (const MethodRow &r : g.methods) {
            pascal::ClassInfo *cls = classOf(r.className, r.declaration);
            if (!cls)
                continue;
            const QString decl = QString::fromUtf8(r.declaration);
            // A row counts as a constructor when its trimmed text starts with the keyword in any
            // case, e.g. "  Constructor Create(AOwner: TComponent)"; any other text is added as a
            // method.
            const bool ctor = decl.trimmed().startsWith(QLatin1String("constructor"), Qt::CaseInsensitive);
            pascal::HostMethod m = routine(r.handler);
            check(ctor ? m_engine.addConstructor(cls, decl, std::move(m)) : m_engine.addMethod(cls, decl, std::move(m)),
                  r.declaration);
        }
        for (const PropertyRow &r : g.properties) {
            pascal::ClassInfo *cls = classOf(r.className, r.name);
            if (!cls)
                continue;
            check(m_engine.addProperty(cls, QLatin1String(r.name), QLatin1String(r.type), getter(r.get), setter(r.set)),
                  r.name);
        }
        for (const IndexedPropertyRow &r : g.indexedProperties) {
            pascal::ClassInfo *cls = classOf(r.className, r.name);
            if (!cls)
                continue;
            QStringList indexTypes;
            // "Integer, Integer" becomes ["Integer", "Integer"]; empty pieces are dropped, so an
            // empty string gives no index types.
            for (const QString &t : QString::fromLatin1(r.indexTypes).split(QLatin1Char(','), Qt::SkipEmptyParts))
                indexTypes << t.trimmed();
            check(m_engine.addIndexedProperty(cls, QLatin1String(r.name), indexTypes, QLatin1String(r.type),
                                              routine(r.handler), r.readOnly, r.isDefault),
                  r.name);
        }
        for (const EventRow &r : g.events) {
            pascal::ClassInfo *cls = classOf(r.className, r.name);
            if (!cls)
                continue;
            // Event rows have no handlers. Reading the event returns the procedure stored in the
            // host's ScriptEvents for that object and name, or nil when there is none. Writing
            // stores the value there. The engine's instance pointer is first turned back into its
            // QObject.
            ScriptEvents *events = &m_host.events();
            check(m_engine.addEvent(
                      cls, QLatin1String(r.name), QLatin1String(r.eventType),
                      [events](void *instance, const QString &, const QString &name) {
                          return events->procedure(ObjectOf(instance), name);
                      },
                      [events](void *instance, const QString &, const QString &name, const Value &v) {
                          events->assign(ObjectOf(instance), name, v);
                      }),
                  r.name);
        }
        for (const ObjectRow &r : g.objects) {
            // A row without a factory, or with a factory that returns null, is reported as "no
            // instance" and skipped.
            QObject *o = r.instance ? r.instance(m_host) : nullptr;
            if (!o) {
                fail(r.name, QStringLiteral("no instance"));
                continue;
            }
            check(m_engine.addObject(QLatin1String(r.name), InstanceOf(o), QLatin1String(r.className)), r.name);
        }
        for (const FunctionRow &r : g.functions)
            check(m_engine.addFunction(QString::fromUtf8(r.declaration), routine(r.handler)), r.declaration);
    }

    // Ancestors no group declared stay bare TComponent descendants until the object model
    // declares them; that is no error.
    QStringList finish() { return m_errors; }

private:
    // A class may name an ancestor that a later group declares: the ancestor is made a bare
    // class for now and takes its own ancestor when its row comes.
    void declareClass(const QString &name, const QString &ancestor)
    {
        pascal::ClassInfo *base = nullptr;
        if (!ancestor.isEmpty()) {
            base = const_cast<pascal::ClassInfo *>(m_engine.findClass(ancestor));
            if (!base) {
                base = m_engine.addClass(ancestor, QStringLiteral("TComponent"));
                m_placeholders.insert(ancestor.toUpper());
            }
        }
        // Example: {"TdbEdit", "TEdit"} seen before TEdit's own row makes TEdit a placeholder
        // under TComponent. When {"TEdit", "TCustomEdit"} comes, TEdit is found here as the host's
        // own class, its placeholder mark is removed, and its parent becomes TCustomEdit. A second
        // row for a class that already has its real ancestor changes nothing.
        pascal::ClassInfo *cls = const_cast<pascal::ClassInfo *>(m_engine.findClass(name));
        // A class the engine knows but the host registry lacks comes from the standard library;
        // only the host's own registrations count as already declared.
        const bool ownRegistration = cls && m_engine.registry().symbols().contains(name.toUpper());
        if (cls && ownRegistration) {
            if (m_placeholders.remove(name.toUpper()) && base)
                cls->parent = base;
            return;
        }
        // Unknown, or a standard-library class the host extends: the host's class hides it and
        // keeps the library's members as its ancestor.
        pascal::ClassInfo *added = m_engine.addClass(name, ancestor.isEmpty() ? (cls ? cls->name : QString()) : ancestor);
        // The host's components are Qt objects: Free (and FreeAndNil) of any of them frees
        // the object behind the reference.
        if (name.compare(QLatin1String("TComponent"), Qt::CaseInsensitive) == 0)
            m_engine.setDestructor(added, [](void *instance) { FreeObject(instance); });
    }

    // Returns null for an unknown class, with the error already recorded, and callers skip that
    // row.
    pascal::ClassInfo *classOf(const char *className, const char *row)
    {
        auto *cls = const_cast<pascal::ClassInfo *>(m_engine.findClass(QLatin1String(className)));
        if (!cls)
            fail(row, QStringLiteral("unknown class %1").arg(QLatin1String(className)));
        return cls;
    }

    // The host pointer is captured, not the Registrar. The Registrar is a local of RegisterAll and
    // is gone by the time scripts call these closures.
    pascal::HostMethod routine(Routine fn)
    {
        ScriptHost *host = &m_host;
        return [host, fn](HostCall &call) { return fn(*host, call); };
    }
    pascal::HostGetter getter(Getter fn)
    {
        // A null table entry becomes an empty getter or setter; a PropertyRow with a null setter
        // is read-only.
        if (!fn)
            return {};
        ScriptHost *host = &m_host;
        return [host, fn](void *instance, const QString &, const QString &name) { return fn(*host, instance, name); };
    }
    pascal::HostSetter setter(Setter fn)
    {
        if (!fn)
            return {};
        ScriptHost *host = &m_host;
        return [host, fn](void *instance, const QString &, const QString &name, const Value &v) {
            fn(*host, instance, name, v);
        };
    }

    void check(bool ok, const char *row)
    {
        // The engine's last error gives the reason, so it is read right after the failed call it
        // describes.
        if (!ok)
            fail(row, m_engine.lastError().message);
    }
    void fail(const char *row, const QString &why)
    {
        // E.g. group "Files", row "TFoo", reason "unknown class TFoo" gives "Files: TFoo: unknown
        // class TFoo".
        m_errors << QStringLiteral("%1: %2: %3").arg(m_group, QString::fromUtf8(row), why);
    }

    ScriptHost &m_host;
    pascal::Engine &m_engine;
    QString m_group;
    QStringList m_errors;
    // Upper-case names of ancestors that were made bare TComponent descendants and have not yet
    // had their own row.
    QSet<QString> m_placeholders;
};

} // namespace

QStringList RegisterAll(ScriptHost &host)
{
    // One Registrar serves all groups, so placeholders and errors carry over from group to group.
    Registrar r(host);
    for (const Group *g : Groups())
        r.apply(*g);
    return r.finish();
}

} // namespace quorix::script
